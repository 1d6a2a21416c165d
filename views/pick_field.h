// Picking into dialog fields: a click in a view fills the focused field of the waiting dialog
// by that field's control ID (coordinates, entity IDs, sets, percentages), moves the focus,
// presses More, and appends region results as range records (recorded into program files).
// Owns the field-filled flag, the coordinate pick rotation and the dialog a pick serves.
#pragma once
#include <cstdint>

#include "input/pick_types.h"
#include "platform/win/win_defs.h"

struct ViewDrawState;

// The entry point: proceed 0 only cancels the dialog; shape 0 a single pick; hover sets only
// the highlight of the cursor record.
void Pick_IntoDialogField(bool proceed, int32_t shape, bool hover);
// The control that had the focus before the click reached the view (the view procedure
// remembers it on every mouse move).
void Pick_RememberFocus(HWND control);
HWND Pick_RememberedFocus();
bool Pick_FieldFilled();

void Pick_WriteField(HWND dlg, int32_t control, int32_t titleType, int32_t value, int32_t shape, bool hover,
                     int32_t highlightType, int32_t highlightId, HWND view, bool typeField, bool shapeField,
                     int32_t attributeKind, uint8_t* advance, uint8_t* pressMore, uint8_t* regionResult);
// The set the view shows for type 12, 17, 24 or 28; -1 for another type.
int32_t Pick_ViewSetOfType(const ViewDrawState* ds, int32_t type);
int32_t Pick_AttributeOfEntity(bool shapeField, int32_t kind, int32_t id);
void Pick_WriteCoordRef(HWND dlg, int32_t control, const char* function, int32_t id);
double Pick_ClampPercent(double value);
// Begins the view's drawing (the record is the caller's); false when the view has no window.
bool Pick_BeginViewState(ViewDrawState* ds, struct ViewRecord* record, int32_t viewId, bool withPostData);
void Pick_SetLoopBody(int32_t solidId);
int32_t Pick_LoopBody();
// The quick-info entity type (0 none) that the status bar keeps: with no command running, hover
// passes look for it. Null reader: none.
void Pick_SetQuickInfoTypeReader(int32_t (*reader)());
int32_t Pick_QuickInfoType();

void Pick_FieldReset();
