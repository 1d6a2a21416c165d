// The selection and the dialog controls shared by the output commands: the entity selection into a
// list, check boxes, and the output set and vector combos.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"
#include "results/output_cmd_common.h"

// The entity selection dialog for type (title message `title`) into range and bit-set list
// `list`; the chosen IDs in *ids. False when cancelled or nothing was chosen.
bool OutCmd_SelectIds(int32_t type, int32_t title, int32_t list, std::vector<int32_t>* ids);

bool OutCmd_Checked(HWND dlg, int32_t id);
void OutCmd_Check(HWND dlg, int32_t id, bool on);
// The number at the start of a combo's text (ID..title), 0 when none.
int32_t OutCmd_ComboId(HWND dlg, int32_t id);
// Fills setCombo with every output set and shows the active one (else the first), then the
// vectors of that set in vectorCombo (when not 0) with the active vector shown. Returns the set.
int32_t OutCmd_FillSetAndVector(HWND dlg, int32_t setCombo, int32_t vectorCombo);
// Refills vectorCombo with the vectors of the set named in setCombo.
void OutCmd_RefillVectors(HWND dlg, int32_t setCombo, int32_t vectorCombo);
// WM_COMMAND of a set combo: a new selection, or the field left with another text.
bool OutCmd_SetChanged(WPARAM w);
