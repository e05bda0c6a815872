// Loaded into a process of the program's own (LD_PRELOAD), it lets another program act on the
// database file right after one of the process's page writes into it, as another program may at
// any moment on the user's machine:
//   TARNWICK_CUT_FILE      the database file
//   TARNWICK_CUT_COUNTED   when set, the file whose writes count instead: the job's journal, whose
//                          first write comes after the job began and before its first page write
//   TARNWICK_CUT_AFTER     the page write (from 1) after which the command runs; 0 for none
//   TARNWICK_CUT_OFFSET    when set, only the page writes at this offset in the file count
//   TARNWICK_CUT_COMMAND   the command, run to its end before the write returns
//   TARNWICK_CUT_ERRNO     instead, that page write fails with this system error number
//   TARNWICK_CUT_AT_LOCK   a command run once, to its end, right after the process takes the
//                          library's exclusive lock on the database file: at a start beside a hot
//                          journal, between the library's look for the journal and its opening it
//   TARNWICK_CUT_AT_RENAME a command run once, to its end, right after the process renames a
//                          file: a log set aside, before the process can tell of it
//   TARNWICK_NO_STATX      when set, the system has no statx call, as older kernels have not
// At its end the process says on its error output how many page writes it made.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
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

static int IsFile(int fd, const char* file) {
    struct stat written, named;
    return file && fstat(fd, &written) == 0 && stat(file, &named) == 0 &&
           written.st_dev == named.st_dev && written.st_ino == named.st_ino;
}

static int IsTheFile(int fd) {
    const char* counted = getenv("TARNWICK_CUT_COUNTED");
    return IsFile(fd, counted ? counted : getenv("TARNWICK_CUT_FILE"));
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

// Whether `lock` is the library's exclusive lock: a write lock on the range of bytes its readers
// lock, from the second byte past its pending byte (0x40000000) on, 510 bytes long.
static int IsExclusiveLock(int command, const struct flock* lock) {
    return command == F_SETLK && lock->l_type == F_WRLCK && lock->l_start == 0x40000002 &&
           lock->l_len == 510;
}

typedef int (*Fcntl)(int, int, ...);

// Makes the call; once it has given the process its exclusive lock on the file, runs the command.
static int Locked(Fcntl real, int fd, int command, void* argument) {
    const int result = real(fd, command, argument);
    static int ran;
    const char* atLock = getenv("TARNWICK_CUT_AT_LOCK");
    if (result == 0 && atLock && !ran && IsExclusiveLock(command, argument) &&
        IsFile(fd, getenv("TARNWICK_CUT_FILE"))) {
        ran = 1;
        if (system(atLock)) fprintf(stderr, "the command failed\n");
    }
    return result;
}

int fcntl(int fd, int command, ...) {
    va_list arguments;
    va_start(arguments, command);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    static Fcntl real;
    if (!real) real = (Fcntl)dlsym(RTLD_NEXT, "fcntl");
    return Locked(real, fd, command, argument);
}

// The library calls either name, as it was built: on this system they are one function.
int fcntl64(int fd, int command, ...) __attribute__((alias("fcntl")));

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    const int result = real(from, to);
    static int ran;
    const char* atRename = getenv("TARNWICK_CUT_AT_RENAME");
    if (result == 0 && atRename && !ran) {
        ran = 1;
        if (system(atRename)) fprintf(stderr, "the command failed\n");
    }
    return result;
}

int statx(int folder, const char* path, int flags, unsigned int mask, struct statx* status) {
    static int (*real)(int, const char*, int, unsigned int, struct statx*);
    if (!real)
        real =
            (int (*)(int, const char*, int, unsigned int, struct statx*))dlsym(RTLD_NEXT, "statx");
    if (!getenv("TARNWICK_NO_STATX")) return real(folder, path, flags, mask, status);
    errno = ENOSYS;
    return -1;
}

__attribute__((destructor)) static void Report(void) {
    fprintf(stderr, "page writes: %ld\n", pageWrites);
}
