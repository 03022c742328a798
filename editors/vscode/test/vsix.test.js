'use strict';
// `vsce package` makes the extension's .vsix from this directory as it is
// after `npm ci`, without asking anything: with the manifest, the client,
// the grammar, the language configuration, the license and the client's
// run-time packages, and without the tests or the development packages.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { extensionDir } = require('./paths');

// The names of the entries of a zip archive, from its central directory.
function zipEntries(file) {
  const data = fs.readFileSync(file);
  const endOfDirectory = data.lastIndexOf(Buffer.from([0x50, 0x4b, 0x05, 0x06]));
  assert.notEqual(endOfDirectory, -1, 'a zip archive');
  const count = data.readUInt16LE(endOfDirectory + 10);
  let at = data.readUInt32LE(endOfDirectory + 16);
  const names = [];
  for (let i = 0; i < count; i++) {
    assert.equal(data.readUInt32LE(at), 0x02014b50, 'a central directory entry');
    const nameLength = data.readUInt16LE(at + 28);
    const extraLength = data.readUInt16LE(at + 30);
    const commentLength = data.readUInt16LE(at + 32);
    names.push(data.toString('utf8', at + 46, at + 46 + nameLength));
    at += 46 + nameLength + extraLength + commentLength;
  }
  return names;
}

test('vsce package makes the .vsix', () => {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'ostrel-vsix-'));
  try {
    const vsix = path.join(out, 'ostrel.vsix');
    const vsce = require.resolve('@vscode/vsce/vsce');
    // No standard input: a question would end the run.
    execFileSync(process.execPath, [vsce, 'package', '--out', vsix],
      { cwd: extensionDir, stdio: ['ignore', 'pipe', 'pipe'] });
    const entries = zipEntries(vsix);
    for (const name of ['extension/package.json', 'extension/extension.js',
      'extension/server-command.js', 'extension/syntaxes/ostrel.tmLanguage.json',
      'extension/language-configuration.json', 'extension/LICENSE.txt',
      'extension/readme.md', 'extension/node_modules/vscode-languageclient/node.js',
      'extension/node_modules/vscode-languageclient/package.json']) {
      assert.ok(entries.includes(name), `${name} in the .vsix`);
    }
    for (const prefix of ['extension/test/', 'extension/node_modules/@vscode/vsce/',
      'extension/node_modules/vscode-textmate/', 'extension/node_modules/vscode-oniguruma/',
      'extension/.npmrc']) {
      assert.ok(!entries.some((name) => name.startsWith(prefix)), `nothing of ${prefix} in the .vsix`);
    }
  } finally {
    fs.rmSync(out, { recursive: true, force: true });
  }
});
