//===- InnerSymbolNamespace.cpp - Fresh inner names for a table -----------===//

#include "brell/InnerSymbolNamespace.h"
#include "brell/InnerSymbolTable.h"

#include "llvm/ADT/SmallString.h"

using namespace mlir;
using namespace vantric::brell;

InnerSymbolNamespace::InnerSymbolNamespace(Operation *tableOp)
    : context(tableOp->getContext()) {
  (void)InnerSymbolTable::walkSymbols(tableOp,
                                      [&](StringAttr name, Operation *) {
                                        names.insert(name);
                                        return success();
                                      });
}

StringAttr InnerSymbolNamespace::newName(StringRef base) {
  // An inner symbol cannot have an empty name: such a name would not read
  // back once printed.
  if (base.empty())
    base = "sym";
  auto name = StringAttr::get(context, base);
  if (names.insert(name).second)
    return name;
  unsigned &suffix = nextSuffix[base];
  SmallString<32> candidate;
  do {
    candidate = base;
    candidate += '_';
    candidate += std::to_string(suffix++);
    name = StringAttr::get(context, candidate);
  } while (!names.insert(name).second);
  return name;
}
