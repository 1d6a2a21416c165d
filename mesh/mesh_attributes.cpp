// Mesh attribute checks: property counters, attributes present, slave-surface chains.
#include "mesh/mesh_attributes.h"

#include <cstdio>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/msg/message_ask.h"
#include "core/shell.h"
#include "platform/win/win_defs.h"

namespace {

// Answers questions about the mesh attributes of points, curves, surfaces and solid volumes, and
// keeps the records behind them consistent. Mesh_CheckAttributesPresent sorts a selection by the
// property that Mesh_EntityProperty reads and may take entities without one out of the list.
// Mesh_CheckSlaveLinks follows surface links from master to master and clears a link whose target
// is gone. The checks work on database id sets, so they can change the caller's list or a surface
// record.
constexpr int32_t MSG_CIRCULAR = 11214, MSG_MASTER_MISSING = 11264, MSG_SKIP_NO_ATTR = 11148;
constexpr int32_t ASK_SKIP_WITHOUT = 15157;

}  // namespace

// Property 0 means none and has no counter. Changing 5 to 8 takes one use from 5 and adds one to
// 8, while 0 to 8 only adds.
void Mesh_MovePropertyCount(int32_t oldProperty, int32_t newProperty)
{
    if (oldProperty == newProperty) return;
    if (oldProperty > 0)
        Db_AdjustRefCounts(DBT_PROPERTY, SET_MAIN, oldProperty, oldProperty, 1, MESH_ATTR_REF_KIND, -1);
    if (newProperty > 0) Db_AdjustRefCounts(DBT_PROPERTY, SET_MAIN, newProperty, newProperty, 1, MESH_ATTR_REF_KIND, 1);
}

// Tests a range, so the mapped approaches must keep neighbouring values between these two.
bool Mesh_IsMappedApproach(const SurfaceRecord* surface)
{
    return surface->meshApproach >= APPROACH_MAPPED_FOUR_CORNER &&
           surface->meshApproach <= APPROACH_MAPPED_THREE_CORNER_FAN;
}

// Follows the chain from master and returns false if it comes back to a surface already met. With
// slave 1, master 2 and links 2 to 3 and 3 to 1, the set grows to 1, 2, 3 and the next step finds
// 1 again. A slave that is its own master is caught at once. Since each step adds a new id, the
// walk must end.
bool Mesh_CheckSlaveLinks(int32_t slave, int32_t master, bool report)
{
    const int32_t list = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
    Db_DeleteSet(DBT_ID_BITS, list);
    IdList_Add(DBT_ID_BITS, list, slave);
    bool ok = true;
    int32_t current = master;
    for (;;) {
        if (IdList_Contains(DBT_ID_BITS, list, current)) {
            if (report) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CIRCULAR, (long)slave, (long)master);
            ok = false;
            break;
        }
        SurfaceRecord s;
        // The chain ends normally at a surface that is not itself linked, or at one that cannot be
        // read.
        if (!Db_Read(current, &s) || s.meshApproach != APPROACH_LINK_TO_SURFACE) break;
        IdList_Add(DBT_ID_BITS, list, current);
        const int32_t next = s.meshCorner[0];
        if (Db_RecordExists(DBT_SURFACE, SET_MAIN, next)) {
            current = next;
            continue;
        }
        // A link to a deleted surface is reported and cleared whatever the report argument says,
        // and the result stays true because no circle was found.
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_MASTER_MISSING, (long)current, (long)next);
        s.meshApproach = APPROACH_NOT_SPECIFIED;
        for (int32_t& c : s.meshCorner) c = 0;
        int32_t key = current;
        Db_Write(key, &s);
        break;
    }
    Db_DeleteSet(DBT_ID_BITS, list);
    return ok;
}

// Returns false for an unreadable record or another entity type and then leaves the output
// untouched, so callers must test the result first.
bool Mesh_EntityProperty(int32_t entityType, int32_t id, int32_t* property)
{
    int32_t key = id;
    switch (entityType) {
    case DBT_POINT: {
        PointRecord p;
        if (!Db_Read(key, &p)) return false;
        *property = p.meshProperty;
        return true;
    }
    case DBT_CURVE: {
        CurveRecord c;
        if (!Db_Read(key, &c)) return false;
        *property = c.meshProperty;
        return true;
    }
    case DBT_SURFACE: {
        SurfaceRecord s;
        if (!Db_Read(id, &s)) return false;
        *property = s.meshProperty;
        return true;
    }
    case DBT_SOLID_VOLUME: {
        SolidVolumeEntry e;
        if (!Db_Read(key, &e)) return false;
        *property = e.meshProperty;
        return true;
    }
    default: return false;
    }
}

bool Mesh_CheckAttributesPresent(int32_t listType, int32_t listSet, int32_t rangeType, int32_t rangeSet,
                                 int32_t entityType, uint8_t* result)
{
    bool with = false, without = false;
    // Stops as soon as both kinds have been seen, since the question is then needed anyway.
    for (int32_t id = IdList_Next(listType, listSet, -1); Id_IsValid(id) && !(with && without);
         id = IdList_Next(listType, listSet, id)) {
        int32_t property = 0;
        if (!Mesh_EntityProperty(entityType, id, &property)) continue;
        (property != 0 ? with : without) = true;
    }
    // No question if all are alike: the result is 1 when all have a property, 0 when none has. An
    // empty list also gives 0.
    if (!(with && without)) {
        *result = with ? 1 : 0;
        return true;
    }
    // The name is kept: the question's formatting may reuse the buffer it came in.
    char name[64];
    std::snprintf(name, sizeof name, "%s",
                  Shell_EntityTypeName(entityType == DBT_SOLID_VOLUME ? DBT_SOLID : entityType));
    // Any answer but 1 means meshing without attributes, and the list stays whole.
    if (Msg_Ask(MB_YESNO, ASK_SKIP_WITHOUT, name) != 1) {
        *result = 0;
        return true;
    }
    // From ids 4, 7 and 9 with properties 2, 0 and 3, only 7 is removed. Unreadable entities are
    // passed over and stay in the list.
    for (int32_t id = IdList_Next(listType, listSet, -1); Id_IsValid(id); id = IdList_Next(listType, listSet, id)) {
        int32_t property = 0;
        if (!Mesh_EntityProperty(entityType, id, &property) || property != 0) continue;
        Msg_Print(MSGF_ERROR, MSG_SKIP_NO_ATTR, name, (long)id);
        IdList_Remove(listType, listSet, id);
    }
    // The range set is a second copy of the selection and must be rebuilt after the removals; a
    // set number of 0 means that there is none.
    if (rangeSet != 0) {
        Db_DeleteSet(rangeType, rangeSet);
        IdList_ToRanges(listType, listSet, rangeType, rangeSet, 1);
    }
    *result = 1;
    return true;
}
