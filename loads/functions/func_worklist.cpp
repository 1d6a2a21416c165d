// The working list of the function dialog (type 71, main set) and the range edits on it.
#include "loads/functions/func_worklist.h"

#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "loads/functions/func_points.h"

namespace {

constexpr double RANGE_TOLERANCE = 1e-15;
constexpr double RAMP_END_TOLERANCE = 1e-9;  // relative to the ramp's length

struct WorkPoint {
    double x, y;
};

std::vector<WorkPoint> ReadAll()
{
    std::vector<WorkPoint> out;
    PointListRecord p;
    for (int32_t id : Db_Ids(DBT_POINT_LIST)) {
        int32_t at = id;
        if (Db_Read(at, &p)) out.push_back({p.x, p.y});
    }
    return out;
}

// Rewrites the working list as pts, IDs 1, 2 ... in the given order.
bool WriteAll(const std::vector<WorkPoint>& pts)
{
    Func_ClearWorkList();
    for (size_t i = 0; i < pts.size(); i++) {
        PointListRecord p{};
        p.x = pts[i].x;
        p.y = pts[i].y;
        int32_t id = static_cast<int32_t>(i + 1);
        if (!Db_Write(id, &p)) return false;
    }
    return true;
}

// The points inside [from, to] (with the tolerance), in list order; with take they leave the list.
bool TakeRange(double from, double to, bool take, std::vector<WorkPoint>* inside)
{
    std::vector<WorkPoint> all = ReadAll(), rest;
    for (const WorkPoint& p : all) {
        if (p.x >= from - RANGE_TOLERANCE && p.x <= to + RANGE_TOLERANCE) inside->push_back(p);
        else rest.push_back(p);
    }
    if (inside->empty()) {
        // The numbered message of this text is taken by the title search of the field readers.
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_PLAIN_TEXT, "No entries found within specified range.");
        return false;
    }
    return !take || WriteAll(rest);
}

}  // namespace

void Func_ClearWorkList()
{
    for (int32_t id = Db_NextId(0, DBT_POINT_LIST, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1); !Id_IsNone(id);
         id = Db_NextId(0, DBT_POINT_LIST, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1)) {
        int32_t at = id;
        if (!Db_Delete(DBT_POINT_LIST, at)) break;
    }
}

int32_t Func_WorkPointCount() { return static_cast<int32_t>(ReadAll().size()); }

bool Func_ReadWorkPoint(int32_t pointId, double* x, double* y)
{
    PointListRecord p;
    int32_t at = pointId;
    if (!Db_Read(at, &p)) return false;
    *x = p.x;
    *y = p.y;
    return true;
}

bool Func_ScaleRange(double from, double to, double xScale, double xAdd, double yScale, double yAdd, int32_t* pointId)
{
    std::vector<WorkPoint> moved;
    if (!TakeRange(from, to, true, &moved)) return false;
    if (std::fabs(xScale) < RANGE_TOLERANCE) xScale = 1.0;
    if (std::fabs(yScale) < RANGE_TOLERANCE) yScale = 1.0;
    for (const WorkPoint& p : moved)
        if (!Func_InsertWorkPoint(p.x * xScale + xAdd, p.y * yScale + yAdd, pointId)) return false;
    return true;
}

bool Func_RepeatRange(double from, double to, double increment, int32_t copies, int32_t* pointId)
{
    std::vector<WorkPoint> copied;
    if (!TakeRange(from, to, false, &copied)) return false;
    for (int32_t k = 1; k <= copies; k++)
        for (const WorkPoint& p : copied)
            if (!Func_InsertWorkPoint(p.x + k * increment, p.y, pointId)) return false;
    return true;
}

bool Func_AddRamp(double x, double y, double toX, double toY, double deltaX, int32_t* pointId)
{
    if (!(toX > x) || !(deltaX > 0.0)) return false;
    const double span = toX - x;
    const double slope = (toY - y) / span;
    // x = x0 + i * dx, so round-off does not pile up; the end counts when within a relative 1e-9.
    const double steps = std::floor(span / deltaX * (1.0 + RAMP_END_TOLERANCE));
    if (steps > 1e8) return false;
    const int64_t n = static_cast<int64_t>(steps);
    for (int64_t i = 0; i <= n; i++) {
        double xi = x + static_cast<double>(i) * deltaX;
        if (std::fabs(xi - toX) <= RAMP_END_TOLERANCE * span) xi = toX;
        const double yi = xi == toX ? toY : y + slope * (xi - x);
        if (!Func_InsertWorkPoint(xi, yi, pointId)) return false;
    }
    return true;
}
