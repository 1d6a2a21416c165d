// The record layer of the OUTPUT2 reader: layout detection, records and their continuation
// segments, block names, skipping, and table records handed over whole or in pieces of whole
// entries. Every length taken from the file is checked against the room it is read into and the
// bytes left in the file; a short read is a failure.
#include <algorithm>
#include <cstring>

#include "core/msg/message_output.h"
#include "interfaces/nastran/op2_internal.h"

namespace {

uint32_t Swap32(uint32_t v) { return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24); }

int64_t BytesLeft() { return g_Op2->fileSize - g_Op2->filePos; }

// Whether count bytes reach past the end of the file: the file then ended inside what it holds.
bool PastEnd(int64_t count)
{
    if (count <= BytesLeft()) return false;
    g_Op2->endedEarly = 1;
    return true;
}

// Moves the logical position; the read-ahead is refilled on the next read.
void SeekTo(int64_t pos) { g_Op2->filePos = pos; }

bool ReadMarker(uint32_t* marker)
{
    const Output2Layout& l = g_Op2->layout;
    uint8_t b[4] = {0, 0, 0, 0};
    if (!Op2_ReadBytes(l.markerWidth, b)) return false;
    uint32_t v = 0;
    if (l.swapped) {
        for (int32_t i = 0; i < l.markerWidth; i++) v = (v << 8) | b[i];
    } else {
        for (int32_t i = l.markerWidth - 1; i >= 0; i--) v = (v << 8) | b[i];
    }
    *marker = v;
    return true;
}

// Data length of a segment and whether another segment follows by its marker.
int64_t SegmentLength(uint32_t marker, bool* continued)
{
    const Output2Layout& l = g_Op2->layout;
    if (marker & l.continuationBit) {
        *continued = true;
        g_Op2->continuationSeen = 1;
        return l.markerWidth == 1 ? 128 : (int64_t)(marker & l.lengthMask);
    }
    *continued = false;
    return marker;
}

bool CheckEndMarker(uint32_t begin)
{
    uint32_t end = 0;
    if (!ReadMarker(&end)) return false;
    if (end != begin) {
        Msg_Print(MSGF_ERROR, OP2_MSG_CORRUPT);
        g_Op2->corrupt = 1;
        return false;
    }
    return true;
}

// The next length word of a table; false when the record is not one word long.
bool ReadLength(int32_t* n)
{
    int64_t got = 0;
    int32_t* buf = g_Op2->recordBuffer.data();
    if (!Op2_ReadRecord(buf, (int64_t)OP2_RECORD_WORDS * 4, 0, &got) || got < 4) return false;
    *n = Op2_Word(buf[0]);
    return true;
}

// The narrowed bytes of a file of 8-byte words (below).
bool ReadNarrowed(int64_t pos, int64_t count, uint8_t* out);

bool AbandonPieces()
{
    g_Op2->inPieces = 0;
    g_Op2->segmentLeft = 0;
    return false;
}

}  // namespace

int32_t Op2_Word(int32_t raw) { return g_Op2->layout.swapped ? (int32_t)Swap32((uint32_t)raw) : raw; }

void Op2_SwapWords(int32_t* words, int32_t count)
{
    if (!g_Op2->layout.swapped) return;
    for (int32_t i = 0; i < count; i++) words[i] = (int32_t)Swap32((uint32_t)words[i]);
}

bool Op2_ReadBytes(int64_t count, void* buffer)
{
    Op2ReaderState* s = g_Op2;
    if (count < 0 || PastEnd(count)) return false;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    if (s->readNarrowed) {
        if (!ReadNarrowed(s->filePos, count, out)) return false;
        s->filePos += count;
        s->bytesRead += count;
        return true;
    }
    while (count > 0) {
        if (s->filePos >= s->ioStart && s->filePos < s->ioStart + s->ioFill) {
            const int64_t at = s->filePos - s->ioStart;
            const int64_t take = std::min<int64_t>(count, s->ioFill - at);
            memcpy(out, s->io.get() + at, (size_t)take);
            out += take;
            count -= take;
            s->filePos += take;
            s->bytesRead += take;
            continue;
        }
        if (File_Seek(s->file, s->filePos, 0) != s->filePos) return false;
        if (count >= OP2_IO_DIRECT_BYTES) {
            // A large read goes straight into the caller's buffer.
            const int64_t got = File_Read(s->file, out, (size_t)count);
            s->ioFill = 0;
            if (got != count) return false;
            s->filePos += got;
            s->bytesRead += got;
            return true;
        }
        const int64_t got = File_Read(s->file, s->io.get(), OP2_IO_DIRECT_BYTES);
        s->ioStart = s->filePos;
        s->ioFill = got > 0 ? (int32_t)got : 0;
        if (got <= 0) return false;
    }
    return true;
}

bool Op2_SkipBytes(int64_t count)
{
    if (count < 0 || PastEnd(count)) return false;
    g_Op2->filePos += count;
    g_Op2->bytesRead += count;
    return true;
}

namespace {

// A marker of width bytes at data in the file's order.
uint32_t MarkerAt(const uint8_t* data, int32_t width, bool swapped)
{
    uint32_t v = 0;
    if (swapped) {
        for (int32_t i = 0; i < width; i++) v = (v << 8) | data[i];
    } else {
        for (int32_t i = width - 1; i >= 0; i--) v = (v << 8) | data[i];
    }
    return v;
}

// What the first record of a file at offset with markers of width bytes says: 3 the date of a
// file header, 2 the name length of a first data block (a file without a header), 0 neither.
// *wide tells a record of one 8-byte word (4-byte markers only).
int32_t FirstRecordKind(int32_t offset, int32_t width, bool* swapped, bool* wide, bool* tooShort)
{
    uint8_t bytes[24] = {};
    *tooShort = false;
    SeekTo(offset);
    const bool ok = Op2_ReadBytes(2 * width + 4, bytes);
    if (!ok) {
        SeekTo(0);
        *tooShort = true;
        return 0;
    }
    // Up to the marker of the second record, and for 8-byte words the whole first record.
    const int64_t more = std::min<int64_t>(width == 4 ? 12 : width, BytesLeft());
    Op2_ReadBytes(more, bytes + 2 * width + 4);
    SeekTo(0);
    int32_t kind = 0;
    for (int32_t order = 0; order < 2 && kind == 0; order++) {
        const bool sw = order == 1;
        const uint32_t begin = MarkerAt(bytes, width, sw);
        if (begin == 4 && MarkerAt(bytes + width + 4, width, sw) == 4) {
            const uint32_t word = MarkerAt(bytes + width, 4, sw);
            if (word == 3) kind = 3;
            // A first block: its name record of 8 bytes follows.
            else if (word == 2 && more >= width && MarkerAt(bytes + 2 * width + 4, width, sw) == 8) kind = 2;
            *wide = false;
        } else if (width == 4 && begin == 8 && more >= 8 && MarkerAt(bytes + 12, 4, sw) == 8) {
            const uint32_t low = MarkerAt(bytes + (sw ? 8 : 4), 4, sw);
            const uint32_t high = MarkerAt(bytes + (sw ? 4 : 8), 4, sw);
            if (high == 0 && low == 3) {
                kind = 3;
                // Keys of two words (the key, then 0) before a date of three 4-byte words: a file
                // of 4-byte words whose writer gives its keys as 8-byte integers, which the first
                // word of each key record holds. Its records are read as they stand.
                uint8_t next[4] = {};
                SeekTo(offset + 16);
                if (BytesLeft() >= 4 && Op2_ReadBytes(4, next) && MarkerAt(next, 4, sw) == 12) {
                    SeekTo(0);
                    *wide = false;
                    *swapped = sw;
                    return kind;
                }
                SeekTo(0);
            } else if (high == 0 && low == 2 && BytesLeft() >= 20) {
                uint8_t next[4] = {};
                SeekTo(offset + 16);
                Op2_ReadBytes(4, next);
                SeekTo(0);
                if (MarkerAt(next, 4, sw) == 16) kind = 2;
            }
            *wide = true;
        }
        *swapped = sw;
    }
    return kind;
}

}  // namespace

bool Op2_DetectLayout()
{
    Op2ReaderState* s = g_Op2;
    static const int32_t kWidths[3] = {1, 2, 4};
    for (int32_t offset = 0; offset <= 11; offset++) {
        for (int32_t width : kWidths) {
            bool swapped = false, wide = false, tooShort = false;
            const int32_t kind = FirstRecordKind(offset, width, &swapped, &wide, &tooShort);
            if (tooShort) {  // too short for any layout (an empty file too)
                Msg_Print(MSGF_ERROR | MSGF_BOX, OP2_MSG_NO_LAYOUT);
                return false;
            }
            if (kind == 0) continue;
            Output2Layout& l = s->layout;
            l.swapped = swapped ? 1 : 0;
            l.headerOffset = offset;
            l.markerWidth = width;
            l.wordWidth = wide ? 8 : 4;
            l.headerless = kind == 2 ? 1 : 0;
            l.continuationBit = width == 1 ? 0x80u : width == 2 ? 0x8000u : 0x80000000u;
            l.lengthMask = l.continuationBit - 1;
            SeekTo(offset);
            s->bytesRead = 0;
            return true;
        }
    }
    Msg_Print(MSGF_ERROR | MSGF_BOX, OP2_MSG_NO_LAYOUT);
    return false;
}

namespace {

// Whether a whole record of 8-byte words is plain text that is not four characters a word (each
// word's last four bytes blank), with its second half blank: a name of up to half its length.
bool PlainTextRecord(const uint8_t* b, int64_t have, uint32_t length)
{
    if (have != (int64_t)length || have == 0 || have > 64) return false;
    bool fourAWord = true;
    for (int64_t i = 0; i < have; i++) {
        if (b[i] < 0x20 || b[i] > 0x7E) return false;
        if (i % 8 >= 4 && b[i] != ' ') fourAWord = false;
    }
    if (fourAWord) return false;
    for (int64_t i = have / 2; i < have; i++)
        if (b[i] != ' ') return false;
    return true;
}

}  // namespace

namespace {

constexpr int64_t WIDE_CHUNK = 1 << 20;          // file bytes narrowed at a time
constexpr int64_t WIDE_KEEP = 1 << 20;           // narrowed bytes kept behind the read position
constexpr int32_t WIDE_MARKS = 64;               // record starts kept for a step back

bool ReadFileAt(int64_t pos, void* out, int64_t count)
{
    Op2ReaderState* s = g_Op2;
    if (count == 0) return true;
    if (File_Seek(s->file, pos, 0) != pos) return false;
    return File_Read(s->file, out, (size_t)count) == count;
}

void Put32(std::vector<uint8_t>* out, uint32_t v, bool sw)
{
    uint8_t b[4];
    for (int32_t i = 0; i < 4; i++) b[sw ? 3 - i : i] = (uint8_t)(v >> (8 * i));
    out->insert(out->end(), b, b + 4);
}

// The whole 8-byte words of data, each to its 4-byte form.
void NarrowWords(const uint8_t* data, int64_t bytes, bool sw, std::vector<uint8_t>* out)
{
    for (int64_t w = 0; w + 8 <= bytes; w += 8) {
        const uint8_t* b = data + w;
        uint64_t v = 0;
        if (sw) {
            for (int32_t i = 0; i < 8; i++) v = (v << 8) | b[i];
        } else {
            for (int32_t i = 7; i >= 0; i--) v = (v << 8) | b[i];
        }
        const int64_t asInt = (int64_t)v;
        if (asInt >= INT32_MIN && asInt <= INT32_MAX) {
            Put32(out, (uint32_t)(int32_t)asInt, sw);  // an integer (and the real 0)
        } else if (memcmp(b + 4, "    ", 4) == 0) {
            out->insert(out->end(), b, b + 4);  // four characters and their padding
        } else {
            double d;
            memcpy(&d, &v, 8);
            float f = d != d ? 0.0f : (float)std::clamp(d, -3.4028234663852886e38, 3.4028234663852886e38);
            uint32_t bits;
            memcpy(&bits, &f, 4);
            Put32(out, bits, sw);
        }
    }
}

// One step of the narrowing: a marker, a record's data (a chunk of it), or a whole record passed
// over when the narrowed bytes before skipTo are not wanted. False on a failed read.
bool NarrowStep(int64_t rawSize, int64_t skipTo)
{
    Op2ReaderState* s = g_Op2;
    Op2ReaderState::WideStream& w = s->wide;
    const bool sw = s->layout.swapped != 0;
    const int64_t rawLeft = rawSize - w.source;
    uint8_t m[4] = {};
    switch (w.phase) {
    case 0: {
        if (rawLeft < 4) {
            w.phase = 3;
            return true;
        }
        if (!ReadFileAt(w.source, m, 4)) return false;
        const uint32_t length = MarkerAt(m, 4, sw);
        Op2ReaderState::WideMark mark{w.source, w.end};
        if ((int32_t)w.marks.size() < WIDE_MARKS) w.marks.push_back(mark);
        else w.marks[(size_t)w.nextMark] = mark;
        w.nextMark = (w.nextMark + 1) % WIDE_MARKS;
        const int64_t have = std::min<int64_t>(length, rawLeft - 4);
        const int64_t whole = 4 + (int64_t)length / 2 + 4;
        if (have == (int64_t)length && rawLeft >= 8 + (int64_t)length && w.end + whole <= skipTo) {
            // Passed over whole: its markers were checked when the file was opened.
            w.source += 8 + length;
            w.end += whole;
            w.window.clear();
            w.start = w.end;
            return true;
        }
        w.source += 4;
        w.length = length;
        w.cut = have < (int64_t)length ? 1 : 0;
        Put32(&w.window, length / 2, sw);
        w.end += 4;
        if (have == (int64_t)length && length <= 64) {
            uint8_t record[64];
            if (!ReadFileAt(w.source, record, have)) return false;
            w.source += have;
            const size_t before = w.window.size();
            // A name written as its characters in the record's first half, blanks after them
            // ("OUGV1" and eleven blanks): the first half is the name in 4-byte words.
            if (PlainTextRecord(record, have, length)) w.window.insert(w.window.end(), record, record + have / 2);
            else NarrowWords(record, have, sw, &w.window);
            w.end += (int64_t)(w.window.size() - before);
            w.phase = rawSize - w.source < 4 ? 3 : 2;
            return true;
        }
        w.left = have;
        w.phase = 1;
        return true;
    }
    case 1: {
        int64_t n = std::min<int64_t>(w.left, WIDE_CHUNK);
        if (n < w.left) n -= n % 8;
        std::vector<uint8_t> chunk((size_t)n);
        if (!ReadFileAt(w.source, chunk.data(), n)) return false;
        const size_t before = w.window.size();
        NarrowWords(chunk.data(), n, sw, &w.window);
        w.end += (int64_t)(w.window.size() - before);
        w.source += n;
        w.left -= n;
        if (w.left == 0) w.phase = w.cut || rawSize - w.source < 4 ? 3 : 2;
        return true;
    }
    case 2:
        if (rawLeft < 4) {
            w.phase = 3;
            return true;
        }
        w.source += 4;
        Put32(&w.window, w.length / 2, sw);
        w.end += 4;
        w.phase = 0;
        return true;
    default: return true;
    }
}

// The narrowed bytes [pos, pos + count) into out: made from the file as far as they reach, the
// window trimmed to what lies shortly behind pos.
bool ReadNarrowed(int64_t pos, int64_t count, uint8_t* out)
{
    Op2ReaderState* s = g_Op2;
    Op2ReaderState::WideStream& w = s->wide;
    if (count == 0) return true;
    if (pos < w.start) {
        // A step back behind the window: narrowing again from the latest record start before it.
        Op2ReaderState::WideMark from{w.first, 0};
        for (const Op2ReaderState::WideMark& m : w.marks)
            if (m.narrowed <= pos && m.narrowed >= from.narrowed) from = m;
        w.source = from.source;
        w.start = w.end = from.narrowed;
        w.window.clear();
        w.phase = 0;
        w.marks.clear();
        w.nextMark = 0;
    }
    const int64_t rawSize = w.rawSize;
    while (w.end < pos + count && w.phase != 3) {
        const int64_t keepFrom = pos - WIDE_KEEP;
        if (keepFrom > w.start) {
            const int64_t drop = std::min<int64_t>(keepFrom - w.start, (int64_t)w.window.size());
            w.window.erase(w.window.begin(), w.window.begin() + drop);
            w.start += drop;
        }
        if (!NarrowStep(rawSize, pos)) return false;
    }
    if (w.end < pos + count || pos < w.start) return false;
    memcpy(out, w.window.data() + (pos - w.start), (size_t)count);
    return true;
}

}  // namespace

bool Op2_NarrowWideWords()
{
    Op2ReaderState* s = g_Op2;
    const bool sw = s->layout.swapped != 0;
    // Every record's markers, and the size of the narrowed form: each record's data halved.
    const int64_t rawSize = s->fileSize;
    int64_t p = s->filePos, size = 0;
    while (rawSize - p >= 4) {
        uint8_t m[4] = {};
        if (!ReadFileAt(p, m, 4)) return false;
        p += 4;
        const uint32_t length = MarkerAt(m, 4, sw);
        if (length % 8 != 0) return false;  // not a record of whole 8-byte words
        const int64_t have = std::min<int64_t>(length, rawSize - p);
        size += 4 + have / 8 * 4;
        p += have;
        // Cut inside the record or before its end marker: the read finds the file cut.
        if (have < (int64_t)length || rawSize - p < 4) break;
        if (!ReadFileAt(p, m, 4) || MarkerAt(m, 4, sw) != length) return false;
        p += 4;
        size += 4;
    }
    Op2ReaderState::WideStream& w = s->wide;
    w = Op2ReaderState::WideStream{};
    w.first = w.source = s->filePos;
    w.rawSize = rawSize;
    s->readNarrowed = 1;
    s->fileSize = size;
    s->filePos = 0;
    s->bytesRead = 0;
    s->layout.headerOffset = 0;
    return true;
}

bool Op2_ReadRecord(void* buffer, int64_t capacityBytes, int32_t words, int64_t* dataBytes)
{
    if (dataBytes) *dataBytes = 0;
    if (g_Op2->corrupt) return false;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    const int64_t wanted = (int64_t)words * 4;
    int64_t offset = 0;
    for (;;) {
        uint32_t begin = 0;
        if (!ReadMarker(&begin)) return false;
        bool continued = false;
        const int64_t length = SegmentLength(begin, &continued);
        if (PastEnd(length)) return false;
        // With a word count the segments go on until the count has arrived, and a chain of
        // continued segments is always followed to its last segment (1-byte markers end a
        // record of whole 128-byte segments with an empty one).
        const bool more = continued || (words > 0 && offset + length < wanted);
        const int64_t room = out ? std::max<int64_t>(0, capacityBytes - offset) : 0;
        const int64_t take = std::min(length, room);
        if (take > 0 && !Op2_ReadBytes(take, out + offset)) return false;
        if (length > take && !Op2_SkipBytes(length - take)) return false;
        if (!CheckEndMarker(begin)) return false;
        offset += length;
        if (dataBytes) *dataBytes = std::min(offset, out ? capacityBytes : 0);
        if (!more) return true;
    }
}

namespace {

// Later solvers follow a name record with a record of its word count and a record of that many
// words (the solver's version and the name again): both are passed over. The record after the
// name of other files is left to be read.
bool SkipNameInfo()
{
    Op2ReaderState* s = g_Op2;
    const int64_t pos = s->filePos, bytes = s->bytesRead;
    int64_t got = 0;
    int32_t* buf = s->recordBuffer.data();
    if (!Op2_ReadRecord(buf, (int64_t)OP2_RECORD_WORDS * 4, 0, &got)) return false;
    const int32_t words = got == 4 ? Op2_Word(buf[0]) : 0;
    if (words > 0) {
        if (!Op2_ReadRecord(buf, (int64_t)OP2_RECORD_WORDS * 4, 0, &got)) return false;
        if (got == (int64_t)words * 4) return true;
    }
    s->filePos = pos;
    s->bytesRead = bytes;
    return true;
}

}  // namespace

bool Op2_SkipFileHeader()
{
    if (g_Op2->layout.headerless) return true;
    int32_t* buf = g_Op2->recordBuffer.data();
    for (int32_t i = 0; i < 8; i++) {
        if (!Op2_ReadRecord(buf, (int64_t)OP2_RECORD_WORDS * 4, 0)) return false;
        if (i == 5 && !SkipNameInfo()) return false;  // after the header's name
    }
    return true;
}

bool Op2_ReadBlockName(char name[10])
{
    memset(name, 0, 10);
    if (g_Op2->corrupt) return false;
    if (BytesLeft() == 0) return false;  // the file ends between two blocks: its own end
    int32_t* buf = g_Op2->recordBuffer.data();
    const int64_t cap = (int64_t)OP2_RECORD_WORDS * 4;
    int64_t got = 0;
    // Where a block would begin, a record of the one word 0 is the end-of-file record solvers
    // write after the last table: the file ends there when nothing follows it.
    for (;;) {
        if (!Op2_ReadRecord(buf, cap, 0, &got)) return false;
        // (a key of two words, the key and 0, in files that write keys as 8-byte integers)
        const bool zero = (got == 4 || (got == 8 && buf[1] == 0)) && Op2_Word(buf[0]) == 0;
        if (!zero) break;
        if (BytesLeft() == 0) return false;
    }
    if (!Op2_ReadRecord(buf, cap, 0, &got)) return false;
    const char* text = reinterpret_cast<const char*>(buf);
    for (int32_t i = 0; i < 8 && i < got && text[i] != ' ' && text[i] != '\0'; i++) name[i] = text[i];
    g_Op2->nameRecordBytes = (int32_t)std::min<int64_t>(got, 8);
    memcpy(g_Op2->nameRecord, buf, (size_t)g_Op2->nameRecordBytes);
    if (!SkipNameInfo()) return false;
    // The trailer's key, its length and the trailer, the next key; then a record number (the key
    // 1 and the word 0) before the header record's length, or at once that length (the older
    // form, whose records carry no numbers).
    for (int32_t i = 0; i < 4; i++)
        if (!Op2_ReadRecord(buf, cap, 0)) return false;
    // The older form only where its records say so: a length K of at least 2, a record of K
    // words, the key -3.
    Op2ReaderState* s = g_Op2;
    const int64_t pos = s->filePos, bytes = s->bytesRead;
    const uint8_t endedEarly = s->endedEarly;
    bool older = false;
    if (Op2_ReadRecord(buf, cap, 0, &got) && got >= 4) {
        const int32_t length = Op2_Word(buf[0]);
        int64_t header = 0;
        if (length >= 2 && Op2_ReadRecord(buf, cap, 0, &header) && header == (int64_t)length * 4)
            older = Op2_ReadRecord(buf, cap, 0, &got) && got >= 4 && Op2_Word(buf[0]) == -3;
    }
    s->recordNumbers = older ? 0 : 1;
    if (older) return true;
    s->filePos = pos;
    s->bytesRead = bytes;
    s->endedEarly = endedEarly;
    s->corrupt = 0;
    for (int32_t i = 0; i < 5; i++)
        if (!Op2_ReadRecord(buf, cap, 0)) return false;
    return true;
}

// Moves over one record, or over as many segments as cover bytes, by the rule that reading
// follows: the end markers are checked, the data are not read.
bool Op2_SkipPhysicalRecord(int64_t bytes)
{
    const int64_t words = (bytes + 3) / 4;
    if (words > INT32_MAX) return false;
    return Op2_ReadRecord(nullptr, 0, (int32_t)words);
}

bool Op2_SkipBlockData(bool wholeBlock)
{
    for (;;) {
        if (g_Op2->recordNumbers && (!Op2_SkipPhysicalRecord(0) || !Op2_SkipPhysicalRecord(0))) return false;
        for (;;) {
            int32_t n = 0;
            if (!ReadLength(&n)) return false;
            if (n == 0) return true;
            if (n < 0) break;
            if (PastEnd((int64_t)n * 4) || !Op2_SkipPhysicalRecord((int64_t)n * 4)) return false;
        }
        if (!wholeBlock) return true;
    }
}

void Op2_SetEntryStride(int32_t words)
{
    if (words < 1 || words > OP2_PIECE_WORDS) words = 1;
    g_Op2->pieceCapacity = words * (OP2_PIECE_WORDS / words);
}

bool Op2_ReadTableRecord(int32_t* count, int32_t* buffer, int32_t capacityWords)
{
    Op2ReaderState* s = g_Op2;
    *count = 0;
    if (s->corrupt) return AbandonPieces();
    int32_t capacity = std::min(s->pieceCapacity, capacityWords);
    const bool small = capacityWords < s->pieceCapacity;
    if (small && s->inPieces) AbandonPieces();
    bool piece = s->inPieces != 0;
    if (!piece && s->recordNumbers && (!Op2_SkipPhysicalRecord(0) || !Op2_SkipPhysicalRecord(0))) return false;
    for (;;) {
        if (!piece) {
            int32_t n = 0;
            if (!ReadLength(&n)) return false;
            if (n <= 0) return true;
            if (PastEnd((int64_t)n * 4)) return false;
            if (small) {
                // The header buffer keeps the record's first words; the rest is passed over.
                const int32_t take = std::min(n, capacity - *count);
                if (!Op2_ReadRecord(buffer + *count, (int64_t)take * 4, n)) return false;
                *count += take;
                continue;
            }
            if (*count + n <= capacity) {
                if (!Op2_ReadRecord(buffer + *count, (int64_t)n * 4, n)) return false;
                *count += n;
                continue;
            }
            s->inPieces = 1;
            s->firstPieceWords = capacity - *count;
            const int32_t rest = n - s->firstPieceWords;
            s->pieceCount = (rest + capacity - 1) / capacity + 1;
            s->lastPieceWords = rest - (s->pieceCount - 2) * capacity;
            s->piecesRead = 0;
        }
        piece = false;
        int32_t size = capacity;
        if (s->piecesRead == 0) {
            size = s->firstPieceWords;
        } else if (s->piecesRead + 1 == s->pieceCount) {
            size = s->lastPieceWords;
        }
        if (size < 0 || *count + size > capacity) return AbandonPieces();
        if (!Op2_ReadRecordPiece(buffer + *count, size)) return AbandonPieces();
        if (s->inPieces) {
            *count = capacity;
            return true;
        }
        *count += size;
    }
}

bool Op2_ReadRecordPiece(int32_t* buffer, int32_t words)
{
    Op2ReaderState* s = g_Op2;
    if (s->piecesRead == 0) {
        s->segmentLeft = 0;
        s->segmentContinued = 0;
    }
    uint8_t* out = reinterpret_cast<uint8_t*>(buffer);
    int64_t need = (int64_t)words * 4;
    while (need > 0) {
        if (s->segmentLeft == 0) {
            uint32_t begin = 0;
            if (!ReadMarker(&begin)) return false;
            bool continued = false;
            const int64_t length = SegmentLength(begin, &continued);
            if (PastEnd(length)) return false;
            s->pieceBeginMarker = begin;
            s->segmentLeft = length;
            s->segmentContinued = continued ? 1 : 0;
            if (length == 0 && !CheckEndMarker(begin)) return false;
            continue;
        }
        const int64_t take = std::min(need, s->segmentLeft);
        if (!Op2_ReadBytes(take, out)) return false;
        out += take;
        need -= take;
        s->segmentLeft -= take;
        if (s->segmentLeft == 0 && !CheckEndMarker(s->pieceBeginMarker)) return false;
    }
    s->piecesRead++;
    if (s->piecesRead >= s->pieceCount) {
        s->inPieces = 0;
        // A data record longer than its length word announced: the rest of the segment is
        // passed over.
        if (s->segmentLeft > 0) {
            if (!Op2_SkipBytes(s->segmentLeft)) return false;
            s->segmentLeft = 0;
            if (!CheckEndMarker(s->pieceBeginMarker)) return false;
        }
        // The rest of a chain of continued segments is passed over.
        if (s->segmentContinued) {
            s->segmentContinued = 0;
            if (!Op2_ReadRecord(nullptr, 0, 0)) return false;
        }
    }
    return true;
}

bool Op2_ReadIdent(int32_t ident[OP2_IDENT_WORDS], int32_t* count)
{
    memset(ident, 0, sizeof(int32_t) * OP2_IDENT_WORDS);
    return Op2_ReadTableRecord(count, ident, OP2_IDENT_WORDS);
}
