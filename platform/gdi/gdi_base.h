// Base integer types and the rectangle, point and size records shared by the drawing layer.
// The same names and layouts are used by other platform layers; the structs are guarded so
// that a second definition with the same guard is skipped.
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

#ifndef TARKO_RECT_POINT_SIZE_DEFINED
#define TARKO_RECT_POINT_SIZE_DEFINED
struct RECT {
  int32_t left, top, right, bottom;
};
struct POINT {
  int32_t x, y;
};
struct SIZE {
  int32_t cx, cy;
};
static_assert(sizeof(RECT) == 16 && sizeof(POINT) == 8 && sizeof(SIZE) == 8, "layout");
#endif
