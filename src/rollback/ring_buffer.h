// A fixed ring of at most Capacity items, oldest first: the endpoints' queue
// of unacknowledged inputs, their event queue and their send queue. It never
// allocates and never overwrites: a push into a full ring is refused, so
// every owner decides what a full ring means for it.
#pragma once
#include <array>
#include <cstddef>
#include <utility>

template <typename T, size_t Capacity>
class RingBuffer {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool full() const { return size_ == Capacity; }

    // The i-th oldest item (0 is the front); i must be below size().
    T& item(size_t i) { return items_[(tail_ + i) % Capacity]; }
    const T& item(size_t i) const { return items_[(tail_ + i) % Capacity]; }
    T& front() { return item(0); }
    const T& front() const { return item(0); }

    // Appends value; false, with nothing stored, when the ring is full.
    bool push(T value) {
        if (full()) return false;
        items_[(tail_ + size_) % Capacity] = std::move(value);
        ++size_;
        return true;
    }
    // Drops the oldest item (nothing when empty).
    void pop() {
        if (empty()) return;
        items_[tail_] = T();
        tail_ = (tail_ + 1) % Capacity;
        --size_;
    }

private:
    std::array<T, Capacity> items_{};
    size_t tail_ = 0;
    size_t size_ = 0;
};
