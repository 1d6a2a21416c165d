// The display back end over X11: every top-level window is an X window of its outer size, painted
// by the layer (Win_RenderWindow) into an image that is put on the display; the display's events
// become the layer's queued messages. Chosen once at start when a display opens.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Opens the display (nullptr: $DISPLAY) and makes it the layer's back end. False, with the
// null back end kept, when no display can be opened.
bool WinX11_Open(const char* display);
void WinX11_Close();  // back to the null back end
bool WinX11_IsOpen();
// The open display (an X Display*), null when none: for renderers that draw through it.
void* WinX11_DisplayHandle();
// The X window that shows top-level window h (0 when none): for tests that send it events.
unsigned long WinX11_WindowOf(HWND h);
// The X font cursor shape (XC_*) defined on that X window, -1 when none: for tests.
int32_t WinX11_CursorShapeOf(HWND h);
// Puts every window whose picture changed on the display now and waits until it is shown.
void WinX11_Flush();
