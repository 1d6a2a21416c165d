// The start-up picture: a borderless 500 x 300 window in the middle of the screen that closes
// itself after a while, at the first command or menu, or at a click. Owns the splash window.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct DibPicture;

constexpr int32_t SPLASH_WIDTH = 500, SPLASH_HEIGHT = 300;
constexpr uintptr_t SPLASH_TIMER = 700;
constexpr uint32_t SPLASH_SHOW_MS = 10000, SPLASH_AFTER_START_MS = 3000;

void Splash_Create();
void Splash_Close(bool immediately);
LRESULT Splash_WndProc(HWND h, UINT msg, WPARAM w, LPARAM l);
void Splash_Paint(HWND h);
// "zubsplsh.bmp" on the path, when it is a readable 500 x 300 bitmap.
bool Splash_LoadBitmapFile(DibPicture* out);
// The built-in picture (resource 624 on palette displays, else 623), when it is 500 x 300.
bool Splash_LoadBitmapResource(int32_t id, DibPicture* out);
// Colour-table entries of a DIB header for a palette: 2^bits for up to 8 bits, else 0.
int32_t Splash_PaletteFromDib(const void* header);

HWND Splash_Window();
void Splash_Reset();
