// Model > Contact > Segment/Surface... and Modify > Edit > Contact Segment/Surface...: dialog 388,
// which writes the segment's entries while it is open and restores them from a backup on Cancel.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ContactSegmentEntry;

// Creates (ID below 1) or edits one segment; false when cancelled.
bool Bc_DefineContactSegmentCmd(HWND parent, int32_t segmentId);
bool Bc_EditContactSegmentCmd(HWND parent);

intptr_t Bc_ContactSegmentDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void Bc_ContactSegmentControls(HWND dlg);
// Adds a line for the entry to the list (never for an entry an expansion added); with store, the
// entry is appended to the current segment first. False when the write failed.
bool Bc_ListContactEntry(HWND dlg, int32_t listId, const ContactSegmentEntry& entry, bool store);
// Adds entries of the kind chosen under Defined By: from the kind's field (selection empty) or
// from the given IDs (element faces as element, face pairs).
bool Bc_AddContactEntries(HWND dlg, bool multiple);
