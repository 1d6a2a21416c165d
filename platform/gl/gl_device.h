// The window-system side of OpenGL over our own device contexts: the pixel formats a context
// offers (a window's raster: the module's double-buffered software format; a memory context: the
// bitmap format), choosing, describing and setting one, swapping the back buffer into the raster,
// and the services the OpenGL module borrows from the drawing layer (gl_host.h).
#pragma once
#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/gl/gl_host.h"

enum : DWORD {
    PFD_DOUBLEBUFFER = 0x1,
    PFD_STEREO = 0x2,
    PFD_DRAW_TO_WINDOW = 0x4,
    PFD_DRAW_TO_BITMAP = 0x8,
    PFD_SUPPORT_GDI = 0x10,
    PFD_SUPPORT_OPENGL = 0x20,
    PFD_GENERIC_FORMAT = 0x40,
    PFD_NEED_PALETTE = 0x80,
    PFD_NEED_SYSTEM_PALETTE = 0x100,
    PFD_GENERIC_ACCELERATED = 0x1000,
};
enum : BYTE { PFD_TYPE_RGBA = 0, PFD_TYPE_COLORINDEX = 1 };
enum : BYTE { PFD_MAIN_PLANE = 0 };

struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits, cRedShift, cGreenBits, cGreenShift, cBlueBits, cBlueShift, cAlphaBits, cAlphaShift;
    BYTE cAccumBits, cAccumRedBits, cAccumGreenBits, cAccumBlueBits, cAccumAlphaBits;
    BYTE cDepthBits, cStencilBits, cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask, dwVisibleMask, dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40 && __builtin_offsetof(PIXELFORMATDESCRIPTOR, cDepthBits) == 23 &&
                  __builtin_offsetof(PIXELFORMATDESCRIPTOR, dwLayerMask) == 28,
              "PIXELFORMATDESCRIPTOR");

// Formats are numbered from 1. DescribePixelFormat returns the count of the context's formats
// (0 for a context that offers none: printers, metafiles) and fills out when the format exists.
int DescribePixelFormat(HDC hdc, int format, UINT size, PIXELFORMATDESCRIPTOR* out);
// The first offered format that has the requested flags, type and at least its depths; 0 none.
int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* want);
BOOL SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* pfd);
int GetPixelFormat(HDC hdc);
// Shows the back buffer of the context's OpenGL picture in its raster (rows flipped).
BOOL SwapBuffers(HDC hdc);

// The services handed to the OpenGL module, and the hooks it gives back (null: none).
const GlHostServices* GlDev_HostServices();
void GlDev_SetModuleHooks(const GlModuleHooks* hooks);
// Tests: formats that window contexts offer ahead of the module's own (null, 0: none), so the
// choice among hardware, partial and software formats and the palette of a 256-colour format
// can be exercised without such a device.
void GlDev_SetExtraWindowFormats(const PIXELFORMATDESCRIPTOR* formats, int count);
void GlDev_Reset();
