// The group maps, checked code by code against lists written out independently of the tables.
#include <gtest/gtest.h>

#include <set>

#include "core/group_codes.h"

namespace {

// Checks the lookups that link rule codes, entity types and categories against lists typed in here
// by hand. One test runs the rule codes, with a margin outside the table at both ends, through
// output, input and renumber types; the other covers category to first rule, category to type,
// type to category and rule to category. Lookup returns the value of the first list that holds a
// code, or the fallback, so a code missing from the lists is checked as well.
int32_t Lookup(const std::initializer_list<std::pair<std::set<int32_t>, int32_t>>& lists, int32_t code,
               int32_t fallback)
{
    for (const auto& [codes, value] : lists)
        if (codes.count(code) != 0) return value;
    return fallback;
}

// Both ends are included and the extra codes are merged in: Span(0, 2, {58, 69}) gives 0, 1, 2,
// 58, 69.
std::set<int32_t> Span(int32_t a, int32_t b, std::set<int32_t> more = {})
{
    for (int32_t i = a; i <= b; ++i) more.insert(i);
    return more;
}

TEST(GroupCodes, RuleOutputAndInputTypesOverEveryCode)
{
    // The codes in use are 0 to 89; -2, -1 and 90 to 92 lie outside the table and must give the
    // fallback type 7.
    for (int32_t r = -2; r <= 92; ++r) {
        SCOPED_TRACE(r);
        const int32_t out = Lookup({{Span(0, 2, {58, 69, 87, 88}), 9},
                                    {Span(3, 5, {46, 49, 53, 64, 79}), 3},
                                    {Span(6, 8, {47, 50, 54, 65, 77, 80}), 4},
                                    {Span(9, 11, {48, 51, 55, 66, 78, 81}), 5},
                                    {{12, 13, 56, 67, 82}, 6},
                                    {{14, 52, 63}, 21},
                                    {Span(21, 25, {35, 42, 43, 44, 45, 60, 71, 89}), 8},
                                    {Span(26, 29, {62, 73}), 10},
                                    {Span(30, 33, {61, 72}), 11},
                                    {{57, 68, 74, 75, 76, 83}, 39},
                                    {{84, 85, 86}, 58}},
                                   r, 7);
        EXPECT_EQ(Grp_RuleOutputType(r), out);
        const std::initializer_list<std::pair<std::set<int32_t>, int32_t>> input = {
            {{0, 1, 2, 4, 18, 19, 58, 69}, 9},
            {{3, 7, 38, 42, 46, 49, 53, 64, 88}, 3},
            {{5, 6, 10, 39, 43, 47, 50, 54, 65, 75}, 4},
            {{8, 9, 13, 40, 44, 48, 51, 55, 66, 76}, 5},
            {{11, 12, 56, 67}, 6},
            {{14, 52, 63}, 21},
            {{20, 21, 24, 28, 31, 35, 60, 71, 89}, 8},
            {{22, 26, 29, 32, 62, 73}, 10},
            {Span(79, 83, {23, 27, 30, 33, 61, 72}), 11},
            {{41, 45}, 53},
            {{57, 68, 74, 77, 78}, 39},
            {{84, 85, 86}, 58}};
        EXPECT_EQ(Grp_RuleInputType(r), Lookup(input, r, 7));
        // Renumbering starts from the same input lists but falls back to 0, so unused codes such
        // as 15 give 7 as input type and 0 here.
        int32_t renumber = Lookup(input, r, 0);
        // These five do have an input type in the lists, yet their values must not be renumbered.
        if (r == 2 || r == 24 || r == 29 || r == 33 || r == 89) renumber = 0;
        if (r == 17 || r == 25 || r == 34 || r == 36 || r == 37 || r == 59 || r == 70 || r == 87) renumber = 7;
        EXPECT_EQ(Grp_RuleInputTypeForRenumber(r), renumber);
    }
}

TEST(GroupCodes, CategoriesTypesAndFirstRules)
{
    const int32_t firstRule[23] = {0,  3,  6,  9,  12, 14, 17, 17, 21, 26, 30, 34,
                                   35, 36, 37, 46, 47, 48, 49, 50, 51, 74, 84};
    const int32_t type[23] = {9, 3, 4, 5, 6, 21, 7, 7, 8, 10, 11, 7, 8, 7, 7, 3, 4, 5, 3, 4, 5, 39, 58};
    for (int32_t c = 0; c < 23; ++c) {
        EXPECT_EQ(Grp_CategoryFirstRule(c), firstRule[c]) << c;
        EXPECT_EQ(Grp_CategoryToType(c), type[c]) << c;
        // The first rule of a category fills that category (6, the unused one, borrows 7's).
        EXPECT_EQ(Grp_RuleCategory(firstRule[c]), c == 6 ? 7 : c) << c;
    }
    for (int32_t c : {-1, 23, 24, 1000}) {
        EXPECT_EQ(Grp_CategoryFirstRule(c), 17);
        EXPECT_EQ(Grp_CategoryToType(c), 7);
    }
    // Several categories share a type, and the way back gives one of them: type 3 belongs to
    // categories 1, 15 and 18 and returns 1. Unknown types return 23, one past the last category.
    const std::pair<int32_t, int32_t> toCategory[] = {
        {3, 1},   {4, 2},   {5, 3},   {6, 4},   {7, 7},   {8, 8},   {9, 0},   {10, 9}, {11, 10}, {21, 5},
        {39, 21}, {53, 21}, {58, 22}, {13, 23}, {18, 23}, {28, 23}, {24, 23}, {0, 23}, {-5, 23}};
    for (const auto& [t, c] : toCategory) EXPECT_EQ(Grp_TypeToCategory(t), c) << t;
    // Every rule fills the category of its output type, except the unused codes.
    for (int32_t r = 0; r < 90; ++r) {
        if (r == 15 || r == 16) {
            EXPECT_EQ(Grp_RuleCategory(r), 23);
            continue;
        }
        EXPECT_EQ(Grp_CategoryToType(Grp_RuleCategory(r)), Grp_RuleOutputType(r)) << r;
    }
    EXPECT_EQ(Grp_RuleCategory(90), 23);
}

}  // namespace
