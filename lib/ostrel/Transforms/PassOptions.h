//===- PassOptions.h - Options checked where they are given -----*- C++ -*-===//
//
// The project's passes check their options before they run, and report a
// fault as the user typed it: `--<flag>: <what is wrong>`, at no location,
// since no operation is concerned. The passes are also named after their
// flags in the pass manager's own diagnostics (a pass nested where it cannot
// run names the flag, not the C++ class).
//
//===----------------------------------------------------------------------===//

#ifndef LIB_OSTREL_TRANSFORMS_PASSOPTIONS_H
#define LIB_OSTREL_TRANSFORMS_PASSOPTIONS_H

#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/Location.h"
#include "mlir/Pass/Pass.h"

namespace vantric::ostrel {

/// Receives the message of one option fault, without the flag.
using OptionErrorFn =
    llvm::function_ref<mlir::LogicalResult(const llvm::Twine &)>;

/// A generated pass base `BaseT` whose options `DerivedT::verifyOptions`
/// checks: after a textual pipeline or a command line set them
/// (`initializeOptions`, whose caller reports the fault) and before a run
/// of a pass built from its options struct (`initialize`).
template <typename DerivedT, typename BaseT>
class OptionCheckedPass : public BaseT {
public:
  using BaseT::BaseT;

  llvm::StringRef getName() const override { return this->getArgument(); }

  mlir::LogicalResult initializeOptions(llvm::StringRef options,
                                        OptionErrorFn errorHandler) override {
    if (mlir::failed(mlir::Pass::initializeOptions(options, errorHandler)))
      return mlir::failure();
    return derived().verifyOptions([&](const llvm::Twine &message) {
      return errorHandler("--" + this->getArgument() + ": " + message);
    });
  }

  mlir::LogicalResult initialize(mlir::MLIRContext *context) override {
    return derived().verifyOptions([&](const llvm::Twine &message) {
      return mlir::emitError(mlir::UnknownLoc::get(context))
             << "--" << this->getArgument() << ": " << message;
    });
  }

  /// No option to check; a pass with options hides this.
  mlir::LogicalResult verifyOptions(OptionErrorFn) const {
    return mlir::success();
  }

private:
  DerivedT &derived() { return static_cast<DerivedT &>(*this); }
};

} // namespace vantric::ostrel

#endif // LIB_OSTREL_TRANSFORMS_PASSOPTIONS_H
