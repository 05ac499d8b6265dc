/*
 * Prints the ANSI code page that Windows (or Wine, from the locale it is
 * started in) gives this process, as the tests must know it to say what a
 * name in that code page can hold.
 */
#include <stdio.h>
#include <windows.h>

int main(void) {
    printf("%u\n", GetACP());
    return 0;
}
