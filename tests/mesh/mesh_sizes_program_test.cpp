// The built program sets mesh sizes headless from a program file on a small plate of lines and one
// surface: a default size, sizes along two curves with bias, a custom spacing and a mapped
// approach; dbtool's dump lists the curves with the expected words and biases, and the saved model
// holds the custom intervals, the approach and the header's default size, which an independent
// reader of the file (python3-olefile) finds too. A second program sets point sizes, mapped
// divisions, mesh points and the attributes of points, curves and a surface; Update Database
// finds the property counters the commands moved.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "editing/update/update_database.h"
#include "core/records/curve_mesh_segments_record.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/property_record.h"
#include "core/records/surface_record.h"
#include "mesh/mesh_attributes.h"
#include "mesh/mesh_curve_sizes.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kPlate = R"(title "Mesh sizes"
point 1 0 0 0
point 2 10 0 0
point 3 10 5 0
point 4 0 5 0
line 1 1 2
line 2 2 3
line 3 3 4
line 4 4 1
surface 1 0 1 2 3 4
)";

// Default size 2.5 with at least 3 elements; curve 1: 4 elements biased 2 towards the start;
// curve 2: 6 elements, small at the centre, factor 3, spaced by length (the question to keep them
// as custom sizes answered No); curve 3: a custom mesh point at 0.25 with 2 elements; surface 1:
// mapped with four corners; curve 4: custom points added and deleted, then cancelled (nothing
// stays), then set to 7 elements interactively.
const char* kSizes = R"($ mesh sizes
{SMD}<@10501>2.5<@10502>3<OK>
{SMU}<@11701>1<@11702>1<OK><@14001><ON><@11401>4<@14102><ON><@14201><ON><@11406>2<OK>
{SMU}<@11701>2<@11702>2<OK><@11401>6<@14302><ON><@14102><ON><@14203><ON><@11406>3<OK>
#OPT(N)
{SMC}<@11701>3<OK><@10501>0.25<@11401>2<@14101><ON><@12505><PUSH><@10501>1<@11401>3<OK>
{SMO}<@11701>1<@11702>1<OK><@14004><ON><OK>
{SMC}<@11701>4<OK><@10501>0.5<@11401>2<@12505><PUSH><@10501>0.75<@11401>5<@12505><PUSH><@12506><PUSH><Esc>
{SMV}<@14003><ON><@11002>7<@11201>4<@11001><Esc>
{FS}
#ECHO(sizes done)
)";

}  // namespace

TEST(MeshSizesProgram, SizesAlongCurvesReachTheSavedModel)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kPlate, dir.File("plate.mod")), "");
    std::ofstream(dir.File("sizes.prg")) << kSizes;
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "sizes.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("sizes done"), std::string::npos) << run.out;

    const TarkoRun dump =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", "plate.mod", "--entities"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    std::istringstream lines(dump.out);
    std::string line;
    std::vector<std::string> curves;
    while (std::getline(lines, line))
        if (line.rfind("line ", 0) == 0) curves.push_back(line);
    ASSERT_EQ(curves.size(), 4u) << dump.out;
    EXPECT_EQ(curves[0], "line 1 1 2 mesh=4 bias=2");
    EXPECT_EQ(curves[1], "line 2 2 3 mesh=" + std::to_string(6 | CURVE_MESH_BY_LENGTH | CURVE_MESH_CENTER) + " bias=3");
    EXPECT_EQ(curves[2].rfind("line 3 3 4 mesh=" + std::to_string(CURVE_MESH_CUSTOM) + " bias=", 0), 0u) << curves[2];
    EXPECT_EQ(curves[3], "line 4 4 1 mesh=7 bias=1");

    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("plate.mod").c_str(), &s));
    EXPECT_FALSE(Db_RecordExists(DBT_CURVE_MESH_SEGMENTS, SET_MAIN, 4)) << "Cancel removed the new custom mesh";
    double size = 0.0;
    int32_t minimum = 0;
    Mesh_GetDefaultSize(&size, &minimum);
    EXPECT_EQ(size, 2.5);
    EXPECT_EQ(minimum, 3);
    int32_t key3 = 3;
    CurveMeshSegmentsRecord rec;
    ASSERT_TRUE(Mesh_ReadCustomMesh(3, &rec));
    EXPECT_EQ(rec.word[0], 2);
    EXPECT_EQ(rec.end[0], 0.25f);
    EXPECT_EQ(rec.word[1], 3);
    EXPECT_EQ(rec.end[1], 1.0f);
    CurveRecord c3{}, c4{};
    key3 = 3;
    ASSERT_TRUE(Db_Read(key3, &c3));
    key3 = 4;
    ASSERT_TRUE(Db_ReadBytes(DBT_CURVE, key3, &c4, 0));
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(c3.meshBias));
    const std::string bias3 = text;
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(c4.meshBias));
    const std::string bias4 = text;
    SurfaceRecord surface;
    int32_t key = 1;
    ASSERT_TRUE(Db_Read(key, &surface));
    EXPECT_EQ(surface.meshApproach, APPROACH_MAPPED_FOUR_CORNER);
    EXPECT_EQ(std::vector<int32_t>(surface.meshCorner, surface.meshCorner + 4), (std::vector<int32_t>{1, 2, 3, 4}));
    ModelDirect_Reset();
    Cfb_Reset();

    // An independent reader of the saved file: the curve words and biases (+136, +140) and the
    // custom intervals (type 55: words at 0, biases at 640, ends at 1280) from the data pages.
    std::ofstream(dir.File("decode.py")) << R"(import struct, sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
data = ole.openstream(['Mod00000', 'DBData']).read()
assert len(data) % 4096 == 0
for off in range(0, len(data), 4096):
    page = data[off:off + 4096]
    setno, first, t = struct.unpack_from('<i', page, 4)[0], struct.unpack_from('<i', page, 8)[0], page[16]
    size = {4: 168, 55: 1920}.get(t)
    if size is None or setno != 1:
        continue
    per = min(3948 // size, 1023)
    bits = struct.unpack_from('<64H', page, 20)
    for s in range(per):
        if not bits[s // 16] & (0x8000 >> (s % 16)):
            continue
        rec = page[148 + size * s:148 + size * (s + 1)]
        if t == 4:
            print('curve', first + s, struct.unpack_from('<i', rec, 136)[0], struct.unpack_from('<f', rec, 140)[0])
        else:
            words, ends = struct.unpack_from('<160i', rec, 0), struct.unpack_from('<160f', rec, 1280)
            print('custom', first + s, ' '.join('%d@%g' % (words[k], ends[k]) for k in range(160) if words[k]))
)";
    const TarkoRun py = RunBuiltProgram("/usr/bin/python3", dir.path, {"decode.py", "plate.mod"});
    ASSERT_EQ(py.status, 0) << py.err;
    EXPECT_EQ(py.out, "curve 1 4 2.0\ncurve 2 " + std::to_string(6 | CURVE_MESH_BY_LENGTH | CURVE_MESH_CENTER) +
                          " 3.0\ncurve 3 " + std::to_string(CURVE_MESH_CUSTOM) + " " + bias3 + "\ncurve 4 7 " + bias4 +
                          "\ncustom 3 2@0.25 3@1\n");
}

namespace {

const char* kAttributes = R"($ attributes, point sizes, mapped divisions, mesh points
{SMP}<@11701>1<@11702>2<OK><@11001>0.5<OK>
{SMA}<@11701>1<@11702>1<OK><@11001>4<@10501>2<@11002>3<@10502>1<OK>
{SMM}<@11701>1<OK><OK><@11701>3<@11702>4<OK>
{SMR}<@11701>1<@11702>1<OK><@19507>1<@13001><ON><@10501>0.5<OK>
{SMT}<@11701>1<@11702>2<OK><@19507>2<OK>
{SMN}<@11701>1<@11702>1<OK><@19101>3<OK>
{FS}
#ECHO(attributes done)
)";

int32_t AttrCount(int32_t property)
{
    PropertyRecord p{};
    int32_t key = property;
    EXPECT_TRUE(Db_Read(key, &p));
    return p.refCount[0];
}

}  // namespace

TEST(MeshSizesProgram, AttributesPointSizesDivisionsAndMeshPoints)
{
    TempFolder dir;
    const std::string plate = std::string(kPlate) + "material 1 E=210000 nu=0.3\n"
                                                    "property 1 PLATE 1 2.5\n"
                                                    "property 2 ROD 1 10\n"
                                                    "property 3 MASS 0 1\n";
    ASSERT_EQ(BuildModelFromText(plate, dir.File("plate.mod")), "");
    std::ofstream(dir.File("attr.prg")) << kAttributes;
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "attr.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("attributes done"), std::string::npos) << run.out;

    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("plate.mod").c_str(), &s));
    PointRecord p{};
    int32_t key = 2;
    ASSERT_TRUE(Db_Read(key, &p));
    EXPECT_EQ(p.meshSize, 0.5);
    key = 1;
    ASSERT_TRUE(Db_Read(key, &p));
    EXPECT_EQ(p.meshProperty, 3);
    const int32_t words[4] = {4, 3, 4, 3};
    const float biases[4] = {2.0f, 1.0f, 0.5f, 1.0f};
    for (int32_t id = 1; id <= 4; id++) {
        CurveRecord c{};
        key = id;
        ASSERT_TRUE(Db_Read(key, &c));
        EXPECT_EQ(c.meshDivisions, words[id - 1]) << id;
        EXPECT_EQ(c.meshBias, biases[id - 1]) << id;
        EXPECT_EQ(c.meshProperty, id <= 2 ? 2 : 0) << id;
    }
    SurfaceRecord surface{};
    key = 1;
    ASSERT_TRUE(Db_Read(key, &surface));
    EXPECT_EQ(surface.meshProperty, 1);
    EXPECT_EQ(surface.meshOffset, 0.5);
    HardPointsRecord points{};
    key = 1;
    ASSERT_TRUE(Db_Read(key, &points));
    EXPECT_EQ(points.point[0], 3);
    EXPECT_EQ(points.point[1], 4);
    EXPECT_EQ(points.point[2], 0);
    // The attribute counters moved by the commands agree with Update Database's recount.
    const int32_t counts[3] = {AttrCount(1), AttrCount(2), AttrCount(3)};
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 2);
    EXPECT_EQ(counts[2], 1);
    EXPECT_TRUE(Model_UpdateDatabase(false));
    EXPECT_EQ(AttrCount(1), counts[0]);
    EXPECT_EQ(AttrCount(2), counts[1]);
    EXPECT_EQ(AttrCount(3), counts[2]);
    ModelDirect_Reset();
    Cfb_Reset();
}
