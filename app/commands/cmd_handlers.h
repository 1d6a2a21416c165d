// The dispatch of the command table: a command ID runs the function of its row. Commands whose
// subsystem is not built yet report that they are not available and return. Owns no state.
#pragma once
#include <cstdint>

#include "core/command_frame.h"
#include "platform/win/win_defs.h"

// Runs the handler of a main command (801 to 2111, table IDs only). False when the table has no
// handler for the ID.
bool Cmd_RunHandler(int32_t id, CmdFrame* frame);
// Runs a popup command (2201 to 2284); false for an ID it does not know.
bool Cmd_RunPopupHandler(int32_t id, CmdFrame* frame);
// The report of a command whose subsystem is not there yet (message 10883).
void Cmd_Unavailable(int32_t id);

// Tests: a handler put in place of the table's for one command (nullptr removes it). The hook
// returns what a creating command returns.
typedef bool (*CmdHandlerHook)(int32_t id, CmdFrame* frame);
void Cmd_SetHandlerHook(int32_t id, CmdHandlerHook hook);
void Cmd_HandlersReset();

// The commands of the File, Tools and Help menus that the shell runs itself.
void Cmd_OnReplayMenuKeys(int32_t id, CmdFrame* frame);
void Cmd_OnFileNew(int32_t id, CmdFrame* frame);
void Cmd_OnFileOpen(int32_t id, CmdFrame* frame);
void Cmd_OnFileSave(int32_t id, CmdFrame* frame);
void Cmd_OnFileSaveAs(int32_t id, CmdFrame* frame);
void Cmd_OnFileTimedSave(int32_t id, CmdFrame* frame);
void Cmd_OnFilePreferences(int32_t id, CmdFrame* frame);
void Cmd_OnDeleteLibraryMaterial(int32_t id, CmdFrame* frame);
void Cmd_OnDeleteLibraryProperty(int32_t id, CmdFrame* frame);
void Cmd_OnDeleteLibraryView(int32_t id, CmdFrame* frame);
void Cmd_OnDeleteLibraryFormat(int32_t id, CmdFrame* frame);
void Cmd_OnDeleteLibraryFunction(int32_t id, CmdFrame* frame);
void Cmd_OnFileExit(int32_t id, CmdFrame* frame);
void Cmd_OnFileImportGeometry(int32_t id, CmdFrame* frame);
void Cmd_OnFileImportAnalysisModel(int32_t id, CmdFrame* frame);
void Cmd_OnFileImportAnalysisResults(int32_t id, CmdFrame* frame);
void Cmd_OnFileImportTarkoNeutral(int32_t id, CmdFrame* frame);
void Cmd_OnFileExportGeometry(int32_t id, CmdFrame* frame);
void Cmd_OnFileWriteDeckOrAnalyze(int32_t id, CmdFrame* frame);
void Cmd_OnFileExportTarkoNeutral(int32_t id, CmdFrame* frame);
void Cmd_OnFileNotes(int32_t id, CmdFrame* frame);
void Cmd_OnToolsParameters(int32_t id, CmdFrame* frame);
void Cmd_OnFilePageSetup(int32_t id, CmdFrame* frame);
void Cmd_OnFilePrinterSetup(int32_t id, CmdFrame* frame);
void Cmd_OnFileProgramRun(int32_t id, CmdFrame* frame);
void Cmd_OnToolsToolbox(int32_t id, CmdFrame* frame);
void Cmd_OnFileProgramRunScript(int32_t id, CmdFrame* frame);
void Cmd_OnFileProgramEditScript(int32_t id, CmdFrame* frame);
void Cmd_OnFileProgramCompileScript(int32_t id, CmdFrame* frame);
void Cmd_OnFileProgramRecord(int32_t id, CmdFrame* frame);
void Cmd_OnFileProgramStopRecording(int32_t id, CmdFrame* frame);
// Every view window rebuilds in a new context and shows the model as it now is: after an undo or
// redo, and after a command or script that removed entities the pictures still show.
void Cmd_RebuildAllViews();
void Cmd_OnEditUndo(int32_t id, CmdFrame* frame);
void Cmd_OnEditRedo(int32_t id, CmdFrame* frame);
void Cmd_OnToolsAdvancedGeometry(int32_t id, CmdFrame* frame);
void Cmd_OnFileRebuild(int32_t id, CmdFrame* frame);
void Cmd_OnFileMessagesCopy(int32_t id, CmdFrame* frame);
void Cmd_OnFileMessagesSave(int32_t id, CmdFrame* frame);
void Cmd_OnFilePictureCopy(int32_t id, CmdFrame* frame);
void Cmd_OnFilePictureSave(int32_t id, CmdFrame* frame);
void Cmd_OnFilePictureSaveDesktop(int32_t id, CmdFrame* frame);
void Cmd_OnFilePictureReplay(int32_t id, CmdFrame* frame);
void Cmd_OnFilePrint(int32_t id, CmdFrame* frame);
void Cmd_OnOpenRecentFile(int32_t id, CmdFrame* frame);
