// Reading a record of a walk that also clears its leading counters: the read and the rewrite of
// the cleared record share one page lookup, and a record whose counters are zero already leaves
// its page as it is (as a rewrite of the same bytes does).
#pragma once
#include <cstdint>

// As zeroing record, reading it (Db_ReadAs of size bytes), and, when it was read, zeroing its first
// counterBytes and rewriting it with Db_WriteBytesUnlessSame. False when the record is not there
// (record is then all zero). size is the type's record size.
bool Db_ReadClearingCounters(int32_t type, int32_t set, int32_t id, void* record, int32_t size, int32_t counterBytes);
