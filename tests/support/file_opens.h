#pragma once

#include <QString>

namespace testing_support {

// Counts the opens of one file, by any process, from the kernel's notices: whether the program
// looked into a file again, or did not. The notice of an open is queued before the open returns,
// so a count read after the code under test has returned holds every open it made. It follows
// the file it found at `path` when made, wherever that file goes.
class FileOpens {
  public:
    explicit FileOpens(const QString& path);
    ~FileOpens();
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    // Whether the file is watched.
    bool Watching() const { return watch_ >= 0; }
    // The opens since the object was made.
    int Count();

  private:
    int queue_ = -1;
    int watch_ = -1;
    int count_ = 0;
};

}  // namespace testing_support
