// The frame of the Tovel writer tests: a rod, a beam, a curved beam followed by a plate, a gap
// (not written), a mass before a triangular plate of the same property, two bars, a brick, a
// wedge and a tetrahedron; a base constraint and a second constraint set for the DOF sets; two
// load sets, the first with an enforced displacement, the second with nodal temperatures.
#pragma once

inline const char* const TOVEL_FRAME =
    "material 1 E=210000 nu=0.3 rho=7.85e-09 alpha=1.2e-05 title=\"Steel\"\n"
    "property 1 ROD 1 2.5\n"
    "property 2 BEAM 1 100 833.3 833.3 0 1406\n"
    "property 3 PLATE 1 0.5\n"
    "property 4 SOLID 1\n"
    "property 5 CURVED_BEAM 1 50 10 10 0 20\n"
    "property 6 BAR 1 20 5 5 0 8\n"
    "property 7 MASS 0 0 0.1 0 0.2 0 0 0.3 2\n"
    "property 8 GAP 0 1\n"
    "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\n"
    "node 4 0 1 0\nnode 5 1 1 0\nnode 6 1 2 0\nnode 7 0 2 0\n"
    "node 8 0 0 5\nnode 9 1 0 5\nnode 12 1 1 5\nnode 13 0 1 5\n"
    "node 14 0 0 6\nnode 15 1 0 6\nnode 16 1 1 6\nnode 17 0.125 1.5 -6.25\nnode 18 3 0.5 0\n"
    "element 1 ROD Line2 1 1 2\n"
    "element 2 BEAM Line2 2 2 3 orient=0,1,0\n"
    "element 3 CURVED_BEAM Line2 5 3 18 orient=0,0,1\n"
    "element 4 PLATE Quad4 3 4 5 6 7\n"
    "element 5 GAP Line2 8 1 4\n"
    "element 6 MASS Point1 7 5\n"
    "element 7 PLATE Tria3 3 4 5 6\n"
    "element 8 BAR Line2 6 1 4 orient=0,0,1\n"
    "element 9 BAR Line2 6 2 5 orient=0,0,1\n"
    "element 10 SOLID Brick8 4 8 9 12 13 14 15 16 17\n"
    "element 11 SOLID Wedge6 4 8 9 12 14 15 16\n"
    "element 12 SOLID Tetra4 4 8 9 13 14\n"
    "constraintset 1 title=\"Base\"\n"
    "constraint 1 1 111111\n"
    "constraint 1 3 001100\n"
    "constraintset 2 title=\"Master\"\n"
    "constraint 2 17 110000\n"
    "loadset 1 title=\"Wind\"\nload 1 force 3 10 - -\nload 1 force 3 5 0 -2.5\nload 1 moment 17 - 3 -\n"
    "load 1 displacement 18 - - -0.01\n"
    "loadset 2 title=\"Down\"\nload 2 force 2 - - -1\nload 2 force 18 0.5 - -4\n"
    "load 2 temperature 4 10\nload 2 temperature 5 20\n";
