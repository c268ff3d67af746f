"""The C interface of libvelora.so.1, declared for ctypes.

The library is found as the dynamic loader finds any other (the installed
libvelora1 package), or at the path in the environment variable
VELORA_LIBRARY (a build tree). ctypes releases the GIL for every foreign
call, so a long conversion lets other Python threads run.
"""

from __future__ import annotations

import ctypes
import os

TableHandle = ctypes.c_void_p

ErrorCallback = ctypes.CFUNCTYPE(
    ctypes.c_ssize_t, ctypes.c_uint16, ctypes.c_uint16, ctypes.c_ssize_t, ctypes.POINTER(ctypes.c_int32)
)
CompileErrorCallback = ctypes.CFUNCTYPE(
    ctypes.c_int32, ctypes.c_char_p, ctypes.c_int32, ctypes.c_int32, ctypes.c_char_p
)
DebugCallback = ctypes.CFUNCTYPE(ctypes.c_int32, TableHandle, ctypes.c_int32)
MessageBoxHandler = ctypes.CFUNCTYPE(ctypes.c_int32, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int32)

MB_ICONINFORMATION = 0x40
IDOK = 1

# Result codes of the calls used here.
LOADED = 0
LOADED_BINARY = 1
TABLE_HAS_ERRORS = -2
MORE_OUTPUT_WAITING = 2
COMPLETED = 1

_SIGNATURES = {
    "VelLoadTable": (ctypes.c_int32, [ctypes.c_char_p, ctypes.POINTER(TableHandle)]),
    "VelLoadTableFromBufferWithErrorCallback": (
        ctypes.c_int32,
        [ctypes.c_char_p, ctypes.POINTER(TableHandle), CompileErrorCallback],
    ),
    "VelReinitializeTable": (ctypes.c_int32, [TableHandle]),
    "VelUnloadTable": (ctypes.c_int32, [TableHandle]),
    "VelSetErrorCallBack": (ctypes.c_int32, [TableHandle, ErrorCallback]),
    "VelSetUTF8Encoding": (ctypes.c_int32, [TableHandle, ctypes.c_uint8]),
    "VelMultiProcessBuffer": (
        ctypes.c_int32,
        [TableHandle, ctypes.c_void_p, ctypes.c_int32, ctypes.c_int32, ctypes.c_void_p,
         ctypes.POINTER(ctypes.c_int32)],
    ),
    "VelSetProgressCallback": (ctypes.c_int32, [TableHandle, DebugCallback, ctypes.c_int32]),
    "VelSetMessageBoxHandler": (None, [MessageBoxHandler]),
}


def _load() -> ctypes.CDLL:
    name = os.environ.get("VELORA_LIBRARY") or "libvelora.so.1"
    try:
        library = ctypes.CDLL(name)
    except OSError as error:
        raise ImportError(
            f"velora needs the Velora engine {name}: install the libvelora1 package, "
            f"or set VELORA_LIBRARY to the library's path ({error})"
        ) from error
    for function, (result, arguments) in _SIGNATURES.items():
        call = getattr(library, function)
        call.restype = result
        call.argtypes = arguments
    return library


engine = _load()
