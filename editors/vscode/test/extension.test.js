'use strict';
// The extension itself, activated with a stand-in for VS Code's API
// (vscode-stub.js): through vscode-languageclient it starts the real
// server, which answers the initialisation (the client then registers the
// providers for the server's capabilities), and stops it again; a server
// that cannot be started is reported with the setting to change.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const { installVscodeStub } = require('./vscode-stub');
const { serverPath } = require('./paths');

const settings = { 'ostrel.server': { path: serverPath, designChecks: true } };
const recorded = installVscodeStub(settings);
const extension = require('../extension');

test('the server is built', () => {
  assert.ok(fs.existsSync(serverPath), `no ${serverPath}: build the project or set OSTREL_LSP_SERVER`);
});

function providerNames() {
  return recorded.providers.map((provider) => provider.name);
}

function assertServing(names) {
  for (const name of ['registerHoverProvider', 'registerDefinitionProvider',
    'registerCompletionItemProvider', 'registerReferenceProvider']) {
    assert.ok(names.includes(name), `${name} in ${names.join(', ')}`);
  }
}

test('activation starts the server for ostrel documents; a settings change restarts it', async () => {
  await extension.activate({ subscriptions: [] });
  assert.deepEqual(recorded.errors, []);
  const first = providerNames();
  assertServing(first);
  for (const { selector } of recorded.providers) {
    assert.deepEqual(selector.map((filter) => filter.language), ['ostrel', 'ostrel']);
  }

  // A change elsewhere leaves the server alone; one of ostrel.server
  // starts it again, with the new settings.
  const elsewhere = { affectsConfiguration: (section) => section === 'editor' };
  await Promise.all(recorded.configurationListeners.map((listener) => listener(elsewhere)));
  assert.equal(recorded.providers.length, first.length);
  settings['ostrel.server'] = { path: serverPath, designChecks: false };
  const changed = { affectsConfiguration: (section) => section === 'ostrel.server' };
  await Promise.all(recorded.configurationListeners.map((listener) => listener(changed)));
  assert.deepEqual(recorded.errors, []);
  assertServing(providerNames().slice(first.length));

  await extension.deactivate();
});

test('a server that does not start is reported', async () => {
  settings['ostrel.server'] = { path: '/nonexistent/ostrel-lsp-server' };
  recorded.errors.length = 0;
  await extension.activate({ subscriptions: [] });
  assert.ok(recorded.errors.some((message) =>
    message.startsWith('The ostrel language server "/nonexistent/ostrel-lsp-server" did not start')
    && message.includes('Set ostrel.server.path')), recorded.errors.join('\n'));
  await extension.deactivate();
});

test('a relative server path is reported without starting anything', async () => {
  settings['ostrel.server'] = { path: 'bin/ostrel-lsp-server' };
  recorded.errors.length = 0;
  await extension.activate({ subscriptions: [] });
  assert.deepEqual(recorded.errors, [
    'ostrel.server.path must be a program name on PATH or an absolute path, not "bin/ostrel-lsp-server"']);
  await extension.deactivate();
});
