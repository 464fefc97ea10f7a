#include "pictureexport.h"

#include "buildstate.h"
#include "dialogs.h"
#include "drives.h"
#include "textfile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

#include <jerror.h>
#include <jpeglib.h>

namespace dq::results {

namespace {

const QString ProgramTitle = QStringLiteral("Dirquill");
constexpr qint64 LowSpace = 20971520;
// The share of H a character is taken to be wide, in twentieths: 0.6, and 0.55 once a line
// longer than LongLine has been met.
constexpr qint64 WideFactor20 = 12;
constexpr qint64 NarrowFactor20 = 11;
constexpr qint64 LongLine = 100;
// A band's pixels stay below this, so that a wide picture takes fewer rows at a time.
constexpr qint64 BandBytes = 8 * 1024 * 1024;
constexpr int MaxBandRows = 256;
constexpr int MinBandRows = 16;

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString cannotCreate(const QString& path, int error) {
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, systemReason(error));
}

// ---- The encoder ----

// libjpeg reports an error by calling error_exit, which must not return. It jumps back into
// guarded() below, the only place a libjpeg call is made from; the frames it skips are the
// library's own and a lambda holding nothing but pointers, so nothing is left uncleaned.
struct JpegFailure {
    jpeg_error_mgr mgr; // first: libjpeg hands this back as a jpeg_error_mgr*
    std::jmp_buf jump;
};

[[noreturn]] void jumpOut(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegFailure*>(cinfo->err)->jump, 1);
}

// Warnings and traces go nowhere: the program logs nothing.
void stayQuiet(j_common_ptr) {}

template <typename Call> bool guarded(JpegFailure& failure, const Call& call) {
    if (setjmp(failure.jump) != 0)
        return false;
    call();
    return true;
}

// The compressed bytes go straight to a file descriptor through a small buffer.
struct JpegSink {
    jpeg_destination_mgr mgr; // first: libjpeg hands this back as a jpeg_destination_mgr*
    int fd = -1;
    int writeError = 0;
    JOCTET buffer[64 * 1024];
};

JpegSink* sinkOf(j_compress_ptr cinfo) {
    return reinterpret_cast<JpegSink*>(cinfo->dest);
}

bool writeAll(JpegSink* sink, const JOCTET* data, size_t size) {
    while (size > 0) {
        const ssize_t n = sink->fd < 0 ? -1 : ::write(sink->fd, data, size);
        if (n < 0) {
            if (sink->fd >= 0 && errno == EINTR)
                continue;
            sink->writeError = sink->fd < 0 ? EBADF : errno;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void sinkInit(j_compress_ptr cinfo) {
    JpegSink* sink = sinkOf(cinfo);
    sink->mgr.next_output_byte = sink->buffer;
    sink->mgr.free_in_buffer = sizeof sink->buffer;
}

boolean sinkFlush(j_compress_ptr cinfo) {
    JpegSink* sink = sinkOf(cinfo);
    if (!writeAll(sink, sink->buffer, sizeof sink->buffer))
        ERREXIT(cinfo, JERR_FILE_WRITE);
    sinkInit(cinfo);
    return TRUE;
}

void sinkTerm(j_compress_ptr cinfo) {
    JpegSink* sink = sinkOf(cinfo);
    if (!writeAll(sink, sink->buffer, sizeof sink->buffer - sink->mgr.free_in_buffer))
        ERREXIT(cinfo, JERR_FILE_WRITE);
}

// One baseline JPEG: RGB, 8 bits a channel, the default parameters at quality 90.
class JpegEncoder {
public:
    JpegEncoder() : m_sink(std::make_unique<JpegSink>()) {
        m_cinfo.err = jpeg_std_error(&m_failure.mgr);
        m_failure.mgr.error_exit = jumpOut;
        m_failure.mgr.output_message = stayQuiet;
        m_sink->mgr.init_destination = sinkInit;
        m_sink->mgr.empty_output_buffer = sinkFlush;
        m_sink->mgr.term_destination = sinkTerm;
    }
    ~JpegEncoder() {
        if (m_created)
            jpeg_destroy_compress(&m_cinfo);
    }
    JpegEncoder(const JpegEncoder&) = delete;
    JpegEncoder& operator=(const JpegEncoder&) = delete;

    // Sets the encoder up for a picture of the size. The library itself judges the size: one
    // it cannot take (over 65,500 pixels either way) is refused here, before any file or any
    // pixel exists.
    bool start(qint64 width, qint64 height) {
        j_compress_ptr cinfo = &m_cinfo;
        if (!guarded(m_failure, [cinfo] { jpeg_create_compress(cinfo); }))
            return false;
        m_created = true;
        // Beyond the library's limit every size is refused alike; this keeps it in range.
        constexpr qint64 OverLimit = qint64(JPEG_MAX_DIMENSION) + 1;
        m_cinfo.image_width = static_cast<JDIMENSION>(std::min(width, OverLimit));
        m_cinfo.image_height = static_cast<JDIMENSION>(std::min(height, OverLimit));
        m_cinfo.input_components = 3;
        m_cinfo.in_color_space = JCS_RGB;
        m_cinfo.dest = &m_sink->mgr;
        return guarded(m_failure, [cinfo] {
            jpeg_set_defaults(cinfo);
            jpeg_set_quality(cinfo, 90, TRUE);
            jpeg_start_compress(cinfo, TRUE);
        });
    }

    void setOutput(int fd) { m_sink->fd = fd; }

    bool write(QImage& band, int rows) {
        JSAMPROW pointers[MaxBandRows];
        j_compress_ptr cinfo = &m_cinfo;
        for (int done = 0; done < rows;) {
            const int count = std::min(rows - done, MaxBandRows);
            for (int r = 0; r < count; ++r)
                pointers[r] = band.scanLine(done + r);
            JSAMPARRAY array = pointers;
            JDIMENSION written = 0;
            const auto want = static_cast<JDIMENSION>(count);
            if (!guarded(m_failure, [cinfo, array, want, &written] {
                    written = jpeg_write_scanlines(cinfo, array, want);
                }))
                return false;
            if (written == 0)
                return false; // cannot happen with a destination that never suspends
            done += static_cast<int>(written);
        }
        return true;
    }

    bool finish() {
        j_compress_ptr cinfo = &m_cinfo;
        return guarded(m_failure, [cinfo] { jpeg_finish_compress(cinfo); });
    }

    // Why the last call failed: the system's error when writing the file failed, else 0 and
    // the library's own message code.
    int writeError() const { return m_sink->writeError; }
    int messageCode() const { return m_failure.mgr.msg_code; }

private:
    jpeg_compress_struct m_cinfo{};
    JpegFailure m_failure{};
    std::unique_ptr<JpegSink> m_sink;
    bool m_created = false;
};

// ---- The picture file ----

QString pictureName(const QString& resultsPath, int number) {
    if (number == 0)
        return resultsPath + QStringLiteral(".jpg");
    return resultsPath + QStringLiteral("(%1).jpg").arg(number);
}

QString firstFreeName(const QString& resultsPath) {
    for (int number = 0;; ++number) {
        const QString name = pictureName(resultsPath, number);
        if (!QFileInfo::exists(name))
            return name;
    }
}

// Gives the finished file its name, never replacing a file that already has it: 0, or the
// system's error (EEXIST when the name was taken).
int renameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // A file system without that kind of rename: a hard link refuses an existing name too.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    // Nor hard links (FAT): the name is tested just before, which is as good as it gets there.
    if (QFileInfo::exists(QFile::decodeName(to)))
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// The picture while it is written: a hidden file beside its final name, removed unless it got
// that name. It is created with the usual permissions, so the picture has them too.
class PartFile {
public:
    PartFile() = default;
    ~PartFile() {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_path.isEmpty())
            ::unlink(m_path.constData());
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // 0, or the system's error.
    int create(const QString& resultsPath) {
        const QFileInfo info(resultsPath);
        const QString base =
            info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".jpg-");
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString suffix = QString::number(QRandomGenerator::global()->generate(), 16)
                                       .rightJustified(8, QLatin1Char('0'));
            const QByteArray path = QFile::encodeName(base + suffix);
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                m_fd = fd;
                m_path = path;
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    int fd() const { return m_fd; }

    // Makes the content durable before it gets its name, so a name never shows a half-written
    // picture, even after a crash. 0, or the system's error.
    int close() {
        const int synced = ::fdatasync(m_fd) == 0 ? 0 : errno;
        const int closed = ::close(m_fd) == 0 ? 0 : errno;
        m_fd = -1;
        return synced ? synced : closed;
    }

    // Takes the first free name of the sequence; the name taken, or the error and the name it
    // failed on.
    struct Named {
        QString name;
        int error = 0;
    };
    Named giveName(const QString& resultsPath) {
        for (int number = 0;; ++number) {
            const QString name = pictureName(resultsPath, number);
            if (QFileInfo::exists(name))
                continue;
            const int error = renameNoReplace(m_path, QFile::encodeName(name));
            if (error == EEXIST)
                continue; // taken in the meantime
            if (error == 0)
                m_path.clear();
            return {name, error};
        }
    }

private:
    QByteArray m_path;
    int m_fd = -1;
};

// ---- The busy state ----

// The window is busy from here to the end of the scope, whichever way it is left.
class BusyWindow {
public:
    BusyWindow(PictureUi& ui, BuildState& state, int progressMaximum) : m_ui(ui) {
        m_ui.setWaitCursor(true);
        state.stopRequested = false;
        m_ui.enterBusy(progressMaximum, QStringLiteral("Exporting picture, please waiting..."),
                       QStringLiteral("Stop exporting"));
    }
    ~BusyWindow() {
        m_ui.setWaitCursor(false);
        m_ui.leaveBusy();
    }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    PictureUi& m_ui;
};

int bandRowsFor(qint64 width, qint64 height, int wanted) {
    qint64 rows =
        wanted > 0 ? wanted : std::clamp<qint64>(BandBytes / (3 * width), MinBandRows, MaxBandRows);
    return static_cast<int>(std::min(rows, height));
}

} // namespace

// ---- The window's defaults ----

std::optional<qint64> PictureUi::driveFreeSpace(const QString& path) {
    return platform::DriveFreeSpace(path);
}

qreal PictureUi::logicalDpi() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

// ---- Layout and drawing ----

int PictureLayout::LineUnitFor(qreal dpi) {
    return std::max(1, static_cast<int>(std::lround(20.0 * dpi / 72.0)));
}

// The products are kept in whole numbers (1.2 = 12/10, the factors in twentieths), so every
// floor is the exact one.
PictureLayout PictureLayout::Of(const QStringList& lines, int lineUnit) {
    PictureLayout layout;
    layout.lineUnit = lineUnit;
    layout.lineCount = lines.size();
    layout.height = 12 * qint64(lineUnit) * layout.lineCount / 10 + 20;
    // As drawing would widen it: a line wider than the picture so far, and longer than the
    // line that widened it last, widens it to its own estimated width.
    qint64 width = MinimumWidth;
    qint64 widest = 0;
    qint64 factor20 = WideFactor20;
    for (const QString& line : lines) {
        const qint64 length = line.size();
        if (length > LongLine)
            factor20 = NarrowFactor20;
        const qint64 estimate20 = length * lineUnit * factor20;
        if (length > widest && estimate20 > 20 * width) {
            width = estimate20 / 20;
            widest = length;
        }
    }
    layout.width = width;
    return layout;
}

qint64 PictureLayout::lineTop(qint64 index) const {
    return 12 * qint64(lineUnit) * index / 10 + 10;
}

QFont PictureFont(int lineUnit) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(lineUnit);
    return font;
}

void DrawPictureBand(const QStringList& lines, const PictureLayout& layout, const QFont& font,
                     qint64 firstRow, QImage& band) {
    band.fill(Qt::white);
    QPainter painter(&band);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The glyphs' cells are painted white, as the lines' own background.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    const QFontMetrics metrics = painter.fontMetrics();
    // How far from its top a line may paint: its cell, and room for glyphs that stand out of it.
    const qint64 reach = 2 * qint64(metrics.height()) + layout.lineUnit;
    const qint64 endRow = firstRow + band.height();
    const qint64 pitch10 = 12 * qint64(layout.lineUnit);
    qint64 first = std::max<qint64>(0, (firstRow - reach - 10) * 10 / pitch10 - 1);
    while (first < layout.lineCount && layout.lineTop(first) + reach <= firstRow)
        ++first;
    for (qint64 i = first; i < layout.lineCount; ++i) {
        const qint64 top = layout.lineTop(i);
        if (top - reach >= endRow)
            break;
        // Drawn with its top-left corner at the line's place.
        painter.drawText(
            QPoint(PictureLayout::LeftEdge, static_cast<int>(top - firstRow) + metrics.ascent()),
            lines.at(i));
    }
}

// ---- The command ----

PictureExport::PictureExport(PictureUi& ui, BuildState& state) : m_ui(ui), m_state(state) {}

namespace {

struct Outcome {
    PictureReport::Outcome outcome;
    QString picture; // when written
    QString error;   // for the error box
};

// Draws and encodes band after band into the part file, then names it. Runs in the busy state.
Outcome drawAndWrite(PictureUi& ui, BuildState& state, const QString& resultsPath,
                     const QStringList& lines, qint64 pumpInterval, int wantedBandRows) {
    using O = PictureReport::Outcome;
    const PictureLayout layout =
        PictureLayout::Of(lines, PictureLayout::LineUnitFor(ui.logicalDpi()));

    JpegEncoder encoder;
    if (!encoder.start(layout.width, layout.height))
        return {O::Failed, {}, QStringLiteral("JPEG error #%1").arg(encoder.messageCode())};

    PartFile part;
    if (const int error = part.create(resultsPath))
        return {O::Failed, {}, cannotCreate(firstFreeName(resultsPath), error)};
    encoder.setOutput(part.fd());
    auto encoderError = [&] {
        if (encoder.writeError())
            return cannotCreate(firstFreeName(resultsPath), encoder.writeError());
        return QStringLiteral("JPEG error #%1").arg(encoder.messageCode());
    };

    const int bandRows = bandRowsFor(layout.width, layout.height, wantedBandRows);
    QImage band(static_cast<int>(layout.width), bandRows, QImage::Format_RGB888);
    if (band.isNull())
        return {O::Failed, {}, QStringLiteral("Out of memory")};
    const QFont font = PictureFont(layout.lineUnit);

    QElapsedTimer sincePump;
    sincePump.start();
    qint64 linesDrawn = 0;
    for (qint64 row = 0; row < layout.height; row += bandRows) {
        const int rows = static_cast<int>(std::min<qint64>(bandRows, layout.height - row));
        DrawPictureBand(lines, layout, font, row, band);
        if (!encoder.write(band, rows))
            return {O::Failed, {}, encoderError()};
        while (linesDrawn < layout.lineCount && layout.lineTop(linesDrawn) < row + rows)
            ++linesDrawn;
        if (pumpInterval <= 0 || sincePump.elapsed() >= pumpInterval) {
            ui.setProgress(static_cast<int>(linesDrawn));
            ui.pump();
            sincePump.restart();
        }
        if (state.stopRequested)
            return {O::Stopped, {}, {}};
    }
    ui.setProgress(static_cast<int>(linesDrawn));
    ui.pump();
    if (state.stopRequested)
        return {O::Stopped, {}, {}};

    if (!encoder.finish())
        return {O::Failed, {}, encoderError()};
    if (const int error = part.close())
        return {O::Failed, {}, cannotCreate(firstFreeName(resultsPath), error)};
    const PartFile::Named named = part.giveName(resultsPath);
    if (named.error)
        return {O::Failed, {}, cannotCreate(named.name, named.error)};
    return {O::Written, named.name, {}};
}

} // namespace

PictureReport PictureExport::run(const QString& resultsText) {
    using O = PictureReport::Outcome;
    if (m_ui.isBusy())
        return {O::Busy, {}};
    ui::Dialogs& dialogs = ui::Dialogs::instance();
    auto showError = [&](const QString& text) {
        dialogs.message(m_ui.dialogOwner(), ProgramTitle, text, ui::Dialogs::Icon::Error,
                        ui::Dialogs::Ok, ui::Dialogs::Ok);
    };
    // The boxes block the whole program, so the text cannot change before it is fixed here.
    const QString path = resultsText;

    // Unreadable free space counts as enough.
    const std::optional<qint64> free = m_ui.driveFreeSpace(path);
    if (free && *free < LowSpace &&
        !dialogs.ask(
            nullptr, QStringLiteral("Low Space Confirmation"),
            QStringLiteral(
                "The available disk space to save the pic is less than 20MB, continue?"))) {
        m_ui.focusResultsBox();
        return {O::Declined, {}};
    }
    // Only a regular file counts: a folder, a pipe or a device is no results file.
    if (!QFileInfo(path).isFile()) {
        dialogs.inform(m_ui.dialogOwner(), QStringLiteral("The original file does not exist!"));
        return {O::Missing, {}};
    }

    Outcome outcome{O::Busy, {}, {}};
    try {
        QStringList lines;
        {
            QFile file(path);
            QByteArray bytes;
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
            if (file.error() != QFileDevice::NoError) {
                showError(
                    QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
                return {O::Unreadable, {}};
            }
            lines = platform::DecodeTextLines(bytes);
        }
        if (!dialogs.ask(nullptr, QStringLiteral("Confirmation"),
                         QStringLiteral("Do you want to export a picture of the results file?")))
            return {O::Declined, {}};

        const qint64 progressMaximum = 12 * qint64(lines.size()) / 10;
        BusyWindow busy(m_ui, m_state,
                        static_cast<int>(std::min<qint64>(progressMaximum, INT_MAX)));
        outcome = drawAndWrite(m_ui, m_state, path, lines, m_pumpInterval, m_bandRows);
    } catch (const std::bad_alloc&) {
        outcome = {O::Failed, {}, QStringLiteral("Out of memory")};
    }
    // Shown once the window is idle again.
    if (!outcome.error.isEmpty())
        showError(outcome.error);
    return {outcome.outcome, outcome.picture};
}

} // namespace dq::results
