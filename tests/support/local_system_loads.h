// A star of three beams from a clamped root whose tips take enforced displacements given by a
// script in a rotated rectangular, a cylindrical and a spherical system, with the global vector
// each must become, worked from the systems' definitions: the model text, the script and the
// closed forms that the solver tests of the deck writers share.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>

struct LocalLoadCase {
    int node, csys;
    double position[3];
    double local[3];  // the components in the node's system
};

// System 3 is turned 30 degrees about Z, 4 is cylindrical (R, theta, Z) and 5 spherical
// (R, theta from Z, phi about Z), all at the origin.
inline const LocalLoadCase LOCAL_LOAD_CASES[3] = {{2, 3, {100, 50, 30}, {0.01, 0.02, 0.005}},
                                                  {3, 4, {-40, 70, 60}, {0.01, 0.02, 0.005}},
                                                  {4, 5, {60, -30, 90}, {0.01, 0.005, 0.002}}};

// The model: beams of the section values given, the root node 1 clamped in constraint set 1, and
// with holdTips the tips' translations too (NASTRAN enforces values only on constrained freedoms).
inline std::string LocalLoadStarModel(double E, double rho, double area, double i1, double i2, double j,
                                      bool holdTips = false)
{
    std::ostringstream t;
    t.precision(15);
    t << "title Star\nmaterial 1 E=" << E << " nu=0.3 rho=" << rho << "\n"
      << "property 1 BEAM 1 " << area << " " << i1 << " " << i2 << " 0 " << j << "\n"
      << "csys 3 rect 0 0 0 0 0 30\ncsys 4 cyl 0 0 0 0 0 0\ncsys 5 sph 0 0 0 0 0 0\nnode 1 0 0 0\n";
    for (const LocalLoadCase& c : LOCAL_LOAD_CASES)
        t << "node " << c.node << " " << c.position[0] << " " << c.position[1] << " " << c.position[2] << "\n";
    for (const LocalLoadCase& c : LOCAL_LOAD_CASES)
        t << "element " << c.node - 1 << " BEAM Line2 1 1 " << c.node << " orient=0,0,1\n";
    t << "constraintset 1 title=Root\nconstraint 1 1 111111\n";
    if (holdTips)
        for (const LocalLoadCase& c : LOCAL_LOAD_CASES) t << "constraint 1 " << c.node << " 111000\n";
    return t.str();
}

// The script that makes load set 1 of the three enforced displacements through zub_LoadNodal; with
// rootForce also a force on the clamped root, which moves nothing (a COSMIC load set must hold a
// static load beside its SPCD cards).
inline std::string LocalLoadScript(bool rootForce = false)
{
    std::ostringstream s;
    s << "Type LoadVals\n x As Single\n y As Single\n z As Single\n value As Single\n fn As Long\n"
         " phase As Single\n phasefn As Long\nEnd Type\n"
         "Type LoadDir\n bx As Double\n by As Double\n bz As Double\n tx As Double\n ty As Double\n"
         " tz As Double\n u As Double\n curve As Long\n surface As Long\nEnd Type\n"
         "Sub Main\n    Dim lv As LoadVals, ld As LoadDir, r As Long\n"
         "    r = zub_LoadCreateSet(1, \"Enforced\")\n";
    for (const LocalLoadCase& c : LOCAL_LOAD_CASES)
        s << "    r = zub_ListClear(1): r = zub_ListAdd(1, " << c.node << ")\n    lv.x = " << c.local[0]
          << ": lv.y = " << c.local[1] << ": lv.z = " << c.local[2] << "\n    If zub_LoadNodal(3, 1, " << c.csys
          << ", lv, 0, ld) = 0 Then Print \"load refused\"\n";
    if (rootForce)
        s << "    r = zub_ListClear(1): r = zub_ListAdd(1, 1)\n    lv.x = 1: lv.y = 0: lv.z = 0\n"
             "    If zub_LoadNodal(1, 1, 0, lv, 0, ld) = 0 Then Print \"load refused\"\n";
    s << "End Sub\n";
    return s.str();
}

// The global vector of a case: its components times the system's unit axes at the node.
inline void LocalLoadGlobalVector(const LocalLoadCase& c, double out[3])
{
    const double pi = std::acos(-1.0);
    const double* p = c.position;
    double axes[3][3];
    if (c.csys == 3) {
        const double a = pi / 6;
        const double m[3][3] = {{std::cos(a), std::sin(a), 0}, {-std::sin(a), std::cos(a), 0}, {0, 0, 1}};
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k) axes[i][k] = m[i][k];
    } else if (c.csys == 4) {
        const double t = std::atan2(p[1], p[0]);
        const double m[3][3] = {{std::cos(t), std::sin(t), 0}, {-std::sin(t), std::cos(t), 0}, {0, 0, 1}};
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k) axes[i][k] = m[i][k];
    } else {
        const double t = std::acos(p[2] / std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
        const double f = std::atan2(p[1], p[0]);
        const double m[3][3] = {{std::sin(t) * std::cos(f), std::sin(t) * std::sin(f), std::cos(t)},
                                {std::cos(t) * std::cos(f), std::cos(t) * std::sin(f), -std::sin(t)},
                                {-std::sin(f), std::cos(f), 0}};
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k) axes[i][k] = m[i][k];
    }
    for (int k = 0; k < 3; ++k) out[k] = c.local[0] * axes[0][k] + c.local[1] * axes[1][k] + c.local[2] * axes[2][k];
}

// Each case's node moved (or prescribed, or fixed, or loaded) by its global vector, each component
// to within relative of the vector's length and absolute; shown is printed with a failure.
inline void ExpectLoadVectors(const LocalLoadCase* cases, int count, const std::map<int, std::array<double, 3>>& moved,
                              double relative, double absolute, const std::string& shown)
{
    for (int k = 0; k < count; ++k) {
        const LocalLoadCase& c = cases[k];
        double want[3];
        LocalLoadGlobalVector(c, want);
        const double length = std::sqrt(want[0] * want[0] + want[1] * want[1] + want[2] * want[2]);
        const auto it = moved.find(c.node);
        ASSERT_NE(it, moved.end()) << "node " << c.node << "\n" << shown;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(it->second[i], want[i], relative * length + absolute)
                << "node " << c.node << " in system " << c.csys << ", component " << i << "\n"
                << shown;
    }
}

// The same for the three enforced displacements.
inline void ExpectLocalLoadVectors(const std::map<int, std::array<double, 3>>& moved, double relative, double absolute,
                                   const std::string& shown)
{
    ExpectLoadVectors(LOCAL_LOAD_CASES, 3, moved, relative, absolute, shown);
}
