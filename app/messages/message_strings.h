// String table of the messages and titles, looked up by number. The table lives in
// message_strings.cpp until the resource compiler produces it from the resource scripts.
#pragma once
#include <cstdint>

// The text of string number id, or nullptr when the table has none.
const char* MsgStr_Find(int32_t id);

// Copies string number id (from the resource tables, else this table) into buf (bounded to size - 1 characters, always NUL-terminated) and
// returns its length; an unknown number gives an empty text and 0.
int32_t Msg_LoadString(int32_t id, char* buf, int32_t size);
