// The first engine library through its exported contract: binding, part files and body streams
// with their program IDs, scale marks, checkpoints, the body check and bad input.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engines/common/solid_engine.h"
#include "platform/cfb/cfb.h"
#include "platform/occ/occ_files.h"
#include "platform/occ/occ.h"
#include "platform/lib/library.h"

namespace {

// Loads the engine as a shared library, binds its entries by ordinal and drives them as a host
// program would, with paths, handles and callbacks. The engine reports through ParaengineRecord
// and ParaengineMessage, which write into one global harness that the tests then read. The fixture
// registers the callbacks and the header block before it starts the engine, then starts a second
// kernel session of its own. Part builds shapes in that second session and passes them on as
// files, and Load brings such a file into the engine. Saving or opening a body sets off the record
// calls, from which the tests compare IDs before and after.
struct ParaengineRec {
    int32_t kind, handle, id;
    // Filled for point records; it stays empty for the other kinds.
    std::vector<double> xyz;
    // Point IDs of the two ends, set for curve records that come with a payload and 0 otherwise.
    int32_t p0 = 0, p1 = 0;
};

struct ParaengineHarness {
    std::vector<ParaengineRec> records;
    std::vector<int32_t> messages;
    // Last ID handed out, so it also counts them: a test that sees it unchanged knows the engine
    // asked for no new ID.
    int32_t next = 0;
    // When set, each record call is answered with false before an ID is given or a record is kept.
    bool refuse = false;
};
// Global because the callbacks get no context argument through which a fixture could be reached.
// SetUp must therefore reset it for each test.
ParaengineHarness g_paraengine_h;

bool ParaengineRecord(int32_t op, int32_t kind, int32_t handle, int32_t, int32_t* id, void* data)
{
    if (op != SOLID_OP_STORE || g_paraengine_h.refuse) return false;
    // An entity that already has an ID keeps it; only the SOLID_NEW_ID mark is replaced. The new
    // value goes back to the engine through the pointer, so numbering runs 1, 2, 3 in the order of
    // the requests.
    if (*id == SOLID_NEW_ID) *id = ++g_paraengine_h.next;
    ParaengineRec r{kind, handle, *id, {}};
    if (kind == SOLID_KIND_POINT) {
        const auto* p = static_cast<const SolidPointPayload*>(data);
        r.xyz.assign(p->xyz, p->xyz + 3);
    } else if (kind == SOLID_KIND_CURVE && data != nullptr) {
        r.p0 = static_cast<const SolidCurvePayload*>(data)->points[0];
        r.p1 = static_cast<const SolidCurvePayload*>(data)->points[1];
    }
    g_paraengine_h.records.push_back(r);
    return true;
}
void ParaengineText(int32_t, const char*, ...) {}
// Keeps the number alone, so tests check which messages came and in what order, not their
// arguments.
void ParaengineMessage(int32_t, int32_t number, ...) { g_paraengine_h.messages.push_back(number); }

struct Engine {
    LibHandle lib = nullptr;
    LibEntry e[SOLID_ENTRY_COUNT] = {};
    // Ordinals start at 1 and the array at 0. The cast is unchecked: F must be the exact type of
    // the entry behind that ordinal.
    template <class F> F Get(int32_t ord) const { return reinterpret_cast<F>(e[ord - 1]); }
};

std::string TempDir()
{
    // Must be a writable array, since mkdtemp replaces the six X characters in place and returns a
    // pointer into it. The return value is a std::string, so the name outlives the array.
    char tmpl[] = "/tmp/paraengineXXXXXX";
    const char* d = mkdtemp(tmpl);
    return d != nullptr ? d : "/tmp";
}

class ParaEngine : public ::testing::Test {
protected:
    Engine eng;
    std::string dir;
    // A block of 4840 bytes held as 605 doubles. The engine gets its address, so it is a member
    // and lives as long as the test.
    double header[4840 / 8] = {};

    void SetUp() override
    {
        g_paraengine_h = ParaengineHarness{};
        dir = TempDir();
        eng.lib = Lib_Load(TARKO_PARAENGINE);
        ASSERT_NE(eng.lib, nullptr) << Lib_LastError();
        ASSERT_EQ(Lib_BindEntries(eng.lib, eng.e, SOLID_ENTRY_COUNT), 0);
        // Byte offset 4664 is element 583. The scale matching test in solid_ids_test.cpp puts the
        // model's factor in the same place.
        header[4664 / 8] = 1.0;
        // Comes before the start because the start uses the stem given here: a journal goes into
        // the stem's folder.
        eng.Get<SolidIOFn>(SOLID_ORD_IO)(ParaengineText, ParaengineMessage, ParaengineRecord, header,
                                         (dir + "/model").c_str());
        uint8_t rollback = 1;
        // The second argument is the journal switch; 0 starts without one.
        ASSERT_TRUE(eng.Get<SolidStartFn>(SOLID_ORD_START)(&rollback, 0));
        Occ_Start();
        OccFile_Start();
    }
    void TearDown() override
    {
        eng.Get<SolidEndFn>(SOLID_ORD_END)();
        OccFile_Reset();
        Occ_End();
        std::string cmd = "rm -rf " + dir;
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << cmd;
    }

    // A part file of one primitive made in this program's own kernel session.
    std::string Part(const char* shape, std::vector<double> d)
    {
        const double o[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
        int32_t body = 0;
        int32_t rc = OCC_FAILED;
        // A block reads three values from d, a cylinder two and a sphere one, so the caller must
        // supply that many. Any name other than the first two makes a sphere.
        if (std::string(shape) == "block") rc = Occ_MakeBlock(o, d.data(), &body);
        else if (std::string(shape) == "cylinder") rc = Occ_MakeCylinder(o, axis, d[0], d[1], &body);
        else rc = Occ_MakeSphere(o, d[0], &body);
        EXPECT_EQ(rc, OCC_OK);
        std::string data;
        // The handle means something only in this session, so the body travels to the engine as
        // container text and not as a number.
        EXPECT_EQ(Occ_WriteContainer(&body, 1, false, false, &data), OCC_OK);
        // Named after the shape: a second block in the same test overwrites the first file, which
        // does no harm once that one is loaded.
        const std::string path = dir + "/" + shape + ".x_t";
        EXPECT_EQ(OccFile_WritePart(path.c_str(), OCC_FILE_FORMAT_TEXT, data, "SCH=TEST;"), OCC_FILE_OK);
        return path;
    }
    int32_t Load(const std::string& path, double scale = 1.0)
    {
        // The load entry takes no buffer size, so the array must have room for the largest number
        // of bodies it may return.
        std::vector<int32_t> bodies(SOLID_MAX_LOADED_BODIES);
        int32_t count = 0;
        // EXPECT and not ASSERT, because the fatal form needs a void function. On failure the
        // caller gets body 0 and the test goes on.
        EXPECT_TRUE(eng.Get<SolidLoadModelFn>(SOLID_ORD_LOAD_MODEL)(path.c_str(), 0, scale, bodies.data(), &count));
        EXPECT_EQ(count, 1);
        return count == 1 ? bodies[0] : 0;
    }
    // Counts record calls, not entities, so an entity reported twice counts twice. Ids gives the
    // distinct ones.
    int32_t Count(int32_t kind) const
    {
        int32_t n = 0;
        for (const ParaengineRec& r : g_paraengine_h.records) n += r.kind == kind;
        return n;
    }
    std::set<int32_t> Ids(int32_t kind) const
    {
        std::set<int32_t> s;
        for (const ParaengineRec& r : g_paraengine_h.records)
            if (r.kind == kind) s.insert(r.id);
        return s;
    }
    // A file that can't be opened reads as an empty string, which then fails the caller's
    // comparison.
    std::string Slurp(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(ParaEngine, ExportsAllEntriesUnderTheirNames)
{
    for (int32_t k = 1; k <= SOLID_ENTRY_COUNT; ++k) {
        ASSERT_NE(eng.e[k - 1], nullptr) << k;
        // The address bound by ordinal and the one looked up by name must agree, which catches an
        // entry table whose order differs from the exported names.
        EXPECT_EQ(reinterpret_cast<LibEntry>(Lib_Symbol(eng.lib, Solid_EntryName(k))), eng.e[k - 1])
            << Solid_EntryName(k);
    }
    auto entries = reinterpret_cast<SolidEngineEntriesFn>(Lib_Symbol(eng.lib, SOLID_ENGINE_ENTRIES_SYMBOL));
    ASSERT_NE(entries, nullptr);
    EXPECT_EQ(entries()->count, SOLID_ENTRY_COUNT);
    EXPECT_STREQ(entries()->names[SOLID_ORD_CHECK_BODY - 1], "Solid_CheckBody");
    double v = 0;
    int32_t major = 0, minor = 0, point = 0;
    EXPECT_TRUE(eng.Get<SolidVersionFn>(SOLID_ORD_VERSION)(&v, &major, &minor, &point));
    EXPECT_DOUBLE_EQ(v, 7.1);
    EXPECT_EQ(major, 7);
    // An entry not built yet is a stub that fails (called here through the stub's own type).
    EXPECT_FALSE(reinterpret_cast<bool (*)()>(eng.e[SOLID_ORD_EDGE_GET_STATUS - 1])());
}

TEST_F(ParaEngine, BlockKeepsItsIdsThroughAPartFile)
{
    const int32_t body = Load(Part("block", {10, 20, 30}));
    ASSERT_TRUE(eng.Get<SolidCheckBodyFn>(SOLID_ORD_CHECK_BODY)(body));
    ASSERT_TRUE(eng.Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(body, "Block", 0));
    EXPECT_EQ(Count(SOLID_KIND_POINT), 24);  // each vertex once per edge
    EXPECT_EQ(Ids(SOLID_KIND_POINT).size(), 8u);
    EXPECT_EQ(Count(SOLID_KIND_CURVE), 12);
    EXPECT_EQ(Count(SOLID_KIND_SURFACE), 6);
    EXPECT_EQ(Count(SOLID_KIND_SOLID), 1);
    // Curve ID to the IDs of its end points, in the order reported, so a curve that comes back
    // reversed is noticed too.
    std::map<int32_t, std::pair<int32_t, int32_t>> curves;
    for (const ParaengineRec& r : g_paraengine_h.records)
        if (r.kind == SOLID_KIND_CURVE) {
            EXPECT_TRUE(r.p0 > 0 && r.p1 > 0 && r.p0 != r.p1);
            curves[r.id] = {r.p0, r.p1};
        }
    const std::set<int32_t> points = Ids(SOLID_KIND_POINT), faces = Ids(SOLID_KIND_SURFACE);

    const std::string saved = dir + "/saved.x_t";
    // With a null storage the name is a file path; BodyStreamInTheModelStorage passes a storage
    // and the name becomes a stream in it.
    ASSERT_TRUE(eng.Get<SolidCloseBodyFn>(SOLID_ORD_CLOSE_BODY)(saved.c_str(), body, 0.0, 0, 1, nullptr));
    EXPECT_EQ(Slurp(saved).compare(0, 2, "**"), 0);
    // Clears the records but not the ID counter, which the check for 27 further down depends on.
    g_paraengine_h.records.clear();
    int32_t again = 0;
    // Opening reports the body by itself; no save call is needed before the records are read.
    ASSERT_TRUE(eng.Get<SolidOpenBodyFn>(SOLID_ORD_OPEN_BODY)(saved.c_str(), &again, 0, nullptr));
    EXPECT_EQ(Ids(SOLID_KIND_POINT), points);
    EXPECT_EQ(Ids(SOLID_KIND_SURFACE), faces);
    for (const ParaengineRec& r : g_paraengine_h.records)
        if (r.kind == SOLID_KIND_CURVE) {
            // An ID not seen before makes the map insert {0, 0}, so a curve with real end points
            // under a new ID fails here.
            EXPECT_EQ(curves[r.id], std::make_pair(r.p0, r.p1)) << r.id;
        }
    EXPECT_EQ(Count(SOLID_KIND_SOLID), 1);
    EXPECT_EQ(g_paraengine_h.next, 8 + 12 + 6 + 1);  // no new IDs were asked for

    // A part file read as an import keeps the IDs it carries too.
    g_paraengine_h.records.clear();
    const int32_t imported = Load(saved);
    // Loading an import is followed by an explicit save, and the records compared next come from
    // that save.
    ASSERT_TRUE(eng.Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(imported, nullptr, 0));
    EXPECT_EQ(Ids(SOLID_KIND_SURFACE), faces);
    EXPECT_EQ(g_paraengine_h.next, 8 + 12 + 6 + 1);

    // Offset: every ID moves by it.
    g_paraengine_h.records.clear();
    int32_t moved = 0;
    // With offset 1000 the stored IDs 1 to 27 should come back as 1001 to 1027.
    ASSERT_TRUE(eng.Get<SolidOpenBodyFn>(SOLID_ORD_OPEN_BODY)(saved.c_str(), &moved, 1000, nullptr));
    for (const ParaengineRec& r : g_paraengine_h.records) EXPECT_GT(r.id, 1000);
}

TEST_F(ParaEngine, ClosedFacesAreSplitOnRead)
{
    struct Case {
        const char* shape;
        std::vector<double> d;
        // For the cylinder, 4 faces are two caps and a side cut into 2 faces of kind 2. For the
        // sphere all 8 faces are of kind 4.
        int32_t faces, curvedKind, curved;
    } cases[] = {{"cylinder", {5, 10}, 4, 2, 2}, {"sphere", {5}, 8, 4, 8}};
    for (const Case& c : cases) {
        const int32_t body = Load(Part(c.shape, c.d));
        EXPECT_TRUE(eng.Get<SolidCheckBodyFn>(SOLID_ORD_CHECK_BODY)(body)) << c.shape;
        const std::string out = dir + "/split.x_t";
        // The engine's result is written out and read back into the test's own session, because
        // the face queries below work on that session's handles.
        ASSERT_TRUE(eng.Get<SolidCloseBodyFn>(SOLID_ORD_CLOSE_BODY)(out.c_str(), body, 0.0, 0, 0, nullptr));
        std::string data;
        ASSERT_EQ(OccFile_ReadPart(out.c_str(), &data), OCC_FILE_OK);
        std::vector<int32_t> bodies;
        ASSERT_EQ(Occ_ReadContainer(data.data(), data.size(), &bodies, true), OCC_OK);
        std::vector<int32_t> faces;
        Occ_Parts(bodies[0], OCC_CLASS_FACE, &faces);
        EXPECT_EQ(static_cast<int32_t>(faces.size()), c.faces) << c.shape;
        int32_t curved = 0;
        for (int32_t f : faces) curved += Occ_FaceSurfaceKind(f) == c.curvedKind;
        EXPECT_EQ(curved, c.curved) << c.shape;
        EXPECT_TRUE(Occ_Check(bodies[0])) << c.shape;
    }
}

TEST_F(ParaEngine, ScaleMarksAndAttributes)
{
    const int32_t body = Load(Part("block", {1, 2, 3}), 25.4);
    auto findScale = eng.Get<SolidFindScaleFn>(SOLID_ORD_FIND_SCALE);
    ASSERT_TRUE(eng.Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(body, nullptr, 0));
    int32_t face = 0, edge = 0;
    for (const ParaengineRec& r : g_paraengine_h.records) {
        // Later records overwrite earlier ones, so face and edge end as the last of their kind
        // reported.
        if (r.kind == SOLID_KIND_SURFACE) face = r.handle;
        if (r.kind == SOLID_KIND_CURVE) edge = r.handle;
        if (r.kind == SOLID_KIND_POINT) {
            // The longest side is 3 in the file and 3 * 25.4 = 76.2 after loading; the small
            // margin allows for rounding.
            EXPECT_LE(r.xyz[2], 3 * 25.4 + 1e-9);  // coordinates in model units
        }
    }
    EXPECT_DOUBLE_EQ(findScale(face, SOLID_SCALE_FACE), 25.4);
    // Asked with an unknown kind, the engine still finds the factor of the loaded body from one of
    // its edges.
    EXPECT_DOUBLE_EQ(findScale(edge, SOLID_SCALE_UNKNOWN), 25.4);
    // A handle that names nothing gives the neutral factor 1.0 instead of an error.
    EXPECT_DOUBLE_EQ(findScale(999999, SOLID_SCALE_UNKNOWN), 1.0);
    auto setScale = eng.Get<SolidSetScaleFn>(SOLID_ORD_SET_SCALE);
    EXPECT_EQ(setScale(body, 2.0), 0);
    EXPECT_DOUBLE_EQ(findScale(body, SOLID_SCALE_BODY), 2.0);

    auto setRp = eng.Get<SolidFaceSetReparamFn>(SOLID_ORD_FACE_SET_REPARAM);
    auto delRp = eng.Get<SolidFaceDeleteReparamFn>(SOLID_ORD_FACE_DELETE_REPARAM);
    EXPECT_EQ(setRp(face, 3.0), 0);
    EXPECT_EQ(setRp(face, 4.0), OCC_ATTRIB_EXISTS);  // the old factor stays
    EXPECT_EQ(delRp(face), 0);
    // Succeeds only because the delete removed the first factor; the same call was refused two
    // steps earlier.
    EXPECT_EQ(setRp(face, 4.0), 0);
    EXPECT_DOUBLE_EQ(eng.Get<SolidGetThickFn>(SOLID_ORD_GET_THICK)(face), 0.0);
    EXPECT_TRUE(eng.Get<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SOLID)(body));
    EXPECT_FALSE(eng.Get<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SHEET)(body));
    EXPECT_FALSE(eng.Get<SolidBodyTestFn>(SOLID_ORD_IS_BODY_WIRE)(face));
}

TEST_F(ParaEngine, CheckpointsRestoreBodiesAndAttributes)
{
    auto checkpoint = eng.Get<SolidCheckpointFn>(SOLID_ORD_CHECKPOINT);
    auto goTo = eng.Get<SolidGoToCheckpointFn>(SOLID_ORD_GO_TO_CHECKPOINT);
    auto findScale = eng.Get<SolidFindScaleFn>(SOLID_ORD_FIND_SCALE);
    const int32_t a = Load(Part("block", {1, 1, 1}), 2.0);
    ASSERT_TRUE(eng.Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(a, nullptr, 0));
    // Slot 0 holds the state with body a at scale 2.0 and its 27 IDs already given.
    ASSERT_TRUE(checkpoint(0, 11));
    // A change of the kind a Boolean makes: the body goes, another one comes, marks change.
    int32_t copy = 0;
    ASSERT_TRUE(eng.Get<SolidCopyEntityFn>(SOLID_ORD_COPY_ENTITY)(&a, &copy, 1));
    // Changed before the delete, so that going back must restore the mark as well as the body: 2.0
    // and not 5.0.
    eng.Get<SolidSetScaleFn>(SOLID_ORD_SET_SCALE)(a, 5.0);
    ASSERT_TRUE(eng.Get<SolidDeleteEntityFn>(SOLID_ORD_DELETE_ENTITY)(a));
    EXPECT_FALSE(eng.Get<SolidCheckBodyFn>(SOLID_ORD_CHECK_BODY)(a));
    // Slot 1 holds the opposite state, with a gone and the copy present.
    ASSERT_TRUE(checkpoint(1, 11));
    ASSERT_TRUE(goTo(0, 1, 2, 0));
    // The body returns under its old handle, so handles kept by the caller are valid again.
    EXPECT_TRUE(eng.Get<SolidCheckBodyFn>(SOLID_ORD_CHECK_BODY)(a));
    EXPECT_DOUBLE_EQ(findScale(a, SOLID_SCALE_BODY), 2.0);
    // The copy was made after slot 0 was taken, so going back removes it.
    EXPECT_FALSE(eng.Get<SolidCheckBodyFn>(SOLID_ORD_CHECK_BODY)(copy));
    g_paraengine_h.records.clear();
    ASSERT_TRUE(eng.Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(a, nullptr, 0));
    // Saving again would have raised the counter above 27 if the ID attributes had not come back
    // with the body.
    EXPECT_EQ(g_paraengine_h.next, 8 + 12 + 6 + 1);  // the body kept its IDs
    // Forward again to slot 1 (slot c with the flag).
    ASSERT_TRUE(goTo(9, 0, 1, 1));
    EXPECT_FALSE(eng.Get<SolidCheckBodyFn>(SOLID_ORD_CHECK_BODY)(a));

    // Slots outside 0 to 91 and empty slots are refused.
    for (int32_t slot : {-1, 92, 1000}) {
        EXPECT_FALSE(checkpoint(slot, 11)) << slot;
        // The slot is given as both first and third argument, so the refusal doesn't depend on
        // which of them the flag selects.
        EXPECT_FALSE(goTo(slot, 0, slot, 0)) << slot;
    }
    // Slot 7 is within range but was never filled.
    EXPECT_FALSE(goTo(7, 0, 0, 0));
    EXPECT_TRUE(checkpoint(91, 92));
    // The kill entry answers false and slot 91 can still be reached afterwards.
    EXPECT_FALSE(eng.Get<SolidKillCheckpointFn>(SOLID_ORD_KILL_CHECKPOINT)(91));
    EXPECT_TRUE(goTo(91, 0, 0, 0));
}

TEST_F(ParaEngine, CopyWithoutIdsGetsNewIds)
{
    const int32_t a = Load(Part("block", {1, 1, 1}));
    ASSERT_TRUE(eng.Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(a, nullptr, 0));
    const std::set<int32_t> first = Ids(SOLID_KIND_SURFACE);
    int32_t copy = 0;
    ASSERT_TRUE(eng.Get<SolidCopyEntityFn>(SOLID_ORD_COPY_ENTITY)(&a, &copy, 1));
    EXPECT_TRUE(eng.Get<SolidCheckBodyFn>(SOLID_ORD_CHECK_BODY)(copy));
    g_paraengine_h.records.clear();
    ASSERT_TRUE(eng.Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(copy, nullptr, 0));
    // The copy must share no face ID with the original, or two bodies in the model would answer to
    // one ID.
    for (int32_t id : Ids(SOLID_KIND_SURFACE)) EXPECT_EQ(first.count(id), 0u);
    g_paraengine_h.records.clear();
    // Saving the original again shows that its own IDs were not changed by the copy.
    ASSERT_TRUE(eng.Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(a, nullptr, 0));
    EXPECT_EQ(Ids(SOLID_KIND_SURFACE), first);
}

TEST_F(ParaEngine, RefusedRecordMakesSaveBodyFail)
{
    const int32_t a = Load(Part("block", {1, 1, 1}));
    // Set after the load, so that only the save meets the refusal.
    g_paraengine_h.refuse = true;
    EXPECT_FALSE(eng.Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(a, nullptr, 0));
}

TEST_F(ParaEngine, BodyStreamInTheModelStorage)
{
    const int32_t a = Load(Part("block", {1, 2, 3}));
    ASSERT_TRUE(eng.Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(a, "A", 0));
    const std::set<int32_t> points = Ids(SOLID_KIND_POINT);
    CfbStorage* root = nullptr;
    ASSERT_EQ(Cfb_CreateFile((dir + "/m.mod").c_str(), &root), 0);
    ASSERT_TRUE(eng.Get<SolidCloseBodyFn>(SOLID_ORD_CLOSE_BODY)("7.x_t", a, 0.0, 0, 1, root));
    CfbStream* s = nullptr;
    ASSERT_EQ(Cfb_OpenStream(root, "7.x_t", &s), 0);
    char buf[4096];
    size_t got = 0;
    ASSERT_EQ(Cfb_ReadStream(s, 0, buf, sizeof buf, &got), 0);
    // Closed before the engine opens the same stream again below.
    Cfb_CloseStream(s);
    // Built from the count read, at most 4096 bytes; the checks below look only for text near the
    // start of the stream.
    const std::string text(buf, got);
    EXPECT_EQ(text.compare(0, 80, OccFile_HeaderLine(0)), 0);
    // A header line is 80 characters and a line break, so the second one starts at 81.
    EXPECT_EQ(text.compare(81, 80, OccFile_HeaderLine(1)), 0);
    EXPECT_NE(text.find("\nKEY=Solid;\nFILE=Solid;\n"), std::string::npos);
    EXPECT_NE(text.find("\nAPPL=TARKO Version 7.10;\n"), std::string::npos);
    g_paraengine_h.records.clear();
    int32_t b = 0;
    ASSERT_TRUE(eng.Get<SolidOpenBodyFn>(SOLID_ORD_OPEN_BODY)("7.x_t", &b, 0, root));
    EXPECT_EQ(Ids(SOLID_KIND_POINT), points);
    // A stream that is not there: message 11079 and no body.
    g_paraengine_h.messages.clear();
    EXPECT_FALSE(eng.Get<SolidOpenBodyFn>(SOLID_ORD_OPEN_BODY)("8.x_t", &b, 0, root));
    // Compares the whole list, so a second message would fail as well.
    EXPECT_EQ(g_paraengine_h.messages, std::vector<int32_t>{11079});
    Cfb_CloseStorage(root);
}

TEST_F(ParaEngine, BadPartFilesGiveTheReadMessageAndNoBody)
{
    std::string good;
    {
        const double o[3] = {0, 0, 0}, d[3] = {1, 1, 1};
        int32_t body = 0;
        ASSERT_EQ(Occ_MakeBlock(o, d, &body), OCC_OK);
        ASSERT_EQ(Occ_AttrSetInt(body, OCC_ATTR_ID, 4, false), OCC_OK);
        ASSERT_EQ(Occ_WriteContainer(&body, 1, false, false, &good), OCC_OK);
    }
    std::string newer = good;
    // replace throws if find misses, so this edit also proves that the container holds the text.
    // The new text has the same length, which leaves the rest of the data in place.
    newer.replace(newer.find("LAYOUT=1"), 8, "LAYOUT=2");
    std::string flipped = good;  // one byte of the shape section changed
    // Flips the lowest bit of a byte past the line break that ends the BREP= line. The length
    // stays the same, so only a check of the content can notice it.
    flipped[flipped.find("\n", flipped.find("BREP=")) + 20] ^= 1;
    std::string badIndex = good;
    badIndex.replace(badIndex.find("zub_id 0 1"), 10, "zub_id 0 9");
    struct Case {
        const char* name;
        std::string data;
        int32_t message;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2), 11067},
        {"other kernel", "**ABCDEFGHIJ\nT51 : TRANSMIT FILE created by modeller version 1100000\n", 11067},
        {"newer layout", newer, 11066},
        {"owner index past the body", badIndex, 11067},
        {"shape section damaged", flipped, 11067},
        {"empty", "", 11067},
    };
    auto load = eng.Get<SolidLoadModelFn>(SOLID_ORD_LOAD_MODEL);
    for (const Case& c : cases) {
        const std::string path = dir + "/bad.x_t";
        // The temporary stream is destroyed at the end of the statement, so the data is on disk
        // before the load. Each case overwrites the file of the one before.
        std::ofstream(path, std::ios::binary) << c.data;
        g_paraengine_h.messages.clear();
        std::vector<int32_t> bodies(SOLID_MAX_LOADED_BODIES);
        // Starts at 7 so that the 0 expected below proves the engine writes the count on failure
        // too.
        int32_t count = 7;
        EXPECT_FALSE(load(path.c_str(), 0, 1.0, bodies.data(), &count)) << c.name;
        EXPECT_EQ(count, 0) << c.name;
        EXPECT_EQ(g_paraengine_h.messages, std::vector<int32_t>{c.message}) << c.name;
        int32_t body = 0;
        EXPECT_FALSE(eng.Get<SolidOpenBodyFn>(SOLID_ORD_OPEN_BODY)(path.c_str(), &body, 0, nullptr)) << c.name;
    }
    // A container written without the header lines is read from its first byte.
    const std::string bare = dir + "/bare.x_t";
    std::ofstream(bare, std::ios::binary) << good;
    g_paraengine_h.messages.clear();
    // Load makes its own checks that the call succeeds and returns exactly one body.
    Load(bare);
    EXPECT_TRUE(g_paraengine_h.messages.empty());
}

TEST_F(ParaEngine, JournalGoesBesideTheStemOrTheStartFails)
{
    // Ends the session from SetUp, since the journal switch is an argument of the start.
    eng.Get<SolidEndFn>(SOLID_ORD_END)();
    uint8_t rollback = 0;
    ASSERT_TRUE(eng.Get<SolidStartFn>(SOLID_ORD_START)(&rollback, 1));
    // Ends the session before the file is looked for.
    eng.Get<SolidEndFn>(SOLID_ORD_END)();
    EXPECT_EQ(access((dir + "/TARKOJOU.J_T").c_str(), F_OK), 0);
    // A stem without a folder never puts the log into the current folder.
    eng.Get<SolidIOFn>(SOLID_ORD_IO)(ParaengineText, ParaengineMessage, ParaengineRecord, header, "model");
    g_paraengine_h.messages.clear();
    EXPECT_FALSE(eng.Get<SolidStartFn>(SOLID_ORD_START)(&rollback, 1));
    EXPECT_EQ(g_paraengine_h.messages, std::vector<int32_t>{11042});
    // Looks in the current folder, where a relative name would have ended up.
    EXPECT_NE(access("TARKOJOU.J_T", F_OK), 0);
    eng.Get<SolidIOFn>(SOLID_ORD_IO)(ParaengineText, ParaengineMessage, ParaengineRecord, header,
                                     (dir + "/model").c_str());
    // Leaves a running session with the fixture's stem, so that TearDown has one to end.
    ASSERT_TRUE(eng.Get<SolidStartFn>(SOLID_ORD_START)(&rollback, 0));
}

TEST_F(ParaEngine, AssemblyIsFlattenedIntoItsBodies)
{
    const int32_t a = Load(Part("block", {1, 1, 1}));
    const int32_t b = Load(Part("sphere", {2}));
    const int32_t list[2] = {a, b};
    const std::string path = dir + "/asm.x_t";
    ASSERT_TRUE(eng.Get<SolidCloseAssemblyFn>(SOLID_ORD_CLOSE_ASSEMBLY)(path.c_str(), list, 2, 0.0));
    std::vector<int32_t> bodies(SOLID_MAX_LOADED_BODIES);
    int32_t count = 0;
    // Calls the entry directly because the Load helper accepts only files with a single body.
    ASSERT_TRUE(eng.Get<SolidLoadModelFn>(SOLID_ORD_LOAD_MODEL)(path.c_str(), 0, 1.0, bodies.data(), &count));
    ASSERT_EQ(count, 2);
    for (int32_t i = 0; i < 2; ++i) EXPECT_TRUE(eng.Get<SolidCheckBodyFn>(SOLID_ORD_CHECK_BODY)(bodies[i]));
}

}  // namespace
