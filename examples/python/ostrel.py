"""Python classes over the ostrel C API, on ctypes alone.

The shared library libOstrelCAPI.so holds MLIR's C API and ostrel's; this
module loads it and wraps what a frontend needs in classes: a `Context`
with the dialects loaded, a `Module` that verifies, runs passes, prints,
writes bytecode and exports Verilog, and a `Design` whose units, ports,
instances, methods, combinational logic and registers are built by name
with fresh inner names on request:

    with Context("/opt/ostrel/lib/libOstrelCAPI.so") as ctx, ctx.module() as m:
        design = m.add_design("top")
        inv = design.add_container("Inv", top_level=True)
        a = inv.add_port("in", "a", ctx.i32)
        y = inv.add_port("out", "y", ctx.i32)
        inv.write(y.ref, inv.xori(inv.read(a.ref), inv.constant(-1, ctx.i32)))
        print(m.export_verilog())

Lifetimes follow the C API's: a context owns its types and modules, a
module owns its operations and values. Each wrapper keeps its owner alive
(a `Module` holds its `Context`, an operation or value its `Module`, a
`Type` its `Context`), and closing is explicit (`close()`, or the end of a
`with` block) or happens when the last reference goes. Closing a context
closes its modules first; closing twice does nothing. Anything used after
its context or module was closed raises `ClosedError`, and so does an
operation or value wrapped before `Module.run` ran passes (which may have
erased or replaced it); nothing crashes the interpreter.

A builder given a type, value or operation of another context (or a value
or operation of another module) raises `ValueError`, one given anything
but this module's wrappers `TypeError`. Where the C API refuses what it is
given (a name already in the design, an empty name, a value of the wrong
type) a builder raises `OstrelError`.
"""

import ctypes
import os
import weakref


def handle(name):
    """A C API handle: a struct holding one pointer."""
    return type(name, (ctypes.Structure,), {"_fields_": [("ptr", ctypes.c_void_p)]})


(MlirContext, MlirDialectRegistry, MlirModule, MlirOperation, MlirBlock,
 MlirValue, MlirType, MlirAttribute, MlirLocation, MlirDiagnostic,
 MlirPassManager, MlirOpPassManager, BrellInnerSymbolNamespace,
 OstrelDesignIndex) = (
    handle(n) for n in (
        "MlirContext", "MlirDialectRegistry", "MlirModule", "MlirOperation",
        "MlirBlock", "MlirValue", "MlirType", "MlirAttribute", "MlirLocation",
        "MlirDiagnostic", "MlirPassManager", "MlirOpPassManager",
        "BrellInnerSymbolNamespace", "OstrelDesignIndex"))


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


class OstrelExportVerilogOptions(ctypes.Structure):
    """What the export writes (ostrel-c/Translation.h)."""
    _fields_ = [("topUnits", ctypes.POINTER(MlirStringRef)),
                ("numTopUnits", ctypes.c_ssize_t),
                ("emitHeader", ctypes.c_bool),
                ("toolName", MlirStringRef), ("inputName", MlirStringRef),
                ("emitDefaultNettype", ctypes.c_bool),
                ("stripLocations", ctypes.c_bool)]


StringCallback = ctypes.CFUNCTYPE(None, MlirStringRef, ctypes.c_void_p)
# A diagnostic handler returns an MlirLogicalResult, a struct of one int8_t,
# which the C calling conventions return as that integer; ctypes callbacks
# cannot return structures.
DiagnosticHandler = ctypes.CFUNCTYPE(ctypes.c_int8, MlirDiagnostic, ctypes.c_void_p)
_ssize, _bool, _str, _int = ctypes.c_ssize_t, ctypes.c_bool, MlirStringRef, ctypes.c_int
_ops, _values, _types = (ctypes.POINTER(t) for t in (MlirOperation, MlirValue, MlirType))
_names, _loc, _block, _op, _value, _type = (
    BrellInnerSymbolNamespace, MlirLocation, MlirBlock, MlirOperation, MlirValue, MlirType)

# Each function used, with its result and argument types.
SIGNATURES = {
    "mlirDialectRegistryCreate": (MlirDialectRegistry, []),
    "mlirDialectRegistryDestroy": (None, [MlirDialectRegistry]),
    "ostrelRegisterAllDialects": (None, [MlirDialectRegistry]),
    "ostrelRegisterAllPasses": (None, []),
    "mlirContextCreateWithRegistry": (MlirContext, [MlirDialectRegistry, _bool]),
    "mlirContextLoadAllAvailableDialects": (None, [MlirContext]),
    "mlirContextDestroy": (None, [MlirContext]),
    "mlirContextAttachDiagnosticHandler": (ctypes.c_uint64, [MlirContext, DiagnosticHandler, ctypes.c_void_p, ctypes.c_void_p]),
    "mlirContextDetachDiagnosticHandler": (None, [MlirContext, ctypes.c_uint64]),
    "mlirDiagnosticPrint": (None, [MlirDiagnostic, StringCallback, ctypes.c_void_p]),
    "mlirDiagnosticGetLocation": (MlirLocation, [MlirDiagnostic]),
    "mlirDiagnosticGetSeverity": (_int, [MlirDiagnostic]),
    "mlirDiagnosticGetNumNotes": (_ssize, [MlirDiagnostic]),
    "mlirDiagnosticGetNote": (MlirDiagnostic, [MlirDiagnostic, _ssize]),
    "mlirLocationPrint": (None, [MlirLocation, StringCallback, ctypes.c_void_p]),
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
    "mlirValueGetType": (MlirType, [MlirValue]),
    "mlirTypePrint": (None, [MlirType, StringCallback, ctypes.c_void_p]),
    "mlirTypeIsAInteger": (_bool, [MlirType]),
    "mlirIntegerTypeGet": (MlirType, [MlirContext, ctypes.c_uint]),
    "mlirIntegerTypeGetWidth": (ctypes.c_uint, [MlirType]),
    "mlirFunctionTypeGet": (MlirType, [MlirContext, _ssize, _types, _ssize, _types]),
    "mlirIntegerAttrGet": (MlirAttribute, [MlirType, ctypes.c_int64]),
    "mlirAttributeParseGet": (MlirAttribute, [MlirContext, _str]),
    "quonClockTypeGet": (MlirType, [MlirContext]),
    "mlirPassManagerCreate": (MlirPassManager, [MlirContext]),
    "mlirPassManagerDestroy": (None, [MlirPassManager]),
    "mlirPassManagerGetAsOpPassManager": (MlirOpPassManager, [MlirPassManager]),
    "mlirParsePassPipeline": (MlirLogicalResult, [MlirOpPassManager, _str, StringCallback, ctypes.c_void_p]),
    "mlirPassManagerRunOnOp": (MlirLogicalResult, [MlirPassManager, MlirOperation]),
    "ostrelExportVerilog": (MlirLogicalResult, [MlirModule, StringCallback, ctypes.c_void_p]),
    "ostrelExportVerilogOptionsGetDefault": (OstrelExportVerilogOptions, []),
    "ostrelExportVerilogWithOptions": (MlirLogicalResult, [MlirModule, ctypes.POINTER(OstrelExportVerilogOptions), StringCallback, ctypes.c_void_p]),
    "ostrelExportSplitVerilog": (MlirLogicalResult, [MlirModule, _str, ctypes.POINTER(OstrelExportVerilogOptions)]),
    "ostrelPortRefTypeGetPortType": (MlirType, [MlirType]),
    "ostrelOperationGetInnerName": (_str, [MlirOperation]),
    "ostrelOperationGetBodyBlock": (MlirBlock, [MlirOperation]),
    "brellInnerSymbolNamespaceCreate": (_names, [MlirOperation]),
    "brellInnerSymbolNamespaceDestroy": (None, [_names]),
    "brellInnerSymbolNamespaceNewName": (_str, [_names, _str]),
    "ostrelDesignIndexCreate": (OstrelDesignIndex, [MlirOperation]),
    "ostrelDesignIndexDestroy": (None, [OstrelDesignIndex]),
    "ostrelDesignIndexLookup": (MlirOperation, [OstrelDesignIndex, _str]),
    "ostrelDesignOpCreate": (_op, [_loc, _block, _str]),
    "ostrelClassOpCreate": (_op, [_names, _loc, _block, _str, _str]),
    "ostrelContainerOpCreate": (_op, [_names, _loc, _block, _str, _bool, _str]),
    "ostrelPortOpCreate": (_op, [_names, _loc, _block, _str, _int, _type, _str]),
    "ostrelInputWireOpCreate": (_op, [_names, _loc, _block, _str, _type, _str]),
    "ostrelInstanceOpCreate": (_op, [_names, _loc, _block, _str, _op]),
    "ostrelPathOpCreate": (_op, [_loc, _block, _ssize, _ops]),
    "ostrelGetPortOpCreate": (_op, [_loc, _block, _value, _op]),
    "ostrelPortReadOpCreate": (_op, [_loc, _block, _value]),
    "ostrelPortWriteOpCreate": (_op, [_loc, _block, _value, _value]),
    "ostrelMethodOpCreate": (_op, [_names, _loc, _block, _str, _type, _ssize, ctypes.POINTER(_str)]),
    "ostrelReturnOpCreate": (_op, [_loc, _block, _ssize, _values]),
    "ostrelCallOpCreate": (_op, [_loc, _block, _op, _ssize, _values]),
    "ostrelArithConstantOpCreate": (_op, [_loc, _block, MlirAttribute]),
    "ostrelArithBinaryOpCreate": (_op, [_loc, _block, _int, _value, _value]),
    "ostrelArithCmpIOpCreate": (_op, [_loc, _block, _int, _value, _value]),
    "ostrelArithSelectOpCreate": (_op, [_loc, _block, _value, _value, _value]),
    "ostrelArithCastOpCreate": (_op, [_loc, _block, _int, _value, _type]),
    "quonRegOpCreate": (_op, [_loc, _block, _value, _value, _value, _value, _str]),
    "quonAsyncResetRegOpCreate": (_op, [_loc, _block, _value, _value, _value, _value, _str]),
}

# The values of the C API's `OstrelDirection`.
IN, OUT = 0, 1
# The binary operations of `OstrelArithBinaryOp`, in the enumeration's order.
BINARY_OPS = ("addi", "subi", "muli", "andi", "ori", "xori", "divui", "remui",
              "divsi", "remsi", "shli", "shrui", "shrsi")
# The predicates of `arith.cmpi`, in the order of `OstrelArithCmpIPredicate`.
CMPI_PREDICATES = ("eq", "ne", "slt", "sle", "sgt", "sge", "ult", "ule", "ugt", "uge")
# The casts of `OstrelArithCastOp`, in the enumeration's order.
CAST_OPS = ("extui", "extsi", "trunci")
_SEVERITIES = ("error", "warning", "note", "remark")


class OstrelError(Exception):
    """A builder, a parse or an export given what the C API rejects; for a
    parse or an export, `diagnostics` are the context's reasons, one a
    line, which the message ends with."""

    def __init__(self, message, diagnostics=()):
        self.diagnostics = list(diagnostics)
        super().__init__("\n".join([message] + self.diagnostics))


class ClosedError(OstrelError):
    """A context or module used after it was closed, or something it held."""


def _array(ctype, items):
    return (ctype * len(items))(*items)


def _collect(print_fn, *args):
    """What `print_fn(*args, callback, None)` writes, as bytes."""
    pieces = []
    callback = StringCallback(lambda text, _: pieces.append(bytes(text)))
    print_fn(*args, callback, None)
    return b"".join(pieces)


_libraries = {}


def _load(library_path):
    """The shared library with the signatures set, loaded once per path."""
    lib = _libraries.get(library_path)
    if lib is None:
        lib = ctypes.CDLL(library_path)
        for name, (restype, argtypes) in SIGNATURES.items():
            function = getattr(lib, name)
            function.restype, function.argtypes = restype, argtypes
        _libraries[library_path] = lib
    return lib


class Context:
    """An MLIR context with the ostrel dialects and those designs use."""

    def __init__(self, library_path):
        self._handle = None
        self.lib = lib = _load(library_path)
        self._modules = weakref.WeakSet()
        registry = lib.mlirDialectRegistryCreate()
        lib.ostrelRegisterAllDialects(registry)
        self._handle = lib.mlirContextCreateWithRegistry(registry, False)
        lib.mlirDialectRegistryDestroy(registry)
        lib.mlirContextLoadAllAvailableDialects(self._handle)
        lib.ostrelRegisterAllPasses()
        self._loc = lib.mlirLocationUnknownGet(self._handle)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def __del__(self):
        try:
            self.close()
        except Exception:
            pass

    @property
    def closed(self):
        return self._handle is None

    def close(self):
        """Closes the context's modules, then destroys the context."""
        if self._handle is None:
            return
        for module in list(self._modules):
            module.close()
        handle, self._handle = self._handle, None
        self.lib.mlirContextDestroy(handle)

    @property
    def handle(self):
        if self._handle is None:
            raise ClosedError("the context is closed")
        return self._handle

    @property
    def loc(self):
        self.handle
        return self._loc

    def integer(self, width):
        """The signless integer type of `width` bits."""
        if not isinstance(width, int) or width <= 0:
            raise ValueError(f"no integer type has width {width!r}")
        return Type(self, self.lib.mlirIntegerTypeGet(self.handle, width))

    @property
    def i1(self):
        return self.integer(1)

    @property
    def i32(self):
        return self.integer(32)

    @property
    def clock(self):
        """`!quon.clock`, the type of clock inputs."""
        return Type(self, self.lib.quonClockTypeGet(self.handle))

    def function_type(self, inputs, results):
        return Type(self, self.lib.mlirFunctionTypeGet(
            self.handle, len(inputs), _array(MlirType, [self._type(t) for t in inputs]),
            len(results), _array(MlirType, [self._type(t) for t in results])))

    def module(self):
        """A new, empty module."""
        return Module(self, self.lib.mlirModuleCreateEmpty(self.loc))

    def parse(self, source):
        """A module read from text or bytecode (`str` or `bytes`)."""
        with self._diagnostics() as diagnostics:
            module = self.lib.mlirModuleCreateParse(self.handle, MlirStringRef.of(source))
        if not module.ptr:
            raise OstrelError("cannot parse the module", diagnostics)
        return Module(self, module)

    def _type(self, type_):
        """The handle of a type of this context."""
        if not isinstance(type_, Type):
            raise TypeError(f"expected a Type, not {type(type_).__name__}")
        if type_.ctx is not self:
            raise ValueError(f"the type {type_} belongs to another context")
        return type_.handle

    def _diagnostics(self):
        return _Diagnostics(self)


class _Diagnostics:
    """Collects the diagnostics the context reports while it is entered, as
    `location: severity: message` lines with their notes indented."""

    def __init__(self, ctx):
        self.ctx, self.lines = ctx, []

    def _handle(self, diagnostic, _):
        self._add(diagnostic, "")
        return 1  # handled: not passed on to the default handler

    def _add(self, diagnostic, indent):
        lib = self.ctx.lib
        where = _collect(lib.mlirLocationPrint, lib.mlirDiagnosticGetLocation(diagnostic))
        what = _collect(lib.mlirDiagnosticPrint, diagnostic)
        severity = lib.mlirDiagnosticGetSeverity(diagnostic)
        self.lines.append("%s%s: %s: %s" % (
            indent, where.decode(errors="replace"),
            _SEVERITIES[severity] if 0 <= severity < 4 else "diagnostic",
            what.decode(errors="replace")))
        for i in range(lib.mlirDiagnosticGetNumNotes(diagnostic)):
            self._add(lib.mlirDiagnosticGetNote(diagnostic, i), indent + "  ")

    def __enter__(self):
        self.callback = DiagnosticHandler(self._handle)
        self.id = self.ctx.lib.mlirContextAttachDiagnosticHandler(
            self.ctx.handle, self.callback, None, None)
        return self.lines

    def __exit__(self, *exc):
        self.ctx.lib.mlirContextDetachDiagnosticHandler(self.ctx.handle, self.id)


class Type:
    """A type of a context; equal types are the same object in MLIR."""

    def __init__(self, ctx, handle):
        self.ctx, self._handle = ctx, handle

    @property
    def handle(self):
        self.ctx.handle
        return self._handle

    @property
    def width(self):
        """The width of an integer type; None for other types."""
        lib = self.ctx.lib
        return lib.mlirIntegerTypeGetWidth(self.handle) if lib.mlirTypeIsAInteger(self.handle) else None

    def __eq__(self, other):
        return (isinstance(other, Type) and other.ctx is self.ctx
                and other._handle.ptr == self._handle.ptr)

    def __hash__(self):
        return hash((id(self.ctx), self._handle.ptr))

    def __str__(self):
        return _collect(self.ctx.lib.mlirTypePrint, self.handle).decode(errors="replace")

    def __repr__(self):
        if self.ctx.closed:
            return "<Type of a closed context>"
        return f"<Type {self}>"


class Module:
    """A `builtin.module` owned by Python; closing it frees its IR."""

    def __init__(self, ctx, handle):
        self.ctx, self.lib, self._handle = ctx, ctx.lib, handle
        self._op = self.lib.mlirModuleGetOperation(handle)
        # The designs' namespaces, destroyed before the module.
        self._namespaces = []
        # Bumped when passes run: wrappers made before then may name IR
        # that is gone.
        self._epoch = 0
        ctx._modules.add(self)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def __del__(self):
        try:
            self.close()
        except Exception:
            pass

    @property
    def closed(self):
        return self._handle is None

    def close(self):
        """Frees the module's IR; its operations and values are unusable
        afterwards."""
        if self._handle is None:
            return
        handle, self._handle = self._handle, None
        for names in self._namespaces:
            self.lib.brellInnerSymbolNamespaceDestroy(names)
        self._namespaces = []
        self.lib.mlirModuleDestroy(handle)
        self.ctx._modules.discard(self)

    @property
    def handle(self):
        if self._handle is None:
            raise ClosedError("the module is closed")
        return self._handle

    @property
    def op(self):
        self.handle
        return self._op

    def _check(self, epoch):
        self.handle
        if epoch != self._epoch:
            raise ClosedError("made before passes ran on the module, which may "
                              "have erased or replaced it")

    def __str__(self):
        return _collect(self.lib.mlirOperationPrint, self.op).decode(errors="replace")

    def bytecode(self):
        return _collect(self.lib.mlirOperationWriteBytecode, self.op)

    def verify(self):
        return bool(self.lib.mlirOperationVerify(self.op))

    def run(self, pipeline):
        """Runs a textual pass pipeline; true when every pass succeeded. The
        operations and values wrapped before are unusable afterwards."""
        lib = self.lib
        op = self.op
        pm = lib.mlirPassManagerCreate(self.ctx.handle)
        try:
            errors = []
            parsed = lib.mlirParsePassPipeline(
                lib.mlirPassManagerGetAsOpPassManager(pm), MlirStringRef.of(pipeline),
                StringCallback(lambda text, _: errors.append(str(text))), None)
            if not parsed.value:
                raise OstrelError("".join(errors))
            self._epoch += 1
            return bool(lib.mlirPassManagerRunOnOp(pm, op).value)
        finally:
            lib.mlirPassManagerDestroy(pm)

    def check(self):
        """The design checks of `ostrel-check`; findings go to stderr. The
        checks change nothing: what was wrapped before stays usable."""
        epoch = self._epoch
        try:
            return self.run("builtin.module(ostrel-check)")
        finally:
            self._epoch = epoch

    def _export_options(self, top, header, tool, input_name, default_nettype,
                        strip_locations):
        """The C options of the export's keywords. The structure points into
        the names it was given, which it keeps alive with it."""
        options = self.lib.ostrelExportVerilogOptionsGetDefault()
        names = [top] if isinstance(top, (str, bytes)) else list(top or ())
        # The structures copy the references; the originals hold the bytes.
        strings = [MlirStringRef.of(name) for name in names]
        tool_ref, input_ref = MlirStringRef.of(tool or ""), MlirStringRef.of(input_name or "")
        refs = _array(MlirStringRef, strings)
        options.topUnits = refs
        options.numTopUnits = len(names)
        options.emitHeader = bool(header)
        options.toolName = tool_ref
        options.inputName = input_ref
        options.emitDefaultNettype = bool(default_nettype)
        options.stripLocations = bool(strip_locations)
        options.keep_alive = (strings, refs, tool_ref, input_ref)
        return options

    def export_verilog(self, top=None, header=True, tool="ostrel", input_name=None,
                       default_nettype=True, strip_locations=False):
        """The Verilog of the module's designs (docs/Semantics.md); raises
        `OstrelError` with the diagnostics when the export fails. `top` is
        the name of the unit exported as the root, or a list of names (the
        designs' roots by default); `header` the line naming `tool` and
        `input_name` (by default the file of the module's location);
        `default_nettype` the net type lines; `strip_locations` leaves out
        the location comments."""
        options = self._export_options(top, header, tool, input_name,
                                       default_nettype, strip_locations)
        pieces = []
        callback = StringCallback(lambda text, _: pieces.append(bytes(text)))
        with self.ctx._diagnostics() as diagnostics:
            result = self.lib.ostrelExportVerilogWithOptions(
                self.handle, ctypes.byref(options), callback, None)
        if not result.value:
            raise OstrelError("cannot export the module to Verilog", diagnostics)
        return b"".join(pieces).decode(errors="replace")

    def export_split_verilog(self, directory, top=None, header=True, tool="ostrel",
                             input_name=None, default_nettype=True,
                             strip_locations=False):
        """Writes each module to `<module>.sv` in `directory`, created when
        missing, and their names in compile order to `filelist.f` there;
        the keywords are those of `export_verilog`. Raises `OstrelError`
        with the diagnostics when the export fails, and writes nothing."""
        options = self._export_options(top, header, tool, input_name,
                                       default_nettype, strip_locations)
        path = os.fsencode(directory)
        if not path:
            raise ValueError("no directory to export to")
        with self.ctx._diagnostics() as diagnostics:
            result = self.lib.ostrelExportSplitVerilog(
                self.handle, MlirStringRef.of(path), ctypes.byref(options))
        if not result.value:
            raise OstrelError("cannot export the module to Verilog", diagnostics)

    def add_design(self, name):
        body = self.lib.mlirModuleGetBody(self.handle)
        op = _built(self.lib.ostrelDesignOpCreate(self.ctx.loc, body, MlirStringRef.of(name)), name)
        return Design(self, op)


def _built(op, what):
    if not op.ptr:
        raise OstrelError(f"cannot build {what!r}")
    return op


class Value:
    """A value of a module: an operation's result or a block argument."""

    def __init__(self, module, handle):
        self.module, self._handle, self._epoch = module, handle, module._epoch

    @property
    def handle(self):
        self.module._check(self._epoch)
        return self._handle

    @property
    def type(self):
        return Type(self.module.ctx, self.module.lib.mlirValueGetType(self.handle))

    def __eq__(self, other):
        return (isinstance(other, Value) and other.module is self.module
                and other._handle.ptr == self._handle.ptr)

    def __hash__(self):
        return hash((id(self.module), self._handle.ptr))


class Op:
    """An operation, with its inner name when it defines one; the builders
    of values append their operations at the end of its body."""

    def __init__(self, design, op):
        if design is not self:
            self.design = design
        self.module, self.lib = design.module, design.module.lib
        self._op, self._epoch = op, self.module._epoch

    @property
    def op(self):
        self.module._check(self._epoch)
        return self._op

    @property
    def name(self):
        return str(self.lib.ostrelOperationGetInnerName(self.op))

    def result(self, index=0):
        op = self.op
        if not 0 <= index < self.lib.mlirOperationGetNumResults(op):
            raise IndexError(f"no result {index}")
        return Value(self.module, self.lib.mlirOperationGetResult(op, index))

    def body(self):
        return self.lib.ostrelOperationGetBodyBlock(self.op)

    def _owned(self, thing, kind):
        """Whether `thing`, a wrapper of kind `kind`, is of this module."""
        if not isinstance(thing, kind):
            raise TypeError(f"expected {'an' if kind is Op else 'a'} "
                            f"{kind.__name__}, not {type(thing).__name__}")
        if thing.module.ctx is not self.module.ctx:
            raise ValueError(f"the {kind.__name__.lower()} belongs to another context")
        if thing.module is not self.module:
            raise ValueError(f"the {kind.__name__.lower()} belongs to another module")
        return thing

    def _value(self, value):
        return self._owned(value, Value).handle

    def _type(self, type_):
        return self.module.ctx._type(type_)

    def _operation(self, op):
        return self._owned(op, Op).op

    def _build(self, fn, *args, named=None):
        """Calls builder `fn` at the end of this operation's body."""
        loc = self.module.ctx.loc
        if named is None:
            return _built(fn(loc, self.body(), *args), fn.__name__)
        return _built(fn(self.design.names, loc, self.body(),
                         MlirStringRef.of(named), *args), named)

    def _result(self, fn, *args):
        return Op(self.design, self._build(fn, *args)).result()

    def read(self, ref):
        """The value of a port reference, read here."""
        return self._result(self.lib.ostrelPortReadOpCreate, self._value(ref))

    def write(self, ref, value):
        self._build(self.lib.ostrelPortWriteOpCreate, self._value(ref), self._value(value))

    def get_port(self, scope, port):
        """The reference to `port` (a `Port` of the unit `scope` is an
        instance of) through the scope reference `scope`."""
        return self._result(self.lib.ostrelGetPortOpCreate, self._value(scope),
                            self._operation(port))

    # Combinational logic and registers, on signless integers.

    def constant(self, value, type_):
        """`arith.constant`: `value` (from -2**(w-1) to 2**w - 1) as an
        integer of `type_`, of width w."""
        handle = self._type(type_)
        width = type_.width
        if width is None:
            raise ValueError(f"{type_} is no integer type")
        if not isinstance(value, int) or not -(1 << (width - 1)) <= value < (1 << width):
            raise ValueError(f"{value!r} does not fit in {type_}")
        bits = value & ((1 << width) - 1)
        if width <= 64:
            attr = self.lib.mlirIntegerAttrGet(handle, bits - (1 << 64) if bits >> 63 else bits)
        else:
            attr = self.lib.mlirAttributeParseGet(self.module.ctx.handle,
                                                  MlirStringRef.of(f"{bits} : {type_}"))
        return self._result(self.lib.ostrelArithConstantOpCreate, attr)

    def cmpi(self, predicate, lhs, rhs):
        """`arith.cmpi predicate, lhs, rhs` (`predicate` one of
        `CMPI_PREDICATES`): an `i1`."""
        if predicate not in CMPI_PREDICATES:
            raise ValueError(f"no comparison {predicate!r}; the comparisons are "
                             + ", ".join(CMPI_PREDICATES))
        return self._result(self.lib.ostrelArithCmpIOpCreate, CMPI_PREDICATES.index(predicate),
                            self._value(lhs), self._value(rhs))

    def select(self, condition, true_value, false_value):
        """`arith.select`: `true_value` where the `i1` `condition` is 1."""
        return self._result(self.lib.ostrelArithSelectOpCreate, self._value(condition),
                            self._value(true_value), self._value(false_value))

    def reg(self, d, clock, reset=None, init=None, name=None, asynchronous=False):
        """`quon.reg d, clock`: `d` one rising edge of `clock` later; with
        `reset` and `init` (given together), `init` after an edge at which
        the `i1` `reset` is 1. With `asynchronous`, the reset is
        asynchronous: `init`, which must be a constant, as soon as and while
        `reset` is 1. `name` is a hint for the register's name."""
        if asynchronous and (reset is None or init is None):
            raise ValueError("an asynchronous reset needs a reset and an init")
        none = MlirValue()
        build = self.lib.quonAsyncResetRegOpCreate if asynchronous else self.lib.quonRegOpCreate
        return self._result(
            build, self._value(d), self._value(clock),
            none if reset is None else self._value(reset),
            none if init is None else self._value(init), MlirStringRef.of(name or ""))


def _binary_builder(kind, name):
    def build(self, lhs, rhs):
        return self._result(self.lib.ostrelArithBinaryOpCreate, kind,
                            self._value(lhs), self._value(rhs))
    build.__name__ = build.__qualname__ = name
    build.__doc__ = f"`arith.{name} lhs, rhs` of two integers of one type."
    return build


def _cast_builder(kind, name):
    def build(self, value, type_):
        return self._result(self.lib.ostrelArithCastOpCreate, kind, self._value(value),
                            self._type(type_))
    build.__name__ = build.__qualname__ = name
    build.__doc__ = (f"`arith.{name}` of `value` to the integer type `type_`, "
                     f"{'narrower' if name == 'trunci' else 'wider'} than its own.")
    return build


for _kind, _name in enumerate(BINARY_OPS):
    setattr(Op, _name, _binary_builder(_kind, _name))
for _kind, _name in enumerate(CAST_OPS):
    setattr(Op, _name, _cast_builder(_kind, _name))


class Design(Op):
    """An `ostrel.design` with the namespace its inner names come from."""

    def __init__(self, module, op):
        self.module = module
        super().__init__(self, op)
        self._names = self.lib.brellInnerSymbolNamespaceCreate(op)
        module._namespaces.append(self._names)

    @property
    def design(self):
        return self

    @property
    def names(self):
        self.op
        return self._names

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
    """A class or container: ports, wires, instances, methods, logic."""

    def add_port(self, direction, name, type_, display=None):
        """A port `"in"` or `"out"`; its display name is `name` by default."""
        if direction not in ("in", "out"):
            raise ValueError(f"a port is \"in\" or \"out\", not {direction!r}")
        shown = MlirStringRef.of(name if display is None else display)
        return Port(self.design, self._build(
            self.lib.ostrelPortOpCreate, IN if direction == "in" else OUT,
            self._type(type_), shown, named=name))

    def add_wire(self, name, type_):
        """An input wire: its reference and the value coming out of it."""
        wire = Op(self.design, self._build(self.lib.ostrelInputWireOpCreate, self._type(type_),
                                           MlirStringRef.of(""), named=name))
        return wire.result(0), wire.result(1)

    def add_instance(self, name, unit):
        return Instance(self.design, self._build(self.lib.ostrelInstanceOpCreate,
                                                 self._operation(unit), named=name), unit)

    def add_path(self, instances):
        ops = _array(MlirOperation, [self._operation(i) for i in instances])
        return self._result(self.lib.ostrelPathOpCreate, len(ops), ops)

    def add_method(self, name, inputs, results, arg_names):
        fn_type = self.module.ctx.function_type(inputs, results)
        # The array copies the references, not the bytes they point into:
        # `names` keeps those alive until the call has copied them.
        names = [MlirStringRef.of(a) for a in arg_names]
        args = _array(MlirStringRef, names)
        return Method(self.design, self._build(self.lib.ostrelMethodOpCreate, fn_type.handle,
                                               len(args), args, named=name))


class Port(Op):
    """A port declaration; `ref` is its reference inside its unit, `type`
    the type of the data it carries."""

    @property
    def ref(self):
        return self.result()

    @property
    def type(self):
        return Type(self.module.ctx, self.lib.ostrelPortRefTypeGetPortType(self.ref.type.handle))


class Instance(Op):
    """An instance of `unit`; `port(p, where)` reaches one of the unit's
    ports."""

    def __init__(self, design, op, unit):
        super().__init__(design, op)
        self.unit = unit

    @property
    def scope(self):
        """The scope reference to the instance."""
        return self.result()

    def port(self, port, where):
        """The reference to `port` through this instance, made in `where`."""
        return where.get_port(self.scope, port)


class Method(Op):
    """A method; `args` are its entry block's arguments."""

    @property
    def args(self):
        body = self.body()
        return [Value(self.module, self.lib.mlirBlockGetArgument(body, i))
                for i in range(self.lib.mlirBlockGetNumArguments(body))]

    def call(self, method, operands):
        """The results of a call of `method` placed in this method."""
        values = _array(MlirValue, [self._value(v) for v in operands])
        op = Op(self.design, self._build(self.lib.ostrelCallOpCreate, self._operation(method),
                                         len(values), values))
        return [op.result(i) for i in range(self.lib.mlirOperationGetNumResults(op.op))]

    def ret(self, values):
        handles = [self._value(v) for v in values]
        self._build(self.lib.ostrelReturnOpCreate, len(handles), _array(MlirValue, handles))
