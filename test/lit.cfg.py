# -*- Python -*-

import os

import lit.formats
from lit.llvm import llvm_config

config.name = "OSTREL"
config.test_format = lit.formats.ShTest(not llvm_config.use_lit_shell)
config.suffixes = [".mlir", ".c", ".test"]
config.excludes = ["Inputs", "CMakeLists.txt", "lit.cfg.py", "lit.site.cfg.py"]
config.test_source_root = os.path.dirname(__file__)
config.test_exec_root = os.path.join(config.ostrel_obj_root, "test")

config.substitutions.append(("%PATH%", config.environment["PATH"]))
config.substitutions.append(("%ostrel_src_root", config.ostrel_src_root))
config.substitutions.append(("%ostrel_obj_root", config.ostrel_obj_root))

llvm_config.use_default_substitutions()

# A FileCheck variable lives until the next CHECK-LABEL unless its name
# starts with `$`, so one case's captures cannot satisfy the next case.
config.environment["FILECHECK_OPTS"] = "-enable-var-scope"

tool_dirs = [config.ostrel_tools_dir, config.llvm_tools_dir]
llvm_config.add_tool_substitutions(
    ["FileCheck", "not", "count", "split-file"], [config.llvm_tools_dir])
llvm_config.add_tool_substitutions(["ostrel-capi-test", "ostrel-capi-translation-test",
                                    "ostrel-capi-contexts-test", "ostrel-capi-logic-test",
                                    "ostrel-lsp-server", "ostrel-reduce"],
                                   [config.ostrel_tools_dir])

# The fuzz targets, in a build with OSTREL_BUILD_FUZZERS.
if os.path.exists(os.path.join(config.ostrel_tools_dir, "ostrel-text-fuzzer")):
    config.available_features.add("fuzzers")
    llvm_config.add_tool_substitutions(
        ["ostrel-text-fuzzer", "ostrel-bytecode-fuzzer", "ostrel-mutate-fuzzer"],
        [config.ostrel_tools_dir])
    llvm_config.add_tool_substitutions(["ostrel-lsp-fuzzer"],
                                       [config.ostrel_tools_dir])

# Round trips have one mechanism: the roundtrip/ suite, which runs
# ostrel-roundtrip on every .mlir file here (each split of it, and its
# canonicalised form) and checks that the custom print is a fixed point and
# that the generic form and bytecode read back to it. A new test file is
# covered by being added; `ostrel-opt` in RUN lines is the plain driver,
# without MLIR's --verify-roundtrip.
llvm_config.add_tool_substitutions(["ostrel-opt", "ostrel-translate"],
                                   tool_dirs)

# The Verilog tools the exported designs are checked with: Icarus Verilog
# simulates them, Verilator lints them and Yosys synthesises them, each with
# the options the export promises to satisfy.
import shutil
verilog_tools = {
    "iverilog": [("%iverilog", "iverilog -g2012"), ("%vvp", "vvp -n")],
    "verilator": [("%verilator-lint",
                   "verilator --lint-only -Wall -Wno-DECLFILENAME -Wno-UNUSED")],
    "yosys": [("%yosys", "yosys -q")],
}
for tool, substitutions in verilog_tools.items():
    if shutil.which(tool):
        config.available_features.add(tool)
        config.substitutions.extend(substitutions)

# A host project configured against an installed tree, with the compilers
# and linker of this build.
config.substitutions.append(("%cmake", '"%s"' % config.cmake_command))
host_cmake = [
    '"%s"' % config.cmake_command,
    '-G "%s"' % config.cmake_generator,
    '-DCMAKE_MAKE_PROGRAM="%s"' % config.cmake_make_program,
    '-DCMAKE_C_COMPILER="%s"' % config.host_c_compiler,
    '-DCMAKE_CXX_COMPILER="%s"' % config.host_cxx_compiler,
    '-DCMAKE_EXE_LINKER_FLAGS="%s"' % config.host_linker_flags,
]
config.substitutions.append(("%host-cmake", " ".join(host_cmake)))

# The shared C API library, loaded by a C program linked against it and by
# the Python example through ctypes; the interpreter is not instrumented, so
# only a build without sanitizers can load it.
config.substitutions.append(("%host-cc", '"%s"' % config.host_c_compiler))
config.substitutions.append(("%mlir_include_dir", config.mlir_include_dir))
if not config.ostrel_sanitized:
    config.available_features.add("shared-capi")
