// Base integer types and the rectangle, point and size records of the drawing layer (the
// usual names and layouts, shared with the window layer).
#pragma once
#include <cstdint>

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t UINT;
typedef int32_t BOOL;
typedef uint32_t COLORREF;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// The window layer defines POINT and RECT in its vocabulary header (plain constants and types);
// when it is there both layers use that one definition, so that code may include both.
#if __has_include("platform/win/win_defs.h")
#include "platform/win/win_defs.h"
#else
#ifndef TARKO_RECT_POINT_DEFINED
#define TARKO_RECT_POINT_DEFINED
struct RECT {
  int32_t left, top, right, bottom;
};
struct POINT {
  int32_t x, y;
};
#endif
#endif
#ifndef TARKO_SIZE_DEFINED
#define TARKO_SIZE_DEFINED
struct SIZE {
  int32_t cx, cy;
};
#endif
static_assert(sizeof(RECT) == 16 && sizeof(POINT) == 8 && sizeof(SIZE) == 8, "layout");
