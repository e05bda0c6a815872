#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstring>

#include "platform/database/run_folder.h"
#include "support/cut_job.h"
#include "support/database_files.h"
#include "support/temporary_folder.h"

// What a job of the program's own killed in the middle of a long write leaves: db.db
// half-written, the job's journal beside it, and the killed run's folder in the temporary folder
// with the notes of that journal. Made by a real kill of the program's job (db_job, through the
// program's connection, in a process of its own) right after one of its page writes, then kept,
// so that each start is given exactly what the kill left: the file is put back in place, as the
// same file the notes name.
namespace killed_job {

// Where the job is when it is killed.
enum class KilledIn {
    // Its transaction: pages that no longer fit the cache went into the file, each saved in the
    // journal first. The file header still names the state before the job.
    Import,
    // Its commit, right after the file header went into the file: one commit on from the one
    // the journal saved, as a copy of the file one commit later would be.
    Commit,
};

inline const QString kJournalSuffix = QStringLiteral("-journal");
// The killed run's folder, as the next start finds it in the temporary folder.
inline const QString kRunFolder = QStringLiteral("tarnwick-run-Killed");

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

// Copies every file in folder `from` onto its namesake in folder `to`, made when missing.
inline bool CopyFolderOnto(const QString& from, const QString& to) {
    if (!QDir().mkpath(to)) return false;
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden))
        if (!CopyOnto(from + u'/' + name, to + u'/' + name)) return false;
    return true;
}

// Runs the program's job of 2,000 keywords on `job` (the db.db that PutBack puts back in place),
// killed in `killedIn`, and keeps in folder `into` what the kill left: db.db, its journal, and
// the killed run's folder as run/. False when the job was not killed where it should have been.
inline bool Leave(const QString& job, const QString& into, KilledIn killedIn) {
    const quint32 counterBefore = testing_support::ChangeCounter(job);
    const QTemporaryDir temporary;
    bool killed;
    {
        // The killed run's folder goes where it can be found.
        const testing_support::TemporaryFolderVariable pointed(temporary.path());
        const QString kill = QStringLiteral("kill -KILL $PPID");
        testing_support::CutJob cut(job);
        if (killedIn == KilledIn::Commit)
            cut.AtOffset(0).After(1, kill);
        else
            cut.After(10, kill);
        killed = !cut.Run().ended;
    }
    const QStringList runs =
        QDir(temporary.path()).entryList({QStringLiteral("tarnwick-run-*")}, QDir::Dirs);
    const quint32 counterWanted = counterBefore + (killedIn == KilledIn::Commit ? 1 : 0);
    const QString file = into + QStringLiteral("/db.db");
    return killed && runs.size() == 1 && testing_support::ChangeCounter(job) == counterWanted &&
           QFile(job + kJournalSuffix).size() > 0 && CopyOnto(job, file) &&
           CopyOnto(job + kJournalSuffix, file + kJournalSuffix) &&
           CopyFolderOnto(temporary.path() + u'/' + runs.first(), into + QStringLiteral("/run"));
}

// Puts back what Leave kept in `from`: db.db and its journal into `programFolder`, the killed
// run's folder into `temporaryFolder`. False when it could not.
inline bool PutBack(const QString& from, const QString& programFolder,
                    const QString& temporaryFolder) {
    const QString file = QStringLiteral("/db.db");
    return CopyOnto(from + file, programFolder + file) &&
           CopyOnto(from + file + kJournalSuffix, programFolder + file + kJournalSuffix) &&
           CopyFolderOnto(from + QStringLiteral("/run"), temporaryFolder + u'/' + kRunFolder);
}

}  // namespace killed_job
