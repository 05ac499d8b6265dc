/*
 * A Windows host of pluconv.dll that does what real hosts do: it loads the
 * DLL, looks the export up by its decorated name and calls it through a
 * standard-call pointer. Each SOURCE BINARY pair is converted on a thread of
 * its own, all at once, and each call's result code is printed on a line of
 * its own, in the order of the pairs.
 *
 *   dll_host DLL SOURCE BINARY [SOURCE BINARY ...]
 *
 * Exit status 0 once every call has returned, 2 for a wrong command line,
 * 3 when the DLL or its export cannot be had or a thread cannot be started.
 */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

typedef int(__stdcall* Txt2Plu)(const char* sourcePath, const char* binaryPath);

struct Call {
    Txt2Plu convert;
    const char* sourcePath;
    const char* binaryPath;
    int result;
};

static DWORD WINAPI RunCall(LPVOID param) {
    struct Call* call = (struct Call*)param;
    call->result = call->convert(call->sourcePath, call->binaryPath);
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        fprintf(stderr, "usage: dll_host DLL SOURCE BINARY [SOURCE BINARY ...]\n");
        return 2;
    }
    HMODULE dll = LoadLibraryA(argv[1]);
    if (dll == NULL) {
        fprintf(stderr, "dll_host: cannot load %s (error %lu)\n", argv[1], GetLastError());
        return 3;
    }
    /* Through void (*)(void), the function pointer type that any other converts from. */
    Txt2Plu convert = (Txt2Plu)(void (*)(void))GetProcAddress(dll, "_ZARQ_Txt2PLU@8");
    if (convert == NULL) {
        fprintf(stderr, "dll_host: %s has no export _ZARQ_Txt2PLU@8\n", argv[1]);
        return 3;
    }

    const int count = (argc - 2) / 2;
    struct Call* calls = calloc((size_t)count, sizeof *calls);
    HANDLE* threads = calloc((size_t)count, sizeof *threads);
    if (calls == NULL || threads == NULL) return 3;
    for (int i = 0; i < count; ++i) {
        calls[i].convert = convert;
        calls[i].sourcePath = argv[2 + 2 * i];
        calls[i].binaryPath = argv[3 + 2 * i];
        threads[i] = CreateThread(NULL, 0, RunCall, &calls[i], 0, NULL);
        if (threads[i] == NULL) return 3;
    }
    for (int i = 0; i < count; ++i) {
        WaitForSingleObject(threads[i], INFINITE);
        CloseHandle(threads[i]);
        printf("%d\n", calls[i].result);
    }
    free(threads);
    free(calls);
    return FreeLibrary(dll) ? 0 : 3;
}
