#pragma once

#include <QProcess>
#include <QString>

// Another run of the program: a process of its own that made its run folder, with a workbook
// being built in it, and waits until a signal ends it.
namespace testing_support {

class OtherRun {
  public:
    enum class OnSignals {
        Die,         // as a process without handlers does: killed where it stands
        EndProgram,  // the program's own end by signals
    };

    enum class Locks {
        Given,
        Refused,  // as by a file system that gives none
    };

    // When `saves` is not empty, the run first saves a workbook of one cell ("saved") there.
    explicit OtherRun(OnSignals onSignals = OnSignals::Die, Locks locks = Locks::Given,
                      const QString& saves = {});
    // Kills it when it still runs.
    ~OtherRun();
    OtherRun(const OtherRun&) = delete;
    OtherRun& operator=(const OtherRun&) = delete;

    // Its run folder, once it said it is ready; else empty, and Said() tells what it said.
    QString Folder() const { return folder_; }
    QString Said() const { return said_; }

    // Sends `signal` and waits until the process has ended. Whether it ended by itself, exit code
    // 0, rather than killed by the signal.
    bool EndWith(int signal);

  private:
    QProcess process_;
    QString said_;
    QString folder_;
};

}  // namespace testing_support
