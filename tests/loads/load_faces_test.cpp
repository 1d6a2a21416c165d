// Face searches of elemental loads on a Brick8 block and a Quad4 plate: by face number, near a
// surface, near a coordinate value and over adjacent faces; the edge face of a node pair in either
// order; faces that do not exist; distributed loads only on line elements.
#include <set>

#include "core/msg/message_output.h"
#include "loads/loads/load_entry_state.h"
#include "loads/loads/load_faces.h"
#include "tests/loads/expand_fixture.h"

namespace {

using Marked = std::set<std::pair<int32_t, int32_t>>;

Marked Flat(const FaceMarks& m)
{
    Marked out;
    for (const auto& [e, faces] : m)
        for (uint8_t f : faces) out.insert({e, f});
    return out;
}

class LoadFacesTest : public ExpandTest {
protected:
    // A 2 by 2 by 1 block of unit bricks from the origin: slots 0-3 at Z = 0, slots 4-7 at Z = 1.
    std::vector<int32_t> Block()
    {
        std::map<std::tuple<int, int, int>, int32_t> n;
        for (int k = 0; k <= 1; ++k)
            for (int j = 0; j <= 2; ++j)
                for (int i = 0; i <= 2; ++i) n[{i, j, k}] = Node(i, j, k);
        std::vector<int32_t> out;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                out.push_back(Element(ELEM_SOLID, TOPO_BRICK8,
                                      {n[{i, j, 0}], n[{i + 1, j, 0}], n[{i + 1, j + 1, 0}], n[{i, j + 1, 0}],
                                       n[{i, j, 1}], n[{i + 1, j, 1}], n[{i + 1, j + 1, 1}], n[{i, j + 1, 1}]},
                                      PLATE_PROPERTY));
        return out;
    }
    static FaceSearch Search(int32_t method)
    {
        FaceSearch s{};
        s.method = method;
        s.tolerance = 0.001;
        return s;
    }
    static Marked Run(const std::vector<int32_t>& elements, const FaceSearch& s)
    {
        FaceMarks m;
        EXPECT_TRUE(Load_SelectElementFaces(elements, s, &m));
        return Flat(m);
    }
};

TEST_F(LoadFacesTest, BrickBlockByIdCoordinateAndAdjacentFaces)
{
    const std::vector<int32_t> bricks = Block();
    FaceSearch s = Search(FACE_METHOD_ID);
    s.code = 5;
    EXPECT_EQ(Run(bricks, s), (Marked{{1, 5}, {2, 5}, {3, 5}, {4, 5}}));

    s = Search(FACE_METHOD_NEAR_COORDS);
    s.axis = 2;
    EXPECT_EQ(Run(bricks, s), (Marked{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));  // corners 0-3 at Z = 0
    s.value = 1.0;
    EXPECT_EQ(Run(bricks, s), (Marked{{1, 2}, {2, 2}, {3, 2}, {4, 2}}));  // corners 4-7 at Z = 1
    s.axis = 0;
    s.value = 2.0;
    EXPECT_EQ(Run(bricks, s), (Marked{{2, 4}, {4, 4}}));  // the side at X = 2

    // Adjacent faces from the top of brick 1 with 20 degrees: the whole top, no side face.
    s = Search(FACE_METHOD_ADJACENT);
    s.startElement = 1;
    s.code = 2;
    s.tolerance = 20.0;
    EXPECT_EQ(Run(bricks, s), (Marked{{1, 2}, {2, 2}, {3, 2}, {4, 2}}));
    s.tolerance = 91.0;  // wide enough to turn every edge of the box
    EXPECT_EQ(Run(bricks, s).size(), 16u);

    // The bricks' bottom lies on a surface at Z = 0.
    const int32_t surface = Quad(SURF_BILINEAR, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0});
    s = Search(FACE_METHOD_NEAR_SURFACE);
    s.surface = surface;
    EXPECT_EQ(Run(bricks, s), (Marked{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    s.surface = surface + 100;  // a missing surface ends the search
    FaceMarks marks;
    EXPECT_FALSE(Load_SelectElementFaces(bricks, s, &marks));
}

TEST_F(LoadFacesTest, QuadPlateByIdSurfaceCoordinateAndEdgeWalk)
{
    const int32_t surface = Quad(SURF_BILINEAR, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0});
    SurfaceMesh(surface, 2.0, 2.0, 2, 2, TOPO_QUAD4);
    const std::vector<int32_t> plates = {1, 2, 3, 4};
    FaceSearch s = Search(FACE_METHOD_ID);
    s.code = 5;
    EXPECT_EQ(Run(plates, s).size(), 4u);

    s = Search(FACE_METHOD_NEAR_SURFACE);
    s.surface = surface;
    EXPECT_EQ(Run(plates, s), (Marked{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));  // never the back face 2

    s = Search(FACE_METHOD_NEAR_COORDS);
    s.axis = 1;  // the plate's edge at Y = 0: the edge faces joining slots 0 and 1
    EXPECT_EQ(Run(plates, s), (Marked{{1, 3}, {2, 3}}));
    s.axis = 2;
    EXPECT_EQ(Run(plates, s), (Marked{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));

    // The edge walk follows the free edges while the turn stays below the angle: the corner stops it.
    s = Search(FACE_METHOD_ADJACENT);
    s.startElement = 1;
    s.code = 3;
    s.tolerance = 20.0;
    EXPECT_EQ(Run(plates, s), (Marked{{1, 3}, {2, 3}}));
    s.tolerance = 91.0;
    EXPECT_EQ(Run(plates, s).size(), 8u);  // the whole boundary
    s.code = 1;                            // from the face itself: the flat plate grows over every element
    s.tolerance = 20.0;
    EXPECT_EQ(Run(plates, s), (Marked{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));

    ElementRecord e;
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 1, &e));
    int32_t face = -1;
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t a = e.node[k], b = e.node[(k + 1) % 4];
        EXPECT_TRUE(Elem_EdgeFace(e, a, b, &face));
        EXPECT_EQ(face, 3 + k);
        EXPECT_TRUE(Elem_EdgeFace(e, b, a, &face));
        EXPECT_EQ(face, 3 + k);
    }
    EXPECT_FALSE(Elem_EdgeFace(e, e.node[0], e.node[2], &face));  // a diagonal is no edge
    EXPECT_EQ(face, 0);
}

TEST_F(LoadFacesTest, MissingFacesAndDistributedLoadsAreReported)
{
    struct Case {
        int32_t topology, face;
        bool lineFaces;
        bool exists;
    } cases[] = {
        {TOPO_QUAD4, 5, false, true},    {TOPO_QUAD4, 6, false, true},   {TOPO_TRIA3, 6, false, false},
        {TOPO_TETRA4, 4, false, true},   {TOPO_TETRA4, 5, false, false}, {TOPO_WEDGE6, 5, false, true},
        {TOPO_BRICK20, 7, false, false}, {TOPO_LINE2, 1, false, false},  {TOPO_LINE2, 2, true, true},
        {TOPO_LINE2, 3, true, false},    {TOPO_QUAD4, 0, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Elem_FaceExists(c.topology, c.face, 1, false, false, c.lineFaces), c.exists)
            << c.topology << " face " << c.face;
    Loads_Settings().ThermOnly = 2;
    EXPECT_TRUE(Elem_FaceExists(TOPO_LINE2, 4, 1, false, false, false));

    const int32_t tria = Element(ELEM_PLATE, TOPO_TRIA3, {Node(0, 0, 0), Node(1, 0, 0), Node(0, 1, 0)});
    const int32_t before = Msg_LineCount();
    FaceSearch s = Search(FACE_METHOD_ID);
    s.code = 6;
    EXPECT_TRUE(Run({tria}, s).empty());
    EXPECT_NE(LinesSince(before + 1).find("Face 6 does not exist on Element 1."), std::string::npos);

    const int32_t bar1 = Element(ELEM_BAR, TOPO_LINE2, {1, 2}), bar2 = Element(ELEM_BAR, TOPO_LINE2, {2, 3});
    s = Search(FACE_METHOD_DISTRIBUTED);
    s.code = 5;
    const int32_t mark = Msg_LineCount();
    EXPECT_EQ(Run({bar1, tria, bar2}, s), (Marked{{bar1, 5}, {bar2, 5}}));
    EXPECT_NE(LinesSince(mark + 1).find("can not be applied to Element 1."), std::string::npos);
}

}  // namespace
