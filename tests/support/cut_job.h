#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace testing_support {

struct JobRun {
    bool ended = false;  // it ran to its end, killed by none
    QString said;        // "saved", or the failure it was told
    int pageWrites = -1;
};

// The program's own job (db_job) inserting 2,000 keywords into db.db at `path` in one
// transaction, with a small page cache so that its pages reach the file before the commit.
class CutJob {
  public:
    explicit CutJob(QString path) : path_(std::move(path)) {}
    // Runs `command` by the shell right after the job's `write`th page write into the file,
    // before the write returns: another program acting on the file; "kill -KILL $PPID" kills
    // the job inside its write.
    CutJob& After(int write, QString command) {
        after_ = write;
        command_ = std::move(command);
        return *this;
    }
    // Counts only the page writes at `offset` in the file: After(1, ...) at 0 acts right after
    // the first page, which a job writes first in its commit.
    CutJob& AtOffset(qint64 offset) {
        offset_ = offset;
        return *this;
    }
    // Counts the writes into `file` instead: After(1, ...) on the job's journal acts after the job
    // began and before its first page write into the database file.
    CutJob& CountingWritesInto(QString file) {
        counted_ = std::move(file);
        return *this;
    }
    // Runs `command` by the shell once, right after the job takes the library's exclusive lock on
    // the file: at a start beside a hot journal, between the library's look for the journal and
    // its opening of it.
    CutJob& AtExclusiveLock(QString command) {
        atLock_ = std::move(command);
        return *this;
    }
    // Runs `command` by the shell once, right after the job renames a file: a log it sets aside.
    CutJob& AtRename(QString command) {
        atRename_ = std::move(command);
        return *this;
    }
    // Fails the job's `write`th page write with the system error `error`.
    CutJob& Failing(int write, int error) {
        after_ = write;
        failWith_ = error;
        return *this;
    }
    // Whether the job's system has the newer call for a file's status (statx), which older
    // kernels and some sandboxes refuse.
    CutJob& Statx(bool had) {
        statx_ = had;
        return *this;
    }
    // One statement of many rows instead of a transaction of one-row statements.
    CutJob& OneStatement() {
        mode_ = QStringLiteral("one");
        return *this;
    }
    // A long job instead: a read, then each row saved by a statement of its own.
    CutJob& Long() {
        mode_ = QStringLiteral("long");
        return *this;
    }
    // How many rows the job inserts; 2,000 unless set. None: the job is the start alone, its
    // open of the file ("opened").
    CutJob& Rows(int rows) {
        rows_ = rows;
        return *this;
    }
    // Runs the job with its temporary folder on a file system that is full but for `roomKiB`
    // kibibytes, in a mount namespace of its own, gone with the job. Whether this machine lets a
    // test make one.
    CutJob& OnAFullTemporaryFolder(int roomKiB = 0) {
        temporaryRoom_ = roomKiB;
        return *this;
    }
    static bool FullTemporaryFolderPossible();
    JobRun Run() const;

  private:
    QString path_;
    int after_ = 0;
    std::optional<qint64> offset_;
    QString counted_;
    QString command_;
    QString atLock_;
    QString atRename_;
    int failWith_ = 0;
    bool statx_ = true;
    QString mode_;
    int rows_ = 2000;
    std::optional<int> temporaryRoom_;  // KiB, on a full temporary folder
};

}  // namespace testing_support
