// The material listing of the List menu and the function-reference formatter that the load and
// property listings share. Owns the reference buffers (a ring of its own, apart from the number
// formatting ring, since a whole reference is longer than a ring buffer holds).
#pragma once
#include <cstdint>

// Lists the materials of bit-set list 1 by the sort options.
void Lst_ListMaterials();
void Lst_Material(int32_t set, int32_t id);

// "ID-title" of function id ("Untitled" for an empty title), cut to width characters when
// longer; empty for 0 or a function that does not exist. The text stays valid until
// LST_REF_BUFFERS more references are formatted, so one line may hold that many.
constexpr int32_t LST_REF_BUFFERS = 16;
const char* Lst_FormatFunctionRef(int32_t functionId, int32_t width);
