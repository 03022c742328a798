'use strict';
// Loads the extension's grammar the way VS Code does, with vscode-textmate
// on the Oniguruma regular expressions of vscode-oniguruma, and tokenises
// whole texts with it.

const fs = require('fs');
const path = require('path');
const vsctm = require('vscode-textmate');
const oniguruma = require('vscode-oniguruma');

const { extensionDir } = require('./paths');
const grammarPath = path.join(extensionDir, 'syntaxes', 'ostrel.tmLanguage.json');
const ROOT_SCOPE = 'source.ostrel';

let grammarPromise;

function loadGrammar() {
  if (!grammarPromise) {
    grammarPromise = (async () => {
      const wasm = fs.readFileSync(require.resolve('vscode-oniguruma/release/onig.wasm'));
      await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));
      const registry = new vsctm.Registry({
        onigLib: Promise.resolve({
          createOnigScanner: (sources) => new oniguruma.OnigScanner(sources),
          createOnigString: (text) => new oniguruma.OnigString(text),
        }),
        loadGrammar: async (scopeName) => {
          if (scopeName !== ROOT_SCOPE) {
            return null;
          }
          return vsctm.parseRawGrammar(fs.readFileSync(grammarPath, 'utf8'), grammarPath);
        },
      });
      return registry.loadGrammar(ROOT_SCOPE);
    })();
  }
  return grammarPromise;
}

// Tokenises `text` line by line, each line starting from the state the one
// before left. Returns the lines, each with its tokens ({ text, start, end,
// scopes }), and the state after the last line.
async function tokenize(text) {
  const grammar = await loadGrammar();
  let state = vsctm.INITIAL;
  const lines = [];
  for (const line of text.split(/\r?\n/)) {
    // No time limit: a line is tokenised to its end however long it takes.
    const result = grammar.tokenizeLine(line, state, 0);
    if (result.stoppedEarly) {
      throw new Error(`tokenisation stopped early in: ${line}`);
    }
    // vscode-textmate tokenises the line with its newline: a token may
    // end past the line, or be the newline alone.
    const tokens = result.tokens
      .filter((token) => token.startIndex < line.length || line.length === 0)
      .map((token) => ({
        text: line.slice(token.startIndex, token.endIndex),
        start: token.startIndex,
        end: Math.min(token.endIndex, line.length),
        scopes: token.scopes,
      }));
    lines.push({ text: line, tokens });
    state = result.ruleStack;
  }
  return { lines, state };
}

// Whether a token's innermost scope names what the text is: not only the
// file's scope, nor only that of a construct around it (meta.*).
function isRecognised(token) {
  const innermost = token.scopes[token.scopes.length - 1];
  return innermost !== ROOT_SCOPE && !innermost.startsWith('meta.');
}

module.exports = { tokenize, isRecognised, ROOT_SCOPE };
