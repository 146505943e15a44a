#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace canzovo {

// A fixed-size queue between exactly one producer thread and one consumer
// thread, without locks or allocation: the sound calls hand their commands to
// the audio callback through it, and the callback hands back what it is done with.
template <typename T, size_t Capacity> class SpscQueue {
    static_assert((Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

public:
    // Producer: false when the queue is full.
    bool Push(const T& item) {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) == Capacity) return false;
        items_[tail & (Capacity - 1)] = item;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer: the oldest item without taking it, or null when empty.
    const T* Front() const {
        const size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return nullptr;
        return &items_[head & (Capacity - 1)];
    }

    // Consumer: drops the item Front returned.
    void PopFront() {
        head_.store(head_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }

    // Consumer: takes the oldest item; false when empty.
    bool Pop(T& item) {
        const T* front = Front();
        if (!front) return false;
        item = *front;
        PopFront();
        return true;
    }

private:
    std::array<T, Capacity> items_{};
    alignas(64) std::atomic<size_t> head_{0};
    alignas(64) std::atomic<size_t> tail_{0};
};

} // namespace canzovo
