/*
 * Reads folders for a tree walk through POSIX calls and answers the file queries the program asks.
 * A stack of levels holds one entry per entered folder: the first is opened by its path, each
 * deeper one by its raw name relative to its parent with openat, so the walk never rebuilds long
 * paths. enterFolder pushes a level and starts a readdir stream on a duplicate descriptor,
 * nextEntry reads it with statx, and leaveFolder closes and pops. Only one enumeration exists at a
 * time, so entering a folder ends the current one. Open descriptors are counted and capped; a
 * closed ancestor is reopened on demand from the nearest open one.
 */
#include "posixfilesystem.h"

#include "drives.h"
#include "textfile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dq::platform {

namespace {

// These are every field nextEntry and creationOf read; the kernel reports in stx_mask which ones
// it filled, and only the birth time is checked before use.
constexpr unsigned StatxMask =
    STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_CTIME | STATX_BTIME;

// Matches exactly "." and ".."; names such as ".profile" or "..x" are ordinary entries.
bool isDots(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

qint64 creationOf(const struct statx& st) {
    // Birth time where the file system records it, else the last status change.
    return (st.stx_mask & STATX_BTIME) ? st.stx_btime.tv_sec : st.stx_ctime.tv_sec;
}

QByteArray pathBytes(const QString& path) {
    return QFile::encodeName(path);
}

bool statPath(const QString& path, struct stat& st) {
    if (path.isEmpty())
        return false;
    return ::stat(pathBytes(path).constData(), &st) == 0;
}

} // namespace

// Invalid UTF-8 becomes U+FFFD through fromUtf8, and C0 controls, DEL and C1 controls each become
// '?', so "a\tb" is shown as "a?b". The raw bytes are kept apart in rawName for reopening.
QString DisplayName(const char* bytes, size_t length) {
    QString name = QString::fromUtf8(bytes, qsizetype(length));
    for (QChar& c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            c = QLatin1Char('?');
    }
    return name;
}

PosixFileSystem::PosixFileSystem() = default;

// An enumeration still running is closed first, then each level is popped so that every descriptor
// still open is closed.
PosixFileSystem::~PosixFileSystem() {
    endEnumeration();
    while (!m_levels.empty())
        leaveFolder();
}

// Closes at most one descriptor, the first open one from index 1 up to keepFrom - 1; when none of
// those is open, nothing is closed and the count can stay at the cap.
void PosixFileSystem::closeOneAncestor(size_t keepFrom) {
    // The target's descriptor stays: every reopening starts from it at the latest. Of the others
    // the shallowest is needed last.
    for (size_t i = 1; i < keepFrom; ++i) {
        if (m_levels[i].fd >= 0) {
            ::close(m_levels[i].fd);
            m_levels[i].fd = -1;
            --m_openCount;
            return;
        }
    }
}

int PosixFileSystem::openLevel(size_t index) {
    Level& level = m_levels[index];
    if (level.fd >= 0)
        return level.fd;
    if (index == 0) {
        level.fd = ::open(level.name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } else {
        const int parent = openLevel(index - 1);
        if (parent < 0)
            return -1;
        // With the levels 0 to 5 open and the cap reached, opening index 5 closes level 1. Level 0
        // and the parent are never closed here, because openat below needs the parent and any
        // reopening starts from level 0.
        if (m_openCount >= MaxOpenFolders && index >= 2)
            closeOneAncestor(index - 1);
        // O_NOFOLLOW refuses a name that has become a symbolic link since it was listed, so the
        // walk stays below the target.
        level.fd = ::openat(parent, level.name.constData(),
                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (level.fd >= 0)
        ++m_openCount;
    return level.fd;
}

bool PosixFileSystem::enterFolder(const QString& path, const DirEntry* entry) {
    endEnumeration();
    // The level is pushed before it is opened, so it stays on the stack even when false is
    // returned; leaveFolder pops it. Entered subfolders are named by their raw bytes relative to
    // the parent level; the first level uses the encoded path.
    m_levels.push_back(Level{-1, entry ? entry->rawName : pathBytes(path)});
    const int fd = openLevel(m_levels.size() - 1);
    if (fd < 0)
        return false;
    // The enumeration gets a descriptor of its own: closing it must leave the folder's open for
    // its subfolders.
    const int enumFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (enumFd < 0)
        return false;
    m_dir = ::fdopendir(enumFd);
    if (!m_dir) {
        ::close(enumFd);
        return false;
    }
    return true;
}

bool PosixFileSystem::nextEntry(DirEntry& entry) {
    if (!m_dir)
        return false;
    const int folder = m_levels.back().fd;
    for (;;) {
        // Cleared so that after a null return errno tells the end of the folder (still zero) from
        // a read error.
        errno = 0;
        const struct dirent* d = ::readdir(m_dir);
        if (!d)
            return false;
        const size_t length = std::strlen(d->d_name);
        // "." and ".." are returned as folders without a statx call, with zero size and empty
        // times.
        if (isDots(d->d_name)) {
            entry.name = QString::fromLatin1(d->d_name, qsizetype(length));
            entry.rawName = QByteArray(d->d_name, qsizetype(length));
            entry.attributes = EntryAttributes{true, false, false, false};
            entry.size = 0;
            entry.times = EntryTimes{};
            return true;
        }
        struct statx st {};
        // AT_SYMLINK_NOFOLLOW describes a link itself rather than its target, and AT_NO_AUTOMOUNT
        // keeps the lookup from mounting anything.
        if (::statx(folder, d->d_name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, StatxMask, &st) != 0)
            continue; // gone since the folder was read, or not to be looked at: skipped
        const mode_t mode = st.stx_mode;
        const bool isDir = S_ISDIR(mode);
        entry.name = DisplayName(d->d_name, length);
        // Only folders keep their raw name, since only folders are entered by it.
        if (isDir)
            entry.rawName = QByteArray(d->d_name, qsizetype(length));
        else
            entry.rawName.clear();
        entry.attributes.directory = isDir;
        // Read-only means no write bit for anyone: mode 0444 is read-only, 0644 is not.
        entry.attributes.readOnly = (mode & 0222) == 0;
        entry.attributes.hidden = d->d_name[0] == '.';
        // Anything not a regular file, folder or symbolic link counts as system: devices, pipes
        // and sockets.
        entry.attributes.system = !S_ISREG(mode) && !isDir && !S_ISLNK(mode);
        entry.size = st.stx_size;
        entry.times.creation = creationOf(st);
        entry.times.lastAccess = st.stx_atime.tv_sec;
        entry.times.lastWrite = st.stx_mtime.tv_sec;
        return true;
    }
}

void PosixFileSystem::endEnumeration() {
    if (m_dir) {
        ::closedir(m_dir);
        m_dir = nullptr;
    }
}

void PosixFileSystem::leaveFolder() {
    endEnumeration();
    if (m_levels.empty())
        return;
    if (m_levels.back().fd >= 0) {
        ::close(m_levels.back().fd);
        --m_openCount;
    }
    m_levels.pop_back();
}

std::optional<qint64> PosixFileSystem::enteredFolderCreationTime() {
    if (m_levels.empty())
        return std::nullopt;
    struct statx st {};
    const size_t top = m_levels.size() - 1;
    int rc = -1;
    // The open descriptor is asked itself through AT_EMPTY_PATH. A closed first level is asked by
    // its path, and any other closed level by its name in its parent, reopening the parent when
    // needed.
    if (m_levels[top].fd >= 0) {
        rc = ::statx(m_levels[top].fd, "", AT_EMPTY_PATH, StatxMask, &st);
    } else if (top == 0) {
        rc = ::statx(AT_FDCWD, m_levels[0].name.constData(), 0, StatxMask, &st);
    } else {
        const int parent = openLevel(top - 1);
        if (parent >= 0)
            rc = ::statx(parent, m_levels[top].name.constData(), AT_SYMLINK_NOFOLLOW, StatxMask,
                         &st);
    }
    if (rc != 0)
        return std::nullopt;
    return creationOf(st);
}

bool PosixFileSystem::folderExists(const QString& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a folder counts as a folder, and an empty path
    // counts as nothing.
    return statPath(path, st) && S_ISDIR(st.st_mode);
}

bool PosixFileSystem::fileExists(const QString& path) {
    struct stat st {};
    // True for anything that exists and is not a folder, devices and pipes included.
    return statPath(path, st) && !S_ISDIR(st.st_mode);
}

bool PosixFileSystem::createFolder(const QString& path) {
    // The mode is reduced by the umask; an existing folder or a missing parent makes mkdir fail.
    return !path.isEmpty() && ::mkdir(pathBytes(path).constData(), 0777) == 0;
}

bool PosixFileSystem::isCdromPath(const QString& path) {
    return IsCdromPath(path);
}

std::optional<qint64> PosixFileSystem::driveFreeSpace(const QString& path) {
    return DriveFreeSpace(path);
}

bool PosixFileSystem::readTextFile(const QString& path, QStringList& lines, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll gives no error by itself, so the device is checked afterwards and a partly read file
    // is not decoded.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    lines = DecodeTextLines(bytes);
    return true;
}

bool PosixFileSystem::writeFileAtomically(const QString& path,
                                          const std::function<bool(QIODevice&)>& fill,
                                          QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!fill(file)) {
        if (error)
            *error = file.errorString();
        // After cancelWriting, commit writes nothing and removes the temporary file, so the old
        // file at path stays as it was.
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace dq::platform
