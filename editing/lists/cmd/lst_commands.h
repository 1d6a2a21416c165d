// The List menu's commands: the selection of a listing, its options and destination dialogs, one
// command a listing (select, options, list) and the menu rows. Owns no state.
#pragma once
#include <cstdint>

#include "core/command_frame.h"
#include "platform/win/win_defs.h"

// The selection of a listing into bit-set list 1 (range list 1 holds the user's entries). Full
// mode with groups for the group categories, plain mode otherwise. The count chosen; 0 or -1 end
// the command.
int32_t Lst_SelectEntities(int32_t entityType, bool groupCategory);

// Dialogs.
intptr_t Lst_DestinationCmd(HWND parent);
intptr_t Lst_DestinationDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Lst_SortOptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Lst_ReadSortOptions(HWND dlg);
intptr_t Lst_SortOptionsExDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Lst_ReadSortOptionsEx(HWND dlg);
// Runs options dialog id (41 with Lst_SortOptionsDlgProc, else the per-entity procedure); true on OK.
bool Lst_RunOptionsDialog(int32_t dialogId);

// One command a listing: select, run the options dialog, list.
int32_t Lst_MaterialsCmd();
int32_t Lst_NodesCmd();
int32_t Lst_ElementsCmd();
int32_t Lst_GroupsCmd();
intptr_t Lst_GroupOptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
int32_t Lst_CoordSysCmd();
int32_t Lst_ConstraintsCmd();
int32_t Lst_FunctionsCmd(int32_t id);  // id of 0 or less asks for the functions
int32_t Lst_ContactSegmentsCmd();
int32_t Lst_TextCmd();
int32_t Lst_VolumesCmd();
int32_t Lst_LoadsCmd();
int32_t Lst_PointsCmd();
int32_t Lst_PropertiesCmd();
int32_t Lst_SurfacesCmd();
int32_t Lst_SolidsCmd();
int32_t Lst_CurvesCmd();

// The List menu's commands, as the command table names them by ID.
void Lst_OnModelCoordSys(int32_t id, CmdFrame* frame);
void Lst_OnGeometryPoint(int32_t id, CmdFrame* frame);
void Lst_OnGeometryCurve(int32_t id, CmdFrame* frame);
void Lst_OnGeometrySurface(int32_t id, CmdFrame* frame);
void Lst_OnGeometryVolume(int32_t id, CmdFrame* frame);
void Lst_OnToolsText(int32_t id, CmdFrame* frame);
void Lst_OnModelNode(int32_t id, CmdFrame* frame);
void Lst_OnModelElement(int32_t id, CmdFrame* frame);
void Lst_OnModelMaterial(int32_t id, CmdFrame* frame);
void Lst_OnModelProperty(int32_t id, CmdFrame* frame);
void Lst_OnModelLoad(int32_t id, CmdFrame* frame);
void Lst_OnModelConstraint(int32_t id, CmdFrame* frame);
void Lst_OnToolsVariable(int32_t id, CmdFrame* frame);
void Lst_OnToolsLayers(int32_t id, CmdFrame* frame);
void Lst_OnGeometrySolid(int32_t id, CmdFrame* frame);
void Lst_OnModelFunction(int32_t id, CmdFrame* frame);
void Lst_OnModelContactSegmentSurface(int32_t id, CmdFrame* frame);
void Lst_OnGroup(int32_t id, CmdFrame* frame);
void Lst_OnView(int32_t id, CmdFrame* frame);
void Lst_OnModelInfo(int32_t id, CmdFrame* frame);
void Lst_OnDestination(int32_t id, CmdFrame* frame);
void Lst_OnOutputXyPlot(int32_t id, CmdFrame* frame);
// Runs the List menu's command id with owner; false for an ID that is not one of them.
bool Lst_RunMenuCommand(int32_t id, HWND owner);
