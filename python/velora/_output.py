"""Where a run's output goes: the two places a Run hands the engine as its
output area.

MemoryOutput gathers all of it in one growing buffer that the engine
writes into directly, for convert; StreamOutput passes each piece on
through a write function in the input's line-end style, for files and
streams, using the handle's own buffer.
"""

from __future__ import annotations

import ctypes
import mmap

from ._handles import OUTPUT_CAPACITY, Handle
from ._line_ends import LineEnds

TYPE_CHECKING = False
if TYPE_CHECKING:
    from typing import Callable


# The least free room a call is given; the buffer doubles to keep it.
MINIMUM_ROOM = 1 << 16
# The engine takes an output size as a signed 32-bit number.
MOST_ROOM = 1 << 30

# The C API's own way to build a bytes object of a size known only at the
# end: make it unfilled, write into it while nothing else can see it, and
# cut it to its length with _PyBytes_Resize (which needs the only reference,
# so the object is held as a bare pointer until it is done).
_python = ctypes.pythonapi
_new_bytes = _python.PyBytes_FromStringAndSize
_new_bytes.restype = ctypes.c_void_p
_new_bytes.argtypes = [ctypes.c_void_p, ctypes.c_ssize_t]
_resize_bytes = _python._PyBytes_Resize
_resize_bytes.restype = ctypes.c_int
_resize_bytes.argtypes = [ctypes.POINTER(ctypes.c_void_p), ctypes.c_ssize_t]
_release_reference = _python.Py_DecRef
_release_reference.restype = None
_release_reference.argtypes = [ctypes.c_void_p]
# Where a bytes object's bytes start: its fixed part ends with them (and
# counts their terminator).
_BYTES_OFFSET = bytes.__basicsize__ - 1

# A buffer of at least this size is asked to be backed by huge pages: the
# engine's output then takes one page fault per 2 MiB instead of one per
# 4 KiB, which is a good part of a large convert's time. The C library maps
# a block this large on its own, so the advice reaches nothing else and
# ends with the block.
HUGE_BUFFER = 32 << 20
_HUGE_PAGE_ADVICE = getattr(mmap, "MADV_HUGEPAGE", None)
_PAGE = mmap.PAGESIZE
_libc = ctypes.CDLL(None)
_advise = _libc.madvise
_advise.restype = ctypes.c_int
_advise.argtypes = [ctypes.c_void_p, ctypes.c_size_t, ctypes.c_int]


def _advise_huge_pages(address: int, size: int) -> None:
    """Asks for huge pages for the whole pages within [address, address +
    size); only advice, so a system without them simply ignores it."""
    if _HUGE_PAGE_ADVICE is None or size < HUGE_BUFFER:
        return
    start = (address + _PAGE - 1) & ~(_PAGE - 1)
    end = (address + size) & ~(_PAGE - 1)
    if end > start:
        _advise(start, end - start, _HUGE_PAGE_ADVICE)


class MemoryOutput:
    """The whole output of a run in memory: the engine writes it straight
    into the bytes object that becomes the result, made four times the
    input's size (the system gives pages only as they are written) and
    doubled when it fills."""

    def __init__(self, input_size: int) -> None:
        self._capacity = 4 * input_size + MINIMUM_ROOM
        self._pointer = ctypes.c_void_p(_new_bytes(None, self._capacity))
        self._used = 0
        self._advise()

    def area(self) -> tuple[int, int]:
        """The address and size of the free room for the next call."""
        if self._capacity - self._used < MINIMUM_ROOM:
            self._resize(2 * self._capacity)
        room = min(self._capacity - self._used, MOST_ROOM)
        return (self._pointer.value or 0) + _BYTES_OFFSET + self._used, room

    def _resize(self, size: int) -> None:
        # On failure the object is freed, the pointer cleared and
        # MemoryError raised.
        _resize_bytes(ctypes.byref(self._pointer), size)
        self._capacity = size
        if size > self._used:
            self._advise()

    def _advise(self) -> None:
        if self._pointer.value:
            _advise_huge_pages(self._pointer.value + _BYTES_OFFSET, self._capacity)

    def commit(self, length: int) -> None:
        self._used += length

    def finish(self) -> None:
        pass

    def close(self) -> None:
        """Frees the buffer of a run that gives no result."""
        if self._pointer.value:
            _release_reference(self._pointer)
            self._pointer = ctypes.c_void_p()

    def result(self, line_ends: LineEnds) -> bytes:
        """The output, in the line-end style of the input."""
        self._resize(self._used)
        data = ctypes.cast(self._pointer, ctypes.py_object).value
        self.close()  # `data` now holds the only reference
        return line_ends.output(data) + line_ends.finish()

    def text(self, line_ends: LineEnds, encoding: str, errors: str) -> str:
        """The output decoded, in the line-end style of the input."""
        return self.result(line_ends).decode(encoding, errors)


class StreamOutput:
    """Each piece of output written as it comes. With `lends_views`, a
    piece that needs no change is written as a view of the handle's buffer
    (for files of our own, whose write is done with it when it returns);
    otherwise as bytes of its own."""

    def __init__(self, handle: Handle, line_ends: LineEnds, write: Callable[[bytes], object],
                 lends_views: bool = False) -> None:
        self._view = memoryview(handle.output) if lends_views else None
        # The map is never resized, so its address holds for the run.
        self._address = ctypes.addressof(ctypes.c_char.from_buffer(handle.output))
        self._line_ends = line_ends
        self._write = write

    def area(self) -> tuple[int, int]:
        return self._address, OUTPUT_CAPACITY

    def commit(self, length: int) -> None:
        piece = self._view[:length] if self._view is not None else ctypes.string_at(self._address, length)
        shown = self._line_ends.output(piece)
        if shown:
            self._write(shown)

    def finish(self) -> None:
        rest = self._line_ends.finish()
        if rest:
            self._write(rest)
        if self._view is not None:
            self._view.release()
