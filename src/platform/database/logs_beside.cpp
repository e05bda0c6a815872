#include "platform/database/logs_beside.h"

#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <optional>
#include <unordered_map>

#include "platform/clock.h"
#include "platform/database/view.h"
#include "platform/database/journal_notes.h"

namespace platform::database_log {
namespace {

// Whether another process holds a lock in [start, start + length) of the file at `path`. Every
// connection that uses a write-ahead log keeps a read lock on one byte of the log's index file
// (-shm) and on the lock range of the database file itself, as long as it is open.
bool LockedByAnotherProcess(const QString& path, off_t start, off_t length) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = start;
    probe.l_len = length;
    const bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

// The byte of the log index that every connection of a log holds while it is open.
constexpr off_t kLogIndexInUseByte = 128;
// The database file's lock range: the pending byte and what follows it.
constexpr off_t kFileLockStart = 0x40000000;
constexpr off_t kFileLockLength = 512;

bool LogInUse(const QString& path) {
    return LockedByAnotherProcess(path + QStringLiteral("-shm"), kLogIndexInUseByte, 1);
}

bool FileInUse(const QString& path) {
    return LockedByAnotherProcess(path, kFileLockStart, kFileLockLength);
}

// Whether the file is in rollback-journal mode: its header's read and write versions are 1 (a
// file in write-ahead-log mode has 2 there until its log is gone). The library leaves a log
// only while its file stays in log mode, so a log beside such a file is another file's.
bool InRollbackMode(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray header = file.read(20);
    return header.size() == 20 && header.startsWith(QByteArrayView("SQLite format 3\0", 16)) &&
           header[18] == 1 && header[19] == 1;
}

// Tells the user, once a judgement has lasted a second, that the open stands still for it.
class JudgementWait {
  public:
    explicit JudgementWait(const JudgementNotice& notice)
        : notice_(notice), start_(TheClock().NowMSecs()) {}
    ~JudgementWait() {
        if (shown_) notice_(false);
    }
    JudgementWait(const JudgementWait&) = delete;
    JudgementWait& operator=(const JudgementWait&) = delete;

    // Looks at the time as `view` reads on.
    void Watch(sqlite3* view) {
        if (notice_) sqlite3_progress_handler(view, 10000, &JudgementWait::Progress, this);
    }

  private:
    static int Progress(void* wait) {
        auto& self = *static_cast<JudgementWait*>(wait);
        if (!self.shown_ && TheClock().NowMSecs() - self.start_ >= 1000) {
            self.shown_ = true;
            self.notice_(true);
        }
        return 0;
    }

    const JudgementNotice& notice_;
    qint64 start_;
    bool shown_ = false;
};

// Whether the file, as `overlay` leaves it (as it stands without one), passes the whole integrity
// check, indexes against their tables included: a log of another file can leave every page
// readable and still pair one file's table with another's index. Not when it cannot be read.
bool Sound(const QString& path, const database_view::Overlay* overlay, JudgementWait& wait) {
    sqlite3* view = database_view::Open(path, overlay);
    if (!view) return false;
    wait.Watch(view);
    const database_view::Integrity integrity = database_view::CheckIntegrity(view);
    sqlite3_close(view);
    return integrity.finished && integrity.damage.isEmpty();
}

// Whether the log whose pages `overlay` lays over the file is another file's: it would make the
// sound file unsound. A file unsound either way keeps its log, which may hold its last rows.
bool AnotherFilesLog(const QString& path, const database_view::Overlay& overlay,
                     JudgementWait& wait) {
    return !Sound(path, &overlay, wait) && Sound(path, nullptr, wait);
}

// Whether any process has the file at `path` open: a journal is written through a descriptor
// the whole time its job runs. Processes whose descriptors cannot be read are not seen.
bool OpenByAProcess(const QString& path) {
    struct stat wanted {};
    if (::stat(QFile::encodeName(path).constData(), &wanted) != 0) return false;
    DIR* processes = ::opendir("/proc");
    if (!processes) return false;
    bool open = false;
    while (const dirent* process = ::readdir(processes)) {
        if (open) break;
        if (process->d_name[0] < '1' || process->d_name[0] > '9') continue;
        const QByteArray folder = QByteArray("/proc/") + process->d_name + "/fd";
        DIR* descriptors = ::opendir(folder.constData());
        if (!descriptors) continue;
        while (const dirent* descriptor = ::readdir(descriptors)) {
            struct stat seen {};
            if (descriptor->d_name[0] != '.' &&
                ::stat((folder + '/' + descriptor->d_name).constData(), &seen) == 0 &&
                seen.st_dev == wanted.st_dev && seen.st_ino == wanted.st_ino) {
                open = true;
                break;
            }
        }
        ::closedir(descriptors);
    }
    ::closedir(processes);
    return open;
}

// Moves the log at `log` aside under a name of its own: its rows are another file's. Where it
// went, or nothing when it could not be moved.
std::optional<QString> SetAside(const QString& log) {
    QString aside = log + QStringLiteral(".stale");
    for (int n = 2; QFileInfo::exists(aside); ++n) aside = log + QStringLiteral(".stale%1").arg(n);
    if (!QFile::rename(log, aside)) return std::nullopt;
    return aside;
}

LogCheck Decide(const QString& log) {
    const std::optional<QString> aside = SetAside(log);
    if (!aside) return {LogVerdict::Unmovable, {}};
    return {LogVerdict::SetAside, {*aside}};
}

quint32 BigEndian32(const char* bytes) {
    return qFromBigEndian<quint32>(bytes);
}

constexpr int kLogHeaderSize = 32;
constexpr int kFrameHeaderSize = 24;

// Adds `bytes` to the two running sums a write-ahead log keeps over its header and frames: pairs
// of 32-bit words, in the byte order the log's magic number names.
void AddToSums(const char* bytes, qint64 size, bool bigEndian, quint32 sums[2]) {
    for (qint64 i = 0; i + 8 <= size; i += 8) {
        const auto word = [&](qint64 at) {
            return bigEndian ? qFromBigEndian<quint32>(bytes + at)
                             : qFromLittleEndian<quint32>(bytes + at);
        };
        sums[0] += word(i) + sums[1];
        sums[1] += word(i + 4) + sums[0];
    }
}

// The pages the write-ahead log at `log` holds for its file, read as the library reads them: the
// frames up to the last whole transaction whose salts and sums hold. No pages when it holds no
// whole transaction; nothing when it is no log the library would read.
std::optional<database_view::Overlay> ReadWriteAheadLog(const QString& log) {
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray header = file.read(kLogHeaderSize);
    if (header.size() < kLogHeaderSize) return std::nullopt;
    const quint32 magic = BigEndian32(header.constData());
    database_view::Overlay overlay{log, BigEndian32(header.constData() + 8), 0, {}};
    const quint32 pageSize = overlay.pageSize;
    if ((magic & ~1u) != 0x377f0682u || BigEndian32(header.constData() + 4) != 3007000u ||
        pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return std::nullopt;
    const bool bigEndian = magic & 1;
    quint32 sums[2] = {0, 0};
    AddToSums(header.constData(), 24, bigEndian, sums);
    if (sums[0] != BigEndian32(header.constData() + 24) ||
        sums[1] != BigEndian32(header.constData() + 28))
        return overlay;
    std::unordered_map<std::uint32_t, qint64> uncommitted;
    for (qint64 at = kLogHeaderSize;; at += kFrameHeaderSize + pageSize) {
        const QByteArray frame = file.read(kFrameHeaderSize + pageSize);
        if (frame.size() < kFrameHeaderSize + pageSize) break;
        const char* bytes = frame.constData();
        if (BigEndian32(bytes) == 0 || frame.mid(8, 8) != header.mid(16, 8)) break;
        AddToSums(bytes, 8, bigEndian, sums);
        AddToSums(bytes + kFrameHeaderSize, pageSize, bigEndian, sums);
        if (sums[0] != BigEndian32(bytes + 16) || sums[1] != BigEndian32(bytes + 20)) break;
        uncommitted[BigEndian32(bytes)] = at + kFrameHeaderSize;
        if (const quint32 pages = BigEndian32(bytes + 4)) {  // the frame that ends a transaction
            for (const auto& [page, offset] : uncommitted) overlay.offsets[page] = offset;
            uncommitted.clear();
            overlay.pages = pages;
        }
    }
    return overlay;
}

// Whether the file holds every page the log would write into it already: playing the log changes
// nothing.
bool Spent(const QString& path, const database_view::Overlay& pages) {
    QFile file(path);
    QFile log(pages.log);
    if (!file.open(QIODevice::ReadOnly) || !log.open(QIODevice::ReadOnly)) return false;
    for (const auto& [page, offset] : pages.offsets) {
        if (!file.seek(qint64(page - 1) * pages.pageSize) || !log.seek(offset) ||
            file.read(pages.pageSize) != log.read(pages.pageSize))
            return false;
    }
    return true;
}

// The write-ahead log: played only when it is the file's own.
LogCheck PrepareWriteAheadLog(const QString& path, JudgementWait& wait) {
    const QString log = path + QStringLiteral("-wal");
    if (QFileInfo(log).size() == 0) return {};
    // A running program's log is never touched. When that program does not hold this very
    // file, the file was replaced under it: the library would read the other file's pages out
    // of the log, so this file waits until that program has let go of its log.
    if (LogInUse(path)) return {FileInUse(path) ? LogVerdict::Replay : LogVerdict::HeldByOther, {}};
    const std::optional<database_view::Overlay> pages = ReadWriteAheadLog(log);
    // The library leaves a log only while its file stays in log mode: one beside a file in the
    // journal's mode is another file's, unless the file holds all it says already. Such a log
    // was merged by the program in a folder that kept it from being removed: it goes now, or,
    // while the folder still takes no removal, it is read as the file it matches.
    if (InRollbackMode(path)) {
        if (!pages || !Spent(path, *pages)) return Decide(log);
        if (QFile::remove(log)) QFile::remove(path + QStringLiteral("-shm"));
        return {};
    }
    // One the library would not read, or with no whole transaction, plays nothing.
    if (!pages || pages->pages == 0) return {};
    return AnotherFilesLog(path, *pages, wait) ? Decide(log) : LogCheck{};
}

constexpr char kJournalMagic[] = "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7";
constexpr int kJournalHeaderSize = 28;
constexpr int kFileHeaderSize = 100;

// What a rollback journal holds, read as the library plays it: the file's length and page size
// before the job, the pages it saved, and the file header among them when the job changed it.
struct JournalContents {
    database_view::Overlay saved;
    std::optional<QByteArray> header;
    QByteArray identity;  // what tells this journal from every other one
};

// Walks the journal's segments and page records as the library plays them. With `pages`, each
// record is read whole and its sum checked, and `saved` lists the pages the library would play;
// without, only the first header and the saved file header are read. A first header the library
// would refuse leaves the page size 0, which no file has.
std::optional<JournalContents> ReadJournal(const QString& log, bool pages) {
    QFile journal(log);
    if (!journal.open(QIODevice::ReadOnly)) return std::nullopt;
    const qint64 size = journal.size();
    JournalContents contents{{log, 0, 0, {}}, {}, {}};
    database_view::Overlay& saved = contents.saved;
    quint32 sectorSize = 0;
    for (qint64 segment = 0; segment + kJournalHeaderSize <= size;) {
        if (!journal.seek(segment)) break;
        const QByteArray header = journal.read(kJournalHeaderSize);
        if (header.size() < kJournalHeaderSize ||
            !header.startsWith(QByteArrayView(kJournalMagic, 8)))
            break;
        quint32 records = BigEndian32(header.constData() + 8);
        const quint32 sumStart = BigEndian32(header.constData() + 12);
        if (segment == 0) {
            contents.identity =
                header.mid(journal_notes::kIdentityOffset, journal_notes::kIdentitySize);
            saved.pages = BigEndian32(header.constData() + 16);
            sectorSize = BigEndian32(header.constData() + 20);
            saved.pageSize = BigEndian32(header.constData() + 24);
            const bool powersOfTwo = (sectorSize & (sectorSize - 1)) == 0 &&
                                     (saved.pageSize & (saved.pageSize - 1)) == 0;
            if (!powersOfTwo || sectorSize < 32 || sectorSize > 65536 || saved.pageSize < 512 ||
                saved.pageSize > 65536) {
                saved.pageSize = 0;
                return contents;
            }
        }
        const qint64 recordSize = qint64(saved.pageSize) + 8;
        const qint64 first = segment + sectorSize;
        if (records == 0xffffffffu) records = quint32(qMax<qint64>(0, size - first) / recordSize);
        for (quint32 r = 0; r < records; ++r) {
            const qint64 at = first + r * recordSize;
            if (at + recordSize > size || !journal.seek(at)) return contents;
            const QByteArray record = journal.read(pages ? recordSize : 4 + kFileHeaderSize);
            if (record.size() < (pages ? recordSize : 4 + kFileHeaderSize)) return contents;
            const quint32 page = BigEndian32(record.constData());
            // The library stops at a record of no page or with a wrong sum, and passes over a
            // page beyond the file's length before the job.
            if (page == 0) return contents;
            if (page > saved.pages) continue;
            if (pages) {
                quint32 sum = sumStart;
                for (qint64 i = saved.pageSize - 200; i > 0; i -= 200) sum += uchar(record[4 + i]);
                if (sum != BigEndian32(record.constData() + 4 + saved.pageSize)) return contents;
                saved.offsets[page] = at + 4;
            }
            if (page == 1) contents.header = record.mid(4, kFileHeaderSize);
        }
        const qint64 end = first + records * recordSize;
        segment = (end + sectorSize - 1) / sectorSize * sectorSize;
        if (records == 0) break;
    }
    return contents;
}

enum class Fit { Own, Other, Undecided };

// Whether the journal's saved state fits the file. The journal of a job killed on this very file
// saved the header the file still has: that decides. A counter one further is a job killed inside
// its commit, or a copy of the file one commit on, which the header cannot tell apart. A job that
// never changed the first page saved no header: then a valid page count of the file's that
// differs from the length before the job says the journal is another file's, and nothing says it
// is its own.
Fit JournalFit(const JournalContents& journal, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Fit::Other;
    const QByteArray header = file.read(kFileHeaderSize);
    if (header.size() < kFileHeaderSize ||
        !header.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return Fit::Other;
    const quint32 pageSize = qFromBigEndian<quint16>(header.constData() + 16);
    if ((pageSize == 1 ? 65536u : pageSize) != journal.saved.pageSize) return Fit::Other;
    const quint32 counterNow = BigEndian32(header.constData() + 24);
    if (journal.header) {
        const quint32 counterSaved = BigEndian32(journal.header->constData() + 24);
        if (header.left(24) != journal.header->left(24)) return Fit::Other;
        if (counterNow == counterSaved) return Fit::Own;
        return counterNow == counterSaved + 1 ? Fit::Undecided : Fit::Other;
    }
    // The page count in the header holds only where the file says it is up to date.
    const bool countValid = BigEndian32(header.constData() + 92) == counterNow;
    return countValid && BigEndian32(header.constData() + 28) != journal.saved.pages
               ? Fit::Other
               : Fit::Undecided;
}

// Whether a run of the program that is gone noted the journal, and the file holds what that run
// wrote wherever the journal would change it: then the file is as the run left it, and the
// journal its own. Costs a read of the pages the journal holds, whatever the file's length.
bool LeftByAKilledRun(const QString& path, const JournalContents& journal) {
    const std::optional<journal_notes::KilledRunWrites> writes =
        journal_notes::FindKilledRunWrites(journal.identity);
    if (!writes) return false;
    QFile file(path);
    QFile log(journal.saved.log);
    if (!file.open(QIODevice::ReadOnly) || !log.open(QIODevice::ReadOnly)) return false;
    const qint64 pageSize = journal.saved.pageSize;
    for (const auto& [page, offset] : journal.saved.offsets) {
        const qint64 at = (page - 1) * pageSize;
        if (!file.seek(at) || !log.seek(offset)) return false;
        const QByteArray now = file.read(pageSize);
        if (now != log.read(pageSize) && !writes->Wrote(at, now)) return false;
    }
    return true;
}

// The rollback journal of a job that never finished: played back only into the file it was
// written for, which then stands as it did before that job.
LogCheck PrepareJournal(const QString& path, JudgementWait& wait) {
    const QString log = path + QStringLiteral("-journal");
    QFile journal(log);
    if (!journal.open(QIODevice::ReadOnly)) return {};
    char first = 0;
    // Empty, or its header never finished: the library plays nothing.
    if (!journal.getChar(&first) || first == 0) return {};
    journal.close();
    // Another program's job under way on this file: the library's own locks keep it safe.
    if (FileInUse(path)) return {};
    // A job under way whose file was replaced under it: its journal is not this file's, and is
    // never touched while that job may still need it.
    if (OpenByAProcess(log)) return {LogVerdict::HeldByOther, {}};
    const std::optional<JournalContents> contents = ReadJournal(log, false);
    if (!contents) return {};
    switch (JournalFit(*contents, path)) {
        case Fit::Own:
            return {};
        case Fit::Other:
            return Decide(log);
        case Fit::Undecided:
            break;
    }
    const std::optional<JournalContents> pages = ReadJournal(log, true);
    if (!pages || LeftByAKilledRun(path, *pages)) return {};
    // The file is checked as the journal would leave it. A killed job's file without its
    // journal is a half-written one: unless the journal would spoil a sound file, it is played.
    return AnotherFilesLog(path, pages->saved, wait) ? Decide(log) : LogCheck{};
}

}  // namespace

LogCheck PrepareLog(const QString& path, const JudgementNotice& notice) {
    JudgementWait wait(notice);
    LogCheck journal = PrepareJournal(path, wait);
    if (journal.verdict != LogVerdict::Replay && journal.verdict != LogVerdict::SetAside)
        return journal;
    LogCheck writeAhead = PrepareWriteAheadLog(path, wait);
    writeAhead.setAside = journal.setAside + writeAhead.setAside;
    return writeAhead;
}

}  // namespace platform::database_log
