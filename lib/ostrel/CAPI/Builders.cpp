//===- Builders.cpp - C API: building designs -----------------------------===//

#include "ostrel-c/Builders.h"

#include "support/CAPISupport.h"

#include "brell/CAPI/InnerSymbolNamespace.h"
#include "brell/InnerSymbolTable.h"
#include "ostrel/IR/OstrelDialect.h"
#include "ostrel/IR/OstrelOps.h"
#include "quon/QuonDialect.h"

#include "mlir/CAPI/IR.h"
#include "mlir/CAPI/Support.h"
#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/IR/Matchers.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using brell::capi::NamespaceHandle;

/// The outermost operation or block holding `block` (itself when it stands
/// alone): one for all the IR of one tree, such as a module.
static const void *getTreeRoot(Block *block) {
  // Climbs from block to operation to block until one has no holder: a detached block is its own
  // root, and an operation that stands in no block ends the climb. Two values belong to one tree
  // exactly when this gives the same pointer for both.
  while (Operation *op = block->getParentOp()) {
    Block *parent = op->getBlock();
    if (!parent)
      return op;
    block = parent;
  }
  return block;
}

/// The outermost operation or block holding the definition of `value`.
static const void *getTreeRoot(Value value) {
  // An operation that is not inserted in a block is its own root. A value without a defining
  // operation is a block argument, whose tree is that of its block.
  if (Operation *op = value.getDefiningOp())
    return op->getBlock() ? getTreeRoot(op->getBlock()) : op;
  return getTreeRoot(cast<BlockArgument>(value).getOwner());
}

namespace {
/// Where a builder appends its operation, once its inputs are checked. The
/// operation is built in the context of the location, which the block's
/// operation shares; every type, attribute and operation it takes must be of
/// that context, and every value must stand in the block's tree: a handle
/// of a context destroyed later, or an operand of another module that is
/// destroyed first, would leave the new operation pointing at freed memory.
struct Insertion {
  Location loc;
  OpBuilder builder;
  // The root of the block's tree, worked out once in atEnd() and compared with the root of each
  // operand. It goes stale if the block is moved into another tree, so an Insertion should not
  // outlive the call that made it.
  const void *root;

  MLIRContext *getContext() const { return loc.getContext(); }

  // Each overload for a single handle turns down null first, so the builders rely on holds() as
  // the null check before they read a type.
  bool holds(Type type) const {
    return type && type.getContext() == getContext();
  }
  bool holds(Attribute attr) const {
    return attr && attr.getContext() == getContext();
  }
  bool holds(Operation *op) const {
    return op && op->getContext() == getContext();
  }
  bool holds(Value value) const {
    // The order counts: a null value has no context to ask for, and the climb to the root is the
    // costly part, so it comes last.
    return value && value.getContext() == getContext() &&
           getTreeRoot(value) == root;
  }
  bool holds(ValueRange values) const {
    return llvm::all_of(values, [&](Value value) { return holds(value); });
  }
};
} // namespace

/// The handle of an operation a builder created (an operation with one
/// result would convert to a value as well).
static MlirOperation created(Operation *op) { return wrap(op); }

/// The builder at the end of `block`, with `DialectT` loaded; nothing for a
/// null handle or a block whose operation is of another context than `loc`.
template <typename DialectT>
static std::optional<Insertion> atEnd(MlirLocation loc, MlirBlock block) {
  // Both handles are tested before they are unwrapped, and the builders test the result of atEnd()
  // before they look into `block` themselves.
  if (mlirLocationIsNull(loc) || mlirBlockIsNull(block))
    return std::nullopt;
  Location location = unwrap(loc);
  Block *body = unwrap(block);
  Operation *parent = body->getParentOp();
  // A block that stands in no operation has no context to compare and is accepted here. Builders
  // that need a certain parent turn it down later through isBodyOf().
  if (parent && parent->getContext() != location.getContext())
    return std::nullopt;
  // MLIR cannot create an operation of a dialect that is not loaded in the context, so this has to
  // come before the builder is used.
  capi::withDialect<DialectT>(location.getContext());
  return Insertion{location, OpBuilder::atBlockEnd(body), getTreeRoot(body)};
}

/// `value` of a C handle; null for a null handle.
static Value unwrapValue(MlirValue value) {
  return mlirValueIsNull(value) ? Value() : unwrap(value);
}

/// The operation `block` stands in, when it is one of `OpTs`.
template <typename... OpTs> static bool isBodyOf(MlirBlock block) {
  // Dereferences `block`, so it must run after atEnd() has accepted it. A detached block gives
  // false.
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
  Operation *table = unwrap(block)->getParentOp();
  // The nearest symbol table around the block is the scope the name will live in. It has to be the
  // one the namespace belongs to, or the name would be checked against the names of another
  // design.
  while (table && !table->hasTrait<brell::OpTrait::InnerSymbolTable>())
    table = table->getParentOp();
  if (table != handle->tableOp)
    return std::nullopt;
  auto name = StringAttr::get(table->getContext(), unwrap(innerName));
  // The claim changes the namespace, so it stands after the other checks: a call that fails
  // earlier leaves the name free.
  if (!handle->claim(name))
    return std::nullopt;
  // The characters belong to the attribute, which the context keeps, and not to the caller's
  // buffer behind `innerName`.
  return name.getValue();
}

/// The display name `text`, or null for an empty one.
static StringAttr getDisplayName(OpBuilder &builder, MlirStringRef text) {
  return text.length == 0 ? StringAttr() : builder.getStringAttr(unwrap(text));
}

MlirOperation ostrelDesignOpCreate(MlirLocation loc, MlirBlock block,
                                   MlirStringRef name) {
  std::optional<Insertion> at = atEnd<OstrelDialect>(loc, block);
  if (!at || name.length == 0)
    return {nullptr};
  // A design is named by a symbol and not through an inner namespace, so a clash is looked for
  // among the designs that stand directly in this block. The search walks the whole block on each
  // call.
  for (auto design : unwrap(block)->getOps<DesignOp>())
    if (design.getSymName() == unwrap(name))
      return {nullptr};
  return created(DesignOp::create(at->builder, at->loc, unwrap(name),
                                  /*bodyBuilder=*/{}));
}

MlirBlock ostrelOperationGetBodyBlock(MlirOperation op) {
  Operation *parent = unwrap(op);
  // The result is null for a null handle, for an operation of another kind, and for one whose
  // first region has no block, so callers can test the result instead of the kind.
  if (!isa_and_nonnull<DesignOp, ScopeOpInterface, MethodLikeOpInterface>(
          parent) ||
      parent->getRegion(0).empty())
    return {nullptr};
  return wrap(&parent->getRegion(0).front());
}

/// The builders of operations that define an inner name: once `block` and
/// `loc` are there and `isValid(insertion)` holds, claims `innerName` and
/// calls `build(builder, loc, name)`.
template <typename IsValid, typename Build>
static MlirOperation
buildNamed(BrellInnerSymbolNamespace names, MlirLocation loc, MlirBlock block,
           MlirStringRef innerName, IsValid isValid, Build build) {
  // The order is fixed: `isValid` may use `block` because atEnd() has accepted it, the name is
  // claimed once the other checks have passed, and `build` may unwrap its inputs without testing
  // them again. A new builder should put its checks into `isValid`, since a refusal inside `build`
  // would leave the name claimed.
  std::optional<Insertion> at = atEnd<OstrelDialect>(loc, block);
  if (!at || !isValid(*at))
    return {nullptr};
  std::optional<StringRef> name = claimInnerName(names, block, innerName);
  if (!name)
    return {nullptr};
  return created(build(at->builder, at->loc, *name));
}

/// Whether `type` can be carried by a port, a wire or a variable.
static bool isDataType(Type type) { return type && !isTokenType(type); }

MlirOperation ostrelClassOpCreate(BrellInnerSymbolNamespace names,
                                  MlirLocation loc, MlirBlock block,
                                  MlirStringRef innerName,
                                  MlirStringRef displayName) {
  return buildNamed(
      names, loc, block, innerName,
      [&](const Insertion &) { return isBodyOf<DesignOp>(block); },
      [&](OpBuilder &builder, Location loc, StringRef name) {
        return ClassOp::create(builder, loc, name,
                               getDisplayName(builder, displayName));
      });
}

MlirOperation ostrelContainerOpCreate(BrellInnerSymbolNamespace names,
                                      MlirLocation loc, MlirBlock block,
                                      MlirStringRef innerName, bool isTopLevel,
                                      MlirStringRef displayName) {
  // A container may stand in a class as well as in a design, unlike a class, which has to stand in
  // a design.
  return buildNamed(
      names, loc, block, innerName,
      [&](const Insertion &) { return isBodyOf<DesignOp, ClassOp>(block); },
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
  auto raw = capi::getCEnumValue(direction);
  return buildNamed(
      names, loc, block, innerName,
      [&](const Insertion &at) {
        // holds() comes before isDataType() and refuses a null type. The direction is checked here
        // because `build` makes an output port of whatever is not OstrelDirectionIn, and a C
        // caller can pass a number outside the enumeration.
        return isBodyOf<ClassOp, ContainerOp>(block) &&
               at.holds(unwrap(type)) && isDataType(unwrap(type)) &&
               (raw == OstrelDirectionIn || raw == OstrelDirectionOut);
      },
      [&](OpBuilder &builder, Location loc, StringRef name) -> Operation * {
        StringAttr display = getDisplayName(builder, displayName);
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
      [&](const Insertion &at) {
        return isBodyOf<ClassOp, ContainerOp>(block) &&
               at.holds(unwrap(type)) && isDataType(unwrap(type));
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
      [&](const Insertion &at) {
        // The null test inside holds() has to precede the unwrap() below it. The caller gives no
        // type for the wire, so it is the type of the input that must be a data type.
        return isBodyOf<ClassOp, ContainerOp>(block) &&
               at.holds(unwrapValue(input)) &&
               isDataType(unwrap(input).getType());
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
  Operation *target = unwrap(unit);
  return buildNamed(
      names, loc, block, innerName,
      [&](const Insertion &at) {
        // A null `target` fails the first test. The unit must have an inner reference, but only
        // its context is compared, so it need not stand in the same tree as `block`.
        return isa_and_nonnull<ClassOp, ContainerOp>(target) &&
               at.holds(target) && brell::getInnerRefTo(target);
      },
      [&](OpBuilder &builder, Location loc, StringRef name) -> Operation * {
        if (auto classOp = dyn_cast<ClassOp>(target))
          return InstanceOp::create(builder, loc, name, classOp);
        return ContainerInstanceOp::create(builder, loc, name,
                                           cast<ContainerOp>(target));
      });
}

MlirOperation ostrelPathOpCreate(MlirLocation loc, MlirBlock block,
                                 intptr_t numInstances,
                                 MlirOperation const *instances) {
  std::optional<Insertion> at = atEnd<OstrelDialect>(loc, block);
  if (!at || numInstances <= 0 || !instances)
    return {nullptr};
  SmallVector<UnitInstanceOpInterface> steps;
  for (intptr_t i = 0; i < numInstances; ++i) {
    auto instance =
        dyn_cast_or_null<UnitInstanceOpInterface>(unwrap(instances[i]));
    // Each step must be an instance that has an inner name and names its target. One bad step
    // refuses the whole path before anything is created.
    if (!instance || !at->holds(instance) || !instance.getTargetNameAttr() ||
        !brell::InnerSymbolTable::getInnerSymbol(instance))
      return {nullptr};
    steps.push_back(instance);
  }
  return created(PathOp::create(at->builder, at->loc, steps));
}

MlirOperation ostrelGetPortOpCreate(MlirLocation loc, MlirBlock block,
                                    MlirValue scope, MlirOperation port) {
  std::optional<Insertion> at = atEnd<OstrelDialect>(loc, block);
  auto decl = dyn_cast_or_null<PortOpInterface>(unwrap(port));
  // Ordered so that nothing null is used: `at` is tested before its holds(), and holds() on the
  // scope before the scope's type is read. The port is given as its declaration, which must have
  // an inner name.
  if (!at || !decl || !at->holds(decl) || !at->holds(unwrapValue(scope)) ||
      !isa<ScopeRefType>(unwrap(scope).getType()) ||
      !brell::InnerSymbolTable::getInnerSymbol(decl))
    return {nullptr};
  return created(GetPortOp::create(at->builder, at->loc, unwrap(scope), decl));
}

/// The reference type of `port`, or null when it is no port reference or
/// does not stand where `at` builds.
static PortRefType getPortRefType(const Insertion &at, MlirValue port) {
  Value ref = unwrapValue(port);
  return at.holds(ref) ? dyn_cast<PortRefType>(ref.getType()) : PortRefType();
}

MlirOperation ostrelPortReadOpCreate(MlirLocation loc, MlirBlock block,
                                     MlirValue port) {
  std::optional<Insertion> at = atEnd<OstrelDialect>(loc, block);
  if (!at || !getPortRefType(*at, port))
    return {nullptr};
  return created(PortReadOp::create(at->builder, at->loc, unwrap(port)));
}

MlirOperation ostrelPortWriteOpCreate(MlirLocation loc, MlirBlock block,
                                      MlirValue port, MlirValue value) {
  std::optional<Insertion> at = atEnd<OstrelDialect>(loc, block);
  // `ref` is null both without an insertion point and for a bad port, so the one test of `ref`
  // below also guards the use of `at`.
  PortRefType ref = at ? getPortRefType(*at, port) : PortRefType();
  // The types must be equal, with no conversion: an i8 value is refused for a port of i16.
  if (!ref || !at->holds(unwrapValue(value)) ||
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
  // A null handle and a type that is no function type both end as a null `type`, which holds()
  // refuses below.
  auto type = mlirTypeIsNull(functionType)
                  ? FunctionType()
                  : dyn_cast<FunctionType>(unwrap(functionType));
  return buildNamed(
      names, loc, block, innerName,
      [&](const Insertion &at) {
        // There is one name for each input: a type with inputs (i8, i1) needs `numArgs` 2. The
        // sign is tested before the cast, since -1 would become a huge size_t, and `argNames` may
        // be null only when there is nothing to read from it.
        return isBodyOf<ClassOp>(block) && at.holds(type) && numArgs >= 0 &&
               static_cast<size_t>(numArgs) == type.getNumInputs() &&
               (numArgs == 0 || argNames);
      },
      [&](OpBuilder &builder, Location loc, StringRef name) {
        SmallVector<StringRef> args;
        for (intptr_t i = 0; i < numArgs; ++i)
          args.push_back(unwrap(argNames[i]));
        return MethodOp::create(builder, loc, name, type, args);
      });
}

/// The values of a C array, or nothing when one is null.
static std::optional<SmallVector<Value>> unwrapValues(intptr_t count,
                                                      MlirValue const *values) {
  // A null array is accepted with a count of 0. The result is then an empty list, which callers
  // must tell apart from nothing, the answer for bad input.
  if (count < 0 || (count > 0 && !values))
    return std::nullopt;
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
  std::optional<Insertion> at = atEnd<OstrelDialect>(loc, block);
  std::optional<SmallVector<Value>> operands = unwrapValues(numValues, values);
  if (!at || !operands || !at->holds(*operands) ||
      !isBodyOf<MethodOp, DataflowMethodOp>(block))
    return {nullptr};
  return created(ReturnOp::create(at->builder, at->loc, *operands));
}

MlirOperation ostrelCallOpCreate(MlirLocation loc, MlirBlock block,
                                 MlirOperation method, intptr_t numOperands,
                                 MlirValue const *operands) {
  std::optional<Insertion> at = atEnd<OstrelDialect>(loc, block);
  auto callee = dyn_cast_or_null<MethodOp>(unwrap(method));
  std::optional<SmallVector<Value>> args = unwrapValues(numOperands, operands);
  // The callee is checked for its context and an inner reference, while the arguments, which
  // become operands, must also stand in the tree of `block`.
  if (!at || !callee || !at->holds(callee) || !args || !at->holds(*args) ||
      !brell::getInnerRefTo(callee))
    return {nullptr};
  FunctionType type =
      callee.getFunctionTypeAttr() ? callee.getFunctionType() : FunctionType();
  // Compares number and types at once: for inputs (i8, i1), the arguments (i8) and (i1, i8) are
  // both refused.
  if (!type || TypeRange(ValueRange(*args)) != type.getInputs())
    return {nullptr};
  return created(CallOp::create(at->builder, at->loc, callee, *args));
}

//===----------------------------------------------------------------------===//
// Combinational logic and registers
//===----------------------------------------------------------------------===//

// The C enumeration mirrors arith's, value for value.
static_assert(static_cast<int>(OstrelArithCmpIEq) ==
                  static_cast<int>(arith::CmpIPredicate::eq),
              "comparison predicate values differ");
// `eq` and `uge` are the first and last of arith's predicates, 0 and 9, so a value added or
// dropped between them on one side alone fails to compile. The values in between are not compared,
// so keep their order when editing the C enumeration.
static_assert(static_cast<int>(OstrelArithCmpIUge) ==
                  static_cast<int>(arith::CmpIPredicate::uge),
              "comparison predicate values differ");

/// Whether `value` is a signless integer that stands where `at` builds.
static bool isIntegerOperand(const Insertion &at, Value value) {
  // Index, floating-point and vector values are refused, and holds() has turned down null before
  // the type is read.
  return at.holds(value) && value.getType().isSignlessInteger();
}

/// Whether `lhs` and `rhs` are signless integers of one type that stand
/// where `at` builds.
static bool areIntegerOperands(const Insertion &at, Value lhs, Value rhs) {
  return isIntegerOperand(at, lhs) && isIntegerOperand(at, rhs) &&
         lhs.getType() == rhs.getType();
}

MlirOperation ostrelArithConstantOpCreate(MlirLocation loc, MlirBlock block,
                                          MlirAttribute value) {
  std::optional<Insertion> at = atEnd<arith::ArithDialect>(loc, block);
  auto attr = mlirAttributeIsNull(value) ? IntegerAttr()
                                         : dyn_cast<IntegerAttr>(unwrap(value));
  // An IntegerAttr can also be of index type or of a signed integer type, so its type is tested as
  // well as the kind of attribute.
  if (!at || !at->holds(attr) || !attr.getType().isSignlessInteger())
    return {nullptr};
  return created(arith::ConstantOp::create(at->builder, at->loc, attr));
}

/// `OpT` of `lhs` and `rhs`.
template <typename OpT>
static Operation *createBinary(Insertion &at, Value lhs, Value rhs) {
  return OpT::create(at.builder, at.loc, lhs, rhs);
}

MlirOperation ostrelArithBinaryOpCreate(MlirLocation loc, MlirBlock block,
                                        OstrelArithBinaryOp op, MlirValue lhs,
                                        MlirValue rhs) {
  using Create = Operation *(*)(Insertion &, Value, Value);
  // In the order of the enumeration.
  static const Create creators[] = {
      createBinary<arith::AddIOp>,  createBinary<arith::SubIOp>,
      createBinary<arith::MulIOp>,  createBinary<arith::AndIOp>,
      createBinary<arith::OrIOp>,   createBinary<arith::XOrIOp>,
      createBinary<arith::DivUIOp>, createBinary<arith::RemUIOp>,
      createBinary<arith::DivSIOp>, createBinary<arith::RemSIOp>,
      createBinary<arith::ShLIOp>,  createBinary<arith::ShRUIOp>,
      createBinary<arith::ShRSIOp>,
  };
  // This catches a missing or extra entry but not two in the wrong order, so a new operation must
  // take the same place in the table as in the enumeration.
  static_assert(std::size(creators) == OstrelArithShRSI + 1,
                "one builder per binary operation");
  auto raw = capi::getCEnumValue(op);
  std::optional<Insertion> at = atEnd<arith::ArithDialect>(loc, block);
  // The cast to size_t turns a negative number into a huge one, so the single comparison covers
  // both ends: with 13 entries, 0 to 12 pass, while 13 and -1 do not.
  if (!at || static_cast<size_t>(raw) >= std::size(creators) ||
      !areIntegerOperands(*at, unwrapValue(lhs), unwrapValue(rhs)))
    return {nullptr};
  return created(creators[raw](*at, unwrap(lhs), unwrap(rhs)));
}

MlirOperation ostrelArithCmpIOpCreate(MlirLocation loc, MlirBlock block,
                                      OstrelArithCmpIPredicate predicate,
                                      MlirValue lhs, MlirValue rhs) {
  // The number is looked up and not just cast, so one that is no arith predicate gives nothing and
  // is refused below.
  std::optional<arith::CmpIPredicate> kind =
      arith::symbolizeCmpIPredicate(capi::getCEnumValue(predicate));
  std::optional<Insertion> at = atEnd<arith::ArithDialect>(loc, block);
  if (!at || !kind ||
      !areIntegerOperands(*at, unwrapValue(lhs), unwrapValue(rhs)))
    return {nullptr};
  return created(arith::CmpIOp::create(at->builder, at->loc, *kind, unwrap(lhs),
                                       unwrap(rhs)));
}

MlirOperation ostrelArithSelectOpCreate(MlirLocation loc, MlirBlock block,
                                        MlirValue condition,
                                        MlirValue trueValue,
                                        MlirValue falseValue) {
  std::optional<Insertion> at = atEnd<arith::ArithDialect>(loc, block);
  Value cond = unwrapValue(condition);
  // The condition must be a single bit, while the two choices may have whatever integer width they
  // share. isIntegerOperand() comes first because `cond` can still be null.
  if (!at || !isIntegerOperand(*at, cond) ||
      !cond.getType().isSignlessInteger(1) ||
      !areIntegerOperands(*at, unwrapValue(trueValue), unwrapValue(falseValue)))
    return {nullptr};
  return created(arith::SelectOp::create(
      at->builder, at->loc, cond, unwrap(trueValue), unwrap(falseValue)));
}

MlirOperation ostrelArithCastOpCreate(MlirLocation loc, MlirBlock block,
                                      OstrelArithCastOp op, MlirValue value,
                                      MlirType resultType) {
  auto raw = capi::getCEnumValue(op);
  std::optional<Insertion> at = atEnd<arith::ArithDialect>(loc, block);
  Value input = unwrapValue(value);
  Type result = unwrap(resultType);
  if (!at || !isIntegerOperand(*at, input) || !at->holds(result) ||
      !result.isSignlessInteger())
    return {nullptr};
  unsigned from = input.getType().getIntOrFloatBitWidth();
  unsigned to = result.getIntOrFloatBitWidth();
  switch (raw) {
  case OstrelArithExtUI:
    // An extension must widen: i8 to i16 passes, but i8 to i8 does not, as arith has no cast
    // between equal widths.
    if (to <= from)
      return {nullptr};
    return created(arith::ExtUIOp::create(at->builder, at->loc, result, input));
  case OstrelArithExtSI:
    if (to <= from)
      return {nullptr};
    return created(arith::ExtSIOp::create(at->builder, at->loc, result, input));
  case OstrelArithTruncI:
    // A truncation must narrow: i16 to i8 passes, and equal widths are refused again.
    if (to >= from)
      return {nullptr};
    return created(
        arith::TruncIOp::create(at->builder, at->loc, result, input));
  default:
    return {nullptr};
  }
}

/// The register of `quonRegOpCreate`, with an asynchronous reset when
/// `asyncReset` is set.
static MlirOperation createRegister(MlirLocation loc, MlirBlock block,
                                    MlirValue d, MlirValue clock,
                                    MlirValue reset, MlirValue init,
                                    MlirStringRef name, bool asyncReset) {
  std::optional<Insertion> at = atEnd<quon::QuonDialect>(loc, block);
  Value input = unwrapValue(d), clk = unwrapValue(clock);
  Value rst = unwrapValue(reset), initial = unwrapValue(init);
  // Reset and initial value come together or not at all: one without the other is refused, and
  // with neither the register has no reset.
  if (!at || !isIntegerOperand(*at, input) || !at->holds(clk) ||
      !isa<quon::ClockType>(clk.getType()) || bool(rst) != bool(initial))
    return {nullptr};
  // The reset is one bit, and the initial value has the type of `d`, so an i8 register cannot
  // start from an i16.
  if (rst &&
      (!isIntegerOperand(*at, rst) || !rst.getType().isSignlessInteger(1) ||
       !areIntegerOperands(*at, input, initial)))
    return {nullptr};
  // An asynchronous reset loads its value between clock edges, so the
  // verifier wants a constant there.
  if (asyncReset && (!rst || !matchPattern(initial, m_Constant())))
    return {nullptr};
  StringAttr hint =
      name.length == 0 ? StringAttr() : at->builder.getStringAttr(unwrap(name));
  return created(quon::RegOp::create(
      at->builder, at->loc, input.getType(), input, clk, rst, initial, hint,
      asyncReset ? at->builder.getUnitAttr() : UnitAttr()));
}

MlirOperation quonRegOpCreate(MlirLocation loc, MlirBlock block, MlirValue d,
                              MlirValue clock, MlirValue reset, MlirValue init,
                              MlirStringRef name) {
  // Here `reset` and `init` may both be null, which gives a register without a reset.
  return createRegister(loc, block, d, clock, reset, init, name,
                        /*asyncReset=*/false);
}

MlirOperation quonAsyncResetRegOpCreate(MlirLocation loc, MlirBlock block,
                                        MlirValue d, MlirValue clock,
                                        MlirValue reset, MlirValue init,
                                        MlirStringRef name) {
  // Null `reset` and `init` are refused here, and `init` must come from a constant, not from a
  // block argument or computed logic.
  return createRegister(loc, block, d, clock, reset, init, name,
                        /*asyncReset=*/true);
}
