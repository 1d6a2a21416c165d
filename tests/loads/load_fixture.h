// The load tests' fixture: a scratch model with nodes, elements, functions and a material, a writer
// that fails on demand, an ID box that answers from a queue, and the counters of every referable
// record read whole so that the recount of Update Database can judge them.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "editing/update/update_database.h"
#include "loads/loads_hooks.h"
#include "tests/support/scratch_model.h"

using RefCounters = std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>>;

// The hooks are plain static functions without access to a test object, so the state they share
// with a test sits in function-local statics. These outlive each test, and SetUp has to put them
// back. The helpers are public because tests outside this class call them too, such as
// LoadTest::Ids.
class LoadTest : public ScratchModelTest {
protected:
    void SetUp() override
    {
        Ent_Reset();
        Entities_Reset();
        Loads_Reset();
        Model_ResetUpdate();
        answers().clear();
        asked().clear();
        ids().clear();
        // Cleared before anything is written, or a limit left by an earlier test would carry over.
        failAfter() = -1;
        OpenScratchModel("loads", 500);
        EntityHooks eh{};
        eh.ask = Ask;
        Entities_SetHooks(&eh);
        LoadsHooks lh{};
        lh.enterId = EnterId;
        lh.writeRecord = Write;
        Loads_SetHooks(&lh);
        // Nodes come before elements because Element raises the counters of the nodes it uses.
        // Element e joins nodes e, e + 1, e + 5 and e + 4, so element 1 uses 1, 2, 6 and 5, and
        // nodes 9 to 12 belong to no element.
        for (int32_t n = 1; n <= 12; ++n) Node(n, n, 0.5 * n, 0.25 * n);
        for (int32_t e = 1; e <= 3; ++e) Element(e, {e, e + 1, e + 5, e + 4});
        uint8_t blank[4096] = {0};
        for (int32_t f = 1; f <= 4; ++f) ASSERT_TRUE(Put(DBT_FUNCTION, SET_MAIN, f, blank));
        ASSERT_TRUE(Put(DBT_MATERIAL, SET_MAIN, 1, blank));
    }
    void TearDown() override
    {
        Loads_Reset();
        Entities_Reset();
        Model_ResetUpdate();
        CloseScratchModel();
    }

public:
    // Writes left before the writer fails (-1: never).
    static int32_t& failAfter()
    {
        static int32_t n = -1;
        return n;
    }
    static std::deque<int32_t>& ids()
    {
        static std::deque<int32_t> q;
        return q;
    }
    static bool Write(int32_t type, int32_t set, int32_t id, const void* rec)
    {
        // Zero is tested before the countdown: a value of 1 lets one write through, and every
        // later one fails until the test sets a new value. A value of -1 passes both tests
        // untouched.
        if (failAfter() == 0) return false;
        if (failAfter() > 0) --failAfter();
        return Db_WriteBytes(type, id, const_cast<void*>(rec), 0, set);
    }
    // The ID box: the next queued ID, Cancel when none is left.
    static bool EnterId(uint32_t, int32_t, int32_t, int32_t* id)
    {
        // On Cancel the caller's ID is left unchanged.
        if (ids().empty()) return false;
        *id = ids().front();
        ids().pop_front();
        return true;
    }

    static void Node(int32_t id, double x, double y, double z)
    {
        NodeRecord n;
        memset(&n, 0, sizeof n);
        n.x = x;
        n.y = y;
        n.z = z;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
    }
    static void Element(int32_t id, std::initializer_list<int32_t> nodes)
    {
        ElementRecord e;
        memset(&e, 0, sizeof e);
        e.topology = TOPO_QUAD4;
        e.elemType = ELEM_PLOT_ONLY;  // needs no property
        int32_t s = 0;
        for (int32_t n : nodes) e.node[s++] = n;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
        // Put stores only the element record, so the node references are raised by hand; otherwise
        // ExpectRecountAgrees would find a difference. Counter 0 of the node, which the tests read
        // for loads, is not affected.
        for (int32_t n : nodes) Db_AdjustRefCounts(DBT_NODE, SET_MAIN, n, 0, 1, DBT_ELEMENT, 1);
    }
    static void LoadSet(int32_t id, const char* title)
    {
        LoadSetRecord r;
        memset(&r, 0, sizeof r);
        // Copying one byte less than the field keeps the final zero from the memset, so a long
        // title is cut but still terminated.
        strncpy(r.title, title, sizeof r.title - 1);
        ASSERT_TRUE(Put(DBT_LOAD_SET, SET_MAIN, id, &r));
    }
    static LoadRecord Load(int32_t kind, int32_t entity, double v1, double v2 = 0, double v3 = 0)
    {
        LoadRecord r;
        memset(&r, 0, sizeof r);
        r.kind = kind;
        r.entity = entity;
        r.value[0] = v1;
        r.value[1] = v2;
        r.value[2] = v3;
        return r;
    }
    // The counters are the leading 32-bit integers of a record; the index must lie in 0 to 6.
    static int32_t Counter(int32_t type, int32_t id, int32_t counter)
    {
        int32_t c[7] = {};
        Db_ReadBytes(type, id, c, sizeof c);
        return c[counter];
    }
    static std::vector<int32_t> Ids(int32_t type, int32_t set)
    {
        std::vector<int32_t> out;
        // Mode 3 fetches the first ID and mode 1 the one after id. A result above ID_MAX ends the
        // walk, so an empty set gives an empty list.
        for (int32_t id = Db_NextId(0, type, 3, set, 1, 1); id <= ID_MAX; id = Db_NextId(0, type, 1, set, id, 1))
            out.push_back(id);
        return out;
    }
    static RefCounters ReadCounters()
    {
        // The number of counters differs by type. Reading more than listed would compare other
        // fields of the record as if they were counters.
        static const struct {
            int32_t type, counters;
        } referable[] = {
            {DBT_POINT, 4},   {DBT_CURVE, 4},    {DBT_SURFACE, 4},  {DBT_NODE, 3},
            {DBT_ELEMENT, 2}, {DBT_MATERIAL, 1}, {DBT_FUNCTION, 3},
        };
        RefCounters out;
        for (const auto& r : referable)
            for (int32_t id : Ids(r.type, SET_MAIN)) {
                int32_t c[7] = {0};
                int32_t at = id;
                Db_ReadBytes(r.type, at, c, r.counters * 4);
                out[{r.type, id}] = std::vector<int32_t>(c, c + r.counters);
            }
        return out;
    }
    // The counters as they stand must be what Update Database counts from scratch.
    static void ExpectRecountAgrees()
    {
        // The snapshot must be taken before the update, which recounts the references; afterwards
        // there would be nothing left to compare.
        const RefCounters before = ReadCounters();
        const int32_t first = Msg_LineCount() + 1;
        EXPECT_TRUE(Model_UpdateDatabase(false)) << Line(first);
        const RefCounters after = ReadCounters();
        for (const auto& [key, want] : after) {
            const auto it = before.find(key);
            // Stops before the iterator is used when the recount yields a record the snapshot
            // lacks.
            ASSERT_NE(it, before.end());
            EXPECT_EQ(it->second, want) << "type " << key.first << " ID " << key.second;
        }
    }
};
