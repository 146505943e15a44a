#pragma once

#include <atomic>
#include <cstdint>

#include "Keys.h"

// The state of every key as the event pump last saw it, readable from the input
// sampling thread. Each key-down is latched until it has been sampled once, so a
// tap that starts and ends between two samples still counts.
class KeyTable {
public:
    void Press(int key) {
        if (!Valid(key)) return;
        down_[key].store(1, std::memory_order_relaxed);
        latched_[key].store(1, std::memory_order_release);
    }
    void Release(int key) {
        if (Valid(key)) down_[key].store(0, std::memory_order_release);
    }
    void ReleaseAll() {
        for (auto& k : down_) k.store(0, std::memory_order_relaxed);
    }
    bool Held(int key) const {
        return Valid(key) && down_[key].load(std::memory_order_acquire) != 0;
    }
    bool Sample(int key) {
        if (!Valid(key)) return false;
        const bool latched = latched_[key].exchange(0, std::memory_order_acq_rel) != 0;
        return latched || down_[key].load(std::memory_order_acquire) != 0;
    }

private:
    static bool Valid(int key) { return key > 0 && key < vk::Count; }
    std::atomic<uint8_t> down_[vk::Count] = {};
    std::atomic<uint8_t> latched_[vk::Count] = {};
};
