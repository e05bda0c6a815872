/*
 * Removes the run folder both before and after swapping TMPDIR, so the folder is rebuilt under
 * whichever temporary folder is current.
 */
#include "support/temporary_folder.h"

#include <QFile>

#include "platform/database/run_folder.h"

namespace testing_support {

TemporaryFolderVariable::TemporaryFolderVariable(const QString& path)
    : previous_(qgetenv("TMPDIR")) {
    platform::RemoveRunFolder();
    qputenv("TMPDIR", QFile::encodeName(path));
}

TemporaryFolderVariable::~TemporaryFolderVariable() {
    platform::RemoveRunFolder();
    // A null previous_ means TMPDIR was unset, so it is unset again rather than left set to an
    // empty value.
    if (previous_.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previous_);
}

}  // namespace testing_support
