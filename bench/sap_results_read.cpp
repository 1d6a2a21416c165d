// The SAP4 results reader against a plain read of the same file. The file is made by the test
// writer: a static run of 200,000 nodes and 10 load cases (displacements of every node in every
// case; no element groups), about 97 MB.
// Times:
//   raw     the file read whole in 1 MB blocks, every byte added up;
//   read    Sap_ReadResultsFile into a model that holds the nodes (sets, vectors, values, the
//           clean-up of every set);
//   store   the same sets, vectors and values put into the output store directly and cleaned up,
//           without the file (the part of the read that the output store takes).
// The read's peak memory is taken in a child process for this file and one of a quarter of the
// nodes ("sap_results_read_memory ..."). Arguments: nodes and cases. The last line printed is
// "sap_results_read ratio=R (goal <= 5)" (read over
// raw: the median of three runs, each read over the plain read before it; the times printed are
// medians too).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/results_bench.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "interfaces/sap4/sap_results.h"
#include "results/output_bulk.h"
#include "results/output_cleanup.h"
#include "results/output_store.h"
#include "tests/support/sap_results_writer.h"

namespace {

double SapBench_Value(int32_t node, int32_t c, int32_t k) { return 0.001 * node + c + 0.1 * k; }

bool SapBench_WriteFile(const std::string& path, int32_t nodes, int32_t cases)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    SapResultsWriter w;
    w.Header("BENCH", nodes, 0, cases, 0, 0).BoundaryTable({});
    bool ok = true;
    for (int32_t n = 1; n <= nodes; ++n) {
        w.I(n);
        for (int32_t c = 1; c <= cases; ++c)
            for (int32_t k = 0; k < 6; ++k) w.D(SapBench_Value(n, c, k));
        if (w.bytes.size() > (1u << 20)) {
            ok = ok && std::fwrite(w.bytes.data(), 1, w.bytes.size(), f) == w.bytes.size();
            w.bytes.clear();
        }
    }
    w.I(0);  // no stress blocks
    ok = ok && std::fwrite(w.bytes.data(), 1, w.bytes.size(), f) == w.bytes.size();
    return std::fclose(f) == 0 && ok;
}

double SapBench_ReaderRead(const std::string& dir, const std::string& path, int32_t nodes, int32_t* sets)
{
    SapResultsStatus status = SAP_RESULTS_READ;
    return ResBench_TimeInModel(
        dir + "/sap_results_read.mod",
        [&] {
            ResBench_WriteNodes(nodes);
            return true;
        },
        [&] { status = Sap_ReadResultsFile(path.c_str(), nullptr); },
        [&] { *sets = status == SAP_RESULTS_READ ? Db_CountRecords(DBT_OUTPUT_SET) : -1; });
}

double SapBench_StoreOnly(const std::string& dir, int32_t nodes, int32_t cases)
{
    return ResBench_TimeInModel(
        dir + "/sap_results_store.mod",
        [&] {
            ResBench_WriteNodes(nodes);
            return true;
        },
        [&] {
            OutBulkScope bulk;
            std::vector<int32_t> sets, dataSets;
            for (int32_t c = 1; c <= cases; ++c) {
                sets.push_back(Out_CreateSet(1, 18, 0, "SAP4 Case"));
                Out_AppendSetNotes(sets.back(), "bench.011", true);
                for (int32_t k : {2, 3, 4, 6, 7, 8}) dataSets.push_back(Out_FindOrCreateVector(sets.back(), k, 1, "D"));
            }
            double v[6];
            for (int32_t n = 1; n <= nodes; ++n)
                for (int32_t c = 1; c <= cases; ++c) {
                    for (int32_t k = 0; k < 6; ++k) v[k] = SapBench_Value(n, c, k);
                    Out_PutEntityValues(6, n, &dataSets[6 * static_cast<size_t>(c - 1)], v);
                }
            bulk.End();
            for (int32_t s : sets) Out_RunCleanup(s, true, true, true);
        });
}

}  // namespace

int main(int argc, char** argv)
{
    const int32_t nodes = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int32_t cases = argc > 2 ? std::atoi(argv[2]) : 10;
    if (nodes < 1 || cases < 1) return 2;
    Msg_SetConsoleEcho(false);
    char tmpl[] = "/tmp/tarko_sap_results_read_XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string dir = tmpl;
    const std::string path = dir + "/bench.011";
    if (!SapBench_WriteFile(path, nodes, cases)) return 1;
    // The read's peak memory in a process of its own, for this file and one a quarter of its size.
    ResBenchPeak peaks[2];
    {
        const std::string quarter = dir + "/quarter.011";
        const int32_t qNodes = std::max(1, nodes / 4);
        if (!SapBench_WriteFile(quarter, qNodes, cases)) return 1;
        const struct {
            const std::string* file;
            int32_t nodes;
        } sizes[2] = {{&quarter, qNodes}, {&path, nodes}};
        for (int32_t k = 0; k < 2; k++) {
            peaks[k].fileBytes = ResBench_FileBytes(*sizes[k].file);
            peaks[k].peakBytes = ResBench_PeakInModel(
                dir + "/sap_results_peak.mod",
                [&] {
                    ResBench_WriteNodes(sizes[k].nodes);
                    return true;
                },
                [&] {
                    return Sap_ReadResultsFile(sizes[k].file->c_str(), nullptr) == SAP_RESULTS_READ &&
                           Db_CountRecords(DBT_OUTPUT_SET) == cases;
                },
                &peaks[k].baseBytes);
        }
        unlink(quarter.c_str());
    }
    ResBenchRuns runs;
    int64_t modelBytes = 0;
    uint64_t sum = 0;
    int32_t made = 0;
    for (int32_t run = 0; run < 3; run++) {
        const double r = ResBench_RawRead({path}, &sum);
        const double o = SapBench_ReaderRead(dir, path, nodes, &made);
        modelBytes = g_resBenchStepBytes;
        const double s = SapBench_StoreOnly(dir, nodes, cases);
        runs.Add(r, o, s);
    }
    const double raw = ResBench_Median(runs.raw), read = ResBench_Median(runs.read),
                 store = ResBench_Median(runs.store);
    const int64_t bytes = ResBench_FileBytes(path);
    unlink(path.c_str());
    rmdir(dir.c_str());
    if (made != cases) {
        std::printf("sap_results_read: %d sets read, %d expected\n", made, cases);
        return 1;
    }
    std::printf("file %.1f MB (checksum %llu)\n", bytes / 1e6, static_cast<unsigned long long>(sum));
    std::printf("raw %.3f s  read %.3f s  store only %.3f s (%.0f%% of the read)\n", raw, read, store,
                100.0 * store / read);
    // The store-only run (six values a call through the batch, every case of a node in turn) took
    // two to three times as long as the whole read in runs here: its share tells nothing of the
    // reader's, so the floor line gives the bytes alone.
    ResBench_PrintFloor("sap_results_read", bytes, modelBytes, read, 0);
    ResBench_PrintPeaks("sap_results_read", peaks[0], peaks[1]);
    std::printf("sap_results_read ratio=%.2f (goal <= 5)\n", ResBench_MedianRatio(runs));
    return 0;
}
