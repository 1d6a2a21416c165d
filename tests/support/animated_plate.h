// The animated plate of the picture and animation tests: the committed 4 by 4 plate (100 by 100)
// stretched along X by a nodal displacement, and view 1 animating it (extra view options appended).
#pragma once
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/fixture_model.h"

inline std::string AnimatedPlate(const std::string& viewOptions = "")
{
    std::ifstream in(FixtureModelPath("plate_4x4.txt"), std::ios::binary);
    std::string t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    char line[160];
    t += "outputset 1 title=\"Static\"\n";
    t += "outputvector 1 1 1 nodal title=\"Total Translation\"\n";
    t += "outputvector 1 2 1 nodal title=\"T1 Translation\"\n";
    for (int n = 1; n <= 25; n++) {
        const double x = 5.0 * ((n - 1) % 5);
        std::snprintf(line, sizeof line, "outputvalue 1 1 %d %g\noutputvalue 1 2 %d %g\n", n, x, n, x);
        t += line;
    }
    t += "view 1 title=\"Animate\" output=1 deform=1 deformstyle=2" + (viewOptions.empty() ? "" : " " + viewOptions) +
         "\n";
    return t;
}
