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
    // Fails the job's `write`th page write with the system error `error`.
    CutJob& Failing(int write, int error) {
        after_ = write;
        failWith_ = error;
        return *this;
    }
    // Whether the job hears the kernel's notices of changes to the file.
    CutJob& Notices(bool heard) {
        notices_ = heard;
        return *this;
    }
    // One statement of many rows instead of a transaction of one-row statements.
    CutJob& OneStatement() {
        oneStatement_ = true;
        return *this;
    }
    // How many rows the job inserts; 2,000 unless set.
    CutJob& Rows(int rows) {
        rows_ = rows;
        return *this;
    }
    // Runs the job with its temporary folder on a file system that is full, in a mount namespace
    // of its own. Whether this machine lets a test make one.
    CutJob& OnAFullTemporaryFolder() {
        fullTemporaryFolder_ = true;
        return *this;
    }
    static bool FullTemporaryFolderPossible();
    JobRun Run() const;

  private:
    QString path_;
    int after_ = 0;
    std::optional<qint64> offset_;
    QString command_;
    int failWith_ = 0;
    bool notices_ = true;
    bool oneStatement_ = false;
    int rows_ = 2000;
    bool fullTemporaryFolder_ = false;
};

}  // namespace testing_support
