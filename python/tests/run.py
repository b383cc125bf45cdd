"""Runs pytest on the files named; a run that collects no test fails (pytest's exit code 5)."""
import sys

import pytest

code = pytest.main(["-q", "-p", "no:cacheprovider", *sys.argv[1:]])
if code == pytest.ExitCode.NO_TESTS_COLLECTED:
    print("no tests collected: the test files hold no test, or none was found", file=sys.stderr)
    code = 1
sys.exit(int(code))
