#include "shared/database_verdict.h"

#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "shared/shared_connection.h"
#include "support/database_files.h"
#include "support/program_folder_fixture.h"

namespace {

using testing_support::kReadOnlyForAll;
using testing_support::kWritableForAll;
using testing_support::SetPermissions;
using testing_support::TemporaryProgramFolder;

void WriteLog(const QString& path) {
    QFile log(path);
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("a log");
}

// A refusal of db.db stands while nothing is done at its path or in its folder, where each thing
// that decides whether the file opens lies: a log beside it, who may write the file and the
// folder. The first change there ends it, and the next use looks at the file again.
TEST(DatabaseVerdict, ARefusalStandsUntilTheFileOrItsFolderChanges) {
    const struct {
        const char* what;
        std::function<void(const TemporaryProgramFolder&)> change;
        bool stands;
    } cases[] = {
        {"nothing done", [](const TemporaryProgramFolder&) {}, true},
        {"a log beside it removed",
         [](const TemporaryProgramFolder&) {
             ASSERT_TRUE(QFile::remove(DatabasePath() + QStringLiteral("-journal")));
         },
         false},
        {"a log put beside it",
         [](const TemporaryProgramFolder&) { WriteLog(DatabasePath() + QStringLiteral("-wal")); },
         false},
        {"the folder made writable",
         [](const TemporaryProgramFolder& f) { SetPermissions(f.Path(), kWritableForAll); }, false},
        {"the file made writable",
         [](const TemporaryProgramFolder&) { SetPermissions(DatabasePath(), kWritableForAll); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryProgramFolder own;
        own.AddFreshDatabase();
        WriteLog(DatabasePath() + QStringLiteral("-journal"));
        SetPermissions(DatabasePath(), kReadOnlyForAll);
        SetPermissions(own.Path(), kReadOnlyForAll);
        {
            database_verdict::Look look;
            look.Refuse({QStringLiteral("数据库文件无法打开，本功能暂时被禁用！")});
        }
        ASSERT_TRUE(database_verdict::Stands());

        testing_support::PassTheLastChangeOf(own.Path());
        testing_support::PassTheLastChangeOf(DatabasePath());
        c.change(own);
        EXPECT_EQ(database_verdict::Stands(), c.stands);
        SetPermissions(own.Path(), kWritableForAll);
    }
}

}  // namespace
