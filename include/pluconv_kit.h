/* SPDX-License-Identifier: MIT */
/*
 * pluconv kit: everything the pluconv tool does, for host programs.
 *
 * A second library beside the one-export pluconv library: it converts PLU
 * source text or a spreadsheet's CSV to the binary PLU file or to scale text
 * and scale text back to source text, between files or in memory; it checks
 * a source, reads a binary PLU file record by record and compares two of
 * them.
 *
 * Every text the kit takes or gives is UTF-8, paths included (on Windows
 * the kit opens files through the system's wide calls). No call throws,
 * prints, shows a message box or keeps state between calls; calls on
 * different files may run on several threads at once. Functions use the C
 * calling convention on every platform (cdecl on 32-bit Windows), the one
 * that C#, Delphi, Go and Python's ctypes all declare most simply, and that
 * takes the structures' pointers alike on both Windows widths.
 *
 * Each call that can fail takes an optional pluconv_error*: when given, it
 * receives the result code, and for a failure the path and the reason.
 *
 * The header is C89: no line comments, no long long, no <stdint.h>.
 */
#ifndef PLUCONV_KIT_H
#define PLUCONV_KIT_H

#include <stddef.h>

/* The kit's version: the major number changes with the ABI, and is the
 * shared library's soname number (libpluconv-kit.so.1). */
#define PLUCONV_KIT_VERSION_MAJOR 1
#define PLUCONV_KIT_VERSION_MINOR 1
#define PLUCONV_KIT_VERSION_PATCH 0
/* 10000 * major + 100 * minor + patch, as pluconv_version() returns it. */
#define PLUCONV_KIT_VERSION_NUMBER                                         \
    (PLUCONV_KIT_VERSION_MAJOR * 10000 + PLUCONV_KIT_VERSION_MINOR * 100 + \
     PLUCONV_KIT_VERSION_PATCH)
/* True when the header is at least major.minor, for #if. */
#define PLUCONV_KIT_VERSION_AT_LEAST(major, minor) \
    (PLUCONV_KIT_VERSION_NUMBER >= (major)*10000 + (minor)*100)

#if defined(_WIN32)
#define PLUCONV_KIT_CALL __cdecl
#if defined(PLUCONV_KIT_BUILDING)
#define PLUCONV_KIT_API __declspec(dllexport)
#else
#define PLUCONV_KIT_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define PLUCONV_KIT_CALL
#define PLUCONV_KIT_API __attribute__((visibility("default")))
#else
#define PLUCONV_KIT_CALL
#define PLUCONV_KIT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes; they are the tool's exit statuses. */
#define PLUCONV_KIT_COMPLETED 0        /* ran to its end; skipped lines were told */
#define PLUCONV_KIT_FILE_FAILED 1      /* a file, an argument or memory failed */
#define PLUCONV_KIT_WRONG_SCALE_TYPE 2 /* the scale type names no variant */
#define PLUCONV_KIT_REPORTED 3 /* strict and warned, a check found something, a faulty file */
#define PLUCONV_KIT_DIFFERS 4  /* pluconv_diff found differences */
/* Result 3 of a conversion whose input had at least one byte and
 * whose output would hold nothing, a binary file of its magic alone or a
 * text of no line; nothing is written unless allow_empty is set. */
#define PLUCONV_KIT_NOTHING_CONVERTED PLUCONV_KIT_REPORTED

/* "completed", "a file failed", ...; "unknown result" for any other code. */
PLUCONV_KIT_API const char* PLUCONV_KIT_CALL pluconv_result_text(int result);

/* The library's version, PLUCONV_KIT_VERSION_NUMBER of its build; a host
 * compares its major number with the header's before anything else. */
PLUCONV_KIT_API int PLUCONV_KIT_CALL pluconv_version(void);

/* The sizes of pluconv_error's texts, their NUL included. */
#define PLUCONV_ERROR_PATH_SIZE 1024
#define PLUCONV_ERROR_REASON_SIZE 512

/* Why a call failed. Texts are NUL-terminated UTF-8, cut at a character
 * when too long; all empty when the call completed. */
typedef struct pluconv_error {
    int code;                               /* the call's result */
    char operation[16];                     /* "open", "read", "create", "write", "replace" or "" */
    char path[PLUCONV_ERROR_PATH_SIZE];     /* the file it concerns; "" for none or memory */
    char reason[PLUCONV_ERROR_REASON_SIZE]; /* the system's reason, or the kit's */
} pluconv_error;

/* The conversions. */
#define PLUCONV_TO_BINARY 0       /* source text to the binary PLU file; scale type 0 only */
#define PLUCONV_TO_SCALE_TEXT 1   /* source text to scale text of type 0 or 1 */
#define PLUCONV_FROM_SCALE_TEXT 2 /* type-0 scale text back to source text */

/* The input's format, for PLUCONV_TO_BINARY and PLUCONV_TO_SCALE_TEXT. */
#define PLUCONV_FORMAT_SOURCE 0 /* PLU source text */
#define PLUCONV_FORMAT_CSV 1    /* a spreadsheet's CSV with a header row, as pluconv --from csv */
/* A CSV's separator, as its character. PLUCONV_CSV_FOUND finds it from the
 * first line: a "sep=" line, or the most used of the three. */
#define PLUCONV_CSV_FOUND 0
#define PLUCONV_CSV_COMMA ','
#define PLUCONV_CSV_SEMICOLON ';'
#define PLUCONV_CSV_TAB '\t'

/* How the source's texts are written. */
#define PLUCONV_ENCODING_WINDOWS_1251 0 /* the scale's bytes, as they stand */
#define PLUCONV_ENCODING_UTF8 1         /* converted for the scale */
/* CSV input only: UTF-8 when the file starts with a byte-order mark or its
 * first line of non-ASCII bytes is valid UTF-8, else the scale's bytes; the
 * tool's rule when --encoding is not given. With source text it fails with
 * result 1. A CSV's byte-order mark means UTF-8 whatever the encoding. */
#define PLUCONV_ENCODING_AUTO 2

/* Severities and kinds of diagnostics. The kinds' numbers and names stay
 * as they are; new kinds are added at the end. */
#define PLUCONV_SEVERITY_NOTE 0
#define PLUCONV_SEVERITY_WARNING 1
#define PLUCONV_SEVERITY_ERROR 2

#define PLUCONV_KIND_TOO_FEW_COMMAS 0       /* "too-few-commas" */
#define PLUCONV_KIND_FIELD_STOPPED_SCAN 1   /* "field-stopped-scan" */
#define PLUCONV_KIND_NUMBER_CUT 2           /* "number-cut" */
#define PLUCONV_KIND_TEXT_CUT 3             /* "text-cut" */
#define PLUCONV_KIND_D_COMMAND_ARGUMENT 4   /* "d-command-argument" */
#define PLUCONV_KIND_INPUT_ENDED_EARLY 5    /* "input-ended-early" */
#define PLUCONV_KIND_READ_BACK_STOPPED 6    /* "read-back-stopped" */
#define PLUCONV_KIND_BYTE_ORDER_MARK 7      /* "byte-order-mark" */
#define PLUCONV_KIND_BINARY_SOURCE 8        /* "binary-source" */
#define PLUCONV_KIND_REPEATED_PLU 9         /* "repeated-plu" */
#define PLUCONV_KIND_ENCODING 10            /* "encoding" */
#define PLUCONV_KIND_FILE_FAILED 11         /* "file-failed" */
#define PLUCONV_KIND_LINE_TOO_LONG 12       /* "line-too-long" */
#define PLUCONV_KIND_BINARY_STRUCTURE 13    /* "binary-structure" */
#define PLUCONV_KIND_BINARY_CONTENT 14      /* "binary-content" */
#define PLUCONV_KIND_BINARY_LOSS 15         /* "binary-loss" */
#define PLUCONV_KIND_SCALE_TEXT_FIELD 16    /* "scale-text-field" */
#define PLUCONV_KIND_SCALE_TEXT_LINE 17     /* "scale-text-line" */
#define PLUCONV_KIND_SCALE_TEXT_PAIRING 18  /* "scale-text-pairing" */
#define PLUCONV_KIND_SCALE_TEXT_LINE_END 19 /* "scale-text-line-end" */
#define PLUCONV_KIND_STALE_TEMPORARY 20     /* "stale-temporary" */
#define PLUCONV_KIND_REQUIRED_COLUMN 21     /* "required-column" */
#define PLUCONV_KIND_COLUMN_MISSING 22      /* "column-missing" */
#define PLUCONV_KIND_COLUMN_UNKNOWN 23      /* "column-unknown" */
#define PLUCONV_KIND_UNCLOSED_QUOTE 24      /* "unclosed-quote" */
#define PLUCONV_KIND_LINE_END_IN_QUOTES 25  /* "line-end-in-quotes" */
#define PLUCONV_KIND_ROW_LENGTH 26          /* "row-length" */
#define PLUCONV_KIND_CELL_NOT_NUMBER 27     /* "cell-not-number" */
#define PLUCONV_KIND_CELL_FORMATTED 28      /* "cell-formatted" */
#define PLUCONV_KIND_ITEM_CODE_EXPONENT 29  /* "item-code-exponent" */
#define PLUCONV_KIND_COMMAND_IGNORED 30     /* "command-ignored" */
#define PLUCONV_KIND_TEXT_COMMA 31          /* "text-comma" */
#define PLUCONV_KIND_TEXT_DROPPED 32        /* "text-dropped" */
#define PLUCONV_KIND_CONTROL_BYTE 33        /* "control-byte" */
#define PLUCONV_KIND_VALUE_CHANGED 34       /* "value-changed" */
#define PLUCONV_KIND_SPACE_IN_NUMBER 35     /* "space-in-number" */
#define PLUCONV_KIND_UTF8_RECOGNISED 36     /* "utf-8-recognised" */
#define PLUCONV_KIND_COUNT 37

/* "too-few-commas" and so on; NULL for a number that is no kind. */
PLUCONV_KIT_API const char* PLUCONV_KIT_CALL pluconv_kind_name(int kind);

/* One thing a conversion tells about its input. Valid only during the
 * callback. */
typedef struct pluconv_diagnostic {
    int severity;          /* PLUCONV_SEVERITY_... */
    int kind;              /* PLUCONV_KIND_... */
    const char* kind_name; /* pluconv_kind_name(kind) */
    size_t line;           /* 1-based; 0 when it concerns the file as a whole */
    size_t column;         /* 1-based byte column; 0 with line 0 */
    size_t offset;         /* byte offset in a binary input; 0 for text */
    const char* field;     /* the field it concerns ("block header: count"), or "" */
    /* The whole text as the tool shows it after the place and severity;
     * for file-failed the system's reason. */
    const char* message;
    /* The file it concerns: the input's, or the output's for file-failed;
     * "" for memory. */
    const char* path;
} pluconv_diagnostic;

typedef void(PLUCONV_KIT_CALL* pluconv_diagnostic_callback)(const pluconv_diagnostic* diagnostic,
                                                            void* user);

/* What a conversion runs with. Zero it, set `size` to sizeof(pluconv_options)
 * and set what differs from the defaults: to binary, source text in
 * Windows-1251, not strict, no callback. A smaller size, from a host built
 * against an older header, leaves the fields past it at their defaults; a
 * larger one, from a newer header, is read as far as this library knows. */
typedef struct pluconv_options {
    size_t size;
    int conversion;    /* PLUCONV_TO_BINARY, ... */
    int scale_type;    /* 0 or 1 for PLUCONV_TO_SCALE_TEXT; 0 otherwise */
    int input_format;  /* PLUCONV_FORMAT_... */
    int csv_separator; /* PLUCONV_CSV_..., with PLUCONV_FORMAT_CSV */
    int encoding;      /* PLUCONV_ENCODING_... */
    /* Non-zero: a warning or error fails the conversion with result 3 and
     * writes nothing. */
    int strict;
    /* Non-zero: convert an input of another kind than the conversion reads
     * (a binary PLU file given as source, say), and replace an existing
     * file that does not look like the output; without it the conversion
     * refuses either with result 1 and touches nothing. */
    int force;
    pluconv_diagnostic_callback on_diagnostic; /* may be NULL */
    void* user;                                /* handed to on_diagnostic */
    /* Since 1.1. With PLUCONV_FORMAT_CSV, non-zero: price and field10 take
     * a comma for their decimal point; zero: only when the separator is not
     * a comma. */
    int csv_decimal_comma;
    /* Non-zero: write an output of nothing from an input of
     * something; zero: such a conversion fails with result 3, leaves an
     * existing file as it was and creates none. */
    int allow_empty;
} pluconv_options;

/* Converts the file `input` into the file `output`. The output is written
 * beside its path and moved there only when complete: a failed call leaves
 * an existing file as it was. `options` may be NULL for the defaults. */
PLUCONV_KIT_API int PLUCONV_KIT_CALL pluconv_convert(const pluconv_options* options,
                                                     const char* input, const char* output,
                                                     pluconv_error* error);

/* Converts `size` bytes at `input` in memory. On result 0 `*output` points
 * to `*output_size` bytes that the kit allocated (NUL-terminated, so text
 * may be read as a string) and the caller releases with pluconv_free();
 * otherwise `*output` is NULL. */
PLUCONV_KIT_API int PLUCONV_KIT_CALL pluconv_convert_buffer(const pluconv_options* options,
                                                            const void* input, size_t size,
                                                            char** output, size_t* output_size,
                                                            pluconv_error* error);

/* Releases what pluconv_convert_buffer() gave; NULL is allowed. */
PLUCONV_KIT_API void PLUCONV_KIT_CALL pluconv_free(void* memory);

/* Runs the conversion without writing anything, for its diagnostics: 0 when
 * there were none, 3 when there were, 1 when the input failed. */
PLUCONV_KIT_API int PLUCONV_KIT_CALL pluconv_check(const pluconv_options* options,
                                                   const char* input, pluconv_error* error);
PLUCONV_KIT_API int PLUCONV_KIT_CALL pluconv_check_buffer(const pluconv_options* options,
                                                          const void* input, size_t size,
                                                          pluconv_error* error);

/* Kinds of record in a binary PLU file. */
#define PLUCONV_RECORD_PLU 0
#define PLUCONV_RECORD_COMMAND 1 /* a D command: operation 1 (one PLU) or 8 (all) */

/* One record of a binary PLU file, its fields as stored. */
typedef struct pluconv_record {
    int kind;      /* PLUCONV_RECORD_... */
    int operation; /* of its block: 0 for a PLU, 1 or 8 for a command */
    size_t offset; /* of the record in the file */
    long pluno;    /* the PLU number; a command's PLU number */
    /* The 13 and the 28 bytes as UTF-8 from Windows-1251, filling spaces
     * kept, NUL-terminated. */
    char item_code[13 * 3 + 1];
    char text[28 * 3 + 1];
    long price; /* hundredths */
    unsigned int field3;
    unsigned int field5;
    unsigned int field6;
    unsigned int field7;
    unsigned int field8;
    unsigned int field9;
    long field10;
    unsigned int flags; /* bit 0 field 11, bit 1 field 12, bit 5 field 13 */
} pluconv_record;

typedef struct pluconv_binary pluconv_binary;

/* Opens a binary PLU file for reading, or a copy of `size` bytes at `data`;
 * NULL when it cannot be read. `options` may be NULL; its callback, when
 * set, is told each record's content that the conversion never writes
 * (binary-content warnings, with their offset and field) as reading comes
 * to it. */
PLUCONV_KIT_API pluconv_binary* PLUCONV_KIT_CALL pluconv_binary_open(const pluconv_options* options,
                                                                     const char* path,
                                                                     pluconv_error* error);
PLUCONV_KIT_API pluconv_binary* PLUCONV_KIT_CALL pluconv_binary_open_buffer(
    const pluconv_options* options, const void* data, size_t size, pluconv_error* error);
/* 1 with the next record in `record`; 0 at the end, where `error` and
 * pluconv_binary_result() give the file's validation result: 0 valid, 1 a
 * read failed, 3 the file is faulty (the reason says where and how). Every
 * record before a fault is handed over first. */
PLUCONV_KIT_API int PLUCONV_KIT_CALL pluconv_binary_next(pluconv_binary* file,
                                                         pluconv_record* record,
                                                         pluconv_error* error);
/* The validation result once pluconv_binary_next() returned 0; 0 before. */
PLUCONV_KIT_API int PLUCONV_KIT_CALL pluconv_binary_result(const pluconv_binary* file);
PLUCONV_KIT_API void PLUCONV_KIT_CALL pluconv_binary_close(pluconv_binary* file);

/* Ways in which file B differs from file A. */
#define PLUCONV_DIFF_COMMAND_CHANGED 0
#define PLUCONV_DIFF_COMMAND_ADDED 1
#define PLUCONV_DIFF_COMMAND_REMOVED 2
#define PLUCONV_DIFF_RECORD_CHANGED 3
#define PLUCONV_DIFF_RECORD_ADDED 4
#define PLUCONV_DIFF_RECORD_REMOVED 5
#define PLUCONV_DIFF_ORDER_CHANGED 6 /* the records both hold come in another order */

/* The fields of a record, as bits of pluconv_difference.fields. Records are
 * matched by PLU number, so that bit is never set. */
#define PLUCONV_FIELD_PLUNO 0
#define PLUCONV_FIELD_ITEM_CODE 1
#define PLUCONV_FIELD_3 2
#define PLUCONV_FIELD_PRICE 3
#define PLUCONV_FIELD_5 4
#define PLUCONV_FIELD_6 5
#define PLUCONV_FIELD_7 6
#define PLUCONV_FIELD_8 7
#define PLUCONV_FIELD_9 8
#define PLUCONV_FIELD_10 9
#define PLUCONV_FIELD_11 10
#define PLUCONV_FIELD_12 11
#define PLUCONV_FIELD_13 12
#define PLUCONV_FIELD_OTHER_FLAGS 13
#define PLUCONV_FIELD_TEXT 14
#define PLUCONV_FIELD_COUNT 15

/* "pluno", "itemCode", "field3", "price", ..., "other flags", "text"; NULL
 * for a number that is no field. */
PLUCONV_KIT_API const char* PLUCONV_KIT_CALL pluconv_field_name(int field);

/* One difference, valid only during the callback. The files are compared
 * command by command: stretch n holds the records after the n-th command
 * (stretch 0 those before the first), and records are matched within a
 * stretch by PLU number, the n-th record of a number with the n-th. */
typedef struct pluconv_difference {
    int kind; /* PLUCONV_DIFF_... */
    size_t stretch;
    long pluno;           /* the record kinds */
    size_t occurrence;    /* the record kinds: 1 for the first record of the number */
    unsigned long fields; /* PLUCONV_DIFF_RECORD_CHANGED: bit n set when field n differs */
    /* The records or commands of each side; NULL where a side has none. */
    const pluconv_record* a;
    const pluconv_record* b;
} pluconv_difference;

typedef void(PLUCONV_KIT_CALL* pluconv_difference_callback)(const pluconv_difference* difference,
                                                            void* user);

/* Compares binary PLU file B with A: 0 when they hold the same, 4 when they
 * differ, 1 when one cannot be read, 3 when one is faulty. The differences
 * before a fault have all been handed over. `on_difference` may be NULL;
 * so may `options`, whose callback, when set, is told each file's
 * binary-content warnings, the file's path in theirs. */
PLUCONV_KIT_API int PLUCONV_KIT_CALL pluconv_diff(const pluconv_options* options,
                                                  const char* path_a, const char* path_b,
                                                  pluconv_difference_callback on_difference,
                                                  void* user, pluconv_error* error);
PLUCONV_KIT_API int PLUCONV_KIT_CALL pluconv_diff_buffer(const pluconv_options* options,
                                                         const void* data_a, size_t size_a,
                                                         const void* data_b, size_t size_b,
                                                         pluconv_difference_callback on_difference,
                                                         void* user, pluconv_error* error);

#ifdef __cplusplus
}
#endif

#endif /* PLUCONV_KIT_H */
