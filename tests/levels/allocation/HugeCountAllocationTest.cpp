// A level file that claims two billion entries in a few bytes must fail before anything of that
// size is allocated. This executable replaces the global allocation functions to record the
// largest request made while the probe is armed (its own binary, so the other tests keep the
// sanitizer's own allocator checks).
#include "levels/LevelFileParser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> armed{false};
std::atomic<size_t> largest{0};

void* Allocate(size_t size) {
    if (armed.load(std::memory_order_relaxed)) {
        size_t seen = largest.load();
        while (size > seen && !largest.compare_exchange_weak(seen, size)) {
        }
    }
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}
} // namespace

void* operator new(size_t size) {
    return Allocate(size);
}
void* operator new[](size_t size) {
    return Allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {
std::vector<uint8_t> Ints(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> out;
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    return out;
}
} // namespace

TEST(HugeCountAllocation, TwoBillionEntriesFailWithoutALargeAllocation) {
    const int32_t huge = 2000000000;
    const std::vector<uint8_t> files[] = {
        Ints({2, 2, huge, 1, 2, 3}),                                     // palette colours
        Ints({2, 2, 0, huge, 0, 0}),                                     // regions
        Ints({2, 2, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, huge, 0, 0}), // points
        Ints({2, 2, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 0, huge, 0}), // triangle entries
    };
    for (const auto& bytes : files) {
        largest = 0;
        armed = true;
        auto result = Cobaltine::Tintwork::LevelFileParser::Parse(bytes);
        armed = false;
        EXPECT_FALSE(result.data);
        EXPECT_FALSE(result.error.empty());
        // Small bookkeeping (the data object, the message) only: nothing near the claimed size.
        EXPECT_LT(largest.load(), 4096u) << result.error;
    }
}

TEST(HugeCountAllocation, ProbeSeesTheAllocationOfARealPalette) {
    // The control for the test above: a genuine 1000-colour palette is reserved at once.
    std::vector<int32_t> words = {2, 2, 1000};
    for (int k = 0; k < 3000; ++k)
        words.push_back(k % 256);
    words.push_back(0);
    std::vector<uint8_t> bytes;
    for (int32_t v : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    largest = 0;
    armed = true;
    auto result = Cobaltine::Tintwork::LevelFileParser::Parse(bytes);
    armed = false;
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_GE(largest.load(), 1000 * sizeof(Cobaltine::RgbaColor));
}
