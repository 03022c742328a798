#!/usr/bin/env python3
"""Lists the units and ports of an ostrel design through the C API.

A binding needs no compiled glue: the shared library libOstrelCAPI.so holds
MLIR's C API and ostrel's, and ctypes calls it directly. This script loads
it, parses a design file with all the dialects registered, verifies it and
prints each unit (class or container) with its ports and instances:

    python3 list_design.py <prefix>/lib/libOstrelCAPI.so design.mlir
"""

import ctypes
import sys

# The handles and strings of the C API, shared with the builder module.
from ostrel import (MlirBlock, MlirContext, MlirDialectRegistry, MlirModule,
                    MlirOperation, MlirStringRef, MlirType, MlirValue,
                    StringCallback, handle)

MlirRegion = handle("MlirRegion")
MlirTypeID = handle("MlirTypeID")
MlirIdentifier = handle("MlirIdentifier")
MlirAttribute = handle("MlirAttribute")

# Each function used, with its result and argument types.
SIGNATURES = {
    "mlirDialectRegistryCreate": (MlirDialectRegistry, []),
    "mlirDialectRegistryDestroy": (None, [MlirDialectRegistry]),
    "ostrelRegisterAllDialects": (None, [MlirDialectRegistry]),
    "mlirContextCreateWithRegistry": (MlirContext, [MlirDialectRegistry, ctypes.c_bool]),
    "mlirContextDestroy": (None, [MlirContext]),
    "mlirModuleCreateParseFromFile": (MlirModule, [MlirContext, MlirStringRef]),
    "mlirModuleDestroy": (None, [MlirModule]),
    "mlirModuleGetOperation": (MlirOperation, [MlirModule]),
    "mlirOperationVerify": (ctypes.c_bool, [MlirOperation]),
    "mlirOperationGetName": (MlirIdentifier, [MlirOperation]),
    "mlirIdentifierStr": (MlirStringRef, [MlirIdentifier]),
    "mlirOperationGetNumRegions": (ctypes.c_ssize_t, [MlirOperation]),
    "mlirOperationGetFirstRegion": (MlirRegion, [MlirOperation]),
    "mlirRegionGetFirstBlock": (MlirBlock, [MlirRegion]),
    "mlirBlockGetFirstOperation": (MlirOperation, [MlirBlock]),
    "mlirOperationGetNextInBlock": (MlirOperation, [MlirOperation]),
    "mlirOperationGetResult": (MlirValue, [MlirOperation, ctypes.c_ssize_t]),
    "mlirValueGetType": (MlirType, [MlirValue]),
    "mlirTypePrint": (None, [MlirType, StringCallback, ctypes.c_void_p]),
    "mlirOperationGetInherentAttributeByName": (MlirAttribute, [MlirOperation, MlirStringRef]),
    "mlirStringAttrGetValue": (MlirStringRef, [MlirAttribute]),
    "mlirOperationImplementsInterface": (ctypes.c_bool, [MlirOperation, MlirTypeID]),
    "ostrelScopeOpInterfaceTypeID": (MlirTypeID, []),
    "ostrelPortOpInterfaceTypeID": (MlirTypeID, []),
    "ostrelOperationGetInnerName": (MlirStringRef, [MlirOperation]),
    "ostrelInstanceOpGetTarget": (MlirOperation, [MlirOperation]),
    "ostrelTypeIsAPortRefType": (ctypes.c_bool, [MlirType]),
    "ostrelPortRefTypeGetPortType": (MlirType, [MlirType]),
    "ostrelPortRefTypeGetDirection": (ctypes.c_int, [MlirType]),
}


def load(path):
    lib = ctypes.CDLL(path)
    for name, (restype, argtypes) in SIGNATURES.items():
        function = getattr(lib, name)
        function.restype = restype
        function.argtypes = argtypes
    return lib


def type_text(lib, type_):
    pieces = []
    callback = StringCallback(lambda text, _: pieces.append(bytes(text)))
    lib.mlirTypePrint(type_, callback, None)
    # Decoded as a whole: a piece may end inside a character.
    return b"".join(pieces).decode(errors="replace")


def children(lib, op):
    """The operations of the first block of `op`'s first region."""
    if not lib.mlirOperationGetNumRegions(op):
        return
    block = lib.mlirRegionGetFirstBlock(lib.mlirOperationGetFirstRegion(op))
    if not block.ptr:
        return
    child = lib.mlirBlockGetFirstOperation(block)
    while child.ptr:
        yield child
        child = lib.mlirOperationGetNextInBlock(child)


def op_name(lib, op):
    return str(lib.mlirIdentifierStr(lib.mlirOperationGetName(op)))


def list_unit(lib, unit, scope_id, port_id, indent):
    kind = op_name(lib, unit).split(".")[-1]
    print(f"{indent}{kind} @{lib.ostrelOperationGetInnerName(unit)}")
    for child in children(lib, unit):
        name = lib.ostrelOperationGetInnerName(child)
        if lib.mlirOperationImplementsInterface(child, port_id):
            ref = lib.mlirValueGetType(lib.mlirOperationGetResult(child, 0))
            direction = "in" if lib.ostrelPortRefTypeGetDirection(ref) == 0 else "out"
            data = type_text(lib, lib.ostrelPortRefTypeGetPortType(ref))
            print(f"{indent}  {op_name(lib, child)} @{name}: {direction} {data}")
        elif lib.mlirOperationImplementsInterface(child, scope_id):
            list_unit(lib, child, scope_id, port_id, indent + "  ")
        else:
            target = lib.ostrelInstanceOpGetTarget(child)
            if target.ptr:
                print(f"{indent}  instance @{name} of "
                      f"@{lib.ostrelOperationGetInnerName(target)}")


def main(argv):
    if len(argv) != 3:
        print(f"usage: {argv[0]} <libOstrelCAPI.so> <design.mlir>", file=sys.stderr)
        return 2
    lib = load(argv[1])

    registry = lib.mlirDialectRegistryCreate()
    lib.ostrelRegisterAllDialects(registry)
    ctx = lib.mlirContextCreateWithRegistry(registry, False)
    lib.mlirDialectRegistryDestroy(registry)
    try:
        module = lib.mlirModuleCreateParseFromFile(ctx, MlirStringRef.of(argv[2]))
        if not module.ptr:
            print(f"cannot parse {argv[2]}", file=sys.stderr)
            return 1
        top = lib.mlirModuleGetOperation(module)
        print(f"verified: {int(lib.mlirOperationVerify(top))}")
        scope_id = lib.ostrelScopeOpInterfaceTypeID()
        port_id = lib.ostrelPortOpInterfaceTypeID()
        for design in children(lib, top):
            if op_name(lib, design) != "ostrel.design":
                continue
            symbol = lib.mlirOperationGetInherentAttributeByName(
                design, MlirStringRef.of("sym_name"))
            print(f"design @{lib.mlirStringAttrGetValue(symbol)}")
            for unit in children(lib, design):
                if lib.mlirOperationImplementsInterface(unit, scope_id):
                    list_unit(lib, unit, scope_id, port_id, "  ")
        lib.mlirModuleDestroy(module)
    finally:
        lib.mlirContextDestroy(ctx)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
