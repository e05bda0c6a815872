#pragma once

#include <QByteArray>
#include <QString>

namespace testing_support {

// Points TMPDIR at `path` for the object's life, then back at what it named before. The run's
// folder follows: it is removed as the object comes and goes, and the next use makes it anew
// in the temporary folder named then.
class TemporaryFolderVariable {
  public:
    explicit TemporaryFolderVariable(const QString& path);
    ~TemporaryFolderVariable();
    TemporaryFolderVariable(const TemporaryFolderVariable&) = delete;
    TemporaryFolderVariable& operator=(const TemporaryFolderVariable&) = delete;

  private:
    QByteArray previous_;
};

}  // namespace testing_support
