// The in-memory coincident-node search against scipy's k-d tree on the same coordinates: a
// 100 x 100 x 100 grid of unit spacing plus 10 % planted duplicates jittered below a tenth of the
// tolerance, on a scratch model. Ours: the search of Merge_CheckCoincident's silent node form
// (reading the nodes included); scipy: cKDTree build plus query_pairs, timed inside Python, which
// is started through the process layer. Then the full merge (search and reference rewrite).
// Last line: merge_vs_ckdtree ratio=R (scipy's time over ours).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "editing/merge/merge_coincident.h"
#include "editing/merge/merge_internal.h"
#include "platform/cfb/cfb.h"
#include "platform/proc/process.h"

namespace {

constexpr int32_t LIST = 4;
constexpr double TOLERANCE = 0.01;

double Seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

const char* kScript = R"(import sys, time, numpy as np
from scipy.spatial import cKDTree
xyz = np.fromfile(sys.argv[1], dtype=np.float64).reshape(-1, 3)
tol = float(sys.argv[2])
t0 = time.perf_counter()
pairs = cKDTree(xyz).query_pairs(tol, output_type='ndarray')
t1 = time.perf_counter()
open(sys.argv[3], 'w').write('%.6f %d\n' % (t1 - t0, len(pairs)))
)";

}  // namespace

int main()
{
    std::string tmpl = std::filesystem::temp_directory_path().string() + "/tarko_merge_bench_XXXXXX";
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
    store();

    // Reading the list's nodes alone, for orientation.
    const auto r0 = std::chrono::steady_clock::now();
    double sum = 0;
    for (int32_t id = IdList_Next(DBT_ID_BITS, LIST, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, LIST, id)) {
        NodeRecord r;
        int32_t key = id;
        if (Db_Read(key, &r)) sum += r.x;
    }
    const double reading = Seconds(r0);

    // Ours: the search alone, best of three.
    double ours = 1e300;
    size_t found = 0;
    for (int run = 0; run < 3; ++run) {
        std::vector<MergeFoundPair> pairs;
        const auto t0 = std::chrono::steady_clock::now();
        if (!Merge_FindNodePairsInMemory(LIST, TOLERANCE, &pairs)) return 1;
        ours = std::min(ours, Seconds(t0));
        found = pairs.size();
    }

    // scipy on the same coordinates.
    const std::string coords = dir + "/xyz.bin", script = dir + "/kdtree.py", result = dir + "/kdtree.txt";
    std::ofstream(coords, std::ios::binary)
        .write(reinterpret_cast<const char*>(xyz.data()), static_cast<std::streamsize>(xyz.size() * sizeof(double)));
    std::ofstream(script) << kScript;
    double theirs = -1;
    long theirPairs = -1;
    for (int run = 0; run < 3; ++run) {
        const std::string tol = std::to_string(TOLERANCE);
        const char* argv[] = {"/usr/bin/python3", script.c_str(), coords.c_str(), tol.c_str(), result.c_str(), nullptr};
        ProcId id{};
        int32_t code = -1;
        if (Proc_Start(argv, &id) != 0 || !Proc_Wait(id, &code) || code != 0) break;
        double t = 0;
        FILE* f = std::fopen(result.c_str(), "r");
        if (f == nullptr) break;
        if (std::fscanf(f, "%lf %ld", &t, &theirPairs) == 2) theirs = theirs < 0 ? t : std::min(theirs, t);
        std::fclose(f);
    }

    // The full merge: search plus reference rewrite.
    const auto t0 = std::chrono::steady_clock::now();
    Merge_CheckCoincident(DBT_NODE, DBT_ID_BITS, LIST, LIST, TOLERANCE, true, false, false, false, false, false);
    const double full = Seconds(t0);
    int32_t left = Db_CountRecords(DBT_NODE);

    std::printf("nodes %d, tolerance %g\n", count, TOLERANCE);
    std::printf("ours: search %.3f s (reading the nodes %.3f s of it), %zu pairs to merge\n", ours, reading, found);
    if (sum < 0) std::printf("?\n");
    std::printf("scipy cKDTree build + query_pairs: %.3f s, %ld pairs\n", theirs, theirPairs);
    std::printf("full merge (search + reference rewrite): %.3f s, %d nodes left\n", full, left);
    ModelDirect_Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (theirs < 0 || ours <= 0) {
        std::printf("merge_vs_ckdtree ratio=unavailable\n");
        return 1;
    }
    std::printf("merge_vs_ckdtree ratio=%.2f\n", theirs / ours);
    return 0;
}
