// Another program on a database file, for the tests: it uses the library directly, in a process
// of its own, so that its locks are another process's locks.
//
//   db_peer query <file> <sql>          prints the first field of every row, one a line
//   db_peer session <file> <sql>...     runs the statements, prints "ready", keeps its
//                                       connection (and its locks) until its input ends
//   db_peer overwrite <file> <source>   writes the source's bytes over the file in place, as
//                                       a copy over an existing file does
//   db_peer commits <file> <ms>         commits a row at a time, every <ms> milliseconds, without
//                                       waiting for any lock, prints "ready" after the first, and
//                                       once its input ends "<rows committed> <commits failed>"
//   db_peer tag <file>                  sets an extended attribute of the file, as a sync client
//                                       marks the files it keeps, and prints "done"
#include <poll.h>
#include <sqlite3.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace {

int Fail(sqlite3* db, const char* what) {
    std::cout << "error: " << what << ": " << sqlite3_errmsg(db) << std::endl;
    sqlite3_close(db);
    return 1;
}

int PrintRows(void*, int, char** fields, char**) {
    std::cout << (fields[0] ? fields[0] : "") << '\n';
    return 0;
}

}  // namespace

// The same file, its bytes replaced: whoever holds it open keeps it, and reads the new bytes.
int Overwrite(const char* file, const char* source) {
    std::ifstream from(source, std::ios::binary);
    std::ofstream to(file, std::ios::binary | std::ios::trunc);
    if (from.peek() != std::ifstream::traits_type::eof()) to << from.rdbuf();
    to.close();
    std::cout << (from && to ? "done" : "error: overwrite failed") << std::endl;
    return to ? 0 : 1;
}

// The file's status alone changes: not a byte of what it holds.
int Tag(const char* file) {
    if (::setxattr(file, "user.tag", "1", 1, 0) != 0) {
        std::cout << "error: no extended attribute: " << std::strerror(errno) << std::endl;
        return 1;
    }
    std::cout << "done" << std::endl;
    return 0;
}

// A writer as a user's database tool is: every statement its own transaction, and a lock met is
// a failure at once, with no busy timeout.
int Commits(sqlite3* db, int interval) {
    int committed = 0;
    int failed = 0;
    const auto commit = [&] {
        const std::string row = "insert into keywords (keys) values ('other" +
                                std::to_string(committed + failed) + "')";
        ++(sqlite3_exec(db, row.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK ? committed
                                                                                 : failed);
    };
    // Ready once it writes: its first commit is in.
    commit();
    std::cout << "ready" << std::endl;
    for (pollfd input{0, POLLIN, 0}; ::poll(&input, 1, interval) == 0; input.revents = 0) commit();
    std::cout << committed << ' ' << failed << std::endl;
    sqlite3_close(db);
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "tag") == 0) return Tag(argv[2]);
    if (argc < 4) {
        std::cerr << "usage: db_peer query|session|overwrite|commits|tag <file> <sql>...\n";
        return 2;
    }
    if (std::strcmp(argv[1], "overwrite") == 0) return Overwrite(argv[2], argv[3]);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[2], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return Fail(db, "open");
    if (std::strcmp(argv[1], "commits") == 0) return Commits(db, std::atoi(argv[3]));
    sqlite3_busy_timeout(db, 1000);
    const bool query = std::strcmp(argv[1], "query") == 0;
    for (int i = 3; i < argc; ++i)
        if (sqlite3_exec(db, argv[i], query ? PrintRows : nullptr, nullptr, nullptr) != SQLITE_OK)
            return Fail(db, argv[i]);
    if (!query) {
        std::cout << "ready" << std::endl;
        for (std::string line; std::getline(std::cin, line);) {
        }
    }
    std::cout.flush();
    sqlite3_close(db);
    return 0;
}
