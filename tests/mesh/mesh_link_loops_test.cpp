// Loop edits of linked faces: turning a loop, reversing loops, and putting the slave's loops in
// the order of the master's through the vertex pairing.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "mesh/mesh_link_loops.h"

namespace {

// Curves 1..8: curve c runs from point 10c to point 10c + 1 (each its own pair of points), so
// the end points name their curve.
bool Ends(int32_t curve, int32_t* a, int32_t* b)
{
    if (curve < 1 || curve > 8) return false;
    *a = 10 * curve;
    *b = 10 * curve + 1;
    return true;
}

TEST(LinkLoops, RotateAndReverse)
{
    std::vector<int32_t> list = {1, 2, 3, 0, 4, -5, 6, 0};
    ASSERT_TRUE(Link_RotateLoop(&list, 0));
    EXPECT_EQ(list, (std::vector<int32_t>{2, 3, 1, 0, 4, -5, 6, 0}));
    ASSERT_TRUE(Link_RotateLoop(&list, 5));  // from the middle of the second loop
    EXPECT_EQ(list, (std::vector<int32_t>{2, 3, 1, 0, 4, 6, -5, 0}));
    EXPECT_FALSE(Link_RotateLoop(&list, 3));  // on a 0
    EXPECT_FALSE(Link_RotateLoop(&list, 8));  // past the end
    Link_ReverseLoops(&list);
    EXPECT_EQ(list, (std::vector<int32_t>{-1, -3, -2, 0, 5, -6, -4, 0}));
    Link_ReverseLoops(&list);
    EXPECT_EQ(list, (std::vector<int32_t>{2, 3, 1, 0, 4, 6, -5, 0}));
}

TEST(LinkLoops, SlaveLoopsFollowTheMastersOrder)
{
    // Master outer loop 1,2 and hole 3; the slave lists its hole (7) before its outline (5, 6).
    const std::vector<int32_t> master = {1, 2, 0, 3, 0};
    std::vector<int32_t> slave = {7, 0, 5, -6, 0};
    const std::map<int32_t, int32_t> pairs = {{10, 50}, {30, 71}};
    ASSERT_TRUE(Link_AlignLoops(master, &slave, pairs, Ends));
    EXPECT_EQ(slave, (std::vector<int32_t>{5, -6, 0, 7, 0}));

    // A partner on no slave edge, or a single loop: nothing changes.
    std::vector<int32_t> kept = {7, 0, 5, -6, 0};
    ASSERT_TRUE(Link_AlignLoops(master, &kept, {{10, 99}}, Ends));
    EXPECT_EQ(kept, (std::vector<int32_t>{7, 0, 5, -6, 0}));
    std::vector<int32_t> one = {5, 6, 0};
    ASSERT_TRUE(Link_AlignLoops({1, 2, 0}, &one, pairs, Ends));
    EXPECT_EQ(one, (std::vector<int32_t>{5, 6, 0}));
    // An unreadable curve fails.
    EXPECT_FALSE(Link_AlignLoops({9, 0, 3, 0}, &kept, pairs, Ends));
}

}  // namespace
