// The LS-DYNA state database and MARC post file readers against a plain read of the same bytes. The database is made
// here: a family (files of at most 256 MB) of a beam model, 1,000,000 beams between 1,001 nodes
// by default, 20 states of nodal displacements and six beam results each (about 500 MB).
// Times:
//   raw     every file of the family read whole in 1 MB blocks, every byte added up;
//   read    Dyna_ReadResults into a model that holds the nodes and beams (one output set per
//           state, its vectors and values, the clean-up of every set);
//   store   the same sets, vectors and values put into the output store directly and cleaned up,
//           without the file (the part of the read that the output store takes).
// The MARC post file of the same size: 1,000,000 reduced-integration bricks (type 117, one
// centroid point of six stresses each) between 1,001 nodes, 20 increments of nodal
// displacements and element stresses, timed the same three ways.
// Arguments: elements and states. The last line printed is "result_readers dyna_ratio=R1
// marc_ratio=R2" (read over raw: the median of three runs, each read over the plain read before
// it; the times printed are medians too).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/results_bench.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/records/element_record.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "interfaces/lsdyna/lsd_results.h"
#include "interfaces/marc/marc_results.h"
#include "results/output_bulk.h"
#include "results/output_cleanup.h"
#include "results/output_store.h"

namespace {

constexpr int32_t kBenchNodes = 1001;
constexpr int32_t kBenchBeamWords = 6;
constexpr int64_t kBenchPartBytes = 256ll << 20;

// The family as one stream cut into files of kBenchPartBytes.
struct BenchFamily {
    std::string base;
    std::vector<std::string> paths;
    FILE* f = nullptr;
    int64_t inPart = 0;
    bool Put(const void* data, size_t bytes)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        while (bytes > 0) {
            if (f == nullptr || inPart == kBenchPartBytes) {
                if (f != nullptr) std::fclose(f);
                char name[64];
                if (paths.empty()) std::snprintf(name, sizeof name, "%s", "");
                else std::snprintf(name, sizeof name, "%02d", (int)paths.size());
                paths.push_back(base + name);
                f = std::fopen(paths.back().c_str(), "wb");
                if (f == nullptr) return false;
                inPart = 0;
            }
            const size_t take = std::min<size_t>(bytes, (size_t)(kBenchPartBytes - inPart));
            if (std::fwrite(p, 1, take, f) != take) return false;
            inPart += (int64_t)take;
            p += take;
            bytes -= take;
        }
        return true;
    }
    bool Close()
    {
        const bool ok = f != nullptr && std::fclose(f) == 0;
        f = nullptr;
        return ok;
    }
};

bool WriteDatabase(BenchFamily* fam, int32_t beams, int32_t states)
{
    int32_t control[64] = {};
    std::memcpy(control, "result_readers benchmark               ", 40);
    const float version = 960.0f;
    std::memcpy(&control[14], &version, 4);
    control[15] = 3;
    control[16] = kBenchNodes;
    control[18] = 13;  // seven overall values, six of the one material
    control[20] = 1;
    control[28] = beams;
    control[29] = 1;
    control[30] = kBenchBeamWords;
    control[36] = 3;
    control[43] = 1;  // stresses written: the force and stress results are offered
    if (!fam->Put(control, sizeof control)) return false;
    std::vector<float> coords((size_t)kBenchNodes * 3);
    for (int32_t n = 0; n < kBenchNodes; n++) coords[(size_t)n * 3] = (float)n;
    if (!fam->Put(coords.data(), coords.size() * 4)) return false;
    std::vector<int32_t> table((size_t)beams * 6);
    for (int32_t b = 0; b < beams; b++) {
        int32_t* w = &table[(size_t)b * 6];
        w[0] = b % (kBenchNodes - 1) + 1;
        w[1] = (b + 1) % (kBenchNodes - 1) + 1;
        w[2] = kBenchNodes;
        w[5] = 1;
    }
    if (!fam->Put(table.data(), table.size() * 4)) return false;
    std::vector<float> globals(13, 1.0f), nodal((size_t)kBenchNodes * 3), values((size_t)beams * kBenchBeamWords);
    for (int32_t s = 0; s < states; s++) {
        const float time = 0.001f * (float)(s + 1);
        for (int32_t n = 0; n < kBenchNodes; n++) {
            nodal[(size_t)n * 3] = coords[(size_t)n * 3] + 0.01f * (float)s;
            nodal[(size_t)n * 3 + 1] = 0.001f * (float)n;
        }
        for (size_t i = 0; i < values.size(); i++) values[i] = (float)(i % 1000) + (float)s;
        if (!fam->Put(&time, 4) || !fam->Put(globals.data(), globals.size() * 4) ||
            !fam->Put(nodal.data(), nodal.size() * 4) || !fam->Put(values.data(), values.size() * 4))
            return false;
    }
    const float end = -999999.0f;
    return fam->Put(&end, 4) && fam->Close();
}

// A model that holds the database's nodes and beams, built by the reader itself.
bool NewModel(const std::string& base)
{
    Dyna_ReadResults(0, base.c_str(), true);
    return Db_Header()->recordCount[DBT_ELEMENT] > 0;
}

double ReaderRead(const std::string& dir, const std::string& base, int32_t* sets)
{
    return ResBench_TimeInModel(
        dir + "/result_readers.mod", [&] { return NewModel(base); }, [&] { Dyna_ReadResults(0, base.c_str(), false); },
        [&] { *sets = ResBench_OutputSets(); });
}

double StoreOnly(const std::string& dir, const std::string& base, int32_t beams, int32_t states)
{
    return ResBench_TimeInModel(
        dir + "/result_readers_store.mod", [&] { return NewModel(base); },
        [&] {
            {
                OutBulkScope bulk;
                std::vector<int32_t> nodeIds(kBenchNodes), beamIds((size_t)beams);
                for (int32_t n = 0; n < kBenchNodes; n++) nodeIds[(size_t)n] = n + 1;
                for (int32_t b = 0; b < beams; b++) beamIds[(size_t)b] = b + 1;
                std::vector<float> nodal(kBenchNodes), values((size_t)beams);
                static constexpr int32_t kBeamVectors[kBenchBeamWords] = {3022, 3018, 3019, 3014, 3015, 3024};
                for (int32_t s = 0; s < states; s++) {
                    const int32_t set = Out_CreateSet(9, 28, 0.001 * (s + 1), "Step");
                    Out_AppendSetNotes(set, base.c_str(), true);
                    for (int32_t c = 0; c < 3; c++) {
                        for (int32_t n = 0; n < kBenchNodes; n++) nodal[(size_t)n] = c == 0 ? 0.01f * (float)s : 0.0f;
                        Out_PutIdValuePairs(kBenchNodes, Out_FindOrCreateVector(set, 2 + c, 1, "T"), nodeIds.data(),
                                            nodal.data());
                    }
                    for (int32_t w = 0; w < kBenchBeamWords; w++) {
                        for (int32_t b = 0; b < beams; b++)
                            values[(size_t)b] = (float)(((size_t)b * kBenchBeamWords + w) % 1000) + (float)s;
                        Out_PutIdValuePairs(beams, Out_FindOrCreateVector(set, kBeamVectors[w], 3, "B"), beamIds.data(),
                                            values.data());
                    }
                }
                bulk.End();
            }
            for (int32_t id : Db_Ids(DBT_OUTPUT_SET)) Out_RunCleanup(id, true, true, true);
        });
}

// ---- the MARC post file ----

bool WriteT16(const std::string& path, int32_t elements, int32_t increments)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    auto ints = [&](std::initializer_list<int32_t> w) {
        for (int32_t v : w) std::fwrite(&v, 4, 1, f);
    };
    // A named title: a range over the temporary's append would outlive the temporary.
    const std::string heading = std::string("result_readers benchmark") + std::string(46, ' ');
    for (char c : heading) ints({0x20202000 | (uint8_t)c});
    ints({6, kBenchNodes, elements, 3, 1, 0, 1, 0, 3, 8, 1, 0, 0, 7, 0, 0, 0, 0});
    for (int32_t k = 0; k < 12 + 3; k++) ints({0});
    for (int32_t code = 311; code <= 316; code++) {
        ints({code});
        for (int32_t k = 0; k < 24; k++) ints({0});
    }
    std::vector<int32_t> table((size_t)elements * 11);
    for (int32_t e = 0; e < elements; e++) {
        int32_t* w = &table[(size_t)e * 11];
        w[0] = e + 1, w[1] = 117, w[2] = 8;
        for (int32_t k = 0; k < 8; k++) w[3 + k] = (e + k) % (kBenchNodes - 8) + 1;
    }
    std::fwrite(table.data(), 4, table.size(), f);
    for (int32_t n = 0; n < kBenchNodes; n++) {
        const float xyz[3] = {(float)n, 0.0f, 0.0f};
        ints({n + 1});
        std::fwrite(xyz, 4, 3, f);
    }
    for (int32_t n = 0; n < kBenchNodes; n++) ints({3});
    std::vector<float> stresses((size_t)elements * 6), nodal((size_t)kBenchNodes * 3);
    for (int32_t inc = 0; inc < increments; inc++) {
        std::fwrite("****", 1, 4, f);
        const std::string title(280, ' ');
        std::fwrite(title.data(), 1, 280, f);
        ints({0, inc + 1, 0, 111, 3, 0});
        const float reals[2] = {0.001f * (float)(inc + 1), 0.0f};
        std::fwrite(reals, 4, 2, f);
        ints({0, 0, 0, 0});
        for (size_t i = 0; i < stresses.size(); i++) stresses[i] = (float)(i % 1000) + (float)inc;
        std::fwrite(stresses.data(), 4, stresses.size(), f);
        for (size_t i = 0; i < nodal.size(); i++) nodal[i] = 0.001f * (float)i + (float)inc;
        std::fwrite(nodal.data(), 4, nodal.size(), f);
    }
    return std::fclose(f) == 0;
}

// A model of the post file's nodes and bricks, written directly (the reader's mesh check of a
// million bricks is not what is measured).
bool MarcModel(int32_t elements)
{
    ResBench_WriteNodes(kBenchNodes);
    for (int32_t id = 1; id <= elements; id++) {
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = 25;
        e.topology = TOPO_BRICK8;
        for (int32_t k = 0; k < 8; k++) e.node[k] = (id - 1 + k) % (kBenchNodes - 8) + 1;
        Db_Write(id, &e);
    }
    return true;
}

double MarcRead(const std::string& dir, const std::string& path, int32_t elements, int32_t* sets)
{
    return ResBench_TimeInModel(
        dir + "/result_readers_marc.mod", [&] { return MarcModel(elements); },
        [&] { Marc_ReadResults(nullptr, path.c_str(), false); }, [&] { *sets = ResBench_OutputSets(); });
}

double MarcStoreOnly(const std::string& dir, const std::string& path, int32_t elements, int32_t increments)
{
    // The stresses of the first increment, made before the clock starts: each increment's are
    // those plus its number (one add a value, where the pattern's remainder would cost about
    // what a store of the value does).
    std::vector<float> base((size_t)elements * 6);
    for (int32_t w = 0; w < 6; w++)
        for (int32_t e = 0; e < elements; e++)
            base[(size_t)w * (size_t)elements + (size_t)e] = (float)(((size_t)e * 6 + w) % 1000);
    return ResBench_TimeInModel(
        dir + "/result_readers_marc_store.mod", [&] { return MarcModel(elements); },
        [&] {
            // Within a read budget, as the reader stores its values.
            DbReadBudgetScope budget;
            {
                OutBulkScope bulk;
                std::vector<int32_t> nodeIds(kBenchNodes), elemIds((size_t)elements);
                for (int32_t n = 0; n < kBenchNodes; n++) nodeIds[(size_t)n] = n + 1;
                for (int32_t e = 0; e < elements; e++) elemIds[(size_t)e] = e + 1;
                std::vector<float> nodal(kBenchNodes), values((size_t)elements);
                for (int32_t inc = 0; inc < increments; inc++) {
                    const int32_t set = Out_CreateSet(1, 29, 0.001 * (inc + 1), "Step");
                    Out_AppendSetNotes(set, path.c_str(), true);
                    for (int32_t w = 0; w < 6; w++) {
                        const float* from = base.data() + (size_t)w * (size_t)elements;
                        for (int32_t e = 0; e < elements; e++) values[(size_t)e] = from[e] + (float)inc;
                        Out_PutIdValuePairs(elements, Out_FindOrCreateVector(set, 60010 + w, 4, "S"), elemIds.data(),
                                            values.data());
                    }
                    for (int32_t c = 0; c < 3; c++) {
                        for (int32_t n = 0; n < kBenchNodes; n++)
                            nodal[(size_t)n] = 0.001f * (float)(n * 3 + c) + (float)inc;
                        Out_PutIdValuePairs(kBenchNodes, Out_FindOrCreateVector(set, 2 + c, 1, "T"), nodeIds.data(),
                                            nodal.data());
                    }
                }
                bulk.End();
            }
            OutCleanupsScope cleanups;
            for (int32_t id : Db_Ids(DBT_OUTPUT_SET)) Out_RunCleanup(id, true, true, true);
        });
}

}  // namespace

int main(int argc, char** argv)
{
    const int32_t beams = argc > 1 ? atoi(argv[1]) : 1000000;
    const int32_t states = argc > 2 ? atoi(argv[2]) : 20;
    if (beams < 1 || states < 1) return 2;
    Msg_SetConsoleEcho(false);
    DynaResultsChoices choices{};
    Dyna_DefaultChoices(&choices);
    Dyna_PresetChoices(&choices);
    char tmpl[] = "/tmp/tarko_result_readers_XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string dir = tmpl;
    BenchFamily fam;
    fam.base = dir + "/d3plot";
    if (!WriteDatabase(&fam, beams, states)) return 1;
    const std::string t16 = dir + "/bench.t16";
    if (!WriteT16(t16, beams, states)) return 1;
    ResBenchRuns dyna, marc;
    int64_t marcModelBytes = 0;
    int64_t modelBytes = 0;
    uint64_t sum = 0, msum = 0;
    int32_t made = 0, mmade = 0;
    for (int32_t run = 0; run < 3; run++) {
        const double r = ResBench_RawRead(fam.paths, &sum);
        const double o = ReaderRead(dir, fam.base, &made);
        modelBytes = g_resBenchStepBytes;
        const double s = StoreOnly(dir, fam.base, beams, states);
        dyna.Add(r, o, s);
        const double mr = ResBench_RawRead({t16}, &msum);
        const double mo = MarcRead(dir, t16, beams, &mmade);
        marcModelBytes = g_resBenchStepBytes;
        const double ms = MarcStoreOnly(dir, t16, beams, states);
        marc.Add(mr, mo, ms);
    }
    const double raw = ResBench_Median(dyna.raw), read = ResBench_Median(dyna.read), store = ResBench_Median(dyna.store);
    const double mraw = ResBench_Median(marc.raw), mread = ResBench_Median(marc.read),
                 mstore = ResBench_Median(marc.store);
    int64_t bytes = 0;
    for (const std::string& p : fam.paths) {
        bytes += ResBench_FileBytes(p);
        unlink(p.c_str());
    }
    const int64_t mbytes = ResBench_FileBytes(t16);
    unlink(t16.c_str());
    rmdir(dir.c_str());
    if (made != states || mmade != states) {
        std::printf("result_readers: %d and %d sets read, %d expected\n", made, mmade, states);
        return 1;
    }
    std::printf("LS-DYNA: %d beams, %d states, %lld bytes in %d files (sum %llu)\n", beams, states, (long long)bytes,
                (int)fam.paths.size(), (unsigned long long)sum);
    std::printf("LS-DYNA: raw %.3f s, read %.3f s, store %.3f s (the store's share of the read %.0f%%)\n", raw, read,
                store, 100.0 * store / read);
    std::printf("MARC: %d bricks, %d increments, %lld bytes (sum %llu)\n", beams, states, (long long)mbytes,
                (unsigned long long)msum);
    std::printf("MARC: raw %.3f s, read %.3f s, store %.3f s (the store's share of the read %.0f%%)\n", mraw, mread,
                mstore, 100.0 * mstore / mread);
    ResBench_PrintFloor("dyna", bytes, modelBytes, read, store, ResBench_MedianStoreRatio(dyna), 5, raw);
    ResBench_PrintFloor("marc", mbytes, marcModelBytes, mread, mstore, ResBench_MedianStoreRatio(marc), 5, mraw);
    std::printf("result_readers dyna_ratio=%.2f marc_ratio=%.2f\n", ResBench_MedianRatio(dyna), ResBench_MedianRatio(marc));
    return 0;
}
