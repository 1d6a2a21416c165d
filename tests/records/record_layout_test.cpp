// Every record layout against the size its type is registered with in the model database, written
// through the database and read back, and read from a saved model file by an independent reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/msg/message_output.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "platform/cfb/cfb.h"

#include "core/records/layer_record.h"
#include "core/records/notes_record.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "core/records/group_record.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "core/records/text_record.h"
#include "core/records/variable_record.h"
#include "core/records/constraint_record.h"
#include "core/records/contact_record.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/output_record.h"
#include "core/records/solid_record.h"
#include "core/records/view_record.h"

namespace {

// One row ties a record type number to two independent sizes: recordSize is what the compiler
// gives the struct, registeredSize is a literal typed in by hand. A field that is added, or
// padding that shifts, changes the first and leaves the second, so the two stop agreeing.
struct SizeCase {
    int32_t type;
    size_t recordSize;
    int32_t registeredSize;  // the model file's registered size of the type
    const char* name;
};

// Rows are per type number, not per struct, so GeomLinkRecord stands here three times and
// IdBitsRecord twice. Three tests loop over this table; a type without a row is neither
// size-checked nor round-tripped by them.
const SizeCase kSizes[] = {
    {DBT_POINT, sizeof(PointRecord), 80, "PointRecord"},
    {DBT_CURVE, sizeof(CurveRecord), 168, "CurveRecord"},
    {DBT_SURFACE, sizeof(SurfaceRecord), 120, "SurfaceRecord"},
    {DBT_VOLUME, sizeof(VolumeRecord), 68, "VolumeRecord"},
    {DBT_NODE, sizeof(NodeRecord), 72, "NodeRecord"},
    {DBT_ELEMENT, sizeof(ElementRecord), 232, "ElementRecord"},
    {DBT_CSYS, sizeof(CsysRecord), 200, "CsysRecord"},
    {DBT_MATERIAL, sizeof(MaterialRecord), 1960, "MaterialRecord"},
    {DBT_PROPERTY, sizeof(PropertyRecord), 1944, "PropertyRecord"},
    {DBT_LOAD_SET, sizeof(LoadSetRecord), 576, "LoadSetRecord"},
    {DBT_LOAD, sizeof(LoadRecord), 144, "LoadRecord"},
    {DBT_GEOM_LOAD, sizeof(GeometryLoadRecord), 528, "GeometryLoadRecord"},
    {DBT_NODAL_TEMP, sizeof(NodalTemperatureRecord), 32, "NodalTemperatureRecord"},
    {DBT_ELEM_TEMP, sizeof(ElementTemperatureRecord), 32, "ElementTemperatureRecord"},
    {DBT_CONSTRAINT_SET, sizeof(ConstraintSetRecord), 40, "ConstraintSetRecord"},
    {DBT_CONSTRAINT, sizeof(NodalConstraintRecord), 16, "NodalConstraintRecord"},
    {DBT_GEOM_CONSTRAINT, sizeof(GeometryConstraintRecord), 24, "GeometryConstraintRecord"},
    {DBT_CONSTRAINT_EQ, sizeof(ConstraintEquationRecord), 920, "ConstraintEquationRecord"},
    {DBT_TEXT, sizeof(TextRecord), 336, "TextRecord"},
    {DBT_VIEW, sizeof(ViewRecord), 1536, "ViewRecord"},
    {DBT_VIEW_LAYER_LIST, sizeof(IdBitsRecord), 4, "view layer list"},
    {DBT_GROUP, sizeof(GroupRecord), 856, "GroupRecord"},
    {DBT_GROUP_RULE, sizeof(GroupRuleRecord), 16, "GroupRuleRecord"},
    {DBT_GROUP_LIST, sizeof(GroupListRecord), 4, "GroupListRecord"},
    {DBT_VARIABLE, sizeof(VariableRecord), 192, "VariableRecord"},
    {DBT_OUTPUT_SET, sizeof(OutputSetRecord), 304, "OutputSetRecord"},
    {DBT_OUTPUT_VECTOR, sizeof(OutputVectorRecord), 144, "OutputVectorRecord"},
    {DBT_OUTPUT_DATA, sizeof(OutputDataRecord), 4, "OutputDataRecord"},
    {DBT_OUTPUT_FORMAT, sizeof(OutputFormatRecord), 968, "OutputFormatRecord"},
    {DBT_BOUNDARY, sizeof(BoundaryRecord), 3840, "BoundaryRecord"},
    {DBT_LAYER, sizeof(LayerRecord), 36, "LayerRecord"},
    {DBT_MATERIAL_FUNCTIONS, sizeof(MaterialFunctionRecord), 280, "MaterialFunctionRecord"},
    {DBT_FUNCTION, sizeof(FunctionRecord), 56, "FunctionRecord"},
    {DBT_FUNCTION_POINT, sizeof(FunctionPointRecord), 16, "FunctionPointRecord"},
    {DBT_ID_TABLE, sizeof(IdTableRecord), 24, "IdTableRecord"},
    {DBT_ENGINE_CURVE, sizeof(BsplineRecord), 1880, "BsplineRecord"},
    {DBT_SOLID, sizeof(SolidRecord), 44, "SolidRecord"},
    {DBT_EDGE_POLYLINE, sizeof(EdgePolylineRecord), 664, "EdgePolylineRecord"},
    {DBT_BOUNDARY_SURFACES, sizeof(BoundarySurfaceEntry), 4, "BoundarySurfaceEntry"},
    {DBT_POINT_LINKS, sizeof(PointLinkRecord), 20, "PointLinkRecord"},
    {DBT_CURVE_LINKS, sizeof(GeomLinkRecord), 140, "GeomLinkRecord (curve)"},
    {DBT_SURFACE_LINKS, sizeof(GeomLinkRecord), 140, "GeomLinkRecord (surface)"},
    {DBT_VOLUME_LINKS, sizeof(GeomLinkRecord), 140, "GeomLinkRecord (volume)"},
    {DBT_SOLID_VOLUME, sizeof(SolidVolumeEntry), 8, "SolidVolumeEntry"},
    {DBT_NOTES, sizeof(NotesRecord), 1964, "NotesRecord"},
    {DBT_HARD_POINTS, sizeof(HardPointsRecord), 600, "HardPointsRecord"},
    {DBT_CONTACT_SEGMENT, sizeof(ContactSegmentRecord), 104, "ContactSegmentRecord"},
    {DBT_CONTACT_ENTRY, sizeof(ContactSegmentEntry), 16, "ContactSegmentEntry"},
    {DBT_ID_ORDER, sizeof(IdOrderRecord), 16, "IdOrderRecord"},
    {DBT_POINT_LIST, sizeof(PointListRecord), 48, "PointListRecord"},
    {DBT_ID_RANGES, sizeof(IdRangeRecord), 16, "IdRangeRecord"},
    {DBT_ID_BITS, sizeof(IdBitsRecord), 4, "IdBitsRecord"},
    {DBT_ID_SORT, sizeof(IdSortRecord), 28, "IdSortRecord"},
    {DBT_ID_SEQUENCE, sizeof(IdSequenceRecord), 4, "IdSequenceRecord"},
};

// Needs no database: it compares sizeof with the literal alone. RegisteredSizesAreTheLayoutSizes
// compares sizeof with the database's own answer, so the two together tie all three numbers to
// each other.
TEST(RecordSizes, EveryLayoutMatchesItsRegisteredSize)
{
    for (const SizeCase& c : kSizes) {
        // The cast makes both sides size_t, which avoids a signed/unsigned comparison inside the
        // macro.
        EXPECT_EQ(c.recordSize, static_cast<size_t>(c.registeredSize)) << c.name << " (type " << c.type << ")";
    }
}

// Texts that the set dialog and the listings read by offset: every titled record keeps a 26-byte
// title, so a 25-character title and its NUL always fit.
TEST(RecordSizes, TitlesHoldTwentyFiveCharacters)
{
    // sizeof on a member name is not evaluated, so no record has to be built. If title became a
    // pointer, this would yield the pointer's size and fail.
    EXPECT_EQ(sizeof(LayerRecord::title), 26u);
    EXPECT_EQ(sizeof(SolidRecord::title), 26u);
    EXPECT_EQ(sizeof(GroupRecord::title), 26u);
    EXPECT_EQ(sizeof(LoadSetRecord::title), 26u);
    EXPECT_EQ(sizeof(ConstraintSetRecord::title), 26u);
    EXPECT_EQ(sizeof(OutputSetRecord::title), 26u);
    EXPECT_EQ(sizeof(OutputVectorRecord::title), 26u);
    EXPECT_EQ(sizeof(FunctionRecord::title), 26u);
    EXPECT_EQ(sizeof(MaterialRecord::title), 26u);
    EXPECT_EQ(sizeof(PropertyRecord::title), 26u);
    EXPECT_EQ(sizeof(CsysRecord::title), 26u);
    EXPECT_EQ(sizeof(ContactSegmentRecord::title), 26u);
}

// Gives each test a newly created model file in a temporary directory of its own, so records
// written by one test cannot be found by another.
class RecordFileTest : public ::testing::Test {
protected:
    // SetUp fills both. TearDown deletes dir; path is kept so that a test can reopen the model or
    // hand it to the Python reader.
    std::string dir, path;
    void SetUp() override
    {
        // The database, compound-file and message layers are driven through free functions without
        // a handle, so state left by an earlier test in the process has to be cleared before a new
        // model is created.
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        Db_RegisterAllRecordSizes();
        // mkdtemp overwrites the six X characters in place, so this must be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/tarko_records_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        path = dir + "/records.mod";
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Create(path.c_str(), &s));
    }
    void TearDown() override
    {
        // Some tests end with their model still open, so the database and file layers are reset
        // before the directory beneath them is deleted.
        ModelDirect_Reset();
        Cfb_Reset();
        std::string cmd = "rm -rf '" + dir + "'";
        if (system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir;
    }
    // Takes its arguments in the order type, set, id, while Db_WriteBytes wants the id second and
    // the set last. No byte count is passed, so rec must point to a complete record of the type.
    // The const_cast is there because the parameter is a non-const pointer.
    static bool Write(int32_t type, int32_t set, int32_t id, const void* rec)
    {
        return Db_WriteBytes(type, id, const_cast<void*>(rec), 0, set);
    }
    // Same reordering as Write; rec must have room for the whole record.
    static bool Read(int32_t type, int32_t set, int32_t id, void* rec) { return Db_ReadBytes(type, id, rec, 0, set); }
};

TEST_F(RecordFileTest, RegisteredSizesAreTheLayoutSizes)
{
    for (const SizeCase& c : kSizes)
        EXPECT_EQ(Db_RecordSize(c.type), static_cast<int32_t>(c.recordSize)) << c.name << " (type " << c.type << ")";
}

// Every layout goes into the database and comes back byte for byte, also after a save and reopen.
TEST_F(RecordFileTest, EveryRecordTypeRoundTripsThroughTheModelFile)
{
    // Derives the bytes from the type number alone, so the expected content can be rebuilt after
    // the reopen instead of being stored. Unsigned arithmetic wraps modulo 2^32: type 3 seeds x
    // with 3668339987, one step gives 1295191894, and its top byte makes the first value 77.
    auto pattern = [](const SizeCase& c) {
        std::vector<uint8_t> b(c.recordSize);
        uint32_t x = static_cast<uint32_t>(c.type) * 2654435761u;
        for (uint8_t& v : b) {
            x = x * 1664525u + 1013904223u;
            // The top byte is taken because the low bits of such a generator repeat after very
            // short periods.
            v = static_cast<uint8_t>(x >> 24);
        }
        return b;
    };
    for (const SizeCase& c : kSizes) {
        std::vector<uint8_t> in = pattern(c), out(c.recordSize, 0);
        // All types share set 2 and id 5, so only the type number keeps their records apart. The
        // zeroed out buffer exposes a read that reports success without filling it.
        ASSERT_TRUE(Write(c.type, 2, 5, in.data())) << c.name;
        ASSERT_TRUE(Read(c.type, 2, 5, out.data())) << c.name;
        EXPECT_EQ(in, out) << c.name;
    }
    // The second loop can only succeed if this close put the records into the file, since the
    // model is then opened again from path.
    ASSERT_TRUE(ModelDirect_Close(true));
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(path.c_str(), &s));
    for (const SizeCase& c : kSizes) {
        std::vector<uint8_t> in = pattern(c), out(c.recordSize, 0);
        ASSERT_TRUE(Read(c.type, 2, 5, out.data())) << c.name;
        EXPECT_EQ(in, out) << c.name << " after reopening";
    }
}

// Fields written through the structs are found at their file offsets by a reader of our own in
// Python, which knows only the compound-file format, the page layout and the field offsets.
TEST_F(RecordFileTest, FieldsLieAtTheirOffsetsInTheSavedFile)
{
    // The braces zero the fields that are not assigned. The values set here are repeated in the
    // script's checks list and must be changed in both places.
    PointRecord p{};
    p.x = 1.5;
    // Two different bytes, so a swapped byte order would show when the script reads offset 64.
    p.color = 0x1234;
    p.layer = 77;
    p.pointKind = 1;
    ASSERT_TRUE(Write(DBT_POINT, 1, 1, &p));
    NodeRecord n{};
    n.defCsys = 9;
    n.z = -2.25;
    n.permConstraint[5] = 1;
    n.layer = 3;
    n.color = 41;
    ASSERT_TRUE(Write(DBT_NODE, 1, 1, &n));
    // The script expects plain numbers, so ELEM_PLATE must be 17 and TOPO_QUAD4 must be 4. Node 19
    // is looked for at byte 100, which is 24 + 4 * 19.
    ElementRecord e{};
    e.property = 6;
    e.elemType = ELEM_PLATE;
    e.node[19] = 1234;
    e.topology = TOPO_QUAD4;
    e.color = 12;
    e.layer = 8;
    e.orient[0] = 30.0;
    e.releaseB[0] = 1;
    ASSERT_TRUE(Write(DBT_ELEMENT, 1, 1, &e));
    MaterialRecord* m = static_cast<MaterialRecord*>(calloc(1, sizeof(MaterialRecord)));
    ASSERT_NE(m, nullptr);
    // Checked at byte 704: the array of 8-byte values starts at 312, and 312 + 8 * 49 = 704.
    m->value[49] = 7850.0;
    strcpy(m->title, "STEEL");
    ASSERT_TRUE(Write(DBT_MATERIAL, 1, 1, m));
    free(m);
    ViewRecord* v = static_cast<ViewRecord*>(calloc(1, sizeof(ViewRecord)));
    ASSERT_NE(v, nullptr);
    v->scale = 2.0;
    v->item_color[47] = 16;
    // Read at 1512 + 16 = 1528, so this double fills the last 8 bytes of the 1536-byte record.
    v->rotation_axis[2] = 1.0;
    ASSERT_TRUE(Write(DBT_VIEW, 1, 1, v));
    free(v);
    GroupRecord g{};
    g.listSet[22] = 5;
    // The title starts at byte 825 and is 26 long, so it ends right before noRenumber at 851.
    strcpy(g.title, "G");
    g.noRenumber = 1;
    ASSERT_TRUE(Write(DBT_GROUP, 1, 1, &g));
    // The script runs as a separate process and sees only what is in the file, so the model has to
    // be closed first.
    ASSERT_TRUE(ModelDirect_Close(true));

    // Walks the stream in whole 4096-byte pages, keeping those with a listed type in byte 16 and
    // the value 1 in the integers at 4 and 8, matching the set and id used above. The record
    // starts at byte 148 of its page. A record that is not found counts as a failed check, and
    // failed checks are printed with their type, format, offset and expected value.
    const char* script = R"PY(
import struct, sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
data = ole.openstream(['Mod00000', 'DBData']).read()
sizes = {3: 80, 7: 72, 8: 232, 10: 1960, 22: 1536, 24: 856}
rec = {}
for off in range(0, len(data) - 4095, 4096):
    page = data[off:off + 4096]
    t = page[16]
    if t in sizes and struct.unpack_from('<i', page, 8)[0] == 1 and struct.unpack_from('<i', page, 4)[0] == 1:
        rec[t] = page[148:148 + sizes[t]]
checks = [
    (3, '<d', 32, 1.5), (3, '<H', 64, 0x1234), (3, '<i', 68, 77), (3, '<i', 24, 1),
    (7, '<i', 24, 9), (7, '<d', 48, -2.25), (7, '<B', 61, 1), (7, '<i', 64, 3), (7, '<H', 68, 41),
    (8, '<i', 12, 6), (8, '<i', 16, 17), (8, '<i', 100, 1234), (8, '<i', 124, 4), (8, '<H', 128, 12),
    (8, '<i', 132, 8), (8, '<d', 144, 30.0), (8, '<B', 222, 1),
    (10, '<d', 704, 7850.0), (10, '<5s', 1928, b'STEEL'),
    (22, '<d', 88, 2.0), (22, '<h', 742 + 2 * 47, 16), (22, '<d', 1512 + 16, 1.0),
    (24, '<i', 368 + 4 * 22, 5), (24, '<1s', 825, b'G'), (24, '<B', 851, 1),
]
bad = [c for c in checks if c[0] not in rec or struct.unpack_from(c[1], rec[c[0]], c[2])[0] != c[3]]
print('OK' if not bad else 'BAD %r' % (bad,))
)PY";
    // Kept in the test's directory so that TearDown removes it along with the model.
    std::string py = dir + "/check.py";
    FILE* f = fopen(py.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs(script, f);
    fclose(f);
    // Standard error is merged into the output, so a Python traceback, such as one for a missing
    // olefile module, appears in the failure message.
    std::string cmd = "/usr/bin/python3 '" + py + "' '" + path + "' 2>&1";
    FILE* out = popen(cmd.c_str(), "r");
    ASSERT_NE(out, nullptr);
    char line[512] = {0};
    std::string all;
    while (fgets(line, sizeof line, out)) all += line;
    pclose(out);
    // The verdict rests on the exact text: a warning printed beside OK also fails the test.
    EXPECT_EQ(all, "OK\n");
}

}  // namespace
