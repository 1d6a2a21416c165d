// VRML export: the exact layout of a small mesh, free faces of solids, contour texture lists that
// run parallel to the coordinates, faceted solid faces with unreadable vertices, and gmsh reading
// every file we write.
#include <regex>
#include <sstream>

#include "core/records/surface_record.h"
#include "core/util/deck_output.h"
#include "interfaces/cad_files/vrml_export.h"
#include "interfaces/cad_files/cmd/vrml_dialog.h"
#include "tests/interfaces/cad_files/stl_fixture.h"
#include "tests/support/tarko_child.h"
#include "views/view_caches.h"

namespace {

std::string Slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string s = ss.str();
    std::string out;
    for (char c : s)
        if (c != '\r') out += c;
    return out;
}

// The integers of the list opened by `name [` (the first such list after `from`).
std::vector<long> IntList(const std::string& text, const std::string& name, size_t from = 0)
{
    std::vector<long> out;
    const size_t at = text.find(name + " [", from);
    if (at == std::string::npos) return out;
    const size_t end = text.find(']', at);
    std::istringstream in(text.substr(at + name.size() + 2, end - at - name.size() - 2));
    std::string tok;
    while (in >> tok) {
        if (tok.back() == ',') tok.pop_back();
        if (!tok.empty()) out.push_back(std::stol(tok));
    }
    return out;
}

size_t PointCount(const std::string& text, const std::string& node)
{
    const size_t at = text.find(node);
    if (at == std::string::npos) return 0;
    const size_t open = text.find('[', at), close = text.find(']', at);
    size_t n = 0;
    for (size_t k = open; k < close; k++) n += text[k] == ',';
    return n;
}

}  // namespace

class VrmlTest : public StlTest {
protected:
    void SetUp() override
    {
        StlTest::SetUp();
        Vrml_Reset();
        OutFile_Reset();
        ShellHooks h{};
        h.caption = [] { return "TARKO"; };
        Shell_InstallHooks(h);
    }
    void TearDown() override
    {
        Shell_ResetHooks();
        StlTest::TearDown();
    }
    std::string WriteVrml(const VrmlExportOptions& o, const char* name = "out.wrl")
    {
        EXPECT_TRUE(Vrml_WriteFile(File(name).c_str(), o));
        return Slurp(File(name));
    }
    // gmsh reads the file and finds one element for each face and line written.
    void GmshReads(const char* name)
    {
        const TarkoRun g =
            RunBuiltProgram("/usr/bin/gmsh", dir, {name, "-0", "-o", "check.msh", "-format", "msh22", "-v", "1"});
        ASSERT_EQ(g.status, 0) << g.out << g.err;
        const std::string text = Slurp(File(name));
        long written = 0;
        for (size_t from = 0; (from = text.find("coordIndex [", from)) != std::string::npos; from++) {
            const std::vector<long> idx = IntList(text, "coordIndex", from);
            written += std::count(idx.begin(), idx.end(), -1L);
        }
        const std::string msh = Slurp(File("check.msh"));
        const size_t at = msh.find("$Elements\n");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(std::atol(msh.c_str() + at + 10), written);
    }
    // Every index in range, and the texture points match the coordinates.
    static void IndicesInRange(const std::string& text)
    {
        const size_t points = PointCount(text, "Coordinate3");
        for (const char* list : {"coordIndex", "textureCoordIndex"}) {
            size_t from = 0;
            while ((from = text.find(std::string(list) + " [", from)) != std::string::npos) {
                for (long i : IntList(text, list, from)) {
                    EXPECT_GE(i, -1);
                    EXPECT_LT(i, long(points));
                }
                from++;
            }
        }
        if (text.find("TextureCoordinate2") != std::string::npos) {
            EXPECT_EQ(PointCount(text, "TextureCoordinate2"), points);
        }
    }
};

TEST_F(VrmlTest, MeshOfQuadTriangleAndLineInExactLayout)
{
    PutNode(1, 0, 0, 0);
    PutNode(2, 1, 0, 0);
    PutNode(3, 1, 1, 0);
    PutNode(4, 0, 1, 0);
    PutNode(6, 2, 0.5, 0);
    PutElement(1, ELEM_PLATE, TOPO_QUAD4, {1, 2, 3, 4});
    PutElement(2, ELEM_PLATE, TOPO_TRIA3, {2, 6, 3});
    PutElement(3, ELEM_BEAM, TOPO_LINE2, {1, 6});
    PutElement(4, ELEM_PLATE, TOPO_TRIA3, {2, 6, 5});  // node 5 is missing: not written
    VrmlExportOptions o{};
    o.singleColor = 1;
    o.singleColorWord = 124;
    const std::string text = WriteVrml(o);
    const std::string tail = text.substr(text.find("  DEF TARKO_Mesh"));
    EXPECT_EQ(
        text.rfind("#VRML V1.0 ascii\nSeparator {\n  Info {\n    string \"Written by TARKO Version 7.10 \" \n  }\n\n"
                   "    Material {\n      diffuseColor ",
                   0),
        0u)
        << text;
    EXPECT_EQ(text.find("MaterialBinding"), std::string::npos);
    EXPECT_EQ(text.find("materialIndex"), std::string::npos);
    EXPECT_EQ(tail, "  DEF TARKO_Mesh Separator {\n"
                    "    Coordinate3 {\n"
                    "      point [\n"
                    "      0. 0. 0.,\n"
                    "      1. 0. 0.,\n"
                    "      1. 1. 0.,\n"
                    "      0. 1. 0.,\n"
                    "      2. 0.5 0.,\n"
                    "      ]\n"
                    "    }\n"
                    "    IndexedFaceSet {\n"
                    "      coordIndex [\n"
                    "      0, 1, 2, 3, -1,\n"
                    "      1, 4, 2, -1,\n"
                    "      ]\n"
                    "    }\n"
                    "    IndexedLineSet {\n"
                    "      coordIndex [\n"
                    "      0, 4, -1,\n"
                    "      ]\n"
                    "    }\n"
                    "  }\n"
                    "}\n");
    IndicesInRange(text);
    GmshReads("out.wrl");
}

TEST_F(VrmlTest, ModelColoursContourAndBackground)
{
    PutNode(1, 0, 0, 0);
    PutNode(2, 1, 0, 0);
    PutNode(3, 1, 1, 0);
    PutElement(1, ELEM_PLATE, TOPO_TRIA3, {1, 2, 3});
    PutElement(2, ELEM_PLATE, TOPO_TRIA3, {3, 2, 1});
    ElementRecord e;
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 2, &e));
    e.color = 0x2000 | 151;  // style bits and an index past the palette
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 2, &e));
    VrmlExportOptions o{};
    o.contour = 1;
    o.background = 1;
    o.backgroundColor = 62;
    const std::string text = WriteVrml(o);
    EXPECT_NE(text.find("    \tDEF BackgroundColor Info {\n      string \""), std::string::npos);
    EXPECT_EQ(PointCount(text, "diffuseColor"), 150u);
    EXPECT_NE(text.find("    MaterialBinding { value PER_FACE_INDEXED }\n"), std::string::npos);
    EXPECT_NE(text.find("       filename \"zubvrml.jpg\"\n"), std::string::npos);
    EXPECT_EQ(IntList(text, "coordIndex"), IntList(text, "textureCoordIndex"));
    const std::vector<long> materials = IntList(text, "materialIndex");
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[1], 1);  // 151 modulo 150, the style bits dropped
    // Without a view every contour value is 0 and the range has no width: texture coordinate 0.
    EXPECT_NE(text.find("      point [\n        0. 0.,\n"), std::string::npos);
    IndicesInRange(text);
    GmshReads("out.wrl");
}

TEST_F(VrmlTest, SolidElementsWriteTheirFreeFacesOnly)
{
    PutNode(1, 0, 0, 0);
    PutNode(2, 1, 0, 0);
    PutNode(3, 1, 1, 0);
    PutNode(4, 0, 1, 0);
    PutNode(5, 0, 0, 1);
    PutNode(6, 1, 0, 1);
    PutNode(7, 1, 1, 1);
    PutNode(8, 0, 1, 1);
    PutNode(9, 2, 0, 0);
    PutNode(10, 2, 1, 0);
    PutNode(11, 2, 0, 1);
    PutNode(12, 2, 1, 1);
    PutElement(1, ELEM_SOLID, TOPO_BRICK8, {1, 2, 3, 4, 5, 6, 7, 8});
    PutElement(2, ELEM_SOLID, TOPO_BRICK8, {2, 9, 10, 3, 6, 11, 12, 7});
    const std::string text = WriteVrml(VrmlExportOptions{});
    std::vector<long> idx = IntList(text, "coordIndex");
    EXPECT_EQ(std::count(idx.begin(), idx.end(), -1L), 10);  // the shared face is not written
    EXPECT_EQ(text.find("IndexedLineSet"), std::string::npos);
    EXPECT_EQ(IntList(text, "materialIndex").size(), 10u);
    // The scratch free-face table is gone.
    EXPECT_FALSE(Id_IsValid(Db_NextSet(0, DBT_FREE_FACE, DB_SEEK_AT_OR_AFTER, 1)));
    IndicesInRange(text);
    GmshReads("out.wrl");
}

// One faceted face: four vertex records (the third unreadable is simply absent) and three
// triangles; the triangle naming the absent vertex is dropped, the others point at the
// vertices as written.
TEST_F(VrmlTest, FacetedFaceMapsVertexIdsToWrittenIndices)
{
    SurfaceRecord s;
    Ent_InitRecord(DBT_SURFACE, &s);
    s.color = 22;
    ASSERT_TRUE(Put(DBT_SURFACE, SET_MAIN, 7, &s));
    const double v[4][6] = {{0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1}, {9, 9, 9, 0, 0, 1}, {0, 1, 0, 0, 0, 1}};
    for (int32_t id : {1, 2, 4}) ASSERT_TRUE(Put(DBT_SURFACE_POINTS, 7, id, v[id - 1]));
    const int32_t head[4] = {5, 4, 0, 0};
    ASSERT_TRUE(Put(DBT_SURFACE_POINTS_HEAD, 7, 1, head));
    const int32_t tris[3][4] = {{1, 2, 4, 0}, {2, 3, 4, 0}, {4, 2, 1, 0}};
    for (int32_t t = 0; t < 3; t++) ASSERT_TRUE(Put(DBT_SURFACE_POINTS_HEAD, 7, t + 2, tris[t]));
    // A second surface never faceted contributes nothing.
    ASSERT_TRUE(Put(DBT_SURFACE, SET_MAIN, 8, &s));
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 3, 7));
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 3, 8));
    VrmlExportOptions o{};
    o.solids = 1;
    const std::string text = WriteVrml(o);
    EXPECT_EQ(PointCount(text, "Coordinate3"), 3u);
    EXPECT_EQ(PointCount(text, "Normal {"), 3u);
    EXPECT_EQ(IntList(text, "coordIndex"), (std::vector<long>{0, 1, 2, -1, 2, 1, 0, -1}));
    EXPECT_EQ(IntList(text, "materialIndex"), (std::vector<long>{22, 22}));
    EXPECT_NE(text.find("    NormalBinding { value PER_VERTEX }\n"), std::string::npos);
    EXPECT_NE(text.find("  DEF TARKO_Solid Separator {\n"), std::string::npos);
    IndicesInRange(text);
    GmshReads("out.wrl");
}

TEST_F(VrmlTest, AlwaysANewFileAndUnopenablePath)
{
    PutNode(1, 0, 0, 0);
    VrmlExportOptions o{};
    const std::string first = WriteVrml(o);
    EXPECT_EQ(WriteVrml(o), first);  // written again, not appended
    EXPECT_FALSE(Vrml_WriteFile((dir + "/no/such/dir/x.wrl").c_str(), o));
    EXPECT_NE(LastLine().find("Unable to Open File"), std::string::npos) << LastLine();
}
