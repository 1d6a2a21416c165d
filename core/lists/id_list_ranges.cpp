// Range lists (what the user typed: from, to, step, mode), their evaluation into entry-order lists
// and sequences, and the conversions from bit sets and ID tables into ranges.
#include <cstring>

#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/lists_internal.h"

namespace {

// Turns typed ranges into numbered lists of the entities they name, and turns bit sets and ID
// tables back into ranges. Ranges are applied in record order to a scratch list keyed by entity
// ID, where each added ID gets a running entry number; the IDs still present are then written out
// keyed by that number. DBT_ID_ORDER therefore holds two layouts, IdOrderRecord keyed by entity
// and IdOrderEntryRecord keyed by entry, and a reader must know which one a set has. A range of
// one ID is stored with a `to` of 0, which evaluation reads as equal to `from`.
bool AppendRange(int32_t type, int32_t set, int32_t from, int32_t to, int16_t mode)
{
    IdRangeRecord r{from, to == from ? 0 : to, 1, mode, 0};
    int32_t id = -1;
    return IdList_Append(type, set, &id, &r);
}

// Whether the coordinate-system slot stands for this ID.
inline bool IsCsysZero(int32_t entityType, int64_t id) { return entityType == DBT_CSYS && id == 0; }

// Plain numbers, and the built-in coordinate systems, are taken as they are, not looked up.
inline bool TakenAsIs(int32_t entityType, int64_t id)
{
    // Tells EvalRanges to step through these IDs by plain addition instead of asking the database
    // which ones exist.
    return entityType == 0 || (entityType == DBT_CSYS && id >= 0 && id < CSYS_FIRST_USER);
}

// Applies one ID of a range to the entity-keyed list. Numbers given out are not reused: adding 1
// to 3, removing 2 and adding 2 again leaves ID 1 at entry 1, ID 3 at entry 3 and ID 2 at entry 4,
// with no entry 2.
bool ApplyMode(int32_t orderSet, int32_t id, int16_t mode, int32_t* counter, IdOrderRecord* slot, bool useSlot)
{
    IdOrderRecord rec;
    if (useSlot) {
        // Entry 0 can stand for an empty slot because the counter starts at 1 and EvalRanges
        // zeroes the slot first.
        bool taken = slot->entry != 0;
        if (mode == IDRANGE_ADD) {
            if (!taken) {
                *slot = IdOrderRecord{(*counter)++, 1, {0, 0}};
            }
        } else if (mode == IDRANGE_REMOVE) {
            if (taken) memset(slot, 0, sizeof *slot);
        } else if (mode == IDRANGE_EXCLUDE) {
            *slot = IdOrderRecord{*counter, 0, {0, 0}};
        }
        return true;
    }
    bool exists = Lists_Read(DBT_ID_ORDER, orderSet, id, &rec, sizeof rec);
    if (mode == IDRANGE_ADD) {
        // Covers both a duplicate, which keeps its first entry number, and an excluded ID, whose
        // record blocks the add.
        if (exists) return true;
        rec = IdOrderRecord{*counter, 1, {0, 0}};
        if (!Lists_Write(DBT_ID_ORDER, orderSet, id, &rec, sizeof rec)) return false;
        ++*counter;
    } else if (mode == IDRANGE_REMOVE) {
        // An exclusion record has present 0 and is left alone, so a plain remove does not lift it.
        if (exists && rec.present != 0) Lists_Delete(DBT_ID_ORDER, orderSet, id);
    } else if (mode == IDRANGE_EXCLUDE) {
        // Overwrites any earlier add. The counter is not advanced, so the next added ID gets the
        // same number; they do not clash, because records with present 0 are skipped on output.
        rec = IdOrderRecord{*counter, 0, {0, 0}};
        if (!Lists_Write(DBT_ID_ORDER, orderSet, id, &rec, sizeof rec)) return false;
    }
    return true;
}

// Evaluates into the entity-keyed scratch list, then writes the present IDs under their entry
// numbers (recordType DBT_ID_ORDER: entry-keyed order records; DBT_ID_SEQUENCE: sequences).
bool RangesToEntries(int32_t entityType, int32_t rangeType, int32_t rangeSet, int32_t outType, int32_t outSet,
                     int32_t scratchSet)
{
    // For order output, scratchSet must differ from outSet: the scratch set is deleted at the end
    // and would take the result with it.
    IdOrderRecord slot;
    bool ok = IdList_EvalRanges(entityType, rangeType, rangeSet, scratchSet, entityType == DBT_CSYS ? &slot : nullptr);
    if (!ok) {
        Db_DeleteSet(DBT_ID_ORDER, scratchSet);
        return false;
    }
    // Cleared after the evaluation has succeeded, so ranges that fail to evaluate leave the
    // previous output as it was.
    Db_DeleteSet(outType, outSet);
    auto put = [&](int32_t entry, int32_t entity) {
        if (outType == DBT_ID_SEQUENCE) {
            IdSequenceRecord s{entity};
            return Lists_Write(outType, outSet, entry, &s, sizeof s);
        }
        IdOrderEntryRecord e{entity, {0, 0, 0}};
        return Lists_Write(outType, outSet, entry, &e, sizeof e);
    };
    // Coordinate system 0 has no record in the scratch list, so its entry comes from the slot. The
    // type test must come first, as the slot is not filled for other types.
    if (entityType == DBT_CSYS && slot.entry != 0 && slot.present != 0) ok = put(slot.entry, 0);
    // The walk runs by entity ID, but each record is written under its entry number, so reading
    // the output by key gives the order of entry.
    for (int32_t id = Lists_FirstUsed(DBT_ID_ORDER, scratchSet); ok && id >= ID_MIN && id <= ID_MAX;
         id = Lists_NextUsed(DBT_ID_ORDER, scratchSet, id)) {
        IdOrderRecord rec;
        if (!Lists_Read(DBT_ID_ORDER, scratchSet, id, &rec, sizeof rec) || rec.present == 0) continue;
        ok = put(rec.entry, id);
    }
    Db_DeleteSet(DBT_ID_ORDER, scratchSet);
    return ok;
}

}  // namespace

// A negative *id asks for the next number after the last record, and 1 for an empty set; the
// number chosen is passed back through id. Otherwise the record is written under the caller's
// number.
bool IdList_Append(int32_t type, int32_t set, int32_t* id, const IdRangeRecord* record)
{
    if (*id < 0) {
        // The store's own last record: under an installed store the model database knows none.
        int32_t last = Lists_LastUsed(type, set, ID_MAX);
        // The last number is already in use, so there is nowhere to append.
        if (last >= ID_MAX) return false;
        *id = last < ID_MIN ? 1 : last + 1;
    }
    IdRangeRecord r = *record;
    r.reserved = 0;
    return Lists_Write(type, set, *id, &r, sizeof r);
}

// Joins neighbouring IDs into runs: 3, 4, 5 and 9 become 3 to 5 and a single 9, each with step 1.
// The runs go after any ranges already in the set, which is not cleared.
bool IdList_ToRanges(int32_t bitsType, int32_t bitsSet, int32_t rangeType, int32_t rangeSet, int16_t mode)
{
    int32_t from = IdList_Next(bitsType, bitsSet, -1);
    while (from <= ID_MAX) {
        int32_t to = from;
        int32_t next = IdList_Next(bitsType, bitsSet, to);
        while (next <= ID_MAX && next == to + 1) {
            to = next;
            next = IdList_Next(bitsType, bitsSet, to);
        }
        if (!AppendRange(rangeType, rangeSet, from, to, mode)) return false;
        from = next;
    }
    return true;
}

bool IdList_ToSignedRanges(int32_t bitsType, int32_t bitsSet, int32_t rangeType, int32_t rangeSet)
{
    bool open = false;
    int32_t from = 0, to = 0;
    int16_t sign = 0;
    // Items in ascending ID order; an ID with both bits gives its member item before its exclusion item.
    auto item = [&](int32_t id, int16_t s) {
        // A run grows just while the sign stays the same and the IDs are consecutive. Members 5
        // and 6 with a mark on 6 give add 5 to 6, then exclude 6; EvalRanges applies them in that
        // order, so 6 ends up out.
        if (open && s == sign && id == to + 1) {
            to = id;
            return true;
        }
        if (open && !AppendRange(rangeType, rangeSet, from, to, sign)) return false;
        open = true;
        from = to = id;
        sign = s;
        return true;
    };
    // Reads the records directly because IdList_Next reports members but not exclusion marks.
    for (int32_t k = Lists_FirstUsed(bitsType, bitsSet); k >= 1 && k <= IDBITS_LAST_RECORD;
         k = Lists_NextUsed(bitsType, bitsSet, k)) {
        IdBitsRecord rec;
        if (!Lists_Read(bitsType, bitsSet, k, &rec, sizeof rec)) continue;
        for (int32_t pos = 0; pos < 16; ++pos) {
            uint16_t bit = static_cast<uint16_t>(0x8000u >> pos);
            int32_t id = (k - 1) * 16 + pos;
            if (id == 0) continue;  // ID 0 is never a member of a walk
            if ((rec.member & bit) && !item(id, IDRANGE_ADD)) return false;
            if ((rec.exclude & bit) && !item(id, IDRANGE_EXCLUDE)) return false;
        }
    }
    // The last run is still pending here, since a run is written when the next one begins.
    if (open) return AppendRange(rangeType, rangeSet, from, to, sign);
    return true;
}

// Turns exclusions into plain removes: they still take out IDs added by earlier ranges but no
// longer block adds by later ones.
bool IdList_ClearRangeMarks(int32_t type, int32_t set)
{
    for (int32_t id = Lists_FirstUsed(type, set); id >= ID_MIN && id <= ID_MAX; id = Lists_NextUsed(type, set, id)) {
        IdRangeRecord r;
        if (!Lists_Read(type, set, id, &r, sizeof r) || r.mode != IDRANGE_EXCLUDE) continue;
        r.mode = IDRANGE_REMOVE;
        if (!Lists_Write(type, set, id, &r, sizeof r)) return false;
    }
    return true;
}

bool IdList_EvalRanges(int32_t entityType, int32_t rangeType, int32_t rangeSet, int32_t orderSet,
                       IdOrderRecord* csys0Slot)
{
    Db_DeleteSet(DBT_ID_ORDER, orderSet);
    // Must be cleared even if no range reaches ID 0, because callers test its entry to see whether
    // it was taken.
    if (csys0Slot) memset(csys0Slot, 0, sizeof *csys0Slot);
    int32_t counter = 1;
    for (int32_t r = Lists_FirstUsed(rangeType, rangeSet); r >= ID_MIN && r <= ID_MAX;
         r = Lists_NextUsed(rangeType, rangeSet, r)) {
        IdRangeRecord range;
        if (!Lists_Read(rangeType, rangeSet, r, &range, sizeof range)) continue;
        int64_t step = range.step < 1 ? 1 : range.step;  // a stored step below 1 counts as 1
        int64_t to = range.to == 0 ? range.from : range.to;
        // 64-bit, so that adding a large step near ID_MAX cannot overflow.
        int64_t id = range.from;
        if (!TakenAsIs(entityType, id))
            id = Db_NextId(0, entityType, DB_SEEK_AT_OR_AFTER, SET_MAIN, range.from, static_cast<int32_t>(step));
        // A range whose `to` lies below its `from` contributes nothing and is not an error.
        while (id <= to && id <= ID_MAX) {
            bool useSlot = csys0Slot && IsCsysZero(entityType, id);
            // Reached by a plain number below ID_MIN, or by coordinate system 0 when the caller
            // gave no slot. What was evaluated so far stays in orderSet, and RangesToEntries
            // clears it.
            if (!useSlot && id < ID_MIN) return false;  // the database holds no such ID
            if (!ApplyMode(orderSet, static_cast<int32_t>(id), range.mode, &counter, csys0Slot, useSlot)) return false;
            // Tests the ID to come, not the current one, so a range that starts among the built-in
            // coordinate systems changes to database lookup as soon as it reaches CSYS_FIRST_USER.
            if (TakenAsIs(entityType, id + step)) id += step;
            else
                id = Db_NextId(0, entityType, DB_SEEK_NEXT, SET_MAIN, static_cast<int32_t>(id),
                               static_cast<int32_t>(step));
        }
    }
    return true;
}

bool IdList_RangesToOrder(int32_t entityType, int32_t rangeType, int32_t rangeSet, int32_t orderSet, int32_t scratchSet)
{
    return RangesToEntries(entityType, rangeType, rangeSet, DBT_ID_ORDER, orderSet, scratchSet);
}

bool IdList_RangesToSequence(int32_t entityType, int32_t rangeType, int32_t rangeSet, int32_t sequenceSet,
                             int32_t scratchSet)
{
    return RangesToEntries(entityType, rangeType, rangeSet, DBT_ID_SEQUENCE, sequenceSet, scratchSet);
}

// ---- entry-order lists ----

int32_t IdList_OrderOf(int32_t orderSet, int32_t entityId)
{
    // Expects the entity-keyed list that EvalRanges leaves, not the entry-keyed one from
    // RangesToOrder. Coordinate system 0 is not found here when its entry was kept in the caller's
    // slot.
    IdOrderRecord rec;
    if (!Lists_Read(DBT_ID_ORDER, orderSet, entityId, &rec, sizeof rec) || rec.present == 0) return ID_NONE_UP;
    return rec.entry;
}

// Takes the entry-keyed layout. The order is lost and repeated entities merge; without clearFirst,
// exclusion marks already in the bit set still keep their IDs out.
bool IdList_OrderToBits(int32_t orderSet, int32_t bitsType, int32_t bitsSet, bool clearFirst)
{
    if (clearFirst) Db_DeleteSet(bitsType, bitsSet);
    for (int32_t e = Lists_FirstUsed(DBT_ID_ORDER, orderSet); e >= ID_MIN && e <= ID_MAX;
         e = Lists_NextUsed(DBT_ID_ORDER, orderSet, e)) {
        IdOrderEntryRecord rec;
        if (!Lists_Read(DBT_ID_ORDER, orderSet, e, &rec, sizeof rec)) continue;
        if (!IdList_Add(bitsType, bitsSet, rec.entity)) return false;
    }
    return true;
}

// Numbers the members without gaps in ascending ID order: 4, 9 and 30 become entries 1, 2 and 3.
bool IdList_BitsToOrder(int32_t orderSet, int32_t bitsType, int32_t bitsSet)
{
    Db_DeleteSet(DBT_ID_ORDER, orderSet);
    int32_t entry = 1;
    for (int32_t id = IdList_Next(bitsType, bitsSet, -1); id <= ID_MAX; id = IdList_Next(bitsType, bitsSet, id)) {
        IdOrderEntryRecord rec{id, {0, 0, 0}};
        if (!Lists_Write(DBT_ID_ORDER, orderSet, entry++, &rec, sizeof rec)) return false;
    }
    return true;
}

// ---- ID tables ----

bool IdList_NodeRangesToTable(int32_t rangeType, int32_t rangeSet, int32_t tableSet, double factor,
                              const uint8_t dofFlags[6])
{
    int32_t orderSet = Db_NextSet(1, DBT_ID_ORDER, DB_SEEK_AT_OR_AFTER, SET_MAIN);
    // Searched from orderSet onwards because that set is still empty; repeating the first search
    // would return the same number.
    int32_t scratchSet = Db_NextSet(1, DBT_ID_ORDER, DB_SEEK_NEXT, orderSet);
    if (Id_IsNone(orderSet) || Id_IsNone(scratchSet)) return false;
    bool ok = IdList_RangesToOrder(DBT_NODE, rangeType, rangeSet, orderSet, scratchSet);
    int32_t row = 1;
    for (int32_t e = Lists_FirstUsed(DBT_ID_ORDER, orderSet); ok && e >= ID_MIN && e <= ID_MAX;
         e = Lists_NextUsed(DBT_ID_ORDER, orderSet, e)) {
        IdOrderEntryRecord rec;
        if (!Lists_Read(DBT_ID_ORDER, orderSet, e, &rec, sizeof rec)) continue;
        // Takes the first free row from the last position on, so existing rows are kept and gaps
        // are filled: with rows 1, 2 and 4 in use, three nodes go to rows 3, 5 and 6.
        row = Db_NextId(1, DBT_ID_TABLE, DB_SEEK_AT_OR_AFTER, tableSet, row, 1);
        if (Id_IsNone(row)) {
            ok = false;
            break;
        }
        // Zeroed so that the dof flags are 0 when the caller passes no dofFlags.
        IdTableRecord t{};
        t.node = rec.entity;
        t.factor = factor;
        if (dofFlags) memcpy(t.dof, dofFlags, sizeof t.dof);
        ok = Lists_Write(DBT_ID_TABLE, tableSet, row, &t, sizeof t);
    }
    // Reached after a failure as well, so neither working set is left behind in the model.
    Db_DeleteSet(DBT_ID_ORDER, orderSet);
    Db_DeleteSet(DBT_ID_ORDER, scratchSet);
    return ok;
}

// Writes one single-ID range per row, in row order. Consecutive nodes are not joined and repeats
// are kept, unlike the runs made by IdList_ToRanges.
bool IdList_TableToRanges(int32_t tableSet, int32_t rangeType, int32_t rangeSet)
{
    for (int32_t row = Lists_FirstUsed(DBT_ID_TABLE, tableSet); row >= ID_MIN && row <= ID_MAX;
         row = Lists_NextUsed(DBT_ID_TABLE, tableSet, row)) {
        IdTableRecord t;
        if (!Lists_Read(DBT_ID_TABLE, tableSet, row, &t, sizeof t)) continue;
        IdRangeRecord r{t.node, 0, 1, IDRANGE_ADD, 0};
        int32_t id = -1;
        if (!IdList_Append(rangeType, rangeSet, &id, &r)) return false;
    }
    return true;
}

// Keeps just the node IDs; a node listed in several rows becomes one member, and its factors and
// dof flags are dropped.
bool IdList_TableToBits(int32_t tableSet, int32_t bitsType, int32_t bitsSet, bool clearFirst)
{
    if (clearFirst) Db_DeleteSet(bitsType, bitsSet);
    for (int32_t row = Lists_FirstUsed(DBT_ID_TABLE, tableSet); row >= ID_MIN && row <= ID_MAX;
         row = Lists_NextUsed(DBT_ID_TABLE, tableSet, row)) {
        IdTableRecord t;
        if (!Lists_Read(DBT_ID_TABLE, tableSet, row, &t, sizeof t)) continue;
        if (!IdList_Add(bitsType, bitsSet, t.node)) return false;
    }
    return true;
}
