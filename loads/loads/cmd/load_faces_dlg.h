// The face dialogs of elemental loads (257 and 264) and the choice of element faces by the user
// for other commands: the nodes or element/face pairs of chosen faces.
#pragma once
#include "loads/loads/load_faces.h"

#include <cstdint>
#include <map>
#include <vector>

#include "platform/win/win_defs.h"

// Dialog 257 on the block (1 OK) and dialog 264 (the direction code into the block).
intptr_t Load_RunFaceSelectDlg(HWND parent, LoadEntryState* block);
intptr_t Load_FaceSelectDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Load_ReadFaceSelectDlg(HWND dlg);
intptr_t Load_RunDistributedDirDlg(HWND parent, LoadEntryState* block);
intptr_t Load_DistributedDirDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);

// Elements chosen by the user, dialog 257 and the search; the nodes of every chosen face (sorted,
// once each) into nodes. False when nothing was chosen or cancelled.
bool Load_SelectFaceNodes(HWND parent, std::vector<int32_t>* nodes);
// The same giving element/face pairs in the order found.
bool Load_SelectFaceList(HWND parent, bool lineFaces, std::vector<std::pair<int32_t, int32_t>>* pairs);
