#pragma once

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstring>

// What a job of the program's killed in the middle of a long write leaves beside db.db: the
// file half-written and its own journal, which the next open has to judge and play back. Made
// through the sqlite3 C API with the settings the program's connection uses, on a copy of a
// database, by copying the file and its journal at the moment a kill could come: the copies
// are exactly what the kill leaves, every time.
namespace killed_job {

// Where the job is when it is killed.
enum class KilledIn {
    // Its transaction: pages that no longer fit the cache went into the file, each saved in the
    // journal first. The file header still names the state before the job.
    Import,
    // Its commit: every page is in the file, the journal not yet removed. The file header is one
    // commit on from the one the journal saved, as a copy of the file one commit later would be.
    Commit,
};

inline const QString kJournalSuffix = QStringLiteral("-journal");

// Makes the file `to` hold what `from` holds and puts it on the disk, so that writing it back
// never falls into what is timed after it. Only the blocks that differ are written: putting
// back a large file that a start changed in a few pages costs a read of it, not a copy. False
// when it could not.
inline bool CopyOnto(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) return false;
    const int fd = ::open(QFile::encodeName(to).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    constexpr qint64 kBlock = 65536;
    QByteArray present(kBlock, Qt::Uninitialized);
    bool copied = true;
    for (qint64 at = 0; copied && at < source.size(); at += kBlock) {
        const QByteArray wanted = source.read(kBlock);
        const ssize_t size = wanted.size();
        copied = size > 0;
        if (copied && (::pread(fd, present.data(), size, at) != size ||
                       std::memcmp(present.constData(), wanted.constData(), size) != 0))
            copied = ::pwrite(fd, wanted.constData(), size, at) == size;
    }
    copied = copied && ::ftruncate(fd, source.size()) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    return copied;
}

namespace detail {

// The folder that receives the database and its journal as the library is about to remove the
// journal at the end of a commit; empty while no commit is to be cut.
inline QString& CommitCutFolder() {
    static QString folder;
    return folder;
}

// Whether the copies at the last commit cut were made.
inline bool& CommitCopied() {
    static bool cut = false;
    return cut;
}

// The system's file layer with one difference: a journal's removal is preceded by copies of it
// and its file into CommitCutFolder(), when one is named. Its other calls are the system's own,
// which read what they need (pAppData included) from the copy they are handed.
inline sqlite3_vfs* CuttingFiles() {
    static sqlite3_vfs* const system = sqlite3_vfs_find(nullptr);
    static sqlite3_vfs files = [] {
        sqlite3_vfs wrapped = *system;
        wrapped.zName = "killed-job-files";
        wrapped.xDelete = [](sqlite3_vfs* self, const char* name, int syncFolder) {
            const QString log = QString::fromUtf8(name);
            if (!CommitCutFolder().isEmpty() && log.endsWith(kJournalSuffix)) {
                const QString file = log.chopped(kJournalSuffix.size());
                CommitCopied() =
                    CopyOnto(file, CommitCutFolder() + QStringLiteral("/db.db")) &&
                    CopyOnto(log, CommitCutFolder() + QStringLiteral("/db.db") + kJournalSuffix);
                CommitCutFolder().clear();
            }
            return system->xDelete(self, name, syncFolder);
        };
        return wrapped;
    }();
    static const bool registered = sqlite3_vfs_register(&files, 0) == SQLITE_OK;
    return registered ? &files : nullptr;
}

}  // namespace detail

// Runs an import of `rows` keywords in one transaction on `job` (a copy of a database that it
// changes), with a page cache so small that its pages go into the file before it commits, and
// leaves in folder `into` db.db and its journal as a kill in `killedIn` leaves them. False when
// the job failed or left no journal to play.
inline bool Leave(const QString& job, const QString& into, KilledIn killedIn, int rows = 3000) {
    sqlite3_vfs* files = detail::CuttingFiles();
    sqlite3* db = nullptr;
    if (!files || sqlite3_open_v2(QFile::encodeName(job).constData(), &db, SQLITE_OPEN_READWRITE,
                                  files->zName) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    const auto run = [db](const char* sql) {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    sqlite3_stmt* insert = nullptr;
    bool written = run("pragma journal_mode = delete") && run("pragma synchronous = full") &&
                   run("pragma cache_size = 5") && run("begin immediate") &&
                   sqlite3_prepare_v2(db,
                                      "insert into keywords (keys, parentkeys) values (?, "
                                      "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx')",
                                      -1, &insert, nullptr) == SQLITE_OK;
    for (int i = 0; written && i < rows; ++i) {
        const QByteArray keyword = QStringLiteral("导入%1").arg(i).toUtf8();
        sqlite3_bind_text(insert, 1, keyword.constData(), int(keyword.size()), SQLITE_TRANSIENT);
        written = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    const QString file = into + QStringLiteral("/db.db");
    if (killedIn == KilledIn::Import) {
        written =
            written && CopyOnto(job, file) && CopyOnto(job + kJournalSuffix, file + kJournalSuffix);
        run("rollback");
    } else {
        detail::CommitCopied() = false;
        detail::CommitCutFolder() = into;
        written = written && run("commit") && detail::CommitCopied();
        detail::CommitCutFolder().clear();
    }
    sqlite3_close(db);
    // A journal whose first header never reached the disk is no hot one: the library ignores it.
    QFile journal(file + kJournalSuffix);
    char first = 0;
    return written && journal.open(QIODevice::ReadOnly) && journal.getChar(&first) && first != 0;
}

}  // namespace killed_job
