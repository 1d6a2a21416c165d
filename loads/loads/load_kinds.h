// Load kinds: the names of the codes (LOAD_KIND), the ordered kind list of the load dialog by
// entity type and the ThermOnly setting, and list box 18000 that shows it.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct LoadEntryState;

constexpr int32_t LOAD_KIND_SEPARATOR = 999;  // a separator line of the kind list, no kind
constexpr int32_t LOAD_KIND_LIST = 18000;

// The node or element kind with the same meaning as kind (kind itself on nodes and elements), 0 for none.
int32_t Load_KindTwin(int32_t kind);

// The message number of a kind's name (a kind on geometry carries its node or element twin's name
// unless it has one of its own); 0 for a code that names no kind.
int32_t Load_KindNameMsg(int32_t kind);

// The kind at *position of the list of the entity type (3, 4, 5, 7, 8) with its title message;
// -1 past the end or for another entity type. With a block, entries it excludes are skipped and
// *position moves on to the entry returned.
int32_t Load_KindListEntry(int32_t entityType, int32_t* position, int32_t* titleMsg, const LoadEntryState* block);

// Clears list 18000 and fills it with "title\tcode" lines, the code past the visible width;
// selects the line of kind when present.
void Load_FillKindList(HWND dialog, int32_t entityType, int32_t kind, const LoadEntryState* block);
// The code of the selected line; with none selected the first line is selected and read. -1 when empty.
int32_t Load_SelectedKind(HWND dialog);
