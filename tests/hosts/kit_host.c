/*
 * A C89 host of the kit library, linked with it, that makes each of its
 * calls from the command line and prints what comes back, for
 * kit_host_test.py to compare on Linux and under Wine:
 *
 *   kit_host [--allow-empty] [--csv SEPARATOR DECIMAL_COMMA] COMMAND ...
 *   kit_host version
 *   kit_host check INPUT SCALE_TYPE|binary ENCODING
 *   kit_host convert CONVERSION SCALE_TYPE ENCODING STRICT FORCE INPUT OUTPUT
 *   kit_host convert-buffer CONVERSION SCALE_TYPE ENCODING INPUT OUTPUT
 *   kit_host old-options INPUT OUTPUT
 *   kit_host read BINARY
 *   kit_host read-buffer BINARY
 *   kit_host diff A B
 *
 * CONVERSION is to-binary, to-scale-text or from-scale-text; ENCODING
 * windows-1251, utf-8, auto; STRICT and FORCE 0 or 1. With --csv the
 * conversions and the check read a spreadsheet's CSV, its SEPARATOR found,
 * ',', ';' or tab, DECIMAL_COMMA 0 or 1; --allow-empty lets them write an
 * output of nothing from an input of something. Diagnostics,
 * records and differences go to standard output, one a line, diagnostics
 * as the tool's check and dump print them; a file that failed and the call's
 * pluconv_error go to standard error, the latter, when it gives a reason, as
 * "error CODE OPERATION: PATH: REASON". The exit status
 * is the call's result, 64 for a wrong command line, 70 when the host
 * itself fails. Arguments are UTF-8 on every system.
 */
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "pluconv_kit.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
/* After windows.h, whose macros it uses. */
#include <shellapi.h>
#endif

#if !PLUCONV_KIT_VERSION_AT_LEAST(1, 1)
#error "the kit's header is older than this host"
#endif

#define USAGE 64
#define HOST_FAILED 70

/* How --csv asks the input to be read; the format is source text without it. */
static int inputFormat = PLUCONV_FORMAT_SOURCE;
static int csvSeparator = PLUCONV_CSV_FOUND;
static int csvDecimalComma = 0;
static int allowEmpty = 0;

static void PrintDiagnostic(const pluconv_diagnostic* d, void* user) {
    static const char* const severities[] = {"note", "warning", "error"};
    int* count = (int*)user;
    ++*count;
    if (d->kind == PLUCONV_KIND_FILE_FAILED) {
        fprintf(stderr, "pluconv: %s: %s\n", d->path, d->message);
        return;
    }
    if (d->line == 0)
        printf("%s: offset %lu: %s: %s\n", d->path, (unsigned long)d->offset,
               severities[d->severity], d->message);
    else
        printf("%s:%lu:%lu: %s: %s\n", d->path, (unsigned long)d->line, (unsigned long)d->column,
               severities[d->severity], d->message);
}

static int Report(int result, const pluconv_error* error) {
    if (error->code != result) {
        fprintf(stderr, "kit_host: the call returned %d, its error says %d\n", result, error->code);
        return HOST_FAILED;
    }
    if (error->reason[0] != '\0')
        fprintf(stderr, "error %d %s: %s: %s\n", error->code, error->operation, error->path,
                error->reason);
    fflush(stdout);
    return result;
}

static int Conversion(const char* name) {
    if (strcmp(name, "to-binary") == 0) return PLUCONV_TO_BINARY;
    if (strcmp(name, "to-scale-text") == 0) return PLUCONV_TO_SCALE_TEXT;
    if (strcmp(name, "from-scale-text") == 0) return PLUCONV_FROM_SCALE_TEXT;
    return -1;
}

static int Encoding(const char* name) {
    if (strcmp(name, "utf-8") == 0) return PLUCONV_ENCODING_UTF8;
    if (strcmp(name, "auto") == 0) return PLUCONV_ENCODING_AUTO;
    return PLUCONV_ENCODING_WINDOWS_1251;
}

static void SetUp(pluconv_options* options, const char* conversion, const char* scaleType,
                  const char* encoding, int* count) {
    memset(options, 0, sizeof *options);
    options->size = sizeof *options;
    options->conversion = Conversion(conversion);
    options->scale_type = atoi(scaleType);
    options->encoding = Encoding(encoding);
    options->input_format = inputFormat;
    options->csv_separator = csvSeparator;
    options->csv_decimal_comma = csvDecimalComma;
    options->allow_empty = allowEmpty;
    options->on_diagnostic = PrintDiagnostic;
    options->user = count;
}

/* A whole file into memory; NULL when it cannot be read. */
static char* LoadFile(const char* path, size_t* size) {
    FILE* file = fopen(path, "rb");
    char* bytes = NULL;
    long length;
    if (file == NULL) return NULL;
    if (fseek(file, 0, SEEK_END) == 0 && (length = ftell(file)) >= 0 &&
        fseek(file, 0, SEEK_SET) == 0) {
        bytes = (char*)malloc((size_t)length + 1);
        if (bytes != NULL && fread(bytes, 1, (size_t)length, file) != (size_t)length) {
            free(bytes);
            bytes = NULL;
        }
        *size = (size_t)length;
    }
    fclose(file);
    return bytes;
}

static int Check(char** argv) {
    pluconv_options options;
    pluconv_error error;
    int count = 0;
    int binary = strcmp(argv[3], "binary") == 0;
    SetUp(&options, binary ? "to-binary" : "to-scale-text", binary ? "0" : argv[3], argv[4],
          &count);
    return Report(pluconv_check(&options, argv[2], &error), &error);
}

static int Convert(char** argv) {
    pluconv_options options;
    pluconv_error error;
    int count = 0;
    SetUp(&options, argv[2], argv[3], argv[4], &count);
    options.strict = atoi(argv[5]);
    options.force = atoi(argv[6]);
    return Report(pluconv_convert(&options, argv[7], argv[8], &error), &error);
}

static int ConvertBuffer(char** argv) {
    pluconv_options options;
    pluconv_error error;
    int count = 0;
    size_t size = 0;
    char* input = LoadFile(argv[5], &size);
    char* output = NULL;
    size_t outputSize = 0;
    int result;
    FILE* file;
    if (input == NULL) return HOST_FAILED;
    SetUp(&options, argv[2], argv[3], argv[4], &count);
    result = pluconv_convert_buffer(&options, input, size, &output, &outputSize, &error);
    free(input);
    if (result != PLUCONV_KIT_COMPLETED) {
        if (output != NULL) return HOST_FAILED;
        return Report(result, &error);
    }
    if (output == NULL || output[outputSize] != '\0') return HOST_FAILED;
    file = fopen(argv[6], "wb");
    if (file == NULL || fwrite(output, 1, outputSize, file) != outputSize) return HOST_FAILED;
    fclose(file);
    pluconv_free(output);
    return Report(result, &error);
}

/* The options of a host built against a header that had only these fields. */
typedef struct first_options {
    size_t size;
    int conversion;
    int scale_type;
} first_options;

static int OldOptions(char** argv) {
    first_options options;
    pluconv_error error;
    options.size = sizeof options;
    options.conversion = PLUCONV_TO_SCALE_TEXT;
    options.scale_type = 1;
    return Report(
        pluconv_convert((const pluconv_options*)(const void*)&options, argv[2], argv[3], &error),
        &error);
}

static void PrintRecord(const char* side, const pluconv_record* r) {
    if (r->kind == PLUCONV_RECORD_COMMAND) {
        printf("%scommand at %lu: operation %d, PLU %ld\n", side, (unsigned long)r->offset,
               r->operation, r->pluno);
        return;
    }
    printf("%sPLU %ld at %lu: item %s, \"%s\", price %ld, %u %u %u %u %u %u, %ld, flags %u\n", side,
           r->pluno, (unsigned long)r->offset, r->item_code, r->text, r->price, r->field3,
           r->field5, r->field6, r->field7, r->field8, r->field9, r->field10, r->flags);
}

static int Read(char** argv, int fromBuffer) {
    pluconv_options options;
    pluconv_error error;
    pluconv_record record;
    pluconv_binary* file;
    char* bytes = NULL;
    size_t size = 0;
    int count = 0;
    int result;
    SetUp(&options, "to-binary", "0", "windows-1251", &count);
    if (fromBuffer) {
        bytes = LoadFile(argv[2], &size);
        if (bytes == NULL) return HOST_FAILED;
        file = pluconv_binary_open_buffer(&options, bytes, size, &error);
        free(bytes); /* the kit holds a copy */
    } else {
        file = pluconv_binary_open(&options, argv[2], &error);
    }
    if (file == NULL) return Report(error.code, &error);
    while (pluconv_binary_next(file, &record, &error)) PrintRecord("", &record);
    result = pluconv_binary_result(file);
    pluconv_binary_close(file);
    return Report(result, &error);
}

static void PrintDifference(const pluconv_difference* d, void* user) {
    static const char* const kinds[] = {"command changed", "command added", "command removed",
                                        "record changed",  "record added",  "record removed",
                                        "order changed"};
    int field;
    (void)user;
    printf("%s in stretch %lu: PLU %ld, occurrence %lu, fields", kinds[d->kind],
           (unsigned long)d->stretch, d->pluno, (unsigned long)d->occurrence);
    for (field = 0; field < PLUCONV_FIELD_COUNT; ++field)
        if (d->fields & (1UL << field)) printf(" %s", pluconv_field_name(field));
    printf("\n");
    if (d->a != NULL) PrintRecord("  a: ", d->a);
    if (d->b != NULL) PrintRecord("  b: ", d->b);
}

static int Diff(char** argv) {
    pluconv_options options;
    pluconv_error error;
    int count = 0;
    SetUp(&options, "to-binary", "0", "windows-1251", &count);
    return Report(pluconv_diff(&options, argv[2], argv[3], PrintDifference, NULL, &error), &error);
}

static int Version(void) {
    const int version = pluconv_version();
    printf("kit %d, header %d, %s\n", version, PLUCONV_KIT_VERSION_NUMBER,
           pluconv_result_text(PLUCONV_KIT_DIFFERS));
    return version / 10000 == PLUCONV_KIT_VERSION_MAJOR ? 0 : HOST_FAILED;
}

static int Separator(const char* name) {
    if (strcmp(name, "found") == 0) return PLUCONV_CSV_FOUND;
    if (strcmp(name, "tab") == 0) return PLUCONV_CSV_TAB;
    return name[0];
}

static int Run(int argc, char** argv) {
    const char* command;
    if (argc > 1 && strcmp(argv[1], "--allow-empty") == 0) {
        allowEmpty = 1;
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    if (argc > 4 && strcmp(argv[1], "--csv") == 0) {
        inputFormat = PLUCONV_FORMAT_CSV;
        csvSeparator = Separator(argv[2]);
        csvDecimalComma = atoi(argv[3]);
        argv[3] = argv[0];
        argv += 3;
        argc -= 3;
    }
    command = argc > 1 ? argv[1] : "";
    if (strcmp(command, "version") == 0 && argc == 2) return Version();
    if (strcmp(command, "check") == 0 && argc == 5) return Check(argv);
    if (strcmp(command, "convert") == 0 && argc == 9) return Convert(argv);
    if (strcmp(command, "convert-buffer") == 0 && argc == 7) return ConvertBuffer(argv);
    if (strcmp(command, "old-options") == 0 && argc == 4) return OldOptions(argv);
    if (strcmp(command, "read") == 0 && argc == 3) return Read(argv, 0);
    if (strcmp(command, "read-buffer") == 0 && argc == 3) return Read(argv, 1);
    if (strcmp(command, "diff") == 0 && argc == 4) return Diff(argv);
    fprintf(stderr, "kit_host: wrong command line; see the comment at the top of kit_host.c\n");
    return USAGE;
}

#if defined(_WIN32)
/* The arguments as UTF-8, from the wide command line. */
int main(void) {
    int argc = 0;
    int i;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &argc);
    char** argv = (char**)calloc((size_t)argc + 1, sizeof *argv);
    if (wide == NULL || argv == NULL) return HOST_FAILED;
    /* Lines end in LF alone, as on Linux. */
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    for (i = 0; i < argc; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, NULL, 0, NULL, NULL);
        argv[i] = (char*)malloc((size_t)size);
        if (argv[i] == NULL) return HOST_FAILED;
        WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argv[i], size, NULL, NULL);
    }
    return Run(argc, argv);
}
#else
int main(int argc, char** argv) {
    return Run(argc, argv);
}
#endif
