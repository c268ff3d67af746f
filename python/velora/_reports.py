"""What the engine reports during a load or a run, collected per thread.

The engine reports through callbacks on the thread that made the call:
the error callback of a handle (a message number and its argument), the
compile-error callback of a load (text, line and column) and the
process-wide message box hook (the formatted text of messages that come
before a handle has an error callback, such as a load's warnings). Each
callback hands its report to the collection that the calling thread has
open. The callbacks never raise: an exception cannot cross the engine.
"""

from __future__ import annotations

import signal
import sys
import threading
import warnings
from collections import namedtuple
from contextlib import contextmanager

from . import _library as lib
from ._errors import ProcessingError, VeloraWarning
from ._messages import cleaned, decoded, format_message, is_error, number_of_plain_text

# Messages that only say that a call failed.
_GENERIC_FAILURES = frozenset({70, 72, 81, 84, 91, 97, 110, 131})


TYPE_CHECKING = False
if TYPE_CHECKING:
    from typing import Iterator


class Report(namedtuple("Report", "number error text")):
    """One message: its `number` (None for a formatted text the catalogue
    cannot name), whether it is an `error`, and its `text`."""

    __slots__ = ()

    @property
    def generic(self) -> bool:
        """Whether it only says that a call failed; the report that says
        why comes before it."""
        return self.number in _GENERIC_FAILURES


class Reports:
    """The reports of one load or run, and the state of its work limit."""

    def __init__(self, limit: int | None = None) -> None:
        self.messages: list[Report] = []
        self.compile_errors: list[tuple[int, int, str]] = []
        self.limit = limit
        self.limit_calls = 0
        self.limit_line: int | None = None
        self.interrupted = False

    def warn(self, skip_last_error: bool = False, stacklevel: int = 4) -> None:
        """Issues every message as a VeloraWarning, but for the generic
        failures and, with `skip_last_error`, the error that is raised."""
        raised = self.failure_report() if skip_last_error else None
        for report in self.messages:
            if report is raised or report.generic:
                continue
            warnings.warn(report.text, VeloraWarning, stacklevel=stacklevel)

    def failure_report(self) -> Report | None:
        """The report that says why a call failed: the last error that is
        not a generic failure, else the last report of all."""
        for report in reversed(self.messages):
            if report.error and not report.generic:
                return report
        return self.messages[-1] if self.messages else None

    def processing_error(self) -> ProcessingError:
        report = self.failure_report()
        if report is None:
            return ProcessingError(110, "the table failed while processing")
        return ProcessingError(report.number if report.number is not None else 110, report.text)


_thread = threading.local()


def _current() -> Reports | None:
    stack = getattr(_thread, "stack", None)
    return stack[-1] if stack else None


@contextmanager
def collecting(limit: int | None = None) -> Iterator[Reports]:
    """Collects what the engine reports on this thread while the block runs."""
    reports = Reports(limit)
    stack = getattr(_thread, "stack", None)
    if stack is None:
        stack = _thread.stack = []
    stack.append(reports)
    try:
        yield reports
    finally:
        stack.pop()


@lib.ErrorCallback
def error_callback(number, _extra, argument, _data):
    try:
        reports = _current()
        if reports is not None:
            reports.messages.append(Report(number, is_error(number), cleaned(format_message(number, argument))))
    except BaseException:  # nothing may cross the engine
        pass
    return 0


@lib.CompileErrorCallback
def compile_error_callback(message, line, column, _again):
    try:
        reports = _current()
        if reports is not None:
            reports.compile_errors.append((line, column + 1, cleaned(decoded(message))))
    except BaseException:
        pass
    return 0


@lib.MessageBoxHandler
def message_box_hook(text, caption, style):
    try:
        reports = _current()
        shown = cleaned(decoded(text))
        if reports is not None:
            number = number_of_plain_text(shown)
            reports.messages.append(Report(number, not style & lib.MB_ICONINFORMATION, shown))
        else:
            sys.stderr.write(f"{decoded(caption)}: {decoded(text)}")
    except BaseException:
        pass
    return lib.IDOK


@lib.DebugCallback
def progress_callback(_handle, line):
    """Called once per million units of work: stops the run at the limit's
    last call, or once Ctrl-C has been pressed (see catching_interrupts)."""
    try:
        reports = _current()
        if reports is None:
            return 1
        if reports.interrupted:
            return 0
        if reports.limit is None:
            return 1
        reports.limit_calls += 1
        if reports.limit_calls < reports.limit:
            return 1
        reports.limit_line = line
        return 0
    except BaseException:  # nothing may cross the engine
        return 1


@contextmanager
def catching_interrupts(reports: Reports) -> Iterator[bool]:
    """While the block runs on the main thread, Ctrl-C only marks `reports`
    as interrupted (Python runs its handler when the engine next calls
    progress_callback, which then stops the run); afterwards it is raised
    as KeyboardInterrupt. Yields whether interrupts are caught: not on other
    threads, nor where a program has its own SIGINT handler."""
    caught = (
        threading.current_thread() is threading.main_thread()
        and signal.getsignal(signal.SIGINT) is signal.default_int_handler
    )
    if not caught:
        yield False
        return

    def mark(_signal_number, _frame):
        reports.interrupted = True

    signal.signal(signal.SIGINT, mark)
    try:
        yield True
    finally:
        signal.signal(signal.SIGINT, signal.default_int_handler)
    if reports.interrupted:
        raise KeyboardInterrupt


UNITS_PER_LIMIT_CALL = 1_000_000

lib.engine.VelSetMessageBoxHandler(message_box_hook)
