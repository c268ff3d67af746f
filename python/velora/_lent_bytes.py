"""The bytes of a caller's buffer, lent to the engine where they lie.

Any object with the buffer protocol that is one contiguous block (bytes,
bytearray, a memoryview of one, an mmap, also one opened ACCESS_READ) is
read by the engine in place: an input of a gigabyte costs no copy and no
memory of its own. The buffer stays exported while it is lent, so the
object cannot be resized or closed under the engine (Python refuses with
BufferError); a bytes object, which cannot change, is simply kept.
"""

from __future__ import annotations

import ctypes

TYPE_CHECKING = False
if TYPE_CHECKING:
    from typing import Any


class _PyBuffer(ctypes.Structure):
    """The C API's Py_buffer (stable since Python 3.11)."""

    _fields_ = [
        ("buf", ctypes.c_void_p),
        ("obj", ctypes.c_void_p),
        ("len", ctypes.c_ssize_t),
        ("itemsize", ctypes.c_ssize_t),
        ("readonly", ctypes.c_int),
        ("ndim", ctypes.c_int),
        ("format", ctypes.c_char_p),
        ("shape", ctypes.c_void_p),
        ("strides", ctypes.c_void_p),
        ("suboffsets", ctypes.c_void_p),
        ("internal", ctypes.c_void_p),
    ]


# PyBUF_SIMPLE: one contiguous block of bytes, read only; an exporter
# that cannot give that raises BufferError.
_SIMPLE = 0

_python = ctypes.pythonapi
_get_buffer = _python.PyObject_GetBuffer
_get_buffer.restype = ctypes.c_int
_get_buffer.argtypes = [ctypes.py_object, ctypes.POINTER(_PyBuffer), ctypes.c_int]
_release_buffer = _python.PyBuffer_Release
_release_buffer.restype = None
_release_buffer.argtypes = [ctypes.POINTER(_PyBuffer)]

_libc = ctypes.CDLL(None)
_find_byte = _libc.memchr
_find_byte.restype = ctypes.c_void_p
_find_byte.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_size_t]

_LINE_FEED = 10
_CARRIAGE_RETURN = 13


def bytes_address(data: bytes) -> int:
    """The address of a bytes object's own buffer (no copy is made)."""
    return ctypes.cast(ctypes.c_char_p(data), ctypes.c_void_p).value or 0


class LentBytes:
    """The bytes of `data` for the length of a ``with`` block: their
    `address` and `size`. An object whose buffer is not one block (a
    memoryview with steps), or that has none, is lent as ``bytes(data)``,
    a copy made here."""

    def __init__(self, data: Any) -> None:
        self._bytes: bytes | None = None
        self._view: _PyBuffer | None = None
        if type(data) is not bytes:
            view = _PyBuffer()
            try:
                _get_buffer(data, ctypes.byref(view), _SIMPLE)
            except (BufferError, TypeError):
                data = bytes(data)
            else:
                self._view = view
                self.address: int = view.buf or 0
                self.size: int = view.len
                return
        # A bytes object cannot change, so it needs no holding.
        self._bytes = data
        self.address = bytes_address(data)
        self.size = len(data)

    def first_line_end_is_crlf(self) -> bool:
        """Whether the first line feed of the bytes follows a carriage
        return (False when there is none)."""
        if self._bytes is not None:
            index = self._bytes.find(b"\n")
            return index > 0 and self._bytes[index - 1] == _CARRIAGE_RETURN
        found = _find_byte(self.address, _LINE_FEED, self.size) if self.size else None
        if not found or found == self.address:
            return False
        return ctypes.c_ubyte.from_address(found - 1).value == _CARRIAGE_RETURN

    def release(self) -> None:
        if self._view is not None:
            _release_buffer(ctypes.byref(self._view))
            self._view = None
        self._bytes = None

    def __enter__(self) -> "LentBytes":
        return self

    def __exit__(self, *exception: object) -> None:
        self.release()
