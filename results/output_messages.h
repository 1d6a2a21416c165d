// Messages of the output store, from the program's string table; the messages without a
// string number keep their texts in the store.
#pragma once
#include <cstdint>

enum : int32_t {
    OUT_MSG_CLEANUP_BEGIN = 10293,     // "Beginning Cleanup of %s %ld..."
    OUT_MSG_CLEANUP_DONE = 10294,      // "Cleanup of %s %ld is Complete."
    OUT_MSG_MISSING_ENTITIES = 10701,  // "Output Set %ld contains output that references ..."
    OUT_MSG_PAIR_ID_INEXACT = 0,       // no string number: the text below only
    OUT_MSG_READ_UNDONE = -1,          // no string number: "%ld Output Set(s) and %ld Output Vector(s) ..."
    OUT_MSG_EMPTY_SETS = -2,           // no string number: "%ld Output Set(s) the read made held no ..."
};

// Prints message msgId (flags as Msg_Print) with printf-style arguments.
void Out_PrintMessage(int32_t flags, int32_t msgId, ...);
// The entity-type name of output sets, as messages print it.
const char* Out_SetTypeName();

constexpr int32_t STR_TYPE_ANY = 20574;  // "Any"
