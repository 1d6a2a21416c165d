// Writer of RIFF AVI files with one video stream: the header list (main header, stream header
// and the stream's BITMAPINFOHEADER format with its colour table), the frames as chunks of the
// "movi" list and the "idx1" index. Frames are uncompressed DIB rows or Motion JPEG pictures.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)
struct AviMainHeader {
    uint32_t microSecPerFrame;
    uint32_t maxBytesPerSec;
    uint32_t paddingGranularity;
    uint32_t flags;
    uint32_t totalFrames;
    uint32_t initialFrames;
    uint32_t streams;
    uint32_t suggestedBufferSize;
    uint32_t width;
    uint32_t height;
    uint32_t reserved[4];
};
struct AviStreamHeader {
    char fccType[4];
    uint32_t fccHandler;
    uint32_t flags;
    uint16_t priority;
    uint16_t language;
    uint32_t initialFrames;
    uint32_t scale;
    uint32_t rate;
    uint32_t start;
    uint32_t length;
    uint32_t suggestedBufferSize;
    uint32_t quality;
    uint32_t sampleSize;
    int16_t frameLeft, frameTop, frameRight, frameBottom;
};
struct AviIndexEntry {
    char chunkId[4];
    uint32_t flags;
    uint32_t offset;  // from the "movi" four-character code
    uint32_t size;
};
#pragma pack(pop)
static_assert(sizeof(AviMainHeader) == 56 && __builtin_offsetof(AviMainHeader, totalFrames) == 16 &&
                  __builtin_offsetof(AviMainHeader, width) == 32,
              "avih");
static_assert(sizeof(AviStreamHeader) == 56 && __builtin_offsetof(AviStreamHeader, rate) == 24 &&
                  __builtin_offsetof(AviStreamHeader, length) == 32 &&
                  __builtin_offsetof(AviStreamHeader, frameLeft) == 48,
              "strh");
static_assert(sizeof(AviIndexEntry) == 16, "idx1 entry");

constexpr uint32_t AVI_FOURCC_MJPG = 0x47504A4Du;  // "MJPG"
constexpr uint32_t AVIF_HASINDEX = 0x10, AVIIF_KEYFRAME = 0x10;

struct AviFile;

// Creates the file (replacing an old one) for a stream of `rate` frames a second. format is the
// stream's BITMAPINFOHEADER with its colour table (formatSize bytes); handler 0 for uncompressed
// DIB frames or AVI_FOURCC_MJPG. Null when the file cannot be created.
AviFile* Avi_Create(const char* path, const void* format, size_t formatSize, uint32_t handler, uint32_t rate,
                    uint32_t suggestedBufferSize);
// Appends sample `sample` (the next one: 0, 1, ...) as a key frame. False when it cannot be
// written; the file then ends after the last whole frame.
bool Avi_WriteSample(AviFile* avi, int32_t sample, const void* data, size_t size);
int32_t Avi_SampleCount(const AviFile* avi);
// Writes the index and the counts into the headers and closes the file; frees avi in any case.
// False when that fails.
bool Avi_Close(AviFile* avi);
