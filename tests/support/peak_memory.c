/*
 * Runs a program as a child of its own and writes the child's peak resident
 * memory, in KiB, to REPORT; exits with the child's status. A child of a
 * large process (a test in Python) would count that process's memory as its
 * own from before it replaced itself with the program; a child of this
 * small one starts afresh.
 *
 *   peak_memory REPORT PROGRAM [ARGUMENT ...]
 */
#define _DEFAULT_SOURCE
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: peak_memory REPORT PROGRAM [ARGUMENT ...]\n");
        return 125;
    }
    const pid_t child = fork();
    if (child < 0) return 125;
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (wait4(child, &status, 0, &usage) != child) return 125;
    FILE* report = fopen(argv[1], "w");
    if (report == NULL || fprintf(report, "%ld\n", usage.ru_maxrss) < 0 || fclose(report) != 0)
        return 125;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
