/*
 * Describes a database file by its metadata and, where the library holds it open, by its header's
 * version field, then judges what became of it between two such descriptions. The path-only
 * Describe takes device, inode and size from the kernel. The open-file form adds the version read
 * through the library's own file, and takes the length from that file once the path no longer
 * leads to the place it was opened. Compare weighs contents first, then identity, then change
 * time.
 */
#include "platform/database/file_description.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QFile>
#include <algorithm>
#include <cstring>

namespace platform::database {

FileDescription Describe(const char* path, LastChange asked) {
    // Unasked leaves the change time out of both statx and ns, so every such look carries 0 and
    // Compare never reports Touched from it.
    const unsigned int times = asked == LastChange::Asked ? STATX_CTIME : 0;
    const auto ns = [times](auto at) { return times ? at.tv_sec * 1000000000 + at.tv_nsec : 0; };
    struct statx status {};
    if (::statx(AT_FDCWD, path, 0, STATX_INO | STATX_SIZE | times, &status) == 0) {
        // statx splits the device number, so it is joined back to match the st_dev of the fallback
        // below.
        const std::uint64_t device = makedev(status.stx_dev_major, status.stx_dev_minor);
        const std::int64_t size = std::int64_t(status.stx_size);
        // Metadata reads no contents, so the version stays empty and Compare skips it.
        return {true, device, status.stx_ino, size, std::nullopt, ns(status.stx_ctime)};
    }
    // Where an older kernel or a sandbox refuses the newer call, the older one answers, times too.
    struct stat old {};
    if (::stat(path, &old) != 0) return {};
    return {true, old.st_dev, old.st_ino, old.st_size, std::nullopt, ns(old.st_ctim)};
}

bool SameFile(const FileDescription& a, const FileDescription& b) {
    return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

Change Compare(const FileDescription& known, const FileDescription& now) {
    // Only values both sides read count: a size of 4096 against an unread size is no difference.
    const auto differ = [](const auto& a, const auto& b) { return a && b && *a != *b; };
    if (known.exists && now.exists &&
        (differ(known.size, now.size) || differ(known.version, now.version)))
        return Change::Rewritten;
    // Covers a file appearing or vanishing as well as another device or inode at the path.
    if (now.exists != known.exists || now.device != known.device || now.inode != known.inode)
        return Change::Moved;
    return now.changedNs == known.changedNs ? Change::None : Change::Touched;
}

FileDescription Describe(const QString& path, LastChange asked) {
    return Describe(QFile::encodeName(path).constData(), asked);
}

FileDescription Describe(const char* path, sqlite3_file* file, const FileDescription& place,
                         LastChange asked) {
    FileDescription description = Describe(path, asked);
    // A file shorter than its header reads as zeros past its end, as the library reads it.
    Version version{};
    const int read = file->pMethods->xRead(file, version.data(), kVersionSize, kVersionOffset);
    // A 30-byte file gives header bytes 24 to 29 followed by ten zeros; any other failure leaves
    // the version unread.
    if (read == SQLITE_OK || read == SQLITE_IOERR_SHORT_READ) description.version = version;
    // Asked of the open file only where the path leads elsewhere: the question looks at its times.
    if (!SameFile(description, place))
        if (const std::int64_t size = SizeOf(file); size >= 0) description.size = size;
    return description;
}

std::int64_t SizeOf(sqlite3_file* file) {
    sqlite3_int64 size = -1;
    return file->pMethods->xFileSize(file, &size) == SQLITE_OK ? size : -1;
}

QByteArray ReadAt(sqlite3_file* file, std::int64_t offset, std::int64_t length) {
    const std::int64_t size = SizeOf(file);
    if (size < 0) return {};
    // Clamped to what lies past `offset`: size 100, offset 90, length 20 gives 10 bytes; an offset
    // at or past the end gives none.
    QByteArray bytes(std::max<std::int64_t>(0, std::min<std::int64_t>(length, size - offset)),
                     Qt::Uninitialized);
    // An empty but non-null array for nothing to read, unlike the null array returned on failure.
    if (bytes.isEmpty()) return QByteArray("");
    if (file->pMethods->xRead(file, bytes.data(), int(bytes.size()), offset) != SQLITE_OK)
        return {};
    return bytes;
}

std::optional<Version> VersionIn(const void* bytes, std::int64_t size, std::int64_t offset) {
    // The bytes must cover 24 to 39: offset 0 with size 40 holds the field, offset 0 with size 39
    // does not.
    if (!bytes || offset > kVersionOffset || offset + size < kVersionOffset + kVersionSize)
        return std::nullopt;
    Version version;
    std::memcpy(version.data(), static_cast<const char*>(bytes) + (kVersionOffset - offset),
                kVersionSize);
    return version;
}

}  // namespace platform::database
