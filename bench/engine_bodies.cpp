// Body streams: 200 blocks with holes written as body containers into streams of a model storage
// and read back (program IDs on every face, edge and vertex), side by side with the geometry kit's
// own binary shape format writing and reading the same shapes in memory. Goal: our round trip at
// most twice the kit's alone.
#include <benchmark/benchmark.h>

#include <BRep_Builder.hxx>
#include <BinTools.hxx>
#include <TopoDS_Shape.hxx>

#include <cstdio>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/cfb/cfb.h"
#include "platform/occ/occ_files.h"
#include "platform/occ/occ_internal.h"

namespace {

constexpr int32_t BODIES = 200;

// Returns handles to blocks that differ slightly in height, from 5 for the first to 6.99 for the
// last.
std::vector<int32_t> MakeBodies()
{
    std::vector<int32_t> bodies;
    for (int32_t i = 0; i < BODIES; ++i) {
        const double corner[3] = {0, 0, 0}, size[3] = {10, 20, 5 + i * 0.01};
        int32_t block = 0;
        Occ_MakeBlock(corner, size, &block);
        for (int32_t h = 0; h < 3; ++h) {
            // The holes stand at x = 2.5, 5 and 7.5 on the middle line y = 10. Each cylinder
            // starts 1 below the block and ends 4 above its top, so it cuts clean through without
            // faces that coincide.
            const double base[3] = {2.5 + h * 2.5, 10, -1}, axis[3] = {0, 0, 1};
            int32_t hole = 0, cut = 0;
            Occ_MakeCylinder(base, axis, 1.0, 10 + i * 0.01, &hole);
            // A successful cut yields a new body that replaces the block; after a failed one the
            // old block stays in use. The tool is deleted either way.
            if (Occ_Subtract(block, hole, &cut) == OCC_OK) {
                Occ_Delete(block);
                block = cut;
            }
            Occ_Delete(hole);
        }
        std::vector<int32_t> parts;
        // One counter runs on through faces, edges and vertices, so no two parts of a body share
        // an ID. Numbering waits until the holes are cut, so it covers the final shape.
        int32_t id = 1;
        for (int32_t cls : {OCC_CLASS_FACE, OCC_CLASS_EDGE, OCC_CLASS_VERTEX}) {
            Occ_Parts(block, cls, &parts);
            for (int32_t p : parts) Occ_AttrSetInt(p, OCC_ATTR_ID, id++, true);
        }
        Occ_AttrSetInt(block, OCC_ATTR_ID, i + 1, true);
        bodies.push_back(block);
    }
    return bodies;
}

void RoundTrip(benchmark::State& state, bool binary)
{
    Occ_Start();
    OccFile_Start();
    const std::vector<int32_t> bodies = MakeBodies();
    char path[] = "/tmp/enginebenchXXXXXX";
    // mkstemp creates the file and opens it; only the name is wanted, so the descriptor is closed
    // at once.
    const int fd = mkstemp(path);
    if (fd >= 0) close(fd);
    CfbStorage* root = nullptr;
    if (Cfb_CreateFile(path, &root) != 0) state.SkipWithError("no storage");
    for (auto _ : state) {
        // Attached and detached within each pass, so this is part of the measured time.
        OccFile_SetStorage(root);
        for (int32_t i = 0; i < BODIES && root != nullptr; ++i) {
            std::string data;
            Occ_WriteContainer(&bodies[i], 1, false, binary, &data);
            const std::string key = std::to_string(i + 1) + ".x_t";
            OccFile_WritePart(key.c_str(), OCC_FILE_FORMAT_TEXT, data, "SCH=BENCH;");
        }
        // Reading starts only after all the bodies are written, under the same keys, "1.x_t" to
        // "200.x_t".
        for (int32_t i = 0; i < BODIES && root != nullptr; ++i) {
            std::string data;
            const std::string key = std::to_string(i + 1) + ".x_t";
            OccFile_ReadPart(key.c_str(), &data);
            std::vector<int32_t> read;
            Occ_ReadContainer(data.data(), data.size(), &read, false);
            // Bodies read back are dropped at once, so they do not pile up from pass to pass.
            for (int32_t b : read) Occ_Delete(b);
        }
        OccFile_SetStorage(nullptr);
    }
    if (root != nullptr) Cfb_CloseStorage(root);
    std::remove(path);
    OccFile_Reset();
    Occ_End();
}

void BM_BodyStreamsText(benchmark::State& state) { RoundTrip(state, false); }
void BM_BodyStreamsBinary(benchmark::State& state) { RoundTrip(state, true); }

// The baseline: the same shapes go through a memory stream, with no storage file or container
// around them.
void BM_KitBinaryAlone(benchmark::State& state)
{
    Occ_Start();
    const std::vector<int32_t> bodies = MakeBodies();
    for (auto _ : state) {
        for (int32_t b : bodies) {
            std::stringstream s;
            BinTools::Write(Occ_Shape(b), s);
            TopoDS_Shape back;
            BinTools::Read(back, s);
            // Keeps the compiler from discarding the shape that was read, which nothing else uses.
            benchmark::DoNotOptimize(back);
        }
    }
    Occ_End();
}

}  // namespace

BENCHMARK(BM_KitBinaryAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BodyStreamsBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BodyStreamsText)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
