'use strict';
// The server options the extension gives vscode-languageclient for each
// form of the settings.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { serverOptions } = require('../server-command');

const home = '/home/user';

const cases = [
  // [settings, command, args]
  [{}, 'ostrel-lsp-server', []],
  [{ path: '' }, 'ostrel-lsp-server', []],
  [{ path: 42 }, 'ostrel-lsp-server', []],
  [{ path: 'my-ostrel-server' }, 'my-ostrel-server', []],
  [{ path: '  /opt/ostrel/bin/ostrel-lsp-server ' }, '/opt/ostrel/bin/ostrel-lsp-server', []],
  [{ path: '~/ostrel/build/bin/ostrel-lsp-server' }, '/home/user/ostrel/build/bin/ostrel-lsp-server', []],
  // One program path, whatever it holds: nothing of it reaches a shell.
  [{ path: '/tmp/a b; rm -rf ~ $(id)' }, '/tmp/a b; rm -rf ~ $(id)', []],
  [{ designChecks: true }, 'ostrel-lsp-server', ['--design-checks']],
  [{ designChecks: false }, 'ostrel-lsp-server', []],
];

for (const [settings, command, args] of cases) {
  test(`server options for ${JSON.stringify(settings)}`, () => {
    const options = serverOptions(settings, home);
    assert.deepEqual(options, { command, args, options: { shell: false } });
    // With a transport, vscode-languageclient would add `--stdio`, which
    // the server refuses.
    assert.equal(options.transport, undefined);
  });
}

test('a relative path is refused', () => {
  for (const path of ['build/bin/ostrel-lsp-server', './ostrel-lsp-server', '~user/bin/server']) {
    assert.throws(() => serverOptions({ path }, home),
      { message: `ostrel.server.path must be a program name on PATH or an absolute path, not "${path}"` });
  }
});
