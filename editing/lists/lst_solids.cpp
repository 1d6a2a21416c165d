// The solid listing: one line per solid with its title, engine, body handle and scale, and the
// mesh property of its solid/volume entry.
#include "editing/lists/lst_solids.h"

#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/util/txt_format.h"
#include "editing/lists/lst_frame.h"
#include "editing/lists/lst_messages.h"
#include "solids/binding/engine_table.h"

namespace {

constexpr int32_t MSG_LINE = 22089;

const char* SolidEngineName(uint8_t index)
{
    return index == ENGINE_PARASOLID ? "Parasolid" : index == ENGINE_ACIS ? "ACIS" : nullptr;
}

// The body's scale from the engine in use; 0 when no engine is bound to ask.
double ListedBodyScale(int32_t handle)
{
    const SolidEngine* e = Kernel_Current();
    return e != nullptr && e->findScale != nullptr ? e->findScale(handle, 1) : 0.0;
}

}  // namespace

void Lst_SolidHeading(int32_t, int32_t) {}

void Lst_SolidLine(int32_t solidId)
{
    SolidRecord r;
    int32_t key = solidId;
    if (!Db_Read(key, &r, 1)) return;
    char untitled[32] = "";
    Msg_LoadString(MSG_UNTITLED, untitled, sizeof untitled);
    char title[sizeof r.title + 1];
    std::memcpy(title, r.title, sizeof r.title);  // a title may fill its field without a NUL
    title[sizeof r.title] = '\0';
    const char* engine = SolidEngineName(r.engineIndex);
    char scale[32];
    std::snprintf(scale, sizeof scale, "%s", Txt_FormatReal(ListedBodyScale(r.bodyHandle), 10, 7));
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_LINE, static_cast<long>(solidId), title[0] != '\0' ? title : untitled,
                engine != nullptr ? engine : untitled, static_cast<long>(r.bodyHandle), scale);
    SolidVolumeEntry e;
    key = solidId;
    if (Db_Read(key, &e, 1) && e.meshProperty != 0)
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_PROPERTY_LINE, static_cast<long>(e.meshProperty));
}

void Lst_ListSolids()
{
    if (!List_Begin(Lst_SolidHeading, 1, 0, 0)) return;
    for (int32_t id = IdList_Next(DBT_ID_BITS, LST_SCRATCH, -1); !Id_IsNone(id);
         id = IdList_Next(DBT_ID_BITS, LST_SCRATCH, id)) {
        if (List_CheckAbort()) break;
        Lst_SolidLine(id);
        if (List_PollAbort()) break;
    }
    List_End();
}
