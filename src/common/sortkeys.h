#pragma once
// Sorting a list by a key computed once per item: a sort of thousands of rows stays cheap when
// the key (an upper-cased name, a computed amount) is not made again in every comparison.

#include <QList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace pavrel {

// Amounts compare in single precision, so near-equal amounts keep no particular order; NaN
// sorts before every number.
inline float singleKey(double v)
{
    return std::isnan(v) ? -std::numeric_limits<float>::infinity() : static_cast<float>(v);
}

// The positions of `keys` in sorted order; `descending` reverses `less`.
template <class K, class Less = std::less<K>>
std::vector<qsizetype> orderByKeys(const std::vector<K>& keys, bool descending, Less less = {})
{
    std::vector<qsizetype> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return descending ? less(keys[std::size_t(b)], keys[std::size_t(a)])
                          : less(keys[std::size_t(a)], keys[std::size_t(b)]);
    });
    return order;
}

// Puts the items of `list` into `order` (each position once), moving every item once.
template <class T>
void applyOrder(QList<T>& list, const std::vector<qsizetype>& order)
{
    QList<T> sorted;
    sorted.reserve(list.size());
    for (qsizetype i : order)
        sorted.append(std::move(list[i]));
    list = std::move(sorted);
}

// Sorts `list` by key(item), made once per item.
template <class T, class Key, class Less = std::less<>>
void sortByKey(QList<T>& list, Key key, bool descending, Less less = {})
{
    using K = std::decay_t<decltype(key(list.first()))>;
    std::vector<K> keys;
    keys.reserve(std::size_t(list.size()));
    for (const T& item : list)
        keys.push_back(key(item));
    applyOrder(list, orderByKeys(keys, descending, less));
}

} // namespace pavrel
