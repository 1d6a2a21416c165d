// Services the library offers its mesher engine: 31 named work arrays, the input tables, the
// working-memory rule, message lines, progress, delivery of the result, the result code and the
// error exit that abandons a run. Owns the state of the one run in progress.
#pragma once
#include <cstdint>

#include "wrappers/tetmesh/tetmesh.h"

constexpr int32_t GHS_ARRAY_SLOTS = 31;
constexpr int64_t GHS_FIXED_WORDS = 275625;  // 65^3 grid cells and 1000 words
constexpr int64_t GHS_WORDS_PER_TET = 23;    // 92 words a point at four tetrahedra a point
constexpr int32_t GHS_LINE_MAX = 159;

// The engine: one call without arguments that reads everything through these services.
typedef void (*GhsEngine)();
// Replaces the engine (tests); null restores the built-in one.
TETMESH_EXPORT void Ghs_SetEngine(GhsEngine engine);
TETMESH_EXPORT void Ghs_Reset();

TETMESH_EXPORT void Ghs_ClearArrays();
TETMESH_EXPORT int32_t Ghs_ArraySlot(const char* name, int32_t length);
// Allocates or resizes the named array to words x 4 + 40 bytes. index: (block - base) / 4 + 1.
TETMESH_EXPORT void Ghs_AllocArray(const char* name, int32_t length, int32_t words, const void* base, int64_t* index,
                                   int32_t* ok);
TETMESH_EXPORT void Ghs_FreeArray(const char* name, int32_t length);
TETMESH_EXPORT void Ghs_MemoryWords(int32_t* words);
// A plan that ran out: twice the words, put to the program's memory question again. False (words
// as the answer left them) when the plan is the user's element count, or no more was granted.
TETMESH_EXPORT bool Ghs_GrowMemoryWords(int32_t* words);
TETMESH_EXPORT void Ghs_NodeCount(int32_t* count);
TETMESH_EXPORT int64_t Ghs_GetNodes(float* destination);
TETMESH_EXPORT void Ghs_TriangleCount(int32_t* count);
TETMESH_EXPORT void Ghs_GetTriangles(int32_t* destination, int32_t offset);
TETMESH_EXPORT void Ghs_GrowthRatio(float* ratio);
TETMESH_EXPORT int32_t Ghs_NodeId(int32_t node);
TETMESH_EXPORT void Ghs_Progress(int32_t value);
TETMESH_EXPORT void Ghs_StoreResults(int32_t nodes, int32_t tets, const float* xyz, const int32_t* tetNodes);
TETMESH_EXPORT void Ghs_PrintLine(int32_t always, const char* text, int32_t length);
TETMESH_EXPORT int32_t Ghs_TrimLength(const char* text, int32_t length);
TETMESH_EXPORT void Ghs_SetResult(int32_t code);
TETMESH_EXPORT void Ghs_ErrorExit [[noreturn]] (int32_t code);
TETMESH_EXPORT void Ghs_ErrorExitKeep [[noreturn]] (int32_t code);
TETMESH_EXPORT double Ghs_CpuSeconds();
TETMESH_EXPORT int32_t Ghs_LargestInt(const char* name, int32_t length);

// The built-in engine over the constrained-Delaunay mesher (ghs_engine_tetgen.cpp).
void Ghs_RunTetgen();
