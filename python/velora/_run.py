"""One run of a table on a borrowed handle: input pushed piece by piece
with VelMultiProcessBuffer, output written where the run's output object
says (see _output).

After each piece the output is drained while it comes back filling the
whole buffer, so the engine never keeps more than a buffer's worth of
unread input: memory stays flat for an input of any size.
"""

from __future__ import annotations

import ctypes

from . import _library as lib
from ._errors import LimitError
from ._handles import Handle
from ._output import MemoryOutput, StreamOutput
from ._reports import UNITS_PER_LIMIT_CALL, Reports, progress_callback

# Type names for checkers only: importing typing would add to every
# program's start.
TYPE_CHECKING = False
if TYPE_CHECKING:
    from typing import Union

    Output = Union[MemoryOutput, StreamOutput]


class Run:
    """Feeds input to a handle and hands its output to `output`."""

    def __init__(self, handle: Handle, output: Output, reports: Reports, interruptible: bool) -> None:
        self._handle = handle
        self._output = output
        self._reports = reports
        self._length = ctypes.c_int32()
        self._completed = False
        # The progress callback counts the work for a limit, and on the main
        # thread it is where Ctrl-C can stop the run.
        self._follows = reports.limit is not None or interruptible
        if self._follows:
            lib.engine.VelSetProgressCallback(handle.value, progress_callback, UNITS_PER_LIMIT_CALL)

    def close(self) -> None:
        """Removes what the run set on the handle."""
        if self._follows:
            lib.engine.VelSetProgressCallback(self._handle.value, lib.DebugCallback(), 0)

    def feed(self, address: int | None, length: int, last: bool) -> None:
        """Gives the engine `length` bytes at `address`, the last input when
        `last` is set; returns once the engine wants more input."""
        result, filled = self._call(address, length, last)
        while (result == 0 and filled) or result == lib.MORE_OUTPUT_WAITING:
            result, filled = self._call(None, 0, last)
        self._completed = result == lib.COMPLETED

    def finish(self) -> None:
        """Ends the input, unless the last piece did, and writes the last of
        the output."""
        if not self._completed:
            self.feed(None, 0, True)
        self._output.finish()

    def _call(self, address: int | None, length: int, last: bool) -> tuple[int, bool]:
        """One call of the engine; its result, and whether it filled the
        output area (then more output may wait)."""
        area, room = self._output.area()
        self._length.value = room
        result = lib.engine.VelMultiProcessBuffer(
            self._handle.value, address, length, 1 if last else 0, area, ctypes.byref(self._length)
        )
        if result < 0:
            raise self._failure()
        if self._length.value > 0:
            self._output.commit(self._length.value)
        return result, self._length.value == room

    def _failure(self) -> BaseException:
        reports = self._reports
        if reports.interrupted:
            return KeyboardInterrupt()
        if reports.limit_line is not None:
            failure = reports.failure_report()
            number = failure.number if failure and failure.number is not None else 110
            return LimitError(number, reports.limit_line, reports.limit or 0)
        return reports.processing_error()
