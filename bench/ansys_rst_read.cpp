// The revision 5 results reader against a plain read of the same file. The file is made by the
// test writer as revision 5.5 (64-bit set bases): 200,000 nodes, 10 result sets of displacements
// (every node), reactions (every tenth node) and corner stresses of 20,000 bricks, about 200 MB.
// Times:
//   raw     the file read whole in 1 MB blocks, every byte added up;
//   read    Ans_ReadResults into a model that holds the nodes and elements (sets, vectors, one
//           value record per value, clean-up of every set);
//   store   the same sets, vectors and values put into the output store directly and cleaned up,
//           without the file (the part of the read that the output store takes).
// The read's peak memory is taken in a child process for this file and one of a quarter of the
// nodes and elements ("ansys_rst_read_memory ..."). Arguments: nodes, sets and elements. The last
// line printed is "ansys_rst_read ratio=R (goal <= 5)" (read
// over raw: the median of three runs, each read over the plain read before it; the times printed
// are medians too).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/results_bench.h"
#include "core/msg/message_output.h"
#include "interfaces/ansys/ans_res_reader.h"
#include "results/output_bulk.h"
#include "results/output_cleanup.h"
#include "results/output_store.h"
#include "tests/support/ans5_fixture.h"

namespace {

constexpr int32_t STRESS_VALUES = 88;  // 8 corners of 11 items (revision 5.4 and later)

bool WriteFile(const std::string& path, int32_t nodes, int32_t sets, int32_t elements)
{
    Ans5Fixture f;
    f.release = "5.5 ";
    f.dofCodes = {1, 2, 3};
    for (int32_t n = 1; n <= nodes; n++) f.nodeIds.push_back(n);
    for (int32_t e = 1; e <= elements; e++) f.elementIds.push_back(e);
    f.elementTypes.assign((size_t)elements, 1);
    f.routines = {{1, 45}};
    f.sets.resize((size_t)sets);
    f.fill = [&](size_t k, Ans5Fixture::Set& s) {
        const int32_t step = (int32_t)k + 1;
        s.step = step;
        s.substep = 1;
        s.value = step;
        s.nodal.reserve((size_t)nodes);
        for (int32_t n = 1; n <= nodes; n++) s.nodal.push_back({0.001 * n, 0.5 * step, -0.25 * n});
        for (int32_t n = 1; n <= nodes; n += 10) {
            s.reactionEntries.push_back((n - 1) * 3 + 1);
            s.reactionValues.push_back(1.0 * n);
        }
        s.elements.resize((size_t)elements);
        for (int32_t e = 0; e < elements; e++) {
            std::vector<double> v((size_t)STRESS_VALUES);
            for (int32_t i = 0; i < STRESS_VALUES; i++) v[(size_t)i] = e + 0.01 * i + step;
            s.elements[(size_t)e] = {Ans5Fixture::ElementResult{3, std::move(v)}};
        }
    };
    return f.Save(path);
}

double ReaderRead(const std::string& dir, const std::string& path, int32_t nodes, int32_t elements, int32_t* sets)
{
    return ResBench_TimeInModel(
        dir + "/ansys_rst_read.mod", [&] { return ResBench_WriteNodesAndBricks(nodes, elements); },
        [&] { Ans_ReadResults(true, path.c_str()); }, [&] { *sets = ResBench_OutputSets(); });
}

// The output store's share: the same sets, vectors and values stored without the file.
double StoreOnly(const std::string& dir, int32_t nodes, int32_t sets, int32_t elements)
{
    return ResBench_TimeInModel(
        dir + "/ansys_rst_store.mod", [&] { return ResBench_WriteNodesAndBricks(nodes, elements); },
        [&] {
            std::vector<int32_t> stress(94);
            std::vector<double> values(94);
            // Gathered as the reader gathers them: a whole vector at a time into the pages.
            OutBulkScope bulk;
            for (int32_t step = 1; step <= sets; step++) {
                const int32_t set = Out_CreateSet(1, 5, step, "Step");
                Out_AppendSetNotes(set, "bench.rst", true);
                int32_t disp[3], react[6];
                for (int32_t j = 0; j < 3; j++) disp[j] = Out_FindOrCreateVector(set, 2 + j, 1, "D");
                for (int32_t j = 0; j < 6; j++) react[j] = Out_FindOrCreateVector(set, j < 3 ? 52 + j : 53 + j, 3, "R");
                for (int32_t i = 0; i < 88; i++)
                    stress[(size_t)i] = Out_FindOrCreateVector(set, 70010 + 200 * (i / 11) + i % 11, 4, "S");
                for (int32_t j = 0; j < 6; j++)
                    stress[(size_t)(88 + j)] = Out_FindOrCreateVector(set, 60010 + j, 4, "S");
                for (int32_t n = 1; n <= nodes; n++) {
                    const double v[3] = {0.001 * n, 0.5 * step, -0.25 * n};
                    Out_PutEntityValues(3, n, disp, v);
                }
                for (int32_t n = 1; n <= nodes; n += 10) {
                    const double v[6] = {1.0 * n, 0, 0, 0, 0, 0};
                    Out_PutEntityValues(6, n, react, v);
                }
                for (int32_t e = 0; e < elements; e++) {
                    for (int32_t i = 0; i < 94; i++) values[(size_t)i] = e + 0.01 * i + step;
                    Out_PutEntityValues(94, e + 1, stress.data(), values.data());
                }
            }
            bulk.End();
            for (int32_t set = 1; set <= sets; set++) Out_RunCleanup(set, true, true, true);
        });
}

}  // namespace

int main(int argc, char** argv)
{
    const int32_t nodes = argc > 1 ? atoi(argv[1]) : 200000;
    const int32_t sets = argc > 2 ? atoi(argv[2]) : 10;
    const int32_t elements = argc > 3 ? atoi(argv[3]) : 20000;
    if (nodes < 16 || sets < 1 || elements < 1) return 2;
    Msg_SetConsoleEcho(false);
    Ans_ResPresetDefaultAnswer(1);
    char tmpl[] = "/tmp/tarko_ansys_rst_read_XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string dir = tmpl;
    const std::string path = dir + "/bench.rst";
    if (!WriteFile(path, nodes, sets, elements)) return 1;
    // The read's peak memory in a process of its own, for this file and one a quarter of its size.
    ResBenchPeak peaks[2];
    {
        const std::string quarter = dir + "/quarter.rst";
        const int32_t qNodes = std::max(16, nodes / 4), qElements = std::max(1, elements / 4);
        if (!WriteFile(quarter, qNodes, sets, qElements)) return 1;
        const struct {
            const std::string* file;
            int32_t nodes, elements;
        } sizes[2] = {{&quarter, qNodes, qElements}, {&path, nodes, elements}};
        for (int32_t k = 0; k < 2; k++) {
            peaks[k].fileBytes = ResBench_FileBytes(*sizes[k].file);
            peaks[k].peakBytes = ResBench_PeakInModel(
                dir + "/ansys_rst_peak.mod",
                [&] { return ResBench_WriteNodesAndBricks(sizes[k].nodes, sizes[k].elements); },
                [&] {
                    Ans_ReadResults(true, sizes[k].file->c_str());
                    return ResBench_OutputSets() == sets;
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
        const double o = ReaderRead(dir, path, nodes, elements, &made);
        modelBytes = g_resBenchStepBytes;
        const double s = StoreOnly(dir, nodes, sets, elements);
        runs.Add(r, o, s);
    }
    const double raw = ResBench_Median(runs.raw), read = ResBench_Median(runs.read),
                 store = ResBench_Median(runs.store);
    const int64_t bytes = ResBench_FileBytes(path);
    unlink(path.c_str());
    rmdir(dir.c_str());
    if (made != sets) {
        std::printf("ansys_rst_read: %d sets read, %d expected\n", made, sets);
        return 1;
    }
    std::printf("file %.1f MB (checksum %llu)\n", bytes / 1e6, (unsigned long long)sum);
    std::printf("raw %.3f s  read %.3f s  store only %.3f s (%.0f%% of the read)\n", raw, read, store,
                100.0 * store / read);
    ResBench_PrintFloor("ansys_rst_read", bytes, modelBytes, read, store, ResBench_MedianStoreRatio(runs), 5, raw);
    ResBench_PrintPeaks("ansys_rst_read", peaks[0], peaks[1]);
    std::printf("ansys_rst_read ratio=%.2f (goal <= 5)\n", ResBench_MedianRatio(runs));
    return 0;
}
