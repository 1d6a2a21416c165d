// The point listing: one line a point in the chosen order and coordinate system.
#include "editing/lists/lst_points.h"

#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/records/point_record.h"
#include "core/util/csys_transform.h"
#include "core/util/txt_format.h"
#include "editing/lists/lst_frame.h"

namespace {

// Prints points as table rows, sorted by a key that PointKey supplies for each one. Lst_ListPoints
// sorts first, then opens the listing with the page heading, walks the sorted IDs and closes it.
// The coordinate system from the sort options runs through every step: zero or more names one
// system for the whole table, a negative number means each point's own definition system.
constexpr int32_t IDD_POINT_OPTIONS = 41;
constexpr int32_t POINT_HEADER_LINES = 3;

// Leaves *out as the caller set it when the point can't be read or the key isn't handled here.
void PointKey(int32_t id, int32_t key, LstKey* out)
{
    PointRecord p;
    if (!Db_Read(id, &p, 1)) return;
    const int32_t listCsys = Lst_SortOptions().listCsys;
    switch (key) {
    case SORT_COLOR: *out = {true, false, p.color, 0.0}; break;
    case SORT_LAYER: *out = {true, false, p.layer, 0.0}; break;
    case SORT_DEFINITION: *out = {true, false, p.defCsys, 0.0}; break;
    // Uses the same choice of system as Lst_PointLine, so the order agrees with the coordinates
    // printed.
    case SORT_X:
    case SORT_Y:
    case SORT_Z:
        *out = {true, true, 0, Lst_CoordinateKey(p.x, p.y, p.z, listCsys >= 0 ? listCsys : p.defCsys, key)};
        break;
    default: break;
    }
}

}  // namespace

void Lst_PointPageHeader(int32_t, int32_t listCsys)
{
    Lst_PrintCoordinateTableHeading(
        "     ID    Def CS         X1           X2           X3     Color    MeshSize >   Layer #Curve    Prop", 93,
        listCsys, 32);
}

void Lst_PointLine(int32_t pointId, int32_t listCsys)
{
    PointRecord p;
    if (!Db_Read(pointId, &p, 1)) return;
    double x = p.x, y = p.y, z = p.z;
    Csys_PointFromGlobal(listCsys >= 0 ? listCsys : p.defCsys, &x, &y, &z);
    char size[32] = "";
    // A mesh size below 1e-15 counts as unset and leaves its column blank.
    if (p.meshSize >= 1e-15) Txt_FormatRealTo(p.meshSize, 12, 6, size);
    char prop[16] = "";
    if (p.meshProperty != 0) std::snprintf(prop, sizeof prop, "%ld", static_cast<long>(p.meshProperty));
    Txt_ResetRing();
    Msg_PrintText(MSGF_NEWLINE, 0, "%8ld %8ld  %12s %12s %12s  %5u %12s %8ld %6ld %8s", static_cast<long>(pointId),
                  static_cast<long>(p.defCsys), Txt_FormatReal(x, 12, 6), Txt_FormatReal(y, 12, 6),
                  Txt_FormatReal(z, 12, 6), static_cast<unsigned>(p.color), size, static_cast<long>(p.layer),
                  static_cast<long>(p.refCount[1]), prop);
}

void Lst_ListPoints()
{
    if (!Lst_BuildSortList(DBT_POINT, PointKey)) return;
    const int32_t listCsys = Lst_SortOptions().listCsys;
    // A listing that did not begin is not ended either.
    if (!List_Begin(Lst_PointPageHeader, POINT_HEADER_LINES, 1, listCsys)) return;
    Lst_WalkSorted([](int32_t id, int32_t csys) { Lst_PointLine(id, csys); }, listCsys);
    List_End();
}
