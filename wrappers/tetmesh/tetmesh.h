// The tetrahedral mesher library: fills the volume a closed surface triangulation encloses with
// tetrahedra. Three entries, bound through the library's entry table as 1 MeshGHS_Version,
// 2 MeshGHS_IO, 3 MeshGHS_Mesh; every message and the finished mesh go back through callbacks.
#pragma once
#include <cstdint>

#define TETMESH_EXPORT extern "C" __attribute__((visibility("default")))

// Result codes of MeshGHS_Mesh.
enum : int32_t {
    TETMESH_FAILED = 0,  // the engine printed why
    TETMESH_DONE = 1,
    TETMESH_ABORTED = 97,     // a fault or exception inside the engine
    TETMESH_LOW_MEMORY = 98,  // valid mesh, refinement stopped for lack of memory
    TETMESH_NO_MEMORY = 99,   // failed for lack of memory; more may succeed
};
typedef int32_t TetMesherResult;

// Line printer flags.
constexpr int32_t TETMESH_LINE = 256;
constexpr int32_t TETMESH_LINE_HIGHLIGHT = 272;

typedef void (*TetmeshLinePrinter)(int32_t flags, int32_t zero, const char* format, ...);
typedef void (*TetmeshNumberPrinter)(int32_t flags, int32_t number, ...);
// inputNodes, nodes, tetrahedra, coordinates (3 floats a node, input nodes first and unmoved),
// tetrahedra (4 node numbers from 1), triangles, caller context. Valid only during the call.
typedef void (*TetmeshResults)(int32_t inputNodes, int32_t nodes, int32_t tets, const float* xyz,
                               const int32_t* tetNodes, int32_t triangles, void* context);
typedef void (*TetmeshProgress)(int32_t stage);
typedef void (*TetmeshMemory)(int32_t* words);

// Writes 7.1 and returns non-zero.
TETMESH_EXPORT uint8_t MeshGHS_Version(double* version);
TETMESH_EXPORT void MeshGHS_IO(TetmeshLinePrinter line, TetmeshNumberPrinter byNumber, TetmeshResults results,
                               TetmeshProgress progress, TetmeshMemory memory);
// xyz: 3 floats a node; triangles: 3 node numbers from 1; ids name the nodes in messages.
// elemsToAllocate 0 = automatic; growthRatio 0 = no sizing from it; retry 0, 1, 2.
TETMESH_EXPORT TetMesherResult MeshGHS_Mesh(int32_t nodeCount, const float* xyz, int32_t triangleCount,
                                            const int32_t* triangles, const int32_t* nodeIds, void* context,
                                            int32_t elemsToAllocate, uint8_t lowEstimate, double growthRatio,
                                            uint8_t detailed, int32_t retry);

// Signatures of the three entries as bound from the entry table.
typedef uint8_t (*MeshGHS_VersionFn)(double*);
typedef void (*MeshGHS_IOFn)(TetmeshLinePrinter, TetmeshNumberPrinter, TetmeshResults, TetmeshProgress, TetmeshMemory);
typedef TetMesherResult (*MeshGHS_MeshFn)(int32_t, const float*, int32_t, const int32_t*, const int32_t*, void*,
                                          int32_t, uint8_t, double, uint8_t, int32_t);

// File name of the library beside the program.
#define TETMESH_FILE_NAME "libtetmesh.so"
