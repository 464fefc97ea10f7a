#include "textfile.h"

#include <QStringDecoder>

namespace dq::platform {

namespace {

// The mark has already been taken off, so a second U+FEFF is text and is kept; an incomplete
// sequence at the very end is replaced rather than held back for more input.
QString decodeAs(QStringConverter::Encoding encoding, QByteArrayView bytes) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless |
                                         QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// A UTF-16 file cut off after an odd number of bytes ends in half a character.
QString decodeUtf16(QStringConverter::Encoding encoding, QByteArrayView bytes) {
    const bool odd = bytes.size() % 2 != 0;
    QString text = decodeAs(encoding, odd ? bytes.chopped(1) : bytes);
    if (odd)
        text.append(QChar::ReplacementCharacter);
    return text;
}

QString decodeText(const QByteArray& bytes) {
    const QByteArrayView view(bytes);
    if (view.startsWith("\xFF\xFE"))
        return decodeUtf16(QStringConverter::Utf16LE, view.sliced(2));
    if (view.startsWith("\xFE\xFF"))
        return decodeUtf16(QStringConverter::Utf16BE, view.sliced(2));
    if (view.startsWith("\xEF\xBB\xBF"))
        return decodeAs(QStringConverter::Utf8, view.sliced(3));
    return decodeAs(QStringConverter::System, view);
}

} // namespace

QStringList DecodeTextLines(const QByteArray& bytes) {
    const QString text = decodeText(bytes);
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

} // namespace dq::platform
