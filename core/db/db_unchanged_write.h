// Rewriting a record that may already hold the bytes written: a walk that rewrites every record of
// a type (clearing counters that are mostly zero already) leaves the pages it would not change clean,
// and a walk that reads each record while clearing its leading counters does both with one lookup.
#pragma once
#include <cstdint>

// As Db_WriteBytes(type, id, buffer, length, set), but when the record exists with those bytes and
// the write would change no byte of the model (its page already carries the current journal stamp,
// the statistics are not tracked and no change is logged), the page is not marked for writing.
bool Db_WriteBytesUnlessSame(int32_t type, int32_t set, int32_t id, const void* buffer, int32_t length);

// As zeroing record, reading it (Db_ReadAs of size bytes), and, when it was read, zeroing its first
// counterBytes and rewriting it with Db_WriteBytesUnlessSame. False when the record is not there
// (record is then all zero). size is the type's record size.
bool Db_ReadClearingCounters(int32_t type, int32_t set, int32_t id, void* record, int32_t size, int32_t counterBytes);
