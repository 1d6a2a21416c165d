// The quick-info tooltip: after the cursor rests on an entity in a view (or on a toolbar button)
// timer 600 shows a small window listing facts about it; clicks on it copy the lines into the
// messages window or into a text entity. Owns the tooltip window and the armed entity record.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr int32_t QUICK_INFO_LINES = 15;
constexpr int32_t QUICK_INFO_CHARS = 160;

// What the tooltip is armed for: an entity found in a view, or a toolbar button (type -1, set =
// toolbar + 1, view = button index, id = string number of its tip).
struct QuickInfoRecord {
    bool armed;
    int32_t x, y;  // client coordinates where the entity was found
    int32_t view;
    int32_t type;
    int32_t set;
    int32_t id;
};

void Status_CreateQuickInfo();
void Status_DestroyQuickInfo();
// The highlighted entity under the cursor, with where it was found (picking passes its highlight).
void Status_StartQuickInfoTimer(int32_t x, int32_t y, int32_t view, int32_t type, int32_t set, int32_t id);
void Status_StartButtonTip(int32_t toolbarPlusOne, int32_t button, int32_t stringId);
void Status_QuickInfoTimer();
void Status_HideQuickInfo(HWND window, UINT msg, WPARAM w, LPARAM l, bool force);
void Status_SuppressQuickInfo(bool on);
// Builds the lines for the armed record; with print the lines go to the messages window, with
// textEntity they become a screen text at the point (screen coordinates). Gives the line count.
int32_t Status_QuickInfoText(char lines[QUICK_INFO_LINES][QUICK_INFO_CHARS], int32_t heights[QUICK_INFO_LINES],
                             int32_t* width, int32_t* height, bool print, bool textEntity, HWND window, POINT at);
LRESULT Status_QuickInfoWndProc(HWND h, UINT msg, WPARAM w, LPARAM l);
// Before a view window is destroyed: the tooltip goes back to the main window.
void Status_KeepQuickInfo(HWND view);

HWND Status_QuickInfoWindow();
const QuickInfoRecord& Status_QuickInfoRecord();
void Status_SetQuickInfoRecord(const QuickInfoRecord& record);  // tests: the entity to describe
void Status_QuickInfoReset();
