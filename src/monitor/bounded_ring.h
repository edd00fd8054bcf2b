#pragma once

#include <QList>

#include <algorithm>
#include <vector>

// The last `capacity` items pushed, oldest first: memory stays the same however many come.
// The room for all of them is taken (and written) when the ring is made, so the memory a
// ring needs is resident from the start instead of growing while it fills.
template <class T> class BoundedRing {
public:
    explicit BoundedRing(qsizetype capacity = 0)
        : items_(static_cast<size_t>(std::max<qsizetype>(capacity, 0))) {}

    void push(T item) {
        const qsizetype room = capacity();
        if (room == 0) return;
        items_[static_cast<size_t>(next_)] = std::move(item);
        next_ = (next_ + 1) % room;
        if (size_ < room) ++size_;
    }
    // Drops the oldest item (and what it holds); nothing when the ring is empty.
    void dropOldest() {
        if (size_ == 0) return;
        const qsizetype room = capacity();
        items_[static_cast<size_t>((next_ - size_ + room) % room)] = T();
        --size_;
    }
    // Drops the items (and what they hold); the room stays for the next ones.
    void clear() {
        std::fill(items_.begin(), items_.end(), T());
        next_ = 0;
        size_ = 0;
    }
    qsizetype size() const { return size_; }
    qsizetype capacity() const { return static_cast<qsizetype>(items_.size()); }
    // The i-th oldest item.
    const T& at(qsizetype i) const {
        const qsizetype room = capacity();
        return items_[static_cast<size_t>((next_ - size_ + room + i) % room)];
    }
    const T& newest() const { return at(size_ - 1); }
    // Calls f with every item, oldest first.
    template <class F> void forEach(F&& f) const {
        for (qsizetype i = 0; i < size_; ++i)
            f(at(i));
    }
    QList<T> toList() const {
        QList<T> list;
        list.reserve(size());
        forEach([&](const T& item) { list.append(item); });
        return list;
    }

private:
    std::vector<T> items_;
    qsizetype next_ = 0; // where the next item goes
    qsizetype size_ = 0;
};
