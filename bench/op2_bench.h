// What the OUTPUT2 benchmarks share: an OUTPUT2 file written by the test writer with one table of
// six values a grid (OUGV1 displacements, OQG1 constraint forces) per block given, of that many
// grids in that many subcases.
#pragma once
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/op2_writer.h"

inline bool Op2Bench_WriteNodalFile(const std::string& path, int32_t grids, int32_t subcases,
                                    std::initializer_list<const char*> blocks)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    Op2Writer w;
    w.sink = f;
    w.Start();
    // The writer holds a subcase's table (in this process, not in a reading child).
    std::vector<uint32_t> data((size_t)grids * 8);
    for (const char* block : blocks) {
        const int32_t tableCode = block[1] == 'U' ? 1 : 3;
        w.BeginBlock(block);
        for (int32_t sc = 1; sc <= subcases; sc++) {
            for (int32_t g = 0; g < grids; g++) {
                uint32_t* e = data.data() + (size_t)g * 8;
                e[0] = (uint32_t)((g + 1) * 10 + 1);
                e[1] = 1;
                for (int32_t c = 0; c < 6; c++) e[2 + c] = Op2Writer::F((float)sc * 0.001f * (float)(g + 1) + (float)c);
            }
            w.Pair(Op2Writer::Ident(1, tableCode, sc, 0, 0, 0, 1, 8, "BENCHMARK"), data);
        }
        w.EndBlock();
    }
    w.Flush(true);
    return fclose(f) == 0;
}
