"""Python classes over the ostrel C API, on ctypes alone.

The shared library libOstrelCAPI.so holds MLIR's C API and ostrel's; this
module loads it and wraps what a frontend needs in classes: a `Context`
with the dialects loaded, a `Module` that verifies, runs passes, prints
and writes bytecode, and a `Design` whose units, ports, instances and
methods are built by name with fresh inner names on request:

    with Context("/opt/ostrel/lib/libOstrelCAPI.so") as ctx, ctx.module() as m:
        design = m.add_design("top")
        adder = design.add_class("Adder")
        a = adder.add_port("in", "a", ctx.i32)
        print(m.check(), m)

Every builder raises `OstrelError` where the C API returns a null handle
(a name already in the design, an empty name, a value of the wrong type).
"""

import ctypes


def handle(name):
    """A C API handle: a struct holding one pointer."""
    return type(name, (ctypes.Structure,), {"_fields_": [("ptr", ctypes.c_void_p)]})


(MlirContext, MlirDialectRegistry, MlirModule, MlirOperation, MlirBlock,
 MlirValue, MlirType, MlirLocation, MlirPassManager, MlirOpPassManager,
 BrellInnerSymbolNamespace, OstrelDesignIndex) = (
    handle(n) for n in (
        "MlirContext", "MlirDialectRegistry", "MlirModule", "MlirOperation",
        "MlirBlock", "MlirValue", "MlirType", "MlirLocation", "MlirPassManager",
        "MlirOpPassManager", "BrellInnerSymbolNamespace", "OstrelDesignIndex"))


class MlirStringRef(ctypes.Structure):
    # Not c_char_p: strings MLIR hands out are not NUL-terminated and may
    # hold any bytes.
    _fields_ = [("data", ctypes.c_void_p), ("length", ctypes.c_size_t)]

    @staticmethod
    def of(text):
        data = text if isinstance(text, bytes) else text.encode()
        ref = MlirStringRef(ctypes.cast(data, ctypes.c_void_p), len(data))
        ref.keep_alive = data  # `ref.data` points into these bytes
        return ref

    def __bytes__(self):
        return ctypes.string_at(self.data, self.length) if self.length else b""

    def __str__(self):
        return bytes(self).decode(errors="replace")


class MlirLogicalResult(ctypes.Structure):
    _fields_ = [("value", ctypes.c_int8)]


StringCallback = ctypes.CFUNCTYPE(None, MlirStringRef, ctypes.c_void_p)
_ssize, _bool, _str = ctypes.c_ssize_t, ctypes.c_bool, MlirStringRef
_ops, _values, _types = (ctypes.POINTER(t) for t in (MlirOperation, MlirValue, MlirType))
_names, _loc, _block = BrellInnerSymbolNamespace, MlirLocation, MlirBlock

# Each function used, with its result and argument types.
SIGNATURES = {
    "mlirDialectRegistryCreate": (MlirDialectRegistry, []),
    "mlirDialectRegistryDestroy": (None, [MlirDialectRegistry]),
    "ostrelRegisterAllDialects": (None, [MlirDialectRegistry]),
    "ostrelRegisterAllPasses": (None, []),
    "mlirContextCreateWithRegistry": (MlirContext, [MlirDialectRegistry, _bool]),
    "mlirContextLoadAllAvailableDialects": (None, [MlirContext]),
    "mlirContextDestroy": (None, [MlirContext]),
    "mlirLocationUnknownGet": (MlirLocation, [MlirContext]),
    "mlirModuleCreateEmpty": (MlirModule, [MlirLocation]),
    "mlirModuleCreateParse": (MlirModule, [MlirContext, _str]),
    "mlirModuleGetOperation": (MlirOperation, [MlirModule]),
    "mlirModuleGetBody": (MlirBlock, [MlirModule]),
    "mlirModuleDestroy": (None, [MlirModule]),
    "mlirOperationVerify": (_bool, [MlirOperation]),
    "mlirOperationPrint": (None, [MlirOperation, StringCallback, ctypes.c_void_p]),
    "mlirOperationWriteBytecode": (None, [MlirOperation, StringCallback, ctypes.c_void_p]),
    "mlirOperationGetResult": (MlirValue, [MlirOperation, _ssize]),
    "mlirOperationGetNumResults": (_ssize, [MlirOperation]),
    "mlirBlockGetArgument": (MlirValue, [MlirBlock, _ssize]),
    "mlirBlockGetNumArguments": (_ssize, [MlirBlock]),
    "mlirIntegerTypeGet": (MlirType, [MlirContext, ctypes.c_uint]),
    "mlirFunctionTypeGet": (MlirType, [MlirContext, _ssize, _types, _ssize, _types]),
    "mlirPassManagerCreate": (MlirPassManager, [MlirContext]),
    "mlirPassManagerDestroy": (None, [MlirPassManager]),
    "mlirPassManagerGetAsOpPassManager": (MlirOpPassManager, [MlirPassManager]),
    "mlirParsePassPipeline": (MlirLogicalResult, [MlirOpPassManager, _str, StringCallback, ctypes.c_void_p]),
    "mlirPassManagerRunOnOp": (MlirLogicalResult, [MlirPassManager, MlirOperation]),
    "ostrelOperationGetInnerName": (_str, [MlirOperation]),
    "ostrelOperationGetBodyBlock": (MlirBlock, [MlirOperation]),
    "brellInnerSymbolNamespaceCreate": (_names, [MlirOperation]),
    "brellInnerSymbolNamespaceDestroy": (None, [_names]),
    "brellInnerSymbolNamespaceNewName": (_str, [_names, _str]),
    "ostrelDesignIndexCreate": (OstrelDesignIndex, [MlirOperation]),
    "ostrelDesignIndexDestroy": (None, [OstrelDesignIndex]),
    "ostrelDesignIndexLookup": (MlirOperation, [OstrelDesignIndex, _str]),
    "ostrelDesignOpCreate": (MlirOperation, [_loc, _block, _str]),
    "ostrelClassOpCreate": (MlirOperation, [_names, _loc, _block, _str, _str]),
    "ostrelContainerOpCreate": (MlirOperation, [_names, _loc, _block, _str, _bool, _str]),
    "ostrelPortOpCreate": (MlirOperation, [_names, _loc, _block, _str, ctypes.c_int, MlirType, _str]),
    "ostrelInputWireOpCreate": (MlirOperation, [_names, _loc, _block, _str, MlirType, _str]),
    "ostrelInstanceOpCreate": (MlirOperation, [_names, _loc, _block, _str, MlirOperation]),
    "ostrelPathOpCreate": (MlirOperation, [_loc, _block, _ssize, _ops]),
    "ostrelGetPortOpCreate": (MlirOperation, [_loc, _block, MlirValue, MlirOperation]),
    "ostrelPortReadOpCreate": (MlirOperation, [_loc, _block, MlirValue]),
    "ostrelPortWriteOpCreate": (MlirOperation, [_loc, _block, MlirValue, MlirValue]),
    "ostrelMethodOpCreate": (MlirOperation, [_names, _loc, _block, _str, MlirType, _ssize, ctypes.POINTER(_str)]),
    "ostrelReturnOpCreate": (MlirOperation, [_loc, _block, _ssize, _values]),
    "ostrelCallOpCreate": (MlirOperation, [_loc, _block, MlirOperation, _ssize, _values]),
}

# The values of the C API's `OstrelDirection`.
IN, OUT = 0, 1


class OstrelError(Exception):
    """A builder or a parse given what the C API rejects."""


def _array(ctype, items):
    return (ctype * len(items))(*items)


def _collect(print_fn, handle):
    """What `print_fn` writes about `handle`, as bytes."""
    pieces = []
    callback = StringCallback(lambda text, _: pieces.append(bytes(text)))
    print_fn(handle, callback, None)
    return b"".join(pieces)


class Context:
    """An MLIR context with the ostrel dialects and those designs use."""

    def __init__(self, library_path):
        self.lib = lib = ctypes.CDLL(library_path)
        for name, (restype, argtypes) in SIGNATURES.items():
            function = getattr(lib, name)
            function.restype, function.argtypes = restype, argtypes
        registry = lib.mlirDialectRegistryCreate()
        lib.ostrelRegisterAllDialects(registry)
        self.handle = lib.mlirContextCreateWithRegistry(registry, False)
        lib.mlirDialectRegistryDestroy(registry)
        lib.mlirContextLoadAllAvailableDialects(self.handle)
        lib.ostrelRegisterAllPasses()
        self.loc = lib.mlirLocationUnknownGet(self.handle)
        self.i32 = self.integer(32)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.lib.mlirContextDestroy(self.handle)

    def integer(self, width):
        return self.lib.mlirIntegerTypeGet(self.handle, width)

    def function_type(self, inputs, results):
        return self.lib.mlirFunctionTypeGet(
            self.handle, len(inputs), _array(MlirType, inputs),
            len(results), _array(MlirType, results))

    def module(self):
        """A new, empty module."""
        return Module(self, self.lib.mlirModuleCreateEmpty(self.loc))

    def parse(self, source):
        """A module read from text or bytecode (`str` or `bytes`)."""
        handle = self.lib.mlirModuleCreateParse(self.handle, MlirStringRef.of(source))
        if not handle.ptr:
            raise OstrelError("cannot parse the module")
        return Module(self, handle)


class Module:
    """A `builtin.module` owned by Python; closing it frees its IR."""

    def __init__(self, ctx, handle):
        self.ctx, self.lib, self.handle = ctx, ctx.lib, handle
        self.op = self.lib.mlirModuleGetOperation(handle)
        self.designs = []

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        for design in self.designs:
            self.lib.brellInnerSymbolNamespaceDestroy(design.names)
        self.lib.mlirModuleDestroy(self.handle)

    def __str__(self):
        return _collect(self.lib.mlirOperationPrint, self.op).decode(errors="replace")

    def bytecode(self):
        return _collect(self.lib.mlirOperationWriteBytecode, self.op)

    def verify(self):
        return bool(self.lib.mlirOperationVerify(self.op))

    def run(self, pipeline):
        """Runs a textual pass pipeline; true when every pass succeeded."""
        lib = self.lib
        pm = lib.mlirPassManagerCreate(self.ctx.handle)
        try:
            errors = []
            parsed = lib.mlirParsePassPipeline(
                lib.mlirPassManagerGetAsOpPassManager(pm), MlirStringRef.of(pipeline),
                StringCallback(lambda text, _: errors.append(str(text))), None)
            if not parsed.value:
                raise OstrelError("".join(errors))
            return bool(lib.mlirPassManagerRunOnOp(pm, self.op).value)
        finally:
            lib.mlirPassManagerDestroy(pm)

    def check(self):
        """The design checks of `ostrel-check`; findings go to stderr."""
        return self.run("builtin.module(ostrel-check)")

    def add_design(self, name):
        body = self.lib.mlirModuleGetBody(self.handle)
        design = Design(self, _built(self.lib.ostrelDesignOpCreate(
            self.ctx.loc, body, MlirStringRef.of(name)), name))
        self.designs.append(design)
        return design


def _built(op, what):
    if not op.ptr:
        raise OstrelError(f"cannot build {what!r}")
    return op


class Op:
    """An operation, with its inner name when it defines one."""

    def __init__(self, design, op):
        self.design, self.lib, self.op = design, design.lib, op

    @property
    def name(self):
        return str(self.lib.ostrelOperationGetInnerName(self.op))

    def result(self, index=0):
        return self.lib.mlirOperationGetResult(self.op, index)

    def body(self):
        return self.lib.ostrelOperationGetBodyBlock(self.op)

    def _build(self, fn, *args, named=None):
        """Calls builder `fn` at the end of this operation's body."""
        loc = self.design.module.ctx.loc
        if named is None:
            return _built(fn(loc, self.body(), *args), fn.__name__)
        return _built(fn(self.design.names, loc, self.body(),
                         MlirStringRef.of(named), *args), named)

    def read(self, ref):
        """The value of a port reference, read here."""
        return Op(self.design, self._build(self.lib.ostrelPortReadOpCreate, ref)).result()

    def write(self, ref, value):
        self._build(self.lib.ostrelPortWriteOpCreate, ref, value)


class Design(Op):
    """An `ostrel.design` with the namespace its inner names come from."""

    def __init__(self, module, op):
        self.module, self.lib = module, module.lib
        super().__init__(self, op)
        self.names = self.lib.brellInnerSymbolNamespaceCreate(op)

    def new_name(self, base):
        """A name not defined in the design yet, reserved for one builder."""
        return str(self.lib.brellInnerSymbolNamespaceNewName(self.names, MlirStringRef.of(base)))

    def add_class(self, name, display=""):
        return Unit(self, self._build(self.lib.ostrelClassOpCreate,
                                      MlirStringRef.of(display), named=name))

    def add_container(self, name, top_level=False, display=""):
        return Unit(self, self._build(self.lib.ostrelContainerOpCreate, top_level,
                                      MlirStringRef.of(display), named=name))

    def lookup(self, name):
        """The operation defining inner symbol `name`, or None."""
        index = self.lib.ostrelDesignIndexCreate(self.op)
        try:
            op = self.lib.ostrelDesignIndexLookup(index, MlirStringRef.of(name))
            return Op(self, op) if op.ptr else None
        finally:
            self.lib.ostrelDesignIndexDestroy(index)


class Unit(Op):
    """A class or container: ports, wires, instances, methods."""

    def add_port(self, direction, name, type_, display=None):
        """A port `"in"` or `"out"`; its display name is `name` by default."""
        shown = MlirStringRef.of(name if display is None else display)
        return Port(self.design, self._build(
            self.lib.ostrelPortOpCreate, IN if direction == "in" else OUT,
            type_, shown, named=name))

    def add_wire(self, name, type_):
        """An input wire: its reference and the value coming out of it."""
        wire = Op(self.design, self._build(self.lib.ostrelInputWireOpCreate, type_,
                                           MlirStringRef.of(""), named=name))
        return wire.result(0), wire.result(1)

    def add_instance(self, name, unit):
        return Instance(self.design, self._build(self.lib.ostrelInstanceOpCreate,
                                                 unit.op, named=name), unit)

    def add_path(self, instances):
        ops = _array(MlirOperation, [i.op for i in instances])
        return Op(self.design, self._build(self.lib.ostrelPathOpCreate, len(ops), ops)).result()

    def add_method(self, name, inputs, results, arg_names):
        fn_type = self.design.module.ctx.function_type(inputs, results)
        args = _array(MlirStringRef, [MlirStringRef.of(a) for a in arg_names])
        return Method(self.design, self._build(self.lib.ostrelMethodOpCreate, fn_type,
                                               len(args), args, named=name))


class Port(Op):
    """A port declaration; `ref` is its reference inside its unit."""

    @property
    def ref(self):
        return self.result()


class Instance(Op):
    """An instance of `unit`; `port(p)` reaches one of the unit's ports."""

    def __init__(self, design, op, unit):
        super().__init__(design, op)
        self.unit = unit

    def port(self, port, where):
        """The reference to `port` through this instance, made in `where`."""
        return Op(self.design, where._build(self.lib.ostrelGetPortOpCreate,
                                            self.result(), port.op)).result()


class Method(Op):
    """A method; `args` are its entry block's arguments."""

    @property
    def args(self):
        body = self.body()
        return [self.lib.mlirBlockGetArgument(body, i)
                for i in range(self.lib.mlirBlockGetNumArguments(body))]

    def call(self, method, operands):
        """The results of a call of `method` placed in this method."""
        op = Op(self.design, self._build(self.lib.ostrelCallOpCreate, method.op,
                                         len(operands), _array(MlirValue, operands)))
        return [op.result(i) for i in range(self.lib.mlirOperationGetNumResults(op.op))]

    def ret(self, values):
        self._build(self.lib.ostrelReturnOpCreate, len(values), _array(MlirValue, values))
