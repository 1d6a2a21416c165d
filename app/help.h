// Context help and the about box: the help viewer over the program's help file (topics by
// command ID) and the analysis help file, F1 on a highlighted menu item, and the system figures
// of the about box. Owns HelpOnMenuArmed.
#pragma once
#include <cstdint>

#include "core/command_frame.h"
#include "platform/win/win_defs.h"

// Calls the viewer; noFile calls it without a file, else the file is the program help
// (programHelp) or the analysis help, found as given, along PATH or in the program folder.
// Nonzero on success; a missing or damaged file gives message 10512.
int32_t Help_Show(bool noFile, UINT command, uintptr_t data, bool programHelp);
// F1 pressed while a menu item is highlighted: the item's command shows its help instead.
bool Help_OnMenuArmed();
void Help_SetOnMenuArmed(bool armed);
void App_AboutCmd(HWND owner);
intptr_t SysInfo_DlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// The operating system line of the about box ("%s %ld.%ld (Build %ld) %s").
void Help_SystemLine(char* out, int32_t size);
// The model's data size as the about box shows it: megabytes (true) above 10485759 bytes, else
// the byte count (false: the unit reads "Bytes").
bool Help_DataSizeText(int64_t bytes, char* out, int32_t size);
// The commands of the menu rows (the command table names them by ID).
void Help_OnIndex(int32_t id, CmdFrame* frame);
void Help_OnKeyboard(int32_t id, CmdFrame* frame);
void Help_OnMouse(int32_t id, CmdFrame* frame);
void Help_OnUsingHelp(int32_t id, CmdFrame* frame);
void Help_OnAbout(int32_t id, CmdFrame* frame);
void Help_OnAnalysis(int32_t id, CmdFrame* frame);
void Help_OnSearch(int32_t id, CmdFrame* frame);

void Help_Reset();
