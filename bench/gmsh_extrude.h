// The peer of the sweep benchmarks: gmsh extrudes an n x n quadrangle square in `layers` brick
// layers of height 1 (one thread), and the wall time it reports for its 3-D meshing is read back.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

// Seconds of gmsh's 3-D meshing, or -1 when gmsh fails or reports none. Files go into dir.
inline double Bench_GmshExtrudeSquare(const std::string& dir, int32_t n, int32_t layers)
{
    const std::string geo = dir + "/square.geo", log = dir + "/gmsh.log";
    std::ofstream(geo) << "Point(1)={0,0,0};Point(2)={" << n << ",0,0};Point(3)={" << n << "," << n
                       << ",0};Point(4)={0," << n << ",0};\n"
                       << "Line(1)={1,2};Line(2)={2,3};Line(3)={3,4};Line(4)={4,1};\n"
                       << "Curve Loop(1)={1,2,3,4};Plane Surface(1)={1};\n"
                       << "Transfinite Curve{1,2,3,4}=" << n + 1 << ";Transfinite Surface{1};Recombine Surface{1};\n"
                       << "Extrude{0,0," << layers << "}{Surface{1};Layers{" << layers << "};Recombine;}\n";
    const std::string cmd = "gmsh -3 -nt 1 -o " + dir + "/square.msh " + geo + " > " + log + " 2>&1";
    if (std::system(cmd.c_str()) != 0) return -1;
    std::ifstream f(log);
    std::string line;
    while (std::getline(f, line)) {
        const size_t at = line.find("Done meshing 3D (Wall ");
        if (at != std::string::npos) return std::atof(line.c_str() + at + 22);
    }
    return -1;
}
