#pragma once

#include <QCollator>
#include <QString>

#include <functional>
#include <vector>

namespace dq {

// Orders names as a user reads them: by the locale's collation, case-insensitive, hyphens and
// apostrophes ignored except to break ties; then by the whole text, then by code units, so that
// the order is total and the same on every run.
class NameSorter {
public:
    NameSorter();
    // Sorts the items by their `key` member. `tick` is called now and then while a long list is
    // sorted, so the window can stay responsive.
    template <typename Item>
    void sort(std::vector<Item>& items, const std::function<void()>& tick = {}) const;

private:
    struct Key {
        const QString* text;
        QString stripped; // null when the text holds no hyphen or apostrophe
    };
    bool less(const Key& a, const Key& b) const;
    std::vector<size_t> order(std::vector<Key>& keys, const std::function<void()>& tick) const;
    static Key makeKey(const QString& text);

    QCollator m_collator;
};

template <typename Item>
void NameSorter::sort(std::vector<Item>& items, const std::function<void()>& tick) const {
    if (items.size() < 2)
        return;
    std::vector<Key> keys;
    keys.reserve(items.size());
    for (const Item& item : items)
        keys.push_back(makeKey(item.key));
    const std::vector<size_t> idx = order(keys, tick);
    std::vector<Item> sorted;
    sorted.reserve(items.size());
    for (size_t i : idx)
        sorted.push_back(std::move(items[i]));
    items.swap(sorted);
}

} // namespace dq
