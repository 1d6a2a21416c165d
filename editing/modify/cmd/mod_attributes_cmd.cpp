// Modify colour, transparency and layer: the field tables, the randomised colours that stand apart
// from the background, the transparency nibble, solids moved to a layer, and the walks that find
// the loads and constraints lying on selected entities.
#include "editing/modify/mod_attributes.h"
#include "editing/modify/cmd/mod_attributes_cmd.h"

#include <cstddef>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/load_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "editing/delete/del_commands.h"
#include "editing/delete/cmd/del_commands_cmd.h"
#include "core/group_codes.h"
#include "editing/modify/mod_messages.h"
#include "editing/select_method.h"
#include "entities/entity_hooks.h"
#include "geometry/topology.h"
#include "input/entity_dialogs.h"
#include "core/msg/message_ask.h"
#include "input/select_entities.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"
#include "views/color_palette.h"

namespace {

constexpr int32_t PROMPT_TRANSPARENCY = 20149;
constexpr int32_t TITLE_TRANSPARENCY = 20155;
constexpr int32_t MSG_ASK_SAME_COLOR = 15139;

std::vector<int32_t> SelectedMembers(int32_t listSet)
{
    std::vector<int32_t> ids;
    for (int32_t id = IdList_Next(DBT_ID_BITS, listSet, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, listSet, id))
        ids.push_back(id);
    return ids;
}

// The background colour word of the active view (the view of window slot 0; 0 when it cannot be
// read).
uint16_t ActiveBackground()
{
    const ModelHeader* h = Db_Header();
    if (h == nullptr) return 0;
    ViewRecord v;
    std::memset(&v, 0, sizeof v);
    int32_t id = h->windowViews[0];
    if (!Db_Read(id, &v)) return 0;
    return static_cast<uint16_t>(v.background_color);
}

// The solid faces listed for boundary surface id take its palette index and fill pattern with
// line style 2.
void PassColorToFaces(int32_t id, int32_t field)
{
    uint8_t record[MOD_ATTR_MAX_RECORD];
    if (!Mod_ReadRawRecord(DBT_SURFACE, SET_MAIN, id, record)) return;
    uint16_t word;
    std::memcpy(&word, record + field, sizeof word);
    const uint16_t faceWord = static_cast<uint16_t>((word & 0xFFFu) + 0x2000u);
    std::vector<int32_t> faces;
    for (int32_t e : Db_Ids(DBT_BOUNDARY_SURFACES, id)) {
        BoundarySurfaceEntry entry{};
        int32_t key = e;
        if (Db_Read(key, &entry, id) && entry.surface > 0) faces.push_back(entry.surface);
    }
    Mod_ApplyAttribute(MOD_ATTR_COLOR, DBT_SURFACE, SET_MAIN, faces, field, faceWord, false, 0);
}

// The load or constraint records a Modify Color or Layer of loads or constraints works on.
struct ChosenRecords {
    int32_t recordType = 0, set = 0;
    std::vector<int32_t> ids;
};

constexpr uint32_t ELEMENTAL_ATTRIBUTE_OPTIONS = 0x80 | 0x100 | 0x200 | 0x400 | 0x2000 | 0x4000 | 0x8000;

// The geometry type of a single "Defined On" choice beyond nodes and elements.
int32_t DefinedOnType(uint32_t definedOn)
{
    if (definedOn & DEFINED_ON_POINT) return DBT_POINT;
    if (definedOn & DEFINED_ON_CURVE) return DBT_CURVE;
    if (definedOn & DEFINED_ON_SURFACE) return DBT_SURFACE;
    return 0;
}

void EndSelection()
{
    Db_DeleteSet(DBT_ID_BITS, 1);
    Db_DeleteSet(DBT_ID_RANGES, 1);
}

// Records keyed by the selected IDs (temperatures, nodal constraints) that exist in the set.
std::vector<int32_t> KeyedBySelection(int32_t recordType, int32_t set)
{
    std::vector<int32_t> ids;
    for (int32_t id : SelectedMembers(1))
        if (Db_RecordExists(recordType, set, id)) ids.push_back(id);
    return ids;
}

}  // namespace

namespace {

// The user's selection of entityType (list 1, cleared afterwards); empty on Cancel or nothing.
std::vector<int32_t> SelectIds(HWND window, int32_t entityType, int32_t prompt)
{
    const int32_t count =
        Dlg_SelectEntities(window, SEL_MODE_IDS_GROUPS, SELECT_METHOD_IDS, Grp_TypeToCategory(entityType), entityType,
                           prompt, DBT_ID_RANGES, 1, 1, DBT_ID_BITS, 1, 1, 1);
    std::vector<int32_t> ids = count > 0 ? SelectedMembers(1) : std::vector<int32_t>{};
    Db_DeleteSet(DBT_ID_BITS, 1);
    Db_DeleteSet(DBT_ID_RANGES, 1);
    return ids;
}

// Every entity of the type (Select All) or the user's selection into bit list 1; false on Cancel.
bool FillAttributeSelection(HWND window, int32_t entityType, bool all, int32_t prompt)
{
    Db_DeleteSet(DBT_ID_BITS, 1);
    Db_DeleteSet(DBT_ID_RANGES, 1);
    if (all) return IdList_AddAllOfType(DBT_ID_BITS, 1, entityType);
    return Dlg_SelectEntities(window, SEL_MODE_IDS_GROUPS, SELECT_METHOD_IDS, Grp_TypeToCategory(entityType),
                              entityType, prompt, DBT_ID_RANGES, 1, 1, DBT_ID_BITS, 1, 1, 1) >= 0;
}

// One load type on one kind of entity (dialog 162), the entities, and the matching records of the
// active load set. False on Cancel.
bool ChooseLoads(HWND window, int32_t prompt, ChosenRecords* out)
{
    LoadTypeMask option = 0x10;
    LoadDefinedOnMask definedOn = DEFINED_ON_NODE_ELEM;
    bool all = true;
    if (!Del_ChooseLoadTypes(true, &option, 0, &definedOn, 0, &all)) return false;
    const bool nodeElem = (definedOn & DEFINED_ON_NODE_ELEM) != 0;
    const int32_t selectType =
        nodeElem ? ((option & ELEMENTAL_ATTRIBUTE_OPTIONS) ? DBT_ELEMENT : DBT_NODE) : DefinedOnType(definedOn);
    if (selectType == 0) return true;
    if (!FillAttributeSelection(window, selectType, all, prompt)) {
        EndSelection();
        return false;
    }
    out->set = Db_Header()->activeId[DBT_LOAD_SET];
    if (nodeElem && option == 0x1000) {
        out->recordType = DBT_NODAL_TEMP;
        out->ids = KeyedBySelection(DBT_NODAL_TEMP, out->set);
    } else if (nodeElem && option == 0x2000) {
        out->recordType = DBT_ELEM_TEMP;
        out->ids = KeyedBySelection(DBT_ELEM_TEMP, out->set);
    } else {
        out->recordType = nodeElem ? DBT_LOAD : DBT_GEOM_LOAD;
        int32_t kind = 0;  // a load kind of the chosen option stands for all of them
        for (int32_t k = LOAD_FORCE; k <= LOAD_SURFACE_LAST && kind == 0; ++k)
            if (Del_LoadKindBit(k) == option) kind = k;
        if (kind != 0)
            for (int32_t id = Mod_NextLoadOfKind(out->recordType, 1, 0, kind, selectType); !Id_IsNone(id);
                 id = Mod_NextLoadOfKind(out->recordType, 1, id, kind, selectType))
                out->ids.push_back(id);
    }
    EndSelection();
    return true;
}

// One constraint type (dialog 163), the entities, and the matching records of the active
// constraint set. False on Cancel.
bool ChooseConstraints(HWND window, int32_t prompt, ChosenRecords* out)
{
    ConstraintTypeMask choice = CONSTRAINT_MASK_NODAL;
    bool all = true;
    if (!Del_ChooseConstraintTypes(true, &choice, &all)) return false;
    int32_t selectType = DBT_NODE;
    if (choice & CONSTRAINT_MASK_POINT) selectType = DBT_POINT;
    if (choice & CONSTRAINT_MASK_CURVE) selectType = DBT_CURVE;
    if (choice & CONSTRAINT_MASK_SURFACE) selectType = DBT_SURFACE;
    if (!FillAttributeSelection(window, selectType, all, prompt)) {
        EndSelection();
        return false;
    }
    out->set = Db_Header()->activeId[DBT_CONSTRAINT_SET];
    if (choice & CONSTRAINT_MASK_NODAL) {
        out->recordType = DBT_CONSTRAINT;
        out->ids = KeyedBySelection(DBT_CONSTRAINT, out->set);
    } else if (choice & CONSTRAINT_MASK_EQUATION) {
        out->recordType = DBT_CONSTRAINT_EQ;
        for (int32_t id = Mod_NextConstraintEquation(1, 0); !Id_IsNone(id); id = Mod_NextConstraintEquation(1, id))
            out->ids.push_back(id);
    } else {
        out->recordType = DBT_GEOM_CONSTRAINT;
        for (int32_t id = Mod_NextGeomConstraint(selectType, 1, 0); !Id_IsNone(id);
             id = Mod_NextGeomConstraint(selectType, 1, id))
            out->ids.push_back(id);
    }
    EndSelection();
    return true;
}

// The colour from the palette or the layer from the list, starting from the first record's field;
// false on Cancel.
bool ChooseValue(HWND window, int32_t mode, int32_t recordType, int32_t set, int32_t firstId, int32_t field,
                 uint32_t* value)
{
    uint8_t record[MOD_ATTR_MAX_RECORD];
    if (!Mod_ReadRawRecord(recordType, set, firstId, record)) std::memset(record, 0, sizeof record);
    if (mode == MOD_ATTR_COLOR) {
        uint16_t current;
        std::memcpy(&current, record + field, sizeof current);
        const uint16_t chosen = Color_PickOrNone(window, current);
        if (chosen == 0xFFFF) return false;
        *value = chosen;
        return true;
    }
    int32_t current;
    std::memcpy(&current, record + field, sizeof current);
    const int32_t layer = Dlg_SelectEntity(window, DBT_LAYER, PROMPT_SELECT_ONE, 0, current, 1);
    if (layer < 1) return false;
    *value = static_cast<uint32_t>(layer);
    return true;
}

}  // namespace

bool Mod_ColorCmd(HWND window, int32_t mode, int32_t entityType, void*, int32_t field, int32_t prompt)
{
    if (mode != MOD_ATTR_COLOR && mode != MOD_ATTR_LAYER) return false;
    if (entityType == DBT_LOAD_SET || entityType == DBT_CONSTRAINT_SET) {
        ChosenRecords chosen;
        if (!(entityType == DBT_LOAD_SET ? ChooseLoads(window, prompt, &chosen)
                                         : ChooseConstraints(window, prompt, &chosen)))
            return false;
        if (chosen.ids.empty()) return true;
        int32_t colorAt = 0, layerAt = 0;
        Mod_AttributeFields(chosen.recordType, &colorAt, &layerAt);
        uint32_t value = 0;
        if (!ChooseValue(window, mode, chosen.recordType, chosen.set, chosen.ids.front(),
                         mode == MOD_ATTR_COLOR ? colorAt : layerAt, &value))
            return false;
        Mod_ApplyAttribute(mode, chosen.recordType, chosen.set, chosen.ids, mode == MOD_ATTR_COLOR ? colorAt : layerAt,
                           value, false, 0);
        return true;
    }
    const std::vector<int32_t> ids = SelectIds(window, entityType, prompt);
    if (ids.empty()) return true;
    uint8_t record[MOD_ATTR_MAX_RECORD];
    if (!Mod_ReadRawRecord(entityType, SET_MAIN, ids.front(), record)) return true;
    // The first surface decides whether boundary surfaces are being coloured.
    bool boundary = false;
    if (entityType == DBT_SURFACE && mode == MOD_ATTR_COLOR) {
        int32_t kind;
        std::memcpy(&kind, record + offsetof(SurfaceRecord, kind), sizeof kind);
        boundary = kind == SURF_BOUNDARY;
    }
    uint32_t value = 0;
    bool randomize = false;
    uint16_t background = 0;
    if (mode == MOD_ATTR_COLOR) {
        uint16_t current;
        std::memcpy(&current, record + field, sizeof current);
        const uint16_t chosen = Color_PickOrNone(window, current);
        if (chosen == 0xFFFF) return false;
        value = chosen;
        if (entityType == DBT_MATERIAL || entityType == DBT_PROPERTY || boundary) {
            randomize = Msg_Ask(MB_YESNO | MB_ICONQUESTION, MSG_ASK_SAME_COLOR) != 1;
            if (randomize) background = ActiveBackground();
        }
    } else {
        int32_t current;
        std::memcpy(&current, record + field, sizeof current);
        const int32_t layer = Dlg_SelectEntity(window, DBT_LAYER, PROMPT_SELECT_ONE, 0, current, 1);
        if (layer < 1) return false;
        value = static_cast<uint32_t>(layer);
    }
    Mod_ApplyAttribute(mode, entityType, SET_MAIN, ids, field, value, randomize, background);
    if (boundary)
        for (int32_t id : ids) PassColorToFaces(id, field);
    return true;
}

void Mod_TransparencyCmd(HWND window, int32_t entityType)
{
    if (entityType != DBT_SURFACE && entityType != DBT_ELEMENT) return;
    const std::vector<int32_t> ids = SelectIds(window, entityType, PROMPT_TRANSPARENCY);
    if (ids.empty()) return;
    double percent = 0;
    if (!Dlg_EnterRealInRange(window, TITLE_TRANSPARENCY, LABEL_PERCENT, 0, 100, &percent)) return;
    Mod_SetTransparency(entityType, ids, percent);
}

void Mod_LayerCmd(HWND window)
{
    const std::vector<int32_t> solids = SelectIds(window, DBT_SOLID, PROMPT_MENU_LAYER);
    if (solids.empty()) return;
    const int32_t layer = Dlg_SelectEntity(window, DBT_LAYER, PROMPT_SELECT_ONE, 0, 0, 1);
    if (layer < 1) return;
    Mod_SetSolidLayer(solids, layer);
}
