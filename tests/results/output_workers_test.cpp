// The output store's workers: every block of a run is done once, whatever the number of threads,
// a run started on the workers alone leaves the caller free (and may take some of its blocks), and
// a run inside a block or beside a started one works on the caller's thread. Then the principal values of many entities, shared out
// in pieces over the workers: the same records with one thread as with all of them, each entity's
// row its own tensor's.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "core/settings.h"
#include "results/output_bulk.h"
#include "results/output_cleanup.h"
#include "results/output_derived.h"
#include "results/output_workers.h"
#include "tests/results/out_both_ways.h"
#include "tests/results/out_fixture.h"

namespace {

struct LimitScope {
    explicit LimitScope(int32_t threads) { OutWorkers_SetLimit(threads); }
    ~LimitScope() { OutWorkers_SetLimit(0); }
};

struct Marks {
    std::vector<std::atomic<int32_t>> done;
    std::atomic<int32_t> wrongBlocks{0};
    int64_t grain;
    explicit Marks(size_t n, int64_t g) : done(n), grain(g) {}
};

void MarkBlock(void* context, int64_t begin, int64_t end)
{
    Marks* m = static_cast<Marks*>(context);
    if (begin % m->grain != 0 || end - begin > m->grain || end <= begin) m->wrongBlocks++;
    for (int64_t i = begin; i < end; i++) m->done[(size_t)i]++;
}

}  // namespace

TEST(OutWorkers, EveryItemIsDoneOnceInBlocksOfTheGrain)
{
    struct Case {
        int64_t count, grain;
        int32_t threads;
    };
    const Case cases[] = {{1, 1, 0}, {7, 3, 0}, {1000, 1, 0}, {100000, 2048, 0}, {100000, 2048, 1},
                          {100000, 2048, 2}, {5, 100, 0}, {4097, 4096, 0}, {0, 10, 0}};
    for (const Case& c : cases) {
        LimitScope limit(c.threads);
        Marks m((size_t)c.count, c.grain);
        OutWorkers_Run(c.count, c.grain, MarkBlock, &m);
        int32_t wrong = 0;
        for (auto& d : m.done) wrong += d.load() != 1;
        EXPECT_EQ(wrong, 0) << c.count << " in blocks of " << c.grain << ", threads " << c.threads;
        EXPECT_EQ(m.wrongBlocks.load(), 0) << c.count << " in blocks of " << c.grain;
    }
    EXPECT_GE(OutWorkers_Count(), 1);
    EXPECT_LE(OutWorkers_Count(), OUT_WORKERS_MAX);
    LimitScope one(1);
    EXPECT_EQ(OutWorkers_Count(), 1);
}

TEST(OutWorkers, AStartedRunLeavesTheCallerFreeAndRunsBesideItWorkOnTheCaller)
{
    Marks started(50000, 500), beside(3000, 100);
    const bool async = OutWorkers_Start(50000, 500, MarkBlock, &started);
    if (OutWorkers_Count() == 1) {
        EXPECT_FALSE(async);
    }
    // While the workers hold a run, another one is done on this thread alone.
    const std::thread::id caller = std::this_thread::get_id();
    struct Where {
        Marks* m;
        std::thread::id caller;
        std::atomic<int32_t> elsewhere{0};
    } where{&beside, caller};
    auto onCaller = [](void* c, int64_t b, int64_t e) {
        Where* w = static_cast<Where*>(c);
        if (std::this_thread::get_id() != w->caller) w->elsewhere++;
        MarkBlock(w->m, b, e);
    };
    OutWorkers_Run(3000, 100, onCaller, &where);
    if (async) {
        EXPECT_EQ(where.elsewhere.load(), 0);
        OutWorkers_Finish();
    } else {
        OutWorkers_Run(50000, 500, MarkBlock, &started);
    }
    int32_t wrong = 0;
    for (auto& d : started.done) wrong += d.load() != 1;
    for (auto& d : beside.done) wrong += d.load() != 1;
    EXPECT_EQ(wrong, 0);

    // Blocks of a started run that the caller takes itself are done once, with the workers' own
    // (each block takes a while, so that the caller surely finds some left).
    Marks shared(40000, 250);
    auto slowMark = [](void* c, int64_t b, int64_t e) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        MarkBlock(c, b, e);
    };
    int32_t taken = 0;
    if (OutWorkers_Start(40000, 250, slowMark, &shared)) {
        while (OutWorkers_TakeBlock()) taken++;
        OutWorkers_Finish();
    } else {
        EXPECT_FALSE(OutWorkers_TakeBlock());  // no run: nothing to take
        OutWorkers_Run(40000, 250, slowMark, &shared);
    }
    EXPECT_LE(taken, 160);
    EXPECT_FALSE(OutWorkers_TakeBlock());
    wrong = 0;
    for (auto& d : shared.done) wrong += d.load() != 1;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(shared.wrongBlocks.load(), 0);

    // A run asked for inside a block is done by the thread that asked.
    struct Nested {
        std::atomic<int64_t> items{0};
    } nested;
    auto outer = [](void* c, int64_t b, int64_t e) {
        auto inner = [](void* c2, int64_t b2, int64_t e2) {
            static_cast<Nested*>(c2)->items += e2 - b2;
        };
        for (int64_t i = b; i < e; i++) OutWorkers_Run(10, 3, inner, c);
    };
    OutWorkers_Run(64, 4, outer, &nested);
    EXPECT_EQ(nested.items.load(), 640);
}

// Solid stresses and strains at 150,000 elements (more than two of the pieces the workers are
// handed), some stresses without one of the components, derived with one thread and with all of them.
TEST_F(OutTest, PrincipalValuesOfManyEntitiesAreTheSameWhateverTheThreads)
{
    constexpr int32_t N = 150000;
    std::vector<int32_t> elements;
    for (int32_t id = 1; id <= N; id++)
        if (id % 1009 != 3) elements.push_back(id);
    Make(DBT_ELEMENT, elements);
    bool& principal = Core_Settings().ComputePrinStress;
    const bool wasPrincipal = principal;
    principal = true;
    auto component = [](int32_t id, int32_t k) -> float {
        const uint32_t h = (uint32_t)id * 2654435761u + (uint32_t)k * 40503u;
        return (float)((int32_t)(h >> 9) % 20001 - 10000) * 0.125f;
    };
    // An element without the component has no principal values (Y at every 7th, ZX at every 11th
    // from 70,000 on; the strains are missing nowhere).
    auto has = [](int32_t id, int32_t k) { return !(k == 1 && id % 7 == 0) && !(k == 5 && id > 70000 && id % 11 == 0); };
    int32_t sets[2] = {0, 0};
    for (int pass = 0; pass < 2; pass++) {
        LimitScope limit(pass == 0 ? 1 : 0);
        sets[pass] = Out_CreateSet(1, 1, 0, "s");
        {
            OutBulkScope bulk;
            for (int32_t k = 0; k < 6; k++) {
                std::vector<int32_t> ids;
                std::vector<float> stress, strain;
                for (int32_t id : elements) {
                    if (has(id, k)) {
                        ids.push_back(id);
                        stress.push_back(component(id, k));
                    }
                    strain.push_back(component(id, k + 6) * 1e-6f);
                }
                const int32_t s = Out_FindOrCreateVector(sets[pass], 60010 + k, 4, "stress");
                const int32_t e = Out_FindOrCreateVector(sets[pass], 60050 + k, 5, "strain");
                ASSERT_TRUE(Out_PutIdValuePairs((int32_t)ids.size(), s, ids.data(), stress.data()));
                ASSERT_TRUE(Out_PutIdValuePairs((int32_t)elements.size(), e, elements.data(), strain.data()));
            }
            ASSERT_TRUE(bulk.End());
        }
        ASSERT_TRUE(Out_RunCleanup(sets[pass], true, true, true));
    }
    principal = wasPrincipal;
    const auto one = OutBoth_SetRecords(sets[0]), all = OutBoth_SetRecords(sets[1]);
    ASSERT_EQ(one.size(), all.size());
    for (size_t k = 0; k < one.size(); k++) {
        EXPECT_EQ(memcmp(&one[k].first, &all[k].first, sizeof one[k].first), 0) << "vector " << one[k].first.dataSet;
        EXPECT_EQ(one[k].second, all[k].second) << "vector " << one[k].first.dataSet;
    }

    // Each element's row is its own tensor's, at the element.
    const int32_t set = sets[1];
    // The stresses (some elements without a component) and the strains (complete at every
    // element, their shears engineering ones) against the single solve of each element's tensor.
    const int32_t stressDerived[6] = {60016, 60018, 60017, 60029, 60028, 60031};  // P1, P2, P3, mean, shear, VM
    const int32_t strainDerived[6] = {60056, 60058, 60057, 60060, 60059, 60061};
    for (const bool strain : {false, true}) {
        std::vector<int32_t> ds(6);
        for (int32_t k = 0; k < 6; k++) ds[(size_t)k] = Out_GetVectorDataSet(set, (strain ? strainDerived : stressDerived)[k]);
        int32_t wrong = 0, missing = 0, unexpected = 0;
        for (int32_t id : elements) {
            bool complete = true;
            double t[6];
            for (int32_t k = 0; k < 6; k++) {
                complete = complete && (strain || has(id, k));
                t[k] = strain ? component(id, k + 6) * 1e-6f : component(id, k);
                if (strain && k >= 3) t[k] *= 0.5;
            }
            float got[6];
            bool stored = true;
            for (int32_t k = 0; k < 6; k++) stored = Out_GetValue(ds[(size_t)k], id, &got[k]) && stored;
            if (!complete) {
                unexpected += stored;
                continue;
            }
            double p[3];
            if (!Out_SolvePrincipal3D(t, p)) {
                unexpected += stored;
                continue;
            }
            if (!stored) {
                missing++;
                continue;
            }
            double mean, shear, vm;
            Out_TensorMeasures(false, strain, t, p, &mean, &shear, &vm);
            const double want[6] = {p[0], p[1], p[2], mean, shear, vm};
            for (int32_t k = 0; k < 6; k++) {
                const float w = Out_NarrowValue(want[k]);
                wrong += memcmp(&got[k], &w, sizeof w) != 0;
            }
        }
        EXPECT_EQ(wrong, 0) << (strain ? "strains" : "stresses");
        EXPECT_EQ(missing, 0) << (strain ? "strains" : "stresses");
        EXPECT_EQ(unexpected, 0) << (strain ? "strains" : "stresses");
    }
}
