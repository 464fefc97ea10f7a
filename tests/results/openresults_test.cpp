// What this session's desktop is asked to do, caught before anything is started: files and
// folders go to the URL handler, a file to be shown selected goes to a file browser on D-Bus
// (played here by an object on a private peer-to-peer connection), and without an answer from
// one the folder is opened instead.

#include "openresults.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusServer>
#include <QDesktopServices>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <optional>

using namespace dq;

// Records what would be opened, instead of opening it.
class OpenCatcher : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened << url.toLocalFile(); }
};

// A file browser as it answers on the bus.
class FileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList calls;
public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString& startupId) {
        calls << uris.join(',') + "|" + startupId;
    }
};

class OpenResultsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    OpenCatcher m_catcher;
    std::optional<QDBusServer> m_server;
    QDBusConnection m_served{QString()};
    FileManager m_fileManager;
    int m_peers = 0;

    // A connection to a bus on which only the test's file browser (if it is registered)
    // answers.
    QDBusConnection peerBus(bool withFileManager) {
        m_server.emplace(QStringLiteral("unix:tmpdir=") + m_dir.path());
        connect(&*m_server, &QDBusServer::newConnection, this,
                [this, withFileManager](const QDBusConnection& c) {
                    m_served = c;
                    if (withFileManager)
                        m_served.registerObject("/org/freedesktop/FileManager1", &m_fileManager,
                                                QDBusConnection::ExportAllSlots);
                });
        const QString name = QString("peer%1").arg(++m_peers);
        QDBusConnection bus = QDBusConnection::connectToPeer(m_server->address(), name);
        // The server side takes the connection in its own time.
        [&] { QTRY_VERIFY(m_served.isConnected()); }();
        return bus;
    }

    // Every reply to a call made on the bus before this one has been handled.
    static void settle(QDBusConnection& bus) {
        QDBusMessage ping = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/",
                                                           "org.freedesktop.DBus.Peer", "Ping");
        bool done = false;
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ping));
        connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                [&done](QDBusPendingCallWatcher* w) {
                    done = true;
                    w->deleteLater();
                });
        QTRY_VERIFY(done);
    }

private Q_SLOTS:
    void initTestCase() { QDesktopServices::setUrlHandler("file", &m_catcher, "open"); }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("file"); }
    void init() {
        m_catcher.opened.clear();
        m_fileManager.calls.clear();
    }
    void cleanup() {
        if (m_served.isConnected())
            QDBusConnection::disconnectFromPeer(m_served.name());
        for (; m_peers > 0; --m_peers)
            QDBusConnection::disconnectFromPeer(QString("peer%1").arg(m_peers));
        m_server.reset();
    }

    // A file or a folder is opened by its URL; a relative path is taken from the current
    // folder, as the existence test before it took it.
    void openGoesToTheUrlHandler() {
        results::SessionDesktop desktop{QDBusConnection(QString())};
        desktop.open(m_dir.filePath("a list.txt"));
        desktop.open(m_dir.path() + "/");
        const QString here = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        desktop.open("rel.txt");
        QDir::setCurrent(here);
        QCOMPARE(m_catcher.opened, QStringList({m_dir.filePath("a list.txt"), m_dir.path() + "/",
                                                m_dir.filePath("rel.txt")}));
    }

    // With a file browser on the bus, it gets the file's URI (blanks and all encoded) and
    // nothing is opened besides.
    void fileBrowserShowsTheFile() {
        QDBusConnection bus = peerBus(true);
        results::SessionDesktop desktop(bus);
        desktop.showInFolder(m_dir.filePath("a list.txt"));
        QTRY_COMPARE(m_fileManager.calls, QStringList{"file://" + m_dir.path() + "/a%20list.txt|"});
        settle(bus);
        QCOMPARE(m_catcher.opened, QStringList());
    }

    // No file browser answers: the folder is opened instead, without a selection.
    void withoutFileBrowserTheFolderOpens_data() {
        QTest::addColumn<bool>("bus");
        QTest::newRow("the bus has no file browser") << true;
        QTest::newRow("no bus at all") << false;
    }
    void withoutFileBrowserTheFolderOpens() {
        QFETCH(bool, bus);
        QDBusConnection connection = bus ? peerBus(false) : QDBusConnection(QString());
        results::SessionDesktop desktop(connection);
        desktop.showInFolder(m_dir.filePath("list.txt"));
        QTRY_COMPARE(m_catcher.opened, QStringList{m_dir.path()});
        QCOMPARE(m_fileManager.calls, QStringList());
    }
};

QTEST_MAIN(OpenResultsTest)
#include "openresults_test.moc"
