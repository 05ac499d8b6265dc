"""The kit library and its C declarations, as ctypes takes them."""

from __future__ import annotations

import ctypes
import os
import struct
import sys

# pluconv_kit.h's version: a library of another major one, or of an older
# minor one that lacks the options' later fields, is refused.
VERSION_MAJOR = 1
VERSION_MINOR = 1

COMPLETED, FILE_FAILED, WRONG_SCALE_TYPE, REPORTED, DIFFERS = range(5)
TO_BINARY, TO_SCALE_TEXT, FROM_SCALE_TEXT = range(3)
INPUT_FORMATS = {"source": 0, "csv": 1}
# A CSV's separator as pluconv_options.csv_separator takes it; None finds it.
SEPARATORS = {None: 0, ",": ord(","), ";": ord(";"), "\t": ord("\t"), "tab": ord("\t")}
ENCODINGS = {"windows-1251": 0, "utf-8": 1, "auto": 2}
SEVERITIES = ("note", "warning", "error")
RECORD_PLU, RECORD_COMMAND = range(2)
DIFFERENCE_KINDS = ("command changed", "command added", "command removed", "record changed",
                    "record added", "record removed", "order changed")
FIELD_COUNT = 15
ERROR_PATH_SIZE = 1024
ERROR_REASON_SIZE = 512


class Error(ctypes.Structure):
    _fields_ = [("code", ctypes.c_int), ("operation", ctypes.c_char * 16),
                ("path", ctypes.c_char * ERROR_PATH_SIZE),
                ("reason", ctypes.c_char * ERROR_REASON_SIZE)]


class Diagnostic(ctypes.Structure):
    _fields_ = [("severity", ctypes.c_int), ("kind", ctypes.c_int), ("kind_name", ctypes.c_char_p),
                ("line", ctypes.c_size_t), ("column", ctypes.c_size_t),
                ("offset", ctypes.c_size_t), ("field", ctypes.c_char_p),
                ("message", ctypes.c_char_p), ("path", ctypes.c_char_p)]


DiagnosticCallback = ctypes.CFUNCTYPE(None, ctypes.POINTER(Diagnostic), ctypes.c_void_p)


class Options(ctypes.Structure):
    _fields_ = [("size", ctypes.c_size_t), ("conversion", ctypes.c_int),
                ("scale_type", ctypes.c_int), ("input_format", ctypes.c_int),
                ("csv_separator", ctypes.c_int), ("encoding", ctypes.c_int),
                ("strict", ctypes.c_int), ("force", ctypes.c_int),
                ("on_diagnostic", DiagnosticCallback), ("user", ctypes.c_void_p),
                ("csv_decimal_comma", ctypes.c_int), ("allow_empty", ctypes.c_int)]


class Record(ctypes.Structure):
    _fields_ = [("kind", ctypes.c_int), ("operation", ctypes.c_int), ("offset", ctypes.c_size_t),
                ("pluno", ctypes.c_long), ("item_code", ctypes.c_char * 40),
                ("text", ctypes.c_char * 85), ("price", ctypes.c_long),
                ("field3", ctypes.c_uint), ("field5", ctypes.c_uint), ("field6", ctypes.c_uint),
                ("field7", ctypes.c_uint), ("field8", ctypes.c_uint), ("field9", ctypes.c_uint),
                ("field10", ctypes.c_long), ("flags", ctypes.c_uint)]


class Difference(ctypes.Structure):
    _fields_ = [("kind", ctypes.c_int), ("stretch", ctypes.c_size_t), ("pluno", ctypes.c_long),
                ("occurrence", ctypes.c_size_t), ("fields", ctypes.c_ulong),
                ("a", ctypes.POINTER(Record)), ("b", ctypes.POINTER(Record))]


DifferenceCallback = ctypes.CFUNCTYPE(None, ctypes.POINTER(Difference), ctypes.c_void_p)

ErrorPointer = ctypes.POINTER(Error)
SIGNATURES = {
    "pluconv_version": (ctypes.c_int, []),
    "pluconv_result_text": (ctypes.c_char_p, [ctypes.c_int]),
    "pluconv_field_name": (ctypes.c_char_p, [ctypes.c_int]),
    "pluconv_convert": (ctypes.c_int, [ctypes.POINTER(Options), ctypes.c_char_p, ctypes.c_char_p,
                                       ErrorPointer]),
    "pluconv_convert_buffer": (ctypes.c_int, [
        ctypes.POINTER(Options), ctypes.c_char_p, ctypes.c_size_t,
        ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(ctypes.c_size_t), ErrorPointer]),
    "pluconv_free": (None, [ctypes.c_void_p]),
    "pluconv_check": (ctypes.c_int, [ctypes.POINTER(Options), ctypes.c_char_p, ErrorPointer]),
    "pluconv_check_buffer": (ctypes.c_int, [ctypes.POINTER(Options), ctypes.c_char_p,
                                            ctypes.c_size_t, ErrorPointer]),
    "pluconv_binary_open": (ctypes.c_void_p, [ctypes.POINTER(Options), ctypes.c_char_p,
                                              ErrorPointer]),
    "pluconv_binary_open_buffer": (ctypes.c_void_p, [ctypes.POINTER(Options), ctypes.c_char_p,
                                                     ctypes.c_size_t, ErrorPointer]),
    "pluconv_binary_next": (ctypes.c_int, [ctypes.c_void_p, ctypes.POINTER(Record),
                                           ErrorPointer]),
    "pluconv_binary_result": (ctypes.c_int, [ctypes.c_void_p]),
    "pluconv_binary_close": (None, [ctypes.c_void_p]),
    "pluconv_diff": (ctypes.c_int, [ctypes.POINTER(Options), ctypes.c_char_p, ctypes.c_char_p,
                                    DifferenceCallback, ctypes.c_void_p, ErrorPointer]),
    "pluconv_diff_buffer": (ctypes.c_int, [ctypes.POINTER(Options), ctypes.c_char_p,
                                           ctypes.c_size_t, ctypes.c_char_p, ctypes.c_size_t,
                                           DifferenceCallback, ctypes.c_void_p, ErrorPointer]),
}


def _candidates() -> list:
    """Where the library is looked for: next to the package, then by name on
    the system's path. Its soname, not the development files' unversioned name."""
    here = os.path.dirname(os.path.abspath(__file__))
    if sys.platform == "win32":
        width = "win64" if struct.calcsize("P") == 8 else "win32"
        return [os.path.join(here, width, "pluconv-kit.dll"), "pluconv-kit.dll"]
    name = "libpluconv-kit.1.dylib" if sys.platform == "darwin" else "libpluconv-kit.so.1"
    return [os.path.join(here, name), name]


def _load() -> ctypes.CDLL:
    failures = []
    for candidate in _candidates():
        if os.path.isabs(candidate) and not os.path.exists(candidate):
            continue
        try:
            library = ctypes.CDLL(candidate)
            break
        except OSError as error:
            failures.append(str(error))
    else:
        raise ImportError("the pluconv kit library was not found (%s)"
                          % "; ".join(failures or _candidates()))
    for name, (result, arguments) in SIGNATURES.items():
        function = getattr(library, name)
        function.restype = result
        function.argtypes = arguments
    version = library.pluconv_version()
    if version // 10000 != VERSION_MAJOR or version // 100 % 100 < VERSION_MINOR:
        raise ImportError("the pluconv kit library is of version %d.%d, this package needs "
                          "%d.%d or a later %d.x" % (version // 10000, version // 100 % 100,
                                                   VERSION_MAJOR, VERSION_MINOR, VERSION_MAJOR))
    return library


# Loaded once, as the package is imported.
lib = _load()
