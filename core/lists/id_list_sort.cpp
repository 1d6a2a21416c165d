// Sort lists: entries with two 4-byte keys (int32 or float) and an entity ID, sorted by a
// non-recursive quicksort in one memory block, or in place on the database when no block can be had.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/lists/id_list.h"
#include "core/lists/lists_internal.h"

namespace {

struct SortState {
    // Off at start-up and again after IdList_Reset; while on, IdList_Sort never asks for a block
    // and works through the record store.
    bool inPlace;  // tests: behave as if the block could not be allocated
};
SortState g_sort;

// One slot holds a 28-byte IdSortRecord; the last 4 bytes of the slot stay unused.
constexpr int32_t SLOT_BYTES = 32;
// QuickSort pushes the longer part and goes on with the shorter, so the range at least halves with
// each pending pair. An int32 range therefore needs about 31 pairs at most, and the stack cannot
// fill.
constexpr int32_t STACK_PAIRS = 49;
// Compared with the difference of two floats widened to double. For keys of about 1.5e-8 and
// larger, neighbouring floats lie further apart than this, so only identical keys count as equal
// there.
constexpr double KEY_EQUAL_REAL = 1e-15;

// Where the entries live during one sort: the memory block or the database list.
struct SortAccess {
    // Indexed from 1 like the entries: entry i starts at byte 32 * i, and slot 0 is left empty.
    uint8_t* slots;  // null: on the database
    int32_t type;
    int32_t set;
    bool real[2];

    void Get(int32_t i, IdSortRecord* rec) const
    {
        if (slots) {
            memcpy(rec, slots + static_cast<size_t>(i) * SLOT_BYTES, sizeof *rec);
            return;
        }
        memset(rec, 0, sizeof *rec);
        Lists_Read(type, set, i, rec, sizeof *rec);
    }
    void Put(int32_t i, const IdSortRecord& rec) const
    {
        if (slots) memcpy(slots + static_cast<size_t>(i) * SLOT_BYTES, &rec, sizeof rec);
        else Lists_Write(type, set, i, &rec, sizeof rec);
    }
    // Both int32 and float convert to double exactly, so one comparison serves either key type.
    // Each call fetches the whole record again, which on the database means a read per comparison.
    double Key(int32_t i, int k) const
    {
        IdSortRecord rec;
        Get(i, &rec);
        const uint8_t* b = k == 0 ? rec.key1 : rec.key2;
        if (real[k]) {
            float f;
            memcpy(&f, b, 4);
            return f;
        }
        int32_t v;
        memcpy(&v, b, 4);
        return v;
    }
    void Exchange(int32_t i, int32_t j) const
    {
        IdSortRecord a, b;
        Get(i, &a);
        Get(j, &b);
        Put(i, b);
        Put(j, a);
    }
};

// Quicksort of entries first .. last on key k, with an explicit stack; the longer part is pushed.
void QuickSort(const SortAccess& acc, int32_t first, int32_t last, int k)
{
    int32_t stack[STACK_PAIRS][2];
    int32_t top = 0;
    stack[top][0] = first;
    stack[top][1] = last;
    ++top;
    while (top > 0) {
        --top;
        int32_t l = stack[top][0], r = stack[top][1];
        while (l < r) {
            int32_t i = l, j = r;
            // The sum is formed in 64 bits because two large entry numbers can overflow int32. The
            // pivot is kept as a value, so exchanging the entry it came from does no harm.
            double pivot = acc.Key(static_cast<int32_t>((static_cast<int64_t>(i) + j) / 2), k);
            do {
                while (i < r && acc.Key(i, k) < pivot) ++i;
                while (j > l && acc.Key(j, k) > pivot) --j;
                // Entries equal to the pivot stop both scans and may be exchanged, so the sort is
                // not stable. Keys 3, 1, 2 have pivot 1: 3 and 1 change places, i becomes 2 and j
                // becomes 1, leaving 1..1 and 2..3 to sort.
                if (i <= j) {
                    if (i != j) acc.Exchange(i, j);
                    ++i;
                    --j;
                }
            } while (i <= j);
            if (j - l < r - i) {
                if (i < r && top < STACK_PAIRS) {
                    stack[top][0] = i;
                    stack[top][1] = r;
                    ++top;
                }
                r = j;
            } else {
                if (l < j && top < STACK_PAIRS) {
                    stack[top][0] = l;
                    stack[top][1] = j;
                    ++top;
                }
                l = i;
            }
        }
    }
}

bool SameKey(double a, double b, bool real) { return real ? std::fabs(a - b) <= KEY_EQUAL_REAL : a == b; }

}  // namespace

void IdList_SetSortInPlace(bool on) { g_sort.inPlace = on; }
void IdList_Reset() { g_sort = SortState{}; }

// Numbers the entries 1 .. n without gaps, in the order IdList_Next delivers the IDs, with both
// keys and the carried values zero. When a write fails, the entries already written remain.
bool IdList_ToSortList(int32_t sortType, int32_t bitsType, int32_t bitsSet, int32_t sortSet)
{
    Db_DeleteSet(sortType, sortSet);
    int32_t entry = 1;
    for (int32_t id = IdList_Next(bitsType, bitsSet, -1); id <= ID_MAX; id = IdList_Next(bitsType, bitsSet, id)) {
        IdSortRecord rec{};
        rec.entity = id;
        if (!Lists_Write(sortType, sortSet, entry++, &rec, sizeof rec)) return false;
    }
    return true;
}

// Reads the record first so that entity and carried survive the rewrite; the entry must already
// exist. The key bits are stored without a type mark, so the real flags later given to IdList_Sort
// must match the setter used.
static bool SetKeys(int32_t type, int32_t set, int32_t entry, const void* k1, const void* k2)
{
    IdSortRecord rec;
    if (!Lists_Read(type, set, entry, &rec, sizeof rec)) return false;
    memcpy(rec.key1, k1, 4);
    memcpy(rec.key2, k2, 4);
    return Lists_Write(type, set, entry, &rec, sizeof rec);
}

bool IdList_SetKeysInt(int32_t type, int32_t set, int32_t entry, int32_t key1, int32_t key2)
{
    return SetKeys(type, set, entry, &key1, &key2);
}
bool IdList_SetKeysReal(int32_t type, int32_t set, int32_t entry, float key1, float key2)
{
    return SetKeys(type, set, entry, &key1, &key2);
}
bool IdList_SetKeysMixed(int32_t type, int32_t set, int32_t entry, int32_t key1, float key2)
{
    return SetKeys(type, set, entry, &key1, &key2);
}

// A negative *entry starts at the first entry, or at the last when going backward; otherwise the
// walk continues from *entry, which is updated. The key buffers take 4 raw bytes each and may be
// null. A failed read returns the same value as the end of the list.
int32_t IdList_NextSortEntryKeys(int32_t type, int32_t set, int32_t* entry, void* key1, void* key2, bool forward)
{
    if (forward)
        *entry = *entry < 0 ? Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1)
                            : Db_NextId(0, type, DB_SEEK_NEXT, set, *entry, 1);
    else
        *entry = *entry < 0 ? Db_NextId(0, type, DB_SEEK_AT_OR_BEFORE, set, ID_MAX, 1)
                            : Db_NextId(0, type, DB_SEEK_PREV, set, *entry, 1);
    if (Id_IsNone(*entry)) return ID_NONE_UP;
    IdSortRecord rec;
    if (!Lists_Read(type, set, *entry, &rec, sizeof rec)) return ID_NONE_UP;
    if (key1) memcpy(key1, rec.key1, 4);
    if (key2) memcpy(key2, rec.key2, 4);
    return rec.entity;
}

int32_t IdList_NextSortEntry(int32_t type, int32_t set, int32_t* entry, bool forward)
{
    return IdList_NextSortEntryKeys(type, set, entry, nullptr, nullptr, forward);
}

void IdList_FreeSortBlock(IdSortBlock* block)
{
    if (!block) return;
    free(block->slots);
    free(block);
}

// The caller owns *block only if freeBlock is false and block is given, and must then release it
// with IdList_FreeSortBlock. In all other cases *block is null, including for an empty list or a
// sort in place.
void IdList_Sort(int32_t type, int32_t set, bool bySecondKey, bool key1Real, bool key2Real, bool freeBlock,
                 IdSortBlock** block)
{
    if (block) *block = nullptr;
    int32_t first = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1);
    int32_t last = Db_NextId(0, type, DB_SEEK_AT_OR_BEFORE, set, ID_MAX, 1);
    if (Id_IsNone(first) || Id_IsNone(last) || first > last) return;

    SortAccess acc{nullptr, type, set, {key1Real, key2Real}};
    IdSortBlock* mem = nullptr;
    // One slot more than there are entries, because slot 0 is unused: entries 1 .. 10 take 11 * 32
    // = 352 bytes. Computing in double keeps a wide entry range from overflowing before the limit
    // is tested.
    double bytes = (static_cast<double>(last) - first + 2) * SLOT_BYTES;
    if (!g_sort.inPlace && bytes <= 2147483647.0) {
        mem = static_cast<IdSortBlock*>(calloc(1, sizeof(IdSortBlock)));
        if (mem) mem->slots = static_cast<uint8_t*>(calloc(static_cast<size_t>(bytes), 1));
        if (mem && !mem->slots) {
            free(mem);
            mem = nullptr;
        }
    }
    if (mem) {
        int32_t n = last - first + 1;
        mem->count = n;
        for (int32_t i = 1; i <= n; ++i) {
            IdSortRecord rec{};
            Lists_Read(type, set, first + i - 1, &rec, sizeof rec);  // a missing entry stays zero
            memcpy(mem->slots + static_cast<size_t>(i) * SLOT_BYTES, &rec, sizeof rec);
        }
        // From here acc works on the slots, so the bounds must change to slot numbers: entries 5
        // .. 7 become 1 .. 3.
        acc.slots = mem->slots;
        first = 1;
        last = n;
    }

    QuickSort(acc, first, last, 0);
    // Each run of equal first keys is sorted by itself on the second key, which leaves the
    // first-key order intact: (2,9), (1,5), (2,3) ends as (1,5), (2,3), (2,9).
    if (bySecondKey) {
        int32_t i = first;
        while (i <= last) {
            double k1 = acc.Key(i, 0);
            int32_t j = i;
            while (j + 1 <= last && SameKey(acc.Key(j + 1, 0), k1, key1Real)) ++j;
            if (j > i) QuickSort(acc, i, j, 1);
            i = j + 1;
        }
    }

    if (mem) {
        // The sorted entries are renumbered from 1, so the old set has to go first; otherwise a
        // list stored as 5 .. 7 would keep its old entries beside the new 1 .. 3.
        Db_DeleteSet(type, set);
        for (int32_t i = 1; i <= mem->count; ++i)
            Lists_Write(type, set, i, mem->slots + static_cast<size_t>(i) * SLOT_BYTES, sizeof(IdSortRecord));
        if (freeBlock || !block) IdList_FreeSortBlock(mem);
        else *block = mem;
    }
}
