// STL export: the facets of each face kind, free faces of solids, the exact text layout, and
// meshio reading what we wrote.
#include <cmath>
#include <sstream>

#include "tests/interfaces/cad_files/stl_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

// Writes small selections of elements as ASCII STL, parses the files back into facets, and checks
// their number, normals and exact text. The fixture lays out the nodes of one block, each test
// puts elements on them, and Export does the round trip: it fills selection set 3, writes the
// file, reads it with ReadFacets and lets meshio count the triangles as a second opinion. The
// layout test goes round Export, because it needs the raw bytes and a write that fails.
struct Facet {
    double n[3];
    double v[3][3];
};

// Returns the facets and also hands the whole text back through the pointer, which must not be
// null, so that callers can check the layout too.
std::vector<Facet> ReadFacets(const std::string& path, std::string* text)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    *text = ss.str();
    std::vector<Facet> out;
    std::istringstream in(*text);
    std::string word;
    while (in >> word) {
        // Only the exact word "facet" starts a record, so "endfacet" and the solid lines pass by.
        // The reads below then skip "normal", "outer", "loop" and each "vertex" by word, whatever
        // the spacing.
        if (word != "facet") continue;
        Facet fc{};
        in >> word >> fc.n[0] >> fc.n[1] >> fc.n[2] >> word >> word;
        for (auto& v : fc.v) in >> word >> v[0] >> v[1] >> v[2];
        out.push_back(fc);
    }
    return out;
}

}  // namespace

class StlExportTest : public StlTest {
protected:
    void SetUp() override
    {
        StlTest::SetUp();
        // A 2 x 1 x 1 block of corner nodes 1-8, mid-side nodes of the bottom face 9-12.
        PutNode(1, 0, 0, 0);
        PutNode(2, 2, 0, 0);
        PutNode(3, 2, 1, 0);
        PutNode(4, 0, 1, 0);
        PutNode(5, 0, 0, 1);
        PutNode(6, 2, 0, 1);
        PutNode(7, 2, 1, 1);
        PutNode(8, 0, 1, 1);
        PutNode(9, 1, 0, 0);
        PutNode(10, 2, 0.5, 0);
        PutNode(11, 1, 1, 0);
        PutNode(12, 0, 0.5, 0);
    }
    // Writes the listed elements and checks the facets: count, unit normals along the corners'
    // own circulation, and meshio's count of the file.
    std::vector<Facet> Export(const std::vector<int32_t>& elements, size_t expected)
    {
        // A test may call this several times; without emptying the set, elements of the earlier
        // call would be written again.
        Db_DeleteSet(DBT_ID_BITS, 3);
        for (int32_t id : elements) EXPECT_TRUE(IdList_Add(DBT_ID_BITS, 3, id));
        const std::string path = File("out.stl");
        EXPECT_TRUE(Stl_WriteFile(path.c_str(), 3, false));
        std::string text;
        std::vector<Facet> facets = ReadFacets(path, &text);
        EXPECT_EQ(facets.size(), expected);
        // Searching backwards from position 0 can match only at the start, so this requires the
        // file to begin with the header.
        EXPECT_EQ(text.rfind("solid TARKO\n", 0), 0u);
        EXPECT_EQ(text.find('\r'), std::string::npos);
        EXPECT_NE(text.find("\nendsolid TARKO\n"), std::string::npos);
        for (const Facet& f : facets) {
            const double u[3] = {f.v[1][0] - f.v[0][0], f.v[1][1] - f.v[0][1], f.v[1][2] - f.v[0][2]};
            const double w[3] = {f.v[2][0] - f.v[0][0], f.v[2][1] - f.v[0][1], f.v[2][2] - f.v[0][2]};
            // The cross product of two edges from the first corner gives the direction the normal
            // must have. For nodes 1, 2, 3 the edges are (2, 0, 0) and (2, 1, 0), the product is
            // (0, 0, 2) and the unit normal (0, 0, 1).
            const double c[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
            const double len = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
            EXPECT_NEAR(std::hypot(f.n[0], f.n[1], f.n[2]), 1.0, 1e-7);
            for (int k = 0; k < 3; k++) EXPECT_NEAR(f.n[k], c[k] / len, 1e-7);
        }
        std::ofstream(File("count.py")) << "import meshio\nm = meshio.read('out.stl')\n"
                                           "print(sum(len(c.data) for c in m.cells if c.type == 'triangle'))\n";
        const TarkoRun py = RunBuiltProgram("/usr/bin/python3", dir, {"count.py"});
        EXPECT_EQ(py.status, 0) << py.err;
        EXPECT_EQ(std::atoi(py.out.c_str()), int(expected)) << py.out;
        return facets;
    }
};

TEST_F(StlExportTest, FaceKindsMakeTheirFacets)
{
    PutElement(1, ELEM_PLATE, TOPO_TRIA3, {1, 2, 3});
    PutElement(2, ELEM_PLATE, TOPO_QUAD4, {1, 2, 3, 4});
    PutElement(3, ELEM_PLATE_PARABOLIC, TOPO_QUAD8, {1, 2, 3, 4, 9, 10, 11, 12});
    // Node 0 stands for the missing mid-side node.
    PutElement(4, ELEM_PLATE_PARABOLIC, TOPO_TRIA6, {1, 2, 3, 9, 10, 0});
    PutElement(5, ELEM_BEAM, TOPO_LINE2, {1, 2});
    const std::vector<Facet> tria = Export({1}, 1);
    EXPECT_NEAR(tria[0].n[2], 1.0, 1e-12);
    Export({2}, 2);
    const std::vector<Facet> quad8 = Export({3}, 6);
    // First facet (0, 4, 7): corner 1, mid-side 9, mid-side 12.
    EXPECT_EQ(quad8[0].v[1][0], 1.0);
    EXPECT_EQ(quad8[0].v[2][1], 0.5);
    // A Tria6 whose sixth node is missing and a line element write nothing.
    Export({4, 5}, 0);
    // 1 for the triangle, 2 for the quad, 6 for the eight-node quad and none for the line.
    Export({1, 2, 3, 5}, 9);
}

TEST_F(StlExportTest, SolidInSelectionWritesFreeFacesOnly)
{
    PutElement(10, ELEM_SOLID, TOPO_BRICK8, {1, 2, 3, 4, 5, 6, 7, 8});
    // A single brick shares no face with another element, so all six faces are free, at two facets
    // each.
    const std::vector<Facet> facets = Export({10}, 12);
    // Every facet points out of the block.
    for (const Facet& f : facets) {
        double centre[3] = {0, 0, 0};
        for (const auto& v : f.v)
            for (int k = 0; k < 3; k++) centre[k] += v[k] / 3;
        // The vector runs from the block's centre (1, 0.5, 0.5) to the facet's. On the bottom face
        // its z is -0.5, so only a normal pointing down gives a positive product.
        const double out[3] = {centre[0] - 1, centre[1] - 0.5, centre[2] - 0.5};
        EXPECT_GT(out[0] * f.n[0] + out[1] * f.n[1] + out[2] * f.n[2], 0);
    }
    // With a plate beside it, the free faces of the selection still rule: the plate adds nothing.
    PutElement(11, ELEM_PLATE, TOPO_TRIA3, {1, 2, 3});
    Export({10, 11}, 12);
}

TEST_F(StlExportTest, ExactLayoutAndUnopenableFile)
{
    PutElement(1, ELEM_PLATE, TOPO_TRIA3, {1, 2, 3});
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 3, 1));
    ASSERT_TRUE(Stl_WriteFile(File("one.stl").c_str(), 3, false));
    std::ifstream f(File("one.stl"), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    // Numbers carry eight decimals and an exponent without padding, E+0, where printf's %E would
    // write E+00.
    EXPECT_EQ(ss.str(), "solid TARKO\n"
                        "  facet normal  0.00000000E+0  0.00000000E+0  1.00000000E+0\n"
                        "     outer loop\n"
                        "        vertex  0.00000000E+0  0.00000000E+0  0.00000000E+0\n"
                        "        vertex  2.00000000E+0  0.00000000E+0  0.00000000E+0\n"
                        "        vertex  2.00000000E+0  1.00000000E+0  0.00000000E+0\n"
                        "     endloop\n"
                        "  endfacet\n"
                        "endsolid TARKO\n");
    // The folder doesn't exist, so the file can't be created; the call must report that by its
    // result and by the last message line.
    EXPECT_FALSE(Stl_WriteFile((dir + "/no/such/dir/x.stl").c_str(), 3, false));
    EXPECT_NE(LastLine().find("Unable to Open File"), std::string::npos) << LastLine();
}
