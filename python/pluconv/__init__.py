"""PLU source text, scale text and binary PLU files for weighing scales.

Every function takes a path (str or os.PathLike) or the file's bytes. The
conversions write their output to a path when one is given, else return it
as bytes. Failures raise an Error subclass with the file and the reason.

The forward conversions and the check read PLU source text, or with
input_format="csv" a spreadsheet's CSV: its separator found from the file
unless given (",", ";" or "\t"), its decimal comma always with
decimal_comma=True, else whenever the separator is not ",", and its
encoding found from the file unless given.

A conversion of an input of something that gives nothing, a binary file of
its magic alone or a text of no line, raises ReportedError and writes
nothing, unless allow_empty=True.
"""

from __future__ import annotations

import ctypes
import os
from dataclasses import dataclass
from typing import Callable, Iterator, List, Optional, Tuple, Union

from . import _kit

__all__ = [
    "Command", "Diagnostic", "Difference", "Error", "FileError", "PluRecord", "ReportedError",
    "ScaleTypeError", "Source", "check", "diff", "from_scale_text", "read_binary", "to_binary",
    "to_scale_text", "version",
]

Source = Union[str, "os.PathLike[str]", bytes]


class Error(Exception):
    """A call that failed: `code` is the tool's exit status for it."""

    code = _kit.FILE_FAILED

    def __init__(self, reason: str, path: str = "", operation: str = "") -> None:
        self.reason = reason
        self.path = path
        self.operation = operation
        super().__init__("%s: %s" % (path, reason) if path else reason)


class FileError(Error):
    """A file could not be read or written, or the call's arguments were wrong."""

    code = _kit.FILE_FAILED


class ScaleTypeError(Error):
    """The scale type names no variant of the conversion."""

    code = _kit.WRONG_SCALE_TYPE


class ReportedError(Error):
    """Strict, and the source had warnings; nothing converted from an input of
    something; or a binary PLU file is faulty."""

    code = _kit.REPORTED


_ERRORS = {cls.code: cls for cls in (FileError, ScaleTypeError, ReportedError)}


@dataclass(frozen=True)
class Diagnostic:
    """One thing a conversion tells about its input, as `pluconv check` prints it."""

    severity: str  # "note", "warning" or "error"
    kind: str  # "too-few-commas", ...: stable names
    line: int  # 1-based; 0 for the file as a whole
    column: int  # 1-based byte column
    message: str
    path: str  # "" for bytes
    offset: int = 0
    field: str = ""


@dataclass(frozen=True)
class PluRecord:
    """One PLU of a binary PLU file, its fields as stored."""

    offset: int
    pluno: int
    item_code: str
    text: str  # 28 characters, the filling spaces kept
    price: int  # hundredths
    field3: int
    field5: int
    field6: int
    field7: int
    field8: int
    field9: int
    field10: int
    flags: int  # bit 0 field 11, bit 1 field 12, bit 5 field 13


@dataclass(frozen=True)
class Command:
    """A D command of a binary PLU file: operation 1 (one PLU) or 8 (all)."""

    offset: int
    operation: int
    pluno: int


@dataclass(frozen=True)
class Difference:
    """One way in which file B differs from file A; see pluconv_kit.h."""

    kind: str  # "record changed", "record added", "order changed", "command changed", ...
    stretch: int  # 0 before the first command, n after the n-th
    pluno: int
    occurrence: int
    fields: Tuple[str, ...]  # "record changed": the fields that differ
    a: Union[PluRecord, Command, None]
    b: Union[PluRecord, Command, None]


def version() -> str:
    """The kit library's version, "1.1.0"."""
    number = _kit.lib.pluconv_version()
    return "%d.%d.%d" % (number // 10000, number // 100 % 100, number % 100)


def _text(raw: Optional[bytes]) -> str:
    return raw.decode("utf-8", "replace") if raw else ""


def _raise(error: _kit.Error) -> None:
    raise _ERRORS.get(error.code, Error)(_text(error.reason), _text(error.path),
                                         _text(error.operation))


def _path(source: Union[str, "os.PathLike[str]"]) -> bytes:
    """The path as the kit takes it: UTF-8 on Windows; elsewhere the bytes
    the system names the file by, which need not be valid UTF-8."""
    if os.name == "nt":
        return os.fsdecode(source).encode("utf-8")
    return os.fsencode(source)


def _record(raw: _kit.Record) -> Union[PluRecord, Command]:
    if raw.kind == _kit.RECORD_COMMAND:
        return Command(raw.offset, raw.operation, raw.pluno)
    return PluRecord(raw.offset, raw.pluno, _text(raw.item_code), _text(raw.text), raw.price,
                     raw.field3, raw.field5, raw.field6, raw.field7, raw.field8, raw.field9,
                     raw.field10, raw.flags)


@dataclass(frozen=True)
class _Reading:
    """How a forward conversion or a check reads its input."""

    input_format: str = "source"  # "source" or "csv"
    separator: Optional[str] = None
    decimal_comma: bool = False


class _Call:
    """One call's options and the diagnostics its callback gathers. A host
    exception cannot cross the C library: it is kept and raised after."""

    def __init__(self, conversion: int, scale_type: int, encoding: Optional[str],
                 strict: bool = False, force: bool = False,
                 on_diagnostic: Optional[Callable[[Diagnostic], None]] = None,
                 read_from: str = "", collect: bool = False,
                 reading: Optional[_Reading] = None, allow_empty: bool = False) -> None:
        reading = reading or _Reading()
        if reading.input_format not in _kit.INPUT_FORMATS:
            raise ValueError("input_format must be one of %s" % ", ".join(_kit.INPUT_FORMATS))
        if reading.separator not in _kit.SEPARATORS:
            raise ValueError("separator must be None, ',', ';' or '\\t'")
        if encoding is None:  # the tool's default: a CSV's is found from the file
            encoding = "auto" if reading.input_format == "csv" else "windows-1251"
        if encoding not in _kit.ENCODINGS:
            raise ValueError("encoding must be one of %s" % ", ".join(_kit.ENCODINGS))
        self.diagnostics: List[Diagnostic] = []  # kept when `collect`: a check's result
        self.collect = collect
        self.on_diagnostic = on_diagnostic
        self.read_from = read_from  # the path of a file the package read into memory
        self.raised: Optional[BaseException] = None
        self.callback = _kit.DiagnosticCallback(self._take)  # kept alive for the call
        self.options = _kit.Options(ctypes.sizeof(_kit.Options), conversion, scale_type,
                                    _kit.INPUT_FORMATS[reading.input_format],
                                    _kit.SEPARATORS[reading.separator], _kit.ENCODINGS[encoding],
                                    int(strict), int(force), self.callback, None,
                                    int(reading.decimal_comma), int(allow_empty))
        self.error = _kit.Error()

    def _take(self, pointer, _user) -> None:
        d = pointer.contents
        diagnostic = Diagnostic(_kit.SEVERITIES[d.severity], _text(d.kind_name), d.line,
                                d.column, _text(d.message), _text(d.path) or self.read_from,
                                d.offset, _text(d.field))
        if self.collect:
            self.diagnostics.append(diagnostic)
        if self.on_diagnostic is not None and self.raised is None:
            try:
                self.on_diagnostic(diagnostic)
            except BaseException as raised:  # raised again once the call returns
                self.raised = raised

    def finish(self, result: int, allowed=(_kit.COMPLETED,)) -> int:
        if self.raised is not None:
            raise self.raised
        if result not in allowed:
            _raise(self.error)
        return result


def _convert(conversion: int, scale_type: int, source: Source,
             output: Union[str, "os.PathLike[str]", None], encoding: Optional[str],
             strict: bool, force: bool, on_diagnostic,
             reading: Optional[_Reading] = None, allow_empty: bool = False) -> Optional[bytes]:
    read_from = "" if isinstance(source, (bytes, bytearray)) else os.fsdecode(source)
    call = _Call(conversion, scale_type, encoding, strict, force, on_diagnostic, read_from,
                 reading=reading, allow_empty=allow_empty)
    options = ctypes.byref(call.options)
    error = ctypes.byref(call.error)
    if output is not None:
        if isinstance(source, (bytes, bytearray)):
            raise TypeError("an output path needs a source path; bytes convert to bytes")
        call.finish(_kit.lib.pluconv_convert(options, _path(source), _path(output), error))
        return None
    data = source if isinstance(source, (bytes, bytearray)) else _read(source)
    result_bytes = ctypes.c_void_p()
    size = ctypes.c_size_t()
    result = _kit.lib.pluconv_convert_buffer(options, bytes(data), len(data),
                                                 ctypes.byref(result_bytes), ctypes.byref(size),
                                                 error)
    try:
        call.finish(result)
        return ctypes.string_at(result_bytes.value, size.value) if size.value else b""
    finally:
        _kit.lib.pluconv_free(result_bytes)


def _read(path: Union[str, "os.PathLike[str]"]) -> bytes:
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError as error:
        raise FileError(error.strerror or str(error), os.fsdecode(path), "open") from error


def to_binary(source: Source, output: Union[str, "os.PathLike[str]", None] = None, *,
              input_format: str = "source", separator: Optional[str] = None,
              decimal_comma: bool = False, encoding: Optional[str] = None,
              strict: bool = False, force: bool = False, allow_empty: bool = False,
              on_diagnostic: Optional[Callable[[Diagnostic], None]] = None) -> Optional[bytes]:
    """PLU source text, or a spreadsheet's CSV, to the binary PLU file:
    written to `output`, or returned."""
    return _convert(_kit.TO_BINARY, 0, source, output, encoding, strict, force, on_diagnostic,
                    _Reading(input_format, separator, decimal_comma), allow_empty)


def to_scale_text(source: Source, output: Union[str, "os.PathLike[str]", None] = None, *,
                  scale_type: int = 0, input_format: str = "source",
                  separator: Optional[str] = None, decimal_comma: bool = False,
                  encoding: Optional[str] = None, strict: bool = False, force: bool = False,
                  allow_empty: bool = False,
                  on_diagnostic: Optional[Callable[[Diagnostic], None]] = None) -> Optional[bytes]:
    """PLU source text, or a spreadsheet's CSV, to scale text of type 0 or 1."""
    return _convert(_kit.TO_SCALE_TEXT, scale_type, source, output, encoding, strict, force,
                    on_diagnostic, _Reading(input_format, separator, decimal_comma), allow_empty)


def from_scale_text(source: Source, output: Union[str, "os.PathLike[str]", None] = None, *,
                    strict: bool = False, allow_empty: bool = False,
                    on_diagnostic: Optional[Callable[[Diagnostic], None]] = None
                    ) -> Optional[bytes]:
    """Type-0 scale text back to PLU source text."""
    return _convert(_kit.FROM_SCALE_TEXT, 0, source, output, "windows-1251", strict, False,
                    on_diagnostic, allow_empty=allow_empty)


def check(source: Source, *, target: Union[str, int] = "binary", input_format: str = "source",
          separator: Optional[str] = None, decimal_comma: bool = False,
          encoding: Optional[str] = None) -> List[Diagnostic]:
    """What a conversion for `target` ("binary", or scale type 0 or 1) would
    tell about the source, writing nothing; empty when it tells nothing."""
    reading = _Reading(input_format, separator, decimal_comma)
    if target == "binary":
        call = _Call(_kit.TO_BINARY, 0, encoding, collect=True, reading=reading)
    else:
        call = _Call(_kit.TO_SCALE_TEXT, int(target), encoding, collect=True, reading=reading)
    options = ctypes.byref(call.options)
    error = ctypes.byref(call.error)
    if isinstance(source, (bytes, bytearray)):
        result = _kit.lib.pluconv_check_buffer(options, bytes(source), len(source), error)
    else:
        result = _kit.lib.pluconv_check(options, _path(source), error)
    call.finish(result, (_kit.COMPLETED, _kit.REPORTED))
    return call.diagnostics


def read_binary(source: Source, *,
                on_diagnostic: Optional[Callable[[Diagnostic], None]] = None
                ) -> Iterator[Union[PluRecord, Command]]:
    """The records of a binary PLU file in file order, read as they are asked
    for. A faulty file raises ReportedError after the records before the fault.
    `on_diagnostic` is told the content that a conversion never writes."""
    call = _Call(_kit.TO_BINARY, 0, "windows-1251", on_diagnostic=on_diagnostic)
    if isinstance(source, (bytes, bytearray)):
        handle = _kit.lib.pluconv_binary_open_buffer(
            ctypes.byref(call.options), bytes(source), len(source), ctypes.byref(call.error))
    else:
        handle = _kit.lib.pluconv_binary_open(ctypes.byref(call.options), _path(source),
                                                  ctypes.byref(call.error))
    if not handle:
        _raise(call.error)
    return _records(handle, call)


def _records(handle, call: _Call) -> Iterator[Union[PluRecord, Command]]:
    record = _kit.Record()
    try:
        while _kit.lib.pluconv_binary_next(handle, ctypes.byref(record),
                                               ctypes.byref(call.error)):
            if call.raised is not None:
                raise call.raised
            yield _record(record)
        call.finish(_kit.lib.pluconv_binary_result(handle))
    finally:
        _kit.lib.pluconv_binary_close(handle)


def diff(a: Source, b: Source, *,
         on_diagnostic: Optional[Callable[[Diagnostic], None]] = None) -> List[Difference]:
    """How binary PLU file B differs from A; empty when they hold the same.
    `on_diagnostic` is told either file's content that a conversion never writes."""
    found: List[Difference] = []

    def take(pointer, _user) -> None:
        d = pointer.contents
        fields = tuple(_text(_kit.lib.pluconv_field_name(n)) for n in range(_kit.FIELD_COUNT)
                       if d.fields & (1 << n))
        found.append(Difference(_kit.DIFFERENCE_KINDS[d.kind], d.stretch, d.pluno, d.occurrence,
                                fields, _record(d.a.contents) if d.a else None,
                                _record(d.b.contents) if d.b else None))

    callback = _kit.DifferenceCallback(take)
    call = _Call(_kit.TO_BINARY, 0, "windows-1251", on_diagnostic=on_diagnostic)
    options = ctypes.byref(call.options)
    error = ctypes.byref(call.error)
    if isinstance(a, (bytes, bytearray)) and isinstance(b, (bytes, bytearray)):
        result = _kit.lib.pluconv_diff_buffer(options, bytes(a), len(a), bytes(b), len(b),
                                                  callback, None, error)
    elif isinstance(a, (bytes, bytearray)) or isinstance(b, (bytes, bytearray)):
        raise TypeError("diff takes two paths or two bytes")
    else:
        result = _kit.lib.pluconv_diff(options, _path(a), _path(b), callback, None, error)
    call.finish(result, (_kit.COMPLETED, _kit.DIFFERS))
    return found
