// The generate commands: the selection, the Generation Options dialog, the transformation of each
// repetition, and the Copy, Rotate, Reflect, Scale and Radial Copy menu rows.
#pragma once
#include <cstdint>

#include "core/command_frame.h"
#include "editing/copy/copy_generate.h"
#include "platform/win/win_defs.h"

intptr_t Copy_OptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);

// operation COPY_*; kind DBT_POINT to DBT_VOLUME, DBT_NODE, DBT_ELEMENT (DBT_SOLID reports "not available").
// True when the command ends normally (also nothing selected or options cancelled).
bool Copy_GenerateCmd(HWND parent, int32_t operation, int32_t kind, int32_t titleId);

// The Geometry and Mesh menus' Copy, Radial Copy, Scale, Rotate and Reflect rows, as the command
// table names them by ID: the operation and the entity type follow from the row.
void Copy_OnGenerate(int32_t id, CmdFrame* frame);
// The Mesh menu's extrude and revolve rows, as the command table names them by ID.
void Copy_OnExtrudeElement(int32_t id, CmdFrame* frame);
void Copy_OnRevolveElement(int32_t id, CmdFrame* frame);
void Copy_OnExtrudeCurve(int32_t id, CmdFrame* frame);
void Copy_OnRevolveCurve(int32_t id, CmdFrame* frame);
void Copy_OnMoveByOffsetElement(int32_t id, CmdFrame* frame);
