// Entity, location, vector and listing requests of the element, coordinate-system and
// mass-properties commands, one function per kind of request, so that the commands do not depend
// on how the selection and locate dialogs are built. Entities come from the selection dialog and
// listings from the listing session; locations and vectors from their definition dialogs.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"

// Entities of a type chosen by the user, title string titleId (" - Select %s(s) to Edit" ...);
// ids get them in the order they were entered (current: those offered at the start). The count,
// below 1 when none were chosen or the request was cancelled.
int32_t CmdInput_SelectEntities(HWND parent, int32_t entityType, int32_t titleId, std::vector<int32_t>* ids);

// A location (global) under prompt promptId, offered at xyz; false when cancelled.
bool CmdInput_Locate(HWND parent, int32_t promptId, double xyz[3]);

// A vector under prompt promptId with base in and out and its unit direction in and out (offered
// along it) and length; false when cancelled.
bool CmdInput_DefineVector(HWND parent, int32_t promptId, double base[3], double direction[3], double* length);

// A listing session: begin (false when refused), poll for a user abort, end.
bool CmdInput_ListBegin();
bool CmdInput_ListPollAbort();
void CmdInput_ListEnd();
