// The entries of the load creation command: the block of a new load and the store of its entries,
// and the last kind used per entity class.
#include "loads/loads/load_create.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/util/csys_transform.h"
#include "core/util/expr_eval.h"
#include "entities/entity_hooks.h"
#include "loads/loads/load_direction.h"
#include "loads/loads/load_entry_state.h"
#include "loads/loads/load_entry_values.h"
#include "loads/loads/load_faces.h"
#include "loads/loads/load_store.h"
#include "loads/loads/load_total_shares.h"
#include "loads/loads_hooks.h"
#include "loads/loadsets/load_sets.h"
#include "platform/win/win.h"

namespace {

// Fills the block of a new load with defaults and later turns the filled block into stored
// records, entity by entity. Load_InitEntryState starts from the kind remembered for the entity
// class, and Load_StoreEntries copies the block's record for each entity, completes its values and
// direction, then branches on the kind to the matching store call. What survives between commands
// is g_create, written by Load_RememberKind and emptied by Load_CreateReset. A block must be
// initialised before it is stored, because the store reads its kind, entity type and value texts
// as they stand.
constexpr int32_t CLASSES = 5;

struct CreateState {
    int32_t lastKind[CLASSES] = {0, 0, 0, 0, 0};  // 0: the start kind of the mode
};
CreateState g_create;

// The result indexes lastKind and both tables of StartKind, so all three must keep this order.
// Callers must catch -1 before using it as an index.
int32_t ClassOfEntityType(int32_t entityType)
{
    switch (entityType) {
    case DBT_NODE: return 0;
    case DBT_ELEMENT: return 1;
    case DBT_POINT: return 2;
    case DBT_CURVE: return 3;
    case DBT_SURFACE: return 4;
    default: return -1;
    }
}

int32_t StartKind(int32_t cls)
{
    static const int32_t normal[CLASSES] = {LOAD_FORCE, LOAD_PRESSURE, LOAD_POINT_FORCE, LOAD_CURVE_FORCE,
                                            LOAD_SURFACE_FORCE};
    static const int32_t thermal[CLASSES] = {LOAD_NODAL_HEAT_FLUX, LOAD_ELEM_HEAT_FLUX, LOAD_POINT_HEAT_FLUX,
                                             LOAD_CURVE_HEAT_FLUX, LOAD_SURFACE_HEAT_FLUX};
    return Loads_Settings().ThermOnly == 2 ? thermal[cls] : normal[cls];
}

bool IsFaceLoadKind(int32_t kind)
{
    // Load_StoreEntries tests LOAD_ELEM_HEAT_GEN before it asks this, so heat generation is stored
    // once per element whatever the range covers.
    return kind == LOAD_DISTRIBUTED || kind == LOAD_PRESSURE || (kind >= LOAD_ELEM_HEAT_FLUX && kind <= LOAD_RADIATION);
}

}  // namespace

void Load_ClearEntryState(LoadEntryState* block) { *block = LoadEntryState{}; }

bool Load_InitEntryState(LoadEntryState* b, int32_t entityType)
{
    const int32_t cls = ClassOfEntityType(entityType);
    // Tested before the clear, so a refused entity type leaves the caller's block untouched.
    if (cls < 0) return false;
    // Must come before Ent_InitRecord, as clearing afterwards would wipe the record defaults.
    Load_ClearEntryState(b);
    Ent_InitRecord(DBT_GEOM_LOAD, &b->rec);
    b->entityType = entityType;
    if (b->rec.load.layer < ID_MIN) b->rec.load.layer = ID_MIN;  // a model without an active layer
    b->rec.dirVector[0] = 0.0;
    b->rec.dirVector[1] = 0.0;
    b->rec.dirVector[2] = 1.0;
    b->rec.midsideAdjust = Loads_Settings().GeomLoadAdjMid ? 1 : 0;
    std::memset(b->rec.idVariable, 0, sizeof b->rec.idVariable);
    b->rec.idVariable[0] = 'i';
    b->constant = true;
    b->tolerance = 0.001;
    // A remembered kind wins over the start kind, even if ThermOnly has changed since, until
    // Load_CreateReset sets it back to 0.
    b->rec.load.kind = g_create.lastKind[cls] != 0 ? g_create.lastKind[cls] : StartKind(cls);
    return true;
}

bool Load_StoreEntries(LoadEntryState* b, int32_t set, const std::vector<int32_t>& ids, int32_t loadId, int32_t* count)
{
    *count = 0;
    std::vector<int32_t> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    // A repeated ID would get the load twice and count twice in a total: {7, 3, 7} becomes {3, 7}.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // A total given on several curves or surfaces at once is the total over all of them: each takes
    // its part of the whole length or area (a face the engine split in two is loaded as one).
    std::vector<double> shares;
    // For a single entity shares stays empty, and the values are stored unscaled further down.
    if (sorted.size() > 1 && Load_IsGeometricTotalKind(b->rec.load.kind))
        Load_TotalShares(b->entityType, sorted, &shares);
    for (size_t at = 0; at < sorted.size(); ++at) {
        const int32_t entity = sorted[at];
        // A fresh copy per entity keeps evaluated values, resolved components and scaled totals
        // from leaking into the next one.
        GeometryLoadRecord g = b->rec;
        LoadRecord& r = g.load;
        if (!b->constant) {
            // The variable must hold this entity's ID before the texts are evaluated: with the
            // variable i, the text 2*i gives 24 on entity 12. An empty text keeps the value
            // already in the block's record.
            Load_SetIdVariable(g.idVariable, entity);
            for (int32_t i = 0; i < LOAD_VALUE_ROWS; ++i)
                if (b->valueText[i][0] != '\0' && !Expr_Evaluate(b->valueText[i], &r.value[i])) return false;
        }
        r.entity = entity;
        // A load directed by the curve or surface it sits on takes each entity in turn as its own
        // direction entity.
        if ((b->entityType == DBT_CURVE && g.dirMethod == LOAD_DIR_CURVE) ||
            (b->entityType == DBT_SURFACE && g.dirMethod == LOAD_DIR_SURFACE))
            g.dirEntity = entity;
        const int32_t k = r.kind;
        bool stored = true;
        if (k == LOAD_NODAL_TEMPERATURE || k == LOAD_ELEM_TEMPERATURE) {
            TemperatureRecord t{};
            t.temperature = r.value[2];
            t.color = r.color;
            t.layer = r.layer;
            t.function = r.function[2];
            t.phase = Loads_Settings().ThermOnly == 2 && r.option[1] != 0 ? r.value[4] : -1.0;
            stored =
                Load_StoreTemperature(k == LOAD_NODAL_TEMPERATURE ? DBT_NODAL_TEMP : DBT_ELEM_TEMP, set, entity, &t);
            *count += stored ? 1 : 0;
        } else if (k >= LOAD_FORCE && k <= LOAD_ROT_ACCELERATION) {
            // A failure here or below ends the loop but removes nothing: records of earlier
            // entities stay stored, and *count tells how many.
            if (!Load_ResolveDirection(&g, nullptr, nullptr)) return false;
            // Resolved directions are global components.
            if (g.dirMethod != LOAD_DIR_COMPONENTS) r.csys = 0;
            stored = Load_StoreRecord(set, loadId, &r, true);
            *count += stored ? 1 : 0;
        } else if (k == LOAD_NODAL_HEAT_FLUX || k == LOAD_NODAL_HEAT_GEN ||
                   (k >= LOAD_FLUID_FIRST && k <= LOAD_FLUID_LAST) || k == LOAD_ELEM_HEAT_GEN) {
            stored = Load_StoreRecord(set, loadId, &r, true);
            *count += stored ? 1 : 0;
        } else if (IsFaceLoadKind(k)) {
            auto it = b->faceMarks.find(entity);
            // An element for which the face search marked nothing is passed over, which does not
            // count as a failure.
            if (it == b->faceMarks.end()) continue;
            for (uint8_t mark : it->second) {
                // The face, or a distributed load's direction code: the same mark either way.
                if (k == LOAD_DISTRIBUTED) LoadRec_SetDirCode(r, mark);
                else LoadRec_SetFace(r, mark);
                if (!Load_StoreRecord(set, loadId, &r, false)) return false;
                ++*count;
            }
        } else {
            // shares runs parallel to sorted. A total of 100 on curves of length 1 and 3 has
            // shares 0.25 and 0.75, so 25 and 75 are stored.
            if (!shares.empty())
                for (int32_t i = 0; i < 3; ++i) r.value[i] *= shares[at];
            stored = Load_StoreGeometric(set, loadId, &g, false);
            *count += stored ? 1 : 0;
        }
        if (!stored) return false;
    }
    return true;
}

void Load_RememberKind(int32_t entityType, int32_t kind)
{
    const int32_t cls = ClassOfEntityType(entityType);
    if (cls >= 0) g_create.lastKind[cls] = kind;
}

void Load_CreateReset() { g_create = CreateState{}; }
