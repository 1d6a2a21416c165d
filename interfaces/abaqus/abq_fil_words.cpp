// The words of an ABAQUS ASCII results file: A (8 characters), I (a 2-digit width and that many
// digits) and D (22 characters of a real) words written one after another, a word running over a
// line end; records start with "*", their length and their key. While the file is read ahead,
// the words of its records come decoded from the stretches the workers made; from the first
// record a stretch leaves to it, the text is read here.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/msg/message_output.h"
#include "core/util/fields.h"
#include "core/util/line_reader.h"
#include "core/msg/progress.h"
#include "interfaces/abaqus/abq_fil_ahead.h"
#include "interfaces/abaqus/abq_fil_internal.h"
#include "interfaces/abaqus/abq_fil_real.h"

AbqResultsState* g_AbqFil = nullptr;

namespace {

constexpr int32_t A_WORD = 9, D_WORD = 23;

int32_t Unread() { return g_AbqFil->lineLen - g_AbqFil->linePos; }

// The record being read from a decoded stretch: its words left in [word, wordEnd).
struct AheadCursor {
    bool on = false;
    const AbqFilStretch* stretch = nullptr;
    size_t record = 0;  // the next record of the stretch
    const AbqFilWord* word = nullptr;
    const AbqFilWord* wordEnd = nullptr;
    int64_t progressScale = 0;  // bytes a count of the progress meter; 0 when the read shows none
};
AheadCursor s_cursor;

// The letter of the next decoded word; past the record's words, the next record's "*".
char AheadLetter() { return s_cursor.word < s_cursor.wordEnd ? s_cursor.word->letter : '*'; }

// Reading the text from the record at offset (its line starting at lineStart), as a reading from
// the file's start would hold it: the rest of that line unread, the file read on after it.
void ReadTextFrom(int64_t offset, int64_t lineStart)
{
    AbqResultsState* s = g_AbqFil;
    s_cursor = AheadCursor{};
    AbqFilAhead_Stop();
    s->linePos = s->lineLen = 0;
    Txt_Seek(lineStart);
    if (offset > lineStart) {
        Txt_ReadLine(s->line);
        s->lineLen = (int32_t)strnlen(s->line, ABQ_FIL_LINE_CHARS);
        s->line[s->lineLen] = '\0';
        s->linePos = std::min<int32_t>(s->lineLen, (int32_t)(offset - lineStart));
    }
}

// The next decoded record into the cursor; false when the text is read from there on.
bool AheadNextRecord()
{
    AheadCursor& a = s_cursor;
    while (a.record >= a.stretch->records.size()) {
        const int64_t next = a.stretch->next, nextLine = a.stretch->nextLineStart;
        if (a.stretch->how != ABQ_STRETCH_GOES_ON) {
            ReadTextFrom(next, nextLine);
            return false;
        }
        const AbqFilStretch* following = AbqFilAhead_Next(next, nextLine);
        if (following == nullptr) {
            ReadTextFrom(next, nextLine);
            return false;
        }
        a.stretch = following;
        a.record = 0;
        if (a.progressScale > 0) Status_UpdateProgress((int32_t)(next / a.progressScale));
    }
    a.record++;
    return true;
}

// The next line of the file after the unread rest. A line that would not fit is not appended (the
// word that needed it then cannot be read); false at the end of the file.
bool AppendLine()
{
    AbqResultsState* s = g_AbqFil;
    if (Txt_AtEnd()) return false;
    const int32_t rest = Unread();
    if (rest + ABQ_FIL_LINE_CHARS <= ABQ_FIL_BUFFER) {
        // Room for a whole line after the unread rest: the line is read in place behind it.
        if (s->linePos > 0) {
            std::memmove(s->line, s->line + s->linePos, (size_t)rest);
            s->linePos = 0;
            s->lineLen = rest;
        }
        Txt_ReadLine(s->line + rest);
        if (!Txt_LineWasRead()) {
            s->line[rest] = '\0';
            return false;
        }
        s->lineLen = rest + (int32_t)strnlen(s->line + rest, ABQ_FIL_LINE_CHARS);
        s->line[s->lineLen] = '\0';
        return true;
    }
    char next[ABQ_FIL_LINE_CHARS + 1];
    next[0] = '\0';
    Txt_ReadLine(next);
    if (!Txt_LineWasRead()) return false;
    if (s->linePos > 0) {
        std::memmove(s->line, s->line + s->linePos, (size_t)rest);
        s->linePos = 0;
        s->lineLen = rest;
    }
    const int32_t n = (int32_t)strnlen(next, ABQ_FIL_LINE_CHARS);
    if (rest + n > ABQ_FIL_BUFFER) return false;
    std::memcpy(s->line + rest, next, (size_t)n);
    s->lineLen = rest + n;
    s->line[s->lineLen] = '\0';
    return true;
}

// The first unread character, reading a line into an empty buffer; 0 when none. A record that
// still expects words at the end of the file is cut short: its values are not stored.
char Peek()
{
    AbqResultsState* s = g_AbqFil;
    if (Unread() <= 0) {
        s->linePos = s->lineLen = 0;
        if (!AppendLine()) {
            if (s->wordsLeft > 0) s->badWord = 1;
            return '\0';
        }
    }
    return s->line[s->linePos];
}

// At least n unread characters, appending one line when fewer are there.
bool Have(int32_t n)
{
    if (Unread() < n) AppendLine();
    return Unread() >= n;
}

void Consume(int32_t n)
{
    g_AbqFil->linePos += n;
    g_AbqFil->wordsLeft--;
}

// The width of an I word at the read position, -1 when its two characters are no width.
int32_t IntWidth(const char* p)
{
    int32_t width = 0;
    for (int32_t i = 1; i <= 2; i++) {
        const char c = p[i];
        if (c == ' ' && width == 0) continue;
        if (c < '0' || c > '9') return -1;
        width = width * 10 + (c - '0');
    }
    return width;
}

}  // namespace

bool Abq_FilStartReadAhead(const char* path, bool modelMode)
{
    s_cursor = AheadCursor{};
    if (!AbqFilAhead_Start(path, modelMode)) return false;
    const AbqFilStretch* first = AbqFilAhead_Next(0, 0);
    if (first == nullptr) {
        AbqFilAhead_Stop();
        return false;
    }
    s_cursor.on = true;
    s_cursor.stretch = first;
    // The meter the line reader started for a file of more than its buffer.
    const int64_t size = AbqFilAhead_FileBytes();
    if (size > TXT_READ_BUFFER_MAX) s_cursor.progressScale = Progress_Scale(size);
    return true;
}

void Abq_FilStopReadAhead()
{
    s_cursor = AheadCursor{};
    AbqFilAhead_Stop();
}

bool Abq_FilReadingAhead() { return s_cursor.on; }

char Abq_FilPeekLetter() { return s_cursor.on ? AheadLetter() : Peek(); }

void Abq_FilBadWord()
{
    AbqResultsState* s = g_AbqFil;
    if (s->wordsLeft > 0) Msg_Print(MSGF_WARNING, ABQ_MSG_BAD_WORD, (long)s->recordKey);
    s->badWord = 1;
    // The word stays unread: no record can start at it, so the read of the file ends there.
    s->wordsLeft = 0;
}

const char* Abq_FilReadText(bool copy, char* destination)
{
    AbqResultsState* s = g_AbqFil;
    if (s_cursor.on) {
        if (AheadLetter() != 'A' || s->wordsLeft <= 0) return nullptr;
        if (copy && destination != nullptr) {
            std::memcpy(destination, s_cursor.word->text, 8);
            destination[8] = '\0';
        }
        s_cursor.word++;
        s->wordsLeft--;
        return copy ? destination : "";
    }
    if (Peek() != 'A' || s->wordsLeft <= 0) return nullptr;
    if (!Have(A_WORD)) {
        Abq_FilBadWord();
        return nullptr;
    }
    if (copy && destination != nullptr) {
        std::memcpy(destination, s->line + s->linePos + 1, 8);
        destination[8] = '\0';
    }
    Consume(A_WORD);
    return copy ? destination : "";
}

int32_t Abq_FilReadInt(bool take)
{
    AbqResultsState* s = g_AbqFil;
    if (s_cursor.on) {
        if (AheadLetter() != 'I' || s->wordsLeft <= 0) return -1;
        const int32_t value = (int32_t)s_cursor.word->integer;
        s_cursor.word++;
        s->wordsLeft--;
        return take ? value : 0;
    }
    if (Peek() != 'I' || s->wordsLeft <= 0) return -1;
    const int32_t width = Have(3) ? IntWidth(s->line + s->linePos) : -1;
    if (width <= 0 || !Have(width + 3)) {
        Abq_FilBadWord();
        return -1;
    }
    int32_t value = 0;
    if (!AbqFil_IntDigits(s->line + s->linePos + 3, width, &value)) {
        Abq_FilBadWord();
        return -1;
    }
    Consume(width + 3);
    return take ? value : 0;
}

double Abq_FilReadReal(bool take)
{
    AbqResultsState* s = g_AbqFil;
    if (s_cursor.on) {
        const char letter = AheadLetter();
        if ((letter != 'D' && letter != 'E') || s->wordsLeft <= 0) return 0.0;
        const AbqFilWord* w = s_cursor.word++;
        s->wordsLeft--;
        if (!take) return 0.0;
        if (w->bad) {
            if (!s->badWord) Msg_Print(MSGF_WARNING, ABQ_MSG_BAD_WORD, (long)s->recordKey);
            s->badWord = 1;
            return 0.0;
        }
        return w->real;
    }
    const char c = Peek();
    if ((c != 'D' && c != 'E') || s->wordsLeft <= 0) return 0.0;
    if (!Have(D_WORD)) {
        Abq_FilBadWord();
        return 0.0;
    }
    double value = 0.0;
    if (take && !AbqFil_FastReal(s->line + s->linePos + 1, &value)) {
        char text[D_WORD];
        std::memcpy(text, s->line + s->linePos + 1, D_WORD - 1);
        text[D_WORD - 1] = '\0';
        if (!Fld_ParseReal(text, 0.0, &value)) {
            // Not a number: taken as a word, but the record's values are not stored.
            value = 0.0;
            if (!s->badWord) Msg_Print(MSGF_WARNING, ABQ_MSG_BAD_WORD, (long)s->recordKey);
            s->badWord = 1;
        }
    }
    Consume(D_WORD);
    return value;
}

void Abq_FilReadReals(int32_t n, double* values)
{
    AbqResultsState* s = g_AbqFil;
    int32_t i = 0;
    if (s_cursor.on) {
        // The decoded reals of the record one after another; any other word by the word reader.
        const AbqFilWord* w = s_cursor.word;
        int32_t left = s->wordsLeft;
        while (i < n && left > 0 && w < s_cursor.wordEnd && (w->letter == 'D' || w->letter == 'E') && !w->bad) {
            values[i++] = w->real;
            w++;
            left--;
        }
        s_cursor.word = w;
        s->wordsLeft = left;
        for (; i < n; i++) values[i] = Abq_FilReadReal(true);
        return;
    }
    while (i < n) {
        // The words of the usual form already in the buffer, taken one after another as the word
        // reader takes them when it has nothing to read: the letter, the 22 characters, one word less.
        const char* p = s->line + s->linePos;
        const char* end = s->line + s->lineLen;
        int32_t left = s->wordsLeft;
        while (i < n && left > 0 && end - p >= D_WORD && (p[0] == 'D' || p[0] == 'E') && AbqFil_FastReal(p + 1, values + i)) {
            p += D_WORD;
            left--;
            i++;
        }
        s->linePos = (int32_t)(p - s->line);
        s->wordsLeft = left;
        // Any other word (one that runs over a line end, is missing or of another form) by the word
        // reader.
        if (i < n) {
            values[i] = Abq_FilReadReal(true);
            i++;
        }
    }
}

void Abq_FilSkipRecord()
{
    AbqResultsState* s = g_AbqFil;
    if (s_cursor.on) {
        // Every decoded word is one the word reader takes.
        while (s->wordsLeft > 0 && s_cursor.word < s_cursor.wordEnd) {
            s_cursor.word++;
            s->wordsLeft--;
        }
        return;
    }
    while (s->wordsLeft > 0) {
        const int32_t before = s->wordsLeft;
        switch (Peek()) {
        case 'A': Abq_FilReadText(false, nullptr); break;
        case 'I': Abq_FilReadInt(false); break;
        case 'D':
        case 'E': Abq_FilReadReal(false); break;
        default: return;
        }
        if (s->wordsLeft == before) return;  // a word that could not be taken
    }
}

bool Abq_FilNextRecord()
{
    AbqResultsState* s = g_AbqFil;
    if (s_cursor.on) {
        if (AheadNextRecord()) return true;
    }
    if (Unread() <= 0 && Txt_AtEnd()) return false;
    if (Peek() != '*') return false;
    s->linePos++;
    return true;
}

int32_t Abq_FilRecordKey()
{
    AbqResultsState* s = g_AbqFil;
    if (s_cursor.on) {
        // A decoded record's length and key are I words of a length of 2 or more.
        const AbqFilRecordSpan& r = s_cursor.stretch->records[s_cursor.record - 1];
        s->badWord = 0;
        s->recordKey = r.key;
        s->wordsLeft = r.length - 2;
        s_cursor.word = s_cursor.stretch->words.data() + r.firstWord;
        s_cursor.wordEnd = s_cursor.word + (r.length - 2);
        return r.key;
    }
    s->wordsLeft = 2;
    s->recordKey = -1;
    s->badWord = 0;
    const int32_t length = Abq_FilReadInt(true);
    if (length < 0 || s->wordsLeft != 1) {
        s->wordsLeft = 0;
        return -1;
    }
    const int32_t key = Abq_FilReadInt(true);
    if (key < 0 || s->wordsLeft != 0) {
        s->wordsLeft = 0;
        return -1;
    }
    s->recordKey = key;
    s->wordsLeft = length - 2;
    return key;
}

void Abq_FilReadElementTypeName()
{
    char name[9] = {};
    if (Abq_FilReadText(true, name) == nullptr) name[0] = '\0';
    int32_t a = 0, b = (int32_t)std::strlen(name);
    while (a < b && name[a] == ' ') a++;
    while (b > a && name[b - 1] == ' ') b--;
    std::memcpy(g_AbqFil->elementTypeName, name + a, (size_t)(b - a));
    g_AbqFil->elementTypeName[b - a] = '\0';
}

bool Abq_IsElementType(const char* name, bool exact)
{
    const char* have = g_AbqFil->elementTypeName;
    if (exact) return std::strcmp(have, name) == 0;
    return std::strncmp(have, name, std::strlen(name)) == 0;
}
