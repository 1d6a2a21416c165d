// Record access of the revision 5 results reader: a buffered view of the file (the part after it
// read on a helper thread meanwhile), big-endian words and
// doubles decoded byte by byte, framed integer and double records, positions in words (inside a
// result set from its 64-bit base) checked against the file size, and the output vectors and sets.
#include <algorithm>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/analysis_codes.h"
#include "core/msg/message_output.h"
#include "core/msg/progress.h"
#include "core/util/txt_format.h"
#include "interfaces/ansys/ans5_internal.h"
#include "results/output_messages.h"
#include "results/output_store.h"

Ans5ReaderState* g_Ans5 = nullptr;

namespace {

constexpr int32_t VIEW_BYTES = 1 << 20;
constexpr int32_t VIEW_BACK = 16 << 10;  // more than the longest record and its framing
// Room before the bytes read ahead for what a new view keeps of the old one (at most VIEW_BACK
// and a record), and what is read ahead.
constexpr int32_t AHEAD_FRONT = 64 << 10;
constexpr int32_t AHEAD_BYTES = VIEW_BYTES - AHEAD_FRONT;

}  // namespace

// The part of the file after the view, read on a helper thread while the view is decoded: the
// thread only seeks and reads the reader's own file handle into its own buffer, and the reader
// waits for it before it reads the file itself or closes it, so that one read of the file runs
// at a time and bytes reach the view in the order a read without it would give.
struct Ans5ReadAhead {
    std::mutex lock;
    std::condition_variable wake, done;
    std::thread thread;
    bool posted = false, quit = false;  // under lock
    FileHandle file = FILE_INVALID_HANDLE;
    std::vector<uint8_t> bytes;  // VIEW_BYTES; the bytes read from AHEAD_FRONT on
    int64_t from = -1;           // where the read posted last begins (-1 none)
    int64_t got = 0;             // what it gave (-1 a failed seek or read), once posted is false
};

namespace {

void AheadLoop(Ans5ReadAhead* a)
{
    std::unique_lock<std::mutex> lk(a->lock);
    for (;;) {
        a->wake.wait(lk, [a] { return a->posted || a->quit; });
        if (a->quit) return;
        const int64_t from = a->from;
        lk.unlock();
        int64_t got = -1;
        if (File_Seek(a->file, from, 0) == from) got = File_Read(a->file, a->bytes.data() + AHEAD_FRONT, AHEAD_BYTES);
        lk.lock();
        a->got = got;
        a->posted = false;
        a->done.notify_all();
    }
}

// Waits until no read ahead is under way.
void WaitAhead(Ans5ReadAhead* a)
{
    std::unique_lock<std::mutex> lk(a->lock);
    a->done.wait(lk, [a] { return !a->posted; });
}

// Starts reading the file ahead from position from (nothing at the file's end, or when no helper
// thread can be had: the reader then reads every view itself).
void PostAhead(int64_t from)
{
    Ans5ReaderState* s = g_Ans5;
    if (from >= s->fileBytes || s->aheadRefused) return;
    Ans5ReadAhead* a = s->ahead;
    if (a == nullptr) {
        a = new (std::nothrow) Ans5ReadAhead;
        bool started = false;
        if (a != nullptr) {
            try {
                a->bytes.resize(VIEW_BYTES);
                a->thread = std::thread(AheadLoop, a);
                started = true;
            } catch (const std::bad_alloc&) {
            } catch (const std::system_error&) {
            }
        }
        if (!started) {
            delete a;
            s->aheadRefused = 1;
            return;
        }
        s->ahead = a;
    }
    std::lock_guard<std::mutex> lk(a->lock);
    a->file = s->file;
    a->from = from;
    a->posted = true;
    a->wake.notify_one();
}

inline uint8_t* ViewBytes(Ans5ReaderState* s) { return s->view.data() + s->viewOffset; }

uint32_t BigU32(const uint8_t* p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | (uint32_t)p[3];
}

double BigF64(const uint8_t* p)
{
    uint64_t bits;
    std::memcpy(&bits, p, sizeof bits);
    bits = __builtin_bswap64(bits);  // the file's big-endian order to the machine's
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// n big-endian doubles from p into out; two at a time where the machine has 128-bit registers
// (the bytes of each 16-bit half swapped, then the halves of each double reversed).
void BigF64Run(const uint8_t* p, int32_t n, double* out)
{
    int32_t k = 0;
#if defined(__SSE2__)
    for (; k + 2 <= n; k += 2) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8 * k));
        v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
        v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
        v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), v);
    }
#endif
    for (; k < n; k++) out[k] = BigF64(p + 8 * k);
}

// n big-endian words from p into out, four at a time where the machine has 128-bit registers.
void BigU32Run(const uint8_t* p, int32_t n, int32_t* out)
{
    int32_t k = 0;
#if defined(__SSE2__)
    for (; k + 4 <= n; k += 4) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * k));
        v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
        v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
        v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), v);
    }
#endif
    for (; k < n; k++) out[k] = (int32_t)BigU32(p + 4 * k);
}

// A new view that holds the current position and up to VIEW_BACK bytes before it: a record
// is often read just after the index record that follows it in the file, and that jump back
// then stays inside the view. What the old view holds of the new one is kept, not read again.
bool Refill()
{
    Ans5ReaderState* s = g_Ans5;
    const int64_t start = std::max<int64_t>(0, s->position - VIEW_BACK);
    const int64_t oldEnd = s->viewStart + s->viewLength;
    int64_t keep = 0;
    if (s->viewLength > 0 && start >= s->viewStart && start < oldEnd) keep = oldEnd - start;
    const int64_t from = start + keep;
    const uint8_t* kept = keep > 0 ? ViewBytes(s) + (start - s->viewStart) : nullptr;
    Ans5ReadAhead* a = s->ahead;
    if (a != nullptr) WaitAhead(a);
    int64_t got = 0;
    if (a != nullptr && a->from == from && a->got > 0 && keep <= AHEAD_FRONT) {
        // The bytes read ahead are the ones wanted: what is kept goes in front of them.
        got = a->got;
        uint8_t* front = a->bytes.data() + (AHEAD_FRONT - keep);
        if (keep > 0) std::memcpy(front, kept, (size_t)keep);
        s->view.swap(a->bytes);
        s->viewOffset = (int32_t)(AHEAD_FRONT - keep);
        a->from = -1;
        s->viewLength = 0;
    } else {
        if (keep > 0) std::memmove(s->view.data(), kept, (size_t)keep);
        s->viewOffset = 0;
        // A failed read leaves no view: the bytes moved are no longer where the old one says.
        s->viewLength = 0;
        if (File_Seek(s->file, from, 0) != from) return false;
        got = File_Read(s->file, s->view.data() + keep, VIEW_BYTES - keep);
    }
    if (got <= 0 || from + got <= s->position) return false;
    s->viewStart = start;
    s->viewLength = (int32_t)(keep + got);
    PostAhead(s->viewStart + s->viewLength);
    return true;
}

// n bytes at the current position into out; false (nothing consumed) when the file ends first.
bool ReadBytes(void* out, int32_t n)
{
    Ans5ReaderState* s = g_Ans5;
    if (n < 0 || s->position < 0 || s->position + n > s->fileBytes) return false;
    uint8_t* dst = static_cast<uint8_t*>(out);
    while (n > 0) {
        const int64_t at = s->position - s->viewStart;
        if (at < 0 || at >= s->viewLength) {
            if (!Refill()) return false;
            continue;
        }
        const int32_t take = (int32_t)std::min<int64_t>(n, s->viewLength - at);
        std::memcpy(dst, ViewBytes(s) + at, (size_t)take);
        dst += take;
        n -= take;
        s->position += take;
    }
    return true;
}

// n bytes at the current position where they lie in the view (a new view read when they are not
// all in it and fit one), the position moved past them: a record is then decoded from the view
// without a copy first. Null (nothing consumed) where they cannot be had so; ReadBytes then copies
// them, or finds that the file ends first.
const uint8_t* ViewAt(int32_t n)
{
    Ans5ReaderState* s = g_Ans5;
    if (n < 0 || n > VIEW_BYTES - VIEW_BACK || s->position < 0 || s->position + n > s->fileBytes) return nullptr;
    int64_t at = s->position - s->viewStart;
    if (at < 0 || at + n > s->viewLength) {
        if (!Refill()) return nullptr;
        at = s->position - s->viewStart;
        if (at < 0 || at + n > s->viewLength) return nullptr;
    }
    s->position += n;
    return ViewBytes(s) + at;
}

// n bytes at the current position: in the view where they lie there, else copied into copy
// (room for n); null when the file ends first.
const uint8_t* TakeBytes(int32_t n, uint8_t* copy)
{
    if (const uint8_t* p = ViewAt(n)) return p;
    return ReadBytes(copy, n) ? copy : nullptr;
}

// A framed record's body (its length in *outLength), from the view or copied into buffer (always
// copied with copy set, for a record whose bytes are read from the buffer afterwards); null on the
// errors of Ans5_ReadFramed.
const uint8_t* FramedBody(uint8_t* buffer, int32_t* outLength, bool copy)
{
    int32_t length = 0;
    *outLength = -1;
    if (!Ans5_ReadWord(&length)) return nullptr;
    if (length > ANS5_RECORD_BYTES) {
        Msg_Print(MSGF_ERROR, ANS_MSG_BUFFER);
        g_Ans5->stop = 1;
        return nullptr;
    }
    if (length < 0) return nullptr;
    if (!copy) {
        // The body and its trailer are had together: reading the trailer on its own could take a
        // new view, over the bytes of a body that ends where the old view ends.
        const uint8_t* body = TakeBytes(length + 4, buffer);  // buffer: room for both
        if (!body) return nullptr;
        *outLength = length;
        g_Ans5->framedEnd = std::max(g_Ans5->framedEnd, g_Ans5->position);
        return body;
    }
    if (!ReadBytes(buffer, length)) return nullptr;
    int32_t trailer;
    if (!Ans5_ReadWord(&trailer)) return nullptr;
    *outLength = length;
    g_Ans5->framedEnd = std::max(g_Ans5->framedEnd, g_Ans5->position);
    return buffer;
}

}  // namespace

void Ans5_PrefetchWords(int64_t position, int32_t words, bool inSet)
{
    const Ans5ReaderState* s = g_Ans5;
    if (position < 0 || words <= 0) return;
    const uint64_t base = inSet ? ((uint64_t)s->baseHigh << 32 | s->baseLow) : 0;
    const int64_t from = 4 * ((int64_t)base + position) - s->viewStart;
    const int64_t to = std::min<int64_t>(from + 4 * (int64_t)words, s->viewLength);
    if (from < 0 || from >= to) return;
    const uint8_t* bytes = s->view.data() + s->viewOffset;
    for (int64_t at = from & ~(int64_t)63; at < to; at += 64) __builtin_prefetch(bytes + at);
}

bool Ans5_ReadWord(int32_t* out)
{
    Ans5ReaderState* s = g_Ans5;
    const int64_t at = s->position - s->viewStart;
    if (s->position >= 0 && at >= 0 && at + 4 <= s->viewLength) {
        // In view: decoded where it lies.
        *out = (int32_t)BigU32(ViewBytes(s) + at);
        s->position += 4;
        return true;
    }
    uint8_t b[4];
    if (!ReadBytes(b, 4)) return false;
    *out = (int32_t)BigU32(b);
    return true;
}

bool Ans5_ReadDouble(double* out)
{
    uint8_t b[8];
    if (!ReadBytes(b, 8)) return false;
    *out = BigF64(b);
    return true;
}

int32_t Ans5_ReadFramed(uint8_t* buffer, int32_t* outLength)
{
    int32_t length = 0;
    *outLength = -1;
    if (!Ans5_ReadWord(&length)) return -1;
    if (length > ANS5_RECORD_BYTES) {
        Msg_Print(MSGF_ERROR, ANS_MSG_BUFFER);
        g_Ans5->stop = 1;
        return -1;
    }
    if (length < 0) return -1;
    if (!ReadBytes(buffer, length)) return -1;
    int32_t trailer;
    if (!Ans5_ReadWord(&trailer)) return -1;
    *outLength = length;
    g_Ans5->framedEnd = std::max(g_Ans5->framedEnd, g_Ans5->position);
    return length;
}

bool Ans5_ReadRecord(int32_t kind, int32_t count, bool raw)
{
    Ans5ReaderState* s = g_Ans5;
    if (raw) {
        // Read whole when the file holds all of it; else, from the same place, word by word as far
        // as the file goes.
        static_assert(8 * ANS5_SLOTS <= ANS5_RECORD_BYTES, "a raw record of values fits the buffer");
        uint8_t bytes[ANS5_RECORD_BYTES];
        const int64_t start = s->position;
        if (kind == 1) {
            if (count < 0 || count > ANS5_RECORD_WORDS) return false;
            if (const uint8_t* p = TakeBytes(4 * count, bytes)) {
                BigU32Run(p, count, s->words);
                return true;
            }
            s->position = start;
            for (int32_t k = 0; k < count; k++)
                if (!Ans5_ReadWord(&s->words[k])) return false;
            return true;
        }
        if (count < 0 || count > ANS5_SLOTS) return false;
        if (const uint8_t* p = TakeBytes(8 * count, bytes)) {
            BigF64Run(p, count, s->values);
            return true;
        }
        s->position = start;
        for (int32_t k = 0; k < count; k++)
            if (!Ans5_ReadDouble(&s->values[k])) return false;
        return true;
    }
    int32_t length = 0;
    // An integer record stays in the record buffer (the header's texts are read from it); the
    // values of a double record, and the words of kind 3, are decoded where they lie.
    const uint8_t* body = FramedBody(s->record, &length, kind == 1);
    if (!body) return false;
    if (kind == 1 || kind == 3) {
        const int32_t words = length / 4;
        if (words < 1) return false;
        BigU32Run(body, words, s->words);
        const int32_t found = s->words[0];
        if (count != 0 && found != count) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, ANS_MSG_COUNT, (long)count, (long)found);
            return false;
        }
        // Words the body does not hold read as 0, so that a short record never shows stale words.
        const int32_t held = words - 1;
        for (int32_t k = words; k <= ANS5_RECORD_WORDS && k <= found; k++) s->words[k] = 0;
        if (count != 0 && held < count) return false;
        return true;
    }
    const int32_t n = length < 4 ? 0 : (length - 4) / 8;
    BigF64Run(body + 4, n, s->values);
    s->valueCount = n;
    return true;
}

bool Ans5_SeekWord(int64_t position, bool inSet)
{
    Ans5ReaderState* s = g_Ans5;
    const uint64_t base = (uint64_t)s->baseHigh << 32 | s->baseLow;
    // Positions are words; a base and a position together stay far below 2^62 bytes.
    const int64_t word = inSet ? (int64_t)base + position : position;
    if (position < 0 || word < 0 || word >= s->fileBytes / 4) {
        if (!s->stop) Msg_Print(MSGF_ERROR, ANS_MSG_OUTSIDE, (long long)word);
        s->stop = 1;
        return false;
    }
    s->position = 4 * word;
    return true;
}

void Ans5_SetSetBase(uint32_t low, uint32_t high)
{
    Ans5ReaderState* s = g_Ans5;
    if (s->revision >= 5.5 - 1e-9) {
        s->baseLow = low;
        s->baseHigh = high;
    } else {
        s->baseLow = s->baseHigh = 0;
    }
}

int32_t Ans5_ResultVector(int32_t set, int32_t vectorId, int32_t outputType, const char* title)
{
    const Ans5ReaderState* s = g_Ans5;
    if (s->complexFile) vectorId += s->imaginary ? 3000000 : 2000000;
    return Out_FindOrCreateVector(set, vectorId, outputType, title);
}

int32_t Ans5_CachedVector(int32_t vectorId)
{
    Ans5ReaderState* s = g_Ans5;
    if (s->cacheSet != s->outputSet) return -1;
    const int32_t key = vectorId + (s->complexFile ? (s->imaginary ? 3000000 : 2000000) : 0);
    Ans5ReaderState::VectorMemo& memo = s->vectorMemo[Ans5_MemoPlace(key)];
    if (memo.used && memo.key == key) return memo.dataSet;
    const auto it = s->vectorCache.find(key);
    if (it == s->vectorCache.end()) return -1;
    memo = Ans5ReaderState::VectorMemo{key, it->second, true};
    return it->second;
}

int32_t Ans5_Vector(int32_t vectorId, int32_t outputType, const char* format, ...)
{
    Ans5ReaderState* s = g_Ans5;
    if (s->cacheSet != s->outputSet) {
        s->vectorCache.clear();
        for (Ans5ReaderState::VectorMemo& memo : s->vectorMemo) memo.used = false;
        s->cacheSet = s->outputSet;
    }
    const int32_t key = vectorId + (s->complexFile ? (s->imaginary ? 3000000 : 2000000) : 0);
    const auto it = s->vectorCache.find(key);
    if (it != s->vectorCache.end()) return it->second;
    char title[96];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(title, sizeof title, format, ap);
    va_end(ap);
    const int32_t ds = Ans5_ResultVector(s->outputSet, vectorId, outputType, title);
    if (ds != 0) s->vectorCache[key] = ds;
    else s->vectorsRefused++;
    return ds;
}

namespace {

// The set value in at most 10 characters with 7 significant digits, without left padding.
void FormatValue(double value, char* out)
{
    char text[TXT_RING_CHARS];
    Txt_FormatRealTo(value, 10, 7, text);
    const char* p = text;
    while (*p == ' ') p++;
    std::snprintf(out, TXT_RING_CHARS, "%s", p);
}

}  // namespace

bool Ans5_StartOutputSet(int32_t step, int32_t substep, double value)
{
    Ans5ReaderState* s = g_Ans5;
    if (step == s->lastStep && substep == s->lastSubstep && s->outputSet != 0) return true;
    s->lastStep = step;
    s->lastSubstep = substep;
    char number[TXT_RING_CHARS];
    FormatValue(value, number);
    char title[96];
    if (s->analysisType == ATYPE_MODES && step >= 2) s->analysisType = ATYPE_RANDOM;  // spectrum steps of a modal file
    switch (s->analysisType) {
    case ATYPE_STATIC:
        std::snprintf(title, sizeof title, "Step %ld, Sub %ld, - %s", (long)step, (long)substep, number);
        break;
    case ATYPE_MODES: std::snprintf(title, sizeof title, "Mode %ld, %s Hz.", (long)substep, number); break;
    case ATYPE_RANDOM:
        switch (step) {
        case 2: std::snprintf(title, sizeof title, "BASE STATIC, Sub %ld", (long)substep); break;
        case 3: std::snprintf(title, sizeof title, "1 SIGMA DISPLACEMENT SOL"); break;
        case 4: std::snprintf(title, sizeof title, "1 SIGMA VELOCITY SOL"); break;
        case 5: std::snprintf(title, sizeof title, "1 SIGMA ACCEL SOL"); break;
        default: std::snprintf(title, sizeof title, "Step %ld, Sub %ld - %s", (long)step, (long)substep, number); break;
        }
        break;
    case ATYPE_TRANSIENT: std::snprintf(title, sizeof title, "Step %ld, Time %s", (long)substep, number); break;
    case ATYPE_FREQUENCY: std::snprintf(title, sizeof title, "Case %ld, Freq %s Hz.", (long)substep, number); break;
    default: std::snprintf(title, sizeof title, "Step %ld, Sub %ld - %s", (long)step, (long)substep, number); break;
    }
    const int32_t set = Out_CreateSet(s->analysisType, ANS5_PROGRAM, value, title);
    if (set == 0) return false;
    Out_AppendSetNotes(set, s->path, true);
    s->outputSet = set;
    if (s->firstOutputSet == 0) s->firstOutputSet = set;
    Msg_Print(MSGF_WARNING, MSG_CREATING, Out_SetTypeName(), (long)set);
    return true;
}

void Ans5_ShowProgress()
{
    const Ans5ReaderState* s = g_Ans5;
    Status_UpdateProgress((int32_t)(s->position / s->progressScale));
}

void Ans5_StopReadAhead()
{
    Ans5ReaderState* s = g_Ans5;
    Ans5ReadAhead* a = s->ahead;
    if (a == nullptr) return;
    {
        std::lock_guard<std::mutex> lk(a->lock);
        a->quit = true;
        a->wake.notify_one();
    }
    a->thread.join();  // after a read under way has ended
    delete a;
    s->ahead = nullptr;
}

void Ans5_CloseFile()
{
    Ans5ReaderState* s = g_Ans5;
    Ans5_StopReadAhead();
    if (s->file != FILE_INVALID_HANDLE) File_Close(s->file);
    s->file = FILE_INVALID_HANDLE;
}

void Ans5_FreeBuffers()
{
    Ans5ReaderState* s = g_Ans5;
    Ans5_StopReadAhead();
    delete[] s->record;
    delete[] s->slots;
    s->record = nullptr;
    s->slots = nullptr;
    std::vector<uint8_t>().swap(s->view);
    s->viewOffset = 0;
    s->viewStart = s->viewLength = 0;
}
