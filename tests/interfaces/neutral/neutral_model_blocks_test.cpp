// The neutral file's whole-model blocks: geometry, groups, output, notes, design optimization and
// thermal-link records written and read back in every version and form, what older layouts lose,
// results added after the sets a model holds, old layouts converted, and damaged input.
#include <algorithm>

#include "core/lists/id_list.h"
#include "core/records/curve_mesh_segments_record.h"
#include "core/records/curve_record.h"
#include "core/records/design_opt_record.h"
#include "core/records/group_record.h"
#include "core/records/notes_record.h"
#include "core/records/output_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "core/records/text_record.h"
#include "core/records/solid_record.h"
#include "core/records/view_record.h"
#include "core/group_codes.h"
#include "platform/cfb/cfb.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/solid_bodies.h"
#include "views/view_record_ops.h"
#include "results/output_store.h"
#include "tests/interfaces/neutral/neutral_fixture.h"

namespace {

// Type number under which the notes are put, read and counted here, with NOTES_SET_MODEL as the
// set.
constexpr int32_t DBT_NOTES_T = 54;

// Fixture for the tests below. BuildWholeModel fills the open model with values that the tests
// later compare by number, so changing one there means changing its check too. Several tests save
// that model once to model.mod, then for each version or form go back to it with Open, write it,
// and read the file into a fresh model.
class NeutralModelTest : public NeutralTest {
protected:
    // Geometry, groups, output, notes, design and thermal records on top of the analysis model.
    void BuildWholeModel()
    {
        // An ASSERT that fails in here returns from this helper only. The calling test then goes
        // on with a partly filled model, so the first failure reported is the one to look at.
        BuildModel();
        // Each coordinate follows from the ID, so a record that comes back under the wrong ID is
        // noticed: point 4 must have y = 2 * 4 = 8.
        for (int32_t p = 1; p <= 6; ++p) {
            PointRecord r;
            Ent_InitRecord(DBT_POINT, &r);
            r.x = p;
            r.y = 2.0 * p;
            r.color = 10;
            r.meshSize = 0.5;
            ASSERT_TRUE(Put(DBT_POINT, SET_MAIN, p, &r));
        }
        // Curve k joins points k and k + 1, so curves 1 to 4 form an open chain over points 1 to 5
        // and curve 2 must end at point 3. The mesh, release and orientation values are there so
        // that a field left out or shifted by one place shows up in the checks.
        for (int32_t k = 1; k <= 4; ++k) {
            CurveRecord c;
            Ent_InitRecord(DBT_CURVE, &c);
            c.kind = CURVE_LINE;
            c.point[0] = k;
            c.point[1] = k + 1;
            c.meshDivisions = 4;
            c.meshBias = 1.5f;
            c.releaseB[2] = 1;
            c.meshOrient[1] = 1.0;
            ASSERT_TRUE(Put(DBT_CURVE, SET_MAIN, k, &c));
        }
        // A spline takes two records with the same ID: the curve itself, which holds its end
        // points 1 and 3, and the definition under DBT_ENGINE_CURVE. Both must come back for curve
        // 5 to be whole.
        CurveRecord spline;
        Ent_InitRecord(DBT_CURVE, &spline);
        spline.kind = CURVE_BSPLINE;
        spline.point[0] = 1;
        spline.point[1] = 3;
        ASSERT_TRUE(Put(DBT_CURVE, SET_MAIN, 5, &spline));
        // Order 3 with 3 control points needs 3 + 3 = 6 knots. The weights come out as 1.0, 1.5
        // and 2.0; they differ, so that a reader that drops or reorders them is caught.
        BsplineRecord b{};
        b.order = 3;
        b.count = 3;
        b.rational = 1;
        for (int32_t i = 0; i < 3; ++i) {
            b.point[i] = i + 1;
            b.weight[i] = 1.0f + 0.5f * static_cast<float>(i);
        }
        // The knots are 0, 0, 0, 1, 1, 1, which clamps the curve to its first and last control
        // points. domainEnd agrees with the last knot.
        for (int32_t i = 0; i < 6; ++i) b.knot[i] = i < 3 ? 0.0 : 1.0;
        b.domainEnd = 1.0;
        ASSERT_TRUE(Put(DBT_ENGINE_CURVE, SET_MAIN, 5, &b));
        CurveMeshSegmentsRecord m{};
        m.word[0] = 3;
        m.end[0] = 0.25f;
        m.word[1] = 5;
        m.bias[1] = 2.0f;
        m.end[1] = 1.0f;
        ASSERT_TRUE(Put(DBT_CURVE_MESH_SEGMENTS, SET_MAIN, 1, &m));

        // Surface 1 is built on curves 1 to 4. It is also the surface that the boundary's mapping,
        // its underlying list and volume 1 refer to below, so its ID must stay 1.
        SurfaceRecord s;
        Ent_InitRecord(DBT_SURFACE, &s);
        s.kind = SURF_COONS;
        for (int32_t k = 0; k < 4; ++k) s.curve[k] = k + 1;
        s.reversed[2] = 1;
        s.divisionsS = 6;
        s.meshSize = 0.25f;
        s.meshApproach = 2;
        ASSERT_TRUE(Put(DBT_SURFACE, SET_MAIN, 1, &s));
        // The hard points carry the ID of the surface they belong to. Point 6 is the one point
        // that none of the curves uses.
        HardPointsRecord hp{};
        hp.point[0] = 6;
        ASSERT_TRUE(Put(DBT_HARD_POINTS, SET_MAIN, 1, &hp));
        // A boundary surface is also split in two: this record has the kind and colour, and the
        // DBT_BOUNDARY record with the same ID 2 has the outline. Colour 22 is what shows later
        // that the surface record was restored and not made up from defaults.
        SurfaceRecord bs;
        Ent_InitRecord(DBT_SURFACE, &bs);
        bs.kind = SURF_BOUNDARY;
        bs.color = 22;
        ASSERT_TRUE(Put(DBT_SURFACE, SET_MAIN, 2, &bs));
        BoundaryRecord br{};
        for (int32_t k = 0; k < 4; ++k) br.curve[k] = k + 1;
        br.curve[160] = 3;  // beyond the older layouts' 150 slots
        // The first and last flags sit on slots 0 and 3, which makes curves 1 to 4 one loop.
        br.curveFlags[0] = BND_LOOP_FIRST;
        br.curveFlags[3] = BND_LOOP_LAST;
        br.planeNormal[2] = 1.0;
        br.mappingSurface = 1;
        ASSERT_TRUE(Put(DBT_BOUNDARY, SET_MAIN, 2, &br));
        // For this type the set number is the ID of the boundary surface, here 2, and the entry
        // names surface 1 as lying under it.
        BoundarySurfaceEntry under{1};
        ASSERT_TRUE(Put(DBT_BOUNDARY_SURFACES, 2, 1, &under));

        VolumeRecord v;
        Ent_InitRecord(DBT_VOLUME, &v);
        v.surface[0] = 1;
        v.faceOrient[0][2] = 1;
        v.color = 5;
        ASSERT_TRUE(Put(DBT_VOLUME, SET_MAIN, 1, &v));
        // Volumes and solids share the IDs of DBT_SOLID_VOLUME, and the first number of the entry
        // tells the owner: 6 for volume 1 here, 39 for solid 2 below. That is why the solid cannot
        // take ID 1, since its entry would replace the volume's.
        const SolidVolumeEntry e{6, 0};
        ASSERT_TRUE(Put(DBT_SOLID_VOLUME, SET_MAIN, 1, &e));

        SolidRecord solid;
        Ent_InitRecord(DBT_SOLID, &solid);
        solid.color = 7;
        std::snprintf(solid.title, sizeof solid.title, "%s", "Bracket");
        ASSERT_TRUE(Put(DBT_SOLID, SET_MAIN, 2, &solid));
        const SolidVolumeEntry se{39, 0};
        ASSERT_TRUE(Put(DBT_SOLID_VOLUME, SET_MAIN, 2, &se));
        // The empty line in the middle and the line feed at the end are the parts that a
        // line-by-line copy loses most easily.
        ASSERT_TRUE(PutBody(2, "**ABC\n\nline two\n"));

        ViewRecord view;
        View_InitDefault(&view, 0);
        std::snprintf(view.title, sizeof view.title, "%s", "Front");
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 4, &view));

        TextRecord t;
        Ent_InitRecord(DBT_TEXT, &t);
        // The text holds a CR LF of its own, so the file has to keep a line break inside a value
        // apart from the line end that closes it.
        std::snprintf(t.text, sizeof t.text, "%s", "A\r\nB");
        t.origin[0] = 1.25;
        t.drawBorder = 1;
        ASSERT_TRUE(Put(DBT_TEXT, SET_MAIN, 1, &t));

        GroupRecord g;
        Ent_InitRecord(DBT_GROUP, &g);
        std::snprintf(g.title, sizeof g.title, "%s", "Left side");
        g.planeOn[1] = 1;
        g.planeNormal[1][0] = 1.0;
        // ruleSet maps a rule code to the set number under which DBT_GROUP_RULE keeps that code's
        // ranges, and 0 means the code has no ranges. The node rule therefore points at set 1 (r1
        // and r2) and code 60 at set 2 (r3).
        g.ruleSet[GRULE_NODE_ID] = 1;
        g.ruleSet[60] = 2;  // a code the 4.x layouts do not carry
        // listSet works the same way for the ID lists: the node category uses list 1 and the
        // contact category list 2, both filled below.
        g.listSet[GCAT_NODE] = 1;
        g.listSet[GCAT_CONTACT] = 2;
        ASSERT_TRUE(Put(DBT_GROUP, SET_MAIN, 3, &g));
        const IdRangeRecord r1{1, 10, 1, 1, 0};
        // The mode of -1 excludes. It stands second in its set, so reading it back also proves
        // that the order and the count of the ranges survive.
        const IdRangeRecord r2{4, 0, 1, -1, 0};
        ASSERT_TRUE(Put(DBT_GROUP_RULE, 1, 1, &r1));
        ASSERT_TRUE(Put(DBT_GROUP_RULE, 1, 2, &r2));
        const IdRangeRecord r3{2, 5, 1, 1, 0};
        ASSERT_TRUE(Put(DBT_GROUP_RULE, 2, 1, &r3));
        // The list has gaps on purpose: 17 must be found again and 4 must not, which a list
        // flattened into one range 1 to 17 would fail.
        for (int32_t n : {1, 2, 3, 5, 17}) ASSERT_TRUE(IdList_Add(DBT_GROUP_LIST, 1, n));
        ASSERT_TRUE(IdList_Add(DBT_GROUP_LIST, 2, 1));

        OutputFormatRecord f;
        Ent_InitRecord(DBT_OUTPUT_FORMAT, &f);
        std::snprintf(f.title, sizeof f.title, "%s", "Nodes");
        std::snprintf(f.line[2], sizeof f.line[2], "%s", "ID  X  Y");
        f.title1Blank = 1;
        ASSERT_TRUE(Put(DBT_OUTPUT_FORMAT, SET_MAIN, 2, &f));
        OutputSetRecord os;
        Ent_InitRecord(DBT_OUTPUT_SET, &os);
        os.value = 12.5;
        os.analysisType = 2;
        std::snprintf(os.title, sizeof os.title, "%s", "Mode 1");
        std::snprintf(os.notes, sizeof os.notes, "%s", "first\r\nsecond");
        ASSERT_TRUE(Put(DBT_OUTPUT_SET, SET_MAIN, 1, &os));
        OutputVectorRecord ov;
        Ent_InitRecord(DBT_OUTPUT_VECTOR, &ov);
        // The vector does not hold its values. It names data set 40, and the values are
        // DBT_OUTPUT_DATA records in that set with the node ID as their record ID.
        ov.dataSet = 40;
        ov.entityKind = OUT_KIND_NODAL;
        ov.outputType = OTYPE_DISPLACEMENT;
        ov.component[0] = 2;
        ov.minValue = -1.0f;
        ov.maxValue = 3.0f;
        ov.absMax = 3.0f;
        ov.compLayout = 1;
        std::snprintf(ov.title, sizeof ov.title, "%s", "Total");
        ASSERT_TRUE(Put(DBT_OUTPUT_VECTOR, 1, 1, &ov));
        // The value is half the node ID, so node 4 must give 2.0 after the read.
        for (int32_t n = 1; n <= 5; ++n) {
            const OutputDataRecord d{0.5f * static_cast<float>(n)};
            ASSERT_TRUE(Put(DBT_OUTPUT_DATA, 40, n, &d));
        }
        // The data went in under set 40 directly, not through the output store's calls, so the
        // header is set by hand to agree with the highest number in use.
        Db_Header()->highestOutputSet = 40;

        NotesRecord note{};
        std::snprintf(note.text, sizeof note.text, "%s", "Made for\r\nthe tests");
        // The length counts the terminating zero: 8 characters, CR LF and 9 characters make 19, so
        // 20 is stored.
        note.length = static_cast<int32_t>(std::strlen(note.text) + 1);
        ASSERT_TRUE(Put(DBT_NOTES_T, NOTES_SET_MODEL, 1, &note));
        DesignOptRecord d{};
        d.kind = OPT_KIND_VARIABLE;
        d.attribute = 3;
        d.varProperty = 1;
        d.varMin = 0.001;
        d.varMax = 0.1;
        d.percent = 1;
        ASSERT_TRUE(Put(DBT_DESIGN_OPT, SET_MAIN, 1, &d));
        // Types 109 and 111 are handled as raw bytes in buffers of the registered record size.
        // Here the integers 0 to 49 fill bytes 0 to 199, and the test reads the last of them at
        // byte 4 * 49 = 196.
        std::vector<uint8_t> tmg(static_cast<size_t>(Db_RecordSize(109)), 0);
        for (int32_t i = 0; i < 50; ++i) std::memcpy(tmg.data() + 4 * i, &i, 4);
        ASSERT_TRUE(Put(109, 2, 7, tmg.data()));
        // One double at byte 72 and one byte at 88 + 84 = 172 are set and everything else stays
        // zero. The same two offsets are read back later, so they have to be changed together.
        // memcpy avoids any demand on alignment.
        std::vector<uint8_t> tmg2(static_cast<size_t>(Db_RecordSize(111)), 0);
        const double real = 2.75;
        std::memcpy(tmg2.data() + 72, &real, sizeof real);
        tmg2[88 + 84] = 9;
        ASSERT_TRUE(Put(111, 1, 1, tmg2.data()));
    }

    // Closes the current model, then opens the one at path. It uses EXPECT because a gtest ASSERT
    // cannot be used in a function that returns a value, so a failed open is recorded and the test
    // goes on.
    std::string Open(const std::string& path)
    {
        ModelDirect_Close(false);
        DbCacheSettings s;
        EXPECT_TRUE(ModelDirect_Open(path.c_str(), &s));
        return path;
    }

    // The body stream of a solid of the first engine.
    static bool PutBody(int32_t solidId, const std::string& bytes)
    {
        char name[40];
        Kernel_BodyStreamName(solidId, 0, name, sizeof name);
        CfbStream* stream = nullptr;
        if (Db_OpenStream(false, Db_ModelStorage(), name, &stream) != CFB_OK) return false;
        // Cutting the stream to zero first keeps the tail of a longer earlier body from staying
        // behind a shorter new one. The stream is closed below whether or not the write worked.
        const bool ok =
            Cfb_SetStreamSize(stream, 0) == CFB_OK && Cfb_WriteStream(stream, 0, bytes.data(), bytes.size()) == CFB_OK;
        Cfb_CloseStream(stream);
        return ok;
    }
    static std::string GetBody(int32_t solidId)
    {
        char name[40];
        Kernel_BodyStreamName(solidId, 0, name, sizeof name);
        CfbStream* stream = nullptr;
        if (Db_OpenStream(true, Db_ModelStorage(), name, &stream) != CFB_OK) return "<none>";
        uint64_t size = 0;
        Cfb_GetStreamSize(stream, &size);
        std::string bytes(size, '\0');
        size_t got = 0;
        Cfb_ReadStream(stream, 0, bytes.data(), bytes.size(), &got);
        Cfb_CloseStream(stream);
        // Cut to the bytes really read, so a short read shows as a different body and not as one
        // padded with zeros.
        bytes.resize(got);
        return bytes;
    }

    // Reads all the bytes of a record into rec, which must therefore have room for the full
    // registered size.
    static bool GetWhole(int32_t type, int32_t set, int32_t id, void* rec)
    {
        return Db_ReadBytes(type, id, rec, DB_ALL_RECORD, set);
    }

    // Counts by walking: it seeks the first ID at or after 1, then the next one after each hit,
    // and stops as soon as the returned ID falls outside 1 to ID_MAX. A set without records gives
    // 0.
    static int32_t CountRecords(int32_t type, int32_t set)
    {
        int32_t n = 0;
        for (int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, 1, 1); id >= 1 && id <= ID_MAX;
             id = Db_NextId(0, type, DB_SEEK_NEXT, set, id, 1))
            ++n;
        return n;
    }
};

// Checks that a neutral file is stable: the model is written as file 1, file 1 is read and written
// as file 2, and file 2 is read and written as file 3. Files 2 and 3 must be equal byte for byte.
// File 1 is left out of the comparison because it comes from the full model, parts of which the
// older layouts cannot hold.
TEST_F(NeutralModelTest, WholeModelWritesTheSameFileAfterReadingItInEveryVersionAndForm)
{
    BuildWholeModel();
    ModelDirect_Save();
    const std::string original = dir + "/model.mod";
    for (double version : {7.1, 7.0, 6.0, 5.0, 4.5, 4.4, 4.1}) {
        for (bool binary : {false, true}) {
            // std::to_string prints six decimals, so the first text file is named w7.100000t.1.
            // The letter at the end keeps the text and binary files of a version apart.
            const std::string tag = "w" + std::to_string(version) + (binary ? "b" : "t");
            SCOPED_TRACE(tag);
            // The passes of the round before left a read-in model open, so each round has to start
            // again from the saved one.
            Open(original);
            ASSERT_TRUE(Write(File(tag + ".1"), version, binary));
            for (int pass = 2; pass <= 3; ++pass) {
                FreshModel();
                ASSERT_TRUE(Read(File(tag + "." + std::to_string(pass - 1))));
                ASSERT_TRUE(Write(File(tag + "." + std::to_string(pass)), version, binary));
            }
            // Notes are added to those of the model: the first read of a fresh model gives the same text.
            EXPECT_EQ(Bytes(File(tag + ".2")), Bytes(File(tag + ".3")));
        }
    }
}

// Writes the whole model in the current version, reads it into an empty one and compares chosen
// values from each kind with what BuildWholeModel stored, once as text and once as binary.
TEST_F(NeutralModelTest, CurrentVersionCarriesEveryKindIntoAnEmptyModel)
{
    BuildWholeModel();
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary);
        const std::string path = File(binary ? "all.bin" : "all.neu");
        ModelDirect_Save();
        const std::string original = dir + "/model.mod";
        Open(original);
        ASSERT_TRUE(Write(path, 7.1, binary));
        FreshModel();
        ASSERT_TRUE(Read(path));

        PointRecord p;
        ASSERT_TRUE(Get(DBT_POINT, SET_MAIN, 4, &p));
        EXPECT_EQ(p.y, 8.0);
        EXPECT_EQ(p.meshSize, 0.5);
        CurveRecord c;
        ASSERT_TRUE(Get(DBT_CURVE, SET_MAIN, 2, &c));
        EXPECT_EQ(c.point[1], 3);
        EXPECT_EQ(c.meshBias, 1.5f);
        EXPECT_EQ(c.releaseB[2], 1);
        BsplineRecord b;
        ASSERT_TRUE(Get(DBT_ENGINE_CURVE, SET_MAIN, 5, &b));
        EXPECT_EQ(b.count, 3);
        EXPECT_EQ(b.knot[4], 1.0);
        EXPECT_EQ(b.weight[2], 2.0f);
        EXPECT_EQ(b.rational, 1);
        CurveMeshSegmentsRecord m;
        ASSERT_TRUE(Get(DBT_CURVE_MESH_SEGMENTS, SET_MAIN, 1, &m));
        EXPECT_EQ(m.word[1], 5);
        EXPECT_EQ(m.end[1], 1.0f);
        SurfaceRecord s;
        ASSERT_TRUE(Get(DBT_SURFACE, SET_MAIN, 1, &s));
        EXPECT_EQ(s.curve[3], 4);
        EXPECT_EQ(s.reversed[2], 1);
        EXPECT_EQ(s.meshSize, 0.25f);
        HardPointsRecord hp;
        ASSERT_TRUE(Get(DBT_HARD_POINTS, SET_MAIN, 1, &hp));
        EXPECT_EQ(hp.point[0], 6);
        BoundaryRecord br;
        ASSERT_TRUE(Get(DBT_BOUNDARY, SET_MAIN, 2, &br));
        EXPECT_EQ(br.curve[160], 3);
        EXPECT_EQ(br.curveFlags[3], BND_LOOP_LAST);
        EXPECT_EQ(br.planeNormal[2], 1.0);
        BoundarySurfaceEntry under;
        ASSERT_TRUE(Get(DBT_BOUNDARY_SURFACES, 2, 1, &under));
        EXPECT_EQ(under.surface, 1);
        SolidRecord solid;
        ASSERT_TRUE(Get(DBT_SOLID, SET_MAIN, 2, &solid));
        EXPECT_STREQ(solid.title, "Bracket");
        EXPECT_EQ(GetBody(2), "**ABC\n\nline two\n");
        // Without an engine library beside the program the read says so; with one the engine is
        // loaded and the body still waits in its stream.
        EXPECT_TRUE(Printed("Unable to Load Solids Module") || Kernel_EngineEntry(0, 1) != nullptr);
        ViewRecord view;
        ASSERT_TRUE(GetWhole(DBT_VIEW, SET_MAIN, 4, &view));
        EXPECT_STREQ(view.title, "Front");
        TextRecord t;
        ASSERT_TRUE(Get(DBT_TEXT, SET_MAIN, 1, &t));
        EXPECT_STREQ(t.text, "A\r\nB");
        EXPECT_EQ(t.origin[0], 1.25);

        GroupRecord g;
        ASSERT_TRUE(Get(DBT_GROUP, SET_MAIN, 3, &g));
        EXPECT_STREQ(g.title, "Left side");
        EXPECT_EQ(g.planeNormal[1][0], 1.0);
        // Only a set number other than 0 is required, since the reader may number the rule sets in
        // its own way. The lookup below follows whatever number it gave. The node list is checked
        // in the same way.
        ASSERT_NE(g.ruleSet[GRULE_NODE_ID], 0);
        IdRangeRecord r;
        ASSERT_TRUE(Get(DBT_GROUP_RULE, g.ruleSet[GRULE_NODE_ID], 2, &r));
        EXPECT_EQ(r.from, 4);
        EXPECT_EQ(r.mode, -1);
        ASSERT_NE(g.listSet[GCAT_NODE], 0);
        EXPECT_TRUE(IdList_Contains(DBT_GROUP_LIST, g.listSet[GCAT_NODE], 17));
        EXPECT_FALSE(IdList_Contains(DBT_GROUP_LIST, g.listSet[GCAT_NODE], 4));

        OutputFormatRecord f;
        ASSERT_TRUE(Get(DBT_OUTPUT_FORMAT, SET_MAIN, 2, &f));
        EXPECT_STREQ(f.line[2], "ID  X  Y");
        EXPECT_EQ(f.title1Blank, 1);
        OutputSetRecord os;
        ASSERT_TRUE(Get(DBT_OUTPUT_SET, SET_MAIN, 1, &os));
        EXPECT_EQ(os.value, 12.5);
        EXPECT_STREQ(os.notes, "first\r\nsecond");
        OutputVectorRecord ov;
        ASSERT_TRUE(Get(DBT_OUTPUT_VECTOR, 1, 1, &ov));
        EXPECT_STREQ(ov.title, "Total");
        EXPECT_EQ(ov.component[0], 2);
        float value = 0;
        // The values are reached through the data set that the vector names now, not through 40,
        // because the read may have given it another number. The count after it makes sure no
        // values were added or lost.
        ASSERT_TRUE(Out_GetValue(ov.dataSet, 4, &value));
        EXPECT_EQ(value, 2.0f);
        EXPECT_EQ(CountRecords(DBT_OUTPUT_DATA, ov.dataSet), 5);

        NotesRecord note;
        ASSERT_TRUE(Get(DBT_NOTES_T, NOTES_SET_MODEL, 1, &note));
        EXPECT_STREQ(note.text, "Made for\r\nthe tests");
        DesignOptRecord d;
        ASSERT_TRUE(Get(DBT_DESIGN_OPT, SET_MAIN, 1, &d));
        EXPECT_EQ(d.varMax, 0.1);
        EXPECT_EQ(d.percent, 1);
        std::vector<uint8_t> tmg(static_cast<size_t>(Db_RecordSize(109)));
        ASSERT_TRUE(GetWhole(109, 2, 7, tmg.data()));
        int32_t last = 0;
        std::memcpy(&last, tmg.data() + 4 * 49, 4);
        EXPECT_EQ(last, 49);
        std::vector<uint8_t> tmg2(static_cast<size_t>(Db_RecordSize(111)));
        ASSERT_TRUE(GetWhole(111, 1, 1, tmg2.data()));
        double real = 0;
        std::memcpy(&real, tmg2.data() + 72, sizeof real);
        EXPECT_EQ(real, 2.75);
        EXPECT_EQ(tmg2[88 + 84], 9);
    }
}

// What each older layout leaves out of the file.
TEST_F(NeutralModelTest, OlderVersionsLeaveOutWhatTheirLayoutsCannotCarry)
{
    // The version is the only thing that changes between the cases, and each case writes text.
    // What is missing after the read was therefore left out by that version's layout or not
    // restored from it.
    BuildWholeModel();
    ModelDirect_Save();
    const std::string original = dir + "/model.mod";
    // Read down the columns for the limits among the versions tried: the underlying surfaces and
    // slot 161 need 7.1, the thermal records 7.0, the contact list 6.0, and rule code 60 and the
    // notes 5.0. farCurve is the expected curve ID, so 0 stands for an empty slot.
    struct Case {
        double version;
        bool underlying;   // the boundary surface's list of underlying surfaces comes back
        int32_t farCurve;  // boundary curve slot 161 after the read
        bool rule60;       // group rule code 60 comes back
        bool contactList;  // group list of category 22 comes back
        bool notes;
        bool tmg;
    } cases[] = {
        {7.1, true, 3, true, true, true, true},      {7.0, false, 0, true, true, true, true},
        {6.0, false, 0, true, true, true, false},    {5.0, false, 0, true, false, true, false},
        {4.5, false, 0, false, false, false, false}, {4.1, false, 0, false, false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.version);
        Open(original);
        const std::string path = File("old" + std::to_string(k.version) + ".neu");
        ASSERT_TRUE(Write(path, k.version, false));
        FreshModel();
        ASSERT_TRUE(Read(path));
        // Before 5.0 the boundary travels in its own block and is made a boundary surface again.
        SurfaceRecord s;
        ASSERT_TRUE(Get(DBT_SURFACE, SET_MAIN, 2, &s));
        EXPECT_EQ(s.kind, SURF_BOUNDARY);
        EXPECT_EQ(s.color, 22);
        BoundaryRecord br{};
        ASSERT_TRUE(Get(DBT_BOUNDARY, SET_MAIN, 2, &br));
        // Slot 4 lies within every layout's room, so it must hold its curve in each version, while
        // slot 161 depends on the case.
        EXPECT_EQ(br.curve[3], 4);
        EXPECT_EQ(br.curve[160], k.farCurve);
        EXPECT_EQ(Db_RecordExists(DBT_BOUNDARY_SURFACES, 2, 1), k.underlying);
        GroupRecord g;
        ASSERT_TRUE(Get(DBT_GROUP, SET_MAIN, 3, &g));
        EXPECT_EQ(g.ruleSet[60] != 0, k.rule60);
        EXPECT_EQ(g.listSet[GCAT_CONTACT] != 0, k.contactList);
        // The node rule has to survive in every version. This shows that a missing code 60 was
        // dropped by itself and not together with all the group's rules.
        EXPECT_NE(g.ruleSet[GRULE_NODE_ID], 0);
        EXPECT_EQ(CountRecords(DBT_NOTES_T, NOTES_SET_MODEL) > 0, k.notes);
        EXPECT_EQ(CountRecords(109, 2) > 0, k.tmg);
        // The volume always comes back with its solid/volume entry.
        VolumeRecord v;
        ASSERT_TRUE(Get(DBT_VOLUME, SET_MAIN, 1, &v));
        EXPECT_EQ(v.faceOrient[0][2], 1);
        SolidVolumeEntry e{};
        ASSERT_TRUE(Get(DBT_SOLID_VOLUME, SET_MAIN, 1, &e));
        EXPECT_EQ(e.ownerType, 6);
        // The blocks after the views are read in every version (a 4.1 view is shorter by its
        // layer list: its reader must end on its own last line).
        EXPECT_TRUE(Db_RecordExists(DBT_VIEW, SET_MAIN, 4));
        // Function 4 is not stored by BuildWholeModel itself but comes with the analysis model
        // from BuildModel.
        EXPECT_TRUE(Db_RecordExists(DBT_FUNCTION, SET_MAIN, 4));
    }
}

// A large body with long and empty lines and every byte value comes back byte for byte; a body
// whose stated length is beyond the file stores nothing and leaves the records after it readable.
TEST_F(NeutralModelTest, SolidBodiesTravelByteExact)
{
    std::string body;
    // Lines are added until the body reaches 1 MiB. Every seventh line has 5000 characters and the
    // others i % 50, so i = 50 gives an empty one; every fifth line is followed by an extra empty
    // line.
    for (int32_t i = 0; body.size() < (1u << 20); ++i) {
        body += std::string(static_cast<size_t>(i % 7 == 0 ? 5000 : i % 50), static_cast<char>('A' + i % 26));
        body += i % 5 == 0 ? "\n\n" : "\n";
        // Control and high bytes with a lone carriage return. The length 4 is given explicitly,
        // and no line feed follows them, so they run into the start of the next line.
        if (i % 97 == 0) body += std::string("\x01\x7f\xff\r", 4);
    }
    // Ending without a line feed makes sure that the line end the file needs before its end marker
    // is not taken into the body.
    body += "no final line feed";
    SolidRecord solid;
    Ent_InitRecord(DBT_SOLID, &solid);
    ASSERT_TRUE(Put(DBT_SOLID, SET_MAIN, 5, &solid));
    const SolidVolumeEntry se{39, 0};
    ASSERT_TRUE(Put(DBT_SOLID_VOLUME, SET_MAIN, 5, &se));
    ASSERT_TRUE(PutBody(5, body));
    PointRecord p;
    Ent_InitRecord(DBT_POINT, &p);
    ASSERT_TRUE(Put(DBT_POINT, SET_MAIN, 1, &p));
    ModelDirect_Save();
    const std::string original = dir + "/model.mod";
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary);
        Open(original);
        const std::string path = File(binary ? "body.bin" : "body.neu");
        ASSERT_TRUE(Write(path, 7.1, binary));
        FreshModel();
        ASSERT_TRUE(Read(path));
        EXPECT_EQ(GetBody(5), body);
        EXPECT_TRUE(Db_RecordExists(DBT_SOLID, SET_MAIN, 5));
        // Without an engine library beside the program the read says so; with one the engine is
        // loaded and the body still waits in its stream.
        EXPECT_TRUE(Printed("Unable to Load Solids Module") || Kernel_EngineEntry(0, 1) != nullptr);
    }
    // A lying length: the solid stays without its body; the text reader finds the end marker.
    const std::string lying = File("lying.neu");
    // Solid 9 claims 999999999 bytes but has one short line before the end marker. The block after
    // it holds point 3, whose z of 3 can only be right if the reader found its place again.
    WriteText(lying, "   -1\n   100\nx\n7.1\n   -1\n   -1\n   573\n9,0,0,0,0,39,0\n>>> Begin Solid Transmit >>>\n"
                     "T\n999999999\nbody line\n<<< End Solid Transmit <<<\n   -1\n"
                     "   -1\n   570\n3,0,0,0,0,0,0.,0\n1.,2.,3.\n   -1\n");
    FreshModel();
    ASSERT_TRUE(Read(lying));
    EXPECT_TRUE(Db_RecordExists(DBT_SOLID, SET_MAIN, 9));
    // No stream at all may exist, not even an empty or partly filled one.
    EXPECT_EQ(GetBody(9), "<none>");
    ASSERT_TRUE(Get(DBT_POINT, SET_MAIN, 3, &p));
    EXPECT_EQ(p.z, 3.0);

    // A file with CR LF line ends may count the body's line feeds folded, as this program's
    // writer does (6 for "ab\ncd\n", then no more line end), or as the bytes they take in the file,
    // as the old-version converters do (8, then always one more line end); either way the same
    // body comes back. Where a small body fits both readings, the file's version decides.
    const struct {
        const char* version;
        const char* count;
        const char* bodyLines;
        const char* body;
    } counts[] = {{"7.1", "6", "ab\r\ncd\r\n", "ab\ncd\n"},     {"6.", "8", "ab\r\ncd\r\n\r\n", "ab\ncd\n"},
                  {"7.1", "8", "ab\r\ncd\r\n\r\n", "ab\ncd\n"},  {"7.1", "5", "ab\r\ncd\r\n", "ab\ncd"},
                  {"6.", "6", "ab\r\ncd\r\n", "ab\ncd"},          {"6.", "2", "x\r\r\n", "x\r"},
                  {"7.1", "3", "x\r\n\r\n", "x\n\n"},             {"6.", "3", "x\r\n\r\n", "x\n"}};
    for (const auto& k : counts) {
        SCOPED_TRACE(std::string(k.version) + " " + k.count + " " + k.body);
        const std::string crlf = File("crlf.neu");
        WriteText(crlf, std::string("   -1\r\n   100\r\nx\r\n") + k.version +
                             "\r\n   -1\r\n   -1\r\n   573\r\n"
                             "9,0,0,0,0,39,0\r\n>>> Begin Solid Transmit >>>\r\nT\r\n" +
                             k.count + ",\r\n" + k.bodyLines + "<<< End Solid Transmit <<<\r\n   -1\r\n");
        // Every row reads solid 9 again, so without a fresh model a body left by the row before
        // could pass for this one's.
        FreshModel();
        ASSERT_TRUE(Read(crlf));
        EXPECT_EQ(GetBody(9), k.body);
    }
}

// The model already has output sets 1 to 12. The file numbers its own sets -1 and -2, and the read
// must place them at 13 and 14 and attach each vector to the set its negative number refers to.
TEST_F(NeutralModelTest, ResultsReadAddsSetsAfterTheModelsHighest)
{
    for (int32_t set = 1; set <= 12; ++set) {
        OutputSetRecord os;
        Ent_InitRecord(DBT_OUTPUT_SET, &os);
        ASSERT_TRUE(Put(DBT_OUTPUT_SET, SET_MAIN, set, &os));
    }
    const std::string path = File("results.neu");
    // Block 450 gives the two sets and block 451 one vector for each. The third number of a
    // vector's first line is its new-record flag, 1 for set -1 and 0 for set -2. The values follow
    // as pairs of ID and value, ended by the ID -1.
    WriteText(path, "   -1\n   100\nresults\n7.1\n   -1\n"
                    "   -1\n   450\n-1\nFirst\n2,4\n0.5\n1\n<NULL>\n-2\nSecond\n2,4\n1.5\n1\n<NULL>\n   -1\n"
                    "   -1\n   451\n-1,1,1\nTotal Translation\n0.,2.,2.\n0,0,0,0,0,0,0,0,0,0\n0,0,0,0,0,0,0,0,0,0\n"
                    "1,2,1,7\n0,0,1\n1,1.\n2,2.\n-1,0.\n"
                    "-2,1,0\nTotal Translation\n0.,0.,0.\n0,0,0,0,0,0,0,0,0,0\n0,0,0,0,0,0,0,0,0,0\n"
                    "1,2,1,7\n0,0,1\n1,5.\n-1,0.\n"
                    "   -1\n");
    ASSERT_TRUE(Neu_Read(path.c_str(), true, 0, false));
    OutputSetRecord os;
    ASSERT_TRUE(Get(DBT_OUTPUT_SET, SET_MAIN, 13, &os));
    EXPECT_STREQ(os.title, "First");
    ASSERT_TRUE(Get(DBT_OUTPUT_SET, SET_MAIN, 14, &os));
    EXPECT_EQ(os.value, 1.5);
    float value = 0;
    // The data set number is looked up by set and vector, and 0 means there is no such vector. It
    // must be ruled out before a value is asked for.
    const int32_t first = Out_GetVectorDataSet(13, 1);
    ASSERT_NE(first, 0);
    ASSERT_TRUE(Out_GetValue(first, 2, &value));
    EXPECT_EQ(value, 2.0f);
    // The vector added to by a clear new-record flag was made and finished by the cleanup.
    const int32_t second = Out_GetVectorDataSet(14, 1);
    ASSERT_NE(second, 0);
    ASSERT_TRUE(Out_GetValue(second, 1, &value));
    EXPECT_EQ(value, 5.0f);
    OutputVectorRecord ov;
    ASSERT_TRUE(Out_ReadVector(14, 1, &ov));
    // The file states 0 for all of this vector's limits, so a maximum of 5 must have been worked
    // out from the values that were read.
    EXPECT_EQ(ov.maxValue, 5.0f);
    // The vectors must use the two sets of block 450 and not add a set of their own.
    EXPECT_FALSE(Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, 15));
}

// Builds a 4.5 file by hand and checks what its older blocks turn into: separate boundaries become
// boundary surfaces, a volume gains its solid/volume entry, and the former group rule codes are
// mapped to the present ones.
TEST_F(NeutralModelTest, OldLayoutsAreConverted)
{
    // A 4.5 file: surface 1, a boundary whose ID is that surface's and one with a free ID, a
    // volume; block 8 groups in the former rule codes.
    std::string file = "   -1\n   100\nold\n4.5\n   -1\n   -1\n   472\n1,0,3,1,4,4\n0,0,0,0,0,0\n1,2,3,4,0,0\n   -1\n";
    file += "   -1\n   474\n";
    // Both boundaries have colour 9 and layer 2 on their first line. Then come three vector lines,
    // 6 * 25 = 150 zeros, and 15 lines of 10 curve slots, of which the first three name curves 1
    // to 3. The line counts must match the layout exactly, or the second boundary would be read
    // from the wrong place.
    for (int32_t id : {1, 5}) {
        file += std::to_string(id) + ",9,0,2,0,0,0.\n";
        for (int32_t i = 0; i < 3; ++i) file += "0.,0.,1.\n";
        for (int32_t i = 0; i < 6; ++i) file += "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n";
        file += "1,2,3,0,0,0,0,0,0,0\n";
        for (int32_t i = 1; i < 15; ++i) file += "0,0,0,0,0,0,0,0,0,0\n";
    }
    // The second line gives three orientation values for each of six faces. The single 1 is the
    // last of the 18, index 5 * 3 + 2 = 17, and must arrive in faceOrient[5][2].
    file += "   -1\n   -1\n   473\n3,7,0,1\n0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1\n1,0,0,0,0,0\n   -1\n";
    // In the four rule lines the fourth number is the old code and the last one is 1 to include or
    // 0 to exclude. So "5,9,1,1,0" is old code 1, from 5 to 9, excluding, and has to come back
    // with mode -1. Old code 10 has no counterpart and must only give the message checked at the
    // end.
    file += "   -1\n   8\n4\nOld group\n4\n9,11,1,7,1\n5,9,1,1,0\n1,1,1,10,1\n0,0,0,22,1\n   -1\n";
    const std::string path = File("old.neu");
    WriteText(path, file);
    ASSERT_TRUE(Read(path));
    SurfaceRecord s;
    ASSERT_TRUE(Get(DBT_SURFACE, SET_MAIN, 5, &s));
    EXPECT_EQ(s.kind, SURF_BOUNDARY);
    EXPECT_EQ(s.color, 9);
    EXPECT_EQ(s.layer, 2);
    // Boundary 1 collides with surface 1: it becomes the first free surface ID, 2.
    ASSERT_TRUE(Get(DBT_SURFACE, SET_MAIN, 2, &s));
    EXPECT_EQ(s.kind, SURF_BOUNDARY);
    BoundaryRecord b;
    ASSERT_TRUE(Get(DBT_BOUNDARY, SET_MAIN, 2, &b));
    EXPECT_EQ(b.curve[2], 3);
    ASSERT_TRUE(Get(DBT_SURFACE, SET_MAIN, 1, &s));
    EXPECT_EQ(s.kind, SURF_COONS);
    // The converted boundaries belong in SET_MAIN, so one found under set ID_MAX would be a
    // leftover of the conversion.
    EXPECT_FALSE(Db_RecordExists(DBT_BOUNDARY, ID_MAX, 1));
    VolumeRecord v;
    ASSERT_TRUE(Get(DBT_VOLUME, SET_MAIN, 3, &v));
    EXPECT_EQ(v.faceOrient[5][2], 1);
    SolidVolumeEntry e{};
    ASSERT_TRUE(Get(DBT_SOLID_VOLUME, SET_MAIN, 3, &e));
    EXPECT_EQ(e.ownerType, 6);

    GroupRecord g;
    ASSERT_TRUE(Get(DBT_GROUP, SET_MAIN, 4, &g));
    EXPECT_EQ(g.evalFlags, GRP_EVAL_PENDING);
    // Old code 7, types 9 to 11: element types 11, 17 and 18 as three ranges of rule 24.
    ASSERT_NE(g.ruleSet[GRULE_ELEM_TYPE], 0);
    EXPECT_EQ(CountRecords(DBT_GROUP_RULE, g.ruleSet[GRULE_ELEM_TYPE]), 3);
    IdRangeRecord r;
    ASSERT_TRUE(Get(DBT_GROUP_RULE, g.ruleSet[GRULE_ELEM_TYPE], 3, &r));
    EXPECT_EQ(r.from, 18);
    // Old code 1 is rule 17 with an excluding mode; old code 22 gives all loads of both kinds.
    ASSERT_TRUE(Get(DBT_GROUP_RULE, g.ruleSet[GRULE_NODE_ID], 1, &r));
    EXPECT_EQ(r.from, 5);
    EXPECT_EQ(r.mode, -1);
    ASSERT_TRUE(Get(DBT_GROUP_RULE, g.ruleSet[GRULE_LOAD_ELEMENTAL], 1, &r));
    EXPECT_EQ(r.to, ID_MAX);
    EXPECT_TRUE(Printed("Unable to convert Nodes by Constraint DOF"));
}

// Damaged groups: a rule code beyond the record's room drops that group and the rest of the block;
// codes 90 and 91 and categories 23 to 25 stay inside the record.
TEST_F(NeutralModelTest, GroupCodesBeyondTheRecordAreRefused)
{
    const std::string head = "   -1\n   100\ng\n7.1\n   -1\n   -1\n   408\n";
    // Makes the text of one group that has a single range, 1 to 3, under the given rule code and a
    // single entity, 2, under the given category. The lines of -1 end the lists, so each group is
    // well formed apart from the codes passed in.
    auto group = [](int32_t id, int32_t code, int32_t category) {
        std::string s = std::to_string(id) + ",0,0\nG\n0,0,0\n0,0,0,0,0.,0.\n0,0\n";
        for (int32_t p = 0; p < 6; ++p) s += "0,0\n0.,0.,0.\n0.,0.,0.\n";
        s += "90\n" + std::to_string(code) + "\n1,3,1,1\n-1,-1,-1,-1\n-1\n";
        s += "23\n" + std::to_string(category) + "\n2\n-1\n-1\n";
        return s;
    };
    const std::string path = File("g.neu");
    // Group 1 uses the highest code and category that still fit, and group 2 has code 95, which
    // does not. Group 3 is valid by itself but stands after the bad one, so it must be dropped
    // with the rest of the block.
    WriteText(path, head + group(1, 91, 25) + group(2, 95, 7) + group(3, 17, 7) + "   -1\n");
    ASSERT_TRUE(Read(path));
    GroupRecord g;
    ASSERT_TRUE(Get(DBT_GROUP, SET_MAIN, 1, &g));
    // These arrays take the codes past the named ones: code 91 lands at index 91 - 90 = 1 and
    // category 25 at index 25 - 23 = 2.
    EXPECT_NE(g.reserved360[1], 0);
    EXPECT_NE(g.reserved460[2], 0);
    EXPECT_FALSE(Db_RecordExists(DBT_GROUP, SET_MAIN, 2));
    EXPECT_FALSE(Db_RecordExists(DBT_GROUP, SET_MAIN, 3));
    EXPECT_TRUE(Printed("Error Reading"));
}

// Truncated and lying blocks end the block; nothing is stored past a record and the read finishes.
TEST_F(NeutralModelTest, DamagedBlocksEndTheirBlock)
{
    // None of the bodies has the closing -1 line, so apart from its own damage each block also
    // runs into the end of the file.
    struct Case {
        const char* body;
    } cases[] = {
        {"   -1\n   572\n1,0,7,0,0,0,0,0,0\n0,0.,0.,0.\n0,0,0,0,0\n99999\n"},  // boundary slots beyond room
        {"   -1\n   571\n1,0,4,0,0,0.,0,0,1,1\n0,0,0\n0.,0.,0.\n0.,0.,0.,0.,0.,0.\n1,2,0,0,0\n"
         "0,0,0,0,0.,1.,2,500\n900\n"},              // B-spline beyond room
        {"   -1\n   540\n1\n2000000000\n3\nabc\n"},  // notes length lying
        {"   -1\n   451\n-7,1,1\nT\n"},              // vector of a missing set
        {"   -1\n   736\n1,1\n999999\n1,2,3\n"},     // thermal count lying
        {"   -1\n   408\n1,0,0\nG\n"},               // group cut short
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.body);
        // A new model for each case keeps notes or sets from an earlier one out of the checks
        // below.
        FreshModel();
        const std::string path = File("bad.neu");
        WriteText(path, std::string("   -1\n   100\nbad\n7.1\n   -1\n") + k.body);
        // The result is not checked, because what counts is that the read returns and what it
        // leaves in the model.
        Read(path);
        // The vector in the fourth case refers to set -7, which the file never defines. The reader
        // must not make up a set for it.
        EXPECT_FALSE(Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, 1));
        NotesRecord n;
        // The notes may be kept or dropped, but if they are kept, the text must be the three
        // characters really in the file and not anything read for the stated length of 2000000000.
        if (Get(DBT_NOTES_T, NOTES_SET_MODEL, 1, &n)) EXPECT_STREQ(n.text, "abc");
    }
}

}  // namespace
