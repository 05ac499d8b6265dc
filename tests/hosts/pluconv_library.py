"""libpluconv loaded the way a Python host loads it: ctypes, with the C signature declared."""

import ctypes


def load_converter(library_path):
    """The export ZARQ_Txt2PLU(sourcePath, binaryPath) -> result code; paths are bytes."""
    convert = ctypes.CDLL(library_path).ZARQ_Txt2PLU  # keeps the library loaded
    convert.argtypes = (ctypes.c_char_p, ctypes.c_char_p)
    convert.restype = ctypes.c_int
    return convert
