// Entity lists in dialog controls: list boxes and combo boxes filled with one ID..title line per
// entity of the model (ascending ID), with variables and output vectors, and moving lines
// between lists. Lines are at most 159 characters.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Adds number..text (or text alone when number is negative and not forced) to a list box, or
// else a combo box; false when the control refuses the line or it would be too long.
bool Dlg_AddListItem(HWND dlg, int32_t id, int32_t number, const char* text, bool clearFirst, bool forceNumber);
bool Dlg_AddListItemRes(HWND dlg, int32_t id, int32_t number, int32_t stringId, bool clearFirst, bool forceNumber);
// Copies item index (-1: the selected one) of source to target (0: none) and selects the
// target's last item; with remove, deletes it from the source and selects the item now at its
// place, or the one before when it was the last.
bool Dlg_MoveListItem(HWND dlg, int32_t sourceId, int32_t targetId, int32_t index, bool remove);
void Dlg_FillEntityList(HWND dlg, int32_t listId, int32_t type, bool selectLast);
void Dlg_FillEntityCombo(HWND dlg, int32_t comboId, int32_t type);
// Clears the combo, adds 0..(string noneStringId), the entities, then shows entityId's line
// (or selects the first line when entityId is 0).
void Dlg_FillEntityComboNone(HWND dlg, int32_t comboId, int32_t type, int32_t noneStringId, int32_t entityId);
void Dlg_FillVariableCombo(HWND dlg, int32_t id);
void Dlg_FillVariableList(HWND dlg, int32_t id);
// Vectors of output set outputSet in the range of idClass (0: 0-999999, 1: 1000000-1999999,
// 2: 2000000-2999999, 3: 3000000-3999999, other: 1-99999999), of outputType when not 0, and
// only those flagged for lists unless allVectors.
void Dlg_FillOutputVectorCombo(HWND dlg, int32_t comboId, int32_t outputSet, int32_t outputType, int32_t idClass,
                               bool allVectors);
void Dlg_FillOutputVectorList(HWND dlg, int32_t listId, int32_t outputSet, int32_t outputType, bool allVectors,
                              bool selectLast);
// Copies the selected item's text into the combo's text.
void Dlg_ComboSelToText(HWND dlg, int32_t comboId);
