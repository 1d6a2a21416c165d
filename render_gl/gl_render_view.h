// The OpenGL view renderer: draws one view window through the module from its set-up to the
// buffer swap, rebuilding the model cache and the window's display lists only when the window's
// lists are invalid and replaying them otherwise.
#pragma once
#include "platform/win/win_defs.h"

struct ViewDrawState;

// True when the picture was drawn or abandoned at the user's request; false when the module is
// not loaded, the cache could not be built or the off-screen bitmap failed.
bool Gl_RenderView(HWND window, ViewDrawState* ds);
// Installs the renderer into the views' renderer entries and declares it ready (module loaded).
void Gl_InstallViewRenderer();
// The contour style the window's lists were last built with.
int32_t Gl_LastContourStyle(int32_t slot);
