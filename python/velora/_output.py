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
from typing import Callable

from ._handles import OUTPUT_CAPACITY, Handle
from ._line_ends import LineEnds


# The least free room a call is given; the buffer grows to keep it.
MINIMUM_ROOM = 1 << 16
# The engine takes an output size as a signed 32-bit number.
MOST_ROOM = 1 << 30
# Outputs expected above this size go to an anonymous memory map, whose
# pages the system gives, zeroed, only as the engine writes them (a
# bytearray would be zeroed whole first); smaller ones to a bytearray.
MAPPED_SIZE = 1 << 20


def _mapping(size: int) -> mmap.mmap:
    return mmap.mmap(-1, size)


class MemoryOutput:
    """The whole output of a run in memory, in one buffer that the engine
    writes into directly. A mapped buffer is made four times the input's
    size, which costs only address space until it is written; either kind
    is replaced by one twice its size when it fills."""

    def __init__(self, input_size: int) -> None:
        size = 4 * input_size + MINIMUM_ROOM
        self._buffer: bytearray | mmap.mmap = _mapping(size) if size > MAPPED_SIZE else bytearray(size)
        self._used = 0

    def area(self) -> tuple[int, int]:
        """The address and size of the free room for the next call."""
        if len(self._buffer) - self._used < MINIMUM_ROOM:
            self._grow()
        # The temporary view lets go of the buffer at once.
        address = ctypes.addressof(ctypes.c_char.from_buffer(self._buffer)) + self._used
        return address, min(len(self._buffer) - self._used, MOST_ROOM)

    def _grow(self) -> None:
        size = 2 * len(self._buffer)
        larger = _mapping(size) if size > MAPPED_SIZE else bytearray(size)
        larger[: self._used] = self._buffer[: self._used]
        self._release()
        self._buffer = larger

    def _release(self) -> None:
        if isinstance(self._buffer, mmap.mmap):
            self._buffer.close()

    def commit(self, length: int) -> None:
        self._used += length

    def finish(self) -> None:
        pass

    def result(self, line_ends: LineEnds) -> bytes:
        """The output, in the line-end style of the input; frees the buffer."""
        data = self._buffer[: self._used]
        self._release()
        return line_ends.output(bytes(data)) + line_ends.finish()

    def text(self, line_ends: LineEnds, encoding: str, errors: str) -> str:
        """The output decoded, in the line-end style of the input; frees the
        buffer."""
        if not line_ends.keeps_line_ends:
            return self.result(line_ends).decode(encoding, errors)
        with memoryview(self._buffer) as view:
            text = str(view[: self._used], encoding, errors)
        self._release()
        return text


class StreamOutput:
    """Each piece of output written as it comes. With `lends_views`, a
    piece that needs no change is written as a view of the handle's buffer
    (for files of our own, whose write is done with it when it returns);
    otherwise as bytes of its own."""

    def __init__(self, handle: Handle, line_ends: LineEnds, write: Callable[[bytes], object],
                 lends_views: bool = False) -> None:
        self._view = memoryview(handle.output).cast("B") if lends_views else None
        self._address = ctypes.addressof(handle.output)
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
