'use strict';
// The VS Code side of the language server: starts ostrel-lsp-server (the
// `ostrel.server.path` setting) on standard input and output for documents
// of the language `ostrel` (*.mlir files), and starts it again when its
// settings change or on the command "ostrel: Restart the language server".

const os = require('os');
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');
const { serverOptions } = require('./server-command');

let client;

function readSettings() {
  const config = vscode.workspace.getConfiguration('ostrel.server');
  return { path: config.get('path'), designChecks: config.get('designChecks') };
}

async function startClient() {
  let server;
  try {
    server = serverOptions(readSettings(), os.homedir());
  } catch (error) {
    vscode.window.showErrorMessage(error.message);
    return;
  }
  const clientOptions = {
    documentSelector: [
      { scheme: 'file', language: 'ostrel' },
      { scheme: 'untitled', language: 'ostrel' },
    ],
  };
  client = new LanguageClient('ostrel', 'ostrel language server', server, clientOptions);
  try {
    await client.start();
  } catch (error) {
    client = undefined;
    vscode.window.showErrorMessage(
      `The ostrel language server "${server.command}" did not start: ${error.message}. ` +
      'Set ostrel.server.path to the ostrel-lsp-server program.');
  }
}

async function stopClient() {
  if (!client) {
    return;
  }
  const running = client;
  client = undefined;
  await running.stop();
}

async function restartClient() {
  await stopClient();
  await startClient();
}

async function activate(context) {
  context.subscriptions.push(
    vscode.commands.registerCommand('ostrel.restartServer', restartClient),
    vscode.workspace.onDidChangeConfiguration((event) => (
      event.affectsConfiguration('ostrel.server') ? restartClient() : undefined)));
  await startClient();
}

function deactivate() {
  return stopClient();
}

module.exports = { activate, deactivate };
