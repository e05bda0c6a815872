#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <unordered_map>

struct sqlite3;
struct sqlite3_file;

// A read-only look at a database file that takes no lock and writes nothing, in the file or beside
// it: it never finds, plays or deletes a journal or log beside the file, and never holds up a
// writer. A log's pages may be laid over the file's, showing the file as the log would leave it.
namespace platform::database::view {

// Pages laid over the file: where the log holds each, and the file's length with the log played.
struct Overlay {
    QString log;
    std::uint32_t pageSize = 0;
    std::uint32_t pages = 0;
    std::unordered_map<std::uint32_t, qint64> offsets;  // page number (from 1) -> offset in `log`
};

// Asked before every read with the file's own handle and the read's offset: false fails the read,
// which ends the statement under way.
using ReadGate = std::function<bool(sqlite3_file* file, std::int64_t offset)>;

// A connection on the view of the file at `path`, with `overlay` (which must outlive it) laid over
// it; null when the file cannot be opened. Close it with sqlite3_close. It reads through a
// descriptor of the library's, whose close leaves this process's other locks on the file alone.
sqlite3* Open(const QString& path, const Overlay* overlay = nullptr, ReadGate gate = {});

// The file's own handle under a view's connection, for reads that bypass the library's cache.
sqlite3_file* FileOf(sqlite3* view);

// The library's whole integrity check of a view: each table's pointers, each index against its
// table; a free page that nothing uses is no damage. `finished` is false when the check could not
// read to its end (it was stopped, or the file could not be read).
struct Integrity {
    bool finished = false;
    QStringList damage;  // the library's words, a line each
};
Integrity CheckIntegrity(sqlite3* view);

}  // namespace platform::database::view
