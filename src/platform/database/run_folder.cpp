#include "platform/database/run_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

constexpr char kRunPrefix[] = "tarnwick-run-";
// Says that a run of the program made the folder. The name is that of the lock file the folder
// once held, so that what a run's folder holds stays as it was.
constexpr char kMarkerName[] = "run.lock";
// What else a run makes in its folder: the journal notes (journal_notes.cpp) and the folders of
// workbooks being built (spreadsheet.cpp).
constexpr char kNotesPrefix[] = "journal-";
constexpr char kBookPrefix[] = "book-";
constexpr size_t kRandomPart = 6;  // the characters mkdtemp and QTemporaryDir put in a name

QByteArray TemporaryFolder() {
    const QByteArray set = qgetenv("TMPDIR");
    return set.isEmpty() ? QByteArrayLiteral("/tmp") : set;
}

QString Shown(const QByteArray& path) {
    return QFile::decodeName(path);
}

QString SystemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why `temporary` cannot hold a run folder, before anything is written; empty when it may. A
// relative path would put the folder in whatever the current folder is.
QString TemporaryFolderFault(const QByteArray& temporary) {
    if (!temporary.startsWith('/'))
        return QStringLiteral("临时文件夹“%1”不是完整的路径").arg(Shown(temporary));
    struct stat status {};
    if (stat(temporary.constData(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return QStringLiteral("临时文件夹“%1”不存在").arg(Shown(temporary));
        return QStringLiteral("无法访问临时文件夹“%1”（%2）")
            .arg(Shown(temporary), SystemError(errno));
    }
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("临时文件夹“%1”不是文件夹").arg(Shown(temporary));
    return {};
}

QString MakeFailure(const QByteArray& temporary, int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return QStringLiteral("临时文件夹“%1”不可写入").arg(Shown(temporary));
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("临时文件夹“%1”已满").arg(Shown(temporary));
        default:
            return QStringLiteral("无法在临时文件夹“%1”中建立文件夹（%2）")
                .arg(Shown(temporary), SystemError(error));
    }
}

bool HasRandomPart(const char* name) {
    size_t length = 0;
    for (; name[length] != '\0'; ++length) {
        const char c = name[length];
        const bool alphanumeric =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alphanumeric) return false;
    }
    return length == kRandomPart;
}

bool IsNamed(const char* name, const char* prefix) {
    const size_t length = std::strlen(prefix);
    return std::strncmp(name, prefix, length) == 0 && HasRandomPart(name + length);
}

int OpenFolder(int parent, const char* name) {
    return openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The folder `name` in `parent` when it is a folder of this user's, not a link; else -1.
int OpenOwnFolder(int parent, const char* name) {
    const int folder = OpenFolder(parent, name);
    struct stat status {};
    if (folder >= 0 && fstat(folder, &status) == 0 && status.st_uid == geteuid()) return folder;
    if (folder >= 0) close(folder);
    return -1;
}

// Calls `each` with every entry of `folder` but "." and "..". False when it cannot be listed.
template <typename Each>
bool ForEachEntry(int folder, Each each) {
    // A listing of its own: a duplicate would share the reading position of `folder`.
    const int own = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = own < 0 ? nullptr : fdopendir(own);
    if (!listing) {
        if (own >= 0) close(own);
        return false;
    }
    while (const dirent* entry = readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            each(entry->d_name);
    }
    closedir(listing);
    return true;
}

// Whether `folder` holds the marker and nothing else but what a run makes there.
bool HoldsOnlyWhatARunMakes(int folder) {
    bool marked = false;
    bool foreign = false;
    const bool listed = ForEachEntry(folder, [&](const char* name) {
        struct stat status {};
        if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0) status.st_mode = 0;
        const bool file = S_ISREG(status.st_mode);
        if (file && std::strcmp(name, kMarkerName) == 0)
            marked = true;
        else if (!(file && std::strncmp(name, kNotesPrefix, std::strlen(kNotesPrefix)) == 0) &&
                 !(S_ISDIR(status.st_mode) && IsNamed(name, kBookPrefix)))
            foreign = true;
    });
    return listed && marked && !foreign;
}

// Whether the run folder open as `folder` is a dead run's; when it is, `folder` holds its lock.
// The lock comes first: a run makes its marker only while it holds the lock, and removes it
// before it lets go, so under the lock the marker is the truth. Seen before the lock, it may be
// that of a run that has ended since, whose name a new run, not yet marked, may hold by now.
bool IsDead(int folder) {
    return flock(folder, LOCK_EX | LOCK_NB) == 0 && HoldsOnlyWhatARunMakes(folder);
}

// Removes everything in `folder` but the entry `kept`, folders within it whole; links are
// removed, never followed.
void RemoveContents(int folder, const char* kept = "") {
    ForEachEntry(folder, [folder, kept](const char* name) {
        if (std::strcmp(name, kept) == 0) return;
        struct stat status {};
        if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return;
        if (!S_ISDIR(status.st_mode)) {
            unlinkat(folder, name, 0);
            return;
        }
        const int inner = OpenFolder(folder, name);
        if (inner < 0) return;
        RemoveContents(inner);
        close(inner);
        unlinkat(folder, name, AT_REMOVEDIR);
    });
}

// Removes the folder `name` in `parent` (AT_FDCWD: `name` is a whole path), open as `folder`,
// with all it holds. The marker goes last: a removal cut short leaves a folder that the next
// start still knows for a dead run's.
void RemoveFolder(int parent, const char* name, int folder) {
    RemoveContents(folder, kMarkerName);
    unlinkat(folder, kMarkerName, 0);
    unlinkat(parent, name, AT_REMOVEDIR);
}

// Takes the lock of the run's new `folder`, held as long as it stays open, then marks it as a
// run's. Where the file system gives no lock the folder stays unmarked: nothing could tell
// whether its run is alive, so no start takes it, and the run's own end removes it. False, with
// errno, when the marker cannot be made.
bool LockAndMark(int folder) {
    // Waits out a start that holds the lock while it sees that the folder has no marker.
    int locked = flock(folder, LOCK_EX);
    while (locked != 0 && errno == EINTR) locked = flock(folder, LOCK_EX);
    if (locked != 0) return true;
    const int marker = openat(folder, kMarkerName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (marker < 0) return false;
    close(marker);
    return true;
}

class HeldFolder {
  public:
    ~HeldFolder() { Remove(); }

    bool Held() const { return folder_ >= 0; }
    const QByteArray& Path() const { return path_; }

    // Whether the folder still stands at its path: a cleaner of the temporary folder may have
    // removed it during a long run.
    bool Standing() const {
        struct stat opened {};
        struct stat named {};
        return fstat(folder_, &opened) == 0 && lstat(path_.constData(), &named) == 0 &&
               opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
    }

    // Makes a run folder in `temporary`; why not, when it fails.
    QString Make(const QByteArray& temporary) {
        QByteArray path = temporary + '/' + kRunPrefix + QByteArray(kRandomPart, 'X');
        if (!mkdtemp(path.data())) return MakeFailure(temporary, errno);
        const int folder = OpenFolder(AT_FDCWD, path.constData());
        if (folder < 0 || !LockAndMark(folder)) {
            const int error = errno;
            if (folder >= 0) close(folder);
            rmdir(path.constData());
            return MakeFailure(temporary, error);
        }
        folder_ = folder;
        path_ = path;
        return {};
    }

    void Remove() {
        if (!Held()) return;
        if (Standing()) RemoveFolder(AT_FDCWD, path_.constData(), folder_);
        close(folder_);  // lets go of the lock
        folder_ = -1;
        path_.clear();
    }

  private:
    QByteArray path_;
    int folder_ = -1;  // open for the run's life, it holds the folder's lock
};

// Removed with the process's normal end as well.
HeldFolder& Held() {
    static HeldFolder run;
    return run;
}

// Calls `each` with every folder of this user's in the temporary folder named as a run's,
// open as `folder` in `parent`, and closes it after.
template <typename Each>
void ForEachRunFolder(Each each) {
    const QByteArray temporary = TemporaryFolder();
    if (!temporary.startsWith('/')) return;
    // The temporary folder itself may be a link, as /tmp is on some systems.
    const int parent = open(temporary.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return;
    ForEachEntry(parent, [&](const char* name) {
        if (!IsNamed(name, kRunPrefix)) return;
        const int folder = OpenOwnFolder(parent, name);
        if (folder < 0) return;
        each(parent, name, folder);
        close(folder);
    });
    close(parent);
}

}  // namespace

QString RunFolder(QString* failure) {
    HeldFolder& run = Held();
    if (run.Held() && !run.Standing()) run.Remove();
    if (!run.Held()) {
        const QByteArray temporary = TemporaryFolder();
        QString why = TemporaryFolderFault(temporary);
        if (why.isEmpty()) why = run.Make(temporary);
        if (failure) *failure = why;
        if (!why.isEmpty()) return {};
    }
    return Shown(run.Path());
}

void RemoveRunFolder() {
    Held().Remove();
}

void RemoveDeadRunFolders() {
    ForEachRunFolder([](int parent, const char* name, int folder) {
        if (IsDead(folder)) RemoveFolder(parent, name, folder);
    });
}

QStringList DeadRunFolders() {
    QStringList dead;
    const QString temporary = Shown(TemporaryFolder());
    ForEachRunFolder([&](int, const char* name, int folder) {
        if (IsDead(folder)) dead << temporary + u'/' + Shown(name);
    });
    return dead;
}

}  // namespace platform
