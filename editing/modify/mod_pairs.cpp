// The search of a pair list by either member.
#include "editing/modify/mod_pairs.h"

#include "core/db/db.h"
#include "core/record_address.h"
#include "core/lists/id_list_records.h"

// Walks the set record by record until value matches either leading word; a pair (5, 9) asked for
// 9 yields 5, and both outputs stay untouched when nothing matches.
bool Mod_FindPairedId(int32_t set, int32_t value, int32_t* other, int32_t* key)
{
    for (int32_t id : Db_Ids(DBT_ID_ORDER, set)) {
        int32_t words[4] = {0, 0, 0, 0};
        int32_t k = id;
        if (!Db_ReadBytes(DBT_ID_ORDER, k, words, sizeof words, set)) continue;
        if (words[0] != value && words[1] != value) continue;
        if (other != nullptr) *other = words[0] == value ? words[1] : words[0];
        if (key != nullptr) *key = id;
        return true;
    }
    return false;
}
