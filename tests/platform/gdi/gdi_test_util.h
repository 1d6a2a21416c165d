// Helpers of the drawing-layer tests: pixel access, reference pictures and outside tools.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/gdi.h"

inline uint32_t Px(HDC hdc, int x, int y)
{
    int w, h;
    const uint32_t* p = Dc_Pixels(hdc, &w, &h);
    if (!p || x < 0 || y < 0 || x >= w || y >= h) return 0xFFFFFFFFu;
    return p[(size_t)y * w + x];
}

// Number of pixels of the colour in the box [x0, x1) x [y0, y1).
inline int CountColor(HDC hdc, uint32_t c, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            if (Px(hdc, x, y) == c) n++;
    return n;
}

// A scratch folder of the running test under the build tree.
std::string Gdi_TestDir();
// Runs a command (argument vector, no shell); returns its exit status, output in *out.
int Gdi_Run(const std::vector<std::string>& argv, std::string* out);
// Compares a context's picture with tests/fixtures/gdi/<name>; the fraction of pixels that
// differ by more than 48 in a channel must not exceed maxFraction. With TARKO_UPDATE_REFERENCES=1
// the reference is written instead.
void Gdi_ExpectMatchesReference(HDC hdc, const char* name, double maxFraction);
// Fraction of pixels that differ by more than `level` in a channel (sizes must match).
double Gdi_DiffFraction(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int level);
