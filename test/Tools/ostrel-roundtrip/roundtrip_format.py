# A lit test format that turns every `.mlir` test of the suite into a
# round-trip test: `ostrel-roundtrip` reads the file (each split when a RUN
# line uses --split-input-file) and checks, for every input that parses and
# verifies, that the custom print is a fixed point and that the generic form
# and the bytecode read back to the same custom print and, strictly, to the
# same IR (as the fuzz targets check it). A new test file is covered by being
# added; it needs no RUN line of its own for this.
#
# The tests are named `Tools/ostrel-roundtrip/<path of the test file>`; run one with
#   lit <build>/test --filter 'ostrel-roundtrip/Dialect/Core/design.mlir'

import os
import re

import lit.formats.base
import lit.Test
import lit.util

# Directories that hold no test inputs of their own.
_SKIPPED_DIRS = {"Inputs", "Output", "ostrel-roundtrip"}
_RUN_LINE = re.compile(r"^\s*//\s*RUN:(.*)$", re.MULTILINE)
_XFAIL = re.compile(r"^\s*//\s*XFAIL:\s*\*\s*$", re.MULTILINE)


class RoundTripFormat(lit.formats.base.TestFormat):
    def __init__(self, tool):
        self.tool = tool

    def getTestsInDirectory(self, testSuite, path_in_suite, litConfig,
                            localConfig):
        root = testSuite.getSourcePath(())
        # The tests are named after this folder, then the file's own path.
        self.prefix_length = len(path_in_suite)
        for dirpath, dirnames, filenames in os.walk(root):
            dirnames[:] = sorted(d for d in dirnames
                                 if d not in _SKIPPED_DIRS
                                 and not d.startswith("."))
            for filename in sorted(filenames):
                if not filename.endswith(".mlir"):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, filename), root)
                yield lit.Test.Test(testSuite,
                                    path_in_suite + tuple(rel.split(os.sep)),
                                    localConfig)

    def execute(self, test, litConfig):
        # The name is <this folder>/<path>: the file itself is <path>.
        source = test.suite.getSourcePath(
            test.path_in_suite[self.prefix_length:])
        with open(source, encoding="utf-8", errors="replace") as f:
            text = f.read()
        command = [self.tool, "--strict"]
        if any("split-input-file" in run for run in _RUN_LINE.findall(text)):
            command.append("--split-input-file")
        command.append(source)
        try:
            out, err, code = lit.util.executeCommand(
                command, timeout=litConfig.maxIndividualTestTime)
        except lit.util.ExecuteCommandTimeoutException:
            return lit.Test.Result(lit.Test.TIMEOUT, "timed out")
        output = "$ " + " ".join(command) + "\n" + out + err
        # A known fault, marked `XFAIL: *` in the file, is expected to fail
        # here too.
        if _XFAIL.search(text):
            return lit.Test.Result(
                lit.Test.XFAIL if code != 0 else lit.Test.XPASS, output)
        if code != 0:
            return lit.Test.Result(lit.Test.FAIL, output)
        # A file of error cases only has nothing to round-trip.
        if re.search(r": 0 checked, \d+ skipped, 0 failed$", out,
                     re.MULTILINE):
            return lit.Test.Result(lit.Test.UNSUPPORTED, output)
        return lit.Test.Result(lit.Test.PASS, output)
