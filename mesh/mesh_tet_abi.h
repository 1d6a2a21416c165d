// The call protocol of the tetrahedral mesher library as the program binds it: the three entries
// (1 version, 2 printers and callbacks, 3 mesh), their callbacks and result codes. The library
// is loaded at run time, so the program keeps its own copy of the calling convention.
#pragma once
#include <cstdint>

enum : int32_t {
    TETMESH_RESULT_FAILED = 0,
    TETMESH_RESULT_DONE = 1,
    TETMESH_RESULT_ABORTED = 97,
    TETMESH_RESULT_LOW_MEMORY = 98,  // a valid mesh, stopped for want of memory
    TETMESH_RESULT_NO_MEMORY = 99,   // failed for want of memory; more may succeed
};

typedef void (*TetLinePrinterFn)(int32_t flags, int32_t zero, const char* format, ...);
typedef void (*TetNumberPrinterFn)(int32_t flags, int32_t number, ...);
// input nodes, all nodes, tetrahedra, 3 floats a node, 4 node numbers (from 1) a tetrahedron,
// triangles, the caller's context.
typedef void (*TetResultsFn)(int32_t, int32_t, int32_t, const float*, const int32_t*, int32_t, void*);
typedef void (*TetProgressFn)(int32_t stage);
typedef void (*TetMemoryFn)(int32_t* words);

typedef uint8_t (*TetVersionEntry)(double*);
typedef void (*TetIoEntry)(TetLinePrinterFn, TetNumberPrinterFn, TetResultsFn, TetProgressFn, TetMemoryFn);
typedef int32_t (*TetMeshEntry)(int32_t nodeCount, const float* xyz, int32_t triangleCount, const int32_t* triangles,
                                const int32_t* nodeIds, void* context, int32_t elemsToAllocate, uint8_t option,
                                double growthRatio, uint8_t detailed, int32_t retry);

// The library's file, looked for in the program's own folder only.
#define TETMESH_LIBRARY_FILE "libtetmesh.so"
