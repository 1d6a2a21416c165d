// Ordered insertion of function points and the function type strings.
#include "loads/functions/func_points.h"

#include <cstring>

#include "core/db/db.h"
#include "core/record_address.h"
#include "core/records/function_record.h"

namespace {

// One point kind: the record type, its set and its size; x and y are the first two doubles.
struct PointList {
    int32_t type;
    int32_t set;
    int32_t size;
};

// Buffers for both point kinds have this size, so the size in a PointList must not exceed it.
constexpr int32_t POINT_RECORD_MAX = static_cast<int32_t>(sizeof(PointListRecord));

// Clears the whole buffer first, so bytes beyond a shorter record do not carry over from an
// earlier read.
bool ReadPoint(const PointList& l, int32_t id, uint8_t* buf)
{
    std::memset(buf, 0, POINT_RECORD_MAX);
    return Db_ReadBytes(l.type, id, buf, l.size, l.set);
}

bool WritePoint(const PointList& l, int32_t id, const uint8_t* buf)
{
    return Db_WriteBytes(l.type, id, const_cast<uint8_t*>(buf), l.size, l.set);
}

// Copies the bytes out because a byte buffer need not be aligned for a double.
double XOf(const uint8_t* buf)
{
    double x;
    std::memcpy(&x, buf, sizeof x);
    return x;
}

int32_t FirstId(const PointList& l) { return Db_NextId(0, l.type, DB_SEEK_AT_OR_AFTER, l.set, ID_MIN, 1); }
int32_t NextId(const PointList& l, int32_t id) { return Db_NextId(0, l.type, DB_SEEK_NEXT, l.set, id, 1); }
int32_t LastId(const PointList& l) { return Db_NextId(0, l.type, DB_SEEK_AT_OR_BEFORE, l.set, ID_MAX, 1); }

// Finds the ID for the new point, moves the points from there on up by one, then writes into the
// freed place. The list must already be in x order, and it stays so. For x 1, 2, 4 under IDs 1 to
// 3, inserting 3 gives target 3: the point at 4 moves to ID 4 and the new one takes ID 3.
bool Insert(const PointList& l, double x, double y, int32_t* pointId, bool appendShortcut)
{
    uint8_t buf[POINT_RECORD_MAX];
    const int32_t last = LastId(l);
    const bool empty = Id_IsNone(last);
    int32_t target = empty ? 1 : last + 1;
    // Compares with the last point alone, which spares a scan of the list for each point of a long
    // ascending run.
    const bool append = appendShortcut && !empty && ReadPoint(l, last, buf) && XOf(buf) < x;
    if (!append) {
        for (int32_t id = FirstId(l); !Id_IsNone(id); id = NextId(l, id)) {
            // Strictly greater, so a point with an x already present goes after its equals. That
            // keeps the order of entry at a vertical step. If nothing is greater, target stays one
            // past the last.
            if (ReadPoint(l, id, buf) && XOf(buf) > x) {
                target = id;
                break;
            }
        }
    }
    if (!empty && target <= last) {
        // The move writes to last + 1, which would pass the highest ID.
        if (last >= ID_MAX) return false;
        // Move every point from the last down to the target one ID up, last first. A point whose
        // lower neighbour is missing (a gap) is removed after its move, so nothing is left twice.
        for (int32_t id = last; !Id_IsNone(id) && id >= target; id = Db_NextId(0, l.type, DB_SEEK_PREV, l.set, id, 1)) {
            if (!ReadPoint(l, id, buf) || !WritePoint(l, id + 1, buf)) return false;
            if (id > target && !Db_RecordExists(l.type, l.set, id - 1)) {
                int32_t at = id;
                Db_Delete(l.type, at, l.set);
            }
        }
    }
    std::memset(buf, 0, sizeof buf);
    std::memcpy(buf, &x, sizeof x);
    std::memcpy(buf + sizeof x, &y, sizeof y);
    // Set before the write, so the caller gets the ID even when the write then fails.
    if (pointId) *pointId = target;
    return WritePoint(l, target, buf);
}

struct FuncTypeStrings {
    int32_t name, x, y;
};

// Indexed by the function type code, so the order of the rows is fixed by the codes stored in
// function records. Each row holds string numbers for the name, the X label and the Y label.
const FuncTypeStrings kTypeStrings[FUNC_TYPE_COUNT] = {
    {21357, 20409, 20409}, {21354, 20433, 20974}, {21355, 20580, 20974}, {21432, 20435, 20974}, {21537, 20578, 21661},
    {21538, 20580, 21356}, {21620, 20435, 21623}, {21621, 20435, 21624}, {21622, 20435, 21625}, {21772, 21771, 20974},
    {21773, 21771, 21356}, {22148, 20930, 20974}, {22149, 22147, 20974}, {22528, 20579, 20578}, {22529, 22526, 20578},
    {22530, 22527, 21356}, {22536, 21356, 21624},
};

}  // namespace

bool Func_InsertPoint(int32_t funcId, double x, double y, int32_t* pointId)
{
    if (Id_IsNone(funcId)) return false;
    const PointList l{DBT_FUNCTION_POINT, funcId, static_cast<int32_t>(sizeof(FunctionPointRecord))};
    // Without the shortcut the scan starts at the first point each time, so the first greater x
    // decides the place whatever the last point holds.
    return Insert(l, x, y, pointId, false);
}

bool Func_InsertWorkPoint(double x, double y, int32_t* pointId)
{
    const PointList l{DBT_POINT_LIST, SET_MAIN, static_cast<int32_t>(sizeof(PointListRecord))};
    return Insert(l, x, y, pointId, true);
}

// Any of the three outputs may be null when the caller does not need it; none is touched for a
// code out of range.
bool Func_TypeStrings(int32_t funcType, int32_t* nameId, int32_t* xLabelId, int32_t* yLabelId)
{
    if (funcType < 0 || funcType >= FUNC_TYPE_COUNT) return false;
    if (nameId) *nameId = kTypeStrings[funcType].name;
    if (xLabelId) *xLabelId = kTypeStrings[funcType].x;
    if (yLabelId) *yLabelId = kTypeStrings[funcType].y;
    return true;
}
