// Tools, Check, Coincident Nodes with List on against the silent merge on the same cloud: a 100 x
// 100 x 100 grid of unit spacing plus 10 % duplicates jittered below a tenth of the tolerance, on
// a scratch model. Both merge; the listing form also reports every pair. The nodes are written
// anew before each run; best of two runs each. Also checks that both keep the same nodes.
// Last line: coincident_list ratio=R (the listing form's time over the silent one's).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/records/node_record.h"
#include "editing/merge/merge_coincident.h"
#include "platform/cfb/cfb.h"

namespace {

constexpr int32_t LIST = 4;
constexpr double TOLERANCE = 0.01;

double Seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

int main()
{
    std::string tmpl = std::filesystem::temp_directory_path().string() + "/tarko_coinc_bench_XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) return 1;
    const std::string dir = tmpl;
    Db_RegisterAllRecordSizes();
    Msg_CreateHistoryFileIn(dir.c_str(), 200);
    DbCacheSettings settings;
    if (!ModelDirect_Create((dir + "/model.mod").c_str(), &settings)) return 1;

    std::mt19937 rng(77);
    std::uniform_real_distribution<double> jitter(-TOLERANCE / 10 / 1.8, TOLERANCE / 10 / 1.8);
    std::uniform_int_distribution<int32_t> pick(0, 999999);
    std::vector<double> xyz;
    xyz.reserve(3 * 1100000);
    for (int32_t i = 0; i < 100; ++i)
        for (int32_t j = 0; j < 100; ++j)
            for (int32_t k = 0; k < 100; ++k) xyz.insert(xyz.end(), {double(i), double(j), double(k)});
    for (int32_t d = 0; d < 100000; ++d) {
        const size_t at = 3 * static_cast<size_t>(pick(rng));
        xyz.insert(xyz.end(), {xyz[at] + jitter(rng), xyz[at + 1] + jitter(rng), xyz[at + 2] + jitter(rng)});
    }
    const int32_t count = static_cast<int32_t>(xyz.size() / 3);
    auto store = [&]() {
        Db_DeleteAllSets(DBT_NODE);
        Db_DeleteSet(DBT_ID_BITS, LIST);
        for (int32_t n = 0; n < count; ++n) {
            NodeRecord r{};
            r.x = xyz[3 * n], r.y = xyz[3 * n + 1], r.z = xyz[3 * n + 2];
            int32_t id = n + 1;
            Db_Write(id, &r);
            IdList_Add(DBT_ID_BITS, LIST, id);
        }
    };

    double best[2] = {1e300, 1e300};
    std::vector<int32_t> kept[2];
    for (int run = 0; run < 4; ++run) {
        const int list = run % 2;
        store();
        const auto t0 = std::chrono::steady_clock::now();
        Merge_CheckCoincident(DBT_NODE, DBT_ID_BITS, LIST, LIST, TOLERANCE, true, false, false, list != 0, false,
                              false);
        best[list] = std::min(best[list], Seconds(t0));
        kept[list].clear();
        for (int32_t id : Db_Ids(DBT_NODE)) kept[list].push_back(id);
    }
    std::printf("nodes %d, tolerance %g\n", count, TOLERANCE);
    std::printf("silent merge: %.3f s, %zu nodes left\n", best[0], kept[0].size());
    std::printf("merge with List: %.3f s, %zu nodes left\n", best[1], kept[1].size());
    std::printf("same survivors: %s\n", kept[0] == kept[1] ? "yes" : "NO");
    ModelDirect_Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (kept[0] != kept[1] || best[0] <= 0) {
        std::printf("coincident_list ratio=unavailable\n");
        return 1;
    }
    std::printf("coincident_list ratio=%.2f\n", best[1] / best[0]);
    return 0;
}
