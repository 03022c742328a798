'use strict';
// The language server as the extension starts it (server-command.js),
// spoken to over the Language Server Protocol with vscode-jsonrpc, the
// library vscode-languageclient is built on: initialisation, diagnostics of
// an opened file, hover, go to definition and completion of inner names.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');
const { pathToFileURL } = require('url');
const rpc = require('vscode-jsonrpc/node');
const { serverOptions } = require('../server-command');
const { repoRoot, serverPath } = require('./paths');

// A server process with a connection to it; diagnostics are kept per URI
// as they are published, and waited for with `diagnostics(uri)`. Each
// publication is taken once.
function startServer(settings) {
  const { command, args, options } = serverOptions(settings, os.homedir());
  const child = spawn(command, args, { ...options, stdio: ['pipe', 'pipe', 'pipe'] });
  // The server's log, shown if it ends early.
  let log = '';
  child.stderr.on('data', (data) => {
    log += data;
  });
  const connection = rpc.createMessageConnection(
    new rpc.StreamMessageReader(child.stdout), new rpc.StreamMessageWriter(child.stdin));
  const published = new Map();
  const waiting = new Map();
  connection.onNotification('textDocument/publishDiagnostics', ({ uri, diagnostics }) => {
    const resolve = waiting.get(uri);
    if (resolve) {
      waiting.delete(uri);
      resolve(diagnostics);
    } else {
      published.set(uri, diagnostics);
    }
  });
  const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  // A server that ends early fails what waits for it instead of leaving it
  // waiting.
  const ended = exited.then((code) => {
    throw new Error(`the server ended (exit code ${code}):\n${log}`);
  });
  ended.catch(() => {});
  connection.listen();
  return {
    child,
    exited,
    request: (method, params) => Promise.race([connection.sendRequest(method, params), ended]),
    notify: (method, params) => connection.sendNotification(method, params),
    diagnostics: (uri) => {
      if (published.has(uri)) {
        const diagnostics = published.get(uri);
        published.delete(uri);
        return Promise.resolve(diagnostics);
      }
      return Promise.race([new Promise((resolve) => waiting.set(uri, resolve)), ended]);
    },
    async stop() {
      await this.request('shutdown');
      this.notify('exit');
      const code = await exited;
      connection.dispose();
      return code;
    },
  };
}

async function initialize(server) {
  const result = await server.request('initialize', {
    processId: process.pid,
    rootUri: pathToFileURL(repoRoot).href,
    capabilities: {},
  });
  server.notify('initialized', {});
  return result;
}

function open(server, uri, text) {
  server.notify('textDocument/didOpen', {
    textDocument: { uri, languageId: 'ostrel', version: 1, text },
  });
}

// The position of the `offset`-th character of the n-th occurrence of
// `piece` in `text` (positions count bytes; the files are ASCII).
function positionOf(text, piece, { occurrence = 0, offset = 0 } = {}) {
  let at = -1;
  for (let n = 0; n <= occurrence; n++) {
    at = text.indexOf(piece, at + 1);
    assert.notEqual(at, -1, `${JSON.stringify(piece)} occurs ${occurrence + 1} times`);
  }
  at += offset;
  const before = text.slice(0, at);
  const line = before.split('\n').length - 1;
  return { line, character: at - (before.lastIndexOf('\n') + 1) };
}

const designPath = path.join(repoRoot, 'examples', 'design.mlir');
const designUri = pathToFileURL(designPath).href;
const designText = fs.readFileSync(designPath, 'utf8');

let server;
let capabilities;

before(async () => {
  assert.ok(fs.existsSync(serverPath), `no ${serverPath}: build the project or set OSTREL_LSP_SERVER`);
  server = startServer({ path: serverPath });
  ({ capabilities } = await initialize(server));
  open(server, designUri, designText);
});

after(async () => {
  if (server) {
    server.child.kill();
  }
});

test('the server offers hover, definition and completion on "@"', () => {
  assert.ok(capabilities.hoverProvider);
  assert.ok(capabilities.definitionProvider);
  assert.ok(capabilities.completionProvider.triggerCharacters.includes('@'));
});

test('the example verifies: its diagnostics are empty', async () => {
  assert.deepEqual(await server.diagnostics(designUri), []);
});

test('hover on an instance\'s target tells the class and its ports', async () => {
  const hover = await server.request('textDocument/hover', {
    textDocument: { uri: designUri },
    position: positionOf(designText, '<@top::@Adder>', { offset: 9 }),
  });
  assert.equal(hover.contents.kind, 'markdown');
  const value = hover.contents.value;
  assert.ok(value.startsWith('**class** `@Adder`, display name "adder"'), value);
  for (const port of ['- input `@a` : `i32`', '- input `@b` : `i32`', '- output `@sum` : `i32`']) {
    assert.ok(value.includes(port), value);
  }
});

test('definition goes from a use to what it names', async () => {
  const cases = [
    // [the use, its offset in it, the definition's text, the name's offset in it]
    ['<@top::@Adder>', 9, 'ostrel.class "adder" sym @Adder', 25],
    ['%adder, @sum', 9, 'sym @sum', 4],
    ['<@top::@scale>', 9, 'ostrel.method @scale', 14],
  ];
  for (const [use, useOffset, definition, nameOffset] of cases) {
    const locations = await server.request('textDocument/definition', {
      textDocument: { uri: designUri },
      position: positionOf(designText, use, { offset: useOffset }),
    });
    assert.equal(locations.length, 1, use);
    assert.equal(locations[0].uri, designUri);
    assert.deepEqual(locations[0].range.start,
      positionOf(designText, definition, { offset: nameOffset }), use);
  }
});

test('completion offers the units of a design and the ports of an instance', async () => {
  // The example, then a line being typed in @Stage: the text no longer
  // parses, and completion offers the names of the version that did.
  const uri = pathToFileURL(path.join(repoRoot, 'examples', 'typing.mlir')).href;
  open(server, uri, designText);
  assert.deepEqual(await server.diagnostics(uri), []);
  const anchor = '    %acc = ostrel.get_var';
  const typed = '    %x = ostrel.get_port %adder, @\n';
  const text = designText.replace(anchor, typed + anchor);
  server.notify('textDocument/didChange', {
    textDocument: { uri, version: 2 },
    contentChanges: [{ text }],
  });
  assert.notDeepEqual(await server.diagnostics(uri), []);

  const units = await server.request('textDocument/completion', {
    textDocument: { uri },
    position: positionOf(text, '<@top::@Regs>', { offset: 8 }),
  });
  const unitLabels = units.items.map((item) => item.label).sort();
  assert.deepEqual(unitLabels, ['Adder', 'Controller', 'Core', 'Regs', 'Stage']);

  const ports = await server.request('textDocument/completion', {
    textDocument: { uri },
    position: positionOf(text, typed.trimEnd(), { offset: typed.trimEnd().length }),
  });
  const byLabel = Object.fromEntries(ports.items.map((item) => [item.label, item.detail]));
  assert.equal(byLabel.sum, 'output port "sum" : i32');
  assert.equal(byLabel.a, 'input port "a" : i32');
  assert.ok(!('Adder' in byLabel));
});

test('an error is published with the dialect\'s text', async () => {
  const uri = pathToFileURL(path.join(repoRoot, 'examples', 'missing.mlir')).href;
  const text = 'ostrel.design @top { ostrel.class sym @A { %b = ostrel.instance @b, <@top::@Missing> } }\n';
  open(server, uri, text);
  const diagnostics = await server.diagnostics(uri);
  assert.equal(diagnostics.length, 1);
  assert.equal(diagnostics[0].severity, 1);
  assert.equal(diagnostics[0].message,
    "'ostrel.instance' op '#brell.inner_ref<@top::@Missing>' does not exist");
  assert.equal(diagnostics[0].range.start.line, 0);
});

test('with the design checks on, their findings are published too', async () => {
  const checked = startServer({ path: serverPath, designChecks: true });
  await initialize(checked);
  const faultsPath = path.join(repoRoot, 'examples', 'faults.mlir');
  const uri = pathToFileURL(faultsPath).href;
  open(checked, uri, fs.readFileSync(faultsPath, 'utf8'));
  const messages = (await checked.diagnostics(uri)).map((diagnostic) => diagnostic.message);
  assert.ok(messages.includes('instantiation cycle: @Loop -> @Loop'), messages.join('\n'));
  assert.ok(messages.includes('output port @sum has 2 drivers'), messages.join('\n'));
  assert.equal(await checked.stop(), 0);
});

test('shutdown and exit end the server cleanly', async () => {
  const code = await server.stop();
  server = undefined;
  assert.equal(code, 0);
});
