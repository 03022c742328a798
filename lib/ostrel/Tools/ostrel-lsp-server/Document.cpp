//===- Document.cpp - One open document of the language server ------------===//
//
// The document's life (parse, verify, index) and its navigation queries:
// definitions and references of inner-reference names and of values.
//
//===----------------------------------------------------------------------===//

#include "Document.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/Parser/Parser.h"
#include "llvm/ADT/StringExtras.h"

using namespace mlir;
using namespace vantric::ostrel::lspserver;
namespace lsp = llvm::lsp;

// The line table, the source buffer and `bufferStart` are set up before parsing, because the
// handler below turns locations into line and column while the parser is still running. A text
// that does not parse returns early: its diagnostics are reported, but the names and values are
// never indexed.
Document::Document(MLIRContext &context, const lsp::URIForFile &uri,
                   StringRef text, int64_t version,
                   const ServerOptions &options,
                   std::vector<lsp::Diagnostic> &diagnostics)
    : context(context), uri(uri), contents(text.str()), version(version) {
  // "ab\ncd" gives the starts 0 and 3. The first entry is 0 even for an empty text, so a search
  // for the line of an offset finds one at or before it.
  lineStarts.push_back(0);
  for (size_t i = 0, e = contents.size(); i != e; ++i)
    if (contents[i] == '\n')
      lineStarts.push_back(i + 1);

  // The buffer refers to the characters of `contents` without copying them, so `contents` must not
  // change while the document lives: `bufferStart`, the parser's record and the spans all point
  // into it.
  sourceMgr.AddNewSourceBuffer(
      llvm::MemoryBuffer::getMemBuffer(contents, uri.file(),
                                       /*RequiresNullTerminator=*/false),
      SMLoc());
  const llvm::MemoryBuffer *buffer =
      sourceMgr.getMemoryBuffer(sourceMgr.getMainFileID());
  bufferStart = buffer->getBufferStart();

  // Stays registered through parsing and verification. When verification fails, verify() puts a
  // quiet handler on top of this one while it checks the operations again, so nothing is reported
  // twice.
  ScopedDiagnosticHandler handler(&context, [&](mlir::Diagnostic &diag) {
    convertDiagnostic(diag, diagnostics.emplace_back());
  });
  if (!parse())
    return;
  // Must come before the name index, which is handed the `invalidOps` this fills.
  verify(options);
  namespaces.setRoot(module->getOperation());
  names.build(buffer->getBuffer(), *module, asmState, namespaces, invalidOps);
  indexValues();
}

bool Document::parse() {
  // The file is verified as ostrel-opt verifies it: inside a module, which
  // is the namespace designs resolve their inner references in.
  Block parsed;
  // Verification is left to verify(), so a text that parses but does not verify still keeps its
  // module and can be queried.
  ParserConfig config(&context, /*verifyAfterParse=*/false);
  if (succeeded(parseAsmSourceFile(sourceMgr, &parsed, config, &asmState)))
    module = mlir::detail::constructContainerOpForParserIfNecessary<ModuleOp>(
        &parsed, &context, FileLineColLoc::get(&context, uri.file(), 1, 1));
  // The record may point to operations that are destroyed along with `parsed`, so it is emptied
  // whenever no module came out.
  if (!module)
    asmState = AsmParserState();
  return static_cast<bool>(module);
}

//===----------------------------------------------------------------------===//
// Positions
//===----------------------------------------------------------------------===//

const char *Document::getLoc(const lsp::Position &pos) const {
  if (pos.line < 0 || pos.character < 0 ||
      static_cast<size_t>(pos.line) >= lineStarts.size())
    return nullptr;
  size_t start = lineStarts[pos.line];
  size_t end = static_cast<size_t>(pos.line) + 1 < lineStarts.size()
                   ? lineStarts[pos.line + 1] - 1
                   : contents.size();
  if (start + pos.character > end)
    return nullptr;
  return bufferStart + start + pos.character;
}

lsp::Position Document::getPosition(SMLoc loc) const {
  // In "ab\ncd" offset 4 has both starts, 0 and 3, at or below it, so the line is 1 and the
  // character 4 - 3 = 1. `loc` must point into this document's buffer.
  size_t offset = loc.getPointer() - bufferStart;
  auto line = llvm::upper_bound(lineStarts, offset) - lineStarts.begin() - 1;
  return lsp::Position(line, offset - lineStarts[line]);
}

lsp::Position Document::PositionCursor::get(SMLoc loc) {
  size_t offset = loc.getPointer() - doc.bufferStart;
  ArrayRef<size_t> lineStarts = doc.lineStarts;
  // Forward from the last line found, a few lines one by one (the next
  // location is most often near), then by bisection.
  if (offset < lineStarts[line])
    line = 0;
  size_t end = lineStarts.size();
  for (unsigned step = 0; step != 4 && line + 1 != end; ++step, ++line)
    if (offset < lineStarts[line + 1])
      return lsp::Position(line, offset - lineStarts[line]);
  // The start of `line` is at or before `offset` here, so the search can begin there and the
  // result is not before `line`. On the last line it finds no later start and stays put.
  line = std::upper_bound(lineStarts.begin() + line, lineStarts.end(), offset) -
         lineStarts.begin() - 1;
  return lsp::Position(line, offset - lineStarts[line]);
}

const NameRef *Document::findName(const lsp::Position &pos) const {
  const char *loc = getLoc(pos);
  return loc ? names.lookup(loc) : nullptr;
}

std::optional<SMRange> Document::getDefinitionRange(Operation *target) {
  if (const NameRef *definition = names.getDefinition(target))
    return definition->range;
  if (const AsmParserState::OperationDefinition *def =
          asmState.getOpDef(target))
    return def->loc;
  return std::nullopt;
}

// The context only refers to the lambda and to `types`, so it serves for this one call. `types`
// belongs to the document, which lets later descriptions reuse the spellings already printed.
Declaration Document::describe(Operation *op, bool withHover) {
  auto isVerifiedOp = [this](Operation *nested) { return isVerified(nested); };
  return describeDeclaration(
      op, {namespaces.get(op), isVerifiedOp, types, withHover});
}

//===----------------------------------------------------------------------===//
// Values
//===----------------------------------------------------------------------===//

void Document::indexValues() {
  // The definition and its uses get spans with the same index into `values`, so a cursor on any of
  // them leads to the one entry. `ref.def` points into `asmState`, which must stay as it is from
  // here on.
  auto addDef = [&](const AsmParserState::SMDefinition &def, ValueRef ref) {
    unsigned index = values.size();
    ref.def = &def;
    values.push_back(ref);
    valueSpans.push_back(
        {def.loc.Start.getPointer(), def.loc.End.getPointer(), index});
    for (const SMRange &use : def.uses)
      valueSpans.push_back(
          {use.Start.getPointer(), use.End.getPointer(), index});
  };
  for (const AsmParserState::OperationDefinition &op : asmState.getOpDefs()) {
    opNameSpans.push_back({op.loc.Start.getPointer(), op.loc.End.getPointer(),
                           static_cast<unsigned>(opNames.size())});
    opNames.push_back(&op);
    for (size_t i = 0, e = op.resultGroups.size(); i != e; ++i) {
      // A group ends where the next one starts, the last one at the operation's result count. For
      // `%a:2, %b` the groups start at 0 and 2 of 3 results, giving sizes 2 and 1.
      unsigned first = op.resultGroups[i].startIndex;
      unsigned last = i + 1 != e ? op.resultGroups[i + 1].startIndex
                                 : op.op->getNumResults();
      ValueRef ref{nullptr, op.op, first, last - first, {}};
      addDef(op.resultGroups[i].definition, ref);
    }
  }
  for (const AsmParserState::BlockDefinition &block : asmState.getBlockDefs())
    for (auto [i, arg] : llvm::enumerate(block.arguments))
      if (i < block.block->getNumArguments())
        addDef(arg,
               ValueRef{nullptr, nullptr, 0, 0, block.block->getArgument(i)});
  // Spans were added definition by definition, each followed by its uses, which is not text order,
  // so sorting waits until all are in.
  llvm::sort(valueSpans);
  llvm::sort(opNameSpans);
}

//===----------------------------------------------------------------------===//
// Navigation
//===----------------------------------------------------------------------===//

void Document::getLocationsOf(const lsp::Position &pos,
                              std::vector<lsp::Location> &locations) {
  // Inner-reference names go before values. A name that resolves to nothing ends the query without
  // a location; the value spans are not tried.
  if (const NameRef *ref = findName(pos)) {
    if (ref->target)
      if (std::optional<SMRange> range = getDefinitionRange(ref->target))
        locations.push_back(getLocation(*range));
    return;
  }
  const char *loc = getLoc(pos);
  if (!loc)
    return;
  if (const Span *span = findSpan(valueSpans, loc))
    locations.push_back(getLocation(values[span->index].def->loc));
}

void Document::findReferencesOf(const lsp::Position &pos,
                                bool includeDeclaration,
                                std::vector<lsp::Location> &references) {
  if (const NameRef *ref = findName(pos)) {
    if (!ref->target)
      return;
    // Stays null for a target without a defining name; the comparison below then leaves out none
    // of the names.
    const NameRef *definition = names.getDefinition(ref->target);
    ArrayRef<const NameRef *> uses = names.getNamesOf(ref->target);
    references.reserve(references.size() + uses.size());
    // The names come in text order: each one's line is found from the one
    // before's.
    PositionCursor cursor(*this);
    for (const NameRef *name : uses)
      if (includeDeclaration || name != definition)
        references.emplace_back(uri, cursor.getRange(name->range));
    return;
  }
  const char *loc = getLoc(pos);
  if (!loc)
    return;
  if (const Span *span = findSpan(valueSpans, loc)) {
    const AsmParserState::SMDefinition *def = values[span->index].def;
    references.reserve(references.size() + includeDeclaration +
                       def->uses.size());
    if (includeDeclaration)
      references.push_back(getLocation(def->loc));
    // The uses may come in any order: the cursor starts again from the first line when a location
    // lies before the line it remembers.
    PositionCursor cursor(*this);
    for (const SMRange &use : def->uses)
      references.emplace_back(uri, cursor.getRange(use));
  }
}
