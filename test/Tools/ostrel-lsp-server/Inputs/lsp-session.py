#!/usr/bin/env python3
"""Drives one Language Server Protocol session with a server over its
standard input and output: initialize, open each document in turn and wait
for the diagnostics published for it, shut down and exit.

Usage: lsp-session.py <server> <document>...

Prints what the server answered, one line per step, and each published
diagnostic as "<line>:<column>: <severity>: <message>" with 1-based
positions. Exits non-zero when the server breaks the protocol, exits with an
error or stops answering.
"""

import json
import os
import pathlib
import select
import subprocess
import sys

# A guard against a server that hangs, not a performance check.
DEADLINE_SECONDS = 120

SEVERITIES = {1: "error", 2: "warning", 3: "information", 4: "hint"}


class Session:
    def __init__(self, command):
        self.server = subprocess.Popen(
            command, stdin=subprocess.PIPE, stdout=subprocess.PIPE
        )
        self.buffer = b""
        self.next_id = 1

    def send(self, message):
        message["jsonrpc"] = "2.0"
        body = json.dumps(message).encode("utf-8")
        header = b"Content-Length: %d\r\n\r\n" % len(body)
        self.server.stdin.write(header + body)
        self.server.stdin.flush()

    def request(self, method, params):
        request_id = self.next_id
        self.next_id += 1
        self.send({"id": request_id, "method": method, "params": params})
        return self.wait_for(lambda m: m.get("id") == request_id and "method" not in m)

    def notify(self, method, params):
        self.send({"method": method, "params": params})

    def _read_some(self):
        ready, _, _ = select.select([self.server.stdout], [], [], DEADLINE_SECONDS)
        if not ready:
            sys.exit("no answer from the server in %d seconds" % DEADLINE_SECONDS)
        chunk = os.read(self.server.stdout.fileno(), 65536)
        if not chunk:
            sys.exit("the server closed its output")
        self.buffer += chunk

    def read_message(self):
        while b"\r\n\r\n" not in self.buffer:
            self._read_some()
        header, self.buffer = self.buffer.split(b"\r\n\r\n", 1)
        length = None
        for line in header.split(b"\r\n"):
            name, _, value = line.partition(b":")
            if name.strip().lower() == b"content-length":
                length = int(value.strip())
        if length is None:
            sys.exit("message without Content-Length: %r" % header)
        while len(self.buffer) < length:
            self._read_some()
        body, self.buffer = self.buffer[:length], self.buffer[length:]
        return json.loads(body)

    def wait_for(self, predicate):
        while True:
            message = self.read_message()
            if predicate(message):
                return message


def open_document(session, document, version):
    """Opens `document` and prints the diagnostics published for it."""
    uri = document.as_uri()
    print("document: %s" % document.name)
    session.notify(
        "textDocument/didOpen",
        {
            "textDocument": {
                "uri": uri,
                "languageId": "mlir",
                "version": version,
                "text": document.read_text(),
            }
        },
    )
    published = session.wait_for(
        lambda m: m.get("method") == "textDocument/publishDiagnostics"
        and m["params"]["uri"] == uri
    )
    diagnostics = published["params"]["diagnostics"]
    print("diagnostics: %d" % len(diagnostics))
    for diagnostic in diagnostics:
        start = diagnostic["range"]["start"]
        print(
            "%d:%d: %s: %s"
            % (
                start["line"] + 1,
                start["character"] + 1,
                SEVERITIES.get(diagnostic.get("severity"), "unknown"),
                diagnostic["message"],
            )
        )


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    session = Session([sys.argv[1]])

    reply = session.request(
        "initialize", {"processId": os.getpid(), "rootUri": None, "capabilities": {}}
    )
    capabilities = reply["result"]["capabilities"]
    print("initialized: %s" % ", ".join(sorted(capabilities)))
    session.notify("initialized", {})

    for version, path in enumerate(sys.argv[2:], start=1):
        open_document(session, pathlib.Path(path).resolve(), version)

    reply = session.request("shutdown", None)
    print("shutdown: %s" % ("error" if "error" in reply else "ok"))
    session.notify("exit", None)
    session.server.stdin.close()
    try:
        status = session.server.wait(timeout=DEADLINE_SECONDS)
    except subprocess.TimeoutExpired:
        session.server.kill()
        sys.exit("the server did not exit")
    print("exit status: %d" % status)


if __name__ == "__main__":
    main()
