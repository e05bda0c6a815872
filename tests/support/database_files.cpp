/*
 * Reads and harms database files from outside the program, and sets up what the tests need around
 * them: raw bytes and the header counter, overwritten pages, overflow pages read through dbstat,
 * commits refused by a deferred key, a passed time stamp step, and root's file access dropped.
 * Pages are 4096 bytes and numbered from 1.
 */
#include "support/database_files.h"

#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryFile>
#include <QThread>
#include <QtEndian>
#include <utility>

#include "platform/database/database.h"

namespace testing_support {

namespace {

constexpr qint64 kPageSize = 4096;
constexpr char kDamage = '\xA5';

}  // namespace

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

quint32 ChangeCounter(const QString& path) {
    QFile file(path);
    const QByteArray header = file.open(QIODevice::ReadOnly) ? file.read(28) : QByteArray();
    // A file shorter than 28 bytes gives 0; otherwise bytes 24 to 27 are read as one big-endian
    // number.
    return header.size() == 28 ? qFromBigEndian<quint32>(header.constData() + 24) : 0;
}

void DamagePages(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Page 3 starts at byte 8192, so a file of 5 pages loses its last 12288 bytes.
    ASSERT_GT(file.size(), 3 * kPageSize) << "too few pages to damage";
    file.seek(2 * kPageSize);
    file.write(QByteArray(file.size() - 2 * kPageSize, kDamage));
}

void DamagePages(const QString& path, const QList<qint64>& pages) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    for (const qint64 page : pages) {
        // Page p ends at byte p * 4096. A failed assertion returns at once and leaves the later
        // pages untouched.
        ASSERT_LE(page * kPageSize, file.size()) << "no page " << page;
        file.seek((page - 1) * kPageSize);
        file.write(QByteArray(kPageSize, kDamage));
    }
}

QList<qint64> OverflowPages(platform::Connection& connection, const QString& table) {
    QList<qint64> pages;
    std::optional<platform::Recordset> found = connection.Query(
        QStringLiteral("select pageno from dbstat where name = ? and pagetype = 'overflow'"),
        {table});
    // EXPECT is used because ASSERT cannot return a value; a failed query gives an empty list.
    EXPECT_TRUE(found.has_value()) << connection.LastError().toStdString();
    for (; found && !found->Eof(); found->MoveNext()) pages << found->Field(0).toLongLong();
    return pages;
}

// Stops at the first failing statement. The tables have no "if not exists", so a second call on
// one file fails.
bool RefuseCommitsAfter(platform::Connection& connection, const QString& write) {
    // A deferred foreign key that every such write breaks: it is checked at the commit only.
    for (const QString& sql :
         {QStringLiteral("pragma foreign_keys = on"),
          QStringLiteral("create table held (id integer primary key)"),
          QStringLiteral("create table holder (held integer references held (id) deferrable "
                         "initially deferred)"),
          QStringLiteral("create trigger hold after %1 begin insert into holder values (7); end")
              .arg(write)})
        if (!connection.Execute(sql)) return false;
    return true;
}

bool RefuseCommitsOfKeywordInserts(platform::Connection& connection) {
    return RefuseCommitsAfter(connection, QStringLiteral("insert on keywords"));
}

void PassTheLastChangeOf(const QString& path) {
    const auto changed = [](const QString& file) {
        struct stat status {};
        EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0) << file.toStdString();
        return std::pair(status.st_ctim.tv_sec, status.st_ctim.tv_nsec);
    };
    const auto last = changed(path);
    // Every file system stamps its changes from the one clock of the system.
    QTemporaryFile probe;
    ASSERT_TRUE(probe.open()) << probe.errorString().toStdString();
    // Pairs compare seconds, then nanoseconds. Each byte added gives the probe a new change time.
    while (changed(probe.fileName()) <= last) {
        ASSERT_TRUE(probe.resize(probe.size() + 1));
        QThread::yieldCurrentThread();
    }
}

void SetPermissions(const QString& path, QFile::Permissions permissions) {
    ASSERT_TRUE(QFile::setPermissions(path, permissions)) << path.toStdString();
}

OrdinaryUserFileAccess::OrdinaryUserFileAccess()
    : previous_(setfsuid(geteuid() == 0 ? 65534 : geteuid())) {}

OrdinaryUserFileAccess::~OrdinaryUserFileAccess() {
    setfsuid(previous_);
}

bool InsertKeywords(platform::Connection& db, int first, int count) {
    // A count of 0 gives true with nothing saved. First 3 and count 2 save 词3 and 词4.
    for (int i = first; i < first + count; ++i)
        if (!db.Execute(QStringLiteral("insert into keywords (keys) values (?)"),
                        {QStringLiteral("词%1").arg(i)}))
            return false;
    return true;
}

}  // namespace testing_support
