"""Compile errors, processing errors, the engine's warnings and the work
limit, each as the velora tool reports them."""

import re
import warnings

import pytest
import velora

from conftest import run_python, run_tool

TWO_ERRORS = "'cat' > 'dog' strore(x)\n'a' > 'b'\n'c' > frob(1)\n"


def check_errors(path):
    """(line, column, text) of each error `velora --check` shows."""
    result = run_tool(["--check", "-t", path], check=False)
    pattern = re.compile(r"^.*:(\d+):(\d+): error: (.*)$")
    return [(int(m[1]), int(m[2]), m[3]) for m in map(pattern.match, result.stderr.decode().splitlines()) if m]


def test_compile_errors_are_those_of_the_check(write_table):
    path = write_table(TWO_ERRORS)
    expected = check_errors(path)
    assert len(expected) == 2
    for load in (lambda: velora.Table(TWO_ERRORS), lambda: velora.Table.from_file(path)):
        with pytest.raises(velora.TableError) as caught:
            load()
        assert caught.value.errors == expected
        line, column, text = expected[0]
        assert f"{line}:{column}: {text}" in str(caught.value)


def test_a_table_that_fails_raises_the_engines_message():
    table = velora.Table("begin > excl(1)\n'a' > 'b'\n")
    with pytest.raises(velora.ProcessingError) as caught:
        table.convert("abc")
    assert caught.value.number == 50
    assert "removes all active groups" in caught.value.text
    # The table serves the next call as if nothing had happened.
    with pytest.raises(velora.ProcessingError):
        table.convert(b"abc")


def test_messages_of_a_run_that_goes_on_are_warnings(write_table):
    text = "'a' > decr(n) 'b'\n"
    table = velora.Table(text)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        assert table.convert("aa") == run_tool(["-t", write_table(text), "-"], b"aa").stdout.decode()
    texts = [str(w.message) for w in caught if issubclass(w.category, velora.VeloraWarning)]
    assert texts and all("cannot decr" in t for t in texts)


def test_message_texts_are_formatted_as_the_engine_does(write_table):
    # Arithmetic overflow reports a text pair (19), a text, a character and
    # a text (20), and a store's name (6); the run goes on.
    text = "'a' > store(n) '1999999999' endstore add(n) '1' out(n)\n"
    table = velora.Table(text)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        output = table.convert(b"a\n")
    tool = run_tool(["-t", write_table(text), "-"], b"a\n")
    assert output == tool.stdout
    shown = [re.sub(r"^velora: (warning: )?", "", line) for line in tool.stderr.decode().splitlines()]
    assert [str(w.message) for w in caught] == shown
    assert shown == ["Arithmetic: overflow in group 1", "1999999999 + 1", "contents of store n unchanged"]


def test_load_warnings_come_once(recwarn):
    warnings.simplefilter("always")
    table = velora.Table("'a' > out(never)\n")
    table.convert("a")
    table.convert("a")
    texts = [str(w.message) for w in recwarn.list if issubclass(w.category, velora.VeloraWarning)]
    assert texts == ["WARNING: Store never used but never stored into"]


def test_limit_stops_a_long_run_as_the_tool_does(write_table, tmp_path):
    text = "'a' > 'b'\n"
    data = b"a" * 2_000_000
    table = velora.Table(text)
    with pytest.raises(velora.LimitError) as caught:
        table.convert(data, limit=1)
    tool = run_tool(["-t", write_table(text), "--limit", "1", "-"], data, check=False)
    assert tool.returncode == 1
    assert f"stopped at table line {caught.value.line} after 1 million units" in tool.stderr.decode()
    assert isinstance(caught.value, velora.ProcessingError)
    # Without the limit, and with one large enough, the same table finishes.
    assert table.convert(data) == b"b" * 2_000_000
    assert table.convert(data, limit=1000) == b"b" * 2_000_000
    with pytest.raises(ValueError):
        table.convert(data, limit=0)


def test_a_missing_table_file_is_an_os_error(tmp_path):
    with pytest.raises(FileNotFoundError):
        velora.Table.from_file(tmp_path / "missing.vlt")


# A table that works for minutes inside one call of the engine (each "a"
# goes round 900,000 times), interrupted as a notebook's "interrupt" or
# Ctrl-C would; prints how the call ended.
INTERRUPTED = """
import os, signal, threading, velora
table = velora.Table("'a' > 'a' incr(n) ifneq(n) '900000' back(1) else store(n) '0' endstore endif\\n")
threading.Timer(0.5, os.kill, (os.getpid(), signal.SIGINT)).start()
try:
    table.convert("a" * 1000)
except KeyboardInterrupt:
    print("interrupted;", table.convert("b"))
"""


def test_ctrl_c_stops_a_table_that_never_ends():
    result = run_python(["-c", INTERRUPTED], timeout=60)
    assert result.returncode == 0, result.stderr
    assert result.stdout.decode().strip() == "interrupted; b"
