// What the results-reader benchmarks share: the clock, the plain read of the files a reader is
// measured against, their size, a fresh model (empty, or of nodes and bricks) that a timed
// step runs in and that is removed after it, and the peak memory of a read in a child process.
#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_format.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "platform/cfb/cfb.h"

inline double ResBench_Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Keeps the best (shortest) of the runs; a failed run (0 or less) is not one.
inline void ResBench_KeepBest(double* best, double seconds)
{
    if (seconds > 0 && seconds < *best) *best = seconds;
}

// The runs of a reader beside the plain read of its file, run after run: the figures quoted are
// medians, and the ratio is the median of each run's read over the plain read made just before it
// (a pair feels the same load on a shared machine; a best of each side need not come from one
// moment). A failed run (0 or less) is not kept.
struct ResBenchRuns {
    std::vector<double> raw, read, store;
    void Add(double rawSeconds, double readSeconds, double storeSeconds = 0)
    {
        if (rawSeconds <= 0 || readSeconds <= 0) return;
        raw.push_back(rawSeconds);
        read.push_back(readSeconds);
        store.push_back(storeSeconds);
    }
};

// The median of some figures (the mean of the middle two of an even count; 0 of none).
inline double ResBench_Median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t h = v.size() / 2;
    return v.size() % 2 ? v[h] : 0.5 * (v[h - 1] + v[h]);
}

// The line that says where a reader's floor lies, before its ratio: what the read wrote into the
// model against the file's bytes, and the share of the read that storing the same values without
// the file takes (storeSeconds 0: not measured), with that store against the plain read
// (storeRatio, 0: not given) and the reader's goal: a store alone at or past the goal leaves the
// goal out of reach of any decoding, while every value read is kept in the model file; below it,
// the rate at which the file would have to be decoded in what is left (rawSeconds, the plain read).
inline void ResBench_PrintFloor(const char* name, int64_t fileBytes, int64_t modelBytes, double readSeconds,
                                double storeSeconds, double storeRatio = 0, double goal = 0,
                                double rawSeconds = 0)
{
    std::printf("%s_floor the read wrote %.0f MB into the model for %.0f MB of file (%.2f times its bytes)", name,
                modelBytes / 1e6, fileBytes / 1e6, fileBytes > 0 ? (double)modelBytes / (double)fileBytes : 0.0);
    if (storeSeconds > 0 && readSeconds > 0)
        std::printf("; storing those values alone takes %.0f%% of the read", 100.0 * storeSeconds / readSeconds);
    if (storeSeconds > 0 && storeRatio > 0) {
        const double alone = storeRatio;
        std::printf(", %.1f times the plain read", alone);
        if (goal > 0 && alone >= goal)
            std::printf(" (at or past the goal of %.0f times before a byte is decoded)", goal);
        else if (goal > 0 && alone + 1 >= goal)
            std::printf(" (with the file's own read, at or past the goal of %.0f times)", goal);
        else if (goal > 0 && (rawSeconds <= 0 || fileBytes <= 0))
            std::printf(" (below the goal of %.0f times)", goal);
        else if (goal > 0)
            // What the goal leaves for decoding once the file is read and its values stored.
            std::printf(" (below the goal of %.0f times, which leaves %.1f plain reads to decode the file: %.0f MB/s)",
                        goal, goal - 1 - alone, fileBytes / 1e6 / ((goal - 1 - alone) * rawSeconds));
    }
    std::printf("\n");
}

// The median over the runs of read over raw.
inline double ResBench_MedianRatio(const ResBenchRuns& runs)
{
    std::vector<double> r;
    for (size_t i = 0; i < runs.raw.size(); i++) r.push_back(runs.read[i] / runs.raw[i]);
    return ResBench_Median(r);
}

// The median over the runs of the store alone over raw (0 when the store was not measured).
inline double ResBench_MedianStoreRatio(const ResBenchRuns& runs)
{
    std::vector<double> r;
    for (size_t i = 0; i < runs.raw.size(); i++)
        if (runs.store[i] > 0) r.push_back(runs.store[i] / runs.raw[i]);
    return ResBench_Median(r);
}

// The files read whole in 1 MB blocks, every byte added up: the seconds, or -1 when one of them
// cannot be opened.
inline double ResBench_RawRead(const std::vector<std::string>& paths, uint64_t* sum)
{
    const double t0 = ResBench_Now();
    std::vector<unsigned char> buf(1 << 20);
    uint64_t s = 0;
    for (const std::string& path : paths) {
        FILE* f = std::fopen(path.c_str(), "rb");
        if (f == nullptr) return -1;
        size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0)
            for (size_t i = 0; i < n; i++) s += buf[i];
        std::fclose(f);
    }
    *sum = s;
    return ResBench_Now() - t0;
}

// A file's size in bytes; 0 when it cannot be opened.
inline int64_t ResBench_FileBytes(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return 0;
    std::fseek(f, 0, SEEK_END);
    const int64_t bytes = std::ftell(f);
    std::fclose(f);
    return bytes;
}

// A new empty model at path (one left there before is removed first), the database reset.
inline bool ResBench_CreateModel(const std::string& model)
{
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    unlink(model.c_str());
    return ModelDirect_Create(model.c_str(), &settings);
}

// Nodes 1 to nodes, node n at x = n.
inline void ResBench_WriteNodes(int32_t nodes)
{
    for (int32_t id = 1; id <= nodes; id++) {
        NodeRecord n;
        Ent_InitRecord(DBT_NODE, &n);
        n.x = id;
        Db_Write(id, &n);
    }
}

// The nodes, then eight-node solid bricks 1 to elements, each over eight nodes in a row (nodes of
// 16 or more).
inline bool ResBench_WriteNodesAndBricks(int32_t nodes, int32_t elements)
{
    ResBench_WriteNodes(nodes);
    for (int32_t id = 1; id <= elements; id++) {
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = ELEM_SOLID;
        e.topology = TOPO_BRICK8;
        for (int32_t i = 0; i < 8; i++) e.node[i] = (id - 1) % (nodes - 8) + 1 + i;
        Db_Write(id, &e);
    }
    return true;
}

// The output sets in the model.
inline int32_t ResBench_OutputSets() { return Db_Header()->recordCount[DBT_OUTPUT_SET]; }

// Runs step in a fresh model at path that build fills first (build returns false when it cannot),
// then after (untimed, the model still open); the model is closed and removed. The seconds step
// took, or -1 when the model could not be made.
// The bytes of pages the model gained in the last timed step: what the step put into the model
// file (the values, the vectors the clean-up derives from them, the records), which a plain read
// of the file never writes.
inline int64_t g_resBenchStepBytes = 0;

template <class Build, class Step, class After>
double ResBench_TimeInModel(const std::string& model, Build build, Step step, After after)
{
    if (!ResBench_CreateModel(model) || !build()) return -1;
    const int32_t pagesBefore = Db_PageCount();
    const double t0 = ResBench_Now();
    step();
    const double t = ResBench_Now() - t0;
    g_resBenchStepBytes = (int64_t)(Db_PageCount() - pagesBefore) * DB_PAGE_SIZE;
    after();
    ModelDirect_Close(false);
    unlink(model.c_str());
    return t;
}

template <class Build, class Step> double ResBench_TimeInModel(const std::string& model, Build build, Step step)
{
    return ResBench_TimeInModel(model, build, step, [] {});
}

// The resident bytes of this process now (0 when the system does not say).
inline int64_t ResBench_ResidentBytes()
{
    long long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return 0;
    const bool read = std::fscanf(f, "%lld %lld", &pages, &resident) == 2;
    std::fclose(f);
    return read ? resident * static_cast<int64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// The peak resident bytes of a child process that builds a fresh model at path and runs step in it
// (step returns whether the read made what it should), or -1 when the child failed. *base: this
// process's resident bytes when the child began, which the child's peak holds too.
template <class Build, class Step>
int64_t ResBench_PeakInModel(const std::string& model, Build build, Step step, int64_t* base)
{
    std::fflush(stdout);
    *base = ResBench_ResidentBytes();
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const bool ok = ResBench_CreateModel(model) && build() && step();
        ModelDirect_Close(false);
        unlink(model.c_str());
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return static_cast<int64_t>(usage.ru_maxrss) * 1024;
}

// A read's peak at one file size.
struct ResBenchPeak {
    int64_t fileBytes = 0;
    int64_t peakBytes = -1;
    int64_t baseBytes = 0;
};

// The memory line of a reader measured at two file sizes: each size's file and the read's own peak
// (the child's peak less the bench's resident bytes, which the child holds from its start), and
// the growth of that peak over the growth of the file (0: a bounded window; 1: the read holds as
// much again as the file grows). "<name>_memory small_file_mb=... small_peak_mb=...
// large_file_mb=... large_peak_mb=... bench_base_mb=... peak_growth_over_file_growth=G".
inline void ResBench_PrintPeaks(const char* name, const ResBenchPeak& small, const ResBenchPeak& large)
{
    const double mb = 1e6;
    const auto own = [](const ResBenchPeak& p) { return p.peakBytes > 0 ? p.peakBytes - p.baseBytes : -1; };
    const double grown = static_cast<double>(large.fileBytes - small.fileBytes);
    const double growth =
        own(small) > 0 && own(large) > 0 && grown > 0 ? (own(large) - own(small)) / grown : -1.0;
    std::printf("%s_memory small_file_mb=%.0f small_peak_mb=%.0f large_file_mb=%.0f large_peak_mb=%.0f "
                "bench_base_mb=%.0f peak_growth_over_file_growth=%.2f\n",
                name, small.fileBytes / mb, own(small) / mb, large.fileBytes / mb, own(large) / mb,
                std::max(small.baseBytes, large.baseBytes) / mb, growth);
}
