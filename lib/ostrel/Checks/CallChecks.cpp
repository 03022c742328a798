//===- CallChecks.cpp - Calls that do not match their method --------------===//

#include "CheckContext.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using namespace vantric::ostrel::checks;

void checks::checkCallSignatures(CheckContext &context) {
  DesignOp design = context.getDesign();
  const InstanceGraph &graph = context.getGraph();
  for (CallOp call : context.getCalls()) {
    brell::InnerRefAttr callee = call.getCalleeAttr();
    if (!callee || callee.getModuleRef() != design.getSymNameAttr())
      continue;
    auto method =
        dyn_cast_or_null<MethodOp>(graph.lookupSymbol(callee.getName()));
    if (!method)
      continue;
    TypeAttr typeAttr = method.getFunctionTypeAttr();
    auto type =
        typeAttr ? dyn_cast<FunctionType>(typeAttr.getValue()) : FunctionType();
    if (!type)
      continue;
    std::string name = atName(callee.getName());
    // Types go into the diagnostic as types, which quotes them.
    TypeRange operands = call->getOperandTypes();
    TypeRange results = call->getResultTypes();
    if (operands.size() != type.getNumInputs()) {
      context.report(call) << "call to " << name << " passes " << operands.size()
                  << " operands, but the method takes " << type.getNumInputs();
      continue;
    }
    auto operandMismatch = llvm::mismatch(operands, type.getInputs());
    if (operandMismatch.first != operands.end()) {
      context.report(call) << "call to " << name << ": operand #"
                  << (operandMismatch.first - operands.begin()) << " is "
                  << *operandMismatch.first << ", but the method takes "
                  << *operandMismatch.second;
      continue;
    }
    if (results.size() != type.getNumResults()) {
      context.report(call) << "call to " << name << " expects " << results.size()
                  << " results, but the method returns "
                  << type.getNumResults();
      continue;
    }
    auto resultMismatch = llvm::mismatch(results, type.getResults());
    if (resultMismatch.first != results.end())
      context.report(call) << "call to " << name << ": result #"
                  << (resultMismatch.first - results.begin()) << " is "
                  << *resultMismatch.first << ", but the method returns "
                  << *resultMismatch.second;
  }
}
