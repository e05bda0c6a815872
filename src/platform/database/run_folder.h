#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The one place where the program keeps files in the system's temporary folder ($TMPDIR when set
// and not empty, else /tmp): a folder of the run's own, locked as long as its process lives,
// removed at the run's end or, when the run was killed, by the next start.
namespace platform {

// The run's folder, made at the first call and kept until RemoveRunFolder or the process's
// normal end. Empty when the temporary folder does not exist, is not a folder or cannot be
// written: no other folder stands in for it, and `*failure` says why, in the user's words. Where
// the file system gives no lock it is made all the same, but no start can remove it should the
// run be killed. Called from the main thread.
QString RunFolder(QString* failure = nullptr);

// Removes the run's folder with all it holds, as the program ends; a later RunFolder makes another.
void RemoveRunFolder();

// The folders of runs that are gone, however they ended, known by their lock and by the marker
// the run made, never by name or age alone: each holds the marker and nothing but what a run
// makes there. A running instance's folder, or a user's folder named like a run's, is none.
QStringList DeadRunFolders();

// Removes the folders DeadRunFolders finds, touching nothing else; cheap when there are none.
void RemoveDeadRunFolders();
// Hands `each` the bytes of every file named `prefix`… in those folders, until it answers true.
void ReadDeadRunsFiles(const QString& prefix, const std::function<bool(const QByteArray&)>& each);

// A log set aside is noted here before it is moved, until told: a start after a kill tells it.
void NoteUntold(const QString& aside);
void ForgetUntold(const QString& aside);
// The logs that runs now gone set aside and never told, where they still lie.
QStringList UntoldByDeadRuns();

}  // namespace platform
