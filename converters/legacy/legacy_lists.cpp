// The old model's database as the ID lists' record store, and its geometry link lists: entries in
// records of the geometry's ID over sets 1, 2, 3, ..., the first record leading with the count; a
// negative entry -e stands for the run from the entry before it plus one up to e.
#include "converters/legacy/legacy_lists.h"

#include "converters/legacy/legacy_db.h"
#include "core/lists/id_list.h"

namespace Legacy {
namespace {

bool Llists_Read(int32_t type, int32_t set, int32_t id, void* buf, int32_t len)
{
    return Db_AccessOldRecord(DB_OP_READ, type, 0, set, &id, buf, len);
}
bool Llists_Write(int32_t type, int32_t set, int32_t id, const void* buf, int32_t len)
{
    return Db_AccessOldRecord(DB_OP_WRITE, type, 0, set, &id, const_cast<void*>(buf), len);
}
bool Llists_Delete(int32_t type, int32_t set, int32_t id)
{
    return Db_AccessOldRecord(DB_OP_DELETE, type, 0, set, &id, nullptr, 0);
}

const ListStore g_llistsStore = {Llists_Read, Llists_Write, Llists_Delete, Db_NextId, Db_DeleteSet};

}  // namespace

void Lists_UseOldModel(bool on) { Lists_SetStore(on ? &g_llistsStore : nullptr); }

bool IdList_CollectGeomLinks(int32_t geomType, int32_t geomId, int32_t listType, int32_t listSet, bool clear, bool,
                             bool skip)
{
    int32_t linkType;
    switch (geomType) {
    case 3: linkType = 49; break;
    case 4: linkType = 50; break;
    case 5: linkType = 51; break;
    case 53: linkType = 52; break;
    default: return false;
    }
    if (clear) Db_DeleteSet(listType, listSet);
    if (skip) return false;
    const int32_t perRecord = linkType == 49 ? 5 : 35;
    int32_t entries[35];
    int64_t total = -1, counted = 0, before = 0;  // a first entry that is negative runs from 1
    for (int32_t set = 1; set <= DB_MAX_ID; ++set) {
        int32_t id = geomId;
        if (!Db_AccessOldRecord(DB_OP_READ, linkType, 0, set, &id, entries, 0)) return false;
        int32_t at = 0;
        if (set == 1) {
            total = entries[0];
            at = 1;
            if (total <= 0) return true;
        }
        for (; at < perRecord; ++at) {
            const int64_t e = entries[at];
            if (e >= 0) {
                IdList_Add(listType, listSet, static_cast<int32_t>(e));
            } else {
                for (int64_t x = before + 1; x <= -e && x <= DB_MAX_ID; ++x)
                    IdList_Add(listType, listSet, static_cast<int32_t>(x));
            }
            before = e >= 0 ? e : -e;
            if (++counted >= total) return true;
        }
    }
    return false;
}

}  // namespace Legacy
