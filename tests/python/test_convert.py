"""convert, convert_file, convert_stream and python3 -m velora give the
bytes the velora tool writes for the same table and input."""

import io
import mmap
import re
import tracemalloc

import pytest
import velora

from conftest import EXAMPLES, run_python, run_tool

# Each example with the tool's options; every case is run as bytes, as
# str, and with CR LF line ends.
EXAMPLE_CASES = [
    ("greek-latin", False),
    ("typography", False),
    ("wordcount", False),
    ("mask-names", True),
]

# Small tables that take other roads: a binary table keeps carriage
# returns, a begin section writes output before any input, stores carry
# text to the end of the input, an empty input still runs the begin
# section, output many times the input's size outgrows the buffers made
# for it (also one large enough to be asked for huge pages, moved when it
# grows), and byte-form tables load (one with a zero byte by name).
TABLE_CASES = [
    ("binary", "begin > binary\n'a' > 'b'\n", b"a\r\na\rb\x00\xff", False),
    ("begin output", "begin > 'start' nl\n'x' > 'y'\n", b"xx\nx", False),
    ("store to the end", "'a' > store(s) 'a' endstore\nendfile > out(s) endfile\n", b"banana\n", False),
    ("empty input", "begin > 'only begin'\n", b"", False),
    ("utf8 letters", "begin > utf8\n'\u03b1' > 'a'\n", "\u03b1\u03b2\u03b1\n".encode(), False),
    ("long output", "'a' > 'abcdefghijklmnopqrstuvwxyz'\n", b"a" * 300000 + b"\n", False),
    ("long output of a short input", "'a' > 'abcdefghijklmnopqrstuvwxyz'\n", b"a" * 20000, False),
    ("long output of a large input", "'a' > 'abcdefgh'\n", b"a" * (9 << 20) + b"\n", False),
    ("byte form", bytes.fromhex("FE 61 FD 62 FE"), b"banana\n", False),
    ("byte form with a zero byte", bytes.fromhex("FE 00 FD 62 FE 61 FD 63 FE"), b"banana\n", False),
]


def cases():
    for name, utf8 in EXAMPLE_CASES:
        folder = EXAMPLES / name
        yield pytest.param(folder / f"{name}.vlt", (folder / "input.txt").read_bytes(), utf8, id=name)


@pytest.mark.parametrize("table_path, data, utf8", cases())
def test_examples_equal_the_tool(table_path, data, utf8):
    table = velora.Table.from_file(table_path, utf8=utf8)
    options = ["-u"] if utf8 else []
    for form in (data, data.replace(b"\n", b"\r\n")):
        expected = run_tool(["-t", table_path, *options, "-"], form).stdout
        assert table.convert(form) == expected
        assert table.convert(form.decode()) == expected.decode()
        # Each call starts afresh: the same input gives the same output.
        assert table.convert(form) == expected


@pytest.mark.parametrize("name, text, data, utf8", TABLE_CASES, ids=[c[0] for c in TABLE_CASES])
def test_small_tables_equal_the_tool(name, text, data, utf8, write_table, tmp_path):
    path = write_table(text)
    expected = run_tool(["-t", path, "-"], data).stdout
    table = velora.Table(text, utf8=utf8)
    assert table.convert(data) == expected
    source = tmp_path / "input"
    source.write_bytes(data)
    table.convert_file(source, tmp_path / "output")
    assert (tmp_path / "output").read_bytes() == expected
    written = io.BytesIO()
    table.convert_stream(io.BytesIO(data), written)
    assert written.getvalue() == expected


def test_streams_of_text_and_the_module_command(tmp_path):
    folder = EXAMPLES / "greek-latin"
    table_path = folder / "greek-latin.vlt"
    expected = run_tool(["-t", table_path, folder / "input.txt"]).stdout
    table = velora.Table.from_file(table_path)
    with open(folder / "input.txt", encoding="utf-8") as readable:
        written = io.StringIO()
        table.convert_stream(readable, written)
    assert written.getvalue() == expected.decode()
    command = run_python(["-m", "velora", "-t", table_path, folder / "input.txt"])
    assert command.returncode == 0, command.stderr
    assert command.stdout == expected
    piped = run_python(["-m", "velora", "-t", table_path, "-o", tmp_path / "out"],
                       input=(folder / "input.txt").read_bytes())
    assert piped.returncode == 0, piped.stderr
    assert (tmp_path / "out").read_bytes() == expected


def _mapped(data, tmp_path):
    path = tmp_path / "mapped"
    path.write_bytes(data)
    with open(path, "rb") as file:
        return mmap.mmap(file.fileno(), 0, access=mmap.ACCESS_READ)


# The buffers convert reads where they lie, and one it must copy (a view
# with steps); each must give the bytes of the same input. The view of a
# middle part shows that its start is where reading starts.
BUFFER_FORMS = [
    ("bytearray", lambda data, tmp_path: bytearray(data)),
    ("view of a middle part", lambda data, tmp_path: memoryview(b"xx\r" + data + b"yy")[3:-2]),
    ("read-only map of a file", _mapped),
    ("view with steps", lambda data, tmp_path: memoryview(bytes(b for c in data for b in (c, 0)))[::2]),
]


@pytest.mark.parametrize("make", [form[1] for form in BUFFER_FORMS], ids=[form[0] for form in BUFFER_FORMS])
def test_buffers_convert_as_their_bytes(make, tmp_path):
    folder = EXAMPLES / "greek-latin"
    table = velora.Table.from_file(folder / "greek-latin.vlt")
    data = (folder / "input.txt").read_bytes()
    # A first line end at the very start takes the LF style, whatever
    # byte lies before the part lent.
    for form in (data, data.replace(b"\n", b"\r\n"), b"\n" + data.replace(b"\n", b"\r\n")):
        expected = run_tool(["-t", folder / "greek-latin.vlt", "-"], form).stdout
        buffer = make(form, tmp_path)
        assert table.convert(buffer) == expected
        if isinstance(buffer, mmap.mmap):
            buffer.close()


# What another thread (here the progress callback) might do to the buffer
# while the engine reads it: refused until the call returns, then allowed.
DISTURBANCES = [
    ("closing a map", _mapped, lambda buffer: buffer.close()),
    ("resizing a bytearray", lambda data, tmp_path: bytearray(data), lambda buffer: buffer.clear()),
]


@pytest.mark.parametrize("make, disturb", [d[1:] for d in DISTURBANCES], ids=[d[0] for d in DISTURBANCES])
def test_a_buffer_is_held_while_the_engine_reads_it(make, disturb, tmp_path):
    table = velora.Table("'a' > 'b'\n")
    buffer = make(b"a" * (3 << 20), tmp_path)
    refused = []

    def try_to_disturb(share):
        try:
            disturb(buffer)
        except BufferError:
            refused.append(share)

    assert table.convert(buffer, progress=try_to_disturb) == b"b" * (3 << 20)
    assert len(refused) >= 3
    disturb(buffer)


def test_a_buffer_is_read_where_it_lies(tmp_path):
    # While the engine runs, no block the size of the input is held: the
    # output's is larger, and a copy of the input would be this size.
    table = velora.Table("'a' > 'b'\n")
    size = 2 << 20
    for buffer in (bytearray(b"a" * size), _mapped(b"a" * size, tmp_path)):
        copies = []

        def look(share):
            traces = tracemalloc.take_snapshot().traces
            copies.extend(trace.size for trace in traces if size <= trace.size < 2 * size)

        tracemalloc.start()
        try:
            assert table.convert(buffer, progress=look) == b"b" * size
        finally:
            tracemalloc.stop()
        assert copies == []


def test_text_keeps_bytes_that_are_no_utf8():
    table = velora.Table("'a' > 'b'\n")
    assert table.convert(b"a\xe9a\n".decode("utf-8", "surrogateescape")) == "b\udce9b\n"
    # A text stream gets them too, even as the last bytes of the output.
    written = io.StringIO()
    table.convert_stream(io.BytesIO(b"a\xce"), written)
    assert written.getvalue() == "b\udcce"


def test_progress_reaches_the_whole_input():
    table = velora.Table("'a' > 'b'\n")
    shares = []
    table.convert(b"a" * (3 << 20), progress=shares.append)
    assert shares == sorted(shares) and len(shares) >= 3 and shares[-1] == 1.0


def test_the_same_file_is_refused_as_output(tmp_path):
    path = tmp_path / "both"
    path.write_bytes(b"abc")
    with pytest.raises(ValueError):
        velora.Table("'a' > 'b'\n").convert_file(path, path)
    assert path.read_bytes() == b"abc"


def test_every_call_sees_the_predefined_stores_of_a_fresh_run():
    # A handle reset for its next run reads velcurrentdate as empty; each
    # call must start as a fresh load does, as each run of the tool does.
    table = velora.Table("begin > out(velcurrentdate) ' ' out(velversionmajor)\n")
    for _ in range(3):
        assert re.fullmatch(r"\d\d/\d\d/\d{4} 8", table.convert(""))
