//===- Builders.cpp - C API: building designs -----------------------------===//

#include "ostrel-c/Builders.h"

#include "support/CAPISupport.h"

#include "brell/CAPI/InnerSymbolNamespace.h"
#include "brell/InnerSymbolTable.h"
#include "ostrel/IR/OstrelOps.h"

#include "mlir/CAPI/IR.h"
#include "mlir/CAPI/Support.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using brell::capi::NamespaceHandle;

namespace {
/// Where a builder appends its operation, once its inputs are checked.
struct Insertion {
  Location loc;
  OpBuilder builder;
};
} // namespace

/// The handle of an operation a builder created (an operation with one
/// result would convert to a value as well).
static MlirOperation created(Operation *op) { return wrap(op); }

/// The builder at the end of `block`, or nothing for a null handle.
static std::optional<Insertion> atEnd(MlirLocation loc, MlirBlock block) {
  // Callers rely on this test before they look at the block's parent: both handles must be
  // non-null to be unwrapped and used.
  if (mlirLocationIsNull(loc) || mlirBlockIsNull(block))
    return std::nullopt;
  // Nothing is inserted yet; a caller that gives up after this leaves the block unchanged.
  return Insertion{unwrap(loc), OpBuilder::atBlockEnd(unwrap(block))};
}

/// The operation `block` stands in, when it is one of `OpTs`.
template <typename... OpTs> static bool isBodyOf(MlirBlock block) {
  // Only the immediate parent counts, not operations further out. A detached block has no parent
  // and gives false.
  return isa_and_nonnull<OpTs...>(unwrap(block)->getParentOp());
}

/// Claims `innerName` in `names` for an operation to be built in `block`:
/// fails for a null namespace, a block outside its design, and a name the
/// design has already.
static std::optional<StringRef> claimInnerName(BrellInnerSymbolNamespace names,
                                               MlirBlock block,
                                               MlirStringRef innerName) {
  NamespaceHandle *handle = brell::capi::unwrap(names);
  if (!handle)
    return std::nullopt;
  // The search goes outwards to the nearest operation that holds inner symbols, so `block` may be
  // nested at any depth within the design.
  Operation *table = unwrap(block)->getParentOp();
  while (table && !table->hasTrait<brell::OpTrait::InnerSymbolTable>())
    table = table->getParentOp();
  // Inner names are unique per table. Claiming a name in the namespace of another design would say
  // nothing about clashes in this one.
  if (table != handle->tableOp)
    return std::nullopt;
  auto name = StringAttr::get(table->getContext(), unwrap(innerName));
  // A successful claim changes the namespace, so it comes after every other check here.
  if (!handle->claim(name))
    return std::nullopt;
  // The characters belong to the uniqued attribute in the context, so the result does not depend
  // on the caller's buffer.
  return name.getValue();
}

/// The display name `text`, or null for an empty one.
static StringAttr getDisplayName(OpBuilder &builder, MlirStringRef text) {
  return text.length == 0 ? StringAttr() : builder.getStringAttr(unwrap(text));
}

// Designs take no namespace; a clash is found by scanning the designs that stand directly in
// `block`, so the cost grows with their number.
MlirOperation ostrelDesignOpCreate(MlirLocation loc, MlirBlock block,
                                   MlirStringRef name) {
  std::optional<Insertion> at = atEnd(loc, block);
  if (!at || name.length == 0)
    return {nullptr};
  for (auto design : unwrap(block)->getOps<DesignOp>())
    if (design.getSymName() == unwrap(name))
      return {nullptr};
  return created(DesignOp::create(at->builder, at->loc, unwrap(name),
                                  /*bodyBuilder=*/{}));
}

// The kind is tested before region 0 is touched, since an arbitrary operation may have no regions.
// A region without blocks gives a null handle.
MlirBlock ostrelOperationGetBodyBlock(MlirOperation op) {
  Operation *parent = unwrap(op);
  if (!isa_and_nonnull<DesignOp, ScopeOpInterface, MethodLikeOpInterface>(
          parent) ||
      parent->getRegion(0).empty())
    return {nullptr};
  return wrap(&parent->getRegion(0).front());
}

/// The builders of operations that define an inner name: once `block` and
/// `loc` are there and `isValid()` holds, claims `innerName` and calls
/// `build(builder, loc, name)`.
template <typename IsValid, typename Build>
static MlirOperation
buildNamed(BrellInnerSymbolNamespace names, MlirLocation loc, MlirBlock block,
           MlirStringRef innerName, IsValid isValid, Build build) {
  // The order matters: `isValid` may use the block only once it is known to be non-null, and the
  // name is claimed last so that a rejected request does not use it up. A port refused for its
  // token type, for example, leaves its name free for a second attempt with a valid type.
  std::optional<Insertion> at = atEnd(loc, block);
  if (!at || !isValid())
    return {nullptr};
  std::optional<StringRef> name = claimInnerName(names, block, innerName);
  if (!name)
    return {nullptr};
  // `build` has no way to report failure, so whatever it needs must already be established by
  // `isValid`.
  return created(build(at->builder, at->loc, *name));
}

/// Whether `type` can be carried by a port, a wire or a variable.
static bool isDataType(Type type) { return type && !isTokenType(type); }

// A class must stand directly in a design; one nested in a class or container is refused.
MlirOperation ostrelClassOpCreate(BrellInnerSymbolNamespace names,
                                  MlirLocation loc, MlirBlock block,
                                  MlirStringRef innerName,
                                  MlirStringRef displayName) {
  return buildNamed(
      names, loc, block, innerName, [&] { return isBodyOf<DesignOp>(block); },
      [&](OpBuilder &builder, Location loc, StringRef name) {
        return ClassOp::create(builder, loc, name,
                               getDisplayName(builder, displayName));
      });
}

MlirOperation ostrelContainerOpCreate(BrellInnerSymbolNamespace names,
                                      MlirLocation loc, MlirBlock block,
                                      MlirStringRef innerName, bool isTopLevel,
                                      MlirStringRef displayName) {
  // A container may stand in a design or a class, but not directly in another container.
  return buildNamed(
      names, loc, block, innerName,
      [&] { return isBodyOf<DesignOp, ClassOp>(block); },
      [&](OpBuilder &builder, Location loc, StringRef name) {
        return ContainerOp::create(builder, loc, name, isTopLevel,
                                   getDisplayName(builder, displayName));
      });
}

MlirOperation ostrelPortOpCreate(BrellInnerSymbolNamespace names,
                                 MlirLocation loc, MlirBlock block,
                                 MlirStringRef innerName,
                                 OstrelDirection direction, MlirType type,
                                 MlirStringRef displayName) {
  // A C caller can pass any integer as the enumerator, so the raw value is compared with both
  // known directions before anything is built.
  auto raw = capi::getCEnumValue(direction);
  return buildNamed(
      names, loc, block, innerName,
      [&] {
        return isBodyOf<ClassOp, ContainerOp>(block) &&
               isDataType(unwrap(type)) &&
               (raw == OstrelDirectionIn || raw == OstrelDirectionOut);
      },
      [&](OpBuilder &builder, Location loc, StringRef name) -> Operation * {
        StringAttr display = getDisplayName(builder, displayName);
        // `isValid` let only two values through, so whatever is not an input is an output. The two
        // branches create different operation types, hence the explicit return type of the lambda.
        if (raw == OstrelDirectionIn)
          return InputPortOp::create(builder, loc, name, unwrap(type), display);
        return OutputPortOp::create(builder, loc, name, unwrap(type), display);
      });
}

MlirOperation ostrelInputWireOpCreate(BrellInnerSymbolNamespace names,
                                      MlirLocation loc, MlirBlock block,
                                      MlirStringRef innerName, MlirType type,
                                      MlirStringRef displayName) {
  return buildNamed(
      names, loc, block, innerName,
      [&] {
        // A null type fails isDataType, so it never reaches the create call.
        return isBodyOf<ClassOp, ContainerOp>(block) &&
               isDataType(unwrap(type));
      },
      [&](OpBuilder &builder, Location loc, StringRef name) {
        return InputWireOp::create(builder, loc, name, unwrap(type),
                                   getDisplayName(builder, displayName));
      });
}

MlirOperation ostrelOutputWireOpCreate(BrellInnerSymbolNamespace names,
                                       MlirLocation loc, MlirBlock block,
                                       MlirStringRef innerName, MlirValue input,
                                       MlirStringRef displayName) {
  return buildNamed(
      names, loc, block, innerName,
      [&] {
        // The null test must come before getType(). The wire takes no type argument; the type
        // checked is that of the value driving it.
        return isBodyOf<ClassOp, ContainerOp>(block) &&
               !mlirValueIsNull(input) && isDataType(unwrap(input).getType());
      },
      [&](OpBuilder &builder, Location loc, StringRef name) {
        return OutputWireOp::create(builder, loc, name, unwrap(input),
                                    getDisplayName(builder, displayName));
      });
}

MlirOperation ostrelInstanceOpCreate(BrellInnerSymbolNamespace names,
                                     MlirLocation loc, MlirBlock block,
                                     MlirStringRef innerName,
                                     MlirOperation unit) {
  // A null handle unwraps to a null pointer, which the type test in `isValid` turns down.
  Operation *target = unwrap(unit);
  return buildNamed(
      names, loc, block, innerName,
      [&] {
        // The unit must have an inner reference, by which an instance can name it. The parent of
        // `block` is not restricted to certain kinds here, but claiming the name still requires it
        // to lie inside the namespace's design.
        return isa_and_nonnull<ClassOp, ContainerOp>(target) &&
               brell::getInnerRefTo(target);
      },
      [&](OpBuilder &builder, Location loc, StringRef name) -> Operation * {
        if (auto classOp = dyn_cast<ClassOp>(target))
          return InstanceOp::create(builder, loc, name, classOp);
        // The cast cannot fail: `isValid` admitted only classes and containers, and classes have
        // been dealt with.
        return ContainerInstanceOp::create(builder, loc, name,
                                           cast<ContainerOp>(target));
      });
}

MlirOperation ostrelPathOpCreate(MlirLocation loc, MlirBlock block,
                                 intptr_t numInstances,
                                 MlirOperation const *instances) {
  std::optional<Insertion> at = atEnd(loc, block);
  // A path needs at least one step, so a count of zero is refused like a negative one.
  if (!at || numInstances <= 0 || !instances)
    return {nullptr};
  SmallVector<UnitInstanceOpInterface> steps;
  for (intptr_t i = 0; i < numInstances; ++i) {
    auto instance =
        dyn_cast_or_null<UnitInstanceOpInterface>(unwrap(instances[i]));
    // One unusable entry rejects the whole path, and no operation is created. Each instance needs
    // both the name of its target and an inner symbol of its own.
    if (!instance || !instance.getTargetNameAttr() ||
        !brell::InnerSymbolTable::getInnerSymbol(instance))
      return {nullptr};
    // Steps keep the order of the caller's array.
    steps.push_back(instance);
  }
  return created(PathOp::create(at->builder, at->loc, steps));
}

// This operation defines no inner name, so no namespace is involved.
MlirOperation ostrelGetPortOpCreate(MlirLocation loc, MlirBlock block,
                                    MlirValue scope, MlirOperation port) {
  std::optional<Insertion> at = atEnd(loc, block);
  auto decl = dyn_cast_or_null<PortOpInterface>(unwrap(port));
  // The null test on `scope` must precede the look at its type. The port needs an inner symbol
  // because the access refers to it by name.
  if (!at || !decl || mlirValueIsNull(scope) ||
      !isa<ScopeRefType>(unwrap(scope).getType()) ||
      !brell::InnerSymbolTable::getInnerSymbol(decl))
    return {nullptr};
  return created(GetPortOp::create(at->builder, at->loc, unwrap(scope), decl));
}

/// The reference type of `port`, or null when it is no port reference.
static PortRefType getPortRefType(MlirValue port) {
  return mlirValueIsNull(port) ? PortRefType()
                               : dyn_cast<PortRefType>(unwrap(port).getType());
}

MlirOperation ostrelPortReadOpCreate(MlirLocation loc, MlirBlock block,
                                     MlirValue port) {
  std::optional<Insertion> at = atEnd(loc, block);
  // The reference type is used only as a test here; any value that is not a port reference, null
  // included, is refused.
  if (!at || !getPortRefType(port))
    return {nullptr};
  return created(PortReadOp::create(at->builder, at->loc, unwrap(port)));
}

MlirOperation ostrelPortWriteOpCreate(MlirLocation loc, MlirBlock block,
                                      MlirValue port, MlirValue value) {
  std::optional<Insertion> at = atEnd(loc, block);
  PortRefType ref = getPortRefType(port);
  // Types are uniqued, so this asks for exactly the type behind the reference. An i8 value for an
  // i16 port is refused, not extended.
  if (!at || !ref || mlirValueIsNull(value) ||
      unwrap(value).getType() != ref.getPortType())
    return {nullptr};
  return created(
      PortWriteOp::create(at->builder, at->loc, unwrap(port), unwrap(value)));
}

MlirOperation ostrelMethodOpCreate(BrellInnerSymbolNamespace names,
                                   MlirLocation loc, MlirBlock block,
                                   MlirStringRef innerName,
                                   MlirType functionType, intptr_t numArgs,
                                   MlirStringRef const *argNames) {
  // A null handle and a type that is no function type both end up as a null `type`, which
  // `isValid` rejects.
  auto type = mlirTypeIsNull(functionType)
                  ? FunctionType()
                  : dyn_cast<FunctionType>(unwrap(functionType));
  return buildNamed(
      names, loc, block, innerName,
      [&] {
        // `type` is tested before its inputs are counted, and the sign of `numArgs` before the
        // cast, which would turn -1 into a huge number. A function type with two inputs needs two
        // names; one with none accepts a null `argNames`.
        return isBodyOf<ClassOp>(block) && type && numArgs >= 0 &&
               static_cast<size_t>(numArgs) == type.getNumInputs() &&
               (numArgs == 0 || argNames);
      },
      [&](OpBuilder &builder, Location loc, StringRef name) {
        // These refer to the caller's strings, which must stay alive until the create call
        // returns.
        SmallVector<StringRef> args;
        for (intptr_t i = 0; i < numArgs; ++i)
          args.push_back(unwrap(argNames[i]));
        return MethodOp::create(builder, loc, name, type, args);
      });
}

/// The values of a C array, or nothing when one is null.
static std::optional<SmallVector<Value>> unwrapValues(intptr_t count,
                                                      MlirValue const *values) {
  // A null array is accepted for a count of zero, which is how a caller passes an empty list.
  if (count < 0 || (count > 0 && !values))
    return std::nullopt;
  // An empty list is a valid result, distinct from the missing optional that signals bad input.
  SmallVector<Value> result;
  for (intptr_t i = 0; i < count; ++i) {
    if (mlirValueIsNull(values[i]))
      return std::nullopt;
    result.push_back(unwrap(values[i]));
  }
  return result;
}

MlirOperation ostrelReturnOpCreate(MlirLocation loc, MlirBlock block,
                                   intptr_t numValues,
                                   MlirValue const *values) {
  std::optional<Insertion> at = atEnd(loc, block);
  std::optional<SmallVector<Value>> operands = unwrapValues(numValues, values);
  // `at` is tested first because isBodyOf dereferences the block. Returns are accepted directly in
  // a method body only, not in a region nested within it.
  if (!at || !operands || !isBodyOf<MethodOp, DataflowMethodOp>(block))
    return {nullptr};
  return created(ReturnOp::create(at->builder, at->loc, *operands));
}

MlirOperation ostrelCallOpCreate(MlirLocation loc, MlirBlock block,
                                 MlirOperation method, intptr_t numOperands,
                                 MlirValue const *operands) {
  std::optional<Insertion> at = atEnd(loc, block);
  auto callee = dyn_cast_or_null<MethodOp>(unwrap(method));
  std::optional<SmallVector<Value>> args = unwrapValues(numOperands, operands);
  // The call names its callee by inner reference, so a method without one cannot be called.
  if (!at || !callee || !args || !brell::getInnerRefTo(callee))
    return {nullptr};
  // The attribute is checked before the type is read through it; a method lacking it yields a null
  // type and is refused below.
  FunctionType type =
      callee.getFunctionTypeAttr() ? callee.getFunctionType() : FunctionType();
  // Count, order and types must all agree. For inputs (i8, i1), the arguments (i1, i8) are
  // refused, and so is a single i8.
  if (!type || TypeRange(ValueRange(*args)) != type.getInputs())
    return {nullptr};
  return created(CallOp::create(at->builder, at->loc, callee, *args));
}
