// The expansion stores the loads it makes together, a run at a time: the loads, the counters of the
// nodes, elements, functions and coordinate systems they name and the header's load statistics
// must be what storing each load at once gives (a write hook makes the stores go one by one).
#include "core/records/csys_record.h"
#include "core/records/function_record.h"
#include "tests/loads/expand_fixture.h"

namespace {

class ExpandStoreRunsTest : public ExpandTest {
public:
    struct Outcome {
        std::map<std::pair<int32_t, int32_t>, std::string> loads;
        RefCounters counters;
        int32_t records = 0, highest = 0, lowest = 0, nextFree = 0;
    };

    // Expands the geometric load, notes what it left, and removes the expanded loads again.
    Outcome ExpandAndNote(int32_t geomLoad, bool oneByOne)
    {
        if (oneByOne) {
            LoadsHooks h{};
            h.writeRecord = [](int32_t type, int32_t set, int32_t id, const void* rec) {
                return Db_WriteBytes(type, id, const_cast<void*>(rec), 0, set);
            };
            Loads_SetHooks(&h);
        }
        EXPECT_TRUE(Expand_GeometricLoads(1, geomLoad, false, false));
        Loads_SetHooks(nullptr);
        Outcome o;
        o.loads = Dump();
        o.counters = LoadTest::ReadCounters();
        for (int32_t id : LoadTest::Ids(DBT_CSYS, SET_MAIN)) {
            int32_t c[7] = {0};
            Db_ReadBytes(DBT_CSYS, id, c, sizeof c);
            o.counters[{DBT_CSYS, id}] = std::vector<int32_t>(c, c + 7);
        }
        const ModelHeader* mh = Db_Header();
        o.records = mh->recordCount[DBT_LOAD];
        o.highest = mh->highestId[DBT_LOAD];
        o.lowest = mh->lowestId[DBT_LOAD];
        o.nextFree = mh->nextFreeId[DBT_LOAD];
        Expand_RemoveExpanded(1, true);
        return o;
    }
};

TEST_F(ExpandStoreRunsTest, LoadsStoredTogetherAreTheLoadsStoredOneByOne)
{
    // 60 x 60 plates: 3721 nodes and 3600 faces, more than one run of stores each.
    const int32_t s = Quad(SURF_BILINEAR, {0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0});
    SurfaceMesh(s, 3.0, 3.0, 60, 60, TOPO_QUAD4);
    FunctionRecord f;
    std::memset(&f, 0, sizeof f);
    ASSERT_TRUE(Put(DBT_FUNCTION, SET_MAIN, 5, &f));
    CsysRecord c;
    std::memset(&c, 0, sizeof c);
    c.angles[2] = 90.0;
    ASSERT_TRUE(Put(DBT_CSYS, SET_MAIN, 3, &c));

    struct Case {
        const char* name;
        GeometryLoadRecord load;
    } cases[] = {
        {"a force per area", GeomLoad(LOAD_SURFACE_FORCE_PER_AREA, s, 1.0, 2.0, -3.0)},
        {"a force per area that names a function", GeomLoad(LOAD_SURFACE_FORCE_PER_AREA, s, 0, 0, 4.0)},
        {"a force per area in a rotated system", GeomLoad(LOAD_SURFACE_FORCE_PER_AREA, s, 1.0, 0, 0)},
        {"a pressure on the faces", GeomLoad(LOAD_SURFACE_PRESSURE, s, 7.0)},
    };
    cases[1].load.load.function[0] = 5;
    cases[2].load.load.csys = 3;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int32_t id = StoreGeom(k.load);
        const Outcome together = ExpandAndNote(id, false);
        const Outcome oneByOne = ExpandAndNote(id, true);
        EXPECT_GT(together.loads.size(), 3000u);
        EXPECT_TRUE(together.loads == oneByOne.loads);
        EXPECT_TRUE(together.counters == oneByOne.counters);
        EXPECT_EQ(together.records, oneByOne.records);
        EXPECT_EQ(together.highest, oneByOne.highest);
        EXPECT_EQ(together.lowest, oneByOne.lowest);
        EXPECT_EQ(together.nextFree, oneByOne.nextFree);
        LoadTest::ExpectRecountAgrees();
    }
}

}  // namespace
