#pragma once

#include <QList>

#include <vector>

// The last `capacity` items pushed, oldest first: memory stays the same however many come.
// The room for all of them is taken with the first item, so a ring in use does not grow.
template <class T> class BoundedRing {
public:
    explicit BoundedRing(qsizetype capacity = 0) : capacity_(capacity) {}

    void push(T item) {
        if (capacity_ <= 0) return;
        if (items_.empty()) items_.reserve(static_cast<size_t>(capacity_));
        if (static_cast<qsizetype>(items_.size()) < capacity_) {
            items_.push_back(std::move(item));
            return;
        }
        items_[static_cast<size_t>(next_)] = std::move(item);
        next_ = (next_ + 1) % capacity_;
    }
    void clear() {
        items_ = {}; // the room too: a cleared ring holds nothing
        next_ = 0;
    }
    qsizetype size() const { return static_cast<qsizetype>(items_.size()); }
    qsizetype capacity() const { return capacity_; }
    // The i-th oldest item.
    const T& at(qsizetype i) const {
        return items_[static_cast<size_t>((next_ + i) % static_cast<qsizetype>(items_.size()))];
    }
    QList<T> toList() const {
        QList<T> list;
        list.reserve(size());
        for (qsizetype i = 0; i < size(); ++i)
            list.append(at(i));
        return list;
    }

private:
    qsizetype capacity_ = 0;
    qsizetype next_ = 0; // the oldest item once the ring is full
    std::vector<T> items_;
};
