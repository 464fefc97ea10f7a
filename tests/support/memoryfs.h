#pragma once

#include "filesystem.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

// A file system held in memory, in either path syntax, so that lists can be checked against
// hand-made trees (Windows drive paths included) and every failure can be staged.
class MemoryFs : public dq::FileSystem {
public:
    explicit MemoryFs(dq::PathSyntax syntax = dq::PathSyntax::Windows) : m_syntax(syntax) {}

    // Adds a folder (its parents must have been added, except for a root path).
    void addFolder(const QString& path, qint64 created = 0, dq::EntryAttributes attributes = {});
    void addFile(const QString& path, quint64 size = 0, dq::EntryTimes times = {},
                 dq::EntryAttributes attributes = {});
    // Content for a file that the build may read (appending) or that a test reads back.
    void setFileBytes(const QString& path, const QByteArray& bytes);
    QByteArray fileBytes(const QString& path) const { return m_contents.value(path); }

    QSet<QString> unreadableFolders;
    QSet<QString> unreadableFiles;
    QSet<QString> unwritableFiles;
    QSet<QString> vanishingFiles; // written, but gone right after
    QSet<QString> cdromPrefixes;  // "E:" and the like
    std::optional<qint64> freeSpace;
    QStringList createdFolders;

    dq::PathSyntax syntax() const override { return m_syntax; }
    bool enterFolder(const QString& path, const dq::DirEntry* entry) override;
    bool nextEntry(dq::DirEntry& entry) override;
    void endEnumeration() override { m_reading = nullptr; }
    void leaveFolder() override { m_entered.pop_back(); }
    std::optional<qint64> enteredFolderCreationTime() override;
    bool folderExists(const QString& path) override;
    bool fileExists(const QString& path) override;
    bool createFolder(const QString& path) override;
    bool isCdromPath(const QString& path) override;
    std::optional<qint64> driveFreeSpace(const QString&) override { return freeSpace; }
    bool readTextFile(const QString& path, QStringList& lines, QString* error) override;
    bool writeFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& fill,
                             QString* error) override;

private:
    struct Folder {
        dq::DirEntry self;
        std::vector<dq::DirEntry> entries;
    };
    QString key(const QString& path) const;

    dq::PathSyntax m_syntax;
    QHash<QString, Folder> m_folders;
    QHash<QString, QByteArray> m_contents;
    QSet<QString> m_files;
    std::vector<QString> m_entered;
    const std::vector<dq::DirEntry>* m_reading = nullptr;
    size_t m_next = 0;
};
