#include "support/cut_job.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace testing_support {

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
    if (failWith_)
        environment.insert(QStringLiteral("TARNWICK_CUT_ERRNO"), QString::number(failWith_));
    if (!notices_) environment.insert(QStringLiteral("TARNWICK_NO_NOTICES"), QStringLiteral("1"));
    QProcess process;
    process.setProcessEnvironment(environment);
    QStringList arguments = {path_, QStringLiteral("2000")};
    if (oneStatement_) arguments << QStringLiteral("one");
    process.start(QStringLiteral(TARNWICK_DB_JOB), arguments);
    JobRun run;
    if (!process.waitForFinished(60000)) return run;
    run.ended = process.exitStatus() == QProcess::NormalExit;
    run.said = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    const QRegularExpressionMatch writes =
        QRegularExpression(QStringLiteral("page writes: (\\d+)"))
            .match(QString::fromUtf8(process.readAllStandardError()));
    if (writes.hasMatch()) run.pageWrites = writes.captured(1).toInt();
    return run;
}

}  // namespace testing_support
