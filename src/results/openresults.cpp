#include "openresults.h"

#include "filesystem.h"
#include "pathsyntax.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace dq::results {

namespace {

void openLocal(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace

SessionDesktop::SessionDesktop(const QDBusConnection& bus) : m_bus(bus) {}

void SessionDesktop::open(const QString& path) {
    // A relative path means the same here as for the existence test that came before.
    openLocal(QFileInfo(path).absoluteFilePath());
}

void SessionDesktop::showInFolder(const QString& file) {
    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    if (!m_bus.isConnected()) {
        openLocal(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    const QString uri = QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded);
    call << QStringList{uri} << QString();
    // The button returns at once; a file browser that has to be started first may take a
    // while, and the folder is opened only once it is clear that none will come.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [folder](QDBusPendingCallWatcher* finished) {
                         if (finished->isError())
                             openLocal(folder);
                         finished->deleteLater();
                     });
}

QString OpenResultsFile(const QString& resultsText, FileSystem& fs, Desktop& desktop) {
    if (!fs.fileExists(resultsText))
        return QStringLiteral("The file does not exist!");
    desktop.open(resultsText);
    return QString();
}

QString OpenResultsFolder(const QString& resultsText, FileSystem& fs, Desktop& desktop) {
    const QString folder = folderPart(resultsText, fs.syntax());
    if (folder.isEmpty() || !fs.folderExists(folder))
        return QStringLiteral("The folder does not exist!");
    if (fs.fileExists(resultsText))
        desktop.showInFolder(resultsText);
    else
        desktop.open(folder);
    return QString();
}

} // namespace dq::results
