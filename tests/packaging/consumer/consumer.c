/* SPDX-License-Identifier: MIT */
/*
 * A host of the pluconv library as its users build one, through find_package,
 * pkg-config or add_subdirectory: it converts SOURCE into BINARY.
 *
 *   consumer SOURCE BINARY
 *
 * The exit status is the conversion's result code.
 */
#include <pluconv.h>
#include <stdio.h>

int main(int argc, char** argv) {
    int result;
    if (argc != 3) {
        fprintf(stderr, "usage: consumer SOURCE BINARY\n");
        return 2;
    }
    result = ZARQ_Txt2PLU(argv[1], argv[2]);
    if (result != PLUCONV_RESULT_COMPLETED) {
        fprintf(stderr, "pluconv %s: result %d\n", PLUCONV_VERSION_STRING, result);
    }
    return result;
}
