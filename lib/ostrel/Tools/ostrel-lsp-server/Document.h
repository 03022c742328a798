//===- Document.h - One open document of the language server ---*- C++ -*-===//
//
// A document is parsed with an AsmParserState, which records where every
// operation, value and block stands in the text, verified, and indexed:
// its values and operation names from the parser's record, its inner
// references by the name index. Each query of the protocol is a method;
// the pieces live in files of their own (diagnostics, hover, the outline,
// rename), the navigation queries in Document.cpp.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_LIB_TOOLS_OSTREL_LSP_SERVER_DOCUMENT_H
#define OSTREL_LIB_TOOLS_OSTREL_LSP_SERVER_DOCUMENT_H

#include "Declarations.h"
#include "NameIndex.h"

#include "ostrel/Tools/ostrel-lsp-server/Server.h"

#include "mlir/AsmParser/AsmParserState.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/OwningOpRef.h"
#include "llvm/ADT/StringMap.h"
#include "llvm/Support/LSP/Protocol.h"
#include "llvm/Support/SourceMgr.h"

namespace vantric::ostrel::lspserver {

/// A value definition with its uses.
struct ValueRef {
  const mlir::AsmParserState::SMDefinition *def;
  /// The results of an operation's result group, or one block argument.
  mlir::Operation *op = nullptr;
  unsigned firstResult = 0, numResults = 0;
  mlir::BlockArgument arg;
};

/// What completion looks names up in, built on its first request: scans
/// of the whole document per request would make each answer grow with the
/// document rather than with the names it offers.
struct CompletionIndex {
  /// A unit with the lines its text spans, in text order.
  struct UnitLines {
    int startLine, endLine;
    ScopeOpInterface unit;
    /// The index of the nearest unit around it in `units`, or -1.
    int parent;
  };
  /// The verified units, in the order their text starts.
  std::vector<UnitLines> units;
  /// Every design, in the order of a walk (designs written in modules of
  /// the file's own included), and the first verified one of each name.
  std::vector<DesignOp> designs;
  llvm::StringMap<DesignOp> designsByName;
  /// The values of each name as written (`%x`), in document order.
  llvm::StringMap<llvm::SmallVector<unsigned, 1>> valuesByName;
  /// The units and the methods of each design, innermost first (the order
  /// of a walk).
  llvm::DenseMap<mlir::Operation *, std::vector<mlir::Operation *>> unitsOf,
      methodsOf;
};

class Document {
public:
  /// Parses, verifies and indexes `contents`, adding the diagnostics of
  /// doing so to `diagnostics`.
  Document(mlir::MLIRContext &context, const llvm::lsp::URIForFile &uri,
           llvm::StringRef contents, int64_t version,
           const ServerOptions &options,
           std::vector<llvm::lsp::Diagnostic> &diagnostics);

  llvm::StringRef getContents() const { return contents; }
  /// Whether the text parsed; one that did not answers no query but
  /// completion.
  bool isParsed() const { return static_cast<bool>(module); }
  int64_t getVersion() const { return version; }

  /// The offset in the text of `pos`; none outside the text.
  std::optional<size_t> getOffset(const llvm::lsp::Position &pos) const {
    if (const char *loc = getLoc(pos))
      return loc - bufferStart;
    return std::nullopt;
  }
  /// The position of the byte at `offset` (the end of the text at most).
  llvm::lsp::Position getPositionAt(size_t offset) const {
    return getPosition(llvm::SMLoc::getFromPointer(
        bufferStart + std::min(offset, contents.size())));
  }

  // Navigation (Document.cpp).
  void getLocationsOf(const llvm::lsp::Position &pos,
                      std::vector<llvm::lsp::Location> &locations);
  void findReferencesOf(const llvm::lsp::Position &pos, bool includeDeclaration,
                        std::vector<llvm::lsp::Location> &references);

  // Completion (Completion.cpp): what is being typed at `pos` of this
  // text, completed with the names of `model` (this document, or the last
  // version of it that parsed), which is asked where it stands at
  // `modelPos` (which unit holds the cursor, which definitions come before
  // it).
  llvm::lsp::CompletionList
  getCodeCompletion(const llvm::lsp::Position &pos, Document &model,
                    const llvm::lsp::Position &modelPos);

  // Hover (Hover.cpp).
  std::optional<llvm::lsp::Hover> findHover(const llvm::lsp::Position &pos);

  // The outline (Outline.cpp).
  void findDocumentSymbols(std::vector<llvm::lsp::DocumentSymbol> &symbols);
  void getFoldingRanges(std::vector<FoldingRange> &ranges);

  // Rename (Rename.cpp).
  std::optional<RenameTarget> prepareRename(const llvm::lsp::Position &pos);
  llvm::Expected<llvm::lsp::WorkspaceEdit>
  rename(const llvm::lsp::Position &pos, llvm::StringRef newName);

private:
  //===--------------------------------------------------------------------===//
  // Positions
  //===--------------------------------------------------------------------===//

  /// The buffer location of `pos`, or null outside the text.
  const char *getLoc(const llvm::lsp::Position &pos) const;
  /// The position of `loc`, through the line table (the source manager's
  /// own lookup is slower by far for a query with many answers).
  llvm::lsp::Position getPosition(llvm::SMLoc loc) const;
  llvm::lsp::Range getRange(llvm::SMRange range) const {
    return llvm::lsp::Range(getPosition(range.Start), getPosition(range.End));
  }
  llvm::lsp::Location getLocation(llvm::SMRange range) const {
    return llvm::lsp::Location(uri, getRange(range));
  }
  /// Positions of locations asked for in text order, each found from the
  /// line of the one before: a long answer costs a line-table search per
  /// location only where the locations are far apart.
  class PositionCursor {
  public:
    explicit PositionCursor(const Document &doc) : doc(doc) {}
    llvm::lsp::Position get(llvm::SMLoc loc);
    llvm::lsp::Range getRange(llvm::SMRange range) {
      llvm::lsp::Position start = get(range.Start);
      return llvm::lsp::Range(start, get(range.End));
    }

  private:
    const Document &doc;
    size_t line = 0;
  };
  /// The inner-reference name at `pos`, or null.
  const NameRef *findName(const llvm::lsp::Position &pos) const;
  /// Where `target` is defined: its defining name, else its operation name.
  std::optional<llvm::SMRange> getDefinitionRange(mlir::Operation *target);

  //===--------------------------------------------------------------------===//
  // Parsing, verification and diagnostics (Diagnostics.cpp)
  //===--------------------------------------------------------------------===//

  /// Parses the text into `module`; false, leaving it null, when the text
  /// does not parse.
  bool parse();
  /// Verifies the module as ostrel-opt does, runs the design checks
  /// `options` ask for on a module that verifies, and records the
  /// operations that do not hold their own invariants.
  void verify(const ServerOptions &options);
  void convertDiagnostic(mlir::Diagnostic &diag, llvm::lsp::Diagnostic &result);
  /// The range of `loc` in this document, if it points into it.
  std::optional<llvm::SMRange> getRangeOf(mlir::Location loc);
  bool isVerified(mlir::Operation *op) const {
    return !invalidOps.contains(op);
  }

  void indexValues();

  /// The completion index, built on first use (Completion.cpp).
  CompletionIndex &getCompletionIndex();

  /// What hover (`withHover`) and the outline say of `op`.
  Declaration describe(mlir::Operation *op, bool withHover = true);

  /// The outline entry of `op` and what it holds, or none for an operation
  /// the outline does not list.
  std::optional<llvm::lsp::DocumentSymbol> buildSymbol(mlir::Operation *op);
  std::string describeUnresolved(const NameRef &ref);

  /// The inner names completing `prefix` where `context` (Completion.cpp)
  /// says one is being typed, at about `pos`.
  void completeInnerNames(const struct InnerNameContext &context,
                          const llvm::lsp::Position &pos,
                          llvm::lsp::CompletionList &list);
  /// The innermost unit whose text holds the line of `pos`, else the last
  /// one starting before it; null when none does.
  ScopeOpInterface findUnitAt(const llvm::lsp::Position &pos);
  /// The design named `name`, or null.
  DesignOp lookupDesign(llvm::StringRef name);

  mlir::MLIRContext &context;
  const llvm::lsp::URIForFile uri;
  std::string contents;
  int64_t version;

  llvm::SourceMgr sourceMgr;
  const char *bufferStart;
  /// Offsets of the start of each line.
  std::vector<size_t> lineStarts;
  mlir::AsmParserState asmState;
  mlir::OwningOpRef<mlir::ModuleOp> module;
  NamespaceCache namespaces;
  /// Operations whose own invariants do not hold.
  llvm::DenseSet<mlir::Operation *> invalidOps;

  TypeSpellings types;
  NameIndex names;
  std::vector<ValueRef> values;
  /// Spans of value definitions and uses (index into `values`) and of
  /// operation names (index into `opNames`).
  std::vector<Span> valueSpans, opNameSpans;
  std::vector<const mlir::AsmParserState::OperationDefinition *> opNames;

  std::unique_ptr<CompletionIndex> completionIndex;
  /// Hover's text of each declaration asked about: the same declaration is
  /// hovered at each of its uses, and a unit's text lists all its ports.
  llvm::DenseMap<mlir::Operation *, std::string> hoverTexts;
};

} // namespace vantric::ostrel::lspserver

#endif // OSTREL_LIB_TOOLS_OSTREL_LSP_SERVER_DOCUMENT_H
