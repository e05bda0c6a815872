#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {

// What stands at a path, as its metadata tells without opening it: whether anything does, which
// file it is, its size, and when its contents and its metadata last changed. Two stamps of one
// path differ once anything was created, removed, replaced, written, cut short or given other
// permissions there; for a folder, also once an entry in it was created, removed or renamed.
struct FileStamp {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp StampOf(const QString& path);

}  // namespace platform
