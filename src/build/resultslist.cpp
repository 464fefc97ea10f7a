/*
 * Stores each line's characters in large chunks, keeping per line only its chunk, offset, length
 * and drawing-prefix length. line hands out views into the chunks, and mutableLine lets callers
 * overwrite characters in place. The characters are copied into the chunks, so the caller's
 * strings are not needed afterwards.
 */
#include "resultslist.h"

#include <algorithm>
#include <cstring>

namespace dq {

namespace {
// Text is kept in chunks so that growing the list never copies what it holds already.
constexpr size_t ChunkSize = size_t(1) << 20;
} // namespace

ResultsList::ResultsList() = default;

QStringView ResultsList::line(qsizetype index) const {
    const Line& l = m_lines[size_t(index)];
    return QStringView(m_chunks[l.chunk].get() + l.offset, qsizetype(l.length));
}

QChar* ResultsList::mutableLine(qsizetype index) {
    const Line& l = m_lines[size_t(index)];
    return reinterpret_cast<QChar*>(m_chunks[l.chunk].get() + l.offset);
}

ResultsList::Line ResultsList::store(QStringView text, int prefixLength) {
    const size_t length = size_t(text.size());
    // A line that does not fit in the rest of the last chunk opens a new chunk, and the old
    // chunk's remainder stays unused. A line longer than ChunkSize (1,048,576 characters) gets a
    // chunk of exactly its length, which is then full, so the next line opens another.
    if (m_chunks.empty() || m_used + length > m_chunkSizes.back()) {
        const size_t size = std::max(ChunkSize, length);
        m_chunks.push_back(std::make_unique<char16_t[]>(size));
        m_chunkSizes.push_back(size);
        m_used = 0;
    }
    char16_t* target = m_chunks.back().get() + m_used;
    if (length)
        std::memcpy(target, text.utf16(), length * sizeof(char16_t));
    Line l{quint32(m_chunks.size() - 1), quint32(m_used), quint32(length),
           quint32(std::clamp<qsizetype>(prefixLength, 0, text.size()))};
    m_used += length;
    m_characters += length;
    return l;
}

void ResultsList::append(QStringView text, int prefixLength) {
    m_lines.push_back(store(text, prefixLength));
}

void ResultsList::insert(qsizetype index, QStringView text, int prefixLength) {
    // The text goes at the end of the storage like any other; only the line record is put at
    // index, which shifts the later records.
    const Line l = store(text, prefixLength);
    m_lines.insert(m_lines.begin() + index, l);
}

void ResultsList::removeLast() {
    const Line& l = m_lines.back();
    m_characters -= l.length;
    // Give the space back when the line is the newest text of the newest chunk.
    if (l.chunk + 1 == m_chunks.size() && l.offset + l.length == m_used)
        m_used = l.offset;
    m_lines.pop_back();
}

void ResultsList::prepend(const QStringList& lines) {
    std::vector<Line> front;
    front.reserve(size_t(lines.size()));
    for (const QString& text : lines)
        front.push_back(store(text, 0));
    m_lines.insert(m_lines.begin(), front.begin(), front.end());
}

void ResultsList::clear() {
    m_lines.clear();
    // shrink_to_fit releases the record array's capacity as well, and clearing m_chunks frees
    // every chunk.
    m_lines.shrink_to_fit();
    m_chunks.clear();
    m_chunkSizes.clear();
    m_used = 0;
    m_characters = 0;
}

QStringList ResultsList::toStringList() const {
    QStringList out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        out.append(line(i).toString());
    return out;
}

} // namespace dq
