'use strict';
// Where the tests find the extension, the sources around it and the
// language server: OSTREL_LSP_SERVER, else the build tree of these sources
// (build/bin).

const path = require('path');

const extensionDir = path.resolve(__dirname, '..');
const repoRoot = path.resolve(extensionDir, '..', '..');
const serverPath = process.env.OSTREL_LSP_SERVER
  || path.join(repoRoot, 'build', 'bin', 'ostrel-lsp-server');

module.exports = { extensionDir, repoRoot, serverPath };
