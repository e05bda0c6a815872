#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

struct sqlite3_file;

// The one description of db.db the layer keeps (which file stands at its path, what it holds),
// and the one comparison that says whether it is still the one the program knew (Compare).
namespace platform::database {

// The header's version field: the change counter, the page count and the free list, which every
// commit of any program changes.
constexpr std::int64_t kVersionOffset = 24;
constexpr int kVersionSize = 16;
using Version = std::array<char, kVersionSize>;

struct FileDescription {
    // Which file it is: a rename or a deletion gives the path another number, or none.
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // What it holds: its length, and its version, which every commit changes. What a look did not
    // read is left out, and not compared.
    std::optional<std::int64_t> size;
    std::optional<Version> version;
    // When anything was last done to it (a write, times, permissions, a link), where asked: when
    // to look again, never that it changed, as backup and sync tools change it and not a byte.
    std::int64_t changedNs = 0;

    friend bool operator==(const FileDescription&, const FileDescription&) = default;
};

enum class Change {
    None,
    Touched,    // the same file, the same bytes as far as its length and header say
    Rewritten,  // another length or another version: written over, cut short or grown
    Moved,      // another file at the path, or none
};

// What became of `known`, as `now` finds the path. What the file holds decides before where it
// is: a file open as the program's own keeps its pages wherever it was moved.
Change Compare(const FileDescription& known, const FileDescription& now);
// Whether both describe one file that exists: the same device and inode, whatever it holds.
bool SameFile(const FileDescription& a, const FileDescription& b);
// Whether `now` holds what `known` held as far as both say: a Touched file holds it.
inline bool Unchanged(const FileDescription& known, const FileDescription& now) {
    const Change change = Compare(known, now);
    return change == Change::None || change == Change::Touched;
}

// Whether a look asks the file's last change: only one that is to end at any change. The kernel
// stamps each write after such a question finer, an inode write more for a job looking at each.
enum class LastChange { Unasked, Asked };

// The path as its metadata tells, without opening it: which file, its length, its last change.
FileDescription Describe(const QString& path, LastChange asked = LastChange::Unasked);
FileDescription Describe(const char* path, LastChange asked = LastChange::Unasked);
// The file at `path` that the library holds open as `file`, opened where `place` says: where it
// is, from the path; its length and version, from the open file itself, wherever it now is.
FileDescription Describe(const char* path, sqlite3_file* file, const FileDescription& place,
                         LastChange asked = LastChange::Unasked);

// The length of a file the library holds open; -1 when it cannot be told.
std::int64_t SizeOf(sqlite3_file* file);
// `length` bytes at `offset` of a file the library holds open, through its own descriptor (closing
// another would drop the process's locks): fewer past the end, none when the read failed.
QByteArray ReadAt(sqlite3_file* file, std::int64_t offset, std::int64_t length);

// The version field within `bytes` written or read at `offset`, when they hold it whole.
std::optional<Version> VersionIn(const void* bytes, std::int64_t size, std::int64_t offset);

}  // namespace platform::database
