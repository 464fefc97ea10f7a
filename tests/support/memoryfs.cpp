/*
 * An in-memory file system for tests. Each folder is kept under a normalised key, holding its own
 * entry and a list of child entries; files are tracked by exact path, with optional bytes. Listing
 * works by calling enterFolder, then nextEntry repeatedly; these share m_reading and m_next, so
 * entering a folder restarts the listing. Tests script failures through unreadableFolders,
 * unreadableFiles, unwritableFiles, vanishingFiles and cdromPrefixes, and read back m_entered and
 * createdFolders.
 */
#include "memoryfs.h"

#include "textfile.h"

#include <QBuffer>

using namespace dq;

QString MemoryFs::key(const QString& path) const {
    // For example, "/srv/Out//" becomes "/srv/Out", "/" stays "/", and under Windows syntax "D:\"
    // stays as it is.
    QString k = path;
    // "D:\Work\" and "D:\Work" are one folder; a root keeps its separator.
    while (k.size() > 1 && k.endsWith(separator(m_syntax)) &&
           !(m_syntax == PathSyntax::Windows && k.size() == 3 && k[1] == QLatin1Char(':')))
        k.chop(1);
    return k;
}

void MemoryFs::addFolder(const QString& path, qint64 created, EntryAttributes attributes) {
    const QString k = key(path);
    DirEntry self;
    self.name = namePart(k, m_syntax);
    self.attributes = attributes;
    self.attributes.directory = true;
    self.times = EntryTimes{created, created, created};
    m_folders[k].self = self;
    const QString parent = key(folderPart(k, m_syntax));
    // A folder is listed under its parent only if the parent was added first, so trees must be
    // built from the top down. A root, whose parent key equals itself, is not listed inside
    // itself.
    if (m_folders.contains(parent) && parent != k)
        m_folders[parent].entries.push_back(self);
}

void MemoryFs::addFile(const QString& path, quint64 size, EntryTimes times,
                       EntryAttributes attributes) {
    DirEntry e;
    e.name = namePart(path, m_syntax);
    e.size = size;
    e.times = times;
    e.attributes = attributes;
    e.attributes.directory = false;
    // operator[] creates the parent's record if it is missing, without its own entry. The file set
    // keeps the raw path, not the key.
    m_folders[key(folderPart(path, m_syntax))].entries.push_back(e);
    m_files.insert(path);
}

void MemoryFs::setFileBytes(const QString& path, const QByteArray& bytes) {
    m_files.insert(path);
    m_contents[path] = bytes;
}

bool MemoryFs::enterFolder(const QString& path, const DirEntry*) {
    // Every attempt is recorded, failures included. The position is reset before the lookup, so
    // after a failed enter, nextEntry returns false.
    m_entered.push_back(key(path));
    m_next = 0;
    m_reading = nullptr;
    auto it = m_folders.constFind(m_entered.back());
    if (it == m_folders.cend() || unreadableFolders.contains(m_entered.back()))
        return false;
    m_reading = &it->entries;
    return true;
}

bool MemoryFs::nextEntry(DirEntry& entry) {
    if (!m_reading)
        return false;
    // Like the Windows enumeration, "." and ".." come first.
    if (m_next < 2) {
        entry = DirEntry();
        entry.name = m_next == 0 ? QStringLiteral(".") : QStringLiteral("..");
        entry.attributes.directory = true;
        ++m_next;
        return true;
    }
    // m_next counts the two dot entries, so child i is served when m_next is i + 2.
    if (m_next - 2 >= m_reading->size())
        return false;
    entry = (*m_reading)[m_next - 2];
    ++m_next;
    return true;
}

std::optional<qint64> MemoryFs::enteredFolderCreationTime() {
    // Reads the last entered folder, so enterFolder must have been called first.
    auto it = m_folders.constFind(m_entered.back());
    if (it == m_folders.cend())
        return std::nullopt;
    return it->self.times.creation;
}

bool MemoryFs::folderExists(const QString& path) {
    return !path.isEmpty() && m_folders.contains(key(path));
}

bool MemoryFs::fileExists(const QString& path) {
    return m_files.contains(path);
}

bool MemoryFs::createFolder(const QString& path) {
    const QString k = key(path);
    const QString parent = key(folderPart(k, m_syntax));
    // Refuses an empty path, a root, a missing parent or an existing folder. Only a successful
    // creation is recorded in createdFolders.
    if (k.isEmpty() || parent == k || !m_folders.contains(parent) || m_folders.contains(k))
        return false;
    addFolder(k);
    createdFolders.append(k);
    return true;
}

bool MemoryFs::isCdromPath(const QString& path) {
    for (const QString& prefix : cdromPrefixes) {
        if (path.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool MemoryFs::readTextFile(const QString& path, QStringList& lines, QString* error) {
    if (unreadableFiles.contains(path) || !m_files.contains(path)) {
        if (error)
            *error = QStringLiteral("Permission denied");
        return false;
    }
    lines = platform::DecodeTextLines(m_contents.value(path));
    return true;
}

// fill writes into a memory buffer. If fill fails, nothing is stored and error is left untouched.
// A path in vanishingFiles reports success but keeps no bytes.
bool MemoryFs::writeFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& fill,
                                   QString* error) {
    if (unwritableFiles.contains(path)) {
        if (error)
            *error = QStringLiteral("Permission denied");
        return false;
    }
    if (path.endsWith(separator(m_syntax)) || folderExists(path)) {
        if (error)
            *error = QStringLiteral("Is a directory");
        return false;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!fill(buffer))
        return false;
    if (vanishingFiles.contains(path))
        return true;
    setFileBytes(path, buffer.data());
    return true;
}
