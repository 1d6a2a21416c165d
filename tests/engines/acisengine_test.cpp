// The second engine library through its exported contract: start and version, the entries it does
// not implement, the report of bodies, scale marks, part files with their IDs, bad input, the
// roll-back slots, cleanup and the body checks.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "engines/common/solid_engine.h"
#include "platform/occ/occ_files.h"
#include "platform/occ/occ.h"
#include "platform/lib/library.h"

namespace {

struct Rec {
    int32_t op, kind, handle, id;
    bool hasData;
    int32_t p0 = 0, p1 = 0;
};
struct Harness {
    std::vector<Rec> records;
    std::vector<int32_t> messages;
    std::vector<std::string> texts;  // first text argument of 11104
    int32_t next = 0;
    bool refuse = false;
};
Harness g_h;

bool Record(int32_t op, int32_t kind, int32_t handle, int32_t, int32_t* id, void* data)
{
    if (g_h.refuse) return false;
    if (op == SOLID_OP_STORE && *id == SOLID_NEW_ID) *id = ++g_h.next;
    Rec r{op, kind, handle, *id, data != nullptr};
    if (kind == SOLID_KIND_CURVE && data != nullptr) {
        r.p0 = static_cast<const SolidCurvePayload*>(data)->points[0];
        r.p1 = static_cast<const SolidCurvePayload*>(data)->points[1];
    }
    g_h.records.push_back(r);
    return true;
}
void Text(int32_t, const char*, ...) {}
void Message(int32_t, int32_t number, ...)
{
    g_h.messages.push_back(number);
    if (number == 11104) {
        va_list ap;
        va_start(ap, number);
        g_h.texts.push_back(va_arg(ap, const char*));
        va_end(ap);
    }
}

class AcisEngine : public ::testing::Test {
protected:
    LibHandle lib = nullptr;
    LibEntry e[SOLID_ENTRY_COUNT] = {};
    std::string dir;
    double header[4840 / 8] = {};

    template <class F> F Get(int32_t ord) const { return reinterpret_cast<F>(e[ord - 1]); }

    void SetUp() override
    {
        g_h = Harness{};
        char tmpl[] = "/tmp/acisengineXXXXXX";
        dir = mkdtemp(tmpl);
        lib = Lib_Load(TARKO_ACISENGINE);
        ASSERT_NE(lib, nullptr) << Lib_LastError();
        ASSERT_EQ(Lib_BindEntries(lib, e, SOLID_ENTRY_COUNT), 0);
        header[4664 / 8] = 1.0;
        Get<SolidIOFn>(SOLID_ORD_IO)(Text, Message, Record, header, (dir + "/model").c_str());
        uint8_t rollback = 1;
        ASSERT_TRUE(Get<SolidStartFn>(SOLID_ORD_START)(&rollback, 0));
        EXPECT_EQ(rollback, 1);
        Occ_Start();
        OccFile_Start();
    }
    void TearDown() override
    {
        Get<SolidEndFn>(SOLID_ORD_END)();
        OccFile_Reset();
        Occ_End();
        const std::string cmd = "rm -rf " + dir;
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << cmd;
    }

    // A part file of bodies made in this program's own kernel session.
    std::string Part(const std::vector<int32_t>& bodies, const char* name)
    {
        std::string data;
        EXPECT_EQ(
            Occ_WriteContainer(bodies.data(), static_cast<int32_t>(bodies.size()), bodies.size() > 1, false, &data),
            OCC_OK);
        const std::string path = dir + "/" + name;
        EXPECT_EQ(OccFile_WritePart(path.c_str(), OCC_FILE_FORMAT_TEXT, data, "SCH=TEST;"), OCC_FILE_OK);
        return path;
    }
    std::string BlockPart(double x = 0, double dx = 10, const char* name = "block.part")
    {
        const double c[3] = {x, 0, 0}, d[3] = {dx, 20, 30};
        int32_t body = 0;
        EXPECT_EQ(Occ_MakeBlock(c, d, &body), OCC_OK);
        return Part({body}, name);
    }
    std::vector<int32_t> LoadAll(const std::string& path, double scale = 1.0, bool expect = true)
    {
        std::vector<int32_t> bodies(SOLID_MAX_LOADED_BODIES);
        int32_t count = 0;
        EXPECT_EQ(Get<SolidLoadModelFn>(SOLID_ORD_LOAD_MODEL)(path.c_str(), 0, scale, bodies.data(), &count), expect);
        bodies.resize(static_cast<size_t>(count));
        return bodies;
    }
    int32_t Load(const std::string& path, double scale = 1.0)
    {
        const std::vector<int32_t> b = LoadAll(path, scale);
        EXPECT_EQ(b.size(), 1u);
        return b.empty() ? 0 : b[0];
    }
    bool Save(int32_t body, const char* title = nullptr, int32_t offset = 0)
    {
        return Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(body, title, offset);
    }
    std::set<int32_t> Ids(int32_t kind) const
    {
        std::set<int32_t> s;
        for (const Rec& r : g_h.records)
            if (r.kind == kind && r.op == SOLID_OP_STORE) s.insert(r.id);
        return s;
    }
    bool Check(int32_t body) { return Get<SolidCheckBodyFn>(SOLID_ORD_CHECK_BODY)(body); }
};

TEST_F(AcisEngine, BindsEveryEntryVersionAndMemory)
{
    for (int32_t k = 1; k <= SOLID_ENTRY_COUNT; ++k)
        EXPECT_EQ(reinterpret_cast<LibEntry>(Lib_Symbol(lib, Solid_EntryName(k))), e[k - 1]) << k;
    double v = 0;
    int32_t major = 0, minor = 0, point = 0;
    EXPECT_TRUE(Get<SolidVersionFn>(SOLID_ORD_VERSION)(&v, &major, &minor, &point));
    EXPECT_DOUBLE_EQ(v, 7.1);
    EXPECT_GE(major, 7);
    void* block = reinterpret_cast<void*>(1);
    EXPECT_FALSE(Get<SolidAllocFn>(SOLID_ORD_ALLOC)(-1, &block));
    EXPECT_EQ(block, nullptr);
    ASSERT_TRUE(Get<SolidAllocFn>(SOLID_ORD_ALLOC)(64, &block));
    EXPECT_TRUE(Get<SolidFreeFn>(SOLID_ORD_FREE)(block));
    EXPECT_TRUE(Get<SolidEnableJournalFn>(SOLID_ORD_ENABLE_JOURNAL)(0));
}

TEST_F(AcisEngine, EntriesWithoutImplementationReturnFalseAndChangeNothing)
{
    const int32_t body = Load(BlockPart());
    ASSERT_TRUE(Save(body));
    const size_t records = g_h.records.size(), messages = g_h.messages.size();
    const int32_t ords[] = {23, 34, 36, 37,  38,  40,  41,  44,  47,  48,  50,
                            58, 59, 84, 104, 105, 109, 117, 121, 132, 133, 134};
    ASSERT_EQ(sizeof ords / sizeof ords[0], 22u);
    // They take no notice of their arguments; called through their own type (no arguments), which
    // the sanitizer build checks at every call through a pointer.
    typedef bool (*NoArguments)();
    for (int32_t ord : ords) EXPECT_FALSE(reinterpret_cast<NoArguments>(e[ord - 1])()) << ord;
    EXPECT_FALSE(Get<SolidKillCheckpointFn>(SOLID_ORD_KILL_CHECKPOINT)(0));
    EXPECT_EQ(g_h.records.size(), records);
    EXPECT_EQ(g_h.messages.size(), messages);
    EXPECT_TRUE(Check(body));
    ASSERT_TRUE(Save(body));
    EXPECT_EQ(g_h.next, 8 + 12 + 6 + 1);
}

TEST_F(AcisEngine, ReportOfABody)
{
    const int32_t body = Load(BlockPart());
    ASSERT_TRUE(Check(body));
    ASSERT_TRUE(Save(body, "Block"));
    // Vertices, edges, faces, then the body; straight edges name their end points.
    ASSERT_EQ(g_h.records.size(), 27u);
    for (size_t i = 0; i < g_h.records.size(); ++i) {
        const int32_t want = i < 8    ? SOLID_KIND_POINT
                             : i < 20 ? SOLID_KIND_CURVE
                             : i < 26 ? SOLID_KIND_SURFACE
                                      : SOLID_KIND_SOLID;
        EXPECT_EQ(g_h.records[i].kind, want) << i;
    }
    const std::set<int32_t> points = Ids(SOLID_KIND_POINT);
    for (const Rec& r : g_h.records)
        if (r.kind == SOLID_KIND_CURVE) {
            EXPECT_TRUE(points.count(r.p0) && points.count(r.p1) && r.p0 != r.p1);
        }
    // Reported twice, no record is made again.
    const std::set<int32_t> faces = Ids(SOLID_KIND_SURFACE);
    g_h.records.clear();
    ASSERT_TRUE(Save(body));
    EXPECT_EQ(g_h.next, 27);
    EXPECT_EQ(Ids(SOLID_KIND_SURFACE), faces);
    // With an offset every ID moves by it, and the entities keep the moved IDs.
    g_h.records.clear();
    ASSERT_TRUE(Save(body, nullptr, 1000));
    for (const Rec& r : g_h.records) EXPECT_GT(r.id, 1000);
    g_h.records.clear();
    ASSERT_TRUE(Save(body));
    for (const Rec& r : g_h.records) EXPECT_GT(r.id, 1000);
    // A refused record makes the report false, and no ID is written that the callback did not give.
    const int32_t other = Load(BlockPart(50, 10, "other.part"));
    g_h.refuse = true;
    EXPECT_FALSE(Save(other));
    g_h.refuse = false;
    g_h.records.clear();
    ASSERT_TRUE(Save(other));
    EXPECT_EQ(g_h.next, 27 + 27);
    EXPECT_FALSE(Save(987654));
}

// A sphere read from a part file is split into eight faces, each closing to a pole at one corner
// on an edge without a curve, which the report skips: the faces' loops name only the curves the
// program holds (the pole's edge, without an ID, was listed as -1, or as curve 1 where the loop
// uses it reversed), and with three sides a face is not four-sided.
TEST_F(AcisEngine, LoopsOfASplitSphereNameOnlyReportedCurves)
{
    const double o[3] = {0, 0, 0};
    int32_t made = 0;
    ASSERT_EQ(Occ_MakeSphere(o, 1, &made), OCC_OK);
    const int32_t body = Load(Part({made}, "sphere.part"));
    ASSERT_TRUE(Save(body));
    const std::set<int32_t> curves = Ids(SOLID_KIND_CURVE);
    EXPECT_EQ(curves.size(), 12u);
    typedef bool (*OrderedFn)(int32_t, int32_t*, int32_t*, int32_t**);
    typedef bool (*FourFn)(int32_t, int32_t*);
    typedef bool (*PoleFn)(int32_t, double*, uint8_t*);
    int32_t faces = 0;
    std::map<int32_t, int32_t> uses;
    for (const Rec& r : g_h.records) {
        if (r.kind != SOLID_KIND_SURFACE) continue;
        ++faces;
        SCOPED_TRACE(r.id);
        int32_t loops = 0, entries = 0, *ids = nullptr;
        ASSERT_TRUE(Get<OrderedFn>(SOLID_ORD_GET_ORDERED_FACE_CURVE_LIST)(r.handle, &loops, &entries, &ids));
        const std::vector<int32_t> run(ids, ids + entries);
        Get<SolidFreeFn>(SOLID_ORD_FREE)(ids);
        EXPECT_EQ(loops, 1);
        ASSERT_EQ(run.size(), 4u);
        EXPECT_EQ(run[3], 0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(curves.count(std::abs(run[static_cast<size_t>(k)])), 1u) << run[static_cast<size_t>(k)];
            uses[std::abs(run[static_cast<size_t>(k)])]++;
        }
        int32_t four[4];
        EXPECT_FALSE(Get<FourFn>(SOLID_ORD_FACE_IS_FOUR_SIDED)(r.handle, four));
        double pole = 0;
        uint8_t inU = 0;
        EXPECT_TRUE(Get<PoleFn>(SOLID_ORD_FACE_HAS_POLE)(r.handle, &pole, &inU));
    }
    EXPECT_EQ(faces, 8);
    // Every curve bounds two of the faces.
    EXPECT_EQ(uses.size(), 12u);
    for (const auto& [id, n] : uses) EXPECT_EQ(n, 2) << id;
}

TEST_F(AcisEngine, ScaleMarksAndBodyKinds)
{
    const std::string part = BlockPart();
    auto scale = Get<SolidFindScaleFn>(SOLID_ORD_FIND_SCALE);
    const struct {
        double given, found;
    } cases[] = {{1.0, 1.0}, {1.000000005, 1.0}, {1.0001, 1.0001}};
    for (const auto& c : cases) {
        const int32_t body = Load(part, c.given);
        EXPECT_DOUBLE_EQ(scale(body, SOLID_SCALE_UNKNOWN), c.found) << c.given;
        // A face takes its body's factor, whatever the kind hint says.
        g_h.records.clear();
        ASSERT_TRUE(Save(body));
        const int32_t face = g_h.records[20].handle;
        EXPECT_DOUBLE_EQ(scale(face, SOLID_SCALE_VERTEX), c.found) << c.given;
    }
    EXPECT_DOUBLE_EQ(scale(987654, SOLID_SCALE_BODY), 1.0);
    const int32_t body = Load(part);
    EXPECT_EQ(Get<SolidSetScaleFn>(SOLID_ORD_SET_SCALE)(body, 2.5), 0);
    EXPECT_DOUBLE_EQ(scale(body, 0), 2.5);
    // Points leave the engine in program units.
    g_h.records.clear();
    ASSERT_TRUE(Save(body));
    EXPECT_DOUBLE_EQ(Get<SolidGetThickFn>(SOLID_ORD_GET_THICK)(body), 0.0);

    auto solid = Get<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SOLID), sheet = Get<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SHEET),
         wire = Get<SolidBodyTestFn>(SOLID_ORD_IS_BODY_WIRE);
    EXPECT_TRUE(solid(body));
    EXPECT_FALSE(sheet(body));  // every edge bounds two faces
    EXPECT_FALSE(wire(body));
    // A free face in a part file loads as a one-face sheet body.
    const double c[3] = {0, 0, 0}, d[3] = {1, 2, 3};
    int32_t block = 0, face = 0;
    ASSERT_EQ(Occ_MakeBlock(c, d, &block), OCC_OK);
    std::vector<int32_t> faces;
    Occ_Parts(block, OCC_CLASS_FACE, &faces);
    ASSERT_EQ(Occ_Copy(faces[0], &face), OCC_OK);
    const int32_t loose = Load(Part({face}, "face.part"));
    EXPECT_TRUE(sheet(loose));
    EXPECT_FALSE(solid(loose));
    g_h.records.clear();
    ASSERT_TRUE(Save(loose));
    EXPECT_EQ(Ids(SOLID_KIND_SURFACE).size(), 1u);
    EXPECT_FALSE(sheet(987654));
}

TEST_F(AcisEngine, PartFilesKeepOrStripIds)
{
    const int32_t body = Load(BlockPart());
    ASSERT_TRUE(Save(body, "Block"));
    const std::set<int32_t> faces = Ids(SOLID_KIND_SURFACE);
    const std::string kept = dir + "/kept.part", stripped = dir + "/stripped.part";
    auto close = Get<SolidCloseBodyFn>(SOLID_ORD_CLOSE_BODY);
    ASSERT_TRUE(close(stripped.c_str(), body, 5.0, 1, 0, nullptr));
    ASSERT_TRUE(close(kept.c_str(), body, 0.0, 0, 1, nullptr));
    EXPECT_FALSE(Check(body));  // deleted after writing
    g_h.records.clear();
    int32_t again = 0;
    ASSERT_TRUE(Get<SolidOpenBodyFn>(SOLID_ORD_OPEN_BODY)(kept.c_str(), &again, 0, nullptr));
    EXPECT_EQ(Ids(SOLID_KIND_SURFACE), faces);
    EXPECT_EQ(g_h.next, 27);
    g_h.records.clear();
    ASSERT_TRUE(Get<SolidOpenBodyFn>(SOLID_ORD_OPEN_BODY)(stripped.c_str(), &again, 0, nullptr));
    EXPECT_EQ(g_h.next, 54);  // all records new
    // An assembly of two bodies loads as two, with the "Found" message; one body prints none.
    const std::string both = dir + "/both.part";
    const int32_t pair[2] = {again, Load(BlockPart(50, 10, "b.part"))};
    ASSERT_TRUE(Get<SolidCloseAssemblyFn>(SOLID_ORD_CLOSE_ASSEMBLY)(both.c_str(), pair, 2, 0.0));
    EXPECT_TRUE(Check(pair[0]) && Check(pair[1]));
    g_h.messages.clear();
    EXPECT_EQ(LoadAll(both).size(), 2u);
    EXPECT_EQ(g_h.messages, (std::vector<int32_t>{10721, 10826}));
    g_h.messages.clear();
    Load(kept);
    EXPECT_EQ(g_h.messages, std::vector<int32_t>{10721});
    const int32_t bad[2] = {pair[0], 987654};
    EXPECT_FALSE(Get<SolidCloseAssemblyFn>(SOLID_ORD_CLOSE_ASSEMBLY)((dir + "/no.part").c_str(), bad, 2, 0.0));
    EXPECT_FALSE(std::ifstream(dir + "/no.part").good());
}

// Copies: with the flag the copy and all its parts lose their program IDs (saved, every record is
// new) and keep the scale mark; without it they keep the IDs of the original.
TEST_F(AcisEngine, CopiesKeepOrStripIds)
{
    const int32_t body = Load(BlockPart());
    ASSERT_TRUE(Save(body, "Block"));
    Get<SolidSetScaleFn>(SOLID_ORD_SET_SCALE)(body, 4.0);
    const std::set<int32_t> faces = Ids(SOLID_KIND_SURFACE);
    auto copyOf = Get<SolidCopyEntityFn>(SOLID_ORD_COPY_ENTITY);
    int32_t fresh = 0, same = 0;
    ASSERT_TRUE(copyOf(&body, &fresh, 1));
    ASSERT_TRUE(copyOf(&body, &same, 0));
    EXPECT_NE(fresh, body);
    EXPECT_TRUE(Check(fresh) && Check(same) && Check(body));
    EXPECT_DOUBLE_EQ(Get<SolidFindScaleFn>(SOLID_ORD_FIND_SCALE)(fresh, SOLID_SCALE_BODY), 4.0);
    g_h.records.clear();
    ASSERT_TRUE(Save(fresh));
    EXPECT_EQ(g_h.next, 54);  // all records new
    g_h.records.clear();
    ASSERT_TRUE(Save(same));
    EXPECT_EQ(Ids(SOLID_KIND_SURFACE), faces);
    EXPECT_FALSE(copyOf(nullptr, &fresh, 1));
    const int32_t dead = 987654;
    EXPECT_FALSE(copyOf(&dead, &fresh, 1));
}

TEST_F(AcisEngine, ForeignAndDamagedFilesAreRefused)
{
    std::string good;
    {
        const double c[3] = {0, 0, 0}, d[3] = {1, 1, 1};
        int32_t body = 0;
        ASSERT_EQ(Occ_MakeBlock(c, d, &body), OCC_OK);
        ASSERT_EQ(Occ_WriteContainer(&body, 1, false, false, &good), OCC_OK);
    }
    const struct {
        const char* name;
        std::string data;
    } cases[] = {
        {"text part of another kernel",
         "700 0 1 0\n@5 tarko\nbody $-1 -1 $-1 $1 $-1 $-1 #\nlump $-1 -1 $-1 $-1 $2 $0 #\n"},
        {"transmit file of another kernel", "**ABCDEFGHIJ\nT51 : TRANSMIT FILE created by modeller version 1100000\n"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"empty", ""},
    };
    auto load = Get<SolidLoadModelFn>(SOLID_ORD_LOAD_MODEL);
    for (const auto& c : cases) {
        const std::string path = dir + "/bad.part";
        std::ofstream(path, std::ios::binary) << c.data;
        g_h.messages.clear();
        std::vector<int32_t> bodies(4);
        int32_t count = 7;
        EXPECT_FALSE(load(path.c_str(), 0, 1.0, bodies.data(), &count)) << c.name;
        EXPECT_EQ(count, 0) << c.name;
        EXPECT_EQ(g_h.messages, (std::vector<int32_t>{10721, 10737})) << c.name;
        int32_t body = 0;
        EXPECT_FALSE(Get<SolidOpenBodyFn>(SOLID_ORD_OPEN_BODY)(path.c_str(), &body, 0, nullptr)) << c.name;
        EXPECT_EQ(body, 0) << c.name;
    }
    g_h.messages.clear();
    int32_t count = 7;
    std::vector<int32_t> bodies(4);
    EXPECT_FALSE(load((dir + "/missing.part").c_str(), 0, 1.0, bodies.data(), &count));
    EXPECT_EQ(g_h.messages, (std::vector<int32_t>{10721, 10737}));
    EXPECT_TRUE(g_h.records.empty());
}

TEST_F(AcisEngine, RollBackSlots)
{
    auto mark = Get<SolidCheckpointFn>(SOLID_ORD_CHECKPOINT);
    auto go = Get<SolidGoToCheckpointFn>(SOLID_ORD_GO_TO_CHECKPOINT);
    ASSERT_TRUE(mark(0, 4));
    const int32_t body = Load(BlockPart());
    ASSERT_TRUE(mark(1, 4));
    // Changes since the last checkpoint are discarded, and an empty slot is no error.
    const int32_t extra = Load(BlockPart(50, 10, "x.part"));
    EXPECT_TRUE(go(0, 7, 0, 0));
    EXPECT_FALSE(Check(extra));
    EXPECT_TRUE(Check(body));
    // Undo to slot 0 drops the body; redo to slot 1 brings it back.
    EXPECT_TRUE(go(1, 0, 1, 0));
    EXPECT_FALSE(Check(body));
    EXPECT_TRUE(go(0, 0, 1, 1));
    EXPECT_TRUE(Check(body));
    // After an undo a new checkpoint drops the states that could be redone.
    EXPECT_TRUE(go(1, 0, 1, 0));
    ASSERT_TRUE(mark(2, 4));
    EXPECT_TRUE(go(2, 1, 2, 0));  // slot 1 was dropped: only the discard happens
    EXPECT_FALSE(Check(body));
    // Slots past the table are refused.
    EXPECT_FALSE(mark(92, 4));
    EXPECT_FALSE(mark(-1, 4));
    EXPECT_FALSE(go(0, 92, 0, 0));
    EXPECT_FALSE(go(0, 0, 500, 1));
    // The number to keep: older states go, their slots empty.
    for (int32_t s = 3; s < 10; ++s) ASSERT_TRUE(mark(s, 3));
    const int32_t late = Load(BlockPart(80, 10, "late.part"));
    EXPECT_TRUE(go(9, 3, 0, 0));  // slot 3 is gone: only the discard
    EXPECT_FALSE(Check(late));
}

TEST_F(AcisEngine, StartWithoutRollBackKeepsNoStates)
{
    Get<SolidEndFn>(SOLID_ORD_END)();
    EXPECT_FALSE(Get<SolidEndFn>(SOLID_ORD_END)());  // not running
    uint8_t rollback = 0;
    ASSERT_TRUE(Get<SolidStartFn>(SOLID_ORD_START)(&rollback, 1));
    ASSERT_TRUE(Get<SolidCheckpointFn>(SOLID_ORD_CHECKPOINT)(0, 4));
    const int32_t body = Load(BlockPart());
    EXPECT_TRUE(Get<SolidGoToCheckpointFn>(SOLID_ORD_GO_TO_CHECKPOINT)(0, 0, 0, 0));
    EXPECT_TRUE(Check(body));
}

TEST_F(AcisEngine, CleanupKeepsIdsAndChecksJudgeBodies)
{
    const int32_t body = Load(BlockPart());
    ASSERT_TRUE(Save(body));
    const std::set<int32_t> before = Ids(SOLID_KIND_SURFACE);
    g_h.records.clear();
    ASSERT_TRUE(Get<SolidBodyTestFn>(SOLID_ORD_CLEANUP_BODY)(body));
    for (const Rec& r : g_h.records) EXPECT_NE(r.op, SOLID_OP_DELETE);
    EXPECT_EQ(Ids(SOLID_KIND_SURFACE), before);
    EXPECT_EQ(g_h.next, 27);
    EXPECT_TRUE(Check(body));
    EXPECT_FALSE(Get<SolidBodyTestFn>(SOLID_ORD_CLEANUP_BODY)(987654));

    // Listing: one line per face, edge and vertex.
    g_h.messages.clear();
    Get<SolidDebugBodyFn>(SOLID_ORD_DEBUG_BODY)(body);
    EXPECT_EQ(g_h.messages.size(), 26u);
    EXPECT_EQ(g_h.texts.front(), "Face");
    EXPECT_EQ(g_h.texts.back(), "Vert");

    // Touching: sharing a face, overlapping or 0.00005 apart; just over 0.0001 apart does not.
    typedef bool (*TouchFn)(int32_t, int32_t);
    auto touch = reinterpret_cast<TouchFn>(e[SOLID_ORD_CHECK_BODY_BODY_INTERSECTION - 1]);
    const struct {
        double x;
        bool touches;
    } cases[] = {{10.0, true}, {10.00005, true}, {10.00011, false}, {5.0, true}};
    int n = 0;
    for (const auto& c : cases) {
        const int32_t other = Load(BlockPart(c.x, 10, ("t" + std::to_string(n++) + ".part").c_str()));
        EXPECT_EQ(touch(body, other), c.touches) << c.x;
    }
    EXPECT_FALSE(touch(body, 987654));
    EXPECT_FALSE(Check(987654));
}

// Handles that name no live entity, or an entity of the wrong kind, give each entry's failure
// value and change nothing.
TEST_F(AcisEngine, DeadAndWrongKindHandlesFail)
{
    const int32_t body = Load(BlockPart());
    ASSERT_TRUE(Save(body));
    const int32_t face = g_h.records[20].handle, edge = g_h.records[8].handle;
    const int32_t gone = Load(BlockPart(50, 10, "gone.part"));
    ASSERT_TRUE(Get<SolidDeleteEntityFn>(SOLID_ORD_DELETE_ENTITY)(gone));
    g_h.records.clear();
    g_h.messages.clear();
    typedef bool (*TwoFn)(int32_t, int32_t);
    auto touch = reinterpret_cast<TwoFn>(e[SOLID_ORD_CHECK_BODY_BODY_INTERSECTION - 1]);
    for (const int32_t h : {gone, face, edge, 0, -5}) {
        EXPECT_FALSE(Save(h)) << h;
        EXPECT_FALSE(Check(h)) << h;
        EXPECT_FALSE(Get<SolidBodyTestFn>(SOLID_ORD_CLEANUP_BODY)(h)) << h;
        EXPECT_FALSE(Get<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SOLID)(h)) << h;
        EXPECT_FALSE(Get<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SHEET)(h)) << h;
        EXPECT_FALSE(Get<SolidBodyTestFn>(SOLID_ORD_IS_BODY_WIRE)(h)) << h;
        EXPECT_FALSE(touch(h, body)) << h;
        EXPECT_FALSE(Get<SolidCloseBodyFn>(SOLID_ORD_CLOSE_BODY)((dir + "/x.part").c_str(), h, 0.0, 1, 0, nullptr))
            << h;
        Get<SolidSetScaleFn>(SOLID_ORD_SET_SCALE)(h, 3.0);
    }
    EXPECT_FALSE(Get<SolidDeleteEntityFn>(SOLID_ORD_DELETE_ENTITY)(gone));
    EXPECT_FALSE(Get<SolidBodyTestFn>(SOLID_ORD_EDGE_IS_STRAIGHT)(face));
    EXPECT_TRUE(Get<SolidBodyTestFn>(SOLID_ORD_EDGE_IS_STRAIGHT)(edge));
    EXPECT_DOUBLE_EQ(Get<SolidFindScaleFn>(SOLID_ORD_FIND_SCALE)(face, 0), 1.0);  // the face was given no mark
    EXPECT_TRUE(g_h.records.empty());
    EXPECT_TRUE(g_h.messages.empty());
    EXPECT_FALSE(std::ifstream(dir + "/x.part").good());
    EXPECT_TRUE(Check(body));
}

}  // namespace
