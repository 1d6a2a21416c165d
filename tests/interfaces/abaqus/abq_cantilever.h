// Fixture text of a cantilever of 20-node bricks for the ABAQUS deck tests that CalculiX solves:
// a 1 by 1 section along X, clamped at X = 0, with a consistent tip shear along Z on its far face.
#pragma once
#include <sstream>
#include <string>

// Node IDs: station i (from 0) holds corners 1 + 20 i .. 4 + 20 i.
inline std::string CantileverText(int n, double length, double force)
{
    std::ostringstream t;
    t << "title Cantilever\nmaterial 1 E=210000 nu=0.3 rho=7.85e-9\nproperty 1 SOLID 1\n";
    const double yz[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const double h = length / n;
    auto c = [](int i, int k) { return 1 + 20 * i + k; };
    auto m = [](int i, int k) { return 1 + 20 * i + 4 + k; };
    auto l = [](int i, int k) { return 1 + 20 * i + 8 + k; };
    for (int i = 0; i <= n; ++i)
        for (int k = 0; k < 4; ++k) {
            const int k1 = (k + 1) % 4;
            t << "node " << c(i, k) << " " << i * h << " " << yz[k][0] << " " << yz[k][1] << "\n";
            t << "node " << m(i, k) << " " << i * h << " " << (yz[k][0] + yz[k1][0]) / 2 << " "
              << (yz[k][1] + yz[k1][1]) / 2 << "\n";
            if (i < n) t << "node " << l(i, k) << " " << (i + 0.5) * h << " " << yz[k][0] << " " << yz[k][1] << "\n";
        }
    for (int i = 0; i < n; ++i) {
        t << "element " << i + 1 << " SOLID Brick20 1";
        for (int k = 0; k < 4; ++k) t << " " << c(i, k);
        for (int k = 0; k < 4; ++k) t << " " << c(i + 1, k);
        for (int k = 0; k < 4; ++k) t << " " << m(i, k);
        for (int k = 0; k < 4; ++k) t << " " << l(i, k);
        for (int k = 0; k < 4; ++k) t << " " << m(i + 1, k);
        t << "\n";
    }
    t << "constraintset 1 title=Root\n";
    for (int k = 0; k < 4; ++k) t << "constraint 1 " << c(0, k) << " 111000\nconstraint 1 " << m(0, k) << " 111000\n";
    t << "loadset 1 title=Tip\n";
    for (int k = 0; k < 4; ++k)
        t << "load 1 force " << c(n, k) << " - - " << -force / 12 << "\nload 1 force " << m(n, k) << " - - "
          << force / 3 << "\n";
    return t.str();
}
