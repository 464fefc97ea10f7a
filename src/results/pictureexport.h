#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

class QImage;
class QWidget;

namespace dq {

struct BuildState;

namespace results {

// What the picture export needs from the window it runs in. The main window supplies one; the
// tests play one.
class PictureUi {
public:
    virtual ~PictureUi() = default;

    // True while the progress bar is shown: a build or another export is running.
    virtual bool isBusy() const = 0;
    virtual void focusResultsBox() = 0;

    // The busy look: the progress bar shown at 0 of the maximum, the activity in the status label
    // and the Exit button turned into Stop with the given hint.
    virtual void enterBusy(int progressMaximum, const QString& activity,
                           const QString& stopHint) = 0;
    // The idle look: the bar hidden (its maximum stays), the label empty, "Exit" with its hint.
    virtual void leaveBusy() = 0;
    // Moves the progress bar and repaints it.
    virtual void setProgress(int position) = 0;
    // The hourglass pointer while on, the normal one again when off.
    virtual void setWaitCursor(bool on) = 0;
    // Lets the window repaint and its handlers run, Stop among them.
    virtual void pump() = 0;

    // The window that owns the information and error boxes; the questions have no owner.
    virtual QWidget* dialogOwner() = 0;

    // Free bytes on the drive of a path; nothing when that cannot be read. The real drive query
    // unless a test says otherwise.
    virtual std::optional<qint64> driveFreeSpace(const QString& path);
    // The logical resolution the picture's font is sized for, in dots per inch: the screen's.
    virtual qreal logicalDpi() const;
};

// The size of the picture and where each line goes, all in whole pixels.
struct PictureLayout {
    int lineUnit = 0; // H: the font's height, and the unit of everything else
    qint64 lineCount = 0;
    qint64 width = 0; // may exceed what the encoder takes; it then refuses the picture
    qint64 height = 0;

    static constexpr int LeftEdge = 10;
    static constexpr int MinimumWidth = 500;

    // The height of the 20-point font at the given resolution, rounded half away from zero.
    static int LineUnitFor(qreal dpi);
    // The layout of lines at a line unit. The width is what widening while drawing line after
    // line gives: the widest line at the width factor that held when it was reached (0.6, and
    // 0.55 from the first line longer than 100 code units on).
    static PictureLayout Of(const QStringList& lines, int lineUnit);

    qint64 lineTop(qint64 index) const;
};

// The drawing font: the default user-interface font, its size one line unit in pixels.
QFont PictureFont(int lineUnit);

// Draws the picture's rows from firstRow on into band (white, then every line that reaches
// into it, in order), so a picture can be made a band at a time with the same pixels as drawing
// it whole. The band is as wide as the picture.
void DrawPictureBand(const QStringList& lines, const PictureLayout& layout, const QFont& font,
                     qint64 firstRow, QImage& band);

// How an export ended, for callers that want to know beyond the boxes it showed.
struct PictureReport {
    enum class Outcome {
        Busy,       // the window was busy: nothing happened
        Declined,   // a question was answered No
        Missing,    // the results file does not exist
        Unreadable, // the results file could not be read
        Stopped,    // the user stopped it: nothing written
        Failed,     // the encoder refused the picture or the file could not be written
        Written,
    };
    Outcome outcome = Outcome::Busy;
    QString picturePath; // the file written
};

// The picture button's command: draws every line of the results file in black on white and
// writes it as a JPEG beside the results file, under the first free name of "P.jpg",
// "P(1).jpg", "P(2).jpg" and so on. The picture is drawn and encoded a band of rows at a time,
// and written beside its final name, which it takes only once it is complete: a stopped,
// refused or failed export leaves no file behind.
class PictureExport {
public:
    PictureExport(PictureUi& ui, BuildState& state);

    // How often the window gets to run while drawing, in milliseconds (0: after every band).
    void setPumpInterval(qint64 ms) { m_pumpInterval = ms; }
    // Rows drawn and encoded at a time; 0 chooses by the width.
    void setBandRows(int rows) { m_bandRows = rows; }

    // resultsText: the text of the results box at the click, not trimmed.
    PictureReport run(const QString& resultsText);

    static constexpr qint64 DefaultPumpIntervalMs = 15;

private:
    PictureUi& m_ui;
    BuildState& m_state;
    qint64 m_pumpInterval = DefaultPumpIntervalMs;
    int m_bandRows = 0;
};

} // namespace results
} // namespace dq
