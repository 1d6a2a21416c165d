// What the OpenGL end-to-end tests share: the options of a rendering child run of the built
// program, a view saved through both paths, a command's output, a picture's pixels of one colour,
// and a block of bricks with a nodal field as model text.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/tarko_child.h"

// The rendering child runs without the leak check and without renderer threads in sanitizer
// builds: Mesa's state belongs to the unloaded OpenGL module by the time it would be reported.
inline TarkoRunOptions GlE2e_RunOptions()
{
    TarkoRunOptions options;
    options.env.push_back({"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"});
    options.env.push_back({"LP_NUM_THREADS", "0"});
    return options;
}

inline std::string GlE2e_Capture(const std::string& cmd)
{
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
        pclose(p);
    }
    return out;
}

// Saves the view of a new window on view 1 of model (in folder dir) as two bitmaps, gl.bmp with
// "Render" on and gdi.bmp with it off, as a user switching "Render" would see them.
inline TarkoRun GlE2e_SavePicturePair(const std::string& dir, const std::string& model, const std::string& temp)
{
    std::ofstream(dir + "/pair.prg", std::ios::binary) << "{VN}<A-C><@19000>1<OK>\r\n"
                                                          "{~2239}\r\n{FCS}<@1152>gl.bmp<OK>#OPT(N)\r\n"
                                                          "{~2239}\r\n{FCS}<@1152>gdi.bmp<OK>#OPT(N)\r\n";
    return RunTarko(dir, {model, "-P", "pair.prg"}, temp, GlE2e_RunOptions());
}

// Pixels of one colour ("#RRGGBB") in a picture, from ImageMagick's histogram.
inline long GlE2e_ColorPixels(const std::string& picture, const char* hex)
{
    const std::string histogram = GlE2e_Capture("convert '" + picture + "' -format %c histogram:info:- 2>&1");
    const size_t at = histogram.find(hex);
    if (at == std::string::npos) return 0;
    const size_t line = histogram.rfind('\n', at);
    return std::strtol(histogram.c_str() + (line == std::string::npos ? 0 : line + 1), nullptr, 10);
}

// A block of 4 x 4 x 4 bricks 10 units on a side (without the middle 2 x 2 column when hole is
// set), material 1 and solid property 1, and output set 1 holding nodal vector 1000 "f" whose
// value at grid point (i, j, k) is field(i, j, k).
inline std::string GlE2e_BrickBlock(bool hole, const std::function<double(int, int, int)>& field)
{
    std::string t = "title \"Block\"\nmaterial 1 E=210000 nu=0.3\nproperty 1 SOLID 1\n";
    char line[200];
    auto id = [](int i, int j, int k) { return 1 + i + 5 * (j + 5 * k); };
    for (int k = 0; k <= 4; k++)
        for (int j = 0; j <= 4; j++)
            for (int i = 0; i <= 4; i++) {
                std::snprintf(line, sizeof line, "node %d %d %d %d\n", id(i, j, k), 10 * i, 10 * j, 10 * k);
                t += line;
            }
    int e = 0;
    for (int k = 0; k < 4; k++)
        for (int j = 0; j < 4; j++)
            for (int i = 0; i < 4; i++) {
                ++e;
                if (hole && i >= 1 && i <= 2 && j >= 1 && j <= 2) continue;
                std::snprintf(line, sizeof line, "element %d SOLID Brick8 1 %d %d %d %d %d %d %d %d\n", e, id(i, j, k),
                              id(i + 1, j, k), id(i + 1, j + 1, k), id(i, j + 1, k), id(i, j, k + 1),
                              id(i + 1, j, k + 1), id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1));
                t += line;
            }
    t += "outputset 1 title=\"Field\"\noutputvector 1 1000 1 nodal title=\"f\"\n";
    for (int k = 0; k <= 4; k++)
        for (int j = 0; j <= 4; j++)
            for (int i = 0; i <= 4; i++) {
                std::snprintf(line, sizeof line, "outputvalue 1 1000 %d %g\n", id(i, j, k), field(i, j, k));
                t += line;
            }
    return t;
}
