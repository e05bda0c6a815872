#pragma once

#include <QString>
#include <QStringList>

// The one place where the program keeps files in the system's temporary folder ($TMPDIR when
// set and not empty, else /tmp): a folder of the run's own, whose lock lives as long as the
// process that holds it. A run that ends by itself removes its folder; what a run that was
// killed left is removed by the next start, which knows a dead run's folder by the marker the
// run made in it and by its lock, never by the folder's name or age alone.
namespace platform {

// The run's folder, made at the first call and kept until RemoveRunFolder or the process's
// normal end. Empty when there is none: the temporary folder does not exist, is not a folder or
// cannot be written. Another folder never stands in for it; `*failure` then says why, in the
// user's words. Where the file system gives no lock, the folder is made all the same; only no
// start can ever remove it should the run be killed. Called from the main thread.
QString RunFolder(QString* failure = nullptr);

// Removes the run's folder with all it holds, as the program ends. A later RunFolder makes a
// new one.
void RemoveRunFolder();

// Removes, from the temporary folder, every run folder whose run is gone, however it ended: one
// that holds its run's marker and nothing but what a run makes there, and whose lock can be
// taken. A running instance's folder, and whatever else there is, such as a user's folder named
// like a run's, stay as they are, every file in them. Cheap when there is nothing to remove.
void RemoveDeadRunFolders();

// The run folders in the temporary folder whose runs are gone, however they ended, as
// RemoveDeadRunFolders would find them: what a killed run left there, before the next start
// removes it.
QStringList DeadRunFolders();

}  // namespace platform
