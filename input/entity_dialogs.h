// Small modal dialogs for single things: one existing entity (from a list or by its ID), an ID
// that need not exist, an integer between bounds, one or two reals, a real with an integer. Owns
// the shared dialog state (one of these dialogs is open at a time) and the picking entity type.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// One existing entity of entityType: the chosen ID; -1 on Cancel, and -1 without a dialog when
// the model holds none of the type (coordinate systems always exist). listFlag chooses the list
// (template 40) over the ID field (216).
int32_t Dlg_SelectEntity(HWND owner, int32_t entityType, int32_t titleMessage, int32_t labelMessage, int32_t defaultId,
                         uint8_t listFlag);
// The same from the list with "None - Ignore" first: 0 for None.
int32_t Dlg_SelectEntityOrNone(HWND owner, int32_t entityType, int32_t titleMessage, int32_t labelMessage,
                               int32_t defaultId);
// Any integer (blank gives 0), no existence test; -1 on Cancel.
int32_t Dlg_EnterId(HWND owner, int32_t entityType, int32_t titleMessage, int32_t defaultId);
// Values are written back only after OK; Cancel leaves them as they were.
bool Dlg_EnterIntInRange(HWND owner, int32_t lower, int32_t upper, int32_t titleMessage, int32_t labelMessage,
                         int32_t* value);
bool Dlg_EnterReal(HWND owner, int32_t titleMessage, int32_t labelMessage, double* value);
bool Dlg_EnterRealInRange(HWND owner, int32_t titleMessage, int32_t labelMessage, double lower, double upper,
                          double* value);
bool Dlg_EnterTwoReals(HWND owner, int32_t titleMessage, int32_t firstLabel, double* first, int32_t secondLabel,
                       double* second);
// The first value a real between the bounds, the second an integer from 1 to 99999999.
bool Dlg_EnterTwoValues(HWND owner, double lower, double upper, int32_t titleMessage, int32_t firstLabel, double* value,
                        int32_t secondLabel, int32_t* count);

// The entity type that a graphic pick into the focused field takes.
int32_t Dlg_PickEntityType();
void Dlg_SetPickEntityType(int32_t type);

void Dlg_EntityDialogsReset();
