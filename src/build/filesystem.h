#pragma once

#include "entryfilters.h"
#include "entrytext.h"
#include "pathsyntax.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QIODevice;

namespace dq {

// One entry of a folder as the enumeration yields it.
struct DirEntry {
    QString name;       // for the list: decoded, with control characters shown as "?"
    QByteArray rawName; // for the file system: the name's bytes, as stored
    EntryAttributes attributes;
    quint64 size = 0;
    EntryTimes times;
};

// Everything the build needs from the file system and the drives. The walk goes through a stack
// of entered folders: it enters a folder, enumerates it to the end, and then enters its
// subfolders one after the other before it leaves the folder.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual PathSyntax syntax() const = 0;

    // Enters the target folder (nothing entered yet) or a subfolder of the folder entered last,
    // named by one of that folder's entries. Returns false when the folder cannot be read; it is
    // then entered all the same, as an empty folder, and must be left.
    virtual bool enterFolder(const QString& path, const DirEntry* entry) = 0;
    // The next entry of the folder entered last; false when there is none. May yield "." and "..".
    virtual bool nextEntry(DirEntry& entry) = 0;
    // The enumeration of the folder entered last is over (it stays entered for its subfolders).
    virtual void endEnumeration() = 0;
    virtual void leaveFolder() = 0;
    // The creation time of the folder entered last (for the target, a symbolic link given as
    // its path is followed); nothing when it cannot be looked up.
    virtual std::optional<qint64> enteredFolderCreationTime() = 0;

    virtual bool folderExists(const QString& path) = 0;
    // A file (anything that is not a folder) exists at the path.
    virtual bool fileExists(const QString& path) = 0;
    // Creates one folder whose parent exists.
    virtual bool createFolder(const QString& path) = 0;
    virtual bool isCdromPath(const QString& path) = 0;
    // Free bytes available to the user on the drive holding the path; nothing when unknown.
    virtual std::optional<qint64> driveFreeSpace(const QString& path) = 0;

    // Reads a text file into lines (byte-order mark: UTF-16LE/BE or UTF-8; otherwise the
    // locale's 8-bit set; lines end at CR LF, CR or LF). False, with the reason, on failure.
    virtual bool readTextFile(const QString& path, QStringList& lines, QString* error) = 0;
    // Replaces the file with what `fill` writes, all or nothing: what stood there stays intact
    // unless the new content was written completely.
    virtual bool writeFileAtomically(const QString& path,
                                     const std::function<bool(QIODevice&)>& fill,
                                     QString* error) = 0;
};

} // namespace dq
