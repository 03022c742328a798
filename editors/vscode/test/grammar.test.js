'use strict';
// The TextMate grammar, as VS Code runs it (vscode-textmate on Oniguruma):
// every example and every test input of the project tokenises with all of
// its text recognised, and the lines of the table get the scopes listed.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { tokenize, isRecognised } = require('./tokenize');
const { repoRoot } = require('./paths');

function mlirFiles(dir) {
  const found = [];
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) {
      found.push(...mlirFiles(full));
    } else if (entry.name.endsWith('.mlir')) {
      found.push(full);
    }
  }
  return found.sort();
}

// Inputs that stop in the middle of a construct on purpose: at their end a
// construct is still open, and what is cut off is marked as invalid.
const CUT_OFF = new Set([
  // The language server's input for text being typed: an unterminated
  // quoted name and a step attribute that never closes.
  'test/Tools/ostrel-lsp-server/Inputs/broken.mlir',
]);

// What is wrong with the tokens of a text: text that no rule recognised
// and, unless allowed, scopes that mark invalid text.
function problems(lines, { allowInvalid }) {
  const found = [];
  lines.forEach((line, index) => {
    for (const token of line.tokens) {
      const where = `${index + 1}:${token.start + 1} ${JSON.stringify(token.text)}`;
      if (/\S/.test(token.text) && !isRecognised(token)) {
        found.push(`${where}: not recognised (${token.scopes.join(' ')})`);
      }
      const invalid = token.scopes.find((scope) => scope.startsWith('invalid.'));
      if (invalid && !allowInvalid) {
        found.push(`${where}: ${invalid}`);
      }
    }
  });
  return found;
}

const corpus = [
  ...mlirFiles(path.join(repoRoot, 'examples')),
  ...mlirFiles(path.join(repoRoot, 'test')),
];

test('the examples and the test inputs are there to tokenise', () => {
  const names = corpus.map((file) => path.relative(repoRoot, file));
  assert.ok(names.includes('examples/design.mlir'), names.join('\n'));
  assert.ok(names.some((name) => name.startsWith('test/Dialect/')), names.join('\n'));
  for (const name of CUT_OFF) {
    assert.ok(names.includes(name), `${name} is gone: update CUT_OFF`);
  }
});

for (const file of corpus) {
  const name = path.relative(repoRoot, file);
  const cutOff = CUT_OFF.has(name);
  test(`tokenises ${name}`, async () => {
    const { lines, state } = await tokenize(fs.readFileSync(file, 'utf8'));
    assert.deepEqual(problems(lines, { allowInvalid: cutOff }), []);
    if (cutOff) {
      assert.ok(state.depth > 1, 'a construct is open at the end');
      assert.ok(lines.some((line) => line.tokens.some(
        (token) => token.scopes.some((scope) => scope.startsWith('invalid.')))));
    } else {
      assert.equal(state.depth, 1, 'every construct is closed at the end');
    }
  });
}

// Lines (or a few lines) of IR and the scope each listed piece of text has:
// [text, scope] for the first occurrence of text, [text, scope, n] for the
// n-th (from 0). The piece must be whole tokens, each of which has the
// scope. In `exact` pieces the scope is the outermost one after the
// file's: they are outside any construct.
const S = '.ostrel';
const cases = [
  {
    text: '    %a = ostrel.port.input "a" sym @a : i32',
    scopes: [
      ['%a', 'variable.other.ssa' + S],
      ['%', 'punctuation.definition.variable' + S],
      ['=', 'keyword.operator.assignment' + S],
      ['ostrel.port.input', 'entity.name.function.operation' + S],
      ['"a"', 'string.quoted.double' + S],
      ['sym', 'keyword.other.sym' + S],
      ['@a', 'entity.name.symbol.definition' + S],
      [':', 'punctuation.separator.type' + S],
      ['i32', 'support.type.builtin' + S],
    ],
  },
  {
    text: '    %a.val = ostrel.port.read %a : !ostrel.portref<in i32>',
    scopes: [
      ['%a.val', 'variable.other.ssa' + S],
      ['ostrel.port.read', 'entity.name.function.operation' + S],
      ['%a', 'variable.other.ssa' + S, 1],
      ['!ostrel.portref<in i32>', 'meta.type.parameters' + S],
      ['!ostrel.portref', 'entity.name.type.dialect' + S],
      ['<', 'punctuation.definition.parameters.begin' + S],
      ['in', 'keyword.other' + S],
      ['i32', 'support.type.builtin' + S],
      ['>', 'punctuation.definition.parameters.end' + S],
    ],
  },
  {
    text: '    %0 = arith.addi %a.val, %b.val : i32',
    scopes: [
      ['%0', 'variable.other.ssa' + S],
      ['arith.addi', 'entity.name.function.operation' + S],
      [',', 'punctuation.separator.comma' + S],
      ['%b.val', 'variable.other.ssa' + S],
    ],
  },
  {
    text: '    %r = quon.reg %d.val, %clk.val reset %rst.val, %zero {name = "r"} : i32',
    scopes: [
      ['quon.reg', 'entity.name.function.operation' + S],
      ['reset', 'keyword.other' + S],
      ['{name = "r"}', 'meta.attribute-dictionary' + S],
      ['{', 'punctuation.section.dictionary.begin' + S],
      ['name', 'entity.other.attribute-name' + S],
      ['"r"', 'string.quoted.double' + S],
      ['}', 'punctuation.section.dictionary.end' + S],
      [':', 'punctuation.separator.type' + S, 0, 'exact'],
    ],
  },
  {
    text: '    %adder = ostrel.instance @adder, <@top::@Adder>',
    scopes: [
      ['ostrel.instance', 'entity.name.function.operation' + S],
      ['@adder', 'entity.name.symbol.definition' + S],
      ['<@top::@Adder>', 'meta.inner-ref' + S],
      ['<', 'punctuation.definition.inner-ref.begin' + S],
      ['@top', 'entity.name.namespace' + S],
      ['::', 'punctuation.separator.namespace' + S],
      ['@Adder', 'entity.name.symbol' + S],
      ['>', 'punctuation.definition.inner-ref.end' + S],
    ],
  },
  {
    // A port name used, not defined; the scope type names a unit.
    text: '    %s = ostrel.get_port %adder, @sum : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<out i32>',
    scopes: [
      ['ostrel.get_port', 'entity.name.function.operation' + S],
      ['@sum', 'entity.name.symbol' + S, 0, 'exact'],
      ['!ostrel.scoperef', 'entity.name.type.dialect' + S],
      ['@top', 'entity.name.namespace' + S],
      ['@Adder', 'entity.name.symbol' + S],
      ['->', 'keyword.operator.arrow' + S, 0, 'exact'],
      ['out', 'keyword.other' + S],
    ],
  },
  {
    text: '    %p = ostrel.path [#ostrel.step<child, @regs : !ostrel.scoperef<@top::@Regs>>]',
    scopes: [
      ['[', 'punctuation.section.brackets.begin' + S],
      ['#ostrel.step<child, @regs : !ostrel.scoperef<@top::@Regs>>', 'meta.attribute.parameters' + S],
      ['#ostrel.step', 'constant.other.attribute.dialect' + S],
      ['child', 'keyword.other' + S],
      ['@regs', 'entity.name.symbol' + S],
      ['!ostrel.scoperef<@top::@Regs>', 'meta.type.parameters' + S],
      ['@Regs', 'entity.name.symbol' + S],
      [']', 'punctuation.section.brackets.end' + S, 0, 'exact'],
    ],
  },
  {
    text: '    %clk = ostrel.port.input sym @clk : !quon.clock',
    scopes: [
      ['@clk', 'entity.name.symbol.definition' + S],
      ['!quon.clock', 'entity.name.type.dialect' + S, 0, 'exact'],
    ],
  },
  {
    text: '      %out = ostrel.sblock.tamb(%v : !tamb.value<i32> = %tok) -> !tamb.value<i32> {',
    scopes: [
      ['ostrel.sblock.tamb', 'entity.name.function.operation' + S],
      ['(', 'punctuation.section.parens.begin' + S],
      ['!tamb.value', 'entity.name.type.dialect' + S],
      ['=', 'keyword.operator.assignment' + S, 1],
      ['{', 'punctuation.section.block.begin' + S, 0, 'exact'],
    ],
  },
  {
    text: '    ostrel.method @scale(%x: i32, %factor: i32) -> (i32, i1) {',
    scopes: [
      ['ostrel.method', 'entity.name.function.operation' + S],
      ['@scale', 'entity.name.symbol.definition' + S],
      ['%x', 'variable.other.ssa' + S],
      ['i1', 'support.type.builtin' + S],
    ],
  },
  {
    // A call names the method it calls: a reference.
    text: '      %r:2 = ostrel.call <@top::@scale>(%x, %y) : (i32, i32) -> (i32, i1)',
    scopes: [
      ['%r:2', 'variable.other.ssa' + S],
      ['ostrel.call', 'entity.name.function.operation' + S],
      ['@scale', 'entity.name.symbol' + S],
    ],
  },
  {
    text: '      ostrel.return %d, %s#1 : i32, i1',
    scopes: [
      ['ostrel.return', 'entity.name.function.operation' + S],
      ['%s#1', 'variable.other.ssa' + S],
    ],
  },
  {
    text: 'ostrel.design @top {',
    scopes: [
      ['ostrel.design', 'entity.name.function.operation' + S],
      ['@top', 'entity.name.symbol.definition' + S],
    ],
  },
  {
    // One line of nested regions.
    text: 'ostrel.design @top { ostrel.class sym @A { %b = ostrel.instance @b, <@top::@Missing> } }',
    scopes: [
      ['ostrel.class', 'entity.name.function.operation' + S],
      ['@A', 'entity.name.symbol.definition' + S],
      ['ostrel.instance', 'entity.name.function.operation' + S],
      ['}', 'punctuation.section.block.end' + S, 1, 'exact'],
    ],
  },
  {
    text: '  // The adder\'s "sum" goes to @regs: <@top::@Regs>',
    scopes: [
      ['// The adder\'s "sum" goes to @regs: <@top::@Regs>', 'comment.line.double-slash' + S],
      ['//', 'punctuation.definition.comment' + S],
    ],
  },
  {
    text: '      %c = "ostrel.port.read"(%a) : (!ostrel.portref<in i32>) -> i32',
    scopes: [
      ['"', 'punctuation.definition.operation.begin' + S],
      ['ostrel.port.read', 'entity.name.function.operation' + S],
      ['!ostrel.portref', 'entity.name.type.dialect' + S],
    ],
  },
  {
    text: '#to_b = #ostrel.step<child, @b : !ostrel.scoperef<@top::@B>>',
    scopes: [
      ['#to_b', 'entity.name.attribute.alias' + S],
      ['#ostrel.step', 'constant.other.attribute.dialect' + S],
    ],
  },
  {
    text: '    %p = ostrel.path [#to_b, #ostrel.step<parent : !ostrel.scoperef>]',
    scopes: [
      ['#to_b', 'constant.other.attribute.alias' + S],
      ['parent', 'keyword.other' + S],
      ['!ostrel.scoperef', 'entity.name.type.dialect' + S],
    ],
  },
  {
    text: '    ostrel.class sym #brell.inner_sym<[<@x, 0, public>]> {',
    scopes: [
      ['#brell.inner_sym', 'constant.other.attribute.dialect' + S],
      ['<@x, 0, public>', 'meta.inner-ref' + S],
      ['@x', 'entity.name.symbol' + S],
      ['0', 'constant.numeric.integer' + S],
      ['public', 'keyword.other' + S],
    ],
  },
  {
    text: '    ostrel.var @acc : memref<4x?xi32>',
    scopes: [
      ['ostrel.var', 'entity.name.function.operation' + S],
      ['@acc', 'entity.name.symbol.definition' + S],
      ['memref', 'support.type.builtin' + S],
      ['4', 'constant.numeric.dimension' + S],
      ['x', 'punctuation.separator.dimension' + S],
      ['?', 'constant.numeric.dimension' + S],
      ['i32', 'support.type.builtin' + S],
    ],
  },
  {
    text: '    %z = arith.constant -1.5e3 : f32 loc("x.mlir":7:9)',
    scopes: [
      ['-1.5e3', 'constant.numeric.float' + S],
      ['f32', 'support.type.builtin' + S],
      ['loc', 'keyword.other.location' + S],
      ['7', 'constant.numeric.integer' + S],
    ],
  },
  {
    text: '    ostrel.method @twice(%x: i32) -> i32 attributes {res_attrs = [{ostrel.kept}], maxThreads = 4 : i64, on = true}',
    scopes: [
      ['attributes', 'keyword.other' + S],
      ['res_attrs', 'entity.other.attribute-name' + S],
      ['ostrel.kept', 'entity.other.attribute-name' + S],
      ['maxThreads', 'entity.other.attribute-name' + S],
      ['i64', 'support.type.builtin' + S],
      ['true', 'constant.language.boolean' + S],
    ],
  },
  {
    // Neither '>=' nor the arrow of a map closes the parameters.
    text: '    %m = "test.op"() {set = affine_set<(d0) : (d0 - 1 >= 0)>, map = affine_map<(d0) -> (d0 + 1)>} : () -> i32',
    scopes: [
      ['affine_set', 'constant.other.attribute.builtin' + S],
      ['>=', 'keyword.operator.comparison' + S],
      ['affine_map', 'constant.other.attribute.builtin' + S],
      ['->', 'keyword.operator.arrow' + S],
      ['map', 'entity.other.attribute-name' + S],
      ['i32', 'support.type.builtin' + S, 0, 'exact'],
    ],
  },
  {
    text: '  ^bb1(%a: i32):',
    scopes: [
      ['^bb1', 'entity.name.label' + S],
      ['^', 'punctuation.definition.label' + S],
    ],
  },
  {
    text: 'module {\n  func.func @f(%x: i32) -> i32 {\n    %y = func.call @f(%x) : (i32) -> i32\n    return %y : i32\n  }\n}',
    scopes: [
      ['module', 'entity.name.function.operation' + S],
      ['func.func', 'entity.name.function.operation' + S],
      ['@f', 'entity.name.symbol.definition' + S],
      ['func.call', 'entity.name.function.operation' + S],
      ['@f', 'entity.name.symbol' + S, 1, 'exact'],
      ['return', 'entity.name.function.operation' + S],
    ],
  },
  {
    // Quoted names: bytes MLIR's bare names do not allow, '::' included.
    text: '    "test.op"() {quoted = #brell.inner_ref<@"a b"::@"c::d">} : () -> ()',
    scopes: [
      ['test.op', 'entity.name.function.operation' + S],
      ['quoted', 'entity.other.attribute-name' + S],
      ['@"a b"', 'entity.name.namespace' + S],
      ['@"c::d"', 'entity.name.symbol' + S],
    ],
  },
  {
    text: '    %s = ostrel.port.input "a\\"b\\n\\41" sym @"p\\FE" : i32',
    scopes: [
      ['"a\\"b\\n\\41"', 'string.quoted.double' + S],
      ['\\"', 'constant.character.escape' + S],
      ['\\n', 'constant.character.escape' + S],
      ['\\41', 'constant.character.escape' + S],
      ['@"p\\FE"', 'entity.name.symbol.definition' + S],
    ],
  },
  {
    // A comment inside an attribute, which goes on on the next line; after
    // it, the line is outside any construct again.
    text: '"test.op"() {ref = #brell.inner_ref<@top // the design\n    ::@A>} : () -> ()',
    scopes: [
      ['// the design', 'comment.line.double-slash' + S],
      ['::', 'punctuation.separator.namespace' + S],
      ['@A', 'entity.name.symbol' + S],
      ['->', 'keyword.operator.arrow' + S, 0, 'exact'],
    ],
  },
  {
    // Text being typed: an unterminated string ends with its line.
    text: '    %a = ostrel.port.input "a sym @a : i32\n    %b = ostrel.port.input sym @b : i32',
    scopes: [
      ['a sym @a : i32', 'invalid.illegal.unterminated-string' + S],
      ['%b', 'variable.other.ssa' + S, 0, 'exact'],
      ['@b', 'entity.name.symbol.definition' + S, 0, 'exact'],
    ],
  },
  {
    // Completion is asked for at '@': a bare '@' is a symbol yet to be named.
    text: '    %p = ostrel.get_port %adder, @',
    scopes: [
      ['@', 'entity.name.symbol' + S, 0, 'exact'],
    ],
  },
];

// The tokens of `text` that cover the n-th occurrence of `piece`, if that
// occurrence starts and ends at token boundaries.
function tokensOf(lines, piece, occurrence) {
  const flat = [];
  let offset = 0;
  for (const line of lines) {
    for (const token of line.tokens) {
      flat.push({ ...token, start: token.start + offset, end: token.end + offset });
    }
    offset += line.text.length + 1;
  }
  const text = lines.map((line) => line.text).join('\n');
  let at = -1;
  for (let n = 0; n <= occurrence; n++) {
    at = text.indexOf(piece, at + 1);
    assert.notEqual(at, -1, `${JSON.stringify(piece)} occurs ${occurrence + 1} times`);
  }
  const end = at + piece.length;
  const covering = flat.filter((token) => token.start < end && token.end > at);
  assert.ok(covering.length > 0);
  assert.equal(covering[0].start, at, `${JSON.stringify(piece)} starts a token`);
  assert.equal(covering[covering.length - 1].end, end, `${JSON.stringify(piece)} ends a token`);
  return covering;
}

for (const { text, scopes } of cases) {
  test(`scopes of ${JSON.stringify(text.split('\n')[0].trim())}`, async () => {
    const { lines } = await tokenize(text);
    for (const [piece, scope, occurrence = 0, exact] of scopes) {
      for (const token of tokensOf(lines, piece, occurrence)) {
        const shown = `${JSON.stringify(piece)}: ${JSON.stringify(token.text)} has ${token.scopes.join(' ')}`;
        if (exact) {
          assert.equal(token.scopes[1], scope, shown);
        } else {
          assert.ok(token.scopes.includes(scope), shown);
        }
      }
    }
  });
}
