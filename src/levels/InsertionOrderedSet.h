#pragma once
// A set that remembers the order in which its values were first added. Progress is saved in that
// order (coloured regions in colouring order, level ids in unlock order), so iteration follows it.
#include <cstddef>
#include <unordered_set>
#include <vector>

namespace Cobaltine::Tintwork {

template <class T> class InsertionOrderedSet {
public:
    using const_iterator = typename std::vector<T>::const_iterator;

    bool Contains(const T& value) const { return members.count(value) != 0; }
    // Appends value unless present; true when it was added.
    bool Add(const T& value) {
        if (!members.insert(value).second)
            return false;
        order.push_back(value);
        return true;
    }
    void Clear() {
        members.clear();
        order.clear();
    }
    size_t Size() const { return order.size(); }
    bool Empty() const { return order.empty(); }
    // The values in insertion order.
    const std::vector<T>& Values() const { return order; }
    const_iterator begin() const { return order.begin(); }
    const_iterator end() const { return order.end(); }

    bool operator==(const InsertionOrderedSet& other) const { return order == other.order; }

private:
    std::vector<T> order;
    std::unordered_set<T> members;
};

} // namespace Cobaltine::Tintwork
