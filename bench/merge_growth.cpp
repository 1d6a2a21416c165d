// How the full coincident-node merge grows with the model: a cubic grid of unit spacing with 10 %
// planted duplicates (jittered below a tenth of the tolerance) merged by Merge_CheckCoincident's
// silent form, once for a small and once for a large model, each on its own scratch model. Prints
// each size's time and the growth between them; the last line is "merge_growth slope=S ratio=R"
// (S the exponent of the time's growth with the node count, 1 for linear; R the large model's time
// over the small one's).
//   merge_growth [small nodes [large nodes]]     (default 1000000 and 10000000 grid nodes)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "editing/merge/merge_coincident.h"

namespace {

constexpr int32_t LIST = 4;
constexpr double TOLERANCE = 0.01;

double Seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

double WriteFailed(int32_t id)
{
    std::fprintf(stderr, "merge_growth: node %d could not be written\n", id);
    return -1;
}

// The merge of `grid` grid nodes and a tenth as many duplicates: its time, or a negative time.
double MergeTime(const std::string& dir, int64_t grid, int32_t* left)
{
    const int32_t edge = static_cast<int32_t>(std::llround(std::cbrt(static_cast<double>(grid))));
    const int32_t cells = edge * edge * edge;
    const std::string model = dir + "/model_" + std::to_string(grid) + ".mod";
    Db_RegisterAllRecordSizes();  // a reset forgets them
    DbCacheSettings settings;
    if (!ModelDirect_Create(model.c_str(), &settings)) {
        std::fprintf(stderr, "merge_growth: cannot create %s\n", model.c_str());
        return -1;
    }
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> jitter(-TOLERANCE / 10 / 1.8, TOLERANCE / 10 / 1.8);
    std::uniform_int_distribution<int32_t> pick(0, cells - 1);
    int32_t id = 0;
    NodeRecord r{};
    for (int32_t i = 0; i < edge; ++i)
        for (int32_t j = 0; j < edge; ++j)
            for (int32_t k = 0; k < edge; ++k) {
                r.x = i, r.y = j, r.z = k;
                int32_t key = ++id;
                if (!Db_Write(key, &r)) return WriteFailed(key);
                IdList_Add(DBT_ID_BITS, LIST, key);
            }
    for (int32_t d = 0; d < cells / 10; ++d) {
        const int32_t at = pick(rng);
        r.x = at / (edge * edge) + jitter(rng);
        r.y = (at / edge) % edge + jitter(rng);
        r.z = at % edge + jitter(rng);
        int32_t key = ++id;
        if (!Db_Write(key, &r)) return WriteFailed(key);
        IdList_Add(DBT_ID_BITS, LIST, key);
    }
    const auto t0 = std::chrono::steady_clock::now();
    Merge_CheckCoincident(DBT_NODE, DBT_ID_BITS, LIST, LIST, TOLERANCE, true, false, false, false, false, false);
    const double t = Seconds(t0);
    *left = Db_CountRecords(DBT_NODE);
    std::printf("nodes %d (grid %d, duplicates %d): full merge %.3f s, %d nodes left\n", id, cells, cells / 10, t,
                *left);
    std::fflush(stdout);
    ModelDirect_Reset();
    std::error_code ec;
    std::filesystem::remove(model, ec);
    return *left == cells ? t : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    const int64_t small = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const int64_t large = argc > 2 ? std::atoll(argv[2]) : 10000000;
    if (small < 1000 || large <= small || large > 100000000) {
        std::fprintf(stderr, "usage: merge_growth [small nodes [large nodes]] (1000 <= small < large <= 1e8)\n");
        return 1;
    }
    std::string tmpl = std::filesystem::temp_directory_path().string() + "/tarko_merge_growth_XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) return 1;
    const std::string dir = tmpl;
    Db_RegisterAllRecordSizes();
    Msg_CreateHistoryFileIn(dir.c_str(), 200);
    int32_t leftSmall = 0, leftLarge = 0;
    const double a = MergeTime(dir, small, &leftSmall);
    const double b = a > 0 ? MergeTime(dir, large, &leftLarge) : -1;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (a <= 0 || b <= 0) {
        std::printf("merge_growth slope=unavailable (a merge failed or left the wrong count)\n");
        return 1;
    }
    const double slope = std::log(b / a) / std::log(static_cast<double>(leftLarge) / leftSmall);
    std::printf("merge_growth slope=%.2f ratio=%.2f\n", slope, b / a);
    return 0;
}
