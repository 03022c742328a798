//===- VerilogNames.h - Legal and unique Verilog names ----------*- C++ -*-===//
//
// The names of one Verilog scope: the modules of a file, or the ports, nets,
// registers and instances of one module. Private to the export.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_TARGET_VERILOGNAMES_H
#define OSTREL_TARGET_VERILOGNAMES_H

#include "mlir/IR/Operation.h"
#include "mlir/Support/LLVM.h"

#include "llvm/ADT/StringMap.h"
#include "llvm/ADT/StringSet.h"
#include "llvm/ADT/Twine.h"
#include "llvm/Support/Allocator.h"

#include <string>

namespace vantric::ostrel::verilog {

/// The name a unit, port, wire or instance asks for: its `name` when set
/// and not empty, else its inner symbol.
llvm::StringRef getPreferredName(mlir::Operation *op);

/// Whether `name` is a reserved word of SystemVerilog (IEEE 1800-2017,
/// Annex B), which include those of every Verilog standard before it.
bool isKeyword(llvm::StringRef name);

/// `name` with the first two steps of the rule of `NameScope` applied: every
/// character other than a letter, digit or `_` made `_`, and a leading `_`
/// for a name that is empty or starts with a digit. Two names that give the
/// same text here are written as one name and its suffixed form.
std::string getLegalBase(llvm::StringRef name);

/// The names of one Verilog scope. A name is made legal by one rule: every
/// character other than a letter, digit or `_` becomes `_`; a name that is
/// empty or starts with a digit gets a leading `_`; and a name that is a
/// keyword or is already taken gets the first suffix `_1`, `_2`, ... that
/// makes it neither. Names are claimed in the order they are written.
class NameScope {
public:
  /// A scope whose names live in `allocator`.
  explicit NameScope(llvm::BumpPtrAllocator &allocator)
      : used(allocator), nextSuffix(allocator) {}

  /// The legal and unique form of `wanted`, now taken; it lives as long as
  /// the allocator.
  llvm::StringRef claim(const llvm::Twine &wanted);

private:
  /// The names taken; their keys are the names handed out.
  llvm::StringSet<llvm::BumpPtrAllocator &> used;
  /// Per base name, the last suffix tried, so that the next claim of a
  /// taken name starts after it.
  llvm::StringMap<unsigned, llvm::BumpPtrAllocator &> nextSuffix;
};

} // namespace vantric::ostrel::verilog

#endif // OSTREL_TARGET_VERILOGNAMES_H
