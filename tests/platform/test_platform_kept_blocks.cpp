// Kept blocks: every block taken is its own (no two live blocks share a byte),
// aligned for any type, and a block given back is the next one taken of its
// size; through a map they hold its entries like the heap would.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/KeptBlocks.h"

namespace {

struct Taken {
    unsigned char* p;
    std::size_t size;
    unsigned char mark;
};

TEST(KeptBlocks, LiveBlocksAreApartAlignedAndKeepWhatIsWritten) {
    // Sizes across the classes, the largest kept one and past it, several of each
    // and more than one slab's worth.
    const std::size_t sizes[] = {0, 1, 8, 15, 16, 17, 100, 1000, 4095, 4096, 4097, 20000};
    std::vector<Taken> live;
    unsigned char mark = 1;
    for (int round = 0; round < 40; ++round)
        for (std::size_t s : sizes) {
            auto* p = static_cast<unsigned char*>(fh::kept::take(s));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u) << s;
            std::memset(p, mark, s);
            live.push_back({p, s, mark});
            mark = static_cast<unsigned char>(mark % 250 + 1);
        }
    for (const Taken& t : live)
        for (std::size_t i = 0; i < t.size; ++i) ASSERT_EQ(t.p[i], t.mark) << "block of " << t.size << " overwritten";
    for (const Taken& t : live) fh::kept::give(t.p, t.size);
}

TEST(KeptBlocks, ABlockGivenBackIsTheNextTakenOfItsSize) {
    const std::size_t sizes[] = {24, 64, 200, 4096};
    for (std::size_t s : sizes) {
        void* a = fh::kept::take(s);
        fh::kept::give(a, s);
        void* b = fh::kept::take(s);
        if (fh::kept::keeps()) {
            EXPECT_EQ(a, b) << s;
        }
        fh::kept::give(b, s);
    }
    fh::kept::give(nullptr, 16);  // nothing to give: no effect
}

TEST(KeptBlocks, AMapOnThemHoldsItsEntries) {
    using Map = std::map<std::string, int, std::less<>, fh::kept::Allocator<std::pair<const std::string, int>>>;
    Map m;
    for (int i = 0; i < 3000; ++i) m.emplace("key with a long name " + std::to_string(i), i);
    for (int i = 0; i < 3000; i += 2) m.erase("key with a long name " + std::to_string(i));
    for (int i = 0; i < 3000; ++i) {
        auto it = m.find("key with a long name " + std::to_string(i));
        if (i % 2 == 0)
            EXPECT_EQ(it, m.end());
        else
            ASSERT_TRUE(it != m.end() && it->second == i);
    }
    EXPECT_EQ(m.size(), 1500u);
}

}  // namespace
