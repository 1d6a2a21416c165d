// The node and element parameter controls that every meshing dialog carries (first node and
// element ID, coordinate system, property, and the Node Param / Elem Param / New Prop buttons),
// their fill and read against the model header, and dialog 182 "Element Parameters".
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr int32_t IDC_EP_NODE_ID = 11101, IDC_EP_ELEM_ID = 11131, IDC_EP_CSYS = 19501, IDC_EP_PROPERTY = 19507,
                  IDC_EP_NODE_PARAM = 12001, IDC_EP_ELEM_PARAM = 12002, IDC_EP_NEW_PROP = 12003;

// Fills the group at dialog initialisation; offerAttributes heads the property list with
// "Use Meshing Attributes" (ID 0).
void Mesh_InitElemParamControls(HWND dlg, bool offerAttributes);
// Reads the enabled controls, stopping at the first invalid one (false). checkProperty checks the
// property against the model; plotOnlyType (0 none) is offered for an empty property; store
// writes node ID, element ID and coordinate system back into the header; allowAttributes reads
// ID 0 as "Use Meshing Attributes" and reports it in attributesChosen (may be null).
bool Mesh_ReadElemParamControls(HWND dlg, bool checkProperty, int32_t plotOnlyType, bool store, bool allowAttributes,
                                uint8_t* attributesChosen);
// "New Prop...": the property editor makes a property, which the combo's list (headed by the
// resource string noneString as ID 0 when that is not 0) then shows selected; false when none
// was made.
bool Mesh_NewPropertyIntoCombo(HWND dlg, int32_t combo, int32_t noneString);
// Buttons 12001 to 12003 of the group; true when id was one of them.
bool Mesh_ElemParamButton(HWND dlg, int32_t id);

intptr_t Mesh_ElemParamDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// Dialog 182's fields into the header (store) or only checked; false on a refused field.
bool Mesh_ReadElemParamDlg(HWND dlg, bool store);
