// The coordinate system listing: a block a system, its origin and angles in the listing system
// (or its own definition system) and its reference counters.
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/records/csys_record.h"
#include "core/util/csys_transform.h"
#include "core/util/txt_format.h"
#include "editing/lists/lst_frame.h"
#include "editing/lists/lst_model.h"

namespace {

// Prints a block for each chosen coordinate system, with origin and angles converted from global
// values. One listing system serves all blocks, or, when the option is negative, each system is
// shown in the one it is defined in. The sort keys choose the system by the same rule as the
// printed rows, so the order of the listing agrees with the numbers in it.
constexpr int32_t IDD_OPTIONS = 41;
constexpr int32_t MSG_OUTPUT_CSYS = 20027, MSG_HEADING = 20047, MSG_ROW_X = 20048, MSG_ROW_Y = 20049, MSG_ROW_Z = 20050,
                  MSG_ROW_LD = 20051, MSG_KIND_FIRST = 20052;

// Leaves out untouched when the record cannot be read or the key does not apply. The second flag
// is set where the real number is the key and clear where the integer is.
void CsysKey(int32_t id, int32_t key, LstKey* out)
{
    CsysRecord r;
    if (!Db_Read(id, &r, 1)) return;
    switch (key) {
    case SORT_COLOR: *out = {true, false, r.color, 0.0}; break;
    case SORT_LAYER: *out = {true, false, r.layer, 0.0}; break;
    case SORT_DEFINITION: *out = {true, false, r.refCsys, 0.0}; break;
    case SORT_X:
    case SORT_Y:
    case SORT_Z: {
        // Must match the choice of system in Lst_CoordSysBlock, or the blocks would be ordered by
        // coordinates other than those shown.
        const int32_t listCsys = Lst_SortOptions().listCsys;
        *out = {true, true, 0,
                Lst_CoordinateKey(r.origin[0], r.origin[1], r.origin[2], listCsys >= 0 ? listCsys : r.refCsys, key)};
        break;
    }
    default: break;
    }
}

}  // namespace

void Lst_BlankHeading(int32_t, int32_t) { Msg_PrintText(MSGF_NEWLINE, 0, "%s", ""); }

void Lst_CoordSysBlock(int32_t set, int32_t id, int32_t listCsys)
{
    CsysRecord r;
    if (!Db_Read(id, &r, set)) return;
    Lst_PrintEntityHeader(DBT_CSYS, id, r.title, static_cast<int32_t>(sizeof r.title));
    if (listCsys >= 0) {
        // Only this first piece starts a line; the message and the second rule continue it.
        Msg_PrintText(MSGF_NEWLINE | MSGF_HILITE, 0, "%s", "__________________");
        Msg_PrintId(MSGF_ERROR, 0, MSG_OUTPUT_CSYS, static_cast<long>(listCsys));
        Msg_PrintText(MSGF_HILITE, 0, "%s", "_________________");
    }
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_HEADING);
    const int32_t in = listCsys >= 0 ? listCsys : r.refCsys;
    // Works on copies because the conversions write their results back into the arguments.
    double o[3] = {r.origin[0], r.origin[1], r.origin[2]};
    double a[3] = {r.angles[0], r.angles[1], r.angles[2]};
    Csys_PointFromGlobal(in, &o[0], &o[1], &o[2]);
    Csys_AnglesFromGlobal(in, a);
    char kind[8] = "";
    // The names are consecutive messages in the order of the kinds, so kind 2 loads 20054. A kind
    // above CSYS_SPH keeps the empty text.
    if (r.kind <= CSYS_SPH) Msg_LoadString(MSG_KIND_FIRST + r.kind, kind, 5);  // at most four characters
    const auto L = [](int32_t v) { return static_cast<long>(v); };
    Txt_ResetRing();
    // The reference counters follow the places of the printed table, not their index: 3 and 5
    // here, then 1 and 6, 4 and 2, and 0 in the last row.
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_ROW_X, kind, L(r.refCsys), Txt_FormatReal(o[0], 11, 6),
                Txt_FormatReal(a[0], 10, 6), static_cast<unsigned>(r.color), L(r.layer), L(r.refCount[3]),
                L(r.refCount[5]));
    Txt_ResetRing();
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_ROW_Y, Txt_FormatReal(o[1], 12, 6), Txt_FormatReal(a[1], 11, 6), L(r.refCount[1]),
                L(r.refCount[6]));
    Txt_ResetRing();
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_ROW_Z, Txt_FormatReal(o[2], 12, 6), Txt_FormatReal(a[2], 11, 6), L(r.refCount[4]),
                L(r.refCount[2]));
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_ROW_LD, L(r.refCount[0]));
}

void Lst_ListCoordSys()
{
    if (!Lst_BuildSortList(DBT_CSYS, CsysKey)) return;
    const int32_t listCsys = Lst_SortOptions().listCsys;
    if (!List_Begin(Lst_BlankHeading, 2, 1, listCsys)) return;
    // The callback captures nothing, so the listing system reaches it as the second argument of
    // the walk.
    Lst_WalkSorted([](int32_t id, int32_t csys) { Lst_CoordSysBlock(1, id, csys); }, listCsys);
    List_End();
}
