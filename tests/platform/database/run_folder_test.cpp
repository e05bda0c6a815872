#include "platform/database/run_folder.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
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
    // Everything in the temporary folder, within folders too, links not followed.
    QStringList Tree() const {
        QStringList tree;
        QDirIterator each(temporary.path(),
                          QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                          QDirIterator::Subdirectories);
        while (each.hasNext()) tree << QDir(temporary.path()).relativeFilePath(each.next());
        tree.sort();
        return tree;
    }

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
    MakeFile(Path(QStringLiteral("current/tarnwick-run-Dead01/run.lock")));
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

// Runs in processes of their own: one killed where it stood, as a crash or a power cut ends it,
// one alive. Beside them, folders made by hand: what killed runs leave, and what a user may keep
// under names like a run's folder or like an earlier version's copy of the database. A folder is
// a dead run's only when it holds its run's marker and nothing a run does not make; the dead
// runs' folders are found as they were left, then the start removes them and touches nothing else.
TEST_F(RunFolderTest, TheStartRemovesDeadRunsFoldersAndNothingElse) {
    OtherRun killed;
    OtherRun alive;
    ASSERT_FALSE(killed.Folder().isEmpty()) << killed.Said().toStdString();
    ASSERT_FALSE(alive.Folder().isEmpty()) << alive.Said().toStdString();
    EXPECT_FALSE(killed.EndWith(SIGKILL));

    struct Case {
        QString name;
        QStringList entries;  // in order; a name ending in '/' is a folder
        bool dead;
    };
    const QString book = QStringLiteral("book-aB3dE6/");
    const QString lock = QStringLiteral("run.lock");
    const std::vector<Case> cases = {
        {QStringLiteral("tarnwick-run-Dead01"),
         {lock, QStringLiteral("journal-4711-1"), book, book + QStringLiteral("xl/"),
          book + QStringLiteral("xl/sheet1.xml")},
         true},
        {QStringLiteral("tarnwick-run-Dead02"), {lock}, true},
        {QStringLiteral("tarnwick-run-MyWork"), {QStringLiteral("thesis.txt")}, false},
        {QStringLiteral("tarnwick-backup"), {QStringLiteral("check.db")}, false},
        {QStringLiteral("tarnwick-a1B2c3"),
         {QStringLiteral("check.db"), QStringLiteral("check.db-journal")},
         false},
        // A run killed before it made its marker leaves its folder empty.
        {QStringLiteral("tarnwick-run-Empty1"), {}, false},
        {QStringLiteral("tarnwick-run-NoMrk1"), {book, book + QStringLiteral("book.xlsx")}, false},
        {QStringLiteral("tarnwick-run-Other1"), {lock, QStringLiteral("notes.txt")}, false},
        {QStringLiteral("tarnwick-run-Other2"), {lock, QStringLiteral("journal-1/")}, false},
        {QStringLiteral("tarnwick-run-Other3"), {lock, QStringLiteral("book-aB3dE6")}, false},
        {QStringLiteral("tarnwick-run-Other4"), {lock, QStringLiteral("book-short/")}, false},
        {QStringLiteral("tarnwick-run-Other5"),
         {QStringLiteral("run.lock/"), QStringLiteral("run.lock/thesis.txt")},
         false},
        {QStringLiteral("tarnwick-run-short"), {lock}, false},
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
    // Named as a run's folder but not one: a file, a link to what looks like a dead run's folder.
    MakeFile(Path(QStringLiteral("tarnwick-run-aFile0")));
    ASSERT_TRUE(QDir(temporary.path()).mkdir(QStringLiteral("target")));
    MakeFile(Path(QStringLiteral("target/run.lock")));
    ASSERT_TRUE(
        QFile::link(Path(QStringLiteral("target")), Path(QStringLiteral("tarnwick-run-Linked"))));

    QStringList dead = {killed.Folder()};
    QStringList kept = Tree();
    for (const Case& c : cases)
        if (c.dead) dead << Path(c.name);
    const QString killedName = QFileInfo(killed.Folder()).fileName();
    kept.removeIf([&](const QString& path) {
        const QString top = path.section(u'/', 0, 0);
        return top == killedName || std::any_of(cases.begin(), cases.end(), [&](const Case& c) {
                   return c.dead && c.name == top;
               });
    });
    dead.sort();
    QStringList found = platform::DeadRunFolders();
    found.sort();
    EXPECT_EQ(found, dead);

    platform::RemoveDeadRunFolders();

    EXPECT_EQ(Tree(), kept);
    EXPECT_FALSE(QFileInfo::exists(killed.Folder()));
    EXPECT_TRUE(kept.contains(QFileInfo(alive.Folder()).fileName() + QStringLiteral("/run.lock")));
}

// Where the file system gives no lock, a run still has its folder (and its exports are built
// there, spreadsheet_test.cpp). Unmarked, it is no start's to remove, whether its run is alive or
// was killed; the run's own end removes it.
TEST_F(RunFolderTest, WithoutLocksARunHasAFolderThatOnlyItsOwnEndRemoves) {
    OtherRun ending(OtherRun::OnSignals::EndProgram, OtherRun::Locks::Refused);
    OtherRun killed(OtherRun::OnSignals::Die, OtherRun::Locks::Refused);
    ASSERT_FALSE(ending.Folder().isEmpty()) << ending.Said().toStdString();
    ASSERT_FALSE(killed.Folder().isEmpty()) << killed.Said().toStdString();
    EXPECT_FALSE(killed.EndWith(SIGKILL));
    const QStringList before = Tree();
    EXPECT_FALSE(
        before.contains(QFileInfo(ending.Folder()).fileName() + QStringLiteral("/run.lock")));

    EXPECT_EQ(platform::DeadRunFolders(), QStringList());
    platform::RemoveDeadRunFolders();
    EXPECT_EQ(Tree(), before);

    EXPECT_TRUE(ending.EndWith(SIGTERM));
    EXPECT_EQ(Left(), QStringList{QFileInfo(killed.Folder()).fileName()});
}

}  // namespace
