/*
 * A host built as a Microsoft toolchain builds one: compiled for the MSVC
 * target, linked with the import library pluconv.lib, and without a C
 * runtime, so its own entry point calls KERNEL32 for the exit. It converts
 * articles.txt in the working directory into articles.plu there and exits
 * with the result code.
 */
#include "pluconv.h"

__declspec(dllimport) void __stdcall ExitProcess(unsigned int exitCode);

void HostEntry(void) {
    ExitProcess((unsigned int)ZARQ_Txt2PLU("articles.txt", "articles.plu"));
}
