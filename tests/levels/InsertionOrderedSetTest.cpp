// The insertion-ordered set answers membership and order alike for every int32 a save file can hold
// (a bitmap inside its dense range, hashed outside it) and for strings.
#include "levels/InsertionOrderedSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

using Cobaltine::Tintwork::DenseIdMembers;
using Cobaltine::Tintwork::InsertionOrderedSet;

namespace {
constexpr int32_t Limit = int32_t(DenseIdMembers<int32_t>::DenseLimit);
constexpr int32_t Min = std::numeric_limits<int32_t>::min(), Max = std::numeric_limits<int32_t>::max();
} // namespace

TEST(InsertionOrderedSet, EveryInt32IsAMemberOnceAndKeepsItsPlace) {
    struct Case {
        int32_t value;
        bool added;
    } cases[] = {
        {5, true},         {0, true},         {63, true},      {64, true},   {5, false},
        {Limit - 1, true}, {Limit, true},     {-1, true},      {Min, true},  {Max, true},
        {0, false},        {Limit, false},    {-1, false},     {Max, false}, {Limit - 1, false},
        {1000, true},      {Limit + 1, true}, {Min + 1, true}, {Min, false}, {64, false},
    };
    InsertionOrderedSet<int32_t> set;
    std::vector<int32_t> order;
    for (const Case& c : cases) {
        EXPECT_EQ(set.Add(c.value), c.added) << c.value;
        if (c.added)
            order.push_back(c.value);
        EXPECT_TRUE(set.Contains(c.value)) << c.value;
    }
    EXPECT_EQ(set.Values(), order);
    EXPECT_EQ(set.Size(), order.size());
    // Neighbours of members, on both sides of each word and range boundary, are not members.
    for (int32_t absent : {1, 4, 6, 62, 65, 999, 1001, Limit - 2, Limit + 2, -2, Min + 2, Max - 1})
        EXPECT_FALSE(set.Contains(absent)) << absent;

    set.Clear();
    EXPECT_TRUE(set.Empty());
    for (const Case& c : cases)
        EXPECT_FALSE(set.Contains(c.value)) << c.value << " after Clear";
    EXPECT_TRUE(set.Add(Limit - 1)) << "a value cleared is added again";
    EXPECT_TRUE(set.Add(Min));
    EXPECT_EQ(set.Values(), (std::vector<int32_t>{Limit - 1, Min}));
}

// Random ids from every range, with many repeats, against an ordinary set as the model.
TEST(InsertionOrderedSet, AnswersAsASetOfIdsDoesUnderRandomAddsAndClears) {
    std::mt19937 random(13);
    std::uniform_int_distribution<int> range(0, 9);
    InsertionOrderedSet<int32_t> set;
    std::set<int32_t> model;
    std::vector<int32_t> order;
    for (int step = 0; step < 20000; ++step) {
        int32_t value = 0;
        switch (range(random)) {
        case 0:
            value = int32_t(random()); // anywhere in int32, mostly outside the dense range
            break;
        case 1:
            value = Limit - 64 + int32_t(random() % 128); // around the end of the dense range
            break;
        case 2:
            value = -int32_t(random() % 100);
            break;
        default:
            value = int32_t(random() % 6000); // a level's region ids
        }
        if (step == 12000) {
            set.Clear();
            model.clear();
            order.clear();
        }
        const bool added = model.insert(value).second;
        if (added)
            order.push_back(value);
        ASSERT_EQ(set.Add(value), added) << value << " at step " << step;
        const int32_t probe = value + int32_t(random() % 3) - 1;
        ASSERT_EQ(set.Contains(probe), model.count(probe) != 0) << probe << " at step " << step;
    }
    EXPECT_EQ(set.Values(), order);
}

TEST(InsertionOrderedSet, StringsKeepTheirOrderToo) {
    InsertionOrderedSet<std::string> set;
    for (const char* id : {"fox", "owl", "fox", "cat"})
        set.Add(id);
    EXPECT_EQ(set.Values(), (std::vector<std::string>{"fox", "owl", "cat"}));
    EXPECT_TRUE(set.Contains("owl"));
    EXPECT_FALSE(set.Contains("dog"));
    InsertionOrderedSet<std::string> same;
    for (const char* id : {"fox", "owl", "cat"})
        same.Add(id);
    EXPECT_TRUE(set == same);
}

// A follower that counted the values so far reads only the new ones while the stamp stays: adds
// keep it, anything that takes values out or replaces the contents gives a stamp never seen.
TEST(InsertionOrderedSet, TheStampChangesWheneverTheValuesDoNotOnlyGrow) {
    InsertionOrderedSet<int32_t> set;
    std::set<uint64_t> seen = {set.Stamp()};
    EXPECT_NE(set.Stamp(), 0u);
    const uint64_t first = set.Stamp();
    set.Add(3);
    set.Add(3);
    set.Add(-9);
    EXPECT_EQ(set.Stamp(), first) << "adds only grow the values";
    InsertionOrderedSet<int32_t> copy(set);
    EXPECT_TRUE(seen.insert(copy.Stamp()).second) << "a copy";
    EXPECT_EQ(copy.Values(), set.Values());
    set.Clear();
    EXPECT_TRUE(seen.insert(set.Stamp()).second) << "a clear";
    set.Add(1);
    set = copy;
    EXPECT_TRUE(seen.insert(set.Stamp()).second) << "an assignment";
    EXPECT_EQ(set.Values(), (std::vector<int32_t>{3, -9}));
    InsertionOrderedSet<int32_t> moved(std::move(copy));
    EXPECT_TRUE(seen.insert(moved.Stamp()).second) << "a move";
    EXPECT_TRUE(seen.insert(copy.Stamp()).second) << "the set moved from, now empty";
    EXPECT_TRUE(copy.Empty());
    EXPECT_FALSE(copy.Contains(3));
    set = std::move(moved);
    EXPECT_TRUE(seen.insert(set.Stamp()).second) << "a move assignment";
    EXPECT_EQ(set.Values(), (std::vector<int32_t>{3, -9}));
}
