// The decoder of stretches of an ABAQUS ASCII results file: the lines found and checked sixteen
// bytes at a time, the words read as the word reader reads them (a word runs on into one more line
// when its own holds too few characters), records kept only where that reading raises no question.
#include "interfaces/abaqus/abq_fil_decode.h"

#include <algorithm>
#include <cstring>

#include "core/util/fields.h"
#include "interfaces/abaqus/abq_fil_real.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int32_t STRETCH_LINE_CHARS = 160;                        // longest line the word reader takes whole
constexpr int64_t STRETCH_LINE_BYTES = STRETCH_LINE_CHARS + 2;             // with a carriage return and the line feed
constexpr int64_t STRETCH_LOOK_BEHIND = 2 * STRETCH_LINE_BYTES;            // read before begin: the start of its line
constexpr int64_t STRETCH_LOOK_AHEAD = 64 * 1024;                  // read past end at first
constexpr int64_t STRETCH_RECORD_REACH = 16 * 1024 * 1024;         // a record reaching further past end stops
constexpr int32_t STRETCH_A_CHARS = 9, STRETCH_D_CHARS = 23, STRETCH_I_HEAD = 3;  // the letter with the word's characters
constexpr int32_t STRETCH_INCREMENT_END = 2001;

struct StretchLine {
    int64_t start = 0, contentEnd = 0, next = 0;  // file offsets
};

class StretchDecoder {
public:
    StretchDecoder(FileHandle h, int64_t size, bool model, AbqFilStretch* out) : handle(h), fileSize(size), modelMode(model), o(out)
    {
    }

    // Holds the bytes [from, to) of the file (to cut at its end); false when they cannot be read.
    bool Load(int64_t from, int64_t to)
    {
        base = from;
        held = 0;
        return Extend(to);
    }

    // The stretch's records from pos (a record start in the line at posLine) while they start
    // before end.
    void Run(int64_t pos, int64_t posLine, int64_t end)
    {
        limit = end + STRETCH_RECORD_REACH;
        while (pos < end) {
            int64_t next = 0, nextLine = 0;
            if (!Record(pos, posLine, &next, &nextLine)) {
                o->how = ABQ_STRETCH_STOPPED;
                o->next = pos;
                o->nextLineStart = posLine;
                return;
            }
            pos = next;
            posLine = nextLine;
        }
        o->how = ABQ_STRETCH_GOES_ON;
        o->next = pos;
        o->nextLineStart = posLine;
    }

    // The first "*" at or after begin, before end, from which a record decodes; its line start
    // into *line. -1 when none does.
    int64_t Find(int64_t begin, int64_t end, int64_t* next, int64_t* nextLine)
    {
        limit = end + STRETCH_RECORD_REACH;
        for (int64_t q = std::max(begin, base); q < end && q < base + held; q++) {
            if (bytes()[q - base] != '*') continue;
            // The line that holds it: its start within a line's length before it.
            int64_t ls = q;
            while (ls > base && ls > q - STRETCH_LINE_BYTES && bytes()[ls - 1 - base] != '\n') ls--;
            if (ls > 0 && (ls == base || bytes()[ls - 1 - base] != '\n')) continue;
            if (Record(q, ls, next, nextLine)) {
                o->first = q;
                return q;
            }
        }
        return -1;
    }

private:
    FileHandle handle;
    int64_t fileSize;
    bool modelMode;
    AbqFilStretch* o;
    int64_t base = 0, held = 0;  // bytes [base, base + held) of the file are in o->bytes
    int64_t limit = 0;
    bool failed = false;
    StretchLine cur;
    bool entered = false;  // cur is a line entered
    int64_t p = 0;  // read position in cur
    char joined[STRETCH_LINE_BYTES + 104];

    const char* bytes() const { return o->bytes.data(); }
    const char* At(int64_t offset) const { return o->bytes.data() + (offset - base); }

    bool Extend(int64_t to)
    {
        to = std::min(to, fileSize);
        if (to <= base + held) return true;
        if (failed) return false;
        const int64_t want = to - base;
        if ((int64_t)o->bytes.size() < want) o->bytes.resize((size_t)std::max<int64_t>(want, (int64_t)o->bytes.size() * 3 / 2));
        if (File_Seek(handle, base + held, 0) != base + held) {
            failed = true;
            return false;
        }
        const int64_t got = File_Read(handle, o->bytes.data() + held, (size_t)(want - held));
        if (got != want - held) {
            failed = true;
            return false;
        }
        held = want;
        return true;
    }

    // Enters the line at ls: false when there is none, it cannot be read, or it is no plain line
    // (longer than STRETCH_LINE_CHARS, a terminator byte, a carriage return not before its line feed,
    // the file's last line without a line feed).
    bool Enter(int64_t ls)
    {
        if (ls >= fileSize || ls >= limit) return false;
        if (ls + 2 * STRETCH_LINE_BYTES > base + held && !Extend(std::max(ls + 2 * STRETCH_LINE_BYTES, base + held + STRETCH_LOOK_AHEAD)))
            return false;
        const int64_t stop = std::min(base + held, ls + STRETCH_LINE_BYTES);
        const char* s = At(ls);
        const int64_t n = stop - ls;
        int64_t i = 0;
#if defined(__SSE2__)
        const __m128i feed = _mm_set1_epi8('\n'), ret = _mm_set1_epi8('\r'), nul = _mm_setzero_si128();
        for (; i + 16 <= n; i += 16) {
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const uint32_t hit = (uint32_t)_mm_movemask_epi8(
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(c, feed), _mm_cmpeq_epi8(c, ret)), _mm_cmpeq_epi8(c, nul)));
            if (hit != 0) {
                i += __builtin_ctz(hit);
                break;
            }
        }
#endif
        while (i < n && s[i] != '\n' && s[i] != '\r' && s[i] != '\0') i++;
        if (i >= n) return false;  // too long, or the last line of the file
        int64_t next = 0;
        if (s[i] == '\n') next = ls + i + 1;
        else if (s[i] == '\r' && i + 1 < n && s[i + 1] == '\n') next = ls + i + 2;
        else return false;
        if (i > STRETCH_LINE_CHARS) return false;
        cur.start = ls;
        cur.contentEnd = ls + i;
        cur.next = next;
        p = ls;
        entered = true;
        return true;
    }

    int64_t Unread() const { return cur.contentEnd - p; }

    // The letter of the next word, entering the next line when this one is read; 0 when the word
    // reader would find none (the file's end, an empty or other line).
    char Peek()
    {
        if (Unread() <= 0) {
            if (!Enter(cur.next) || Unread() <= 0) return '\0';
        }
        return *At(p);
    }

    // The n characters of the word at p, from this line or run on into the next one, as the word
    // reader's one more line gives them; null when they are not there.
    const char* Take(int32_t n)
    {
        const int64_t rest = Unread();
        if (rest >= n) {
            const char* w = At(p);
            p += n;
            return w;
        }
        std::memcpy(joined, At(p), (size_t)rest);
        if (!Enter(cur.next) || rest + Unread() < n) return nullptr;
        std::memcpy(joined + rest, At(p), (size_t)(n - rest));
        p += n - rest;
        return joined;
    }

    // An I word's value: its width from its first three characters, then its digits; the reader
    // takes one more line for each of the two when its buffer is short, so a word that needs two
    // more lines is left to it.
    bool IntWord(int64_t* value)
    {
        const int64_t rest = Unread();
        char head[STRETCH_I_HEAD];
        const char* h = nullptr;
        bool ranOn = false;
        if (rest >= STRETCH_I_HEAD) {
            h = At(p);
        } else {
            ranOn = true;
            std::memcpy(joined, At(p), (size_t)rest);
            if (!Enter(cur.next) || rest + Unread() < STRETCH_I_HEAD) return false;
            std::memcpy(joined + rest, At(p), (size_t)(STRETCH_I_HEAD - rest));
            std::memcpy(head, joined, STRETCH_I_HEAD);
            h = head;
        }
        int32_t width = 0;
        for (int32_t i = 1; i <= 2; i++) {
            const char c = h[i];
            if (c == ' ' && width == 0) continue;
            if (c < '0' || c > '9') return false;
            width = width * 10 + (c - '0');
        }
        if (width <= 0) return false;
        const int32_t n = STRETCH_I_HEAD + width;
        const char* w = nullptr;
        if (!ranOn) {
            w = Take(n);
        } else {
            // Already run on: the whole word must lie in the two lines.
            if (rest + Unread() < n) return false;
            std::memcpy(joined + rest, At(p), (size_t)(n - rest));
            p += n - rest;
            w = joined;
        }
        int32_t digits = 0;
        if (w == nullptr || !AbqFil_IntDigits(w + STRETCH_I_HEAD, width, &digits)) return false;
        *value = digits;
        return true;
    }

    bool Word()
    {
        const char letter = Peek();
        AbqFilWord w;
        w.integer = 0;
        w.letter = letter;
        w.bad = 0;
        switch (letter) {
        case 'A': {
            const char* c = Take(STRETCH_A_CHARS);
            if (c == nullptr) return false;
            std::memcpy(w.text, c + 1, 8);
            break;
        }
        case 'I':
            if (!IntWord(&w.integer)) return false;
            break;
        case 'D':
        case 'E': {
            const char* c = Take(STRETCH_D_CHARS);
            if (c == nullptr) return false;
            if (!AbqFil_RealOfWord(c + 1, &w.real)) w.bad = 1;
            break;
        }
        default: return false;
        }
        o->words.push_back(w);
        return true;
    }

    // Whether the line just entered holds blanks only (or nothing).
    bool BlankLine() const
    {
        for (int64_t q = cur.start; q < cur.contentEnd; q++)
            if (*At(q) != ' ') return false;
        return true;
    }

    // The record at pos into the stretch, and the start of the one after it; false (nothing kept)
    // when the word reader is to read it.
    bool Record(int64_t pos, int64_t posLine, int64_t* next, int64_t* nextLine)
    {
        const size_t firstWord = o->words.size();
        auto refuse = [&] {
            o->words.resize(firstWord);
            return false;
        };
        // The line is entered again only when the record before ended on another.
        if (!entered || cur.start != posLine) {
            if (!Enter(posLine)) return refuse();
        }
        if (pos < cur.start || pos >= cur.contentEnd || *At(pos) != '*') return refuse();
        p = pos + 1;
        int64_t length = 0, key = 0;
        if (Peek() != 'I' || !IntWord(&length) || Peek() != 'I' || !IntWord(&key)) return refuse();
        if (length < 2 || key < 0) return refuse();
        for (int64_t k = 2; k < length; k++)
            if (!Word()) return refuse();
        if (key == STRETCH_INCREMENT_END && !modelMode) {
            // The rest of the line is padding; blank lines after it are passed over.
            int64_t ls = cur.next;
            for (;;) {
                if (!Enter(ls)) return refuse();
                if (!BlankLine()) break;
                ls = cur.next;
            }
        } else if (Unread() <= 0 && (!Enter(cur.next) || Unread() <= 0)) {
            return refuse();
        }
        if (*At(p) != '*') return refuse();
        *next = p;
        *nextLine = cur.start;
        o->records.push_back(AbqFilRecordSpan{(int32_t)length, (int32_t)key, (int64_t)firstWord});
        return true;
    }
};

}  // namespace

bool AbqFil_RealOfWord(const char* chars, double* value)
{
    if (AbqFil_FastReal(chars, value)) return true;
    char text[STRETCH_D_CHARS];
    std::memcpy(text, chars, STRETCH_D_CHARS - 1);
    text[STRETCH_D_CHARS - 1] = '\0';
    if (Fld_ParseReal(text, 0.0, value)) return true;
    *value = 0.0;
    return false;
}

void AbqFil_DecodeStretch(FileHandle handle, int64_t fileSize, int64_t from, int64_t fromLineStart, int64_t begin,
                          int64_t end, bool modelMode, AbqFilStretch* out)
{
    out->begin = begin;
    out->end = end;
    out->first = -1;
    out->next = -1;
    out->nextLineStart = -1;
    out->how = ABQ_STRETCH_STOPPED;
    out->records.clear();
    out->words.clear();
    if (from >= 0 && from >= end) {
        // A record before the stretch reached past it: nothing starts here.
        out->first = out->next = from;
        out->nextLineStart = fromLineStart;
        out->how = ABQ_STRETCH_GOES_ON;
        return;
    }
    StretchDecoder d(handle, fileSize, modelMode, out);
    const int64_t start = from >= 0 ? fromLineStart : std::max<int64_t>(0, begin - STRETCH_LOOK_BEHIND);
    if (!d.Load(start, end + STRETCH_LOOK_AHEAD)) {
        out->first = from;
        out->next = from;
        out->nextLineStart = fromLineStart;
        return;
    }
    int64_t pos = from, line = fromLineStart;
    if (from < 0) {
        if (d.Find(begin, end, &pos, &line) < 0) return;
    } else {
        out->first = from;
    }
    d.Run(pos, line, end);
}
