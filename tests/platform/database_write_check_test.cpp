// A job's writes are kept only when db.db holds them. Another program that cuts the file short or
// writes another database over it right after one of the job's page writes (the first, one in
// the middle, the last before the commit) finds its file as it left it: the job writes nothing
// more into it, not even its rollback, leaves no journal beside it, and is never told saved but
// that the file was changed. Kernel notices of the change play no part: without them it is alike.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "platform/database.h"
#include "support/other_program.h"
#include "support/program_folder_fixture.h"
#include "support/qt_printers.h"

namespace {

constexpr int kRows = 2000;

struct JobRun {
    QString said;
    int pageWrites = -1;
};

// The program's job on `path`, with another program's `command` run right after its `after`th
// page write into the file (0: never).
JobRun RunJob(const QString& path, int after, const QString& command, bool notices) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TARNWICK_WRITE_CUT));
    // A build with AddressSanitizer wants its runtime first among the libraries: the loaded
    // layer comes before it, which is no fault of the job's.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":verify_asan_link_order=0"));
    environment.insert(QStringLiteral("TARNWICK_CUT_FILE"), path);
    environment.insert(QStringLiteral("TARNWICK_CUT_AFTER"), QString::number(after));
    environment.insert(QStringLiteral("TARNWICK_CUT_COMMAND"), command + QStringLiteral(" 1>&2"));
    if (!notices) environment.insert(QStringLiteral("TARNWICK_NO_NOTICES"), QStringLiteral("1"));
    QProcess job;
    job.setProcessEnvironment(environment);
    job.start(QStringLiteral(TARNWICK_DB_JOB), {path, QString::number(kRows)});
    if (!job.waitForFinished(60000)) return {};
    const QRegularExpressionMatch writes =
        QRegularExpression(QStringLiteral("page writes: (\\d+)"))
            .match(QString::fromUtf8(job.readAllStandardError()));
    return {QString::fromUtf8(job.readAllStandardOutput()).trimmed(),
            writes.hasMatch() ? writes.captured(1).toInt() : -1};
}

QByteArray Bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DatabaseWriteCheck, AFileChangedRightAfterAPageWriteIsNeverToldSavedNorWrittenAgain) {
    testing_support::TemporaryProgramFolder folder;
    const QString path = folder.FilePath(QStringLiteral("db.db"));
    const QString other = folder.FilePath(QStringLiteral("other.db"));
    const QString before = folder.FilePath(QStringLiteral("before.db"));
    folder.AddFreshDatabase();
    folder.AddFreshDatabase(QStringLiteral("other.db"));
    ASSERT_EQ(testing_support::OtherProgramQuery(
                  other, QStringLiteral("insert into keywords (keys) values ('另一个')")),
              QString());
    ASSERT_TRUE(QFile::copy(path, before));
    const auto quoted = [](const QString& text) { return u'\'' + text + u'\''; };
    const QString peer = quoted(QStringLiteral(TARNWICK_DB_PEER));

    const JobRun alone = RunJob(path, 0, {}, true);
    ASSERT_EQ(alone.said, QStringLiteral("saved"));
    ASSERT_GE(alone.pageWrites, 3) << "the job's pages went into the file only at its end";

    const struct {
        const char* name;
        QString command;
        QString source;  // what the file holds afterwards
    } changes[] = {
        {"cut short",
         peer + QStringLiteral(" overwrite ") + quoted(path) + QStringLiteral(" /dev/null"),
         QStringLiteral("/dev/null")},
        {"written over", peer + QStringLiteral(" overwrite ") + quoted(path) + u' ' + quoted(other),
         other},
    };
    for (const auto& change : changes) {
        for (const bool notices : {true, false}) {
            for (const int after : {1, alone.pageWrites / 2, alone.pageWrites}) {
                SCOPED_TRACE(testing::Message() << change.name << " after page write " << after
                                                << (notices ? "" : ", without kernel notices"));
                ASSERT_TRUE(QFile::remove(path));
                ASSERT_TRUE(QFile::copy(before, path));
                const JobRun run = RunJob(path, after, change.command, notices);
                EXPECT_EQ(
                    run.said,
                    QStringLiteral("failed %1").arg(static_cast<int>(platform::Failure::Changed)));
                EXPECT_EQ(Bytes(path), Bytes(change.source)) << "the job wrote into the file";
                EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
            }
        }
    }
}

}  // namespace
