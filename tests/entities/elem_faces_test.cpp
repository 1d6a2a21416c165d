// Face and edge numbering of every topology: one table of hand-written face lists, the
// permissions and flags, and numpy's judgement that every solid face turns the same way.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/records/element_record.h"
#include "entities/elements/elem_faces.h"
#include "tests/support/tarko_child.h"

namespace {

// Node ID of slot s is 100 + s, so a face's IDs name its slots.
ElementRecord Element(int32_t topology)
{
    ElementRecord e;
    // Every byte starts at zero, so fields the tests do not set hold a known value rather than
    // stack contents.
    std::memset(&e, 0, sizeof e);
    e.topology = topology;
    // Every slot gets an ID, including those the topology does not use. A face that reads a wrong
    // slot therefore returns a wrong non-zero ID instead of a 0 that could pass for padding.
    for (int32_t s = 0; s < ELEM_NODE_SLOTS; s++) e.node[s] = 100 + s;
    return e;
}

// One expected answer: slots lists the corners in turning order, then the midside slots in the
// order of the edges they sit on.
struct FaceCase {
    int32_t topology, face;
    std::vector<int32_t> slots;  // empty: no such face
    // Expected output flags: edge is 1 when the face number names one side of a planar element,
    // tri when the face has three corners, mid when it carries midside slots. All three are 0
    // where no face exists.
    uint8_t edge, tri, mid;
};

// Turns the whole fixed-size array into text, unused zeros and a trailing space included, so one
// comparison covers the order and the padding, and a failure prints both lists.
std::string Join(const int32_t n[ELEM_FACE_NODES])
{
    std::string s;
    for (int32_t i = 0; i < ELEM_FACE_NODES; i++) s += std::to_string(n[i]) + " ";
    return s;
}

TEST(ElemFaces, EveryTopologyAnswersItsHandWrittenFaces)
{
    // Triangles skip slot 3: their midsides start at slot 4, and a tetra's apex or a wedge's
    // second triangle also starts at slot 4. On planar shapes face 1 is the front, face 2 the same
    // corners reversed, and face 3 + k the side from corner k. For TOPO_QUAD8, face 5 has k = 2,
    // so it joins corners 2 and 3 through midside slot 4 + 2 = 6.
    const FaceCase cases[] = {
        {TOPO_TRIA3, 1, {0, 1, 2}, 0, 1, 0},
        {TOPO_TRIA3, 2, {0, 2, 1}, 0, 1, 0},
        {TOPO_TRIA3, 3, {0, 1}, 1, 0, 0},
        {TOPO_TRIA3, 5, {2, 0}, 1, 0, 0},
        {TOPO_TRIA3, 6, {}, 0, 0, 0},
        {TOPO_TRIA6, 1, {0, 1, 2, 4, 5, 6}, 0, 1, 1},
        {TOPO_TRIA6, 2, {0, 2, 1, 6, 5, 4}, 0, 1, 1},
        {TOPO_TRIA6, 4, {1, 2, 5}, 1, 0, 1},
        {TOPO_QUAD4, 1, {0, 1, 2, 3}, 0, 0, 0},
        {TOPO_QUAD4, 2, {0, 3, 2, 1}, 0, 0, 0},
        {TOPO_QUAD4, 6, {3, 0}, 1, 0, 0},
        {TOPO_QUAD4, 7, {}, 0, 0, 0},
        {TOPO_QUAD8, 1, {0, 1, 2, 3, 4, 5, 6, 7}, 0, 0, 1},
        {TOPO_QUAD8, 2, {0, 3, 2, 1, 7, 6, 5, 4}, 0, 0, 1},
        {TOPO_QUAD8, 5, {2, 3, 6}, 1, 0, 1},
        {TOPO_TETRA4, 1, {0, 1, 2}, 0, 1, 0},
        {TOPO_TETRA4, 2, {0, 4, 1}, 0, 1, 0},
        {TOPO_TETRA4, 3, {1, 4, 2}, 0, 1, 0},
        {TOPO_TETRA4, 4, {2, 4, 0}, 0, 1, 0},
        {TOPO_TETRA4, 5, {}, 0, 0, 0},
        {TOPO_TETRA10, 1, {0, 1, 2, 8, 9, 10}, 0, 1, 1},
        {TOPO_TETRA10, 2, {0, 4, 1, 12, 13, 8}, 0, 1, 1},
        {TOPO_TETRA10, 3, {1, 4, 2, 13, 14, 9}, 0, 1, 1},
        {TOPO_TETRA10, 4, {2, 4, 0, 14, 12, 10}, 0, 1, 1},
        {TOPO_WEDGE6, 1, {0, 1, 2}, 0, 1, 0},
        {TOPO_WEDGE6, 2, {4, 6, 5}, 0, 1, 0},
        {TOPO_WEDGE6, 3, {0, 4, 5, 1}, 0, 0, 0},
        {TOPO_WEDGE6, 4, {1, 5, 6, 2}, 0, 0, 0},
        {TOPO_WEDGE6, 5, {2, 6, 4, 0}, 0, 0, 0},
        {TOPO_WEDGE6, 6, {}, 0, 0, 0},
        {TOPO_WEDGE15, 1, {0, 1, 2, 8, 9, 10}, 0, 1, 1},
        {TOPO_WEDGE15, 2, {4, 6, 5, 18, 17, 16}, 0, 1, 1},
        {TOPO_WEDGE15, 3, {0, 4, 5, 1, 12, 16, 13, 8}, 0, 0, 1},
        {TOPO_WEDGE15, 4, {1, 5, 6, 2, 13, 17, 14, 9}, 0, 0, 1},
        {TOPO_WEDGE15, 5, {2, 6, 4, 0, 14, 18, 12, 10}, 0, 0, 1},
        {TOPO_BRICK8, 1, {0, 1, 2, 3}, 0, 0, 0},
        {TOPO_BRICK8, 2, {4, 7, 6, 5}, 0, 0, 0},
        {TOPO_BRICK8, 3, {0, 4, 5, 1}, 0, 0, 0},
        {TOPO_BRICK8, 4, {1, 5, 6, 2}, 0, 0, 0},
        {TOPO_BRICK8, 5, {2, 6, 7, 3}, 0, 0, 0},
        {TOPO_BRICK8, 6, {3, 7, 4, 0}, 0, 0, 0},
        {TOPO_BRICK8, 7, {}, 0, 0, 0},
        {TOPO_BRICK8, 0, {}, 0, 0, 0},
        {TOPO_BRICK20, 1, {0, 1, 2, 3, 8, 9, 10, 11}, 0, 0, 1},
        {TOPO_BRICK20, 2, {4, 7, 6, 5, 19, 18, 17, 16}, 0, 0, 1},
        {TOPO_BRICK20, 3, {0, 4, 5, 1, 12, 16, 13, 8}, 0, 0, 1},
        {TOPO_BRICK20, 4, {1, 5, 6, 2, 13, 17, 14, 9}, 0, 0, 1},
        {TOPO_BRICK20, 5, {2, 6, 7, 3, 14, 18, 15, 10}, 0, 0, 1},
        {TOPO_BRICK20, 6, {3, 7, 4, 0, 15, 19, 12, 11}, 0, 0, 1},
        {TOPO_LINE2, 1, {}, 0, 0, 0},
        {TOPO_LINE3, 1, {}, 0, 0, 0},
        {TOPO_POINT1, 1, {}, 0, 0, 0},
        {TOPO_RIGID, 1, {}, 0, 0, 0},
        {TOPO_MASTER_SLAVE, 1, {}, 0, 0, 0},
        {TOPO_CONTACT, 1, {}, 0, 0, 0},
        {TOPO_PYRAMID, 1, {}, 0, 0, 0},
        {-7, 1, {}, 0, 0, 0},
        {1000, 1, {}, 0, 0, 0},
    };
    for (const FaceCase& c : cases) {
        const ElementRecord e = Element(c.topology);
        int32_t nodes[ELEM_FACE_NODES];
        // The outputs start as junk, the flags as 9, so the checks below also prove that each call
        // writes all eight nodes and all three flags, even when it returns false.
        std::memset(nodes, 0x55, sizeof nodes);
        uint8_t edge = 9, tri = 9, mid = 9;
        // The two 1s permit the planar back face and the planar edge faces, in that order, so a
        // false result here means the face does not exist rather than that it was refused.
        const bool ok = Gdi_ElementFaceNodes(e, c.face, nodes, 1, 1, &edge, &tri, &mid);
        // Places past the listed slots must come back as 0. Tetra face 2 with slots 0, 4, 1
        // expects 100 104 101 followed by five zeros.
        int32_t want[ELEM_FACE_NODES] = {0, 0, 0, 0, 0, 0, 0, 0};
        for (size_t i = 0; i < c.slots.size(); i++) want[i] = 100 + c.slots[i];
        const std::string what = "topology " + std::to_string(c.topology) + " face " + std::to_string(c.face);
        EXPECT_EQ(ok, !c.slots.empty()) << what;
        EXPECT_EQ(Join(nodes), Join(want)) << what;
        EXPECT_EQ(edge, c.edge) << what;
        EXPECT_EQ(tri, c.tri) << what;
        EXPECT_EQ(mid, c.mid) << what;
    }
}

TEST(ElemFaces, PlanarBackAndEdgesNeedTheirPermissionsSolidsIgnoreThem)
{
    int32_t nodes[ELEM_FACE_NODES];
    uint8_t edge, tri, mid;
    const ElementRecord quad = Element(TOPO_QUAD4);
    // Back faces are refused while edges are allowed; the call on face 3 below swaps the two
    // permissions. Face 1 needs neither.
    EXPECT_FALSE(Gdi_ElementFaceNodes(quad, 2, nodes, 0, 1, &edge, &tri, &mid));
    // A refused face must clear the node list as well, so a caller never sees IDs left from an
    // earlier call.
    EXPECT_EQ(nodes[0], 0);
    EXPECT_TRUE(Gdi_ElementFaceNodes(quad, 1, nodes, 0, 0, &edge, &tri, &mid));
    EXPECT_FALSE(Gdi_ElementFaceNodes(quad, 3, nodes, 1, 0, &edge, &tri, &mid));
    const ElementRecord brick = Element(TOPO_BRICK8);
    for (int32_t f = 1; f <= 6; f++) EXPECT_TRUE(Gdi_ElementFaceNodes(brick, f, nodes, 0, 0, &edge, &tri, &mid)) << f;

    // An empty midside slot gives 0 in its place and still marks the face parabolic.
    ElementRecord tria6 = Element(TOPO_TRIA6);
    tria6.node[5] = 0;
    tria6.node[3] = 777;  // slot 3 is never part of a triangle
    ASSERT_TRUE(Gdi_ElementFaceNodes(tria6, 1, nodes, 0, 0, &edge, &tri, &mid));
    // Slots 0, 1, 2, 4, 5, 6 are read in that order. The emptied slot 5 leaves its 0 in fifth
    // place instead of moving 106 forward, so a midside's position still tells which edge it
    // belongs to.
    EXPECT_EQ(Join(nodes), "100 101 102 104 0 106 0 0 ");
    EXPECT_EQ(mid, 1);
}

TEST(ElemFaces, EdgeTablesJoinCornersThroughTheirMidsideSlots)
{
    // Only the number of edges and the two end entries are compared. A mid of -1 means the edge
    // has no midside slot.
    struct EdgeCase {
        int32_t topology, count;
        ElemEdgeEntry first, last;
    };
    const EdgeCase cases[] = {
        {TOPO_LINE2, 1, {0, -1, 1}, {0, -1, 1}},
        {TOPO_LINE3, 0, {}, {}},
        {TOPO_TRIA6, 3, {0, 4, 1}, {2, 6, 0}},
        {TOPO_QUAD4, 4, {0, -1, 1}, {3, -1, 0}},
        {TOPO_TETRA10, 6, {0, 8, 1}, {2, 14, 4}},
        {TOPO_WEDGE15, 9, {0, 8, 1}, {2, 14, 6}},
        {TOPO_BRICK8, 12, {0, -1, 1}, {3, -1, 7}},
        {TOPO_BRICK20, 12, {0, 8, 1}, {3, 15, 7}},
        {TOPO_POINT1, 0, {}, {}},
        {TOPO_RIGID, 0, {}, {}},
    };
    for (const EdgeCase& c : cases) {
        int32_t n = -1;
        const ElemEdgeEntry* t = Elem_EdgeTable(c.topology, &n);
        // This has to stop the test on a mismatch, because the count is used below to index the
        // last entry.
        ASSERT_EQ(n, c.count) << c.topology;
        // With no edges there is no entry to look at, so the table pointer is not touched.
        if (n == 0) continue;
        EXPECT_EQ(t[0].a, c.first.a);
        EXPECT_EQ(t[0].mid, c.first.mid);
        EXPECT_EQ(t[0].b, c.first.b);
        EXPECT_EQ(t[n - 1].a, c.last.a);
        EXPECT_EQ(t[n - 1].mid, c.last.mid);
        EXPECT_EQ(t[n - 1].b, c.last.b) << c.topology;
    }
    // Every face edge of a solid is one of its listed edges.
    for (int32_t topo : {TOPO_TETRA4, TOPO_WEDGE6, TOPO_BRICK8, TOPO_TETRA10, TOPO_WEDGE15, TOPO_BRICK20}) {
        int32_t nf = 0, ne = 0;
        bool mid = false;
        const ElemFaceEntry* f = Elem_FaceTable(topo, &nf, &mid);
        const ElemEdgeEntry* e = Elem_EdgeTable(topo, &ne);
        for (int32_t i = 0; i < nf; i++) {
            const int32_t corners = f[i].triangle ? 3 : 4;
            for (int32_t k = 0; k < corners; k++) {
                // The modulo closes the loop: the last corner's edge runs back to the first
                // corner.
                const int32_t a = f[i].slot[k], b = f[i].slot[(k + 1) % corners];
                // Midside k belongs to the edge that starts at corner k. Tetra10 face 2 has slots
                // 0, 4, 1, 12, 13, 8; with k = 2 the edge is 1-0 and its midside is slot 8, which
                // matches the listed edge 0-8-1 read backwards.
                const int32_t m = mid ? f[i].slot[corners + k] : -1;
                // Either direction counts as a match, since two faces that turn the same way run
                // along their shared edge in opposite directions, while the table lists it once.
                bool found = false;
                for (int32_t j = 0; j < ne; j++)
                    found = found || (e[j].mid == m && ((e[j].a == a && e[j].b == b) || (e[j].a == b && e[j].b == a)));
                EXPECT_TRUE(found) << topo << " face " << i + 1 << " edge " << a << "-" << b;
            }
        }
    }
}

// numpy places unit elements (brick corners 0-1-2-3 counter-clockwise seen from corner 4) and
// checks that the right-hand normal of every face's first three corners points into the element,
// so its reverse points out, and that the midside slots of a face sit on its edges.
const char* kOrientation = R"PY(
import sys, numpy as np
P = {}
brick = [(0,0,0),(1,0,0),(1,1,0),(0,1,0),(0,0,1),(1,0,1),(1,1,1),(0,1,1)]
wedge = {0:(0,0,0),1:(1,0,0),2:(0,1,0),4:(0,0,1),5:(1,0,1),6:(0,1,1)}
tetra = {0:(0,0,0),1:(1,0,0),2:(0,1,0),4:(0,0,1)}
mids = {'brick': [(8,0,1),(9,1,2),(10,2,3),(11,3,0),(12,0,4),(13,1,5),(14,2,6),(15,3,7),(16,4,5),(17,5,6),(18,6,7),(19,7,4)],
        'wedge': [(8,0,1),(9,1,2),(10,2,0),(12,0,4),(13,1,5),(14,2,6),(16,4,5),(17,5,6),(18,6,4)],
        'tetra': [(8,0,1),(9,1,2),(10,2,0),(12,0,4),(13,1,4),(14,2,4)]}
shapes = {'brick': dict(enumerate(brick)), 'wedge': wedge, 'tetra': tetra}
bad = 0
for line in open(sys.argv[1]):
    f = line.split()
    shape, slots = f[0], [int(t) for t in f[1:]]
    pts = {k: np.array(v, float) for k, v in shapes[shape].items()}
    for s, a, b in mids[shape]:
        pts[s] = (pts[a] + pts[b]) / 2
    c = np.mean([pts[k] for k in shapes[shape]], axis=0)
    k1, k2, k3 = pts[slots[0]], pts[slots[1]], pts[slots[2]]
    n = np.cross(k2 - k1, k3 - k1)
    corners = 3 if len(slots) in (3, 6) else 4
    fc = np.mean([pts[s] for s in slots[:corners]], axis=0)
    if np.dot(-n, fc - c) <= 0: bad += 1; print('inward', line.strip())
    for k in range(corners, len(slots)):
        a, b = pts[slots[k - corners]], pts[slots[(k - corners + 1) % corners]]
        if not np.allclose(pts[slots[k]], (a + b) / 2): bad += 1; print('midside', line.strip())
print('bad', bad)
)PY";

TEST(ElemFaces, SolidFacesTurnTheSameWayAsNumpyJudges)
{
    const TempFolder dir;
    const std::string data = dir.File("elem_faces.txt"), script = dir.File("elem_faces.py");
    {
        // The inner block closes this stream, so the data is flushed to disk before python opens
        // the file.
        std::ofstream out(data);
        const std::pair<int32_t, const char*> solids[] = {{TOPO_TETRA4, "tetra"}, {TOPO_TETRA10, "tetra"},
                                                          {TOPO_WEDGE6, "wedge"}, {TOPO_WEDGE15, "wedge"},
                                                          {TOPO_BRICK8, "brick"}, {TOPO_BRICK20, "brick"}};
        // Linear and parabolic versions share a shape name; the script tells them apart by the
        // number of slots on a line.
        for (const auto& [topo, name] : solids) {
            int32_t n = 0;
            const ElemFaceEntry* f = Elem_FaceTable(topo, &n, nullptr);
            for (int32_t i = 0; i < n; i++) {
                out << name;
                // The cast makes the slot print as a number even if it is stored in a
                // character-sized type. The first tetra face becomes the line "tetra 0 1 2".
                for (int32_t k = 0; k < f[i].count; k++) out << ' ' << int(f[i].slot[k]);
                out << '\n';
            }
        }
        std::ofstream(script) << kOrientation;
    }
    std::string result;
    // Error output is merged into the pipe, so a python traceback or a missing numpy shows up in
    // the failure message.
    FILE* p = popen(("/usr/bin/python3 '" + script + "' '" + data + "' 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[256];
    while (fgets(buf, sizeof buf, p) != nullptr) result += buf;
    pclose(p);
    // The script prints its count last, so a crash on the way leaves no "bad 0" and fails here
    // too. The faces it rejected are listed ahead of the count.
    EXPECT_NE(result.find("bad 0"), std::string::npos) << result;
}

}  // namespace
