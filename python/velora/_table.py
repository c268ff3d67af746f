"""velora.Table: a compiled change table and the ways to run it."""

from __future__ import annotations

import ctypes
import io
import os
import stat
from codecs import getincrementaldecoder

from ._lent_bytes import LentBytes, bytes_address
from ._errors import ProcessingError
from ._handles import PIECE, Handle, HandlePool
from ._line_ends import LineEnds
from ._output import MemoryOutput, StreamOutput
from ._reports import catching_interrupts, collecting
from ._run import Run

# Type names for checkers only: importing typing would add to every
# program's start.
TYPE_CHECKING = False
if TYPE_CHECKING:
    from mmap import mmap
    from typing import IO, Any, Callable, Iterator, Union, overload

    from ._run import Output

    PathLike = Union[str, "os.PathLike[str]"]
    Progress = Callable[[float], object]
    # One piece of input: its address and length, whether it is the last,
    # and the share of the input read with it (None when the size is not
    # known).
    Piece = tuple[Union[int, None], int, bool, Union[float, None]]
else:

    def overload(function):
        return function


# The first line end of a file is looked for in reads of this size.
SCAN = 1 << 16

# Text goes in and out as UTF-8; bytes that are no UTF-8 survive the
# round trip as lone surrogates instead of raising.
_ENCODING = "utf-8"
_ERRORS = "surrogateescape"


def _memory_pieces(base: int, total: int) -> Iterator[Piece]:
    if total == 0:
        yield None, 0, True, 1.0
        return
    for start in range(0, total, PIECE):
        end = min(start + PIECE, total)
        yield base + start, end - start, end == total, end / total


def _stream_pieces(readable: IO[Any], line_ends: LineEnds, size: int | None,
                   handle: Handle) -> Iterator[Piece]:
    """The pieces of a stream: read into the handle's input buffer when the
    stream reads into buffers (binary files), else as it reads."""
    if isinstance(readable, io.TextIOBase) or not hasattr(readable, "readinto"):
        yield from _read_pieces(readable, line_ends, size)
        return
    buffer = handle.input
    view = memoryview(buffer)
    # The buffer never changes size, so its address holds for the run.
    address = ctypes.addressof(ctypes.c_char.from_buffer(buffer))
    done = 0
    while count := readable.readinto(view):
        if not line_ends.known:
            line_ends.observe(bytes(view[:count]))
        done += count
        yield address, count, False, (min(done / size, 1.0) if size else None)
    view.release()
    yield None, 0, True, 1.0


def _read_pieces(readable: IO[Any], line_ends: LineEnds, size: int | None) -> Iterator[Piece]:
    done = 0
    while True:
        chunk = readable.read(PIECE)
        if not chunk:
            break
        chunk = chunk.encode(_ENCODING, _ERRORS) if isinstance(chunk, str) else bytes(chunk)
        line_ends.observe(chunk)
        done += len(chunk)
        yield bytes_address(chunk), len(chunk), False, (min(done / size, 1.0) if size else None)
        del chunk
    yield None, 0, True, 1.0


def _first_line_end_is_crlf(path: PathLike) -> bool:
    with open(path, "rb") as file:
        previous = b""
        while chunk := file.read(SCAN):
            index = chunk.find(b"\n")
            if index >= 0:
                return (chunk[index - 1 : index] if index > 0 else previous) == b"\r"
            previous = chunk[-1:]
    return False


def _regular_file_size(stream: IO[Any]) -> int | None:
    try:
        info = os.fstat(stream.fileno())
    except (AttributeError, OSError, ValueError, io.UnsupportedOperation):
        return None
    return info.st_size if stat.S_ISREG(info.st_mode) else None


class _TextWriter:
    """Writes output bytes to a text stream as UTF-8 text; a character
    split between two pieces of output is written whole with the second,
    and bytes left incomplete at the end are written by `finish`."""

    def __init__(self, writable: io.TextIOBase) -> None:
        self._writable = writable
        self._decoder = getincrementaldecoder(_ENCODING)(_ERRORS)

    def write(self, data: bytes) -> object:
        return self._writable.write(self._decoder.decode(data))

    def finish(self) -> None:
        rest = self._decoder.decode(b"", True)
        if rest:
            self._writable.write(rest)


def _stream_input(readable: IO[Any], line_ends: LineEnds) -> Callable[[Handle], Iterator[Piece]]:
    size = _regular_file_size(readable)
    return lambda handle: _stream_pieces(readable, line_ends, size, handle)


def _stream_output(line_ends: LineEnds, write: Callable[[bytes], object],
                   lends_views: bool = False) -> Callable[[Handle], Output]:
    return lambda handle: StreamOutput(handle, line_ends, write, lends_views)


def _checked_limit(limit: int | None) -> int | None:
    if limit is None:
        return None
    if isinstance(limit, bool) or not isinstance(limit, int) or not 0 < limit < 2**31:
        raise ValueError(f"limit must be a positive number of millions of units of work, not {limit!r}")
    return limit


class Table:
    """A compiled change table.

    ``Table(source, utf8=False)`` compiles the table text `source` (str,
    taken as UTF-8, or bytes); ``Table.from_file(path)`` reads a table
    file, text or byte-form. A table that does not compile raises
    TableError. With ``utf8=True`` the input is processed as UTF-8, as with
    the velora tool's ``-u``.

    Every conversion is one run of the table from a fresh state, as one run
    of ``velora -t TABLE`` is, and gives the bytes that run writes. A Table
    may be used from several threads at once; the engine works without the
    GIL. It pickles as its source and options, so it can be sent to other
    processes (multiprocessing, Dask, Spark).
    """

    def __init__(self, source: str | bytes, *, utf8: bool = False, name: str = "<table>") -> None:
        if isinstance(source, str):
            source = source.encode(_ENCODING, _ERRORS)
        elif not isinstance(source, bytes):
            source = bytes(source)
        self._source = source
        self._utf8 = bool(utf8)
        self._name = name
        self._pool = HandlePool(source, self._utf8, name)

    @classmethod
    def from_file(cls, path: PathLike, *, utf8: bool = False) -> "Table":
        """Reads and compiles the table file at `path` (text or byte-form)."""
        with open(path, "rb") as file:
            source = file.read()
        return cls(source, utf8=utf8, name=os.fspath(path))

    @property
    def source(self) -> bytes:
        """The table's source: its text, or its byte form."""
        return self._source

    @property
    def utf8(self) -> bool:
        """Whether input is processed as UTF-8."""
        return self._utf8

    @property
    def binary(self) -> bool:
        """Whether the table declares binary mode (bytes pass as they are,
        line ends included)."""
        return self._pool.binary

    @property
    def name(self) -> str:
        """The name the table's messages use: its file, or "<table>"."""
        return self._name

    @overload
    def convert(self, data: str, *, progress: Progress | None = None, limit: int | None = None) -> str: ...

    @overload
    def convert(self, data: bytes | bytearray | memoryview | mmap, *, progress: Progress | None = None,
                limit: int | None = None) -> bytes: ...

    def convert(self, data, *, progress=None, limit=None):
        """Runs the table over `data`: str in, str out (UTF-8); bytes in,
        bytes out. Any buffer of one block (bytearray, memoryview, an mmap
        of a file) is read where it lies, without a copy, and cannot be
        resized or closed until the call returns.

        `progress`, when given, is called with the share of the input read
        (0.0 to 1.0) as the run goes on. `limit` stops a table that has done
        that many million units of work without finishing (the tool's
        ``--limit``) with LimitError. A table that fails raises
        ProcessingError; the engine's other messages become VeloraWarnings.
        """
        text = isinstance(data, str)
        with LentBytes(data.encode(_ENCODING, _ERRORS) if text else data) as lent:
            output = MemoryOutput(lent.size)
            try:
                pieces = _memory_pieces(lent.address, lent.size)
                self._run(lambda handle: pieces, lambda handle: output, progress, limit)
                line_ends = LineEnds(self.binary)
                line_ends.settle(not self.binary and lent.first_line_end_is_crlf())
                return output.text(line_ends, _ENCODING, _ERRORS) if text else output.result(line_ends)
            finally:
                output.close()

    def convert_file(self, source: PathLike, destination: PathLike, *, progress: Progress | None = None,
                     limit: int | None = None) -> None:
        """Runs the table over the file `source` and writes the file
        `destination` (replacing it), in pieces: memory stays flat for a
        file of any size. `progress` and `limit` are as for convert."""
        if os.path.exists(destination) and os.path.samefile(source, destination):
            raise ValueError(f"{os.fspath(source)!r} is both the input and the output")
        line_ends = LineEnds(self.binary)
        if not self.binary:
            line_ends.settle(_first_line_end_is_crlf(source))
        with open(source, "rb") as readable, open(destination, "wb") as writable:
            pieces = _stream_input(readable, line_ends)
            self._run(pieces, _stream_output(line_ends, writable.write, lends_views=True), progress, limit)

    def convert_stream(self, readable: IO[Any], writable: IO[Any], *, progress: Progress | None = None,
                       limit: int | None = None) -> None:
        """Runs the table over what `readable` gives (its ``read``) and writes
        the output to `writable` (its ``write``), in pieces, at flat memory.
        Binary streams carry bytes; a text stream is read or written as
        UTF-8 text. The share given to `progress` is known only for a
        regular file; otherwise it is called once, with 1.0, at the end."""
        text = _TextWriter(writable) if isinstance(writable, io.TextIOBase) else None
        write = text.write if text else writable.write
        line_ends = LineEnds(self.binary)
        self._run(_stream_input(readable, line_ends), _stream_output(line_ends, write), progress, limit)
        if text:
            text.finish()

    def _run(self, pieces_for: Callable[[Handle], Iterator[Piece]], output_for: Callable[[Handle], Output],
             progress: Progress | None, limit: int | None) -> None:
        """Runs the table on a borrowed handle over the pieces `pieces_for`
        gives, the output going to what `output_for` makes for that handle."""
        limit = _checked_limit(limit)
        handle = self._pool.acquire()
        try:
            with collecting(limit) as reports, catching_interrupts(reports) as interruptible:
                run = Run(handle, output_for(handle), reports, interruptible)
                try:
                    for address, length, last, share in pieces_for(handle):
                        run.feed(address, length, last)
                        if progress is not None and share is not None:
                            progress(share)
                    run.finish()
                finally:
                    run.close()
        except ProcessingError:
            reports.warn(skip_last_error=True)
            raise
        finally:
            self._pool.release(handle)
        reports.warn()

    def close(self) -> None:
        """Frees the engine's handles; the table cannot be used afterwards."""
        self._pool.close()

    def __enter__(self) -> "Table":
        return self

    def __exit__(self, *exception: object) -> None:
        self.close()

    def __del__(self) -> None:
        pool = getattr(self, "_pool", None)
        if pool is not None:
            try:
                pool.close()
            except Exception:
                pass

    def __reduce__(self):
        return (_restore, (self._source, self._utf8, self._name))

    def __repr__(self) -> str:
        options = ", utf8=True" if self._utf8 else ""
        return f"<velora.Table {self._name}{options}>"


def _restore(source: bytes, utf8: bool, name: str) -> Table:
    return Table(source, utf8=utf8, name=name)
