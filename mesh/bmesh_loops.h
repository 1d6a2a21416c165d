// The boundary mesher's loop store: loops of boundary points kept either as model records of
// type 74 (one set per loop) or in memory blocks of 1999 positions (750 loops), chosen by the
// current option block's in-memory flag at the time of each call.
#pragma once
#include <cstdint>

#include "core/records/boundary_point_record.h"

constexpr int32_t BMESH_MAX_LOOPS = 750;       // memory backing: loops 0 to 749
constexpr int32_t BMESH_MAX_POSITION = 1999;   // memory backing: positions 1 to 1999
constexpr int32_t BMESH_NONE_UP = 2147483647;  // no used position above
constexpr int32_t BMESH_NONE_DOWN = 0;         // no used position below
constexpr int32_t BMESH_NEXT_UP = 1;
constexpr int32_t BMESH_NEXT_DOWN = 2;

int32_t BMesh_FirstPoint(int32_t loop);
int32_t BMesh_LastPoint(int32_t loop);
int32_t BMesh_NextPoint(int32_t direction, int32_t loop, int32_t position);
bool BMesh_ReadPoint(int32_t loop, int32_t position, BoundaryPointRecord* point);
bool BMesh_PointExists(int32_t loop, int32_t position);
bool BMesh_WritePoint(int32_t loop, int32_t position, const BoundaryPointRecord* point);
// Copies positions first..last into toLoop from *position on and advances *position past them.
bool BMesh_CopyPoints(int32_t fromLoop, int32_t first, int32_t last, int32_t toLoop, int32_t* position);
bool BMesh_DeletePoint(int32_t loop, int32_t position);
void BMesh_ClearLoop(int32_t loop);
bool BMesh_AllocLoop(int32_t loop);
void BMesh_FreeLoops();
bool BMesh_LoadLoopsToMemory(int32_t firstLoop, int32_t count);
// Moves every loop from the memory blocks to the model's records (which lose what they held) and
// turns the current option block to them; a write past a block's last position does this itself.
bool BMesh_MoveLoopsToModel();

// Whether the memory backing serves calls now (the current option block's in-memory flag).
bool BMesh_InMemory();
void BMesh_Reset();  // frees every memory block
