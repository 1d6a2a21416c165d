// Releases that other commands share: the references of a load and of a geometric constraint, and
// the element associations left pointing at deleted geometry.
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "editing/delete/del_delete.h"
#include "editing/delete/del_internal.h"
#include "editing/update/update_refs.h"

namespace {

void ReleaseVisited(void*, int32_t type, int32_t id, int32_t kind, bool) { Del_Release(type, id, kind); }

// The entity type an element's geometry association names, by element type; 0 for none.
int32_t AssociationType(int32_t elemType)
{
    if ((elemType >= 1 && elemType <= 10) || elemType == 30 || elemType == 31) return DBT_CURVE;
    if ((elemType >= 11 && elemType <= 24) || elemType == 32) return DBT_SURFACE;
    if (elemType == 25 || elemType == 26) return DBT_SOLID_VOLUME;
    return 0;
}

}  // namespace

void Del_ReleaseReferences(const LoadRecord* load, bool geometryLoad)
{
    if (load != nullptr) Model_ForEachLoadReference(*load, geometryLoad, ReleaseVisited, nullptr);
}

void Del_ReleaseGeomConstraintRefs(const GeometryConstraintRecord* constraint)
{
    if (constraint == nullptr) return;
    if (constraint->entityType >= DBT_POINT && constraint->entityType <= DBT_SURFACE)
        Del_Release(constraint->entityType, constraint->entity, DBT_GEOM_CONSTRAINT);
}

void Del_ClearElementGeometryRefs()
{
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        std::memset(&e, 0, sizeof e);
        int32_t at = id;
        if (!Db_Read(at, &e)) continue;
        const int32_t type = AssociationType(e.elemType);
        if (e.attachTo == 0 || type == 0 || Db_RecordExists(type, SET_MAIN, e.attachTo)) continue;
        e.attachTo = 0;
        at = id;
        Db_Write(at, &e);
    }
}
