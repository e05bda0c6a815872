// Loaded into a process of the program's own (LD_PRELOAD), it lets another program act on the
// database file right after one of the process's page writes into it, as another program may at
// any moment on the user's machine:
//   TARNWICK_CUT_FILE      the database file
//   TARNWICK_CUT_AFTER     the page write (from 1) after which the command runs; 0 for none
//   TARNWICK_CUT_OFFSET    when set, only the page writes at this offset in the file count
//   TARNWICK_CUT_COMMAND   the command, run to its end before the write returns
//   TARNWICK_CUT_ERRNO     instead, that page write fails with this system error number
//   TARNWICK_NO_NOTICES    when set, the kernel's file-change notices cannot be had
// At its end the process says on its error output how many page writes it made.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

static long pageWrites;

// Whether a write at `offset` counts among the page writes that TARNWICK_CUT_AFTER numbers.
static int Counts(off64_t offset) {
    const char* only = getenv("TARNWICK_CUT_OFFSET");
    return !only || atoll(only) == offset;
}

static int IsTheFile(int fd) {
    const char* file = getenv("TARNWICK_CUT_FILE");
    struct stat written, named;
    return file && fstat(fd, &written) == 0 && stat(file, &named) == 0 &&
           written.st_dev == named.st_dev && written.st_ino == named.st_ino;
}

ssize_t pwrite64(int fd, const void* buffer, size_t size, off64_t offset) {
    static ssize_t (*real)(int, const void*, size_t, off64_t);
    if (!real) real = (ssize_t(*)(int, const void*, size_t, off64_t))dlsym(RTLD_NEXT, "pwrite64");
    const char* after = getenv("TARNWICK_CUT_AFTER");
    const char* failure = getenv("TARNWICK_CUT_ERRNO");
    if (failure && IsTheFile(fd) && Counts(offset) && pageWrites + 1 == (after ? atol(after) : 0)) {
        ++pageWrites;
        errno = atoi(failure);
        return -1;
    }
    const ssize_t written = real(fd, buffer, size, offset);
    if (written > 0 && IsTheFile(fd) && Counts(offset)) {
        if (++pageWrites == (after ? atol(after) : 0) && system(getenv("TARNWICK_CUT_COMMAND")))
            fprintf(stderr, "the command failed\n");
    }
    return written;
}

static int NoNotices(void) {
    if (!getenv("TARNWICK_NO_NOTICES")) return 0;
    errno = EMFILE;
    return 1;
}

int inotify_init(void) {
    static int (*real)(void);
    if (!real) real = (int (*)(void))dlsym(RTLD_NEXT, "inotify_init");
    return NoNotices() ? -1 : real();
}

int inotify_init1(int flags) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "inotify_init1");
    return NoNotices() ? -1 : real(flags);
}

__attribute__((destructor)) static void Report(void) {
    fprintf(stderr, "page writes: %ld\n", pageWrites);
}
