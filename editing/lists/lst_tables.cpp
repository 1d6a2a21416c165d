// The function listing (header and point table) and the plain listings of every layer and
// every variable.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/records/layer_record.h"
#include "core/records/variable_record.h"
#include "core/util/txt_format.h"
#include "editing/lists/lst_frame.h"
#include "editing/lists/lst_model.h"

namespace {

constexpr int32_t MSG_FUNCTION_HEADER = 21358, MSG_POINTS_HEADING = 21359, MSG_POINT = 21360, MSG_LAYER = 21164,
                  MSG_VARIABLE_HEADING = 20592, MSG_VARIABLE = 20593;

template <typename T> bool ReadTableRecord(int32_t type, int32_t set, int32_t id, T* r)
{
    int32_t key = id;
    return Db_ReadAs(type, key, r, set);
}

// A text field that may fill its room without a NUL.
std::string TableField(const char* text, size_t room) { return std::string(text, strnlen(text, room)); }

const char* FunctionTypeText(int32_t type)
{
    static const char* const kTypes[] = {"Dimensionless",
                                         "vs. Time",
                                         "vs. Temperature",
                                         "vs. Frequency",
                                         "vs. Stress",
                                         "Function vs. Temp",
                                         "Equiv Visc",
                                         "Frac Crit",
                                         "Amplif",
                                         "vs. Strain Rate",
                                         "Function vs. Strain Rate",
                                         "vs. Curve Length",
                                         "vs. Curve Param",
                                         "Stress vs. Strain",
                                         "Stress vs. Plastic Strain",
                                         "Function vs Value",
                                         "Function vs Critical Damp"};
    return type >= 0 && type <= 16 ? kTypes[type] : "";
}

// A value that names a function: its ID, truncated, empty for 0.
const char* TableIdText(double v, char* buf, size_t size)
{
    const double t = v >= -2147483648.0 && v <= 2147483647.0 ? v : 0.0;
    const long id = static_cast<long>(t);
    if (id == 0) buf[0] = '\0';
    else std::snprintf(buf, size, "%ld", id);
    return buf;
}

}  // namespace

void Lst_NoHeading(int32_t, int32_t) {}

void Lst_VariableHeading(int32_t, int32_t) { Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_VARIABLE_HEADING); }

void Lst_FunctionHeader(int32_t set, int32_t id)
{
    FunctionRecord f;
    if (!ReadTableRecord(DBT_FUNCTION, set, id, &f)) return;
    Lst_PrintEntityHeader(DBT_FUNCTION, id, f.title, static_cast<int32_t>(sizeof f.title));
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_FUNCTION_HEADER, FunctionTypeText(f.funcType), static_cast<long>(f.refCount[1]),
                static_cast<long>(f.refCount[0]), static_cast<long>(f.refCount[2]));
}

void Lst_FunctionValues(int32_t id)
{
    FunctionRecord f;
    if (!ReadTableRecord(DBT_FUNCTION, 1, id, &f)) return;
    const bool yIds = f.funcType == 5 || f.funcType == 10 || f.funcType == 15;
    const bool xIds = f.funcType == 16;
    bool first = true;
    for (int32_t p : Db_Ids(DBT_FUNCTION_POINT, id)) {
        FunctionPointRecord pt;
        if (!ReadTableRecord(DBT_FUNCTION_POINT, id, p, &pt)) continue;
        if (first) Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_POINTS_HEADING);
        first = false;
        char xb[16], yb[16];
        Txt_ResetRing();
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_POINT, xIds ? TableIdText(pt.x, xb, sizeof xb) : Txt_FormatReal(pt.x, 12, 6),
                    yIds ? TableIdText(pt.y, yb, sizeof yb) : Txt_FormatReal(pt.y, 12, 6));
    }
}

void Lst_ListFunctions(int32_t id)
{
    if (!List_Begin(nullptr, 0, 0, 0)) return;
    for (int32_t f = id > 0 ? id : IdList_Next(DBT_ID_BITS, LST_SCRATCH, -1); !Id_IsNone(f);
         f = id > 0 ? ID_NONE_UP : IdList_Next(DBT_ID_BITS, LST_SCRATCH, f)) {
        if (List_CheckAbort() || List_PollAbort()) break;
        Lst_FunctionHeader(1, f);
        Lst_FunctionValues(f);
    }
    List_End();
}

void Lst_LayerLine(int32_t id)
{
    LayerRecord r;
    if (!ReadTableRecord(DBT_LAYER, 1, id, &r)) return;
    std::string title = TableField(r.title, sizeof r.title);
    if (title.empty()) {
        char untitled[40] = "";
        Msg_LoadString(MSG_UNTITLED, untitled, sizeof untitled);
        title = untitled;
    }
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_LAYER, static_cast<long>(id), title.c_str(), static_cast<unsigned>(r.color));
}

void Lst_VariableLine(int32_t id)
{
    VariableRecord v;
    if (!ReadTableRecord(DBT_VARIABLE, 1, id, &v)) return;
    Txt_ResetRing();
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_VARIABLE, TableField(v.name, sizeof v.name).c_str(),
                Txt_FormatReal(v.value, 12, 6), TableField(v.definition, sizeof v.definition).c_str());
}

namespace {

// Every record of the type in the main set, under the heading.
void ListAll(int32_t type, ListPageCallback heading, void (*line)(int32_t))
{
    if (!List_Begin(heading, 1, 0, 0)) return;
    for (int32_t id : Db_Ids(type, 1)) {
        if (List_CheckAbort()) break;
        line(id);
        if (List_PollAbort()) break;
    }
    List_End();
}

}  // namespace

int32_t Lst_LayersCmd()
{
    ListAll(DBT_LAYER, Lst_NoHeading, Lst_LayerLine);
    return 0;
}

int32_t Lst_VariablesCmd()
{
    ListAll(DBT_VARIABLE, Lst_VariableHeading, Lst_VariableLine);
    return 0;
}
