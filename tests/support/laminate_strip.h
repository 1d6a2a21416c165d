// A laminate strip of nx by ny four-node shells (property 1, materials 1 and 2), held at X = 0
// and pulled along X, with the script that gives it three plies from ply 0: the model text and
// the stretch the deck writers' solver tests share.
#pragma once
#include <sstream>
#include <string>

// The mesh, holds and pull of the strip, a by b: held at X = 0 along X, at its first corner along
// Y and everywhere out of plane (and about the axes where rotations holds "111"), pulled along X by
// pull over its far end, half at the corners; node (i, j) is 1 + i + (nx + 1) j.
inline void LaminateStrip(std::ostringstream& t, int nx, int ny, double a, double b, double pull,
                          const char* rotations = "000")
{
    auto node = [&](int i, int j) { return 1 + i + (nx + 1) * j; };
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) t << "node " << node(i, j) << " " << a * i / nx << " " << b * j / ny << " 0\n";
    for (int j = 0, e = 1; j < ny; ++j)
        for (int i = 0; i < nx; ++i, ++e)
            t << "element " << e << " LAMINATE Quad4 1 " << node(i, j) << " " << node(i + 1, j) << " "
              << node(i + 1, j + 1) << " " << node(i, j + 1) << "\n";
    t << "constraintset 1 title=Hold\n";
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            t << "constraint 1 " << node(i, j) << " " << (i == 0 ? "1" : "0") << (i == 0 && j == 0 ? "1" : "0") << "1"
              << rotations << "\n";
    t << "loadset 1 title=Pull\n";
    for (int j = 0; j <= ny; ++j)
        t << "load 1 force " << node(nx, j) << " " << pull / ny * (j == 0 || j == ny ? 0.5 : 1) << " - -\n";
}

// Plies 0, 1 and 2 of property 1 from a program file: 0.2 of material 2, 0.6 of material 1 at 45
// degrees, 0.2 of material 2. Ply 0 is the property's own material.
inline const char* const LAMINATE_STRIP_PLY_ZERO_SCRIPT =
    "Sub Main\n"
    "    If zub_PropAddLamina(1, 0, 2, 0.2, 0) = 0 Then Print \"ply refused\"\n"
    "    If zub_PropAddLamina(1, 1, 1, 0.6, 45) = 0 Then Print \"ply refused\"\n"
    "    If zub_PropAddLamina(1, 2, 2, 0.2, 0) = 0 Then Print \"ply refused\"\n"
    "End Sub\n";

// The strain of that strip of width b under pull, E1 and E2 the moduli of materials 1 and 2: a
// bar of stiffness sum(E t) b over the three plies.
inline double LaminateStripPlyZeroStrain(double pull, double b, double E1, double E2)
{
    return pull / b / (E2 * 0.4 + E1 * 0.6);
}
