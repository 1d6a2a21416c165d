// Bit-set ID lists: 16 IDs per 4-byte record, a member word and an exclusion word.
#include <bit>
#include <cstring>

#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/lists/id_list.h"
#include "core/lists/lists_internal.h"
#include "core/msg/msg_common.h"

namespace {

// Stores a set of IDs as two 16-bit words per record, one for members and one for exclusion marks,
// and walks, merges and counts such sets. ID 35 lies in record 35 / 16 + 1 = 3 at position 3, so
// its bit is 0x8000 >> 3 = 0x1000. Single-ID calls read the record, change a bit and write it
// back, while merging and counting handle a whole record at a time. An exclusion mark outranks a
// later add and stays until the set is counted or deleted.
inline int32_t RecordOf(int32_t id) { return id / 16 + 1; }
inline uint16_t BitOf(int32_t id) { return static_cast<uint16_t>(0x8000u >> (id % 16)); }
inline bool IsBitListId(int32_t id) { return id >= 0 && id <= ID_MAX; }

bool ReadBits(int32_t type, int32_t set, int32_t k, IdBitsRecord* rec)
{
    // Zeroed first because IdList_Add, IdList_Exclude and others ignore the result and start from
    // an empty record when none is stored.
    memset(rec, 0, sizeof *rec);
    return Lists_Read(type, set, k, rec, sizeof *rec);
}

// Writes the record, or deletes it when both words are zero.
bool StoreBits(int32_t type, int32_t set, int32_t k, const IdBitsRecord& rec)
{
    if (rec.member == 0 && rec.exclude == 0) {
        Lists_Delete(type, set, k);
        return true;
    }
    return Lists_Write(type, set, k, &rec, sizeof rec);
}

}  // namespace

void Lists_TypeName(int32_t type, char out[LISTS_TYPE_NAME_CHARS])
{
    static const struct {
        int32_t type;
        int32_t str;
    } kNames[] = {
        {3, 20005},  {4, 20006},  {5, 20007},  {6, 20008},  {7, 20009},  {8, 20010},  {9, 20011},
        {10, 20012}, {11, 20013}, {12, 20014}, {13, 20015}, {14, 20015}, {15, 20375}, {16, 20376},
        {17, 20016}, {18, 20017}, {19, 20017}, {20, 20271}, {21, 20018}, {22, 20019}, {24, 20020},
        {25, 20440}, {26, 20441}, {27, 20021}, {28, 20022}, {29, 20023}, {30, 20024}, {31, 20025},
        {32, 20839}, {33, 21163}, {35, 21356}, {39, 22021}, {53, 22038}, {58, 22436},
    };
    // A type that is not in the table leaves the name empty.
    out[0] = '\0';
    for (const auto& n : kNames) {
        if (n.type == type) {
            Msg_LoadString(n.str, out, LISTS_TYPE_NAME_CHARS);
            return;
        }
    }
}

// True means that nothing failed, not that the ID is now a member: an excluded ID also gives true.
bool IdList_Add(int32_t type, int32_t set, int32_t id)
{
    if (!IsBitListId(id)) return false;
    int32_t k = RecordOf(id);
    IdBitsRecord rec;
    ReadBits(type, set, k, &rec);
    uint16_t bit = BitOf(id);
    if (rec.exclude & bit) return true;  // an exclusion mark keeps it out
    if (rec.member & bit) return true;
    rec.member |= bit;
    return Lists_Write(type, set, k, &rec, sizeof rec);
}

// Drops the ID and also blocks it. With ID 1 a member, member 0x4000 becomes 0 and exclude becomes
// 0x4000, so a later IdList_Add of 1 changes nothing.
bool IdList_Exclude(int32_t type, int32_t set, int32_t id)
{
    if (!IsBitListId(id)) return false;
    int32_t k = RecordOf(id);
    IdBitsRecord rec;
    ReadBits(type, set, k, &rec);
    uint16_t bit = BitOf(id);
    rec.member &= static_cast<uint16_t>(~bit);
    rec.exclude |= bit;
    return Lists_Write(type, set, k, &rec, sizeof rec);
}

// Clears the member bit but leaves any exclusion mark, so the record survives while a mark is left
// in it. False when the ID's record does not exist.
bool IdList_Remove(int32_t type, int32_t set, int32_t id)
{
    if (!IsBitListId(id)) return false;
    int32_t k = RecordOf(id);
    IdBitsRecord rec;
    if (!ReadBits(type, set, k, &rec)) return false;
    rec.member &= static_cast<uint16_t>(~BitOf(id));
    return StoreBits(type, set, k, rec);
}

bool IdList_Contains(int32_t type, int32_t set, int32_t id)
{
    if (!IsBitListId(id)) return false;
    IdBitsRecord rec;
    if (!ReadBits(type, set, RecordOf(id), &rec)) return false;
    return (rec.member & BitOf(id)) != 0;
}

int32_t IdList_Next(int32_t type, int32_t set, int32_t after)
{
    // Starting from 0 means the search begins at position 1 of record 1, so ID 0 can be stored and
    // tested but is not returned by the walk.
    if (after < 0) after = 0;
    if (after >= ID_MAX) return ID_NONE_UP;
    int32_t k = RecordOf(after);
    int32_t p = after % 16 + 1;
    IdBitsRecord rec;
    // After ID 15, p is 16 and record 1 has nothing left to give; the search moves to the next
    // used record and starts at its position 0.
    if (p > 15 || !ReadBits(type, set, k, &rec)) {
        k = Lists_NextUsed(type, set, k);
        p = 0;
    }
    // The upper bound keeps the reservation marker's record from being read as IDs.
    while (k >= 1 && k <= IDBITS_LAST_RECORD) {
        if (ReadBits(type, set, k, &rec)) {
            for (int32_t pos = p; pos < 16; ++pos)
                if (rec.member & (0x8000u >> pos)) return (k - 1) * 16 + pos;
        }
        k = Lists_NextUsed(type, set, k);
        p = 0;
    }
    return ID_NONE_UP;
}

// Gives the set a record of its own even while it has no members. The marker lies beyond
// IDBITS_LAST_RECORD, so walks, merges and counts pass it by.
bool IdList_Reserve(int32_t type, int32_t set)
{
    IdBitsRecord rec;
    ReadBits(type, set, IDBITS_RESERVE_RECORD, &rec);
    rec.member |= 0x8000;
    return Lists_Write(type, set, IDBITS_RESERVE_RECORD, &rec, sizeof rec);
}

// Record by record: the members of the source join the destination unless marked excluded there.
bool IdList_AddList(int32_t type, int32_t source, int32_t destination)
{
    if (source == destination) return true;
    for (int32_t k = Lists_FirstUsed(type, source); k >= 1 && k <= IDBITS_LAST_RECORD;
         k = Lists_NextUsed(type, source, k)) {
        IdBitsRecord src, dst;
        if (!ReadBits(type, source, k, &src) || src.member == 0) continue;
        ReadBits(type, destination, k, &dst);
        // With destination member 0x8000 and exclude 0x4000, a source member word of 0x6000 adds
        // just 0x2000, giving 0xA000. The source's own exclusion marks are not carried over.
        uint16_t merged = static_cast<uint16_t>(dst.member | (src.member & ~dst.exclude));
        if (merged == dst.member) continue;
        dst.member = merged;
        if (!Lists_Write(type, destination, k, &dst, sizeof dst)) return false;
    }
    return true;
}

bool IdList_Assign(int32_t type, int32_t source, int32_t destination)
{
    if (source == destination) return true;  // clearing first would lose the source itself
    Lists_DeleteSet(type, destination);
    return IdList_AddList(type, source, destination);
}

// Walks listB in ascending order, so the result is the lowest shared ID. The walk skips ID 0,
// which leaves 0 free to mean none.
int32_t IdList_FirstCommon(int32_t type, int32_t listA, int32_t listB)
{
    for (int32_t id = IdList_Next(type, listB, -1); id <= ID_MAX; id = IdList_Next(type, listB, id))
        if (IdList_Contains(type, listA, id)) return id;
    return 0;
}

bool IdList_Subtract(int32_t type, int32_t list, int32_t removeList)
{
    // Removing while walking works even if both lists are the same set, because IdList_Next goes
    // on from the ID's number and does not need its record to exist.
    for (int32_t id = IdList_Next(type, removeList, -1); id <= ID_MAX; id = IdList_Next(type, removeList, id))
        IdList_Remove(type, list, id);
    return true;
}

bool IdList_AddAllOfType(int32_t type, int32_t set, int32_t entityType)
{
    for (int32_t id = Lists_FirstUsed(entityType, SET_MAIN); id <= ID_MAX;
         id = Lists_NextUsed(entityType, SET_MAIN, id)) {
        if (id < ID_MIN) break;
        if (!IdList_Add(type, set, id)) return false;
    }
    return true;
}

// This count also changes the set: it wipes the exclusion marks, and a set without members is
// deleted. Call it when the marks have done their work, since afterwards IdList_Add accepts those
// IDs again.
int32_t IdList_Count(int32_t type, int32_t set, int32_t nameType, bool print)
{
    int32_t count = 0;
    for (int32_t k = Lists_FirstUsed(type, set); k >= 1 && k <= IDBITS_LAST_RECORD; k = Lists_NextUsed(type, set, k)) {
        IdBitsRecord rec;
        if (!ReadBits(type, set, k, &rec)) continue;
        if (rec.exclude != 0) {
            rec.exclude = 0;
            // A record that held nothing but marks is now all zero, so StoreBits deletes it.
            StoreBits(type, set, k, rec);
        }
        count += std::popcount(static_cast<unsigned>(rec.member));
    }
    // Takes the reservation marker away too, so a reserved but empty set does not survive a count.
    if (count == 0) Lists_DeleteSet(type, set);
    if (print) {
        char name[LISTS_TYPE_NAME_CHARS];
        Lists_TypeName(nameType, name);
        Msg_Print(MSGF_HILITE, MSG_COUNT_SELECTED, static_cast<long>(count), name);
    }
    return count;
}

namespace {
const ListStore* g_listStore = nullptr;  // none: the model database
}  // namespace

// Keeps the pointer, not a copy, so the caller's structure must stay valid for as long as it is
// installed.
void Lists_SetStore(const ListStore* store) { g_listStore = store; }
const ListStore* Lists_Store() { return g_listStore; }
