// Little-endian reads inside platform/gdi: the bitmap and metafile decoders take their
// 16- and 32-bit unsigned numbers from file bytes with these.
#pragma once
#include <cstdint>

inline uint16_t U16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
inline uint32_t U32(const uint8_t* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
