// Base integer types and the rectangle, point and size records of the drawing layer (the
// usual names and layouts; the records themselves live in platform/geom_types.h).
#pragma once
#include <cstdint>

#include "platform/geom_types.h"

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
