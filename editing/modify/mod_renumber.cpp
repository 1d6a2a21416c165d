// Renumbering of a caller's list: set the records aside, map old to new IDs, write them back
// under the new IDs and let the type's fix-up carry every reference along.
#include "editing/modify/mod_renumber.h"

#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/shell.h"

namespace {

constexpr int32_t MSG_OFFSET_OUT_OF_RANGE = 11033;
constexpr int32_t MSG_RENUMBER_FAILED = 11034;
constexpr int32_t MSG_FLAGS_ERROR = 0x140;

struct RenumberState {
    RenumberOptions options{};
    bool running = false;
    int32_t failAfter = -1;   // tests: write-backs before the injected failure
};
RenumberState g_renum;

std::vector<uint8_t> RecordBuffer(int32_t type)
{
    const int32_t size = Db_RecordSize(type);
    return std::vector<uint8_t>(static_cast<size_t>(size > 0 ? size : 4), 0);
}

bool ReadRecord(int32_t type, int32_t set, int32_t id, std::vector<uint8_t>* buf)
{
    return Db_AccessRecord(DB_OP_READ, type, DB_SEEK_NONE, set, &id, buf->data(), DB_ALL_RECORD);
}

bool WriteRecord(int32_t type, int32_t set, int32_t id, std::vector<uint8_t>* buf)
{
    return Db_AccessRecord(DB_OP_WRITE, type, DB_SEEK_NONE, set, &id, buf->data(), DB_ALL_RECORD);
}

void DeleteRecord(int32_t type, int32_t set, int32_t id)
{
    Db_AccessRecord(DB_OP_DELETE, type, DB_SEEK_NONE, set, &id, nullptr, DB_ALL_RECORD);
}

// The new ID of old, or 0 when the map does not name it.
int32_t MappedId(int32_t old)
{
    if (Id_IsNone(old)) return 0;
    IdOrderRecord r{};
    if (!Db_AccessRecord(DB_OP_READ, DBT_ID_ORDER, DB_SEEK_NONE, RENUM_MAP_SET, &old, &r, DB_ALL_RECORD)) return 0;
    return r.entry;
}

template <typename F>
void ForEachUsedSet(int32_t type, int32_t firstSet, int32_t lastSet, F f)
{
    for (int32_t s = Db_NextSet(0, type, DB_SEEK_AT_OR_AFTER, firstSet < 1 ? 1 : firstSet); !Id_IsNone(s);
         s = Db_NextSet(0, type, DB_SEEK_NEXT, s)) {
        if (lastSet > 0 && s > lastSet) break;
        if (s == RENUM_SCRATCH_SET) continue;
        f(s);
    }
}

template <typename F>
void ForEachId(int32_t type, int32_t set, F f)
{
    for (int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, 1, 1); !Id_IsNone(id);
         id = Db_NextId(0, type, DB_SEEK_NEXT, set, id, 1))
        f(id);
}

// Old IDs of the map in ascending order.
std::vector<int32_t> MapOldIds()
{
    std::vector<int32_t> ids;
    ForEachId(DBT_ID_ORDER, RENUM_MAP_SET, [&](int32_t id) { ids.push_back(id); });
    return ids;
}

bool WriteBackFails(int32_t written)
{
    return g_renum.failAfter >= 0 && written >= g_renum.failAfter;
}

// Puts the records of the scratch set back under their old IDs after a failed write-back; the
// records already written under new IDs are removed first.
void UndoWriteBack(int32_t type, const std::vector<int32_t>& newIds, size_t written)
{
    for (size_t i = 0; i < written; ++i) DeleteRecord(type, SET_MAIN, newIds[i]);
    Renum_RestoreFromScratch(type, SET_MAIN, RENUM_SCRATCH_SET);
}

}  // namespace

const RenumberOptions* Renum_Options()
{
    return g_renum.running ? &g_renum.options : nullptr;
}

void Renum_FailWriteBackAfter(int32_t writes)
{
    g_renum.failAfter = writes;
}

void Mod_RenumberReset()
{
    g_renum = RenumberState{};
}

bool Renum_RestoreFromScratch(int32_t type, int32_t set, int32_t scratchSet)
{
    std::vector<uint8_t> buf = RecordBuffer(type);
    bool ok = true;
    ForEachId(type, scratchSet, [&](int32_t id) {
        if (!ReadRecord(type, scratchSet, id, &buf) || !WriteRecord(type, set, id, &buf)) ok = false;
    });
    if (ok) Db_DeleteSet(type, scratchSet);
    return ok;
}

bool Mod_RenumberCmd(void*, int32_t entityType, RenumberFixup fixup, int32_t listSet, int32_t startId)
{
    if (listSet <= 0) return false;
    g_renum.options = RenumberOptions{};
    RenumberOptions& o = g_renum.options;
    o.entityType = entityType;
    o.startId = startId;
    o.increment = 1;
    o.ascending = 1;
    if (Db_Header() != nullptr && entityType >= 0 && entityType < MODEL_HEADER_TYPES)
        o.activeId = Db_Header()->activeId[entityType];

    // The listed IDs that exist, ascending (sort by original ID).
    std::vector<int32_t> oldIds;
    for (int32_t id = IdList_Next(DBT_ID_BITS, listSet, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, listSet, id))
        if (Db_RecordExists(entityType, SET_MAIN, id)) oldIds.push_back(id);
    if (oldIds.empty()) return true;
    if (Id_IsNone(startId)) {
        Msg_Print(MSG_FLAGS_ERROR, MSG_OFFSET_OUT_OF_RANGE, static_cast<long>(startId) - oldIds.front());
        return false;
    }

    // New IDs: the first free ID at or after the previous one, the listed IDs counting as free.
    // Worked out before anything changes so that a list that would pass the last ID changes nothing.
    std::vector<int32_t> newIds;
    newIds.reserve(oldIds.size());
    {
        size_t listed = 0;   // oldIds is ascending: advance a cursor instead of searching
        int64_t next = startId;
        for (size_t i = 0; i < oldIds.size(); ++i) {
            while (next <= ID_MAX) {
                while (listed < oldIds.size() && oldIds[listed] < next) ++listed;
                const bool isListed = listed < oldIds.size() && oldIds[listed] == next;
                if (isListed || !Db_RecordExists(entityType, SET_MAIN, static_cast<int32_t>(next))) break;
                ++next;
            }
            if (next > ID_MAX) {
                Msg_Print(MSG_FLAGS_ERROR, MSG_OFFSET_OUT_OF_RANGE, static_cast<long>(startId) - oldIds.front());
                return false;
            }
            newIds.push_back(static_cast<int32_t>(next));
            next += o.increment;
        }
    }

    g_renum.running = true;
    std::vector<uint8_t> buf = RecordBuffer(entityType);

    // Set the records aside.
    Db_DeleteSet(entityType, RENUM_SCRATCH_SET);
    for (int32_t id : oldIds) {
        if (!ReadRecord(entityType, SET_MAIN, id, &buf) || !WriteRecord(entityType, RENUM_SCRATCH_SET, id, &buf)) {
            Db_DeleteSet(entityType, RENUM_SCRATCH_SET);
            g_renum.running = false;
            return false;
        }
    }
    for (int32_t id : oldIds) DeleteRecord(entityType, SET_MAIN, id);

    // The map old -> new.
    Db_DeleteSet(DBT_ID_ORDER, RENUM_MAP_SET);
    for (size_t i = 0; i < oldIds.size(); ++i) {
        IdOrderRecord r{};
        r.entry = newIds[i];
        r.present = 1;
        int32_t key = oldIds[i];
        if (!Db_AccessRecord(DB_OP_WRITE, DBT_ID_ORDER, DB_SEEK_NONE, RENUM_MAP_SET, &key, &r, DB_ALL_RECORD)) {
            Db_DeleteSet(DBT_ID_ORDER, RENUM_MAP_SET);
            Renum_RestoreFromScratch(entityType, SET_MAIN, RENUM_SCRATCH_SET);
            Msg_Print(MSG_FLAGS_ERROR, MSG_RENUMBER_FAILED, Shell_EntityTypeName(entityType));
            g_renum.running = false;
            return false;
        }
    }

    // Write back under the new IDs; a failure puts every record back where it was.
    for (size_t i = 0; i < oldIds.size(); ++i) {
        const bool ok = !WriteBackFails(static_cast<int32_t>(i)) &&
                        ReadRecord(entityType, RENUM_SCRATCH_SET, oldIds[i], &buf) &&
                        WriteRecord(entityType, SET_MAIN, newIds[i], &buf);
        if (!ok) {
            UndoWriteBack(entityType, newIds, i);
            Db_DeleteSet(DBT_ID_ORDER, RENUM_MAP_SET);
            Msg_Print(MSG_FLAGS_ERROR, MSG_RENUMBER_FAILED, Shell_EntityTypeName(entityType));
            g_renum.running = false;
            return false;
        }
    }
    Db_DeleteSet(entityType, RENUM_SCRATCH_SET);

    if (fixup != nullptr) fixup();
    Db_DeleteSet(DBT_ID_ORDER, RENUM_MAP_SET);
    g_renum.running = false;
    return true;
}

void Renum_MapIdFields(int32_t type, int32_t firstSet, int32_t lastSet, int32_t field, int32_t count,
                       int32_t selector, int32_t low, int32_t high)
{
    std::vector<uint8_t> buf = RecordBuffer(type);
    const size_t size = buf.size();
    if (field < 0 || static_cast<size_t>(field) + 4u * static_cast<size_t>(count) > size) return;
    ForEachUsedSet(type, firstSet, lastSet, [&](int32_t set) {
        ForEachId(type, set, [&](int32_t id) {
            if (!ReadRecord(type, set, id, &buf)) return;
            if (selector >= 0 && static_cast<size_t>(selector) + 4u <= size) {
                int32_t v;
                std::memcpy(&v, buf.data() + selector, 4);
                if (v < low || v > high) return;
            }
            bool changed = false;
            for (int32_t k = 0; k < count; ++k) {
                int32_t v;
                std::memcpy(&v, buf.data() + field + 4 * k, 4);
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
    std::vector<uint8_t> buf = RecordBuffer(type);
    std::vector<int32_t> sets;
    ForEachUsedSet(type, 1, 0, [&](int32_t s) { sets.push_back(s); });
    for (int32_t set : sets) {
        const int32_t scratch = Db_NextSet(1, type, DB_SEEK_AT_OR_AFTER, 1);
        if (Id_IsNone(scratch)) return;
        std::vector<int32_t> moved;
        bool ok = true;
        for (int32_t old : oldIds) {
            if (!ReadRecord(type, set, old, &buf)) continue;
            if (!WriteRecord(type, scratch, old, &buf)) { ok = false; break; }
            moved.push_back(old);
        }
        if (!ok) {   // leave this set as it was
            Db_DeleteSet(type, scratch);
            continue;
        }
        for (int32_t old : moved) DeleteRecord(type, set, old);
        for (int32_t old : moved)
            if (ReadRecord(type, scratch, old, &buf)) WriteRecord(type, set, MappedId(old), &buf);
        Db_DeleteSet(type, scratch);
    }
}
