"""Engine handles of one change table: loading them, and lending them to
one call at a time.

A handle serves one call at a time, so each call borrows a handle of its
own from the table's pool and gives it back when it ends; threads that
convert at once each get one, loaded from the same source. A handle given
back is reset with VelReinitializeTable, which starts its next run as a
fresh load would, except that the predefined stores (velcurrentdate and
the like) then read as empty: a table whose source names one of them gets
a freshly loaded handle for every call, as each run of the tool does.
"""

from __future__ import annotations

import ctypes
import mmap
import os
import threading

from . import _library as lib
from ._errors import TableError
from ._reports import collecting, compile_error_callback, error_callback

# Input is handed to the engine in pieces of this size.
PIECE = 1 << 20
# Enough output room for most pieces of input without the engine keeping
# unread input for the next call.
OUTPUT_CAPACITY = 4 << 20

_PREDEFINED_STORE_PREFIXES = (b"velcurrent", b"velversion")


class Handle:
    """A loaded handle, with the buffers its runs over files and streams
    read into and the engine writes into; they last as long as the handle,
    so runs one after another allocate nothing."""

    __slots__ = ("value", "output", "_input")

    def __init__(self, value: int) -> None:
        self.value = value
        # Mapped, not allocated: the system gives its pages only as the
        # engine writes them, so a run with little output touches little.
        self.output = mmap.mmap(-1, OUTPUT_CAPACITY)
        self._input: bytearray | None = None

    @property
    def input(self) -> bytearray:
        """A buffer of PIECE bytes, made when first needed."""
        if self._input is None:
            self._input = bytearray(PIECE)
        return self._input


def _load_by_name(source: bytes, handle: lib.TableHandle) -> int:
    """Loads a byte-form table (its zero bytes cannot travel in a text)
    through a private file that is removed again at once."""
    import tempfile  # only byte-form tables need it; it is slow to import

    descriptor, path = tempfile.mkstemp(suffix=".vlt", prefix="velora-")
    try:
        with os.fdopen(descriptor, "wb") as file:
            file.write(source)
        return lib.engine.VelLoadTable(os.fsencode(path), ctypes.byref(handle))
    finally:
        os.unlink(path)


def load_handle(source: bytes, utf8: bool, table_name: str, warn: bool) -> tuple[Handle, bool]:
    """Loads `source`; returns the handle and whether the table is binary.
    Raises TableError when it does not load; with `warn`, the load's
    notices become warnings."""
    handle = lib.TableHandle()
    with collecting() as reports:
        if b"\0" in source:
            result = _load_by_name(source, handle)
        else:
            result = lib.engine.VelLoadTableFromBufferWithErrorCallback(
                source, ctypes.byref(handle), compile_error_callback
            )
    loaded = result in (lib.LOADED, lib.LOADED_BINARY) and handle.value
    if warn:
        reports.warn(stacklevel=5)
    if not loaded:
        errors = reports.compile_errors or [
            (0, 0, report.text) for report in reports.messages if report.error and not report.generic
        ]
        raise TableError(errors, table_name)
    lib.engine.VelSetErrorCallBack(handle, error_callback)
    if utf8:
        lib.engine.VelSetUTF8Encoding(handle, 1)
    return Handle(handle.value), result == lib.LOADED_BINARY


class HandlePool:
    """The handles of one table that no call is using."""

    def __init__(self, source: bytes, utf8: bool, table_name: str) -> None:
        self._source = source
        self._utf8 = utf8
        self._table_name = table_name
        lowered = source.lower()
        self.reusable = not any(prefix in lowered for prefix in _PREDEFINED_STORE_PREFIXES)
        self._lock = threading.Lock()
        self._free: list[Handle] = []
        self._closed = False
        first, self.binary = load_handle(source, utf8, table_name, warn=True)
        self._free.append(first)

    def acquire(self) -> Handle:
        with self._lock:
            if self._closed:
                raise ValueError("the table is closed")
            if self._free:
                return self._free.pop()
        handle, _binary = load_handle(self._source, self._utf8, self._table_name, warn=False)
        return handle

    def release(self, handle: Handle) -> None:
        """Takes a handle back after a call, ready for the next one; a handle
        that cannot start afresh (after a fatal error) is unloaded."""
        keep = self.reusable and lib.engine.VelReinitializeTable(handle.value) == 0
        with self._lock:
            if keep and not self._closed:
                self._free.append(handle)
                return
        lib.engine.VelUnloadTable(handle.value)

    def close(self) -> None:
        with self._lock:
            self._closed = True
            free, self._free = self._free, []
        for handle in free:
            lib.engine.VelUnloadTable(handle.value)
