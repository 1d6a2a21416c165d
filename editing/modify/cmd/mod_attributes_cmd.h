// Commands and dialogs declared apart from the model header
// editing/modify/mod_attributes.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

#include "core/command_frame.h"
#include "editing/modify/mod_attributes.h"
#include "platform/win/win_defs.h"

// Modify/Color and Modify/Layer for one entity type: select, choose the colour or the layer, write.
// Colouring materials, properties or boundary surfaces asks whether all take the same colour (No
// randomises against the active view's background); boundary surfaces pass their colour on to
// their listed solid faces. Loads (12) and constraints (17) of the active sets are chosen by one
// type (dialogs 162 and 163) and the entities they lie on. False on Cancel.
bool Mod_ColorCmd(HWND window, int32_t mode, int32_t entityType, void* buffer, int32_t field, int32_t prompt);
// Modify/Color/Transparency of surfaces (5) or elements (8): select, enter the percentage, write
// the nibble. Other types and Cancel change nothing.
void Mod_TransparencyCmd(HWND window, int32_t entityType);
// Modify/Layer/Solid: select solids and a layer, then Mod_SetSolidLayer.
void Mod_LayerCmd(HWND window);
// The Modify menu's Color, Layer, Renumber, transparency and Associativity rows, as the command
// table names them by ID. Renumber installs its dialog hook before it runs.
void Mod_OnColorOrLayer(int32_t id, CmdFrame* frame);
void Mod_OnRenumber(int32_t id, CmdFrame* frame);
void Mod_OnColorSurfaceTransparency(int32_t id, CmdFrame* frame);
void Mod_OnColorElementTransparency(int32_t id, CmdFrame* frame);
void Mod_OnLayerSolid(int32_t id, CmdFrame* frame);
void Mod_OnAssociativityNode(int32_t id, CmdFrame* frame);
void Mod_OnAssociativityElement(int32_t id, CmdFrame* frame);
