// Renumbering of a caller's list: set the records aside, map old to new IDs, write them back
// under the new IDs and let the type's fix-up carry every reference along.
#include "editing/modify/mod_renumber.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/msg/message_ask.h"
#include "platform/win/win.h"

namespace {

// Gives listed records new IDs in three stages: plan, move, carry references. Renum_Run works out
// every new ID before it touches the model, copies the records to a scratch set, deletes the
// originals, stores the old-to-new map and writes the records back. The type's fix-up then reads
// that map through the helpers that rewrite ID fields or move keyed records, so the map must live
// until the fix-up returns. Options, map set and scratch set are shared state, so only one
// renumbering can run at a time.
constexpr int32_t MSG_OFFSET_OUT_OF_RANGE = 11033;
constexpr int32_t MSG_RENUMBER_FAILED = 11034;
constexpr int32_t MSG_OFFSET_ID_TAKEN = 11032;
constexpr int32_t MSG_VERIFY_PAIR = 20798;
constexpr int32_t MSG_ASK_PROCEED = 15035;
constexpr int32_t MSG_FLAGS_ERROR = 0x140;

// The options hold meaning for others only while running is set; Renum_Options answers nullptr
// otherwise. Every exit of Renum_Run after setting the flag must clear it.
struct RenumberState {
    RenumberOptions options{};
    bool running = false;
    int32_t failAfter = -1;  // tests: write-backs before the injected failure
};
RenumberState g_renum;

std::vector<uint8_t> RecordBufferOf(int32_t type)
{
    const int32_t size = Db_RecordSize(type);
    // A type without a positive record size still gets four bytes, so data() points at real
    // storage.
    return std::vector<uint8_t>(static_cast<size_t>(size > 0 ? size : 4), 0);
}

bool ReadRecordBytes(int32_t type, int32_t set, int32_t id, std::vector<uint8_t>* buf)
{
    return Db_ReadBytes(type, id, buf->data(), DB_ALL_RECORD, set);
}

bool WriteRecord(int32_t type, int32_t set, int32_t id, std::vector<uint8_t>* buf)
{
    return Db_WriteBytes(type, id, buf->data(), DB_ALL_RECORD, set);
}

void DeleteRenumberedRecord(int32_t type, int32_t set, int32_t id) { Db_Delete(type, id, set); }

// The new ID of old, or 0 when the map does not name it.
int32_t MappedId(int32_t old)
{
    // Callers read 0 as "leave this field alone". That is unambiguous because Renum_Run hands out
    // no new ID below 1.
    if (Id_IsNone(old)) return 0;
    IdOrderRecord r{};
    if (!Db_Read(old, &r, RENUM_MAP_SET)) return 0;
    return r.entry;
}

template <typename F> void ForEachUsedSet(int32_t type, int32_t firstSet, int32_t lastSet, F f)
{
    for (int32_t s = Db_NextSet(0, type, DB_SEEK_AT_OR_AFTER, firstSet < 1 ? 1 : firstSet); !Id_IsNone(s);
         s = Db_NextSet(0, type, DB_SEEK_NEXT, s)) {
        // A lastSet of 0 or less means no upper limit. The sets come in ascending order, so the
        // first one past the limit ends the walk.
        if (lastSet > 0 && s > lastSet) break;
        if (s == RENUM_SCRATCH_SET) continue;
        f(s);
    }
}

template <typename F> void ForEachRenumberId(int32_t type, int32_t set, F f)
{
    for (int32_t id : Db_Ids(type, set)) f(id);
}

// Old IDs of the map in ascending order.
std::vector<int32_t> MapOldIds()
{
    std::vector<int32_t> ids;
    ForEachRenumberId(DBT_ID_ORDER, RENUM_MAP_SET, [&](int32_t id) { ids.push_back(id); });
    return ids;
}

// The count is of writes already done: a limit of 2 lets two records through and fails the third,
// and 0 fails the first.
bool WriteBackFails(int32_t written) { return g_renum.failAfter >= 0 && written >= g_renum.failAfter; }

// Puts the records of the scratch set back under their old IDs after a failed write-back; the
// records already written under new IDs are removed first.
void UndoWriteBack(int32_t type, const std::vector<int32_t>& newIds, size_t written)
{
    // Deleting must precede restoring, because a new ID can also be an old one. With 1 to 2 and 2
    // to 3, deleting 2 after the restore would remove the original record 2.
    for (size_t i = 0; i < written; ++i) DeleteRenumberedRecord(type, SET_MAIN, newIds[i]);
    Renum_RestoreFromScratch(type, SET_MAIN, RENUM_SCRATCH_SET);
}

// Setting the listed records aside moves the type's active ID off a listed one: it ends at the
// active record's new ID, or where it was when nothing changed.
void SetActiveId(int32_t type, int32_t id)
{
    ModelHeader* h = Db_Header();
    if (h == nullptr || type < 0 || type >= MODEL_HEADER_TYPES || id == 0 || h->activeId[type] == id) return;
    h->activeId[type] = id;
}

// The order in which the selection's ranges (range list listSet) named the IDs, as an entry-order
// list in a free set; 0 when the list has no ranges (a caller's bit list keeps the ID order).
int32_t SelectionEntryOrder(int32_t type, int32_t listSet)
{
    if (Id_IsNone(Db_NextId(0, DBT_ID_RANGES, DB_SEEK_AT_OR_AFTER, listSet, 1, 1))) return 0;
    // The search starts above the map's set, so the temporary list never takes the set that the
    // renumbering clears and fills later. The caller deletes the returned set.
    const int32_t set = Db_NextSet(1, DBT_ID_ORDER, DB_SEEK_AT_OR_AFTER, RENUM_MAP_SET + 1);
    if (Id_IsNone(set)) return 0;
    if (!IdList_EvalRanges(type, DBT_ID_RANGES, listSet, set, nullptr)) {
        Db_DeleteSet(DBT_ID_ORDER, set);
        return 0;
    }
    return set;
}

}  // namespace

const RenumberOptions* Renum_Options() { return g_renum.running ? &g_renum.options : nullptr; }

void Renum_FailWriteBackAfter(int32_t writes) { g_renum.failAfter = writes; }

void Mod_RenumberReset() { g_renum = RenumberState{}; }

bool Renum_RestoreFromScratch(int32_t type, int32_t set, int32_t scratchSet)
{
    std::vector<uint8_t> buf = RecordBufferOf(type);
    bool ok = true;
    // A failed record does not stop the walk, so as many as possible come back. The scratch set is
    // deleted only after complete success, since it may otherwise hold the last copy of a record.
    ForEachRenumberId(type, scratchSet, [&](int32_t id) {
        if (!ReadRecordBytes(type, scratchSet, id, &buf) || !WriteRecord(type, set, id, &buf)) ok = false;
    });
    if (ok) Db_DeleteSet(type, scratchSet);
    return ok;
}

bool Renum_Run(const RenumberOptions* options, RenumberFixup fixup, int32_t listSet)
{
    // Works on a copy, so the adjustments below do not reach the caller's block and the fix-ups
    // can read the adjusted options through Renum_Options.
    g_renum.options = *options;
    RenumberOptions& o = g_renum.options;
    const int32_t entityType = o.entityType;
    const int32_t startId = o.startId;
    if (o.increment < 1) o.increment = 1;
    if (o.constantOffset) {  // an offset keeps the ID order
        o.sortMethod = RENUM_SORT_ORIGINAL_ID;
        o.ascending = 1;
    }
    // Noted before any record is deleted, so that both the success path and the failure paths can
    // set the right active ID afterwards.
    o.activeId = 0;
    if (Db_Header() != nullptr && entityType >= 0 && entityType < MODEL_HEADER_TYPES)
        o.activeId = Db_Header()->activeId[entityType];

    // The listed IDs that exist, ascending.
    std::vector<int32_t> oldIds;
    // The ascending order matters later: front() is the lowest ID and binary_search tests whether
    // an ID is listed.
    for (int32_t id = IdList_Next(DBT_ID_BITS, listSet, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, listSet, id))
        if (Db_RecordExists(entityType, SET_MAIN, id)) oldIds.push_back(id);
    if (oldIds.empty()) return true;
    // With start 100 and lowest listed ID 7 the offset is 93, so ID 12 would become 105.
    const long offset = static_cast<long>(startId) - oldIds.front();

    // The order in which the new IDs are handed out.
    std::vector<int32_t> order = oldIds;
    if (o.sortMethod != RENUM_SORT_ORIGINAL_ID) {
        std::vector<std::pair<double, int32_t>> keyed;
        keyed.reserve(order.size());
        const int32_t entryOrder = o.sortMethod == RENUM_SORT_SELECTION ? SelectionEntryOrder(entityType, listSet) : 0;
        for (int32_t id : order)
            keyed.emplace_back(entryOrder > 0 ? IdList_OrderOf(entryOrder, id) : Renum_SortKey(&o, id), id);
        if (entryOrder > 0) Db_DeleteSet(DBT_ID_ORDER, entryOrder);
        // Pairs compare by key and then by ID, so equal keys fall in ID order. Keys 2, 1, 1 for
        // IDs 10, 11, 12 give 11, 12, 10; descending order reverses that whole sequence, ties
        // included.
        std::stable_sort(keyed.begin(), keyed.end());
        for (size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].second;
    }
    if (!o.ascending) std::reverse(order.begin(), order.end());

    // New IDs, worked out before anything changes so that every refusal leaves the model as it was.
    std::vector<int32_t> newIds;
    newIds.reserve(order.size());
    if (o.constantOffset) {
        for (int32_t id : order) {
            const long to = id + offset;
            if (to < 1 || to > ID_MAX) {
                Msg_Print(MSG_FLAGS_ERROR, MSG_OFFSET_OUT_OF_RANGE, offset);
                return false;
            }
            const int32_t to32 = static_cast<int32_t>(to);
            // A target that is itself listed is no clash, since all listed records leave the main
            // set before any is written back. Moving 5 and 6 up by 1 may therefore use 6.
            if (!std::binary_search(oldIds.begin(), oldIds.end(), to32) &&
                Db_RecordExists(entityType, SET_MAIN, to32)) {
                Msg_Print(MSG_FLAGS_ERROR, MSG_OFFSET_ID_TAKEN, offset, Shell_EntityTypeName(entityType),
                          static_cast<long>(to32));
                return false;
            }
            newIds.push_back(to32);
        }
    } else {
        // The first free ID at or after the previous one plus the increment, the listed IDs
        // counting as free.
        int64_t next = Id_IsNone(startId) || startId < 1 ? ID_MAX + int64_t{1} : startId;
        for (size_t i = 0; i < order.size(); ++i) {
            // Listed 5 and 8, start 6, unlisted records at 6 and 7: both are skipped, 5 becomes 8
            // because 8 is listed, and 8 becomes 9 if that is free.
            while (next <= ID_MAX) {
                const int32_t n = static_cast<int32_t>(next);
                if (std::binary_search(oldIds.begin(), oldIds.end(), n) || !Db_RecordExists(entityType, SET_MAIN, n))
                    break;
                next += o.increment;
            }
            if (next > ID_MAX) {
                Msg_Print(MSG_FLAGS_ERROR, MSG_OFFSET_OUT_OF_RANGE, offset);
                return false;
            }
            newIds.push_back(static_cast<int32_t>(next));
            next += o.increment;
        }
    }

    if (o.verify) {
        const char* name = Shell_EntityTypeName(entityType);
        for (size_t i = 0; i < order.size(); ++i)
            Msg_Print(0, MSG_VERIFY_PAIR, name, static_cast<long>(order[i]), name, static_cast<long>(newIds[i]));
        // Still before the first change, so declining needs no undo.
        if (Msg_Ask(MB_YESNO | MB_ICONQUESTION, MSG_ASK_PROCEED, name) != 1) return true;
    }

    g_renum.running = true;
    std::vector<uint8_t> buf = RecordBufferOf(entityType);

    // Set the records aside.
    Db_DeleteSet(entityType, RENUM_SCRATCH_SET);
    // All copies are made before the first deletion, so a failure in this loop only has to drop
    // the scratch set.
    for (int32_t id : oldIds) {
        if (!ReadRecordBytes(entityType, SET_MAIN, id, &buf) || !WriteRecord(entityType, RENUM_SCRATCH_SET, id, &buf)) {
            Db_DeleteSet(entityType, RENUM_SCRATCH_SET);
            g_renum.running = false;
            return false;
        }
    }
    // The old IDs must be vacated before the write-back; otherwise swapping 5 and 6 would have one
    // record overwrite the other.
    for (int32_t id : oldIds) DeleteRenumberedRecord(entityType, SET_MAIN, id);

    // The map old -> new.
    Db_DeleteSet(DBT_ID_ORDER, RENUM_MAP_SET);
    for (size_t i = 0; i < order.size(); ++i) {
        IdOrderRecord r{};
        r.entry = newIds[i];
        r.present = 1;
        int32_t key = order[i];
        if (!Db_Write(key, &r, RENUM_MAP_SET)) {
            Db_DeleteSet(DBT_ID_ORDER, RENUM_MAP_SET);
            // Nothing has been written under a new ID yet, so restoring the old records is enough
            // and UndoWriteBack is not needed.
            Renum_RestoreFromScratch(entityType, SET_MAIN, RENUM_SCRATCH_SET);
            SetActiveId(entityType, o.activeId);
            Msg_Print(MSG_FLAGS_ERROR, MSG_RENUMBER_FAILED, Shell_EntityTypeName(entityType));
            g_renum.running = false;
            return false;
        }
    }

    // Write back under the new IDs; a failure puts every record back where it was.
    for (size_t i = 0; i < order.size(); ++i) {
        // Here i equals the number of records already written, which is what both the test limit
        // and UndoWriteBack expect.
        const bool ok = !WriteBackFails(static_cast<int32_t>(i)) &&
                        ReadRecordBytes(entityType, RENUM_SCRATCH_SET, order[i], &buf) &&
                        WriteRecord(entityType, SET_MAIN, newIds[i], &buf);
        if (!ok) {
            UndoWriteBack(entityType, newIds, i);
            SetActiveId(entityType, o.activeId);
            Db_DeleteSet(DBT_ID_ORDER, RENUM_MAP_SET);
            Msg_Print(MSG_FLAGS_ERROR, MSG_RENUMBER_FAILED, Shell_EntityTypeName(entityType));
            g_renum.running = false;
            return false;
        }
    }
    Db_DeleteSet(entityType, RENUM_SCRATCH_SET);
    {
        int32_t active = o.activeId;
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] == active) {
                active = newIds[i];
                // Stopping at the first match keeps the active ID from being mapped twice: with 5
                // to 6 and 6 to 7, an active 5 must end at 6.
                break;
            }
        SetActiveId(entityType, active);
    }

    // Runs once the records stand under their new IDs, and before the map is deleted and running
    // cleared, since the fix-ups depend on both.
    if (fixup != nullptr) fixup();
    Db_DeleteSet(DBT_ID_ORDER, RENUM_MAP_SET);
    g_renum.running = false;
    return true;
}

void Renum_MapIdFields(int32_t type, int32_t firstSet, int32_t lastSet, int32_t field, int32_t count, int32_t selector,
                       int32_t low, int32_t high)
{
    std::vector<uint8_t> buf = RecordBufferOf(type);
    const size_t size = buf.size();
    // The whole run of fields must fit the record: four fields at offset 8 need at least 24 bytes,
    // or nothing is touched.
    if (field < 0 || static_cast<size_t>(field) + 4u * static_cast<size_t>(count) > size) return;
    ForEachUsedSet(type, firstSet, lastSet, [&](int32_t set) {
        ForEachRenumberId(type, set, [&](int32_t id) {
            if (!ReadRecordBytes(type, set, id, &buf)) return;
            // A selector whose four bytes do not fit in the record filters nothing, just like a
            // negative one.
            if (selector >= 0 && static_cast<size_t>(selector) + 4u <= size) {
                int32_t v;
                std::memcpy(&v, buf.data() + selector, 4);
                if (v < low || v > high) return;
            }
            bool changed = false;
            for (int32_t k = 0; k < count; ++k) {
                int32_t v;
                std::memcpy(&v, buf.data() + field + 4 * k, 4);
                // Each field is looked up once by its stored value, so swapped IDs are not mapped
                // back. Fields the map does not name keep their value.
                const int32_t to = MappedId(v);
                if (to == 0) continue;
                std::memcpy(buf.data() + field + 4 * k, &to, 4);
                changed = true;
            }
            if (changed) WriteRecord(type, set, id, &buf);
        });
    });
}

void Renum_MoveKeyedRecords(int32_t type)
{
    const std::vector<int32_t> oldIds = MapOldIds();
    if (oldIds.empty()) return;
    std::vector<uint8_t> buf = RecordBufferOf(type);
    std::vector<int32_t> sets;
    // The sets are collected first, because the loop below creates and deletes scratch sets of the
    // same type, which a live walk could visit.
    ForEachUsedSet(type, 1, 0, [&](int32_t s) { sets.push_back(s); });
    for (int32_t set : sets) {
        const int32_t scratch = Db_NextSet(1, type, DB_SEEK_AT_OR_AFTER, 1);
        if (Id_IsNone(scratch)) return;
        std::vector<int32_t> moved;
        bool ok = true;
        for (int32_t old : oldIds) {
            // An old ID without a record in this set is normal and is skipped.
            if (!ReadRecordBytes(type, set, old, &buf)) continue;
            if (!WriteRecord(type, scratch, old, &buf)) {
                ok = false;
                break;
            }
            moved.push_back(old);
        }
        if (!ok) {  // leave this set as it was
            Db_DeleteSet(type, scratch);
            continue;
        }
        // All old keys are cleared before any new one is written, so records whose keys swap or
        // chain, such as 5 to 6 and 6 to 7, do not overwrite each other.
        for (int32_t old : moved) DeleteRenumberedRecord(type, set, old);
        for (int32_t old : moved)
            if (ReadRecordBytes(type, scratch, old, &buf)) WriteRecord(type, set, MappedId(old), &buf);
        Db_DeleteSet(type, scratch);
    }
}

namespace {

bool (*s_renumberDialog)(HWND owner, int32_t entityType, RenumberFixup fixup) = nullptr;

}  // namespace

void Mod_SetRenumberDialog(bool (*dialog)(HWND owner, int32_t entityType, RenumberFixup fixup))
{
    s_renumberDialog = dialog;
}

RenumberFixup Renum_FixupOf(int32_t entityType)
{
    // A type that falls to nullptr can still be renumbered; Renum_Run then skips the step that
    // carries references.
    switch (entityType) {
    case DBT_CSYS: return Renum_FixCsysRefs;
    case DBT_NODE: return Renum_FixNodeRefs;
    case DBT_ELEMENT: return Renum_FixElementRefs;
    case DBT_MATERIAL: return Renum_FixMaterialRefs;
    case DBT_PROPERTY: return Renum_FixPropertyRefs;
    case DBT_LOAD_SET: return Renum_FixLoadSetRefs;
    case DBT_CONSTRAINT_SET: return Renum_FixConstraintSetRefs;
    case DBT_GROUP: return Renum_FixGroupRefs;
    case DBT_OUTPUT_SET: return Renum_FixOutputSetRefs;
    default: return nullptr;
    }
}

bool Mod_RenumberCmd(HWND owner, int32_t entityType, RenumberFixup fixup, int32_t listSet, int32_t startId)
{
    // A caller's list runs without questions: the zeroed options mean original ID order, no
    // constant offset and no verification.
    if (listSet > 0) {
        RenumberOptions o{};
        o.entityType = entityType;
        o.startId = startId;
        o.increment = 1;
        o.ascending = 1;
        return Renum_Run(&o, fixup, listSet);
    }
    // Without the commands there is no one to ask.
    return s_renumberDialog != nullptr && s_renumberDialog(owner, entityType, fixup);
}
