// The header of an nCode time-history file (".dac"): its first 236 bytes, little-endian, of which
// the fatigue job's load selection shows the format version, the data type, the number of points
// and the minimum, maximum and RMS values.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t FATIGUE_DAC_HEADER_BYTES = 236;

struct FatigueDacInfo {
    int32_t points;
    float maximum;
    float minimum;
    float rms;
    bool real;      // data type 1; any other value is complex
    bool version5;  // format 2 ("5.0"); any other value "4.3"
};

enum : int32_t {
    FATIGUE_DAC_OK = 0,
    FATIGUE_DAC_MISSING = 1,  // the file could not be opened
    FATIGUE_DAC_SHORT = 2,    // fewer than 236 bytes
    FATIGUE_DAC_DAMAGED = 3,  // a point count that is not a finite, non-negative whole number in range
};

// Reads the header fields out of bytes (length as given); info is filled only on FATIGUE_DAC_OK.
int32_t Fatigue_ParseDacHeader(const uint8_t* bytes, size_t length, FatigueDacInfo* info);
// Reads the first 236 bytes of the file and parses them.
int32_t Fatigue_ReadDacHeader(const char* path, FatigueDacInfo* info);
