#include "platform/database/run_folder.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>
#include <vector>

#include "support/database_files.h"
#include "support/other_run.h"
#include "support/qt_printers.h"
#include "support/temporary_folder.h"

namespace {

using testing_support::OtherRun;

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void MakeFile(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("held");
}

// Every case has a temporary folder of its own, which it may leave other users to pass through.
class RunFolderTest : public ::testing::Test {
  protected:
    QString Path(const QString& name) const { return temporary.filePath(name); }
    QStringList Left() const { return Entries(temporary.path()); }

    QTemporaryDir temporary;
    testing_support::TemporaryFolderVariable variable{temporary.path()};
};

TEST_F(RunFolderTest, TheRunsFolderIsMadeOnceKeptFromStartsAndRemovedWithAllItHolds) {
    QString failure;
    const QString run = platform::RunFolder(&failure);
    ASSERT_FALSE(run.isEmpty()) << failure.toStdString();
    EXPECT_EQ(QFileInfo(run).absolutePath(), temporary.path());
    EXPECT_EQ(platform::RunFolder(), run);
    ASSERT_TRUE(QDir(run).mkpath(QStringLiteral("book/inner")));
    MakeFile(run + QStringLiteral("/book/inner/sheet.xml"));

    // The lock is held per open file, so a start in this same process meets it as another's.
    platform::RemoveDeadRunFolders();
    EXPECT_TRUE(QFile::exists(run + QStringLiteral("/book/inner/sheet.xml")));

    platform::RemoveRunFolder();
    EXPECT_EQ(Left(), QStringList());

    // A cleaner of the temporary folder may remove it during a long run: it is made anew.
    const QString first = platform::RunFolder();
    ASSERT_TRUE(QDir(first).removeRecursively());
    EXPECT_TRUE(QFile::exists(platform::RunFolder() + QStringLiteral("/run.lock")));
}

// A temporary folder that cannot hold the run's folder gives none: neither the root, nor the
// current folder, nor any other takes its place, for the run's folder or the start's cleanup.
TEST_F(RunFolderTest, NoRunFolderWhereTheTemporaryFolderCannotHoldOne) {
    struct Case {
        const char* what;
        QString variable;
        QString cause;
        bool asOrdinaryUser;  // for whom a read-only folder is one
    };
    const std::vector<Case> cases = {
        {"missing", Path(QStringLiteral("missing")), QStringLiteral("不存在"), false},
        {"a file", Path(QStringLiteral("file")), QStringLiteral("不是文件夹"), false},
        {"read-only", Path(QStringLiteral("read-only")), QStringLiteral("不可写入"), true},
        {"relative", QStringLiteral("."), QStringLiteral("不是完整的路径"), false},
    };
    MakeFile(Path(QStringLiteral("file")));
    ASSERT_TRUE(QDir(temporary.path()).mkdir(QStringLiteral("read-only")));
    const QFile::Permissions readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(Path(QStringLiteral("read-only")), readable));
    ASSERT_TRUE(QFile::setPermissions(temporary.path(), readable | QFile::WriteOwner));
    // The current folder holds what looks like a dead run's folder.
    ASSERT_TRUE(QDir(temporary.path()).mkpath(QStringLiteral("current/tarnwick-run-Dead01")));
    const QString current = Path(QStringLiteral("current"));
    const QString previousCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current));
    const QStringList rootBefore = Entries(QStringLiteral("/"));
    const QStringList before = Left();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TemporaryFolderVariable pointed(c.variable);
        QString failure;
        QString run;
        {
            std::optional<testing_support::OrdinaryUserFileAccess> user;
            if (c.asOrdinaryUser) user.emplace();
            run = platform::RunFolder(&failure);
            platform::RemoveDeadRunFolders();
        }
        EXPECT_EQ(run, QString());
        EXPECT_EQ(failure, QStringLiteral("临时文件夹“%1”%2").arg(c.variable, c.cause))
            << failure.toStdString();
        EXPECT_EQ(Entries(QStringLiteral("/")), rootBefore);
        EXPECT_EQ(Entries(current), QStringList{QStringLiteral("tarnwick-run-Dead01")});
        EXPECT_EQ(Left(), before);
        EXPECT_EQ(Entries(Path(QStringLiteral("read-only"))), QStringList());
    }
    QDir::setCurrent(previousCurrent);
}

// Runs in processes of their own: one killed where it stood, as a crash or a power cut ends
// it, one alive. The dead runs' folders are found, as they were left, until the start removes
// the dead run's folder and whatever a run killed before it made its lock left, and nothing else.
TEST_F(RunFolderTest, TheStartRemovesWhatRunsThatAreGoneLeftAndNothingElse) {
    OtherRun killed;
    OtherRun alive;
    ASSERT_FALSE(killed.Folder().isEmpty()) << killed.Said().toStdString();
    ASSERT_FALSE(alive.Folder().isEmpty()) << alive.Said().toStdString();
    EXPECT_FALSE(killed.EndWith(SIGKILL));
    ASSERT_TRUE(QFile::exists(killed.Folder() + QStringLiteral("/work.bin")));

    ASSERT_TRUE(QDir(temporary.path()).mkpath(QStringLiteral("tarnwick-run-NoLck1/book")));
    MakeFile(Path(QStringLiteral("tarnwick-run-NoLck1/book/book.xlsx")));
    // Not the program's run folders: a name of another length, a file, a link to a folder.
    ASSERT_TRUE(QDir(temporary.path()).mkdir(QStringLiteral("tarnwick-run-short")));
    MakeFile(Path(QStringLiteral("tarnwick-run-short/kept")));
    MakeFile(Path(QStringLiteral("tarnwick-run-aFile0")));
    ASSERT_TRUE(QDir(temporary.path()).mkdir(QStringLiteral("target")));
    MakeFile(Path(QStringLiteral("target/kept")));
    ASSERT_TRUE(
        QFile::link(Path(QStringLiteral("target")), Path(QStringLiteral("tarnwick-run-Linked"))));

    QStringList dead = {killed.Folder(), Path(QStringLiteral("tarnwick-run-NoLck1"))};
    dead.sort();
    QStringList found = platform::DeadRunFolders();
    found.sort();
    EXPECT_EQ(found, dead);
    EXPECT_TRUE(QFile::exists(killed.Folder() + QStringLiteral("/work.bin")));

    platform::RemoveDeadRunFolders();

    QStringList expected = {QFileInfo(alive.Folder()).fileName(), QStringLiteral("target"),
                            QStringLiteral("tarnwick-run-Linked"),
                            QStringLiteral("tarnwick-run-aFile0"),
                            QStringLiteral("tarnwick-run-short")};
    expected.sort();
    EXPECT_EQ(Left(), expected);
    EXPECT_EQ(Entries(alive.Folder()),
              (QStringList{QStringLiteral("run.lock"), QStringLiteral("work.bin")}));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("tarnwick-run-short/kept"))));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("target/kept"))));
}

// What an earlier version left: a folder of its database copy alone goes; one that holds
// anything else, or is named otherwise, is not its to remove.
TEST_F(RunFolderTest, TheStartRemovesAnEarlierVersionsDatabaseCopiesAndNothingElse) {
    struct Case {
        QString name;
        QStringList entries;  // a name ending in '/' is a folder
        bool removed;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("tarnwick-a1B2c3"), {QStringLiteral("check.db")}, true},
        {QStringLiteral("tarnwick-d4E5f6"),
         {QStringLiteral("check.db"), QStringLiteral("check.db-journal")},
         true},
        {QStringLiteral("tarnwick-g7H8i9"), {QStringLiteral("check.db-journal")}, true},
        {QStringLiteral("tarnwick-j1K2l3"),
         {QStringLiteral("check.db"), QStringLiteral("notes.txt")},
         false},
        {QStringLiteral("tarnwick-m4N5o6"), {}, false},
        {QStringLiteral("tarnwick-p7Q8"), {QStringLiteral("check.db")}, false},
        {QStringLiteral("tarnwick-r1S2t3"), {QStringLiteral("check.db/")}, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(QDir(temporary.path()).mkdir(c.name));
        for (const QString& entry : c.entries) {
            const QString path = Path(c.name + u'/' + entry);
            if (entry.endsWith(u'/'))
                ASSERT_TRUE(QDir().mkdir(path));
            else
                MakeFile(path);
        }
    }

    platform::RemoveDeadRunFolders();

    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(Path(c.name)), !c.removed) << c.name.toStdString();
}

}  // namespace
