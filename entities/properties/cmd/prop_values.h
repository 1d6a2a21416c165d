// The values pages of the property types: which control shows which field of the property record,
// what is checked when a page is read, which controls each page enables, and the LINK and
// LAMINATE rules. The page procedure and the commands are prop_edit.
#pragma once
#include <cstdint>

#include "core/records/property_record.h"
#include "platform/win/win_defs.h"

// Fills the page of the active type from rec; firstPly matters for LAMINATE only (1 .. 73).
void Prop_ShowValues(HWND page, int32_t id, const PropertyRecord* rec, int32_t firstPly);
// Reads the page of the active type into rec (a new property's ID into *id). With check every
// entity named must exist and a missing material may be created; without it the page is read
// without those checks. False at the first refused field (focused).
bool Prop_ReadValues(HWND page, int32_t* id, PropertyRecord* rec, bool check);
// Replaces the "%s" of the page caption by the name of type.
void Prop_SetPageTitle(HWND page, int32_t type);
// Controls of a page that change its enabling or move through plies; true when handled.
bool Prop_PageCommand(HWND page, int32_t control);
// A field of a LAMINATE ply row got the focus: Insert and Delete now work at that ply.
bool Prop_PlyRowFocused(HWND page, int32_t control);
