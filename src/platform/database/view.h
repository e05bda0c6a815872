#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <unordered_map>

struct sqlite3;
struct sqlite3_file;

// A read-only look at a database file that takes no lock and writes nothing, neither into the
// file nor beside it: it never finds, plays or deletes a journal or log that lies beside the file,
// and never holds up a program that writes the file. The pages a log would write may be laid over
// the file's own, which shows the file as the log would leave it without playing the log.
namespace platform::database::view {

// Pages laid over the file: where the log holds each page's bytes, and the file's length with the
// log played.
struct Overlay {
    QString log;
    std::uint32_t pageSize = 0;
    std::uint32_t pages = 0;
    std::unordered_map<std::uint32_t, qint64> offsets;  // page number (from 1) -> offset in `log`
};

// Asked before every read with the file's own handle and where the read begins: false makes the
// read fail, which ends the statement under way.
using ReadGate = std::function<bool(sqlite3_file* file, std::int64_t offset)>;

// A connection on the view of the file at `path`, `overlay` (which must outlive it) laid over it
// when given; null when the file cannot be opened. Close it with sqlite3_close. The view is read
// through a descriptor of the library's, which leaves the locks of this process's other
// connections to the file alone when it closes.
sqlite3* Open(const QString& path, const Overlay* overlay = nullptr, ReadGate gate = {});

// The file's own handle under a view's connection, for reads that bypass the library's cache.
sqlite3_file* FileOf(sqlite3* view);

// What the library's whole integrity check says of a view: a table's pointers, each index
// against its table. A free page that nothing uses is no damage. `finished` is false when the
// check could not read to its end (it was stopped, or the file could not be read).
struct Integrity {
    bool finished = false;
    QStringList damage;  // the library's words, a line each
};
Integrity CheckIntegrity(sqlite3* view);

}  // namespace platform::database::view
