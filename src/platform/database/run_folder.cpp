#include "platform/database/run_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

constexpr char kRunPrefix[] = "tarnwick-run-";
// Says that a run made the folder: a start removes no folder that lacks it.
constexpr char kMarkerName[] = "run.lock";
// What else a run makes there: journal notes, notes of logs set aside and not yet told, and the
// folders of workbooks being built (spreadsheet.cpp).
constexpr char kNotesPrefix[] = "journal-";
constexpr char kUntoldPrefix[] = "untold-";
constexpr char kBookPrefix[] = "book-";
constexpr size_t kRandomPart = 6;  // the letters or digits mkdtemp and QTemporaryDir put in a name
constexpr char kRandomCharacters[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

QByteArray TemporaryFolder() {
    const QByteArray set = qgetenv("TMPDIR");
    return set.isEmpty() ? QByteArrayLiteral("/tmp") : set;
}

QString SystemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why `temporary` cannot hold a run folder, before anything is written; empty when it may. A
// relative path would put the folder in whatever the current folder is.
QString TemporaryFolderFault(const QByteArray& temporary) {
    const QString shown = QFile::decodeName(temporary);
    if (!temporary.startsWith('/'))
        return QStringLiteral("临时文件夹“%1”不是完整的路径").arg(shown);
    struct stat status {};
    if (stat(temporary.constData(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return QStringLiteral("临时文件夹“%1”不存在").arg(shown);
        return QStringLiteral("无法访问临时文件夹“%1”（%2）").arg(shown, SystemError(errno));
    }
    if (!S_ISDIR(status.st_mode)) return QStringLiteral("临时文件夹“%1”不是文件夹").arg(shown);
    return {};
}

QString MakeFailure(const QByteArray& temporary, int error) {
    const QString shown = QFile::decodeName(temporary);
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return QStringLiteral("临时文件夹“%1”不可写入").arg(shown);
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("临时文件夹“%1”已满").arg(shown);
        default:
            return QStringLiteral("无法在临时文件夹“%1”中建立文件夹（%2）")
                .arg(shown, SystemError(error));
    }
}

// Whether `name` is `prefix` and then a random part.
bool IsNamed(const char* name, const char* prefix) {
    const size_t length = std::strlen(prefix);
    if (std::strncmp(name, prefix, length) != 0) return false;
    const char* random = name + length;
    return std::strspn(random, kRandomCharacters) == kRandomPart && random[kRandomPart] == '\0';
}

int OpenFolder(int parent, const char* name) {
    return openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Calls `each` with every entry of `folder` but "." and "..".
template <typename Each>
void ForEachEntry(int folder, Each each) {
    // A listing of its own: a duplicate would share the reading position of `folder`.
    const int own = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = fdopendir(own);  // none for -1
    if (!listing) {
        if (own >= 0) close(own);
        return;
    }
    while (const dirent* entry = readdir(listing))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            each(entry->d_name);
    closedir(listing);
}

// Whether the run folder open as `folder` is a dead run's: under its lock, then held by `folder`,
// it holds the marker and nothing but what a run makes there. The lock comes first: a run marks
// its folder only under its lock and unmarks it before letting go, so a marker seen before the
// lock may be that of a run ended since, whose name a new run, not yet marked, may hold by now.
bool IsDead(int folder) {
    if (flock(folder, LOCK_EX | LOCK_NB) != 0) return false;
    bool marked = false;
    bool foreign = false;
    ForEachEntry(folder, [&](const char* name) {
        struct stat status {};
        if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0) status.st_mode = 0;
        const bool file = S_ISREG(status.st_mode);
        if (file && std::strcmp(name, kMarkerName) == 0)
            marked = true;
        else if (!(file && (std::strncmp(name, kNotesPrefix, std::strlen(kNotesPrefix)) == 0 ||
                            std::strncmp(name, kUntoldPrefix, std::strlen(kUntoldPrefix)) == 0)) &&
                 !(S_ISDIR(status.st_mode) && IsNamed(name, kBookPrefix)))
            foreign = true;
    });
    return marked && !foreign;
}

// Removes everything in `folder` but the entry `kept`, folders whole; links removed, not followed.
void RemoveContents(int folder, const char* kept = "") {
    ForEachEntry(folder, [folder, kept](const char* name) {
        // What cannot be unlinked is a folder, emptied first, or stays.
        if (std::strcmp(name, kept) == 0 || unlinkat(folder, name, 0) == 0) return;
        const int inner = OpenFolder(folder, name);
        if (inner < 0) return;
        RemoveContents(inner);
        close(inner);
        unlinkat(folder, name, AT_REMOVEDIR);
    });
}

// Removes the folder `name` in `parent` (AT_FDCWD: `name` is a whole path), open as `folder`,
// with all it holds. The marker goes last: cut short, the removal leaves a dead run's folder.
void RemoveFolder(int parent, const char* name, int folder) {
    RemoveContents(folder, kMarkerName);
    unlinkat(folder, kMarkerName, 0);
    unlinkat(parent, name, AT_REMOVEDIR);
}

// Locks the run's new `folder` for as long as it stays open, then marks it as a run's; false,
// with errno, when the marker cannot be made. Where the file system gives no lock it stays
// unmarked: nothing could tell whether its run is alive, so only the run's own end removes it.
bool LockAndMark(int folder) {
    // Waits out a start that holds the lock while it sees that the folder has no marker.
    while (flock(folder, LOCK_EX) != 0)
        if (errno != EINTR) return true;
    const int marker = openat(folder, kMarkerName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (marker >= 0) close(marker);
    return marker >= 0;
}

// The run's folder, removed with the process's normal end as well.
struct HeldFolder {
    ~HeldFolder() { Remove(); }

    // Whether the folder still stands at its path: a cleaner may have removed it meanwhile.
    bool Standing() const {
        struct stat opened {};
        struct stat named {};
        return fstat(folder, &opened) == 0 && lstat(path.constData(), &named) == 0 &&
               opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
    }

    // Makes a run folder in the temporary folder; why not, when it fails.
    QString Make() {
        const QByteArray temporary = TemporaryFolder();
        if (QString fault = TemporaryFolderFault(temporary); !fault.isEmpty()) return fault;
        QByteArray made = temporary + '/' + kRunPrefix + QByteArray(kRandomPart, 'X');
        if (!mkdtemp(made.data())) return MakeFailure(temporary, errno);
        const int opened = OpenFolder(AT_FDCWD, made.constData());
        if (opened < 0 || !LockAndMark(opened)) {
            const int error = errno;
            if (opened >= 0) close(opened);
            rmdir(made.constData());
            return MakeFailure(temporary, error);
        }
        folder = opened;
        path = made;
        return {};
    }

    void Remove() {
        if (folder < 0) return;
        if (Standing()) RemoveFolder(AT_FDCWD, path.constData(), folder);
        close(folder);  // lets go of the lock
        folder = -1;
        path.clear();
    }

    QByteArray path;
    int folder = -1;  // open for the run's life, it holds the folder's lock
} held;

// Calls `each` with every dead run's folder of this user's: `name` in `parent`, open as `folder`,
// which holds its lock until `each` returns.
template <typename Each>
void ForEachDeadRunFolder(Each each) {
    const QByteArray temporary = TemporaryFolder();
    if (!temporary.startsWith('/')) return;
    // The temporary folder itself may be a link, as /tmp is on some systems.
    const int parent = open(temporary.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return;
    ForEachEntry(parent, [&](const char* name) {
        const int folder = IsNamed(name, kRunPrefix) ? OpenFolder(parent, name) : -1;
        if (folder < 0) return;
        struct stat status {};
        if (fstat(folder, &status) == 0 && status.st_uid == geteuid() && IsDead(folder))
            each(parent, name, folder);
        close(folder);
    });
    close(parent);
}

// Where the note of the untold log `aside` goes in the run's folder: named by its path's hash,
// which this run alone needs to find again; a start reads every note whatever its name.
QByteArray UntoldNote(const QString& aside) {
    return held.path + '/' + kUntoldPrefix + QByteArray::number(qulonglong(qHash(aside)), 16);
}

}  // namespace

QString RunFolder(QString* failure) {
    if (held.folder >= 0 && !held.Standing()) held.Remove();
    if (held.folder < 0) {
        const QString why = held.Make();
        if (failure) *failure = why;
    }
    return QFile::decodeName(held.path);  // empty when none was made
}

void RemoveRunFolder() {
    held.Remove();
}

void RemoveDeadRunFolders() {
    ForEachDeadRunFolder(RemoveFolder);
}

QStringList DeadRunFolders() {
    QStringList dead;
    const QString temporary = QFile::decodeName(TemporaryFolder());
    ForEachDeadRunFolder(
        [&](int, const char* name, int) { dead << temporary + u'/' + QFile::decodeName(name); });
    return dead;
}

void NoteUntold(const QString& aside) {
    QFile note(QFile::decodeName(UntoldNote(aside)));
    if (held.folder >= 0 && note.open(QIODevice::WriteOnly)) note.write(QFile::encodeName(aside));
}

void ForgetUntold(const QString& aside) {
    if (held.folder >= 0) unlink(UntoldNote(aside).constData());
}

void ReadDeadRunsFiles(const QString& prefix, const std::function<bool(const QByteArray&)>& each) {
    for (const QString& run : DeadRunFolders()) {
        const QDir folder(run);
        for (const QString& name :
             folder.entryList({prefix + u'*'}, QDir::Files | QDir::NoSymLinks)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly) && each(file.readAll())) return;
        }
    }
}

QStringList UntoldByDeadRuns() {
    QStringList untold;
    ReadDeadRunsFiles(QString::fromLatin1(kUntoldPrefix), [&untold](const QByteArray& note) {
        if (const QString aside = QFile::decodeName(note); QFileInfo::exists(aside))
            untold << aside;
        return false;
    });
    return untold;
}

}  // namespace platform
