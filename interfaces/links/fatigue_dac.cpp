// The nCode time-history header; see fatigue_dac.h.
#include "interfaces/links/fatigue_dac.h"

#include <cmath>
#include <cstring>

#include "core/util/file_util.h"

namespace {

// Decodes a time-history header from fixed byte offsets. Fatigue_ReadDacHeader collects the bytes
// from disk and hands them to Fatigue_ParseDacHeader, which checks the length once, before the
// small readers index the buffer unchecked. The format field decides where the point count lies
// and how it is encoded.
constexpr size_t DAC_POINTS_REAL = 0;
constexpr size_t DAC_MAXIMUM = 32;
constexpr size_t DAC_MINIMUM = 36;
constexpr size_t DAC_RMS = 68;
constexpr size_t DAC_POINTS_FORMAT2 = 124;
constexpr size_t DAC_DATA_TYPE = 128;
constexpr size_t DAC_FORMAT = 190;

uint32_t DacWord(const uint8_t* b, size_t at)
{
    // Assembling by shifts gives the same value on any host byte order and alignment: 10 27 00 00
    // (hex) becomes 10000.
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

int16_t DacShort(const uint8_t* b, size_t at)
{
    return static_cast<int16_t>(static_cast<uint16_t>(b[at] | b[at + 1] << 8));
}

float DacReal(const uint8_t* b, size_t at)
{
    const uint32_t w = DacWord(b, at);
    float f;
    // Copying the bits avoids the undefined behaviour of reading an integer through a float
    // pointer.
    std::memcpy(&f, &w, sizeof f);
    return f;
}

}  // namespace

int32_t Fatigue_ParseDacHeader(const uint8_t* bytes, size_t length, FatigueDacInfo* info)
{
    if (bytes == nullptr || length < FATIGUE_DAC_HEADER_BYTES) return FATIGUE_DAC_SHORT;
    FatigueDacInfo out{};
    out.version5 = DacShort(bytes, DAC_FORMAT) == 2;
    out.real = DacShort(bytes, DAC_DATA_TYPE) == 1;
    if (out.version5) {
        const int32_t n = static_cast<int32_t>(DacWord(bytes, DAC_POINTS_FORMAT2));
        if (n < 0) return FATIGUE_DAC_DAMAGED;
        out.points = n;
    } else {
        // Older files keep the count as a real, rounded half away from zero.
        const double n = std::round(static_cast<double>(DacReal(bytes, DAC_POINTS_REAL)));
        // Checked before the cast, because converting NaN or an out-of-range real to an integer is
        // undefined.
        if (!std::isfinite(n) || n < 0 || n > 2147483647.0) return FATIGUE_DAC_DAMAGED;
        out.points = static_cast<int32_t>(n);
    }
    out.maximum = DacReal(bytes, DAC_MAXIMUM);
    out.minimum = DacReal(bytes, DAC_MINIMUM);
    out.rms = DacReal(bytes, DAC_RMS);
    *info = out;
    return FATIGUE_DAC_OK;
}

int32_t Fatigue_ReadDacHeader(const char* path, FatigueDacInfo* info)
{
    const FileHandle h = path != nullptr && path[0] != '\0' ? File_Open(path, false, false) : FILE_INVALID_HANDLE;
    if (h == FILE_INVALID_HANDLE) return FATIGUE_DAC_MISSING;
    uint8_t header[FATIGUE_DAC_HEADER_BYTES];
    size_t got = 0;
    while (got < sizeof header) {
        const int64_t n = File_Read(h, header + got, sizeof header - got);
        // End of file and a read error both stop here; too few bytes then come back as
        // FATIGUE_DAC_SHORT.
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    File_Close(h);
    return Fatigue_ParseDacHeader(header, got, info);
}
