// Small blocks for things made and ended while the game runs (sequence
// frames, preference entries): carved from slabs and, once freed, kept on a
// list by size for the next. After the first slab, making one allocates
// nothing, even the first of its size, so a frame that starts a sequence or
// writes a new key makes no heap allocation.
//
// Blocks belong to the thread that took them. Under AddressSanitizer every
// block comes from the heap, so that one used after its end is still caught.
#pragma once

#include <cstddef>
#include <new>

namespace fh::kept {

constexpr std::size_t kLargest = 4096;  // larger blocks come from the heap

void* take(std::size_t size);
void give(void* block, std::size_t size) noexcept;
// False when every block comes from the heap (AddressSanitizer).
bool keeps();

// For node-based containers: single nodes are kept blocks.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n == 1 && sizeof(T) <= kLargest && alignof(T) <= alignof(std::max_align_t))
            return static_cast<T*>(take(sizeof(T)));
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n == 1 && sizeof(T) <= kLargest && alignof(T) <= alignof(std::max_align_t))
            give(p, sizeof(T));
        else
            ::operator delete(p);
    }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace fh::kept
