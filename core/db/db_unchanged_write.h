// Rewriting a record that may already hold the bytes written: a walk that rewrites every record of
// a type (clearing counters that are mostly zero already) leaves the pages it would not change clean.
#pragma once
#include <cstdint>

// As Db_WriteBytes(type, id, buffer, length, set), but when the record exists with those bytes and
// the write would change no byte of the model (its page already carries the current journal stamp,
// the statistics are not tracked and no change is logged), the page is not marked for writing.
bool Db_WriteBytesUnlessSame(int32_t type, int32_t set, int32_t id, const void* buffer, int32_t length);
