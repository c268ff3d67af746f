"""Fixtures of the Python package's tests: the built velora tool, whose
output the package must equal, and the repository's examples.

The tests run against a build folder: PYTHONPATH names the built package,
VELORA_LIBRARY the built engine, VELORA_TOOL the built tool and
VELORA_SOURCE_DIR the repository (tests/CMakeLists.txt sets all four).
"""

import importlib
import os
import subprocess
import sys
from pathlib import Path

import pytest

SOURCE_DIR = Path(os.environ.get("VELORA_SOURCE_DIR", Path(__file__).resolve().parents[2]))
EXAMPLES = SOURCE_DIR / "examples"
TOOL = os.environ.get("VELORA_TOOL", "velora")

# The sanitizer build runs Python with the sanitizers' runtime preloaded;
# some measurements mean nothing there.
SANITIZED = "libasan" in os.environ.get("LD_PRELOAD", "")


def require_module(name, package):
    """Imports the module `name`, from the Debian package `package`, for a
    test that needs it. Without it the test is skipped, but fails under CI
    (CI set, and not "false" or "0"): there scripts/setup installs it."""
    if os.environ.get("CI", "") in ("", "false", "0"):
        return pytest.importorskip(name, reason=f"{name} is not installed (Debian package {package})")
    try:
        return importlib.import_module(name)
    except ImportError:
        pytest.fail(f"{name} cannot be imported, and CI runs every test: scripts/setup installs it "
                    f"with the Debian package {package}")


def run_tool(arguments, input_bytes=b"", check=True):
    """Runs the velora tool; returns the finished process (stdout bytes)."""
    result = subprocess.run([TOOL, *map(str, arguments)], input=input_bytes, capture_output=True)
    if check and result.returncode != 0:
        raise AssertionError(f"velora {arguments} failed: {result.stderr.decode(errors='replace')}")
    return result


def run_python(arguments, **options):
    """Runs Debian's python3 with the same package and library as the tests."""
    return subprocess.run([sys.executable, *map(str, arguments)], capture_output=True, **options)


@pytest.fixture
def write_table(tmp_path):
    """Writes a table text to a file and returns its path."""
    def write(text, name="table.vlt"):
        path = tmp_path / name
        path.write_bytes(text.encode() if isinstance(text, str) else text)
        return path

    return write
