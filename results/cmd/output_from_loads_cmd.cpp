// From Load and Convert of the output menu.
#include "results/output_from_loads.h"

#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/shell.h"
#include "editing/delete/del_commands.h"
#include "editing/delete/cmd/del_commands_cmd.h"
#include "core/group_codes.h"
#include "input/entity_dialogs.h"
#include "core/msg/message_ask.h"
#include "input/select_entities.h"
#include "platform/win/win_defs.h"
#include "results/cmd/output_dialog_common.h"
#include "results/output_cmd_common.h"
#include "results/cmd/output_commands.h"
#include "results/output_convert.h"
#include "results/output_store.h"

namespace {

enum Form : int32_t { FORM_EIGHT, FORM_ONE, FORM_FACES, FORM_BY_KIND, FORM_TEMP_NODE, FORM_TEMP_ELEM };

struct LoadRow {
    uint32_t bit;
    Form form;
    int32_t kinds[3];
    const char* name;      // word in the titles
    const char* names[3];  // FORM_BY_KIND: the title of each kind's vector
    int32_t outputType;
    bool elemental;
};

const LoadRow kRows[] = {
    {16, FORM_EIGHT, {1, 2, 0}, "FORCE", {}, OTYPE_FORCE, false},
    {32, FORM_EIGHT, {3, 4, 0}, "DISP", {}, OTYPE_DISPLACEMENT, false},
    {2048, FORM_EIGHT, {5, 6, 0}, "VEL", {}, OTYPE_ANY, false},
    {64, FORM_EIGHT, {7, 8, 0}, "ACCEL", {}, OTYPE_VELOCITY_ACCEL, false},
    {4096, FORM_TEMP_NODE, {0, 0, 0}, "Temp", {}, OTYPE_TEMPERATURE, false},
    {8192, FORM_TEMP_ELEM, {0, 0, 0}, "Temp", {}, OTYPE_TEMPERATURE, true},
    {2, FORM_ONE, {11, 0, 0}, "HeatGen", {}, OTYPE_TEMPERATURE, false},
    {4, FORM_ONE, {10, 0, 0}, "HeatFlux", {}, OTYPE_TEMPERATURE, false},
    {512, FORM_ONE, {47, 0, 0}, "HeatGen", {}, OTYPE_TEMPERATURE, true},
    {128, FORM_FACES, {41, 0, 0}, "Distributed Load", {}, OTYPE_FORCE, true},
    {256, FORM_FACES, {42, 0, 0}, "Pressure", {}, OTYPE_FORCE, true},
    {1024, FORM_FACES, {44, 0, 0}, "HeatFlux", {}, OTYPE_TEMPERATURE, true},
    {16384, FORM_FACES, {45, 0, 0}, "Convection", {}, OTYPE_TEMPERATURE, true},
    {32768, FORM_FACES, {46, 0, 0}, "Radiation", {}, OTYPE_TEMPERATURE, true},
    {131072, FORM_BY_KIND, {13, 14, 0}, "", {"Pressure", "Total Pressure", nullptr}, OTYPE_FORCE, false},
    {262144, FORM_BY_KIND, {15, 16, 17}, "", {"Scalar", "Steam Quality", "Humidity"}, OTYPE_ANY, false},
    {2097152, FORM_BY_KIND, {21, 0, 0}, "", {"Fan Curve", nullptr, nullptr}, OTYPE_ANY, false},
};

struct NewVector {
    int32_t id = 0;
    OutputVectorRecord rec{};
    bool used = false;
};

}  // namespace

bool Out_FromLoadsCmd(HWND owner)
{
    (void)owner;
    const ModelHeader* h = Db_Header();
    if (h == nullptr) return false;
    const int32_t outputSet = h->activeId[DBT_OUTPUT_SET], loadSet = h->activeId[DBT_LOAD_SET];
    if (outputSet <= 0 || !Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, outputSet)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, OUTCMD_MSG_NO_ACTIVE_SET);
        return false;
    }
    LoadTypeMask mask = 16;
    LoadDefinedOnMask definedOn = DEFINED_ON_NODE_ELEM;
    bool all = true;
    const LoadTypeMask hidden = 0x10000 | 0x80000 | 0x100000 | 0x400000;
    if (!Del_ChooseLoadTypes(true, &mask, hidden, &definedOn, DEFINED_ON_POINT | DEFINED_ON_CURVE | DEFINED_ON_SURFACE,
                             &all))
        return false;
    const int32_t type = Output_FromLoadsElemental(mask) ? DBT_ELEMENT : DBT_NODE;
    std::vector<int32_t> entities;
    constexpr int32_t LIST = 1;
    if (all) {
        for (int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1); !Id_IsNone(id);
             id = Db_NextId(0, type, DB_SEEK_NEXT, SET_MAIN, id, 1))
            entities.push_back(id);
    } else {
        if (Dlg_SelectEntities(Shell_MainWindow(), SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(type), type,
                               OUTCMD_TITLE_SELECT, DBT_ID_RANGES, LIST, 1, DBT_ID_BITS, LIST, 1, 1) <= 0)
            return false;
        for (int32_t id = IdList_Next(DBT_ID_BITS, LIST, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, LIST, id))
            entities.push_back(id);
    }
    if (entities.empty()) return false;
    return Output_FromLoads(outputSet, loadSet, mask, entities) >= 0;
}

bool Out_ConvertVectorCmd()
{
    const ModelHeader* h = Db_Header();
    if (h == nullptr) return false;
    const int32_t set = h->activeId[DBT_OUTPUT_SET], vector = h->activeId[DBT_OUTPUT_VECTOR];
    OutputVectorRecord r{};
    if (!Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, set) || !Out_ReadVector(set, vector, &r)) return false;
    const int32_t entire = Msg_Ask(MB_YESNOCANCEL | MB_ICONQUESTION, OUTCMD_MSG_CONVERT_ENTIRE);
    if (entire < 0) return false;
    int32_t group = 0;
    if (entire == 0) {
        const int32_t chosen = Dlg_SelectEntity(Shell_MainWindow(), DBT_GROUP, OUTCMD_TITLE_CONVERT_GROUP, 0,
                                                h->activeId[DBT_GROUP], 1);
        group = chosen > 0 ? chosen : 0;
    }
    const int32_t method = Msg_Ask(MB_YESNO | MB_ICONQUESTION, OUTCMD_MSG_CONVERT_AVERAGE) == 1 ? 0 : 1;
    if (r.entityKind == OUT_KIND_NODAL) return Out_ConvertNodalToElemental(true, set, vector, group, &r, method);
    return Out_ConvertElementalToNodal(true, set, vector, group, &r, method);
}
