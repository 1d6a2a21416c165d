// The buffered line reader. Lines are found with a byte search in a block of up to 31 KB; a line
// longer than the block streams through it, so that no line, however long, is read past a buffer.
#include "core/util/line_reader.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <set>
#include <string>

#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/progress.h"
#include "core/util/file_internal.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "platform/proc/sys_file.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int MSG_NO_READ_BUFFER = 10612;
constexpr int32_t TEXT_PROBE_BYTES = 4096;  // the first block, which tells text from other bytes
constexpr int64_t TEXT_STRAY_CONTROLS = 8;  // control bytes (NUL among them) a damaged text may hold

// Whether the first bytes of a file can be text: control bytes (NUL among them; not the line and
// page ends, tabs, escapes or an end-of-file mark) a few strays or at most one in sixteen. Random
// bytes hold one in ten, zeros and most binary files far more; read as lines they would be read to
// their end as thousands of cut lines.
bool LooksLikeText(const unsigned char* bytes, int64_t n)
{
    int64_t controls = 0;
    for (int64_t i = 0; i < n; ++i) {
        const unsigned char c = bytes[i];
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v' && c != 0x1A && c != 0x1B) ||
            c == 0x7F)
            ++controls;
    }
    return controls <= TEXT_STRAY_CONTROLS || controls * 16 <= n;
}
constexpr int SHOWN_CHARS = 80;  // characters of an overlong line shown in its message

struct LineReader {
    FileHandle file;
    char* buf;
    int32_t bufSize;
    int32_t held;        // bytes in buf
    int32_t pos;         // next unread byte in buf
    bool eof;            // a read returned fewer bytes than asked for
    int64_t fileOffset;  // file offset just behind the bytes held
    int64_t lineStart;   // file offset of the start of the last line delivered
    int32_t flags;
    int32_t columns;
    int32_t maxLine;
    char filter[2][TXT_FILTER_CHARS];
    char alternative[2][TXT_FILTER_CHARS];
    char another[2][TXT_FILTER_CHARS];
    size_t filterLength[2];
    size_t alternativeLength[2];
    size_t anotherLength[2];
    int32_t filterCount;
    // The first character of a filter without an alternative (0: none): a line without it holds
    // not every filter, which the scan for the line's end tells on the way.
    char filterKey;
    int32_t skipCount;
    int32_t tabWidth;
    bool formFeed;
    bool lastFiltered;
    // The last line passed over by the skip count after a filtered line (cut to its size).
    char skippedLine[TXT_SKIPPED_LINE_CHARS];
    bool lastRead;     // the last Txt_ReadLine delivered a line of the file (not a read past its end)
    bool quiet;        // lines too long are cut without their message (a read ahead, read again later)
    bool refusedNotText;  // the last open was refused (and said so): its first block is no text
    char* tabScratch;  // maxLine bytes, allocated on the first tab of the file
    // Progress of the meter that the status bar shows while a large file is read.
    int64_t bytesRead;
    int32_t part;
    int32_t partCount;
    int64_t progressBase;
    int64_t fileSize;
    int64_t progressScale;  // bytes per meter count, so that the total fits 32 bits
    bool meterStarted;      // this reader started the meter and ends it on close
};

LineReader g_rd;

// The lines of one file said to be too long, by their offsets: a reader that reads its file in
// several passes (or opens it again for the next pass) says each such line once.
struct CutLinesSaid {
    std::string file;  // the file they belong to, its path resolved
    std::set<int64_t> starts;
};
CutLinesSaid g_cutSaid;

// Whether the line too long that starts at offset is to be said: the first time in its file.
bool FirstCutOf(int64_t offset) { return g_cutSaid.starts.insert(offset).second; }

void ClearReader()
{
    std::memset(&g_rd, 0, sizeof g_rd);
    g_rd.file = FILE_INVALID_HANDLE;
    g_rd.part = 1;
    g_rd.partCount = 1;
}

struct ReaderInit {
    ReaderInit() { ClearReader(); }
} g_rdInit;

// Upper-cases the letters a to z of count bytes, eight at a time: a byte's high bit marks it as
// at least 'a', at most 'z' and plain ASCII, and that bit moved to 0x20 clears the lower-case bit.
void LineReader_Upcase(char* text, int64_t count)
{
    constexpr uint64_t ONES = 0x0101010101010101ull;
    constexpr uint64_t HIGH = 0x8080808080808080ull;
    int64_t i = 0;
#if defined(__SSE2__)
    // Sixteen at a time: a signed compare leaves every byte of 0x80 and above out of 'a' to 'z'.
    const __m128i belowA = _mm_set1_epi8('a' - 1);
    const __m128i aboveZ = _mm_set1_epi8('z' + 1);
    const __m128i caseBit = _mm_set1_epi8(0x20);
    for (; i + 16 <= count; i += 16) {
        __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(c, belowA), _mm_cmplt_epi8(c, aboveZ));
        c = _mm_xor_si128(c, _mm_and_si128(letters, caseBit));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(text + i), c);
    }
#endif
    for (; i + 8 <= count; i += 8) {
        uint64_t x;
        std::memcpy(&x, text + i, 8);
        const uint64_t low7 = x & ~HIGH;
        const uint64_t atLeastA = low7 + (0x80 - 'a') * ONES;
        const uint64_t aboveZ = low7 + (0x80 - 'z' - 1) * ONES;
        const uint64_t letters = atLeastA & ~aboveZ & ~x & HIGH;
        x ^= letters >> 2;
        std::memcpy(text + i, &x, 8);
    }
    for (; i < count; ++i)
        if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
}

// Moves the unread bytes to the front and fills the rest of the buffer from the file.
void Refill()
{
    if (g_rd.file == FILE_INVALID_HANDLE || !g_rd.buf) return;
    if (g_rd.pos > 0) {
        std::memmove(g_rd.buf, g_rd.buf + g_rd.pos, static_cast<size_t>(g_rd.held - g_rd.pos));
        g_rd.held -= g_rd.pos;
        g_rd.pos = 0;
    }
    int32_t want = g_rd.bufSize - g_rd.held;
    if (want <= 0) return;
    int64_t got = File_Read(g_rd.file, g_rd.buf + g_rd.held, static_cast<size_t>(want));
    if (got < 0) got = 0;  // a failed read ends the file
    if (g_rd.flags & TXT_UPPERCASE) LineReader_Upcase(g_rd.buf + g_rd.held, got);
    g_rd.eof = got < want;
    g_rd.held += static_cast<int32_t>(got);
    g_rd.fileOffset += got;
    g_rd.bytesRead += got;
    if (g_rd.meterStarted)
        Status_UpdateProgress(static_cast<int32_t>((g_rd.progressBase + g_rd.bytesRead) / g_rd.progressScale));
}

// Reads one physical line into line (at most maxLine - 1 characters), without its line end and
// without the carriage returns before it (a line end written twice over, CR CR LF, is one end). Returns whether a line was there at all (a read past the
// last line is not one); *cut tells that the line was too long and has been reported.
bool ReadPhysical(char* line, bool* cut)
{
    const int64_t start = Txt_Tell();
    const int32_t room = g_rd.maxLine - 1;
    // The start shown for a line too long is the start of line itself unless line is shorter.
    const bool keepShown = room < SHOWN_CHARS;
    int32_t n = 0;           // characters stored in line
    int64_t length = 0;      // characters of the physical line (the final carriage return not counted)
    int64_t pendingCr = 0;   // carriage returns not yet known to be the line's last characters
    bool consumed = false, ended = false;
    char shown[SHOWN_CHARS + 1];
    int32_t shownLen = 0;
    // Characters of the line, in bulk: into the caller's line as far as it has room, and into the
    // start shown when the line is too long.
    auto append = [&](const char* from, int64_t count) {
        const int64_t toLine = std::min<int64_t>(count, room - n);
        if (toLine > 0) {
            std::memcpy(line + n, from, static_cast<size_t>(toLine));
            // A NUL byte (damage: text holds none) would end the line where it stands and hide the
            // rest of it: it is delivered as the substitute character, which no field reads as a
            // number or a keyword.
            for (char* c = line + n; c < line + n + toLine; ++c)
                if (*c == '\0') *c = TXT_NUL_STANDIN;
            n += static_cast<int32_t>(toLine);
        }
        const int64_t toShown = keepShown ? std::min<int64_t>(count, SHOWN_CHARS - shownLen) : 0;
        if (toShown > 0) {
            std::memcpy(shown + shownLen, from, static_cast<size_t>(toShown));
            shownLen += static_cast<int32_t>(toShown);
        }
        length += count;
    };
    while (true) {
        if (g_rd.pos >= g_rd.held) {
            if (g_rd.eof) break;
            Refill();
            if (g_rd.pos >= g_rd.held) break;
        }
        const char* p = g_rd.buf + g_rd.pos;
        const char* stop = g_rd.buf + g_rd.held;
        const char* end = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(stop - p)));
        if (g_rd.formFeed) {
            const char* ff =
                static_cast<const char*>(std::memchr(p, '\f', static_cast<size_t>((end ? end : stop) - p)));
            if (ff) end = ff;
        }
        const char* chunkEnd = end ? end : stop;
        // A carriage return is text unless only carriage returns follow it to the line end: those
        // that end a chunk wait until the next character shows which they are.
        if (chunkEnd > p) {
            for (; pendingCr > 0; --pendingCr) append("\r", 1);
            int64_t body = chunkEnd - p;
            while (body > 0 && p[body - 1] == '\r') {
                --body;
                ++pendingCr;
            }
            append(p, body);
        }
        consumed = consumed || chunkEnd > p;
        if (end) {
            g_rd.pos = static_cast<int32_t>(end - g_rd.buf) + 1;
            ended = true;
            break;
        }
        g_rd.pos = g_rd.held;
    }
    // A carriage return that ends the file (no line feed after it) is the line end of the last line.
    line[n] = '\0';
    *cut = length >= g_rd.maxLine;
    if (*cut && !keepShown) {
        shownLen = std::min(n, SHOWN_CHARS);
        std::memcpy(shown, line, static_cast<size_t>(shownLen));
    }
    if (line[0] == '\r') std::memmove(line, line + 1, static_cast<size_t>(n));
    if (*cut && !g_rd.quiet && FirstCutOf(start)) {
        shown[shownLen] = '\0';
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_LINE_TRUNCATED, shown);
    }
    return consumed || ended || pendingCr > 0;
}

// Expands tabs to the tab width; the result keeps to maxLine - 1 characters. The line is first
// copied to the reader's tab scratch (allocated once per file, the size of the caller's buffer).
// Returns false when the expanded line had to be cut.
bool ExpandTabs(char* line, size_t* length)
{
    const size_t len = *length;
    if (!std::memchr(line, '\t', len)) return true;
    if (!g_rd.tabScratch) {
        g_rd.tabScratch = new (std::nothrow) char[static_cast<size_t>(g_rd.maxLine)];
        if (!g_rd.tabScratch) return true;  // no room to expand: the tabs stay as they are
    }
    std::memcpy(g_rd.tabScratch, line, len + 1);
    const int64_t w = g_rd.tabWidth;
    const int64_t room = g_rd.maxLine - 1;
    int64_t col = 0;
    bool cut = false;
    for (size_t i = 0; i < len; ++i) {
        char c = g_rd.tabScratch[i];
        int64_t next = c == '\t' ? col + (w - col % w) : col + 1;
        if (next > room) {
            next = room;
            cut = true;
        }
        if (c == '\t') {
            while (col < next) line[col++] = ' ';
        } else if (col < next) {
            line[col++] = c;
        }
        if (cut) break;
    }
    line[col] = '\0';
    *length = static_cast<size_t>(col);
    return !cut;
}

// Whether the length characters of text hold the n characters of part: each place of part's first
// character is found by a byte search and the rest compared there, so that a line without that
// character, as most lines are for a page-line filter, is one search.
bool Holds(const char* text, size_t length, const char* part, size_t n)
{
    if (n == 0) return true;
    const char* end = text + length;
    for (const char* p = text; static_cast<size_t>(end - p) >= n; ++p) {
        p = static_cast<const char*>(std::memchr(p, part[0], static_cast<size_t>(end - p) - n + 1));
        if (!p) return false;
        if (std::memcmp(p + 1, part + 1, n - 1) == 0) return true;
    }
    return false;
}

// Whether the line of length characters holds every filter (each by itself or its alternative).
// A filter without an alternative is one search: those are tried first, as most lines hold no
// filter and the first miss decides.
bool FiltersPass(const char* line, size_t length)
{
    for (int32_t pass = 0; pass < 2; ++pass) {
        for (int32_t f = 0; f < g_rd.filterCount; ++f) {
            const bool single = g_rd.alternative[f][0] == '\0';
            if (single != (pass == 0)) continue;
            bool hit = Holds(line, length, g_rd.filter[f], g_rd.filterLength[f]);
            if (!hit && !single) hit = Holds(line, length, g_rd.alternative[f], g_rd.alternativeLength[f]);
            if (!hit && g_rd.anotherLength[f] > 0) hit = Holds(line, length, g_rd.another[f], g_rd.anotherLength[f]);
            if (!hit) return false;
        }
    }
    return true;
}

// The leading blanks of length characters: runs of spaces eight at a time, then any blank.
size_t LeadingBlanks(const char* text, size_t length)
{
    constexpr uint64_t SPACES = 0x2020202020202020ull;
    size_t n = 0;
    for (uint64_t word = 0; n + 8 <= length; n += 8) {
        std::memcpy(&word, text + n, 8);
        word ^= SPACES;
        if (word != 0) {
            // The spaces before the word's first other byte, without a test for each.
            n += static_cast<size_t>(
                     std::endian::native == std::endian::little ? std::countr_zero(word) : std::countl_zero(word)) /
                 8;
            break;
        }
    }
    while (n < length && Txt_IsBlank(text[n])) ++n;
    return n;
}

// The line feed that ends the line at p, found sixteen bytes at a time together with the bytes
// that send a line to the full read (a terminator, a form feed the reader breaks at, a tab it
// expands) and the filter key. True, with *end at the line feed and *key telling whether the key
// lies before it, when the line has none of those bytes; false when it has one or no line feed
// lies in the sixteen-byte blocks before stop, for the byte searches to tell.
bool ScanLineEnd(const char* p, const char* stop, const char** end, bool* key)
{
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    // Only the bytes the reader looks for are compared.
    const bool formFeeds = g_rd.formFeed, tabs = g_rd.tabWidth > 0, keyed = g_rd.filterKey != '\0';
    const __m128i form = _mm_set1_epi8('\f');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i wanted = _mm_set1_epi8(g_rd.filterKey);
    bool seen = false;
    for (const char* q = p; stop - q >= 16; q += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const uint32_t feeds = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(c, feed)));
        __m128i other = _mm_cmpeq_epi8(c, nul);
        if (formFeeds) other = _mm_or_si128(other, _mm_cmpeq_epi8(c, form));
        if (tabs) other = _mm_or_si128(other, _mm_cmpeq_epi8(c, tab));
        const uint32_t others = static_cast<uint32_t>(_mm_movemask_epi8(other));
        const uint32_t keys = keyed ? static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(c, wanted))) : 0u;
        if (feeds != 0) {
            const uint32_t before = (feeds & (0u - feeds)) - 1;  // the bytes before the first line feed
            if ((others & before) != 0) return false;
            *end = q + std::countr_zero(feeds);
            *key = !keyed || seen || (keys & before) != 0;
            return true;
        }
        if (others != 0) return false;
        seen = seen || keys != 0;
    }
#else
    (void)p, (void)stop, (void)end, (void)key;
#endif
    return false;
}

// What the quick read of a line did: nothing (the line needs the full read), delivered it, or
// passed over it (skipped or filtered; the reader reads on).
enum QuickRead : int32_t { QUICK_NONE, QUICK_DELIVERED, QUICK_PASSED };

// A line that lies whole in the buffer, fits the caller's line, and holds no terminator, no form
// feed the reader breaks at, no tab it expands and no leading carriage return is cut, trimmed,
// skipped and filtered where it lies and copied once, with the same result as the full read. Such
// a line is never too long, so nothing is reported for it.
QuickRead QuickLine(char* line, int32_t* pendingSkip)
{
    const char* p = g_rd.buf + g_rd.pos;
    const char* stop = g_rd.buf + g_rd.held;
    if (p >= stop) return QUICK_NONE;
    const char* end = nullptr;
    // Whether the line may hold every filter: false only when it lacks the filter key.
    bool mayHold = true;
    const bool scanned = ScanLineEnd(p, stop, &end, &mayHold);
    if (!scanned) {
        end = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(stop - p)));
        mayHold = true;
    }
    if (!end) return QUICK_NONE;
    size_t length = static_cast<size_t>(end - p);
    while (length > 0 && p[length - 1] == '\r') --length;
    if (length >= static_cast<size_t>(g_rd.maxLine) || (length > 0 && p[0] == '\r')) return QUICK_NONE;
    if (!scanned) {
        if (std::memchr(p, '\0', length)) return QUICK_NONE;
        if (g_rd.formFeed && std::memchr(p, '\f', static_cast<size_t>(end - p))) return QUICK_NONE;
        if (g_rd.tabWidth > 0 && std::memchr(p, '\t', length)) return QUICK_NONE;
    }
    g_rd.pos = static_cast<int32_t>(end - g_rd.buf) + 1;
    if (*pendingSkip > 0) {
        --*pendingSkip;
        const size_t kept = length < sizeof g_rd.skippedLine ? length : sizeof g_rd.skippedLine - 1;
        std::memcpy(g_rd.skippedLine, p, kept);
        g_rd.skippedLine[kept] = '\0';
        return QUICK_PASSED;
    }
    g_rd.lastRead = true;
    const int32_t f = g_rd.flags;
    const char* b = p;
    size_t len = length;
    if ((f & TXT_CUT_COLUMNS) && g_rd.columns > 0 && len >= static_cast<size_t>(g_rd.columns)) {
        b += g_rd.columns;
        len -= static_cast<size_t>(g_rd.columns);
    }
    if (f & TXT_TRIM) {
        const size_t blanks = LeadingBlanks(b, len);
        b += blanks;
        len -= blanks;
        while (len > 0 && Txt_IsBlank(b[len - 1])) --len;
    } else if (f & TXT_TRIM_RIGHT) {
        size_t n = len;
        // The blanks a fixed-field line is padded with go eight at a time.
        for (uint64_t word = 0; n >= 8; n -= 8) {
            std::memcpy(&word, b + n - 8, 8);
            if (word != 0x2020202020202020ull) break;
        }
        while (n > 0 && Txt_IsBlank(b[n - 1])) --n;
        if (n > 0) len = n;  // a line of blanks only stays as it is
    }
    if (((f & TXT_SKIP_EMPTY) && len == 0) ||
        ((f & TXT_SKIP_SHORT) && len < static_cast<size_t>(g_rd.columns > 0 ? g_rd.columns : 0)))
        return QUICK_PASSED;
    if (f & (TXT_DROP_MATCHING | TXT_KEEP_MATCHING)) {
        const bool pass = mayHold && FiltersPass(b, len);
        if (((f & TXT_DROP_MATCHING) && pass) || ((f & TXT_KEEP_MATCHING) && !pass)) {
            *pendingSkip = g_rd.skipCount;
            g_rd.skippedLine[0] = '\0';
            g_rd.lastFiltered = true;
            return QUICK_PASSED;
        }
    }
    std::memcpy(line, b, len);
    line[len] = '\0';
    return QUICK_DELIVERED;
}

}  // namespace

bool Txt_RefusedAsNotText() { return g_rd.refusedNotText; }

bool Txt_FileIsText(const char* path)
{
    if (!path || Sys_PathKind(path) != SYS_KIND_REGULAR) return true;  // its reader tells why it is refused
    FileHandle h = File_Open(path, false, false);
    if (h == FILE_INVALID_HANDLE) return true;
    unsigned char first[TEXT_PROBE_BYTES];
    const int64_t got = File_Read(h, first, sizeof first);
    File_Close(h);
    return got < 0 || LooksLikeText(first, got);
}

bool Txt_Open(const char* path, int32_t flags, int32_t columnCount, int32_t maxLineLength)
{
    if (g_rd.file != FILE_INVALID_HANDLE) Txt_Close();
    g_rd.flags = flags;
    g_rd.columns = columnCount;
    g_rd.maxLine = maxLineLength;
    g_rd.filterCount = 0;
    g_rd.filterKey = '\0';
    std::memset(g_rd.filter, 0, sizeof g_rd.filter);
    std::memset(g_rd.alternative, 0, sizeof g_rd.alternative);
    g_rd.skipCount = 0;
    g_rd.tabWidth = 0;
    g_rd.formFeed = false;
    g_rd.lastFiltered = false;
    g_rd.lastRead = false;
    g_rd.quiet = false;
    g_rd.refusedNotText = false;
    if (maxLineLength < 1 || !path) return false;
    // Only a regular file is opened: a FIFO or a device would block the open or never end, and a
    // folder holds no lines. The system error then tells the caller's message why.
    switch (Sys_PathKind(path)) {
    case SYS_KIND_REGULAR: break;
    case SYS_KIND_ABSENT: Sys_SetLastError(ENOENT); return false;
    case SYS_KIND_FOLDER: Sys_SetLastError(EISDIR); return false;
    default: Sys_SetLastError(ESPIPE); return false;
    }

    {
        // Another file: its lines too long are said again.
        char real[FILE_MAX_PATH + 40];
        const std::string file = Sys_ResolvePath(path, real, sizeof real) ? real : path;
        if (file != g_cutSaid.file) g_cutSaid = CutLinesSaid{file, {}};
    }
    int64_t size = 0;
    File_Size(path, &size);
    FileHandle h = File_Open(path, false, false);
    if (h == FILE_INVALID_HANDLE) return false;
    {
        unsigned char first[TEXT_PROBE_BYTES];
        const int64_t got = File_Read(h, first, sizeof first);
        if (got < 0 || File_Seek(h, 0, 0) != 0) {
            const int32_t e = Sys_LastError();
            File_Close(h);
            Sys_SetLastError(e != 0 ? e : EIO);
            return false;
        }
        if (!LooksLikeText(first, got)) {
            // Refused before a line is read, in one message, whatever the file's size.
            File_Close(h);
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, "Not a text file");
            g_rd.refusedNotText = true;
            Sys_SetLastError(FILE_ERR_NOT_TEXT);
            return false;
        }
    }
    char* buf = nullptr;
    int32_t bufSize = TXT_READ_BUFFER_MAX;
    for (; bufSize >= TXT_READ_BUFFER_MIN; bufSize -= 1024) {
        buf = new (std::nothrow) char[static_cast<size_t>(bufSize)];
        if (buf) break;
    }
    if (!buf) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_READ_BUFFER, path);
        File_Close(h);
        return false;
    }
    std::memset(buf, 0, static_cast<size_t>(bufSize));
    g_rd.file = h;
    g_rd.buf = buf;
    g_rd.bufSize = bufSize;
    g_rd.held = 0;
    g_rd.pos = 0;
    g_rd.eof = false;
    g_rd.fileOffset = 0;
    g_rd.lineStart = 0;
    g_rd.bytesRead = 0;
    g_rd.fileSize = size;
    if (flags & TXT_MULTI_PART) {
        g_rd.progressBase = static_cast<int64_t>(g_rd.part - 1) * size;
    } else {
        g_rd.part = 1;
        g_rd.partCount = 1;
        g_rd.progressBase = 0;
    }
    if (size > bufSize) {
        const int64_t total = static_cast<int64_t>(g_rd.partCount < 1 ? 1 : g_rd.partCount) * size;
        g_rd.progressScale = Progress_Scale(total);
        g_rd.meterStarted = true;
        Status_ShowProgress(true, static_cast<int32_t>(total / g_rd.progressScale));
    }
    return true;
}

void Txt_AddLineFilter(const char* text, const char* alternative, const char* another)
{
    if (g_rd.filterCount >= 2 || !text) return;
    // Without an alternative, another stands in its place.
    if (!alternative || !*alternative) alternative = another, another = nullptr;
    Txt_CopyBounded(g_rd.filter[g_rd.filterCount], text, TXT_FILTER_CHARS);
    Txt_CopyBounded(g_rd.alternative[g_rd.filterCount], alternative ? alternative : "", TXT_FILTER_CHARS);
    Txt_CopyBounded(g_rd.another[g_rd.filterCount], another ? another : "", TXT_FILTER_CHARS);
    g_rd.filterLength[g_rd.filterCount] = std::strlen(g_rd.filter[g_rd.filterCount]);
    g_rd.alternativeLength[g_rd.filterCount] = std::strlen(g_rd.alternative[g_rd.filterCount]);
    g_rd.anotherLength[g_rd.filterCount] = std::strlen(g_rd.another[g_rd.filterCount]);
    if (g_rd.alternativeLength[g_rd.filterCount] == 0 && g_rd.filterLength[g_rd.filterCount] > 0)
        g_rd.filterKey = g_rd.filter[g_rd.filterCount][0];
    ++g_rd.filterCount;
}

void Txt_SetFilterSkip(int32_t lines)
{
    if (lines > 0) g_rd.skipCount = lines;
}

void Txt_BreakAtFormFeed() { g_rd.formFeed = true; }

void Txt_SetTabWidth(int32_t width) { g_rd.tabWidth = width > 0 ? width : 0; }

void Txt_SetReadFlag(int32_t bits, bool on)
{
    if (on) g_rd.flags |= bits;
    else g_rd.flags &= ~bits;
}

void Txt_SetProgressPart(int32_t part, int32_t count)
{
    g_rd.part = part;
    g_rd.partCount = count;
}

void Txt_ReadLine(char* line)
{
    if (!line) return;
    g_rd.lastFiltered = false;
    g_rd.lastRead = false;
    if (g_rd.file == FILE_INVALID_HANDLE || g_rd.maxLine < 1) {
        if (g_rd.maxLine >= 1) line[0] = '\0';
        return;
    }
    int32_t pendingSkip = 0;
    if (g_rd.pos >= g_rd.held) {
        Refill();
        if (g_rd.pos >= g_rd.held) {
            line[0] = '\0';
            return;
        }
    }
    while (true) {
        bool cut = false;
        g_rd.lineStart = Txt_Tell();
        const QuickRead quick = QuickLine(line, &pendingSkip);
        if (quick == QUICK_DELIVERED) return;
        if (quick == QUICK_PASSED) continue;
        bool real = ReadPhysical(line, &cut);
        size_t len = std::strlen(line);
        if (g_rd.tabWidth > 0 && !ExpandTabs(line, &len) && !cut && !g_rd.quiet && FirstCutOf(g_rd.lineStart)) {
            char shown[SHOWN_CHARS + 1];
            Txt_CopyBounded(shown, line, sizeof shown);
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_LINE_TRUNCATED, shown);
        }
        if (pendingSkip > 0) {
            if (!real) {
                pendingSkip = 0;
            } else {
                --pendingSkip;
                Txt_CopyBounded(g_rd.skippedLine, line, sizeof g_rd.skippedLine);
                continue;
            }
        }
        g_rd.lastRead = real;
        const int32_t f = g_rd.flags;
        if (f == 0 || f == TXT_UPPERCASE || f == TXT_MULTI_PART) return;
        if (f & TXT_CUT_COLUMNS) {
            if (g_rd.columns > 0 && len >= static_cast<size_t>(g_rd.columns)) {
                std::memmove(line, line + g_rd.columns, len - static_cast<size_t>(g_rd.columns) + 1);
                len -= static_cast<size_t>(g_rd.columns);
            }
        }
        if (f & TXT_TRIM) Txt_Trim(line);
        else if (f & TXT_TRIM_RIGHT) Txt_TrimRightLength(line, len);
        bool skip =
            ((f & TXT_SKIP_EMPTY) && line[0] == '\0') ||
            ((f & TXT_SKIP_SHORT) && std::strlen(line) < static_cast<size_t>(g_rd.columns > 0 ? g_rd.columns : 0));
        if (skip) {
            if (real) continue;
            return;
        }
        if (!(f & (TXT_DROP_MATCHING | TXT_KEEP_MATCHING))) return;
        bool pass = FiltersPass(line, std::strlen(line));
        bool drop = ((f & TXT_DROP_MATCHING) && pass) || ((f & TXT_KEEP_MATCHING) && !pass);
        if (drop && real) {
            pendingSkip = g_rd.skipCount;
            g_rd.skippedLine[0] = '\0';
            g_rd.lastFiltered = true;
            continue;
        }
        return;
    }
}

namespace {

// The plain lines from p on that do not start with prefix (n characters), passed over sixteen bytes
// at a time: the start of the first line that is not plain (as Txt_SkipToLineStarting tells it) or
// that starts with prefix, or of the first line that does not end in the blocks before stop.
const char* PassPlainLines(const char* p, const char* stop, const char* prefix, size_t n)
{
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i tab = _mm_set1_epi8('\t');
    const bool tabsMatter = g_rd.tabWidth > 0;
    const char* start = p;  // the start of the line the blocks are in
    bool tabbed = false;    // a tab in the blocks of this line before the current one
    for (const char* q = p; stop - q >= 16; q += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        uint32_t feeds = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(c, feed)));
        uint32_t tabs = tabsMatter ? static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(c, tab))) : 0;
        while (feeds != 0) {
            const int32_t at = std::countr_zero(feeds);
            const uint32_t upTo = (2u << at) - 1;  // the bits of the bytes up to the line feed
            const int64_t length = q + at - start;
            const bool plain = length + 1 < g_rd.maxLine && (length == 0 || start[0] != '\r') && !tabbed &&
                               (tabs & upTo) == 0;
            if (!plain || (length >= static_cast<int64_t>(n) && start[0] == prefix[0] && std::memcmp(start, prefix, n) == 0))
                return start;
            start = q + at + 1;
            tabbed = false;
            tabs &= ~upTo;
            feeds &= feeds - 1;
        }
        tabbed = tabbed || tabs != 0;
    }
    return start;
#else
    (void)stop, (void)prefix, (void)n;
    return p;
#endif
}

}  // namespace

bool Txt_SkipToLineStarting(const char* prefix, char* line)
{
    const size_t n = std::strlen(prefix);
    const int32_t slow = TXT_TRIM | TXT_CUT_COLUMNS | TXT_SKIP_SHORT | TXT_DROP_MATCHING | TXT_KEEP_MATCHING;
    // Lines that Txt_ReadLine would deliver unchanged at their start and report nothing of are passed
    // over in the buffer; any other line, and the one that starts with the prefix, is read as always.
    const bool quick = (g_rd.flags & slow) == 0 && !g_rd.formFeed && n > 0 && g_rd.maxLine > 1;
    while (!Txt_AtEnd()) {
        if (quick) {
            // The plain lines the buffer holds whole are passed over in one run.
            const char* stop = g_rd.buf + g_rd.held;
            const char* p = PassPlainLines(g_rd.buf + g_rd.pos, stop, prefix, n);
            const char* end = nullptr;
            while (p < stop) {
                end = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(stop - p)));
                if (end == nullptr) break;
                const int64_t length = end - p;
                const bool plain = length + 1 < g_rd.maxLine && (length == 0 || p[0] != '\r') &&
                                   (g_rd.tabWidth == 0 || !std::memchr(p, '\t', static_cast<size_t>(length)));
                if (!plain || (length >= static_cast<int64_t>(n) && std::memcmp(p, prefix, n) == 0)) break;
                p = end + 1;
            }
            g_rd.pos = static_cast<int32_t>(p - g_rd.buf);
            if (p >= stop) continue;
            if (end == nullptr && !g_rd.eof && g_rd.pos > 0) {
                Refill();
                continue;
            }
        }
        Txt_ReadLine(line);
        if (std::strncmp(line, prefix, n) == 0) return true;
    }
    return false;
}

bool Txt_AtEnd()
{
    if (g_rd.file == FILE_INVALID_HANDLE) return true;
    // A file whose length is a multiple of the block ends without a short read: look ahead once so
    // that the caller's loop does not read a line that is not there.
    if (g_rd.pos >= g_rd.held && !g_rd.eof) Refill();
    return g_rd.eof && g_rd.pos >= g_rd.held;
}

bool Txt_LastLineFiltered() { return g_rd.lastFiltered; }

const char* Txt_LastSkippedLine() { return g_rd.skippedLine; }

bool Txt_LineWasRead() { return g_rd.lastRead; }

int64_t Txt_LineStart() { return g_rd.lineStart; }

int64_t Txt_Tell() { return g_rd.fileOffset - g_rd.held + g_rd.pos; }

void Txt_Seek(int64_t offset)
{
    if (g_rd.file == FILE_INVALID_HANDLE) return;
    int64_t at = File_Seek(g_rd.file, offset < 0 ? 0 : offset, 0);
    g_rd.held = 0;
    g_rd.pos = 0;
    g_rd.eof = false;
    g_rd.fileOffset = at < 0 ? 0 : at;
    g_rd.bytesRead = g_rd.fileOffset;
    Refill();
}

void Txt_SetQuiet(bool quiet) { g_rd.quiet = quiet; }

TxtMark Txt_MarkPlace() { return TxtMark{Txt_Tell(), g_rd.lineStart, g_rd.lastFiltered, g_rd.lastRead}; }

void Txt_ReturnTo(const TxtMark& mark)
{
    if (g_rd.file == FILE_INVALID_HANDLE) return;
    // A place still in the buffer is returned to there; one before it is read again.
    const int64_t bufferStart = g_rd.fileOffset - g_rd.held;
    if (mark.next >= bufferStart && mark.next <= g_rd.fileOffset) g_rd.pos = static_cast<int32_t>(mark.next - bufferStart);
    else Txt_Seek(mark.next);
    g_rd.lineStart = mark.lineStart;
    g_rd.lastFiltered = mark.filtered;
    g_rd.lastRead = mark.read;
}

void Txt_Close()
{
    if (g_rd.file != FILE_INVALID_HANDLE) File_Close(g_rd.file);
    delete[] g_rd.buf;
    delete[] g_rd.tabScratch;
    g_rd.tabScratch = nullptr;
    g_rd.file = FILE_INVALID_HANDLE;
    g_rd.buf = nullptr;
    g_rd.bufSize = 0;
    g_rd.held = 0;
    g_rd.pos = 0;
    g_rd.eof = false;
    if (g_rd.meterStarted) {
        g_rd.meterStarted = false;
        Status_ShowProgress(false, 0);
    }
}

void Txt_ResetReader()
{
    Txt_Close();
    ClearReader();
    Txt_ForgetCutLines();
}

void Txt_ForgetCutLines() { g_cutSaid = CutLinesSaid{}; }
