#pragma once

#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

namespace dq {

// The lines of one build, kept compactly: a million-entry tree must fit in memory together with
// the file it is written to. Each line remembers how many of its leading characters are tree
// drawing, so that tidying the drawing can never touch a name.
class ResultsList {
public:
    ResultsList();
    ResultsList(const ResultsList&) = delete;
    ResultsList& operator=(const ResultsList&) = delete;

    qsizetype size() const { return qsizetype(m_lines.size()); }
    bool isEmpty() const { return m_lines.empty(); }
    QStringView line(qsizetype index) const;
    // The number of leading characters that are tree drawing.
    int prefixLength(qsizetype index) const { return int(m_lines[size_t(index)].prefix); }
    // Same-length edits of a line's text (the tidying steps only ever swap drawing characters).
    QChar* mutableLine(qsizetype index);

    void append(QStringView text, int prefixLength = 0);
    void insert(qsizetype index, QStringView text, int prefixLength = 0);
    void removeLast();
    // Puts the lines in front of the list, as plain text without drawing.
    void prepend(const QStringList& lines);
    void clear();

    QStringList toStringList() const;
    // The characters of all lines together, without line ends.
    quint64 characterCount() const { return m_characters; }

private:
    struct Line {
        quint32 chunk;
        quint32 offset;
        quint32 length;
        quint32 prefix;
    };
    Line store(QStringView text, int prefixLength);

    std::vector<std::unique_ptr<char16_t[]>> m_chunks;
    std::vector<size_t> m_chunkSizes;
    size_t m_used = 0; // characters used in the last chunk
    std::vector<Line> m_lines;
    quint64 m_characters = 0;
};

} // namespace dq
