#include "drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <limits>

namespace dq::platform {

namespace {

// Only paths from the root are looked up; QDir::isAbsolutePath would also accept ":/" resources.
bool isAbsolute(const QString& path) {
    return path.startsWith(QLatin1Char('/'));
}

// The folder holding a cleaned absolute path; the root is its own parent.
QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

int octalDigit(char c) {
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// The kernel writes blanks, tabs, newlines and backslashes in mountinfo fields as \ooo.
QByteArray decodeOctalEscapes(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const int a = octalDigit(field[i + 1]);
            const int b = octalDigit(field[i + 2]);
            const int c = octalDigit(field[i + 3]);
            if (a >= 0 && b >= 0 && c >= 0 && a <= 3) {
                out.append(static_cast<char>(a * 64 + b * 8 + c));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// udev names its by-label links with unsafe bytes written as \xHH; the label itself is UTF-8.
QString decodeUdevLabel(const QString& linkName) {
    const QByteArray raw = QFile::encodeName(linkName);
    QByteArray out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 3 < raw.size() && raw[i + 1] == 'x') {
            const int high = hexDigit(raw[i + 2]);
            const int low = hexDigit(raw[i + 3]);
            if (high >= 0 && low >= 0) {
                out.append(static_cast<char>(high * 16 + low));
                i += 3;
                continue;
            }
        }
        out.append(raw[i]);
    }
    return QString::fromUtf8(out);
}

// A path lies in a mount when the mount point is a whole-component prefix of it.
bool isUnder(const QString& path, const QString& mountPoint) {
    if (mountPoint == QLatin1String("/"))
        return true;
    if (!path.startsWith(mountPoint))
        return false;
    return path.size() == mountPoint.size() || path.at(mountPoint.size()) == QLatin1Char('/');
}

QByteArray readMountinfo() {
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The canonical form of the path's nearest existing ancestor (the path itself when it exists),
// so that symbolic links lead to the mount that really holds the data. A results file and its
// folder may not have been made yet.
QString resolvedAncestor(const QString& cleanAbsolute) {
    QString path = cleanAbsolute;
    for (;;) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical;
        if (path == QLatin1String("/"))
            return path;
        path = parentOf(path);
    }
}

} // namespace

std::optional<MountEntry> MountOf(const QString& absolutePath, const QByteArray& mountinfo) {
    if (!isAbsolute(absolutePath))
        return std::nullopt;
    const QString path = QDir::cleanPath(absolutePath);

    std::optional<MountEntry> best;
    const QList<QByteArray> lines = mountinfo.split('\n');
    for (const QByteArray& line : lines) {
        // Fields are split on single blanks: an empty source shows as two blanks in a row.
        const QList<QByteArray> fields = line.split(' ');
        // id parent major:minor root mountpoint options [optional fields...] - fstype source ...
        const qsizetype separator = fields.indexOf(QByteArrayLiteral("-"), 6);
        if (separator < 0 || separator + 2 >= fields.size())
            continue;
        const QString mountPoint = QFile::decodeName(decodeOctalEscapes(fields[4]));
        if (!isAbsolute(mountPoint) || !isUnder(path, mountPoint))
            continue;
        // ">=": a later line for the same mount point was mounted over the earlier one.
        if (best && mountPoint.size() < best->mountPoint.size())
            continue;
        best = MountEntry{mountPoint, QString::fromUtf8(decodeOctalEscapes(fields[separator + 1])),
                          QFile::decodeName(decodeOctalEscapes(fields[separator + 2]))};
    }
    return best;
}

bool IsCdromPath(const QString& path) {
    if (!isAbsolute(path))
        return false;
    const auto mount = MountOf(resolvedAncestor(QDir::cleanPath(path)), readMountinfo());
    if (!mount)
        return false;
    return mount->fsType == QLatin1String("iso9660") || mount->fsType == QLatin1String("udf") ||
           mount->source.startsWith(QLatin1String("/dev/sr"));
}

std::optional<qint64> DriveFreeSpace(const QString& path) {
    if (!isAbsolute(path))
        return std::nullopt;
    QString folder = QDir::cleanPath(path);
    QByteArray native;
    for (;;) {
        native = QFile::encodeName(folder);
        struct stat info {};
        if (::stat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode))
            break;
        if (folder == QLatin1String("/"))
            return std::nullopt;
        folder = parentOf(folder);
    }

    struct statvfs fs {};
    if (::statvfs(native.constData(), &fs) != 0)
        return std::nullopt;
    const unsigned long long unit = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
    const unsigned long long blocks = fs.f_bavail;
    constexpr auto most = static_cast<unsigned long long>(std::numeric_limits<qint64>::max());
    if (unit != 0 && blocks > most / unit)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(blocks * unit);
}

std::optional<QString> VolumeLabel(const QString& path) {
    if (!isAbsolute(path))
        return std::nullopt;
    // Mount points in mountinfo are real paths; a missing folder is no mount point.
    const QString where = QFileInfo(QDir::cleanPath(path)).canonicalFilePath();
    if (where.isEmpty())
        return std::nullopt;
    const auto mount = MountOf(where, readMountinfo());
    if (!mount || mount->mountPoint != where || !mount->source.startsWith(QLatin1String("/dev/")))
        return std::nullopt;
    const QString device = QFileInfo(mount->source).canonicalFilePath();
    if (device.isEmpty())
        return std::nullopt;

    const QDir labels(QStringLiteral("/dev/disk/by-label"));
    // The links point at block devices, which QDir only lists as "system" entries.
    const QStringList names = labels.entryList(
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        if (QFileInfo(labels.filePath(name)).canonicalFilePath() == device)
            return decodeUdevLabel(name);
    }
    return std::nullopt;
}

} // namespace dq::platform
