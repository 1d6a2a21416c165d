// A toolbox library of seven entries that make a point, written into a test's folder with the
// settings file that names it: the toolbox the program-file and desktop tests open.
#pragma once
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

// True when the library and TARKO.INI were written.
inline bool WritePointToolbox(const TempFolder& dir)
{
    const std::string make = "/usr/bin/python3 " + std::string(TARKO_FIXTURES) + "/toolbox/make_toolbox.py '" +
                             dir.File("toolbox.zub") + "' point 7";
    if (std::system(make.c_str()) != 0) return false;
    std::ofstream(dir.File("TARKO.INI")) << "[TARKO]\nToolboxLib=" << dir.File("toolbox.zub") << "\n";
    return true;
}
