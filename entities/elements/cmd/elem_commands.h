// The element command (create one element or edit one) with its dialogs by element type, the
// element edit command, the contact-pair command, and the node lists of rigid and slide-line
// elements. Owns the program-run defaults the next creation starts from (last topology,
// orientation, offsets, releases, rigid freedoms, single-rigid mode).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ElementRecord;

// Creates an element (id below 1) or edits element id. 1 when the element was stored, 0 when the
// dialog was cancelled or the store failed (the failure is reported).
int32_t Elem_CreateEditCmd(HWND window, int32_t id);
// Selects elements and runs the element command on each in ascending order, stopping at the first
// that does not store; the active element type is restored afterwards.
bool Elem_EditCmd(HWND window);
// The element command with the type CONTACT PAIR; the active type is restored afterwards.
int32_t Elem_DefineContactCmd(HWND window, int32_t id);

// Nodes chosen by the user appended to node list A (index 0) or B (1) of the record, each entry
// with factor and freedoms (six bytes, may be null). With replace the list is emptied first. A
// missing list gets the first free set. Nothing chosen leaves the list unchanged. The count added.
int32_t Elem_SelectNodeList(HWND window, ElementRecord* record, int32_t listIndex, bool replace, double factor,
                            const uint8_t dofs[6]);
// One line per entry of a node list into a list box: "node" or "node, Txyz, Rxyz, factor"; the
// last line selected.
void Elem_FillNodeListBox(HWND dlg, int32_t listBox, const ElementRecord* record, int32_t listIndex, bool withFactor);
// Reads the open element dialog into record; with check every field and the definition are
// checked (a refused field keeps the focus). False on a refused field.
bool Elem_ReadDialog(HWND dlg, int32_t id, ElementRecord* record, bool check);

// The dialog of an element type (46 to 52, 186, 273, 313, 387); 0 for none.
int32_t Elem_DialogOfType(int32_t elemType, bool singleRigid);

// Preferences the element command reads; the shell fills them after reading the preferences.
struct ElemCmdSettings {
    bool AutoRepeatCreate;  // the single-rigid mode lasts while creation repeats
};
ElemCmdSettings& Elem_CmdSettings();

void Elem_CommandsReset();  // tests: program-run defaults as at start
