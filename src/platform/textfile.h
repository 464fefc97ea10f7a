#pragma once

#include <QByteArray>
#include <QStringList>

namespace dq::platform {

// Decodes a text file's bytes into lines. A byte-order mark tells UTF-16LE, UTF-16BE or UTF-8;
// without one the bytes are the locale's 8-bit set (unknown bytes become U+FFFD). Lines end at
// CR LF, CR or LF; a line end at the very end does not start another line.
QStringList DecodeTextLines(const QByteArray& bytes);

} // namespace dq::platform
