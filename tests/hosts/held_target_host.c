/*
 * Runs a program while this process holds a file open, as a loader reading
 * it or a virus scanner does: others may read it, not write or delete it;
 * with --exclusive, as an editor may hold it, others may not even read it.
 * The file is let go after HOLD milliseconds, or never for -1.
 *
 *   held_target_host [--exclusive] HOLD FILE PROGRAM [ARGUMENT ...]
 *
 * Exits with the program's exit status; 2 for a wrong command line, 3 when
 * the file cannot be held or the program cannot be started.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

static HANDLE held;
static DWORD holdFor;

static DWORD WINAPI LetGo(LPVOID unused) {
    (void)unused;
    Sleep(holdFor);
    CloseHandle(held);
    return 0;
}

/* The arguments as one command line, each quoted: the tests' hold no quotes. */
static char* CommandLine(int count, char** arguments) {
    size_t size = 1;
    for (int i = 0; i < count; ++i) size += strlen(arguments[i]) + 3;
    char* line = malloc(size);
    if (line == NULL) return NULL;
    line[0] = '\0';
    for (int i = 0; i < count; ++i) {
        strcat(line, i == 0 ? "\"" : " \"");
        strcat(line, arguments[i]);
        strcat(line, "\"");
    }
    return line;
}

int main(int argc, char** argv) {
    const int exclusive = argc > 1 && strcmp(argv[1], "--exclusive") == 0;
    if (exclusive) {
        --argc;
        ++argv;
    }
    if (argc < 4) {
        fprintf(stderr, "usage: held_target_host [--exclusive] HOLD FILE PROGRAM [ARGUMENT ...]\n");
        return 2;
    }
    const long hold = strtol(argv[1], NULL, 10);
    held = CreateFileA(argv[2], GENERIC_READ, exclusive ? 0 : FILE_SHARE_READ, NULL, OPEN_EXISTING,
                       0, NULL);
    if (held == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "held_target_host: cannot open %s (error %lu)\n", argv[2], GetLastError());
        return 3;
    }
    if (hold >= 0) {
        holdFor = (DWORD)hold;
        HANDLE thread = CreateThread(NULL, 0, LetGo, NULL, 0, NULL);
        if (thread == NULL) return 3;
        CloseHandle(thread);
    }

    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    SetHandleInformation(startup.hStdOutput, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    SetHandleInformation(startup.hStdError, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    PROCESS_INFORMATION process;
    char* line = CommandLine(argc - 3, argv + 3);
    if (line == NULL ||
        !CreateProcessA(NULL, line, NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process)) {
        fprintf(stderr, "held_target_host: cannot run %s (error %lu)\n", argv[3], GetLastError());
        return 3;
    }
    free(line);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 3;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return (int)status;
}
