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

#include "platform/clock.h"
#include "platform/database/file_identity.h"
#include "platform/database/journal_notes.h"
#include "platform/database/log_files.h"
#include "platform/database/view.h"

namespace platform::database::logs_beside {
namespace {

// Whose a log beside the file is, as far as it was asked.
enum class Whose {
    Nobody,  // nothing to play, or a log the library's own locks keep safe: left to the library
    Own,     // the file's own: the library plays it
    Other,   // another file's: set aside
    Spent,   // the file holds all it would write already: it goes
    Held,    // another program's live log, not this file's: the file waits
    Unsure,  // the one asked could not tell: the next one is asked
};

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

// The file's first header, when it is a database's.
std::optional<QByteArray> FileHeader(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray header = file.read(log_files::kFileHeaderSize);
    if (header.size() < log_files::kFileHeaderSize ||
        !header.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return std::nullopt;
    return header;
}

quint32 BigEndian32(const QByteArray& bytes, int at) {
    return qFromBigEndian<quint32>(bytes.constData() + at);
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
bool Sound(const QString& path, const view::Overlay* overlay, JudgementWait& wait) {
    sqlite3* db = view::Open(path, overlay);
    if (!db) return false;
    wait.Watch(db);
    const view::Integrity integrity = view::CheckIntegrity(db);
    sqlite3_close(db);
    return integrity.finished && integrity.damage.isEmpty();
}

// The judgement in place, of a log whose pages `overlay` lays over the file: another file's when
// it would make the sound file unsound. A file unsound either way keeps its log, which may hold
// its last rows. Nothing is copied or written meanwhile.
Whose Judged(const QString& path, const view::Overlay& overlay, JudgementWait& wait) {
    return !Sound(path, &overlay, wait) && Sound(path, nullptr, wait) ? Whose::Other : Whose::Own;
}

// Whether any process has the file at `path` open: a journal is written through a descriptor
// the whole time its job runs. Processes whose descriptors cannot be read are not seen.
bool OpenByAProcess(const QString& path) {
    const FileIdentity wanted = Describe(path);
    if (!wanted.exists) return false;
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
                seen.st_dev == wanted.device && seen.st_ino == wanted.inode) {
                open = true;
                break;
            }
        }
        ::closedir(descriptors);
    }
    ::closedir(processes);
    return open;
}

// What the journal's header says against the file's. The journal of a job killed on this very
// file before it changed the first page saved the header the file still has: that decides. A
// counter one further is a job killed inside its commit, or a copy of the file one commit on,
// which the header cannot tell apart; neither can it tell another file with the same counter. A
// job that never changed the first page saved no header: then a valid page count of the file's
// that differs from the length before the job says the journal is another file's.
Whose HeaderSays(const log_files::Journal& journal, const QString& path) {
    const std::optional<QByteArray> header = FileHeader(path);
    if (!header) return Whose::Other;
    const quint32 pageSize = qFromBigEndian<quint16>(header->constData() + 16);
    if ((pageSize == 1 ? 65536u : pageSize) != journal.saved.pageSize) return Whose::Other;
    const quint32 counterNow = BigEndian32(*header, 24);
    if (journal.header) {
        const quint32 counterSaved = BigEndian32(*journal.header, 24);
        if (header->left(24) != journal.header->left(24)) return Whose::Other;
        if (*header == *journal.header) return Whose::Own;
        return counterNow == counterSaved || counterNow == counterSaved + 1 ? Whose::Unsure
                                                                            : Whose::Other;
    }
    // The page count in the header holds only where the file says it is up to date.
    const bool countValid = BigEndian32(*header, 92) == counterNow;
    return countValid && BigEndian32(*header, 28) != journal.saved.pages ? Whose::Other
                                                                         : Whose::Unsure;
}

// Whether every page that the killed run wrote, or that the journal would write back, holds what
// the run wrote there or what the journal saved of it. Pages past the file's end are its length's
// to answer for; so is a new page the run was killed before writing.
bool PagesAsTheRunLeft(const QString& path, const log_files::Journal& journal,
                       const journal_notes::KilledRun& run, qint64 size) {
    QFile file(path);
    QFile log(journal.saved.log);
    if (!file.open(QIODevice::ReadOnly) || !log.open(QIODevice::ReadOnly)) return false;
    const qint64 pageSize = journal.saved.pageSize;
    const auto read = [&file](qint64 at, qint64 length) {
        return file.seek(at) ? file.read(length) : QByteArray();
    };
    for (const auto& [page, offset] : journal.saved.offsets) {
        const qint64 at = (page - 1) * pageSize;
        if (at + pageSize > size) continue;
        const QByteArray now = read(at, pageSize);
        if (!run.Wrote(at, now) && !(log.seek(offset) && log.read(pageSize) == now)) return false;
    }
    for (const auto& [at, length] : run.lengths) {
        if (at + length > size || journal.saved.offsets.contains(at / pageSize + 1)) continue;
        if (!run.Wrote(at, read(at, length)) && at != run.lastPage) return false;
    }
    return true;
}

// What the notes of the run that wrote the journal, gone now, say of the file at the path. Where
// it has another length than the run left it, or a page holds neither what the run wrote nor what
// the journal saved, it is not the run's file, whatever its header would say. Where it is that very
// file, untouched since but for its times, it is; another file with the same bytes (the run's own
// file copied out and back, or a copy that differs only where the run never wrote) is left to the
// judgement.
Whose NotesSay(const QString& path, const log_files::Journal& journal,
               const journal_notes::KilledRun& run) {
    const FileIdentity now = DescribeWithVersion(path);
    if (now.size != run.left.size && now.size != run.beforeLast.size) return Whose::Other;
    if (!PagesAsTheRunLeft(path, journal, run, now.size.value_or(0))) return Whose::Other;
    const auto same = [&now](const FileIdentity& left) {
        const Change change = Compare(left, now);
        return change == Change::None || change == Change::Touched;
    };
    return same(run.left) || same(run.beforeLast) ? Whose::Own : Whose::Unsure;
}

// Whose the rollback journal beside the file is: asked of its header, then of the notes of the
// run of the program that wrote it, then of the file as the journal would leave it, each deciding
// only what the one before could not.
Whose WhoseJournal(const QString& path, JudgementWait& wait) {
    const QString log = path + QStringLiteral("-journal");
    // Empty, or its header never finished: the library plays nothing.
    if (!log_files::StartsAJournal(log)) return Whose::Nobody;
    // Another program's job under way on this file: the library's own locks keep it safe.
    if (FileInUse(path)) return Whose::Nobody;
    // A job under way whose file was replaced under it: its journal is not this file's, and is
    // never touched while that job may still need it.
    if (OpenByAProcess(log)) return Whose::Held;
    const std::optional<log_files::Journal> journal = log_files::ReadJournal(log);
    if (!journal) return Whose::Nobody;
    if (const Whose header = HeaderSays(*journal, path); header != Whose::Unsure) return header;
    if (const std::optional<journal_notes::KilledRun> run =
            journal_notes::FindKilledRun(journal->identity)) {
        if (const Whose notes = NotesSay(path, *journal, *run); notes != Whose::Unsure)
            return notes;
    }
    return Judged(path, journal->saved, wait);
}

// Whether the file is in rollback-journal mode: its header's read and write versions are 1 (a
// file in write-ahead-log mode has 2 there until its log is gone).
bool InRollbackMode(const QString& path) {
    const std::optional<QByteArray> header = FileHeader(path);
    return header && (*header)[18] == 1 && (*header)[19] == 1;
}

// Whose the write-ahead log beside the file is. A running program's log is never touched. The
// library leaves a log only while its file stays in log mode: one beside a file in the journal's
// mode is another file's, unless the file holds all it says already (the program merged it in a
// folder that kept it from being removed). Otherwise the file as the log would leave it decides.
Whose WhoseWriteAheadLog(const QString& path, JudgementWait& wait) {
    const QString log = path + QStringLiteral("-wal");
    if (QFileInfo(log).size() == 0) return Whose::Nobody;
    // When the program that holds the log does not hold this very file, the file was replaced
    // under it: the library would read the other file's pages out of the log.
    if (LogInUse(path)) return FileInUse(path) ? Whose::Nobody : Whose::Held;
    const std::optional<view::Overlay> pages = log_files::ReadWriteAheadLog(log);
    if (InRollbackMode(path))
        return pages && log_files::HoldsAlready(path, *pages) ? Whose::Spent : Whose::Other;
    // One the library would not read, or with no whole transaction, plays nothing.
    if (!pages || pages->pages == 0) return Whose::Nobody;
    return Judged(path, *pages, wait);
}

// Moves the log at `log` aside under a name of its own: its rows are another file's. Where it
// went, or nothing when it could not be moved.
std::optional<QString> SetAside(const QString& log) {
    QString aside = log + QStringLiteral(".stale");
    for (int n = 2; QFileInfo::exists(aside); ++n) aside = log + QStringLiteral(".stale%1").arg(n);
    if (!QFile::rename(log, aside)) return std::nullopt;
    return aside;
}

}  // namespace

Logs PrepareLogs(const QString& path, const JudgementNotice& notice) {
    JudgementWait wait(notice);
    Logs logs;
    for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-wal")}) {
        const QString log = path + suffix;
        switch (suffix == u"-journal" ? WhoseJournal(path, wait) : WhoseWriteAheadLog(path, wait)) {
            case Whose::Nobody:
            case Whose::Own:
            case Whose::Unsure:
                break;
            case Whose::Held:
                logs.heldByOther = true;
                return logs;
            case Whose::Other:
                if (const std::optional<QString> aside = SetAside(log))
                    logs.setAside << *aside;
                else
                    logs.kept << log;
                break;
            case Whose::Spent:
                // Where the folder keeps it, the library reads it as the file's own.
                if (QFile::remove(log)) QFile::remove(path + QStringLiteral("-shm"));
                break;
        }
    }
    return logs;
}

}  // namespace platform::database::logs_beside
