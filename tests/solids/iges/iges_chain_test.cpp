// Chaining the pieces of a trimmed surface's outer boundary into one closed loop: pieces stored
// out of order or reversed, ends a little apart made to meet, and a boundary that does not close.
#include <gtest/gtest.h>

#include <vector>

#include "solids/iges/iges_state.h"

namespace {
IgesChainPiece Piece(int32_t id, double x0, double y0, double x1, double y1)
{
    IgesChainPiece p{};
    p.curveId = id;
    p.start[0] = x0;
    p.start[1] = y0;
    p.end[0] = x1;
    p.end[1] = y1;
    return p;
}
}  // namespace

TEST(IgesChain, PiecesChainIntoOneLoop)
{
    // The sides of the unit square: a bottom, b right, c top, d left, each running anticlockwise.
    const IgesChainPiece a = Piece(1, 0, 0, 1, 0), b = Piece(2, 1, 0, 1, 1), c = Piece(3, 1, 1, 0, 1),
                         d = Piece(4, 0, 1, 0, 0);
    const IgesChainPiece bBack = Piece(2, 1, 1, 1, 0);
    struct Case {
        const char* name;
        std::vector<IgesChainPiece> pieces;
        bool chains;
        std::vector<int32_t> ids;  // curve IDs in chain order
        std::vector<bool> reversed;
    };
    const Case cases[] = {
        {"in loop order", {a, b, c, d}, true, {1, 2, 3, 4}, {false, false, false, false}},
        {"stored a, c, b, d", {a, c, b, d}, true, {1, 2, 3, 4}, {false, false, false, false}},
        {"a side stored backwards", {a, bBack, c, d}, true, {1, 2, 3, 4}, {false, true, false, false}},
        {"a side missing", {a, b, d}, false, {}, {}},
        {"a lone piece", {a}, true, {1}, {false}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<IgesChainPiece> pieces = k.pieces;
        std::vector<int32_t> order;
        ASSERT_EQ(Iges_ChainPieces(&pieces, 1e-3, &order), k.chains);
        if (!k.chains) continue;
        std::vector<int32_t> ids;
        std::vector<bool> reversed;
        for (int32_t i : order) {
            ids.push_back(pieces[size_t(i)].curveId);
            reversed.push_back(pieces[size_t(i)].reversed);
        }
        EXPECT_EQ(ids, k.ids);
        EXPECT_EQ(reversed, k.reversed);
    }
}

TEST(IgesChain, EndsApartMeetAtTheirMidpoint)
{
    // The top side starts 0.4 tolerances right of where the right side ends; the loop closes
    // 0.4 tolerances short as well.
    const double tol = 1e-3, gap = 0.4 * tol;
    std::vector<IgesChainPiece> pieces = {Piece(1, 0, 0, 1, 0), Piece(2, 1, 0, 1, 1), Piece(3, 1 + gap, 1, 0, 1),
                                          Piece(4, 0, 1, 0, gap)};
    std::vector<int32_t> order;
    ASSERT_TRUE(Iges_ChainPieces(&pieces, tol, &order));
    EXPECT_DOUBLE_EQ(pieces[1].end[0], 1 + gap / 2);
    EXPECT_DOUBLE_EQ(pieces[2].start[0], 1 + gap / 2);
    EXPECT_DOUBLE_EQ(pieces[3].end[1], gap / 2);
    EXPECT_DOUBLE_EQ(pieces[0].start[1], gap / 2);
    // A gap wider than the tolerance does not close.
    pieces = {Piece(1, 0, 0, 1, 0), Piece(2, 1 + 1.5 * tol, 0, 1, 1)};
    EXPECT_FALSE(Iges_ChainPieces(&pieces, tol, &order));
}
