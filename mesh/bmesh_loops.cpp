// Loop store of the boundary mesher: model records of type 74 or memory blocks indexed by position.
#include "mesh/bmesh_loops.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "mesh/mesh_boundary_options.h"

namespace {

// Keeps the mesher's loops as points by position, either in memory blocks or as model records,
// behind one set of functions. Most calls ask BMesh_InMemory which store is in use, so callers
// need not know. Loops can be loaded from the model into blocks, and a loop that outgrows its
// block sends all of them to the model and switches the run's options over. The blocks are shared
// state of the module and last until they are reset or moved.
constexpr int32_t MSG_NO_LOOP_MEMORY = 11123;

// One loop in memory: the lowest and highest used positions, a used flag and a point per position.
struct LoopBlock {
    // In an empty block lowest is BMESH_NONE_UP and highest BMESH_NONE_DOWN, so lowest > highest
    // means empty and the first write sets both.
    int32_t lowest;
    int32_t highest;
    // Positions start at 1; the extra element lets them index the arrays directly, and index 0
    // stays unused.
    uint8_t used[BMESH_MAX_POSITION + 1];
    BoundaryPointRecord points[BMESH_MAX_POSITION + 1];
};

// A slot stays null until its loop is first written, loaded or allocated.
struct BMeshLoopState {
    std::unique_ptr<LoopBlock> blocks[BMESH_MAX_LOOPS];
};
BMeshLoopState g;

// For a block fresh from new, whose memory is not yet set. EmptyBlock would not do here, since it
// takes everything outside the used range to be clear already.
void ClearBlock(LoopBlock* b)
{
    std::memset(b, 0, sizeof *b);
    b->lowest = BMESH_NONE_UP;
    b->highest = BMESH_NONE_DOWN;
}

// Empties a block in use. Positions outside lowest..highest are already clear (a write widens the
// range, a deletion zeroes its point), so only the range is wiped: the decomposition empties a
// loop at every element, and a whole block is 66 kB.
void EmptyBlock(LoopBlock* b)
{
    if (b->lowest <= b->highest) {
        const size_t from = static_cast<size_t>(b->lowest), count = static_cast<size_t>(b->highest - b->lowest + 1);
        std::memset(b->used + from, 0, count * sizeof b->used[0]);
        std::memset(b->points + from, 0, count * sizeof b->points[0]);
    }
    b->lowest = BMESH_NONE_UP;
    b->highest = BMESH_NONE_DOWN;
}

// Null for a loop number out of range as well as for a loop never used; the reading functions
// treat both as an empty loop.
LoopBlock* Block(int32_t loop)
{
    if (loop < 0 || loop >= BMESH_MAX_LOOPS) return nullptr;
    return g.blocks[loop].get();
}

// The loop's block, made on first use; 11123 when the loop number or the memory runs out.
LoopBlock* NeedBlock(int32_t loop)
{
    if (LoopBlock* b = Block(loop)) return b;
    if (loop >= 0 && loop < BMESH_MAX_LOOPS) {
        // The nothrow form gives null when memory runs out, which leads to the message below
        // instead of an exception.
        g.blocks[loop].reset(new (std::nothrow) LoopBlock);
        if (LoopBlock* b = g.blocks[loop].get()) {
            ClearBlock(b);
            return b;
        }
    }
    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_LOOP_MEMORY);
    return nullptr;
}

bool InRange(int32_t position) { return position >= 1 && position <= BMESH_MAX_POSITION; }

}  // namespace

bool BMesh_InMemory()
{
    const BoundaryMeshOptions* o = Mesh_CurrentBoundaryOptions();
    // With no current options the answer is false, and the calls go to the model.
    return o && o->inMemory;
}

void BMesh_Reset()
{
    for (auto& b : g.blocks) b.reset();
}

int32_t BMesh_FirstPoint(int32_t loop)
{
    if (BMesh_InMemory()) {
        const LoopBlock* b = Block(loop);
        return b ? b->lowest : BMESH_NONE_UP;
    }
    const int32_t id = Db_NextId(0, DBT_BOUNDARY_POINT, DB_SEEK_AT_OR_AFTER, loop, ID_MIN, 1);
    return Id_IsValid(id) ? id : BMESH_NONE_UP;
}

int32_t BMesh_LastPoint(int32_t loop)
{
    if (BMesh_InMemory()) {
        const LoopBlock* b = Block(loop);
        return b ? b->highest : BMESH_NONE_DOWN;
    }
    const int32_t id = Db_NextId(0, DBT_BOUNDARY_POINT, DB_SEEK_AT_OR_BEFORE, loop, ID_MAX, 1);
    return Id_IsValid(id) ? id : BMESH_NONE_DOWN;
}

// Gives the nearest used position strictly beyond the given one, which need not be in use itself.
// With 2, 5 and 9 used, going up from 5 gives 9, from 9 BMESH_NONE_UP, and going down from 5 gives
// 2.
int32_t BMesh_NextPoint(int32_t direction, int32_t loop, int32_t position)
{
    const bool up = direction != BMESH_NEXT_DOWN;
    if (BMesh_InMemory()) {
        const LoopBlock* b = Block(loop);
        if (b && up) {
            for (int32_t p = position < 0 ? 1 : position + 1; p <= b->highest && p <= BMESH_MAX_POSITION; p++)
                if (b->used[p]) return p;
        } else if (b) {
            for (int32_t p = position > BMESH_MAX_POSITION + 1 ? BMESH_MAX_POSITION : position - 1;
                 p >= b->lowest && p >= 1; p--)
                if (b->used[p]) return p;
        }
        return up ? BMESH_NONE_UP : BMESH_NONE_DOWN;
    }
    if (up) {
        // Nothing can follow the highest ID, and stopping here keeps position + 1 within range.
        if (position >= ID_MAX) return BMESH_NONE_UP;
        const int32_t id =
            Db_NextId(0, DBT_BOUNDARY_POINT, DB_SEEK_AT_OR_AFTER, loop, position < ID_MIN ? ID_MIN : position + 1, 1);
        return Id_IsValid(id) ? id : BMESH_NONE_UP;
    }
    if (position <= ID_MIN) return BMESH_NONE_DOWN;
    const int32_t id =
        Db_NextId(0, DBT_BOUNDARY_POINT, DB_SEEK_AT_OR_BEFORE, loop, position > ID_MAX ? ID_MAX : position - 1, 1);
    return Id_IsValid(id) ? id : BMESH_NONE_DOWN;
}

// With loops in memory, a failed read leaves point as it was.
bool BMesh_ReadPoint(int32_t loop, int32_t position, BoundaryPointRecord* point)
{
    if (BMesh_InMemory()) {
        const LoopBlock* b = Block(loop);
        if (!b || !InRange(position) || !b->used[position]) return false;
        *point = b->points[position];
        return true;
    }
    if (!Id_IsValid(position)) return false;
    int32_t key = position;
    return Db_Read(key, point, loop);
}

bool BMesh_PointExists(int32_t loop, int32_t position)
{
    if (BMesh_InMemory()) {
        const LoopBlock* b = Block(loop);
        return b && InRange(position) && b->used[position];
    }
    return Id_IsValid(position) && Db_RecordExists(DBT_BOUNDARY_POINT, loop, position);
}

bool BMesh_WritePoint(int32_t loop, int32_t position, const BoundaryPointRecord* point)
{
    if (BMesh_InMemory()) {
        // A loop that outgrows its block (holes joined to a long outer loop) goes on in the model.
        if (position > BMESH_MAX_POSITION && Id_IsValid(position))
            return BMesh_MoveLoopsToModel() && BMesh_WritePoint(loop, position, point);
        if (!InRange(position)) return false;
        LoopBlock* b = NeedBlock(loop);
        if (!b) return false;
        b->points[position] = *point;
        b->used[position] = 1;
        // The range must cover every used position, because emptying, searching and moving a block
        // look only between lowest and highest.
        if (position < b->lowest) b->lowest = position;
        if (position > b->highest) b->highest = position;
        return true;
    }
    // The model holds loops longer than a memory block, so only the ID range bounds a position.
    if (!Id_IsValid(position) || !Id_IsValid(loop)) return false;
    int32_t key = position;
    BoundaryPointRecord copy = *point;
    return Db_Write(key, &copy, loop);
}

// position is advanced past the copied points for the next call. Gaps are kept in memory but
// closed in the model: copying 1, 2 and 4 to position 10 fills 10, 11 and 13 in memory and leaves
// position at 14, while the model gets 10, 11 and 12 and 13 is left.
bool BMesh_CopyPoints(int32_t fromLoop, int32_t first, int32_t last, int32_t toLoop, int32_t* position)
{
    if (last < first || first < 1) return false;
    // The move is made before copying starts. If a write triggered it halfway, the blocks would be
    // freed while the source pointer below was still in use.
    if (BMesh_InMemory() && last <= BMESH_MAX_POSITION && *position >= 1 && *position + (last - first) > BMESH_MAX_POSITION &&
        !BMesh_MoveLoopsToModel())
        return false;
    if (BMesh_InMemory()) {
        if (last > BMESH_MAX_POSITION || *position < 1 || *position + (last - first) > BMESH_MAX_POSITION) return false;
        // The range is copied as it stands, gaps included, so the destination mirrors the source.
        const LoopBlock* from = Block(fromLoop);
        for (int32_t p = first; p <= last; p++, (*position)++) {
            if (!from || !from->used[p]) continue;
            const BoundaryPointRecord pt = from->points[p];
            if (!BMesh_WritePoint(toLoop, *position, &pt)) return false;
        }
        return true;
    }
    if (last > ID_MAX) return false;
    // Ends at the end of the loop too, as BMESH_NONE_UP lies above any position.
    for (int32_t p = BMesh_NextPoint(BMESH_NEXT_UP, fromLoop, first - 1); p <= last;
         p = BMesh_NextPoint(BMESH_NEXT_UP, fromLoop, p)) {
        BoundaryPointRecord pt;
        if (!BMesh_ReadPoint(fromLoop, p, &pt)) continue;
        if (!BMesh_WritePoint(toLoop, *position, &pt)) return false;
        (*position)++;
    }
    return true;
}

bool BMesh_DeletePoint(int32_t loop, int32_t position)
{
    if (BMesh_InMemory()) {
        LoopBlock* b = Block(loop);
        if (!b || !InRange(position) || !b->used[position]) return false;
        // The flag is cleared before the searches below, which shrink the range to the next used
        // position: with 3 and 5 used, deleting 3 makes lowest 5.
        b->used[position] = 0;
        std::memset(&b->points[position], 0, sizeof b->points[position]);
        if (position == b->lowest) b->lowest = BMesh_NextPoint(BMESH_NEXT_UP, loop, position);
        if (position == b->highest) b->highest = BMesh_NextPoint(BMESH_NEXT_DOWN, loop, position);
        // After the last point is gone, both ends are set back to the empty state together.
        if (b->lowest == BMESH_NONE_UP || b->highest == BMESH_NONE_DOWN) EmptyBlock(b);
        return true;
    }
    if (!Id_IsValid(position)) return false;
    int32_t key = position;
    return Db_Delete(DBT_BOUNDARY_POINT, key, loop);
}

void BMesh_ClearLoop(int32_t loop)
{
    if (BMesh_InMemory()) {
        // The block itself is kept for the loop's next use.
        if (LoopBlock* b = Block(loop)) EmptyBlock(b);
        return;
    }
    if (Id_IsValid(loop)) Db_DeleteSet(DBT_BOUNDARY_POINT, loop);
}

// Leaves the loop with an empty block, whichever store is in use.
bool BMesh_AllocLoop(int32_t loop)
{
    LoopBlock* b = NeedBlock(loop);
    if (b) EmptyBlock(b);
    return b != nullptr;
}

// Clears both stores whatever the mode, since a run may have loaded loops from the model or moved
// them there.
void BMesh_FreeLoops()
{
    Db_DeleteAllSets(DBT_BOUNDARY_POINT);
    BMesh_Reset();
}

// Adds to what the blocks already hold and leaves the model's records and the inMemory option
// alone. A position beyond the block or a lack of memory ends it with false, and points read
// before that stay loaded.
bool BMesh_LoadLoopsToMemory(int32_t firstLoop, int32_t count)
{
    for (int32_t loop = firstLoop; loop < firstLoop + count; loop++) {
        for (int32_t id : Db_Ids(DBT_BOUNDARY_POINT, loop)) {
            BoundaryPointRecord pt;
            int32_t key = id;
            if (!Db_Read(key, &pt, loop)) continue;
            LoopBlock* b = InRange(id) ? NeedBlock(loop) : nullptr;
            if (!b) return false;
            b->points[id] = pt;
            b->used[id] = 1;
            if (id < b->lowest) b->lowest = id;
            if (id > b->highest) b->highest = id;
        }
    }
    return true;
}

bool BMesh_MoveLoopsToModel()
{
    BoundaryMeshOptions* o = Mesh_CurrentBoundaryOptions();
    if (!o) return false;
    // Records left from an earlier load would otherwise mix with the points written now.
    Db_DeleteAllSets(DBT_BOUNDARY_POINT);
    for (int32_t loop = 0; loop < BMESH_MAX_LOOPS; loop++) {
        const LoopBlock* b = Block(loop);
        if (!b || b->lowest > b->highest) continue;
        if (!Id_IsValid(loop)) return false;
        for (int32_t p = b->lowest; p <= b->highest; p++) {
            if (!b->used[p]) continue;
            int32_t key = p;
            BoundaryPointRecord copy = b->points[p];
            if (!Db_Write(key, &copy, loop)) return false;
        }
    }
    // Blocks are released and the mode switched only after every point has been written; after a
    // failed write the loops are still complete in memory.
    BMesh_Reset();
    o->inMemory = 0;
    return true;
}
