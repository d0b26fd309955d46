#include "platform/KeptBlocks.h"

#include <algorithm>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define FH_KEEP_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FH_KEEP_BLOCKS 0
#endif
#endif
#ifndef FH_KEEP_BLOCKS
#define FH_KEEP_BLOCKS 1
#endif

namespace fh::kept {

namespace {

constexpr std::size_t kStep = alignof(std::max_align_t);
constexpr std::size_t kSlab = 64 * 1024;

struct Free {
    Free* next;
};

// Slabs are never given back: the blocks live as long as the thread.
struct Blocks {
    Free* lists[kLargest / kStep + 1] = {};
    char* next = nullptr;  // the unused rest of the newest slab
    std::size_t left = 0;
};
thread_local Blocks gBlocks;

std::size_t classOf(std::size_t size) { return size == 0 ? 1 : (size + kStep - 1) / kStep; }

}  // namespace

void* take(std::size_t size) {
    if (!FH_KEEP_BLOCKS || size > kLargest) return ::operator new(size);
    const std::size_t c = classOf(size);
    Blocks& b = gBlocks;
    if (Free* f = b.lists[c]) {
        b.lists[c] = f->next;
        return f;
    }
    const std::size_t bytes = c * kStep;
    if (b.left < bytes) {
        // What is left of the old slab goes to the lists it fits.
        while (b.left >= kStep) {
            const std::size_t k = std::min(b.left / kStep, kLargest / kStep);
            give(b.next, k * kStep);
            b.next += k * kStep;
            b.left -= k * kStep;
        }
        b.next = static_cast<char*>(::operator new(kSlab));
        b.left = kSlab;
    }
    void* block = b.next;
    b.next += bytes;
    b.left -= bytes;
    return block;
}

bool keeps() { return FH_KEEP_BLOCKS; }

void give(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!FH_KEEP_BLOCKS || size > kLargest) return ::operator delete(block);
    auto* f = static_cast<Free*>(block);
    Free*& head = gBlocks.lists[classOf(size)];
    f->next = head;
    head = f;
}

}  // namespace fh::kept
