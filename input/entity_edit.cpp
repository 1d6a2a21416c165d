// Edit Point and Edit Node. While an existing entity is edited its own settings stand in for the
// creation defaults, so the Parameters dialog shows and changes them; the saved defaults come back
// afterwards. A new entity leaves the defaults as the dialog made them.
#include "input/entity_edit.h"

#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/group_codes.h"
#include "input/locate_dialog.h"
#include "input/select_entities.h"

namespace {

constexpr int32_t REF_MESH_ATTRIBUTE = 74;

// The header defaults an edited point or node swaps with its own settings.
struct SavedDefaults {
    int32_t csys, layer, outCsys, nodeKind;
    uint16_t color;
    uint8_t perm[6];
};

SavedDefaults SaveDefaults(int32_t type)
{
    const ModelHeader* h = Db_Header();
    SavedDefaults s{};
    s.csys = h->activeId[DBT_CSYS];
    s.layer = h->activeId[DBT_LAYER];
    s.outCsys = h->nodeOutputCsys;
    s.nodeKind = h->nodeKind;
    s.color = h->defaultColor[type];
    std::memcpy(s.perm, h->nodePermConstraint, sizeof s.perm);
    return s;
}

void RestoreDefaults(int32_t type, const SavedDefaults& s)
{
    ModelHeader* h = Db_Header();
    h->activeId[DBT_CSYS] = s.csys;
    h->activeId[DBT_LAYER] = s.layer;
    Db_EnsureLayer(s.layer);
    h->defaultColor[type] = s.color;
    if (type == DBT_NODE) {
        h->nodeOutputCsys = s.outCsys;
        h->nodeKind = s.nodeKind;
        std::memcpy(h->nodePermConstraint, s.perm, sizeof s.perm);
    }
}

void Lower(int32_t type, int32_t id, int32_t kind) { Db_AdjustRefCounts(type, SET_MAIN, id, 0, 1, kind, -1); }

int32_t StartId(int32_t type, int32_t id, bool* exists)
{
    *exists = id > 0 && Db_RecordExists(type, SET_MAIN, id);
    if (*exists) return id;
    return Db_Header()->nextFreeId[type];
}

template <typename Rec> bool ReadEntityRecord(int32_t type, int32_t id, Rec* r)
{
    int32_t key = id;
    return Db_ReadAs(type, key, r);
}

// Runs Locate over the edited entity and edits the record; the entity-specific parts are passed in.
template <typename Rec, typename Swap, typename Fill, typename Store, typename Release>
bool EditEntity(HWND owner, int32_t type, int32_t id, int32_t* outId, Swap swapIn, Fill fill, Store store,
                Release release)
{
    if (Db_Header() == nullptr) return false;
    bool exists = false;
    int32_t editId = StartId(type, id, &exists);
    Rec old{};
    if (exists && !ReadEntityRecord(type, editId, &old)) return false;
    const SavedDefaults saved = SaveDefaults(type);
    double x = 0, y = 0, z = 0;
    if (exists) {
        swapIn(old);
        x = old.x, y = old.y, z = old.z;
    } else {
        const ModelHeader* h = Db_Header();
        x = h->lastPosition[0], y = h->lastPosition[1], z = h->lastPosition[2];
    }
    bool ok = Dlg_Locate(owner, type, 0, &x, &y, &z, &editId);
    if (ok) {
        Rec rec = old;
        fill(&rec, exists);
        Db_EnsureLayer(rec.layer);
        rec.x = x, rec.y = y, rec.z = z;
        ok = store(editId, rec, !exists);
        if (ok && exists) release(old);
        if (ok && outId != nullptr) *outId = editId;
    }
    if (exists) RestoreDefaults(type, saved);
    return ok;
}

void EditSelected(HWND owner, int32_t type, bool (*edit)(HWND, int32_t, int32_t*))
{
    Db_DeleteSet(DBT_ID_BITS, 1);
    const int32_t count = Dlg_SelectEntities(owner, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(type), type,
                                             TITLE_SELECT_TO_EDIT, DBT_ID_RANGES, 1, 1, DBT_ID_BITS, 1, 1, 1);
    std::vector<int32_t> ids;
    if (count > 0)
        for (int32_t id = IdList_Next(DBT_ID_BITS, 1, -1); id >= ID_MIN && id <= ID_MAX;
             id = IdList_Next(DBT_ID_BITS, 1, id))
            ids.push_back(id);
    Db_DeleteSet(DBT_ID_BITS, 1);
    for (int32_t id : ids)
        if (!edit(owner, id, nullptr)) break;
}

}  // namespace

bool Ent_EditPoint(HWND owner, int32_t id, int32_t* outId)
{
    return EditEntity<PointRecord>(
        owner, DBT_POINT, id, outId,
        [](const PointRecord& r) {
            ModelHeader* h = Db_Header();
            h->activeId[DBT_CSYS] = r.defCsys;
            h->activeId[DBT_LAYER] = r.layer;
            h->defaultColor[DBT_POINT] = r.color;
        },
        [](PointRecord* r, bool exists) {
            if (!exists) {
                Ent_InitRecord(DBT_POINT, r);
                return;
            }
            const ModelHeader* h = Db_Header();
            r->color = h->defaultColor[DBT_POINT];
            r->layer = h->activeId[DBT_LAYER];
            r->defCsys = h->activeId[DBT_CSYS];
        },
        [](int32_t storeId, const PointRecord& r, bool announce) {
            return Ent_StorePoint(storeId, &r, true, announce);
        },
        [](const PointRecord& r) {
            Lower(DBT_CSYS, r.defCsys, DBT_POINT);
            Lower(DBT_PROPERTY, r.meshProperty, REF_MESH_ATTRIBUTE);
        });
}

bool Ent_EditNode(HWND owner, int32_t id, int32_t* outId)
{
    return EditEntity<NodeRecord>(
        owner, DBT_NODE, id, outId,
        [](const NodeRecord& r) {
            ModelHeader* h = Db_Header();
            h->activeId[DBT_CSYS] = r.defCsys;
            h->nodeOutputCsys = r.outCsys;
            h->activeId[DBT_LAYER] = r.layer;
            h->nodeKind = r.nodeKind;
            h->defaultColor[DBT_NODE] = r.color;
            std::memcpy(h->nodePermConstraint, r.permConstraint, sizeof h->nodePermConstraint);
        },
        [](NodeRecord* r, bool exists) {
            if (!exists) {
                Ent_InitNewRecord(DBT_NODE, r);
                return;
            }
            const ModelHeader* h = Db_Header();
            r->color = h->defaultColor[DBT_NODE];
            r->layer = h->activeId[DBT_LAYER];
            r->defCsys = h->activeId[DBT_CSYS];
            r->outCsys = h->nodeOutputCsys;
            r->nodeKind = h->nodeKind;
            std::memcpy(r->permConstraint, h->nodePermConstraint, sizeof r->permConstraint);
        },
        [](int32_t storeId, const NodeRecord& r, bool announce) { return Ent_StoreNode(storeId, &r, announce); },
        [](const NodeRecord& r) {
            Lower(DBT_CSYS, r.defCsys, DBT_NODE);
            Lower(DBT_CSYS, r.outCsys, DBT_NODE);
        });
}

void Ent_EditPointsCmd(HWND owner) { EditSelected(owner, DBT_POINT, Ent_EditPoint); }
void Ent_EditNodesCmd(HWND owner) { EditSelected(owner, DBT_NODE, Ent_EditNode); }
