#include "platform/database/run_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QList>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

constexpr char kRunPrefix[] = "tarnwick-run-";
// Where an earlier version copied db.db: a QTemporaryDir of the application "tarnwick".
constexpr char kEarlierPrefix[] = "tarnwick-";
constexpr char kLockName[] = "run.lock";
constexpr size_t kRandomPart = 6;  // the characters mkdtemp and QTemporaryDir put in a name
// New names tried when another start's cleanup takes a folder just made for a dead run's.
constexpr int kMakeAttempts = 3;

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

// Whether `name` in `folder` (AT_FDCWD: a whole path) is still the file open as `file`: a lock
// file removed or replaced after it was opened holds nothing.
bool StillNames(int folder, const char* name, int file) {
    struct stat opened {};
    struct stat named {};
    return fstat(file, &opened) == 0 && fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Takes the lock of `folder` without waiting, making its file when it is missing (a run killed
// before it made one). The descriptor that holds it, or -1 with errno: EWOULDBLOCK while
// another run holds it or its file was replaced, ENOENT when the folder went meanwhile. Where
// the file system has no flock, the lock is never taken: no run folder is made there and none
// is removed, so a folder never goes without a lock that says its run is gone.
int TakeLock(int folder) {
    const int lock = openat(folder, kLockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0) return -1;
    int error = 0;
    if (flock(lock, LOCK_EX | LOCK_NB) != 0)
        error = errno;
    else if (!StillNames(folder, kLockName, lock))
        error = EWOULDBLOCK;
    if (error == 0) return lock;
    close(lock);
    errno = error;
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

// Removes everything in `folder` but the lock, folders within it whole; links are removed, never
// followed.
void RemoveContents(int folder) {
    ForEachEntry(folder, [folder](const char* name) {
        if (std::strcmp(name, kLockName) == 0) return;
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

// Removes the run folder `name` in `parent` (AT_FDCWD: `name` is a whole path), open as
// `folder`, whose lock `lock` holds; the lock goes last. Should a new run have made its lock
// again meanwhile, the folder is that run's and stays.
void RemoveLockedFolder(int parent, const char* name, int folder, int lock) {
    RemoveContents(folder);
    unlinkat(folder, kLockName, 0);
    unlinkat(parent, name, AT_REMOVEDIR);
    close(lock);
}

void RemoveIfDead(int parent, const char* name, int folder) {
    const int lock = TakeLock(folder);
    if (lock >= 0) RemoveLockedFolder(parent, name, folder, lock);
}

// An earlier version's folder goes only when it holds its database copy and nothing else:
// deleting the copy cannot harm a live earlier instance, which reads it through its open
// descriptor.
void RemoveIfOnlyCopy(int parent, const char* name, int folder) {
    bool onlyCopy = true;
    QList<QByteArray> copies;
    const bool listed = ForEachEntry(folder, [&](const char* entry) {
        struct stat status {};
        const bool copy =
            std::strcmp(entry, "check.db") == 0 || std::strcmp(entry, "check.db-journal") == 0;
        if (copy && fstatat(folder, entry, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode))
            copies << entry;
        else
            onlyCopy = false;
    });
    if (!listed || !onlyCopy || copies.isEmpty()) return;
    for (const QByteArray& copy : copies) unlinkat(folder, copy.constData(), 0);
    unlinkat(parent, name, AT_REMOVEDIR);
}

class HeldFolder {
  public:
    ~HeldFolder() { Remove(); }

    bool Held() const { return lock_ >= 0; }
    const QByteArray& Path() const { return path_; }

    // Whether the folder is still there with its lock: a cleaner of the temporary folder may
    // have removed it during a long run.
    bool Standing() const {
        return StillNames(AT_FDCWD, (path_ + '/' + kLockName).constData(), lock_);
    }

    // Makes a run folder in `temporary` and takes its lock; why not, when it fails.
    QString Make(const QByteArray& temporary) {
        for (int attempt = 0; attempt < kMakeAttempts; ++attempt) {
            QByteArray path = temporary + '/' + kRunPrefix + QByteArray(kRandomPart, 'X');
            if (!mkdtemp(path.data())) return MakeFailure(temporary, errno);
            const int folder = OpenFolder(AT_FDCWD, path.constData());
            if (folder < 0) continue;  // another start's cleanup removed it already
            const int lock = TakeLock(folder);
            const int error = errno;
            if (lock >= 0) {
                close(folder);
                path_ = path;
                lock_ = lock;
                return {};
            }
            if (error != EWOULDBLOCK && error != ENOENT) {
                // No lock to be had here: the folder goes again, as nothing could tell later
                // whether its run is alive.
                unlinkat(folder, kLockName, 0);
                close(folder);
                rmdir(path.constData());
                return QStringLiteral("临时文件夹“%1”不支持文件锁（%2）")
                    .arg(Shown(temporary), SystemError(error));
            }
            // Another start's cleanup took it for a dead run's folder and removes it.
            close(folder);
        }
        return QStringLiteral("无法锁定临时文件夹“%1”中建立的文件夹").arg(Shown(temporary));
    }

    void Remove() {
        if (!Held()) return;
        const int folder = OpenFolder(AT_FDCWD, path_.constData());
        if (folder >= 0) {
            RemoveLockedFolder(AT_FDCWD, path_.constData(), folder, lock_);
            close(folder);
        } else {
            close(lock_);
        }
        lock_ = -1;
        path_.clear();
    }

  private:
    QByteArray path_;
    int lock_ = -1;
};

// Removed with the process's normal end as well.
HeldFolder& Held() {
    static HeldFolder run;
    return run;
}

// Calls `each` with every folder of this user's in the temporary folder that is a run's folder
// (`run`) or one that an earlier version of the program left, open as `folder` in `parent`.
template <typename Each>
void ForEachProgramFolder(Each each) {
    const QByteArray temporary = TemporaryFolder();
    if (!temporary.startsWith('/')) return;
    // The temporary folder itself may be a link, as /tmp is on some systems.
    const int parent = open(temporary.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return;
    ForEachEntry(parent, [&](const char* name) {
        const bool run = IsNamed(name, kRunPrefix);
        if (!run && !IsNamed(name, kEarlierPrefix)) return;
        const int folder = OpenOwnFolder(parent, name);
        if (folder < 0) return;
        each(parent, name, folder, run);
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
    ForEachProgramFolder([](int parent, const char* name, int folder, bool run) {
        if (run)
            RemoveIfDead(parent, name, folder);
        else
            RemoveIfOnlyCopy(parent, name, folder);
    });
}

QStringList DeadRunFolders() {
    QStringList dead;
    const QString temporary = Shown(TemporaryFolder());
    ForEachProgramFolder([&](int, const char* name, int folder, bool run) {
        if (!run) return;
        const int lock = TakeLock(folder);
        if (lock < 0) return;
        close(lock);
        dead << temporary + u'/' + Shown(name);
    });
    return dead;
}

}  // namespace platform
