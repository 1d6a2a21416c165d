// The load creation command: the selection, the define dialog and its option dialogs, then the
// store of the entries; and the block a load dialog was opened on.
#include "loads/loads/cmd/load_create_cmd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/util/csys_transform.h"
#include "entities/cmd/entity_cmd_input.h"
#include "entities/entity_hooks.h"
#include "input/definition_common.h"
#include "input/dialog_runner.h"
#include "loads/loads/cmd/load_define_dlg.h"
#include "loads/loads/load_direction.h"
#include "loads/loads/load_entry_state.h"
#include "loads/loads/load_faces.h"
#include "loads/loads/cmd/load_faces_dlg.h"
#include "loads/loads/cmd/load_option_dlgs.h"
#include "loads/loads/load_store.h"
#include "loads/loads_hooks.h"
#include "loads/loadsets/load_sets.h"
#include "platform/win/win.h"

namespace {

constexpr int32_t MSG_EXPANDED = 11083, MSG_SKIP_FORCED = 10649;

bool ReadNodePosition(int32_t id, double p[3]) { return Def_EntityPosition(DBT_NODE, id, p); }

// Forced convection: line elements take mark 0, planar elements mark 1, others are skipped.
bool MarkForcedConvection(std::vector<int32_t>* ids, FaceMarks* marks)
{
    marks->clear();
    std::vector<int32_t> kept;
    long skipped = 0;
    for (int32_t id : *ids) {
        ElementRecord e;
        int32_t at = id;
        if (!Db_Read(at, &e)) continue;
        if (e.topology == TOPO_LINE2) {
            (*marks)[id] = {0};
        } else if (e.topology == TOPO_TRIA3 || e.topology == TOPO_TRIA6 || e.topology == TOPO_QUAD4 ||
                   e.topology == TOPO_QUAD8) {
            (*marks)[id] = {1};
        } else {
            ++skipped;
            continue;
        }
        kept.push_back(id);
    }
    if (skipped > 0) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SKIP_FORCED, skipped);
    *ids = kept;
    return !ids->empty();
}

// Reads the load to edit into the block; false when it cannot be read.
bool ReadEdited(LoadEntryState* b, int32_t set, int32_t recordType, int32_t loadId, std::vector<int32_t>* ids)
{
    LoadRecord& r = b->rec.load;
    int32_t at = loadId;
    if (recordType == DBT_LOAD) {
        if (!Db_Read(at, &r, set)) return false;
        if (r.kind >= LOAD_FORCE && r.kind <= LOAD_ROT_ACCELERATION && r.csys != 0) {
            // Shown back in the system the load was entered in.
            double p[3];
            if (ReadNodePosition(r.entity, p)) Csys_VectorFromGlobal(r.csys, p, r.value);
        }
        ids->push_back(r.entity);
    } else if (recordType == DBT_GEOM_LOAD) {
        if (!Db_Read(at, &b->rec, set)) return false;
        ids->push_back(r.entity);
    } else {
        TemperatureRecord t;
        if (!Db_ReadAs(recordType, at, &t, set)) return false;
        r.kind = recordType == DBT_NODAL_TEMP ? LOAD_NODAL_TEMPERATURE : LOAD_ELEM_TEMPERATURE;
        r.value[2] = t.temperature;
        r.color = t.color;
        r.layer = t.layer;
        r.function[2] = t.function;
        r.expanded = t.expanded;
        if (Loads_Settings().ThermOnly == 2 && t.phase > -0.9) {
            r.option[1] = 1;
            r.value[4] = t.phase;
        }
        ids->push_back(loadId);
    }
    return true;
}

bool IsFaceLoadKind(int32_t kind)
{
    return kind == LOAD_DISTRIBUTED || kind == LOAD_PRESSURE || (kind >= LOAD_ELEM_HEAT_FLUX && kind <= LOAD_RADIATION);
}

}  // namespace

void Load_AttachBlock(HWND dlg, LPARAM block) { Win_SetWindowLong(dlg, GWL_USERDATA, static_cast<intptr_t>(block)); }

LoadEntryState* Load_DialogBlock(HWND dlg)
{
    return reinterpret_cast<LoadEntryState*>(Win_GetWindowLong(dlg, GWL_USERDATA));
}

bool Load_CreateCmd(HWND parent, const std::vector<int32_t>* given, int32_t entityType, int32_t recordType,
                    int32_t loadId, int32_t entityId)
{
    if (!Load_EnsureActiveSet(parent)) return false;
    const int32_t set = Db_Header()->activeId[DBT_LOAD_SET];
    LoadEntryState block;
    if (!Load_InitEntryState(&block, entityType)) return false;
    std::vector<int32_t> ids;
    if (given) ids = *given;
    if (loadId < 1) {
        loadId = -1;
        if (!given && CmdInput_SelectEntities(parent, entityType, PROMPT_ENTER_TO_SELECT, &ids) < 1) return false;
    } else {
        block.sameKindFlag = true;
        block.editedEntity = entityId;
        ids.clear();
        if (!ReadEdited(&block, set, recordType, loadId, &ids)) return false;
        const bool expanded = recordType == DBT_GEOM_LOAD ? block.rec.expanded != 0 : block.rec.load.expanded != 0;
        if (expanded) {
            char name[21];
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_EXPANDED, Entities_TypeName(entityType, name),
                      static_cast<long>(block.rec.load.entity));
            return false;
        }
    }
    if (ids.empty()) return false;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    block.firstId = ids.front();
    if (Load_RunDefineDlg(parent, &block) != IDOK) return false;
    Load_RememberKind(entityType, block.rec.load.kind);

    const int32_t kind = block.rec.load.kind;
    if ((kind == LOAD_ELEM_HEAT_FLUX || kind == LOAD_CURVE_ELEM_HEAT_FLUX || kind == LOAD_SURFACE_ELEM_HEAT_FLUX) &&
        block.rec.load.option[0] != 0 && Load_RunDirectionalFluxDlg(parent, &block) != IDOK)
        return false;
    if (Loads_Settings().ThermOnly == 2 && block.rec.load.option[2] != 0 && Load_IsThermostatKind(kind) &&
        Load_RunThermostatDlg(parent, &block) != IDOK)
        return false;
    if (IsFaceLoadKind(kind)) {
        if (kind == LOAD_CONVECTION && block.rec.load.option[0] != 0) {
            if (!MarkForcedConvection(&ids, &block.faceMarks)) return false;
        } else if (kind == LOAD_DISTRIBUTED) {
            if (Load_RunDistributedDirDlg(parent, &block) != IDOK) return false;
            block.faceMethod = FACE_METHOD_DISTRIBUTED;
            if (!Load_SelectElementFaces(ids, Load_FaceSearchOf(block, false), &block.faceMarks)) return false;
        } else {
            if (Load_RunFaceSelectDlg(parent, &block) != IDOK) return false;
            if (!Load_SelectElementFaces(ids, Load_FaceSearchOf(block, false), &block.faceMarks)) return false;
        }
    }
    int32_t count = 0;
    if (!Load_StoreEntries(&block, set, ids, loadId, &count)) return false;
    char name[21];
    Msg_Print(MSGF_WARNING, MSG_COUNT_CREATED, static_cast<long>(count), Entities_TypeName(DBT_LOAD, name));
    return true;
}

bool Load_OnNodesCmd(HWND parent)
{
    if (!Load_EnsureActiveSet(parent)) return false;
    std::vector<int32_t> nodes;
    if (!Load_SelectFaceNodes(parent, &nodes)) return false;
    return Load_CreateCmd(parent, &nodes, DBT_NODE, 0, 0, 0);
}
