// The ABAQUS results-file reader against a plain read of the same file. The file is made by the
// test writer: 200,000 nodes, 10 increments of displacements (every node) and reactions (every
// tenth node) and centroid stresses of 5,000 C3D8 elements, about 200 MB. Times:
//   raw     the file read whole in 1 MB blocks, every byte added up;
//   read    Abq_ReadResults in results mode into a model that holds the nodes and elements
//           (sets, vectors, one value record per value, clean-up of every set);
//   store   the same sets, vectors and values put into the output store directly and cleaned up,
//           without the file (the part of the read that the output store takes).
// The read's peak memory is taken in a child process for this file and one of a quarter of the
// nodes and elements ("abaqus_fil_read_memory ..."). Arguments: nodes, increments and elements. The
// last line printed is
// "abaqus_fil_read ratio=R" (read over raw: the median of three runs, each read over the plain
// read before it; the times printed are medians too).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/results_bench.h"
#include "core/msg/message_output.h"
#include "interfaces/abaqus/abq_fil_reader.h"
#include "results/output_bulk.h"
#include "results/output_cleanup.h"
#include "results/output_store.h"
#include "tests/support/abq_fil_writer.h"

namespace {

double ReaderRead(const std::string& dir, const std::string& path, int32_t nodes, int32_t elements, int32_t* sets)
{
    return ResBench_TimeInModel(
        dir + "/abaqus_fil_read.mod", [&] { return ResBench_WriteNodesAndBricks(nodes, elements); },
        [&] { Abq_ReadResults(true, path.c_str(), false); }, [&] { *sets = ResBench_OutputSets(); });
}

// The output store's share: the same sets, vectors and values stored without the file.
double StoreOnly(const std::string& dir, int32_t nodes, int32_t increments, int32_t elements)
{
    return ResBench_TimeInModel(
        dir + "/abaqus_fil_store.mod", [&] { return ResBench_WriteNodesAndBricks(nodes, elements); },
        [&] {
            // Gathered as the reader gathers them: a whole vector at a time into the pages.
            OutBulkScope bulk;
            for (int32_t inc = 1; inc <= increments; inc++) {
                const int32_t set = Out_CreateSet(1, 16, inc, "Step");
                Out_AppendSetNotes(set, "bench.fil", true);
                int32_t disp[6], react[6], stress[6];
                for (int32_t j = 0; j < 6; j++) {
                    static const int32_t ids[6] = {2, 3, 4, 6, 7, 8};
                    disp[j] = Out_FindOrCreateVector(set, ids[j], 1, "D");
                    react[j] = Out_FindOrCreateVector(set, ids[j] + 50, 3, "R");
                    stress[j] = Out_FindOrCreateVector(set, 60010 + j, 4, "S");
                }
                for (int32_t n = 1; n <= nodes; n++) {
                    const double v[6] = {0.001 * n, 0.5 * inc, -0.25 * n, 0, 0, 0};
                    Out_PutEntityValues(6, n, disp, v);
                }
                for (int32_t n = 1; n <= nodes; n += 10) {
                    const double v[6] = {1.0 * n, 2, 3, 0, 0, 0};
                    Out_PutEntityValues(6, n, react, v);
                }
                for (int32_t e = 1; e <= elements; e++) {
                    const double v[6] = {1.0 * e, 2, 3, 4, 5, 6.0 * inc};
                    Out_PutEntityValues(6, e, stress, v);
                }
            }
            bulk.End();
            for (int32_t set = 1; set <= increments; set++) Out_RunCleanup(set, true, true, true);
        });
}

}  // namespace

int main(int argc, char** argv)
{
    const int32_t nodes = argc > 1 ? atoi(argv[1]) : 200000;
    const int32_t increments = argc > 2 ? atoi(argv[2]) : 10;
    const int32_t elements = argc > 3 ? atoi(argv[3]) : 5000;
    if (nodes < 16 || increments < 1 || elements < 1) return 2;
    Msg_SetConsoleEcho(false);
    Abq_FilPresetDefaultAnswer(1);
    char tmpl[] = "/tmp/tarko_abaqus_fil_read_XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string dir = tmpl;
    const std::string path = dir + "/bench.fil";
    if (!AbqFil_WriteIncrements(path, nodes, increments, elements)) return 1;
    // The read's peak memory in a process of its own, for this file and one a quarter of its size.
    ResBenchPeak peaks[2];
    {
        const std::string quarter = dir + "/quarter.fil";
        const int32_t qNodes = std::max(16, nodes / 4), qElements = std::max(1, elements / 4);
        if (!AbqFil_WriteIncrements(quarter, qNodes, increments, qElements)) return 1;
        const struct {
            const std::string* file;
            int32_t nodes, elements;
        } sizes[2] = {{&quarter, qNodes, qElements}, {&path, nodes, elements}};
        for (int32_t k = 0; k < 2; k++) {
            peaks[k].fileBytes = ResBench_FileBytes(*sizes[k].file);
            peaks[k].peakBytes = ResBench_PeakInModel(
                dir + "/abaqus_fil_peak.mod",
                [&] { return ResBench_WriteNodesAndBricks(sizes[k].nodes, sizes[k].elements); },
                [&] {
                    Abq_ReadResults(true, sizes[k].file->c_str(), false);
                    return ResBench_OutputSets() == increments;
                },
                &peaks[k].baseBytes);
        }
        unlink(quarter.c_str());
    }
    ResBenchRuns runs;
    int64_t modelBytes = 0;
    uint64_t sum = 0;
    int32_t sets = 0;
    for (int32_t run = 0; run < 3; run++) {
        const double r = ResBench_RawRead({path}, &sum);
        const double o = ReaderRead(dir, path, nodes, elements, &sets);
        modelBytes = g_resBenchStepBytes;
        const double s = StoreOnly(dir, nodes, increments, elements);
        runs.Add(r, o, s);
    }
    const double raw = ResBench_Median(runs.raw), read = ResBench_Median(runs.read),
                 store = ResBench_Median(runs.store);
    const int64_t bytes = ResBench_FileBytes(path);
    unlink(path.c_str());
    rmdir(dir.c_str());
    if (sets != increments) {
        std::printf("abaqus_fil_read: %d sets read, %d expected\n", sets, increments);
        return 1;
    }
    std::printf("file %.1f MB (checksum %llu)\n", bytes / 1e6, (unsigned long long)sum);
    std::printf("raw %.3f s  read %.3f s  store only %.3f s (%.0f%% of the read)\n", raw, read, store,
                100.0 * store / read);
    ResBench_PrintFloor("abaqus_fil_read", bytes, modelBytes, read, store, ResBench_MedianStoreRatio(runs), 5, raw);
    ResBench_PrintPeaks("abaqus_fil_read", peaks[0], peaks[1]);
    std::printf("abaqus_fil_read ratio=%.2f (goal <= 5)\n", ResBench_MedianRatio(runs));
    return 0;
}
