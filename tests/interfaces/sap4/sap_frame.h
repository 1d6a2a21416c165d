// The frame of the SAP4 writer tests: a rod, a beam without orientation node, a plate and a
// brick on nodes 1 to 17 with a gap at 10 and 11, a base constraint and two load sets (the
// second also heats the plate's nodes).
#pragma once

inline const char* const SAP_FRAME =
    "material 1 E=210000 nu=0.3 rho=7.85e-09 alpha=1.2e-05 title=\"Steel\"\n"
    "property 1 ROD 1 2.5\n"
    "property 2 BEAM 1 100 833.3 833.3 0 1406\n"
    "property 3 PLATE 1 0.5\n"
    "property 4 SOLID 1\n"
    "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\n"
    "node 4 0 1 0\nnode 5 1 1 0\nnode 6 1 2 0\nnode 7 0 2 0\n"
    "node 8 0 0 5\nnode 9 1 0 5\nnode 12 1 1 5\nnode 13 0 1 5\n"
    "node 14 0 0 6\nnode 15 1 0 6\nnode 16 1 1 6\nnode 17 0.125 1.5 -6.25\n"
    "element 1 ROD Line2 1 1 2\n"
    "element 2 BEAM Line2 2 2 3 orient=0,1,0\n"
    "element 3 PLATE Quad4 3 4 5 6 7\n"
    "element 4 SOLID Brick8 4 8 9 12 13 14 15 16 17\n"
    "constraintset 1 title=\"Base\"\n"
    "constraint 1 1 111111\n"
    "loadset 1 title=\"Wind\"\nload 1 force 3 10 - -\nload 1 force 3 5 0 -2.5\nload 1 moment 17 - 3 -\n"
    "loadset 2 title=\"Down\"\nload 2 force 2 - - -1\n"
    "load 2 temperature 4 10\nload 2 temperature 5 20\nload 2 temperature 6 30\nload 2 temperature 7 40\n";
