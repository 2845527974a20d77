#pragma once
// A set that remembers the order in which its values were first added. Progress is saved in that
// order (coloured regions in colouring order, level ids in unlock order), so iteration follows it.
//
// Membership of integers (region ids) is a bitmap indexed by the value for values in
// [0, DenseIdMembers::DenseLimit), and a hash set only for values outside it (a save file may hold
// any int32): a tap's insert and every Contains of a level's ids are a bit test, constant time and
// without an allocation, however many regions the level has. Other types use a hash set.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace Cobaltine::Tintwork {

// Members of a set of integers: the bitmap grows to the largest dense value added (64 values per
// word), so its size follows the level's region count, not the number of values added.
template <class T> class DenseIdMembers {
public:
    // Values from 0 up to this are kept in the bitmap (at most 128 KiB of it); others hashed.
    static constexpr uint64_t DenseLimit = uint64_t(1) << 20;

    bool Contains(T value) const {
        if (!IsDense(value))
            return sparse.count(value) != 0;
        const uint64_t v = uint64_t(value);
        return v / 64 < words.size() && (words[v / 64] >> (v % 64) & 1) != 0;
    }
    // True when the value was not a member before.
    bool Insert(T value) {
        if (!IsDense(value))
            return sparse.insert(value).second;
        const uint64_t v = uint64_t(value);
        if (v / 64 >= words.size())
            words.resize(std::max<size_t>(size_t(v / 64) + 1, words.size() * 2), 0);
        uint64_t& word = words[v / 64];
        const uint64_t bit = uint64_t(1) << (v % 64);
        if (word & bit)
            return false;
        word |= bit;
        return true;
    }
    // Empties the set and keeps the bitmap's storage (a replay clears and refills it).
    void Clear() {
        std::fill(words.begin(), words.end(), 0);
        sparse.clear();
    }

private:
    static bool IsDense(T value) {
        if constexpr (std::is_signed_v<T>)
            if (value < 0)
                return false;
        return uint64_t(value) < DenseLimit;
    }
    std::vector<uint64_t> words;
    std::unordered_set<T> sparse;
};

template <class T> class HashedMembers {
public:
    bool Contains(const T& value) const { return members.count(value) != 0; }
    bool Insert(const T& value) { return members.insert(value).second; }
    void Clear() { members.clear(); }

private:
    std::unordered_set<T> members;
};

// Stamps of InsertionOrderedSet: every one is new, so none is ever seen twice.
inline uint64_t NextSetStamp() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

template <class T> class InsertionOrderedSet {
public:
    using const_iterator = typename std::vector<T>::const_iterator;

    InsertionOrderedSet() = default;
    // A copy, or a set moved or assigned from another, is a new history: it takes a new stamp.
    InsertionOrderedSet(const InsertionOrderedSet& other) : order(other.order), members(other.members) {}
    InsertionOrderedSet(InsertionOrderedSet&& other) noexcept
        : order(std::move(other.order)), members(std::move(other.members)) {
        other.Clear();
    }
    InsertionOrderedSet& operator=(const InsertionOrderedSet& other) {
        if (this != &other) {
            order = other.order;
            members = other.members;
            stamp = NextSetStamp();
        }
        return *this;
    }
    InsertionOrderedSet& operator=(InsertionOrderedSet&& other) noexcept {
        if (this != &other) {
            order = std::move(other.order);
            members = std::move(other.members);
            stamp = NextSetStamp();
            other.Clear();
        }
        return *this;
    }

    bool Contains(const T& value) const { return members.Contains(value); }
    // Appends value unless present; true when it was added.
    bool Add(const T& value) {
        if (!members.Insert(value))
            return false;
        order.push_back(value);
        return true;
    }
    void Clear() {
        members.Clear();
        order.clear();
        stamp = NextSetStamp();
    }
    size_t Size() const { return order.size(); }
    // Changes whenever values leave the set (Clear) or it is assigned; never 0. While it stays the
    // same, Values() has only grown at its end, so whoever counted the values so far need only
    // read the new ones.
    uint64_t Stamp() const { return stamp; }
    bool Empty() const { return order.empty(); }
    // The values in insertion order.
    const std::vector<T>& Values() const { return order; }
    const_iterator begin() const { return order.begin(); }
    const_iterator end() const { return order.end(); }

    bool operator==(const InsertionOrderedSet& other) const { return order == other.order; }

private:
    std::vector<T> order;
    std::conditional_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, DenseIdMembers<T>, HashedMembers<T>>
        members;
    uint64_t stamp = NextSetStamp();
};

} // namespace Cobaltine::Tintwork
