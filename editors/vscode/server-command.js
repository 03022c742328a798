'use strict';
// How the language server is started, from the extension's settings. Kept
// apart from extension.js (which needs VS Code) so that plain Node runs it
// in the tests.

const path = require('path');

const DEFAULT_SERVER = 'ostrel-lsp-server';

// settings: { path, designChecks } as read from the `ostrel.server` settings;
// home: the directory `~` stands for. Returns the server options of
// vscode-languageclient for a program: { command, args, options }.
//
// The program is spawned directly with these arguments, never through a
// shell, so no character of the setting is interpreted. A bare name is
// looked up on PATH; anything else must be an absolute path, since a
// relative one would depend on the directory VS Code happens to run in.
//
// No `transport` is given: the client then talks over standard input and
// output as well, but adds no `--stdio` argument, which ostrel-lsp-server
// does not take.
function serverOptions(settings, home) {
  const given = typeof settings.path === 'string' ? settings.path.trim() : '';
  let command = given === '' ? DEFAULT_SERVER : given;
  if (command === '~' || command.startsWith('~/')) {
    command = path.join(home, command.slice(1));
  }
  if (/[\\/]/.test(command) && !path.isAbsolute(command)) {
    throw new Error(
      `ostrel.server.path must be a program name on PATH or an absolute path, not "${given}"`);
  }
  const args = settings.designChecks === true ? ['--design-checks'] : [];
  return { command, args, options: { shell: false } };
}

module.exports = { serverOptions, DEFAULT_SERVER };
