#pragma once

#include "filesystem.h"

#include <QByteArray>

#include <dirent.h>
#include <vector>

namespace dq::platform {

// The file system of this machine. Folders are read relative to their parent's open descriptor,
// so neither the depth of a tree nor the length of its paths is limited by the path-name limit;
// at most a fixed number of descriptors is held, and a closed ancestor is opened again from the
// nearest open one when it is needed. Symbolic links are never followed below the target.
class PosixFileSystem : public FileSystem {
public:
    PosixFileSystem();
    ~PosixFileSystem() override;
    PosixFileSystem(const PosixFileSystem&) = delete;
    PosixFileSystem& operator=(const PosixFileSystem&) = delete;

    PathSyntax syntax() const override { return PathSyntax::Posix; }

    bool enterFolder(const QString& path, const DirEntry* entry) override;
    bool nextEntry(DirEntry& entry) override;
    void endEnumeration() override;
    void leaveFolder() override;
    std::optional<qint64> enteredFolderCreationTime() override;

    bool folderExists(const QString& path) override;
    bool fileExists(const QString& path) override;
    bool createFolder(const QString& path) override;
    bool isCdromPath(const QString& path) override;
    std::optional<qint64> driveFreeSpace(const QString& path) override;
    bool readTextFile(const QString& path, QStringList& lines, QString* error) override;
    bool writeFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& fill,
                             QString* error) override;

    // How many folder descriptors the walk keeps open at most.
    static constexpr int MaxOpenFolders = 128;

private:
    struct Level {
        int fd = -1;
        QByteArray name; // for the target, its whole path
    };
    int openLevel(size_t index);
    void closeOneAncestor(size_t keepFrom);

    std::vector<Level> m_levels;
    DIR* m_dir = nullptr;
    int m_openCount = 0;
};

// The text of a name for the list: UTF-8 with invalid sequences shown as U+FFFD, and control
// characters, which would break a line, shown as "?".
QString DisplayName(const char* bytes, size_t length);

} // namespace dq::platform
