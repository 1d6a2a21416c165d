// After the read: every element whose property number the model has no property for gets one, so
// that a mesh without property datasets imports as a complete model. One property per number and
// element type: the first type met takes the number itself, another type the next free ID.
#include <map>
#include <utility>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "entities/elements/elem_check.h"
#include "interfaces/unv/unv_internal.h"

void Unv_CompleteProperties()
{
    UnvReadContext* c = Unv_Context();
    std::map<std::pair<int32_t, int32_t>, int32_t> made;  // (file number, element type) -> property
    for (const auto& [label, refs] : c->refs) {
        if (!c->goOn) return;
        ElementRecord e;
        if (refs.property < 1 || !Db_Read(label, &e) || e.property != refs.property) continue;
        if (e.elemType == ELEM_PLOT_ONLY || e.elemType == ELEM_PLOT_PLANAR || e.elemType == ELEM_RIGID) continue;
        PropertyRecord p;
        const auto key = std::make_pair(refs.property, e.elemType);
        auto found = made.find(key);
        int32_t id = 0;
        if (found != made.end()) {
            id = found->second;
        } else if (Db_Read(refs.property, &p)) {
            if (Elem_TypesCompatible(p.propType, e.elemType, false, true)) continue;
            id = Db_NextId(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, refs.property, 1);
        } else {
            id = refs.property;
        }
        if (found == made.end()) {
            if (id < 1 || id > UNV_MAX_ID) continue;
            Ent_InitRecord(DBT_PROPERTY, &p);
            p.propType = e.elemType;
            p.material =
                refs.material > 0 && Db_RecordExists(DBT_MATERIAL, SET_MAIN, refs.material) ? refs.material : 0;
            c->goOn = Db_Write(id, &p) ? 1 : 0;
            if (!c->goOn) return;
            made[key] = id;
        }
        if (id == e.property) continue;
        e.property = id;
        c->goOn = Db_Write(label, &e) ? 1 : 0;
    }
}
