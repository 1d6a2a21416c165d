// The program's strings (messages, titles, key names) by number. Their one source is the string
// tables of resources/*.rc, compiled into the resource tables at build time.
#pragma once
#include <cstdint>

// The text of string number id as the program was built with it (a resource table loaded at
// run time never replaces it), or nullptr when there is none.
const char* MsgStr_Find(int32_t id);

// Copies string number id (a table loaded at run time first, then the built-in one) into buf
// (bounded to size - 1 characters, always NUL-terminated) and returns its length; an unknown
// number gives an empty text and 0.
int32_t Msg_LoadString(int32_t id, char* buf, int32_t size);
