#pragma once
// dru_cPtrArray<T>: the engine's ordered list of pointers with an owned flag
// per entry. Owned entries are deleted when they are removed; borrowed ones
// are only forgotten. Storage grows and shrinks in blocks of 32 slots.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace kernel {
// The allocator behind every pointer array. Tests swap it to make growth
// fail; everything else leaves it at the C library's realloc.
using ReallocFn = void* (*)(void* block, size_t bytes);
extern ReallocFn ptrArrayRealloc;
}  // namespace kernel

template <typename T>
class dru_cPtrArray {
public:
    static constexpr uint32_t kBlockSlots = 32;

    uint32_t count = 0;
    T** items = nullptr;
    uint8_t* owned = nullptr;

    dru_cPtrArray() = default;
    dru_cPtrArray(const dru_cPtrArray&) = delete;
    dru_cPtrArray& operator=(const dru_cPtrArray&) = delete;
    virtual ~dru_cPtrArray() { RemoveAll(); }

    // Number of 32-slot blocks that n entries take: always one free slot.
    static uint32_t Blocks(uint32_t n) { return n == 0 ? 0 : n / kBlockSlots + 1; }

    bool SetSize(uint32_t n) {
        for (uint32_t i = n; i < count; ++i) DestroySlot(i);
        if (Blocks(n) != Blocks(count)) {
            if (n == 0) {
                free(items);
                free(owned);
                items = nullptr;
                owned = nullptr;
            } else if (!Resize(Blocks(n), n < count)) {
                return false;
            }
        }
        for (uint32_t i = count; i < n; ++i) {
            items[i] = nullptr;
            owned[i] = 1;
        }
        count = n;
        return true;
    }

    bool Add(T* item, bool isOwned) {
        if (!SetSize(count + 1)) return false;
        items[count - 1] = item;
        owned[count - 1] = isOwned ? 1 : 0;
        return true;
    }

    bool Remove(uint32_t index, uint32_t n) {
        if (index >= count) return false;
        if (n > count - index) n = count - index;
        for (uint32_t i = index; i < index + n; ++i) DestroySlot(i);
        for (uint32_t i = index + n; i < count; ++i) {
            items[i - n] = items[i];
            owned[i - n] = owned[i];
        }
        for (uint32_t i = count - n; i < count; ++i) items[i] = nullptr;
        return SetSize(count - n);
    }

    void RemoveAll() {
        if (count != 0) Remove(0, count);
    }

private:
    void DestroySlot(uint32_t i) {
        if (owned[i] == 1 && items[i] != nullptr) delete items[i];
        items[i] = nullptr;
    }

    // Resizes both buffers to the given number of blocks. A failed shrink is
    // not an error: the larger block we already hold stays in use, so the
    // count can always go down. A failed growth leaves both buffers valid
    // (each at whatever size it reached) and reports false.
    bool Resize(uint32_t blocks, bool shrinking) {
        const size_t slots = static_cast<size_t>(blocks) * kBlockSlots;
        void* newItems = kernel::ptrArrayRealloc(items, slots * sizeof(T*));
        if (newItems != nullptr) items = static_cast<T**>(newItems);
        void* newOwned = nullptr;
        if (newItems != nullptr || shrinking) {
            newOwned = kernel::ptrArrayRealloc(owned, slots * sizeof(uint8_t));
            if (newOwned != nullptr) owned = static_cast<uint8_t*>(newOwned);
        }
        if (shrinking) return true;
        return newItems != nullptr && newOwned != nullptr;
    }
};
