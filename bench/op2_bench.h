// What the OUTPUT2 benchmarks share: an OUTPUT2 file written by the test writer with one table of
// six values a grid (OUGV1 displacements, OQG1 constraint forces) per block given, of that many
// grids in that many subcases; and such a file widened into 8-byte words with 4-byte markers.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

// The file at from widened word for word into to, record by record in pieces of a megabyte: a
// word of four printable characters (that is no integer) as the characters and four blanks, an
// integer (its real exponent all zeros or all ones) as an 8-byte integer, else a real as an
// 8-byte real. Markers stay 4 bytes and count the widened bytes.
inline bool Op2Bench_WidenFile(const std::string& from, const std::string& to)
{
    FILE* in = fopen(from.c_str(), "rb");
    FILE* out = in ? fopen(to.c_str(), "wb") : nullptr;
    bool ok = in && out;
    std::vector<uint8_t> piece(1 << 20), wide(2 << 20);
    while (ok) {
        uint32_t n = 0;
        if (fread(&n, 4, 1, in) != 1) break;  // the end of the file
        const uint32_t twice = 2 * n;
        ok = n % 4 == 0 && fwrite(&twice, 4, 1, out) == 1;
        for (uint32_t done = 0; ok && done < n;) {
            const size_t take = std::min<size_t>(piece.size(), n - done);
            ok = fread(piece.data(), 1, take, in) == take;
            size_t w = 0;
            for (size_t i = 0; ok && i + 4 <= take; i += 4, w += 8) {
                uint32_t bits = 0;
                std::memcpy(&bits, piece.data() + i, 4);
                const uint32_t exponent = (bits >> 23) & 0xFF;
                bool text = exponent != 0 && exponent != 0xFF;
                for (int c = 0; c < 4; c++) text = text && piece[i + c] >= 0x20 && piece[i + c] < 0x7F;
                if (text) {
                    std::memcpy(wide.data() + w, piece.data() + i, 4);
                    std::memcpy(wide.data() + w + 4, "    ", 4);
                } else if (exponent == 0 || exponent == 0xFF) {
                    const int64_t v = (int32_t)bits;
                    std::memcpy(wide.data() + w, &v, 8);
                } else {
                    float f = 0;
                    std::memcpy(&f, &bits, 4);
                    const double d = f;
                    std::memcpy(wide.data() + w, &d, 8);
                }
            }
            ok = ok && fwrite(wide.data(), 1, w, out) == w;
            done += (uint32_t)take;
        }
        uint32_t end = 0;
        ok = ok && fread(&end, 4, 1, in) == 1 && end == n && fwrite(&twice, 4, 1, out) == 1;
    }
    if (in) fclose(in);
    if (out && fclose(out) != 0) ok = false;
    return ok;
}
