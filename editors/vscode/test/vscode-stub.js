'use strict';
// A stand-in for the `vscode` module, enough for vscode-languageclient to
// start and stop a server outside VS Code: whatever it is not told is a
// callable, constructible object whose members are more of the same. It
// records the providers that get registered and the messages shown.

const Module = require('module');

// known: members with given values; member(property): more of them, or
// undefined.
function stub(name, known = {}, member = () => undefined) {
  const target = function () {};
  return new Proxy(target, {
    get(object, property) {
      if (Object.prototype.hasOwnProperty.call(known, property)) {
        return known[property];
      }
      const given = member(property);
      if (given !== undefined) {
        return given;
      }
      if (property === 'then' || typeof property === 'symbol') {
        // Not a promise, not iterable, not convertible.
        return property === Symbol.iterator ? function* () {} : undefined;
      }
      if (property === 'prototype') {
        return object.prototype;
      }
      return stub(`${name}.${String(property)}`);
    },
    apply() {
      return stub(`${name}()`);
    },
    construct() {
      return stub(`new ${name}`);
    },
  });
}

// Installs the stand-in for `require('vscode')`, reading the settings from
// `settings` ({ 'ostrel.server': { path, designChecks } }). Returns what is
// recorded: `providers` (the name of each register*Provider call and its
// document selector), `errors` (the error messages shown) and
// `configurationListeners`.
function installVscodeStub(settings) {
  const recorded = { providers: [], errors: [], configurationListeners: [] };
  const shown = (list) => (message) => {
    if (list) {
      list.push(message);
    }
    return Promise.resolve(undefined);
  };
  const vscode = stub('vscode', {
    version: '1.90.0',
    languages: stub('vscode.languages', {}, (property) => (
      typeof property === 'string' && /^register\w+Provider$/.test(property)
        ? (selector) => {
          recorded.providers.push({ name: property, selector });
          return { dispose() {} };
        }
        : undefined)),
    window: stub('vscode.window', {
      showErrorMessage: shown(recorded.errors),
      showWarningMessage: shown(),
      showInformationMessage: shown(),
    }),
    workspace: stub('vscode.workspace', {
      getConfiguration: (section) => ({ get: (key) => (settings[section] || {})[key] }),
      onDidChangeConfiguration: (listener) => {
        recorded.configurationListeners.push(listener);
        return { dispose() {} };
      },
      textDocuments: [],
      workspaceFolders: undefined,
    }),
  });
  const load = Module._load;
  Module._load = function loadWithStub(request, ...rest) {
    return request === 'vscode' ? vscode : load.call(this, request, ...rest);
  };
  return recorded;
}

module.exports = { installVscodeStub };
