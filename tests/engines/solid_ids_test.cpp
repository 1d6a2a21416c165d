// The program-ID bracket of body operations under both engines' rules, over one corpus of
// operations on the kernel layer: a face split in two, faces merged, faces replaced by new ones
// carrying copied IDs, faces that vanish, a tool body consumed, and vertices moved in place.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engines/common/solid_engine.h"
#include "engines/common/solid_ids.h"
#include "engines/common/solid_io.h"
#include "engines/common/solid_scales.h"
#include "platform/occ/occ.h"

// The engine side the scale matching calls: the second engine's rules and a report that notes
// which bodies were reported.
const SolidIdRules SOLID_ENGINE_ID_RULES = SOLID_IDS_SECOND_ENGINE;
std::vector<int32_t> g_saved;
extern "C" bool Solid_SaveBody(int32_t body, const char*, int32_t)
{
    g_saved.push_back(body);
    return true;
}

namespace {

std::vector<std::string> g_traffic;
int32_t g_solid_ids_next = 0;

bool SolidIdsRecord(int32_t op, int32_t kind, int32_t handle, int32_t set, int32_t* id, void* data)
{
    char line[160];
    std::snprintf(line, sizeof line, "op %d kind %d handle %d set %d id %d", op, kind, handle, set, *id);
    std::string s = line;
    if (op == SOLID_OP_STORE && kind == SOLID_KIND_CURVE && data != nullptr) {
        const auto* c = static_cast<const SolidCurvePayload*>(data);
        s += " ends " + std::to_string(c->points[0]) + " " + std::to_string(c->points[1]);
    }
    if (op == SOLID_OP_STORE && kind == SOLID_KIND_POINT && data != nullptr) {
        const auto* p = static_cast<const SolidPointPayload*>(data);
        std::snprintf(line, sizeof line, " at %.17g %.17g %.17g", p->xyz[0], p->xyz[1], p->xyz[2]);
        s += line;
    }
    g_traffic.push_back(s);
    return true;
}

int32_t Block(double x, double y, double z, double dx = 1, double dy = 1, double dz = 1)
{
    const double c[3] = {x, y, z}, d[3] = {dx, dy, dz};
    int32_t body = 0;
    EXPECT_EQ(Occ_MakeBlock(c, d, &body), OCC_OK);
    return body;
}

// Gives the body and every part without an ID the next one, as a report of the body would.
void Number(int32_t body)
{
    for (int32_t cls : {OCC_CLASS_VERTEX, OCC_CLASS_EDGE, OCC_CLASS_FACE}) {
        std::vector<int32_t> parts;
        Occ_Parts(body, cls, &parts);
        for (int32_t h : parts)
            if (SolidIds_Get(h) == -1) SolidIds_SetIfAbsent(h, ++g_solid_ids_next);
    }
    SolidIds_SetIfAbsent(body, ++g_solid_ids_next);
}

std::vector<int32_t> Parts(int32_t body, int32_t cls)
{
    std::vector<int32_t> out;
    Occ_Parts(body, cls, &out);
    return out;
}

std::multiset<int32_t> Ids(int32_t body, int32_t cls)
{
    std::multiset<int32_t> ids;
    for (int32_t h : Parts(body, cls))
        if (SolidIds_Get(h) != -1) ids.insert(SolidIds_Get(h));
    return ids;
}

void ExpectNoDuplicates(int32_t body)
{
    for (int32_t cls : {OCC_CLASS_VERTEX, OCC_CLASS_EDGE, OCC_CLASS_FACE}) {
        const std::multiset<int32_t> ids = Ids(body, cls);
        EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), ids.size()) << "class " << cls;
    }
}

std::set<int32_t> Deleted(int32_t kind)
{
    std::set<int32_t> out;
    char prefix[40];
    std::snprintf(prefix, sizeof prefix, "op 2 kind %d ", kind);
    for (const std::string& t : g_traffic)
        if (t.rfind(prefix, 0) == 0) out.insert(std::stoi(t.substr(t.find(" id ") + 4)));
    return out;
}

// One case of the corpus: builds its bodies and returns the target; runs the operation in place
// between the snapshot and the reconcile; checks what the body and the traffic show.
struct Case {
    const char* name;
    std::function<int32_t(int32_t* tool)> build;
    std::function<void(int32_t target, int32_t tool)> operate;
    std::function<void(int32_t target, const std::map<std::string, int32_t>& noted)> check;
};

// Runs a case under one engine's rules in a fresh session; the traffic of the bracket.
std::vector<std::string> RunCase(const Case& c, const SolidIdRules& rules)
{
    Occ_Start();
    g_solid_ids_next = 0;
    g_traffic.clear();
    int32_t tool = 0;
    const int32_t target = c.build(&tool);
    std::map<std::string, int32_t> noted;
    const std::vector<int32_t> faces = Parts(target, OCC_CLASS_FACE);
    for (size_t i = 0; i < faces.size(); ++i) noted["face" + std::to_string(i)] = SolidIds_Get(faces[i]);
    noted["body"] = SolidIds_Get(target);
    noted["tool"] = tool != 0 ? SolidIds_Get(tool) : -1;
    g_traffic.clear();
    EXPECT_TRUE(SolidIds_Snapshot(target, tool)) << c.name;
    c.operate(target, tool);
    EXPECT_TRUE(SolidIds_Reconcile(rules, 0, nullptr)) << c.name;
    EXPECT_FALSE(SolidIds_Open());
    EXPECT_EQ(SolidIds_Get(target), noted["body"]) << c.name;
    ExpectNoDuplicates(target);
    EXPECT_TRUE(Occ_Check(target)) << c.name;
    c.check(target, noted);
    std::vector<std::string> traffic = g_traffic;
    Occ_End();
    return traffic;
}

class SolidIds : public ::testing::Test {
protected:
    void SetUp() override { Solid_Registration().record = SolidIdsRecord; }
    void TearDown() override
    {
        Solid_Registration().record = nullptr;
        Occ_End();
    }
};

TEST_F(SolidIds, CorpusGivesTheSameTrafficUnderBothEnginesRules)
{
    const Case cases[] = {
        {"face split in two",
         [](int32_t*) {
             const double base[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
             int32_t body = 0;
             EXPECT_EQ(Occ_MakeCylinder(base, axis, 1.0, 2.0, &body), OCC_OK);
             Number(body);
             return body;
         },
         [](int32_t target, int32_t) {
             int32_t split = 0, warnings = 0;
             ASSERT_EQ(Occ_SplitClosedFaces(target, &split, &warnings), OCC_OK);
             ASSERT_EQ(Occ_Adopt(target, split), OCC_OK);
         },
         [](int32_t target, const std::map<std::string, int32_t>& noted) {
             // Every old face ID stays on exactly one face; the other half is left without one.
             const std::multiset<int32_t> ids = Ids(target, OCC_CLASS_FACE);
             for (const auto& [key, id] : noted) {
                 if (key.rfind("face", 0) == 0) {
                     EXPECT_EQ(ids.count(id), 1u) << key;
                 }
             }
             EXPECT_GT(Parts(target, OCC_CLASS_FACE).size(), ids.size());
             EXPECT_TRUE(Deleted(SOLID_KIND_SURFACE).empty());
             EXPECT_TRUE(Occ_Check(target));
         }},
        {"faces merged",
         [](int32_t*) {
             int32_t united = 0;
             EXPECT_EQ(Occ_Unite(Block(0, 0, 0), Block(1, 0, 0), &united), OCC_OK);
             Number(united);
             return united;
         },
         [](int32_t target, int32_t) {
             int32_t clean = 0;
             ASSERT_EQ(Occ_Cleanup(target, &clean), OCC_OK);
             ASSERT_EQ(Occ_Adopt(target, clean), OCC_OK);
         },
         [](int32_t target, const std::map<std::string, int32_t>& noted) {
             // Ten faces become six: each merged face keeps one of its two IDs, the other's
             // record goes.
             EXPECT_EQ(Parts(target, OCC_CLASS_FACE).size(), 6u);
             EXPECT_EQ(Deleted(SOLID_KIND_SURFACE).size(), 4u);
             std::set<int32_t> before;
             for (const auto& [key, id] : noted)
                 if (key.rfind("face", 0) == 0) before.insert(id);
             for (int32_t id : Ids(target, OCC_CLASS_FACE)) {
                 EXPECT_EQ(before.count(id), 1u) << id;
                 EXPECT_EQ(Deleted(SOLID_KIND_SURFACE).count(id), 0u) << id;
             }
             EXPECT_TRUE(Occ_Check(target));
         }},
        {"tool consumed, shared faces vanish, neighbours replaced",
         [](int32_t* tool) {
             const int32_t a = Block(0, 0, 0);
             Number(a);
             *tool = Block(1, 0, 0);
             Number(*tool);
             return a;
         },
         [](int32_t target, int32_t tool) {
             int32_t united = 0;
             ASSERT_EQ(Occ_Unite(target, tool, &united), OCC_OK);
             ASSERT_EQ(Occ_Adopt(target, united), OCC_OK);
             ASSERT_EQ(Occ_Delete(tool), OCC_OK);
         },
         [](int32_t target, const std::map<std::string, int32_t>& noted) {
             EXPECT_EQ(Deleted(SOLID_KIND_SOLID), std::set<int32_t>{noted.at("tool")});
             // The two touching faces vanish; the tool's other five faces stay with their IDs,
             // updated to their new faces.
             EXPECT_EQ(Deleted(SOLID_KIND_SURFACE).size(), 2u);
             EXPECT_EQ(Ids(target, OCC_CLASS_FACE).size(), 10u);
             int updates = 0;
             for (const std::string& t : g_traffic) updates += t.rfind("op 1 kind 5 ", 0) == 0;
             EXPECT_GE(updates, 5);
         }},
        {"vertices moved in place",
         [](int32_t*) {
             const int32_t a = Block(0, 0, 0);
             Number(a);
             return a;
         },
         [](int32_t target, int32_t) {
             std::vector<int32_t> v = Parts(target, OCC_CLASS_VERTEX);
             double p[3];
             for (size_t i = 0; i < 2; ++i) {
                 Occ_VertexPoint(v[i], p);
                 p[0] += i == 0 ? 1e-16 : 1e-14;
                 ASSERT_EQ(Occ_MoveVertex(v[i], p), OCC_OK);
             }
         },
         [](int32_t target, const std::map<std::string, int32_t>&) {
             // Only the vertex moved by more than 1e-15 is reported again; nothing else is.
             const std::vector<int32_t> v = Parts(target, OCC_CLASS_VERTEX);
             ASSERT_EQ(g_traffic.size(), 1u);
             EXPECT_EQ(g_traffic[0].rfind("op 1 kind 3 handle " + std::to_string(v[1]) + " set 1 id " +
                                              std::to_string(SolidIds_Get(v[1])) + " at ",
                                          0),
                       0u)
                 << g_traffic[0];
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> first = RunCase(c, SOLID_IDS_FIRST_ENGINE);
        const std::vector<std::string> second = RunCase(c, SOLID_IDS_SECOND_ENGINE);
        EXPECT_EQ(first, second);
    }
}

TEST_F(SolidIds, EntitiesThatKeptTheirIdentityMakeNoTraffic)
{
    Occ_Start();
    const int32_t a = Block(0, 0, 0);
    Number(a);
    // Attributes dropped by an operation come back by identity, without a record call.
    const std::vector<int32_t> faces = Parts(a, OCC_CLASS_FACE);
    const int32_t id = SolidIds_Get(faces[2]);
    ASSERT_TRUE(SolidIds_Snapshot(a, 0));
    Occ_AttrDelete(faces[2], OCC_ATTR_ID);
    Occ_AttrDelete(a, OCC_ATTR_ID);
    g_traffic.clear();
    ASSERT_TRUE(SolidIds_Reconcile(SOLID_IDS_SECOND_ENGINE, 0, nullptr));
    EXPECT_EQ(SolidIds_Get(faces[2]), id);
    EXPECT_NE(SolidIds_Get(a), -1);
    EXPECT_TRUE(g_traffic.empty());
}

// IDs the tables do not know (copied in from elsewhere) still end on one entity each.
TEST_F(SolidIds, NoTwoEntitiesKeepOneId)
{
    for (const SolidIdRules& rules : {SOLID_IDS_FIRST_ENGINE, SOLID_IDS_SECOND_ENGINE}) {
        Occ_Start();
        const int32_t a = Block(0, 0, 0);
        Number(a);
        ASSERT_TRUE(SolidIds_Snapshot(a, 0));
        const std::vector<int32_t> faces = Parts(a, OCC_CLASS_FACE), edges = Parts(a, OCC_CLASS_EDGE);
        for (int32_t f : {faces[1], faces[4]}) Occ_AttrSetInt(f, OCC_ATTR_ID, 999, true);
        for (int32_t e : {edges[0], edges[5], edges[7]}) Occ_AttrSetInt(e, OCC_ATTR_ID, 998, true);
        ASSERT_TRUE(SolidIds_Reconcile(rules, 0, nullptr));
        ExpectNoDuplicates(a);
        EXPECT_EQ(Ids(a, OCC_CLASS_FACE).count(999), 1u);
        EXPECT_EQ(Ids(a, OCC_CLASS_EDGE).count(998), 1u);
        Occ_End();
    }
}

TEST_F(SolidIds, ReconcileNeedsAnOpenSnapshot)
{
    Occ_Start();
    EXPECT_FALSE(SolidIds_Reconcile(SOLID_IDS_FIRST_ENGINE, 0, nullptr));
    EXPECT_FALSE(SolidIds_Reconcile(SOLID_IDS_SECOND_ENGINE, 0, nullptr));
    // A snapshot of no body leaves nothing to restore: false, nothing reported.
    EXPECT_FALSE(SolidIds_Snapshot(987, 0));
    g_traffic.clear();
    EXPECT_TRUE(SolidIds_Reconcile(SOLID_IDS_FIRST_ENGINE, 0, nullptr));
    EXPECT_TRUE(g_traffic.empty());
}

// The first engine's rules also walk the bodies an operation made: a result that holds a copy of
// a target face's ID takes it over, a second copy in it loses the ID.
TEST_F(SolidIds, FirstEngineWalksResultBodies)
{
    Occ_Start();
    const int32_t a = Block(0, 0, 0);
    Number(a);
    const int32_t b = Block(5, 0, 0);
    const std::vector<int32_t> fa = Parts(a, OCC_CLASS_FACE), fb = Parts(b, OCC_CLASS_FACE);
    const int32_t id = SolidIds_Get(fa[0]);
    ASSERT_TRUE(SolidIds_Snapshot(a, 0));
    ASSERT_EQ(Occ_Delete(a), OCC_OK);
    SolidIds_SetIfAbsent(fb[0], id);
    SolidIds_SetIfAbsent(fb[1], id);
    g_traffic.clear();
    ASSERT_TRUE(SolidIds_Reconcile(SOLID_IDS_FIRST_ENGINE, 1, &b));
    EXPECT_EQ(SolidIds_Get(fb[0]), id);
    EXPECT_EQ(SolidIds_Get(fb[1]), -1);
    EXPECT_EQ(Deleted(SOLID_KIND_SURFACE).count(id), 0u);
    EXPECT_EQ(Deleted(SOLID_KIND_SURFACE).size(), 5u);
    EXPECT_EQ(Deleted(SOLID_KIND_SOLID).size(), 1u);  // the target no longer exists
}

TEST_F(SolidIds, MatchBodyScalesRescalesTheBodyOffTheModelFactor)
{
    double header[4840 / 8] = {};
    Solid_Registration().header = header;
    const struct {
        double model, a, b;  // 0: no mark
        double volumeA, volumeB;
        size_t reported;
    } cases[] = {
        {1.0, 0, 2.0, 1.0, 8.0, 1},            // only the second is off the model's factor
        {1.0, 2.0, 0, 8.0, 1.0, 1},            // only the first
        {1.0, 2.0, 4.0, 8.0, 64.0, 2},         // neither: both to the model's factor
        {2.0, 2.0, 4.0, 1.0, 8.0, 1},          // the first is on it: the second by 4 / 2
        {1.0, 3.0, 3.000000001, 1.0, 1.0, 0},  // equal within 1e-8: nothing
    };
    for (const auto& c : cases) {
        Occ_Start();
        header[4664 / 8] = c.model;
        const int32_t a = Block(0, 0, 0), b = Block(5, 0, 0);
        Number(a);
        Number(b);
        if (c.a != 0) Occ_AttrSetReal(a, OCC_ATTR_SC, c.a, true);
        if (c.b != 0) Occ_AttrSetReal(b, OCC_ATTR_SC, c.b, true);
        const std::multiset<int32_t> faces = Ids(a, OCC_CLASS_FACE);
        g_saved.clear();
        g_traffic.clear();
        Ps_MatchBodyScales(a, b);
        EXPECT_NEAR(Occ_Volume(a), c.volumeA, 1e-9) << c.a << " " << c.b;
        EXPECT_NEAR(Occ_Volume(b), c.volumeB, 1e-9) << c.a << " " << c.b;
        EXPECT_EQ(g_saved.size(), c.reported);
        for (int32_t body : g_saved) {
            double sc = 0;
            EXPECT_TRUE(Occ_AttrGetReal(body, OCC_ATTR_SC, &sc));
            EXPECT_DOUBLE_EQ(sc, c.model);
        }
        // Rescaled faces keep their IDs; nothing is deleted.
        EXPECT_EQ(Ids(a, OCC_CLASS_FACE), faces);
        EXPECT_TRUE(Deleted(SOLID_KIND_SURFACE).empty());
        EXPECT_TRUE(Occ_Check(a) && Occ_Check(b));
        Occ_End();
    }
    Solid_Registration().header = nullptr;
}

}  // namespace
