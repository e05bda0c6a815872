/*
 * Builds the same identity and change judgement from stat, fstat and a direct read of the header.
 * FromStatus turns one stat result into an identity with its change time always filled.
 * DescribeWithVersion opens the path itself to read the version, while the three-argument Describe
 * reads it through the file the library holds open.
 */
#include "platform/database/file_identity.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cstring>

namespace platform::database {
namespace {

// A missing file yields the default identity, with exists false and every number zero.
FileIdentity FromStatus(bool exists, const struct stat& status) {
    if (!exists) return {};
    FileIdentity identity;
    identity.exists = true;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    identity.size = status.st_size;
    // The change time is always filled, so any metadata change makes Compare report Touched.
    identity.changedNs = std::int64_t(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
    return identity;
}

FileIdentity AtPath(const char* path) {
    struct stat status {};
    return FromStatus(::stat(path, &status) == 0, status);
}

}  // namespace

Change Compare(const FileIdentity& known, const FileIdentity& now) {
    const auto differ = [](const auto& a, const auto& b) { return a && b && *a != *b; };
    if (known.exists && now.exists &&
        (differ(known.size, now.size) || differ(known.version, now.version)))
        return Change::Rewritten;
    if (now.exists != known.exists || now.device != known.device || now.inode != known.inode)
        return Change::Moved;
    return now.changedNs == known.changedNs ? Change::None : Change::Touched;
}

FileIdentity Describe(const QString& path) {
    return AtPath(QFile::encodeName(path).constData());
}

FileIdentity DescribeWithVersion(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    // A file that cannot be opened is still described from its metadata, only without a version.
    if (fd < 0) return AtPath(name.constData());
    struct stat status {};
    // fstat on the open descriptor keeps identity and version on one file even if the path is
    // renamed meanwhile.
    FileIdentity identity = FromStatus(::fstat(fd, &status) == 0, status);
    Version version{};
    // Only a full 16-byte read counts: a shorter file leaves the version unset, unlike the
    // open-file form.
    if (::pread(fd, version.data(), kVersionSize, kVersionOffset) == kVersionSize)
        identity.version = version;
    ::close(fd);
    return identity;
}

FileIdentity Describe(const char* path, sqlite3_file* file, const FileIdentity& place) {
    FileIdentity identity = AtPath(path);
    sqlite3_int64 size = 0;
    Version version{};
    // A file shorter than its header reads as zeros past its end, as the library reads it.
    const int read = file->pMethods->xRead(file, version.data(), kVersionSize, kVersionOffset);
    if (read == SQLITE_OK || read == SQLITE_IOERR_SHORT_READ) identity.version = version;
    const bool atPath =
        identity.exists && identity.device == place.device && identity.inode == place.inode;
    if (!atPath && file->pMethods->xFileSize(file, &size) == SQLITE_OK) identity.size = size;
    return identity;
}

// Offset 20 with size 20 covers bytes 20 to 39, so the copy starts 4 bytes in.
std::optional<Version> VersionIn(const void* bytes, std::int64_t size, std::int64_t offset) {
    if (offset > kVersionOffset || offset + size < kVersionOffset + kVersionSize)
        return std::nullopt;
    Version version;
    std::memcpy(version.data(), static_cast<const char*>(bytes) + (kVersionOffset - offset),
                kVersionSize);
    return version;
}

}  // namespace platform::database
