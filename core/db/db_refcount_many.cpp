// Raising one counter of many records of a type and set at once: a pass that changes the counter
// of most nodes (the loads an expansion stores) raises each in place with one page lookup, with
// the statistics kept, instead of a read and a rewrite of every record.
#include "core/db/db_internal.h"

namespace {

// Whether a rewrite of the existing record id with statistics kept changes nothing in the header
// beyond the highest and lowest IDs (which the pass keeps up itself).
bool DbMany_PlainStatistics(int32_t type, int32_t set, int32_t id)
{
    if (!g_db.tracking || set != SET_MAIN || !Db_KeepsStatistics(type)) return true;
    const int32_t nf = g_db.header->nextFreeId[type];
    return id >= 1 && id < ID_MAX && nf >= 1 && nf <= ID_MAX;
}

}  // namespace

int32_t Db_AddToRefCounts(int32_t type, int32_t set, int32_t referringKind, int32_t count, const int32_t* ids,
                          const int32_t* deltas, uint8_t* found)
{
    if (count <= 0 || ids == nullptr) return 0;
    const int32_t counter = Db_TypeOk(type) ? Db_CounterIndex(referringKind, type) : -1;
    const bool plain = counter < 0 || counter * 4 + 4 > g_db.recordSize[type] || set < ID_MIN || set > ID_MAX ||
                       Db_HasRefCountSink();
    int32_t hits = 0;
    for (int32_t i = 0; i < count; i++) {
        const int32_t id = ids[i];
        const int32_t delta = deltas ? deltas[i] : 1;
        bool exists;
        if (plain || id < ID_MIN || id > ID_MAX || (type == DBT_CSYS && id < CSYS_FIRST_USER) ||
            !DbMany_PlainStatistics(type, set, id)) {
            exists = Db_AdjustRefCounts(type, set, id, id, 1, referringKind, delta);
        } else {
            Db_BeforeAccess(type, set);
            int32_t block, slot, ri;
            exists = Db_LocatePage(type, set, id, &block, &slot, &ri) && Db_BitIsSet(Db_PageHdr(block, slot), ri);
            if (exists) {
                // With statistics kept, the rewrite also raises or lowers the highest and lowest
                // IDs to the record.
                Db_RaiseCounterInPlace(type, block, slot, ri, counter, delta);
                ModelHeader* mh = g_db.header;
                if (g_db.tracking && set == SET_MAIN && Db_KeepsStatistics(type)) {
                    if (id > mh->highestId[type]) mh->highestId[type] = id;
                    if (id < mh->lowestId[type]) mh->lowestId[type] = id;
                }
            }
        }
        if (found) found[i] = exists ? 1 : 0;
        if (exists) hits++;
    }
    return hits;
}
