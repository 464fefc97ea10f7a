/*
 * Sorts items by their key through an index permutation: sort builds one Key per item that points
 * at the item's key, order sorts the indices with less, and the items are then moved into that
 * order. The Keys point into the items, so the items must stay in place until order returns.
 */
#include "namesort.h"

#include <QLocale>

#include <algorithm>
#include <numeric>

namespace dq {

namespace {

bool isIgnorable(QChar c) {
    return c == QLatin1Char('-') || c == QLatin1Char('\'');
}

QLocale collationLocale() {
    const QLocale system = QLocale::system();
    // The C and POSIX locales would compare code units; a user still expects "b" before "C".
    if (system.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return system;
}

} // namespace

NameSorter::NameSorter() : m_collator(collationLocale()) {
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare as characters and punctuation counts, so the only characters ignored are the
    // hyphens and apostrophes that makeKey strips.
    m_collator.setNumericMode(false);
    m_collator.setIgnorePunctuation(false);
}

NameSorter::Key NameSorter::makeKey(const QString& text) {
    Key key{&text, QString()};
    // A stripped copy is made only for names that hold a hyphen or apostrophe; other names keep
    // stripped null and compare through the pointer.
    if (std::any_of(text.cbegin(), text.cend(), isIgnorable)) {
        key.stripped = text;
        key.stripped.removeIf(isIgnorable);
    }
    return key;
}

bool NameSorter::less(const Key& a, const Key& b) const {
    const QString& sa = a.stripped.isNull() ? *a.text : a.stripped;
    const QString& sb = b.stripped.isNull() ? *b.text : b.stripped;
    int c = m_collator.compare(sa, sb);
    // Names equal once stripped are compared again in full, but only when at least one of them was
    // actually stripped.
    if (c == 0 && !(a.stripped.isNull() && b.stripped.isNull()))
        c = m_collator.compare(*a.text, *b.text);
    // When the collator still reports a tie, as a case-insensitive one may for "Ab" and "ab", code
    // units decide: 'A' (0x41) sorts before 'a' (0x61).
    if (c == 0)
        return *a.text < *b.text;
    return c < 0;
}

std::vector<size_t> NameSorter::order(std::vector<Key>& keys,
                                      const std::function<void()>& tick) const {
    std::vector<size_t> idx(keys.size());
    std::iota(idx.begin(), idx.end(), size_t(0));
    unsigned comparisons = 0;
    std::sort(idx.begin(), idx.end(), [&](size_t x, size_t y) {
        // The tick is called on every 256th comparison, as the mask test passes each time the
        // count reaches a multiple of 256.
        if (tick && (++comparisons & 255) == 0)
            tick();
        return less(keys[x], keys[y]);
    });
    return idx;
}

} // namespace dq
