// After the read: every element whose property number the model has no property for gets one, so
// that a mesh without property datasets imports as a complete model. One property per number and
// element type: the first type met takes the number itself, another type a free ID. A property
// the file's tables gave without a material takes the material its first element names.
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
    // (file number, element type) -> the property its elements get; -1: the model's own suits them.
    std::map<std::pair<int32_t, int32_t>, int32_t> decided;
    // First every missing number under itself, for the first type that names it; then the rest, so
    // that a second type's property never takes a number the file uses.
    for (int32_t pass = 0; pass < 2; ++pass) {
        for (const UnvElementRefs& refs : c->refs) {
            if (!c->goOn) return;
            const int32_t type = refs.elemType;
            if (refs.property < 1 || type == ELEM_PLOT_ONLY || type == ELEM_PLOT_PLANAR || type == ELEM_RIGID) continue;
            const auto key = std::make_pair(refs.property, type);
            auto it = decided.find(key);
            if (pass == 0) {
                if (it != decided.end() || refs.property > UNV_MAX_ID) continue;
                if (Db_RecordExists(DBT_PROPERTY, SET_MAIN, refs.property)) {
                    PropertyRecord table;
                    if (refs.material > 0 && c->tableProperties.count(refs.property) != 0 &&
                        Db_Read(refs.property, &table) && table.material == 0) {
                        table.material = refs.material;
                        c->goOn = Db_Write(refs.property, &table) ? 1 : 0;
                    }
                    continue;
                }
                PropertyRecord p;
                Ent_InitRecord(DBT_PROPERTY, &p);
                p.propType = type;
                p.material =
                    refs.material > 0 ? refs.material : 0;
                c->goOn = Db_Write(refs.property, &p) ? 1 : 0;
                decided.emplace(key, refs.property);
                continue;
            }
            if (it == decided.end()) {
                PropertyRecord p;
                int32_t id = refs.property;
                if (Db_Read(refs.property, &p))
                    id = Elem_TypesCompatible(p.propType, type, false, true)
                             ? -1
                             : Db_NextId(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, refs.property, 1);
                if (id > UNV_MAX_ID || id == 0) id = -1;
                if (id > 0) {
                    Ent_InitRecord(DBT_PROPERTY, &p);
                    p.propType = type;
                    p.material =
                        refs.material > 0 ? refs.material : 0;
                    c->goOn = Db_Write(id, &p) ? 1 : 0;
                    if (!c->goOn) return;
                }
                it = decided.emplace(key, id).first;
            }
            if (it->second < 0 || it->second == refs.property) continue;
            ElementRecord e;
            if (!Db_Read(refs.label, &e)) continue;
            e.property = it->second;
            c->goOn = Db_Write(refs.label, &e) ? 1 : 0;
        }
    }
}
