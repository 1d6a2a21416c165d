// The tetrahedral mesher library and one run of it: loads the library from the program's own
// folder, hands it one closed shell of triangles, checks what it gives back and stores the
// tetrahedra (4- or 10-node, midside nodes shared) as model nodes and elements.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Loads and accepts the library (entries by ordinal, version 7.1 or later); true when loaded.
bool Mesh_LoadTetMesher();
// Frees every mesher library loaded; the next run loads it anew.
void Mesh_FreeMesherLibraries();
// Tests: the library's file name in the program's folder (null: the standard one).
void Mesh_SetTetMesherFileName(const char* fileName);
// Developer tools living apart from the program: the library's absolute path (null: beside the
// program). A relative path is never loaded.
void Mesh_SetTetMesherPath(const char* absolutePath);

// Meshes the elements of bit-set list `shell` (a closed shell of triangles) with the options of
// the current run. *newElementList receives the run's new element list. True when a mesh was
// stored (results 1 and 98).
bool Mesh_RunTetMesher(HWND window, int32_t shell, int32_t* newElementList, double* volume = nullptr);
// The volume the elements of bit-set list `list` enclose, whichever way each runs and in whatever
// order the shells come: each closed surface counts its own volume, a surface inside an odd number
// of the others counts against them. -1 when the elements do not form closed surfaces.
double Mesh_EnclosedVolume(int32_t list);

// True when two triangles of the elements of bit-set list `list` cross or touch away from the
// nodes and edges they share (the mesher library's own test): the two are named by their nodes,
// and their surfaces when they lie on any. The library sees one shell a run; this sees them all.
bool Mesh_ShellsCross(int32_t list);

// The shell's arrays: corner nodes in ascending ID order (library number = position + 1), their
// coordinates as floats (and as doubles, for midside nodes on shell edges), the triangles and,
// with midside nodes, the shell edges (lower ID, higher ID, surface; three a triangle).
struct TetShellArrays {
    int32_t nodeCount = 0;
    float* xyz = nullptr;
    double* exact = nullptr;
    int32_t* nodeMap = nullptr;
    int32_t nodeCapacity = 0;
    int32_t triangleCount = 0;
    int32_t* triangles = nullptr;
    int32_t* shellEdges = nullptr;
};
bool Mesh_BuildSurfaceTriangulation(uint8_t adjustPrecision, int32_t shell, uint8_t midsideNodes, TetShellArrays* out);
void Mesh_FreeSurfaceTriangulation(TetShellArrays* arrays);

// 0 when a mesher result fits its input: inputNodes equal to the shell's count, nodes >= that,
// tetrahedra >= 0 and every tetrahedron's node numbers within 1..nodes; else the message number
// printed (26300 counts, 26301 a node number), with nothing stored.
int32_t Mesh_CheckTetResult(int32_t expectedInput, int32_t inputNodes, int32_t nodes, int32_t tets,
                            const int32_t* tetNodes, bool print);
// What the result callback is handed as its context: the run's arrays, and what became of it.
struct TetStoreContext {
    TetShellArrays* arrays = nullptr;
    bool stored = false;  // the callback ran
    bool failed = false;  // the result was refused or could not be written (nothing of it kept)
    double volume = 0;    // the stored tetrahedra's volume
};
// The result callback: stores the new nodes and tetrahedra of the run (context: TetStoreContext).
void Mesh_StoreTetMesh(int32_t inputNodes, int32_t nodes, int32_t tets, const float* xyz, const int32_t* tetNodes,
                       int32_t triangles, void* context);

// Moves point p (between edge ends a and b) onto curve (type 4) or surface (type 5) geometryId;
// with limit, only so far that the straight edge bends by at most limitAngle degrees at either end.
void Mesh_ProjectNodeOnSurface(const double a[3], const double b[3], double p[3], int32_t geometryType,
                               int32_t geometryId, uint8_t limit, double limitAngle);
// The same with the projected point q given.
void Mesh_LimitProjection(const double a[3], const double b[3], double p[3], const double q[3], uint8_t limit,
                          double limitAngle);

void Mesh_MesherProgressCallback(int32_t value);
void Mesh_MesherMemoryCallback(int32_t* words);
// The memory question with the available bytes given (the callback asks the system).
void Mesh_MesherMemoryCheck(int32_t* words, int64_t availableBytes);
double Mesh_RoundCoordinate(double value);
