// RIFF AVI writing: headers with placeholder counts first, frames appended to "movi", then the
// index and the patched sizes and counts on close. A failed frame write truncates the file back
// to the last whole frame, so what was written stays a readable video.
#include "platform/avi/avi_writer.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include <unistd.h>

// Builds a one-stream AVI in stages that share an AviFile: creation writes the headers with
// provisional sizes and notes where they lie, samples are appended at end, and closing patches the
// noted places and adds the index. The field end moves only once a frame is flushed whole, so it
// is both the place of the next chunk and the length to cut back to after a failure. Samples must
// come in order, and closing frees the handle whatever the result.
struct AviFile {
    FILE* f = nullptr;
    std::vector<AviIndexEntry> index;
    bool compressed = false;
    uint32_t rate = 15;
    long moviListSize = 0;  // offset of the "movi" list's size field
    long moviFourcc = 0;    // offset of "movi"
    long avihOffset = 0, strhOffset = 0;
    long end = 0;  // end of the last whole frame
    uint32_t maxChunk = 0;
    AviMainHeader main{};
    AviStreamHeader stream{};
};

namespace {

// A length of 0 counts as success, since fwrite then returns 0; an empty frame passes this way.
bool Put(FILE* f, const void* p, size_t n) { return fwrite(p, 1, n, f) == n; }
bool PutTag(FILE* f, const char* tag) { return Put(f, tag, 4); }
// Spells the value out low byte first, as RIFF wants it whatever the host's byte order: 258
// becomes 02 01 00 00.
bool Put32(FILE* f, uint32_t v)
{
    const uint8_t b[4] = {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)};
    return Put(f, b, 4);
}
// Overwrites in place and leaves the file position behind the patch, so whoever appends next must
// seek first.
bool PatchAt(FILE* f, long at, const void* p, size_t n) { return fseek(f, at, SEEK_SET) == 0 && Put(f, p, n); }
bool Patch32(FILE* f, long at, uint32_t v) { return fseek(f, at, SEEK_SET) == 0 && Put32(f, v); }

}  // namespace

AviFile* Avi_Create(const char* path, const void* format, size_t formatSize, uint32_t handler, uint32_t rate,
                    uint32_t suggestedBufferSize)
{
    // The format needs its 40-byte header and may carry up to 256 colours of 4 bytes; a rate of 0
    // would divide by zero below.
    if (!path || !format || formatSize < 40 || formatSize > 40 + 256 * 4 || rate == 0) return nullptr;
    int32_t width = 0, height = 0;
    memcpy(&width, (const uint8_t*)format + 4, 4);
    memcpy(&height, (const uint8_t*)format + 8, 4);
    if (width <= 0 || height == 0) return nullptr;
    // A negative height marks a DIB stored top row first. The headers take the absolute value, the
    // format block keeps the sign.
    if (height < 0) height = -height;
    FILE* f = fopen(path, "wb+");
    if (!f) return nullptr;
    AviFile* a = new AviFile;
    a->f = f;
    a->rate = rate;
    a->compressed = handler != 0;
    a->main.microSecPerFrame = 1000000u / rate;
    a->main.flags = AVIF_HASINDEX;
    a->main.streams = 1;
    a->main.suggestedBufferSize = suggestedBufferSize;
    a->main.width = (uint32_t)width;
    a->main.height = (uint32_t)height;
    memcpy(a->stream.fccType, "vids", 4);
    a->stream.fccHandler = handler;
    a->stream.scale = 1;
    a->stream.rate = rate;
    a->stream.suggestedBufferSize = suggestedBufferSize;
    a->stream.quality = 0xFFFFFFFFu;
    a->stream.frameRight = (int16_t)width;
    a->stream.frameBottom = (int16_t)height;
    const uint32_t strfPad = (uint32_t)(formatSize & 1);
    // Each list size counts the list's own name and the 8-byte head of each chunk inside. With a
    // bare 40-byte format strl is 4+8+56+8+40 = 116 and hdrl 4+8+56+8+116 = 192.
    const uint32_t strl = 4 + 8 + sizeof(AviStreamHeader) + 8 + (uint32_t)formatSize + strfPad;
    const uint32_t hdrl = 4 + 8 + sizeof(AviMainHeader) + 8 + strl;
    bool ok = PutTag(f, "RIFF") && Put32(f, 0) && PutTag(f, "AVI ") && PutTag(f, "LIST") && Put32(f, hdrl) &&
              PutTag(f, "hdrl") && PutTag(f, "avih") && Put32(f, sizeof(AviMainHeader));
    a->avihOffset = ftell(f);
    ok = ok && Put(f, &a->main, sizeof a->main) && PutTag(f, "LIST") && Put32(f, strl) && PutTag(f, "strl") &&
         PutTag(f, "strh") && Put32(f, sizeof(AviStreamHeader));
    a->strhOffset = ftell(f);
    ok = ok && Put(f, &a->stream, sizeof a->stream) && PutTag(f, "strf") && Put32(f, (uint32_t)formatSize) &&
         Put(f, format, formatSize) && (!strfPad || Put(f, "", 1)) && PutTag(f, "LIST");
    a->moviListSize = ftell(f);
    ok = ok && Put32(f, 4);
    a->moviFourcc = ftell(f);
    ok = ok && PutTag(f, "movi") && fflush(f) == 0;
    a->end = ftell(f);
    if (!ok) {
        fclose(f);
        remove(path);
        delete a;
        return nullptr;
    }
    return a;
}

bool Avi_WriteSample(AviFile* a, int32_t sample, const void* data, size_t size)
{
    // The number must equal the count so far, so a repeated or skipped sample is refused before
    // the file is touched.
    if (!a || !a->f || sample != (int32_t)a->index.size() || (!data && size) || size > 0x7FFFFFF0u) return false;
    const char* id = a->compressed ? "00dc" : "00db";
    FILE* f = a->f;
    // Chunks are padded to even length: a 5-byte frame states size 5 but takes 8+5+1 = 14 bytes.
    // The flush brings a full disk to light while the frame can still be cut off.
    bool ok = fseek(f, a->end, SEEK_SET) == 0 && PutTag(f, id) && Put32(f, (uint32_t)size) && Put(f, data, size) &&
              (!(size & 1) || Put(f, "", 1)) && fflush(f) == 0;
    if (!ok) {
        // Drop the partial chunk so the file ends after the last whole frame.
        clearerr(f);
        if (ftruncate(fileno(f), a->end) != 0) return false;
        return false;
    }
    AviIndexEntry e;
    memcpy(e.chunkId, id, 4);
    e.flags = AVIIF_KEYFRAME;
    // Counted from the "movi" name: the first frame is at 4 and, if it holds 5 bytes, the second
    // at 18.
    e.offset = (uint32_t)(a->end - a->moviFourcc);
    e.size = (uint32_t)size;
    a->index.push_back(e);
    a->end = ftell(f);
    if (size > a->maxChunk) a->maxChunk = (uint32_t)size;
    return true;
}

int32_t Avi_SampleCount(const AviFile* a) { return a ? (int32_t)a->index.size() : 0; }

bool Avi_Close(AviFile* a)
{
    if (!a) return false;
    FILE* f = a->f;
    const uint32_t frames = (uint32_t)a->index.size();
    a->main.totalFrames = frames;
    a->stream.length = frames;
    a->main.maxBytesPerSec = a->maxChunk * a->rate;
    if (a->maxChunk > a->main.suggestedBufferSize) {
        a->main.suggestedBufferSize = a->maxChunk;
        a->stream.suggestedBufferSize = a->maxChunk;
    }
    // The headers first: even when the index cannot be written the counts match the frames.
    bool ok = PatchAt(f, a->avihOffset, &a->main, sizeof a->main) &&
              PatchAt(f, a->strhOffset, &a->stream, sizeof a->stream) &&
              Patch32(f, a->moviListSize, (uint32_t)(a->end - a->moviFourcc)) &&
              Patch32(f, 4, (uint32_t)(a->end - 8)) && fflush(f) == 0;
    if (ok) {
        const uint32_t idxSize = (uint32_t)(frames * sizeof(AviIndexEntry));
        bool idx = fseek(f, a->end, SEEK_SET) == 0 && PutTag(f, "idx1") && Put32(f, idxSize) &&
                   (frames == 0 || Put(f, a->index.data(), idxSize)) && fflush(f) == 0;
        if (idx) {
            // The 8 bytes of the index head cancel the 8 that RIFF leaves out of its size, so two
            // frames give end + 32. Until this patch the size fits the file without an index.
            ok = Patch32(f, 4, (uint32_t)(a->end + 8 + idxSize - 8));
        } else {
            // No room for the index: a file without one, which readers still open by scanning.
            clearerr(f);
            a->main.flags &= ~AVIF_HASINDEX;
            (void)(ftruncate(fileno(f), a->end) == 0 && PatchAt(f, a->avihOffset, &a->main, sizeof a->main));
            ok = false;
        }
    }
    if (fclose(f) != 0) ok = false;
    delete a;
    return ok;
}
