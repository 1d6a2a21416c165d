// ID lists: selections of IDs of one entity type kept as records of the model database, named by
// (record type, set). Bit sets with exclusion marks, range lists, entry-order lists, sequences,
// sort lists and ID tables, and the conversions between them. Owns only the sort's test switch.
#pragma once
#include <cstdint>

#include "core/lists/id_list_records.h"

// Record numbers 1 .. 6250000 of a bit set cover the IDs 0 .. 99999999.
constexpr int32_t IDBITS_LAST_RECORD = 6250000;
// The reservation marker: bit 0x8000 of the member word of this record.
constexpr int32_t IDBITS_RESERVE_RECORD = 99999999;

// The record store that the bit sets read and write: read, write, delete and the next used ID
// (mode and step as Db_NextId), and the deletion of a set. None installed: the model database.
struct ListStore {
    bool (*read)(int32_t type, int32_t set, int32_t id, void* buf, int32_t len);
    bool (*write)(int32_t type, int32_t set, int32_t id, const void* buf, int32_t len);
    bool (*remove)(int32_t type, int32_t set, int32_t id);
    int32_t (*nextId)(int32_t free, int32_t type, int32_t mode, int32_t set, int32_t id, int32_t step);
    bool (*deleteSet)(int32_t type, int32_t set);
};
void Lists_SetStore(const ListStore* store);  // nullptr: back to the model database

// ---- bit sets (DBT_ID_BITS or DBT_GROUP_LIST) ----
bool IdList_Add(int32_t type, int32_t set, int32_t id);
bool IdList_Exclude(int32_t type, int32_t set, int32_t id);
bool IdList_Remove(int32_t type, int32_t set, int32_t id);
bool IdList_Contains(int32_t type, int32_t set, int32_t id);
int32_t IdList_Next(int32_t type, int32_t set, int32_t after);  // after -1 starts; ID_NONE_UP at the end
bool IdList_Reserve(int32_t type, int32_t set);
bool IdList_AddList(int32_t type, int32_t source, int32_t destination);
bool IdList_Assign(int32_t type, int32_t source, int32_t destination);
int32_t IdList_FirstCommon(int32_t type, int32_t listA, int32_t listB);  // 0 when none
bool IdList_Subtract(int32_t type, int32_t list, int32_t removeList);
bool IdList_AddAllOfType(int32_t type, int32_t set, int32_t entityType);
int32_t IdList_Count(int32_t type, int32_t set, int32_t nameType, bool print);

// ---- range lists (DBT_ID_RANGES or DBT_GROUP_RULE) ----
bool IdList_Append(int32_t type, int32_t set, int32_t* id, const IdRangeRecord* record);
bool IdList_ToRanges(int32_t bitsType, int32_t bitsSet, int32_t rangeType, int32_t rangeSet, int16_t mode);
bool IdList_ToSignedRanges(int32_t bitsType, int32_t bitsSet, int32_t rangeType, int32_t rangeSet);
bool IdList_ClearRangeMarks(int32_t type, int32_t set);
// csys0Slot: an optional 16-byte IdOrderRecord of the caller that stands for coordinate system 0.
bool IdList_EvalRanges(int32_t entityType, int32_t rangeType, int32_t rangeSet, int32_t orderSet,
                       IdOrderRecord* csys0Slot);
bool IdList_RangesToOrder(int32_t entityType, int32_t rangeType, int32_t rangeSet, int32_t orderSet,
                          int32_t scratchSet);
bool IdList_RangesToSequence(int32_t entityType, int32_t rangeType, int32_t rangeSet, int32_t sequenceSet,
                             int32_t scratchSet);

// ---- entry-order lists (DBT_ID_ORDER) ----
int32_t IdList_OrderOf(int32_t orderSet, int32_t entityId);  // ID_NONE_UP when absent or excluded
bool IdList_OrderToBits(int32_t orderSet, int32_t bitsType, int32_t bitsSet, bool clearFirst);
bool IdList_BitsToOrder(int32_t orderSet, int32_t bitsType, int32_t bitsSet);

// ---- sort lists (DBT_ID_SORT, or another type of the same form) ----
// The sort block: slot i (1 .. count) holds entry i's 28 bytes at byte 32 i.
struct IdSortBlock {
    int32_t count;
    uint8_t* slots;
};
bool IdList_ToSortList(int32_t sortType, int32_t bitsType, int32_t bitsSet, int32_t sortSet);
bool IdList_SetKeysInt(int32_t type, int32_t set, int32_t entry, int32_t key1, int32_t key2);
bool IdList_SetKeysReal(int32_t type, int32_t set, int32_t entry, float key1, float key2);
bool IdList_SetKeysMixed(int32_t type, int32_t set, int32_t entry, int32_t key1, float key2);
int32_t IdList_NextSortEntry(int32_t type, int32_t set, int32_t* entry, bool forward);
int32_t IdList_NextSortEntryKeys(int32_t type, int32_t set, int32_t* entry, void* key1, void* key2, bool forward);
// block (may be null) is set to null first; after an in-memory sort without freeBlock it holds the
// sort block, which the caller releases with IdList_FreeSortBlock.
void IdList_Sort(int32_t type, int32_t set, bool bySecondKey, bool key1Real, bool key2Real, bool freeBlock,
                 IdSortBlock** block);
void IdList_FreeSortBlock(IdSortBlock* block);

// ---- ID tables (DBT_ID_TABLE) ----
bool IdList_NodeRangesToTable(int32_t rangeType, int32_t rangeSet, int32_t tableSet, double factor,
                              const uint8_t dofFlags[6]);
bool IdList_TableToRanges(int32_t tableSet, int32_t rangeType, int32_t rangeSet);
bool IdList_TableToBits(int32_t tableSet, int32_t bitsType, int32_t bitsSet, bool clearFirst);

// Tests: make IdList_Sort work on the database records in place, as when memory runs out.
void IdList_SetSortInPlace(bool on);
void IdList_Reset();
