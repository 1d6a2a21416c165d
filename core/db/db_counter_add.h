// Raising one record's reference counter in place: the read and the rewrite of the counter share
// one page lookup, for passes that change the counters of many records one after the other.
#pragma once
#include <cstdint>

// As Db_AdjustRefCounts(type, set, id, id, 1, referringKind, delta) for that one record: whether
// it exists, its counter raised by delta when it does. Never while a reference-count sink is
// installed: the record would change where the sink is to be told.
bool Db_AddToRefCount(int32_t type, int32_t set, int32_t id, int32_t referringKind, int32_t delta);
