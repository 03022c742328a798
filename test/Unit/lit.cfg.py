# -*- Python -*-

# The GoogleTest binaries of unittests/ (every `*-tests` executable of
# <build>/unittests), run through lit so that one lit summary counts them
# together with the other tests.

import os

import lit.formats

config.name = "OSTREL-Unit"
config.suffixes = []
config.test_source_root = os.path.join(config.ostrel_obj_root, "unittests")
config.test_exec_root = config.test_source_root
config.test_format = lit.formats.GoogleTest(".", "-tests")

# The sanitizer builds report through the environment of the binaries.
for var in ["ASAN_OPTIONS", "ASAN_SYMBOLIZER_PATH", "UBSAN_OPTIONS",
            "TSAN_OPTIONS", "TSAN_SYMBOLIZER_PATH"]:
    if var in os.environ:
        config.environment[var] = os.environ[var]
