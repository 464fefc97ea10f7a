#pragma once

#include <QDBusConnection>
#include <QString>

namespace dq {

class FileSystem;

namespace results {

// What the results buttons hand to the desktop. Nothing here waits for the program that is
// started, and nothing reports whether it came up.
class Desktop {
public:
    virtual ~Desktop() = default;

    // A file in the program the desktop associates with it; a folder in the file browser.
    virtual void open(const QString& path) = 0;
    // The file's folder in the file browser, with the file selected.
    virtual void showInFolder(const QString& file) = 0;
};

// The desktop of this session: its URL handlers, and the file browser that answers on the
// session bus as org.freedesktop.FileManager1.
class SessionDesktop : public Desktop {
public:
    explicit SessionDesktop(const QDBusConnection& bus = QDBusConnection::sessionBus());

    void open(const QString& path) override;
    // Asks the file browser without waiting for it. When none answers (no bus, no such
    // service, an error reply or no reply at all), the folder is opened instead, unselected.
    void showInFolder(const QString& file) override;

private:
    QDBusConnection m_bus;
};

// The "Open the results file" button: hands the file named by the results box's text (as
// typed, not trimmed) to the desktop. Returns the text of the information box to show
// instead, or an empty text when the file was handed over.
QString OpenResultsFile(const QString& resultsText, FileSystem& fs, Desktop& desktop);

// The "Open the folder of the results" button: shows the folder part of the results box's
// text in the file browser, with the file selected when it exists. Returns the text of the
// information box to show instead, or an empty text.
QString OpenResultsFolder(const QString& resultsText, FileSystem& fs, Desktop& desktop);

} // namespace results
} // namespace dq
