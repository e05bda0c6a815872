#include "support/cut_job.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace testing_support {
namespace {

// Mounts a small file system over the temporary folder, fills it but for %1 KiB, and runs the
// job.
const QString kOnAFullTemporaryFolder = QStringLiteral(
    "mount -t tmpfs -o size=$((64 + %1))k tmpfs \"$TMPDIR\" || exit 3; "
    "dd if=/dev/zero of=\"$TMPDIR/filler\" bs=4k count=16 2>/dev/null; exec \"$@\"");

}  // namespace

bool CutJob::FullTemporaryFolderPossible() {
    return QProcess::execute(QStringLiteral("unshare"),
                             {QStringLiteral("-m"), QStringLiteral("true")}) == 0;
}

JobRun CutJob::Run() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TARNWICK_WRITE_CUT));
    // A build with AddressSanitizer wants its runtime first among the libraries: the loaded
    // layer comes before it, which is no fault of the job's.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":verify_asan_link_order=0"));
    environment.insert(QStringLiteral("TARNWICK_CUT_FILE"), path_);
    environment.insert(QStringLiteral("TARNWICK_CUT_AFTER"), QString::number(after_));
    environment.insert(QStringLiteral("TARNWICK_CUT_COMMAND"), command_ + QStringLiteral(" 1>&2"));
    if (offset_)
        environment.insert(QStringLiteral("TARNWICK_CUT_OFFSET"), QString::number(*offset_));
    if (!counted_.isEmpty()) environment.insert(QStringLiteral("TARNWICK_CUT_COUNTED"), counted_);
    if (!atLock_.isEmpty())
        environment.insert(QStringLiteral("TARNWICK_CUT_AT_LOCK"),
                           atLock_ + QStringLiteral(" 1>&2"));
    if (!atRename_.isEmpty())
        environment.insert(QStringLiteral("TARNWICK_CUT_AT_RENAME"),
                           atRename_ + QStringLiteral(" 1>&2"));
    if (failWith_)
        environment.insert(QStringLiteral("TARNWICK_CUT_ERRNO"), QString::number(failWith_));
    if (!statx_) environment.insert(QStringLiteral("TARNWICK_NO_STATX"), QStringLiteral("1"));
    QStringList arguments = {QStringLiteral(TARNWICK_DB_JOB), path_, QString::number(rows_)};
    if (!mode_.isEmpty()) arguments << mode_;
    if (temporaryRoom_) {
        const QString temporary = path_ + QStringLiteral(".temporary");
        QDir().mkpath(temporary);
        environment.insert(QStringLiteral("TMPDIR"), temporary);
        arguments =
            QStringList{QStringLiteral("-m"),      QStringLiteral("--propagation"),
                        QStringLiteral("private"), QStringLiteral("sh"),
                        QStringLiteral("-c"),      kOnAFullTemporaryFolder.arg(*temporaryRoom_),
                        QStringLiteral("sh")} +
            arguments;
        arguments.prepend(QStringLiteral("unshare"));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(arguments.takeFirst(), arguments);
    JobRun run;
    if (!process.waitForFinished(60000)) return run;
    run.ended = process.exitStatus() == QProcess::NormalExit;
    run.said = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    // Said by every process the layer was loaded into: the job's own comes last, after those of
    // the commands that made its temporary folder.
    const QString said = QString::fromUtf8(process.readAllStandardError());
    for (const QRegularExpressionMatch& writes :
         QRegularExpression(QStringLiteral("page writes: (\\d+)")).globalMatch(said))
        run.pageWrites = writes.captured(1).toInt();
    return run;
}

}  // namespace testing_support
