// The listing frame: the sort options, the selection, the sorted walk and the line helpers.
#include "editing/lists/lst_frame.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/entity_type_names.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/group_codes.h"

namespace {

constexpr int32_t CATEGORY_PLAIN = 23;
constexpr int32_t ORDER_ABSENT = 2147483647;

struct ListFrameState {
    ListSortOptions options{-1, SORT_ID, 0, 1, 0};
};
ListFrameState s_listFrame;

}  // namespace

ListSortOptions& Lst_SortOptions() { return s_listFrame.options; }

bool Lst_BuildSortList(int32_t entityType, LstKeyFunc keyFunc)
{
    if (!IdList_ToSortList(DBT_ID_SORT, DBT_ID_BITS, LST_SCRATCH, LST_SCRATCH)) return false;
    const int32_t key = s_listFrame.options.sortKey;
    if (key == SORT_ID) return true;
    if (key == SORT_SELECTION && !IdList_EvalRanges(entityType, DBT_ID_RANGES, LST_SCRATCH, LST_SCRATCH, nullptr))
        return false;
    const bool realKey = key == SORT_X || key == SORT_Y || key == SORT_Z;
    int32_t entry = -1;
    for (int32_t id = IdList_NextSortEntry(DBT_ID_SORT, LST_SCRATCH, &entry, true); !Lst_WalkEnded(id);
         id = IdList_NextSortEntry(DBT_ID_SORT, LST_SCRATCH, &entry, true)) {
        LstKey k{};
        if (key == SORT_SELECTION) {
            const int32_t order = IdList_OrderOf(LST_SCRATCH, id);
            k = {true, false, Id_IsNone(order) ? ORDER_ABSENT : order, 0.0};
        } else if (keyFunc != nullptr) {
            keyFunc(id, key, &k);
        }
        if (!k.valid) continue;
        bool ok;
        if (realKey) {
            // A real first key with the entity ID as an integer second key: the record keeps
            // both 32-bit patterns as they are and the sort reads them by the flags it is given.
            ok = IdList_SetKeysMixed(DBT_ID_SORT, LST_SCRATCH, entry,
                                     std::bit_cast<int32_t>(static_cast<float>(k.value)), std::bit_cast<float>(id));
        } else {
            // Integer keys stay integers: IDs, colours and entry numbers above 2^24 would
            // collide as 4-byte reals.
            ok = IdList_SetKeysInt(DBT_ID_SORT, LST_SCRATCH, entry, k.whole, id);
        }
        if (!ok) return false;
    }
    IdList_Sort(DBT_ID_SORT, LST_SCRATCH, true, realKey, false, true, nullptr);
    return true;
}

int32_t Lst_NextSorted(int32_t* entry)
{
    return IdList_NextSortEntry(DBT_ID_SORT, LST_SCRATCH, entry, s_listFrame.options.ascending != 0);
}

bool Lst_WalkEnded(int32_t id) { return id < 0 || id > ID_MAX; }

void Lst_WalkSorted(void (*block)(int32_t id, int32_t arg), int32_t arg)
{
    int32_t entry = -1;
    for (int32_t id = Lst_NextSorted(&entry); !Lst_WalkEnded(id); id = Lst_NextSorted(&entry)) {
        if (List_CheckAbort()) break;
        block(id, arg);
        if (List_PollAbort()) break;
    }
}

double Lst_CoordinateKey(double x, double y, double z, int32_t csys, int32_t key)
{
    if (csys >= 0) Csys_PointFromGlobal(csys, &x, &y, &z);
    const double v = key == SORT_X ? x : key == SORT_Y ? y : z;
    return s_listFrame.options.absolute != 0 ? std::fabs(v) : v;
}

void Lst_FormatDofs(const uint8_t dofs[6], char out[7])
{
    for (int32_t i = 0; i < 6; ++i) out[i] = dofs[i] != 0 ? static_cast<char>('1' + i) : '-';
    out[6] = '\0';
}

void Lst_PrintEntityHeader(int32_t entityType, int32_t id, const char* title, int32_t titleSize)
{
    char text[80] = "";
    if (title != nullptr && titleSize > 0) {
        const int32_t n = titleSize < static_cast<int32_t>(sizeof text) - 1 ? titleSize : sizeof text - 1;
        std::memcpy(text, title, static_cast<size_t>(n));  // a title may fill its field without a NUL
        text[n] = '\0';
    }
    char untitled[40] = "";
    if (text[0] == '\0') Msg_LoadString(MSG_UNTITLED, untitled, sizeof untitled);
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_ENTITY_HEADER, EntityType_Name(entityType), static_cast<long>(id),
                text[0] != '\0' ? text : untitled);
}

void Lst_Reset() { s_listFrame = ListFrameState{}; }

void Lst_PrintCoordinateTableHeading(const char* columns, int32_t ruleWidth, int32_t listCsys, int32_t tailWidth)
{
    Msg_PrintText(MSGF_NEWLINE, 0, "");
    Msg_PrintText(MSGF_NEWLINE | MSGF_HILITE, 0, "%s", columns);
    if (listCsys < 0) {
        Msg_PrintText(MSGF_NEWLINE | MSGF_HILITE, 0, "%s", std::string(static_cast<size_t>(ruleWidth), '_').c_str());
        return;
    }
    Msg_PrintText(MSGF_NEWLINE | MSGF_HILITE, 0, "%s", std::string(18, '_').c_str());
    Msg_PrintText(MSGF_ERROR, 0, "Output Listed in Coordinate System %8ld", static_cast<long>(listCsys));
    Msg_PrintText(MSGF_HILITE, 0, "%s", std::string(static_cast<size_t>(tailWidth), '_').c_str());
}
