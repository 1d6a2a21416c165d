// The Delete menu commands beyond one entity type (output vectors and entries, loads and
// constraints by kind, body loads, variables, Delete Mesh) and the shared load-type,
// constraint-type and output-vector choices that deletion, listing and editing start from.
#pragma once
#include <cstdint>

#include "core/command_frame.h"
#include "editing/delete/del_commands.h"
#include "platform/win/win_defs.h"
#include "results/output_delete.h"

// The choice of load types: dialog 162 (one type, one entity kind) when single, else 131 (check
// boxes). The boxes start from mask and definedOn, "Select All" from all; hidden load types are
// hidden, disabled entity kinds (and those the model holds none of) are disabled. True on OK with
// the three rewritten; false on Cancel with them unchanged. An empty choice keeps the dialog open.
bool Del_ChooseLoadTypes(bool single, LoadTypeMask* mask, LoadTypeMask hidden, LoadDefinedOnMask* definedOn,
                         LoadDefinedOnMask disabled, bool* all);
// The choice of constraint types: dialog 163 when single, else 130; kinds the model cannot hold
// (no nodes, points, curves or surfaces) are cleared and disabled.
bool Del_ChooseConstraintTypes(bool single, ConstraintTypeMask* mask, bool* all);
// Dialog 395 "Delete Output Vectors" filling choice; false on Cancel.
bool Del_ChooseOutputVectors(OutputVectorDeleteChoice* choice);
intptr_t Del_OutputVectorDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void Del_OutputVectorDlgEnable(HWND dlg);
intptr_t Del_LoadTypeDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Del_ConstraintTypeDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);

// Commands of the Delete menu.
void Del_LoadsByTypeCmd();
void Del_ConstraintsByTypeCmd();
void Del_BodyLoadsCmd();
void Del_VariableCmd();
void Del_OutputVectorsCmd();
void Del_OutputEntriesCmd();
void Del_MeshCmd();

// The Delete menu's commands, as the command table names them by ID. Each installs the
// delete commands' selection and window hooks before it runs.
void Del_OnDeleteSelected(int32_t id, CmdFrame* frame);  // the rows of one entity type
void Del_OnAll(int32_t id, CmdFrame* frame);
void Del_OnGeometryAll(int32_t id, CmdFrame* frame);
void Del_OnModelAll(int32_t id, CmdFrame* frame);
void Del_OnToolsVariable(int32_t id, CmdFrame* frame);
void Del_OnModelLoadBody(int32_t id, CmdFrame* frame);
void Del_OnModelLoadIndividual(int32_t id, CmdFrame* frame);
void Del_OnModelConstraintIndividual(int32_t id, CmdFrame* frame);
void Del_OnOutputVector(int32_t id, CmdFrame* frame);
void Del_OnOutputEntry(int32_t id, CmdFrame* frame);
void Del_OnModelMesh(int32_t id, CmdFrame* frame);
