/*
 * A host linked with pluconv.h and the library (on Windows through the
 * DLL's import library), so the loader resolves the export at start-up.
 *
 *   linked_host SOURCE BINARY
 *
 * The exit status is the call's result code.
 */
#include "pluconv.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    return ZARQ_Txt2PLU(argv[1], argv[2]);
}
