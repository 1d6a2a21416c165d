// The record reader of revision 4.4 postprocessing files. Internal form: 8200-byte blocks whose
// carrying words form one little-endian stream of records (length, one unused word, data) running
// across block ends. Text form: groups of a count line and fixed-width fields (integers 6 wide,
// reals 12 wide). Both fill one 12000-byte buffer; longer records are refused.
#include <climits>
#include <cstdio>
#include <cstring>

#include "core/msg/message_output.h"
#include "core/util/fields.h"
#include "core/util/line_reader.h"
#include "interfaces/ansys/ans44_internal.h"
#include "interfaces/ansys/ans5_internal.h"

Ans44ResultsState* g_Ans44 = nullptr;

namespace {

uint32_t LittleU32(const uint8_t* p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

void PutLittleU32(uint8_t* p, uint32_t v)
{
    for (int32_t i = 0; i < 4; i++) p[i] = (uint8_t)(v >> (8 * i));
}

void PutLittleF64(uint8_t* p, double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    for (int32_t i = 0; i < 8; i++) p[i] = (uint8_t)(bits >> (8 * i));
}

// The next block of the internal form; false at the end of the file or on a block whose count of
// carrying words is impossible.
bool ReadBlock()
{
    Ans44ResultsState* s = g_Ans44;
    const int64_t got = File_Read(s->file, s->block, ANS44_BLOCK_BYTES);
    if (got != ANS44_BLOCK_BYTES) return false;
    const uint8_t* data = s->block + 4;
    const int32_t carrying = (int32_t)LittleU32(data + 4 * 2046);
    if (carrying < 0 || carrying > 2046) return false;
    s->blockWords = carrying;
    s->blockNext = 0;
    s->lastBlock = (int32_t)LittleU32(data + 4 * 2047) < 0 ? 1 : 0;
    s->haveBlock = 1;
    return true;
}

bool NextWord(uint8_t* out)
{
    Ans44ResultsState* s = g_Ans44;
    while (!s->haveBlock || s->blockNext >= s->blockWords) {
        if (s->haveBlock && s->lastBlock) return false;
        if (!ReadBlock()) return false;
    }
    std::memcpy(out, s->block + 4 + 4 * s->blockNext, 4);
    s->blockNext++;
    return true;
}

bool Refuse(int32_t found)
{
    Msg_Print(MSGF_ERROR | MSGF_BOX, ANS_MSG_COUNT, (long)ANS44_RECORD_WORDS, (long)found);
    return false;
}

bool ReadInternal(int32_t* length)
{
    Ans44ResultsState* s = g_Ans44;
    uint8_t word[4];
    if (!NextWord(word)) return false;
    const int32_t n = (int32_t)LittleU32(word);
    if (!NextWord(word)) return false;
    if (n < 0) return false;
    if (n > ANS44_RECORD_WORDS) return Refuse(n);
    for (int32_t k = 0; k < n; k++)
        if (!NextWord(s->record + 4 * k)) return false;
    *length = n;
    return true;
}

// Field [start, start + width) of the current line, cut at the line's end.
void Field(int32_t start, int32_t width, char* out)
{
    const char* line = g_Ans44->line;
    const int32_t len = (int32_t)strnlen(line, ANS44_LINE_CHARS + 1);
    int32_t n = 0;
    for (int32_t i = start; i < start + width && i < len; i++) out[n++] = line[i];
    out[n] = '\0';
}

// One text group of item kind `kind` with its items from `position` (a word index for integers, a
// real index for reals); the number of items read into *count.
bool ReadAns44Group(int32_t kind, int32_t position, int32_t* count)
{
    Ans44ResultsState* s = g_Ans44;
    if (!Ans44_NextLine()) return false;
    char text[16];
    Field(0, 8, text);
    int32_t total = 0;
    Fld_ParseInt(text, 0, &total);
    if (total < 0) return false;
    *count = total;
    if (kind == ANS44_TEXT) {
        const int32_t len = (int32_t)strnlen(s->line, ANS44_LINE_CHARS + 1);
        const int32_t n = len > 8 ? len - 8 : 0;
        std::memset(s->record, 0, ANS44_LINE_CHARS + 1);
        if (n > 0) std::memcpy(s->record, s->line + 8, (size_t)n);
        return true;
    }
    const bool ints = kind == ANS44_INTS || kind == ANS44_SKIP_INTS;
    const bool store = kind == ANS44_INTS || kind == ANS44_REALS;
    const int32_t perLine = ints ? 12 : 6, width = ints ? 6 : 12;
    if (store) {
        const int64_t end = ints ? (int64_t)position + total : 2 * ((int64_t)position + total);
        if (end > ANS44_RECORD_WORDS) return Refuse((int32_t)(end < INT32_MAX ? end : INT32_MAX));
    }
    int32_t done = 0;
    bool first = true;
    while (done < total) {
        if (!first && !Ans44_NextLine()) return false;
        first = false;
        const int32_t take = total - done < perLine ? total - done : perLine;
        for (int32_t i = 0; i < take && store; i++) {
            char f[16];
            Field(8 + width * i, width, f);
            if (ints) {
                int32_t v = 0;
                Fld_ParseInt(f, 0, &v);
                PutLittleU32(s->record + 4 * (position + done + i), (uint32_t)v);
            } else {
                double v = 0.0;
                Fld_ParseReal(f, 0.0, &v);
                PutLittleF64(s->record + 8 * (position + done + i), v);
            }
        }
        done += take;
    }
    return true;
}

bool ReadText(int32_t groups, int32_t firstKind, int32_t secondKind, int32_t* length)
{
    int32_t first = 0, second = 0;
    if (!ReadAns44Group(firstKind, 0, &first)) return false;
    if (groups < 2) {
        const int64_t n = (firstKind == ANS44_REALS || firstKind == ANS44_SKIP_REALS) ? 2LL * first : first;
        *length = n > INT32_MAX ? INT32_MAX : (int32_t)n;
        return true;
    }
    // Integers then reals: the first real is real n; reals then integers: integers from 2n.
    const bool realsFirst = firstKind == ANS44_REALS || firstKind == ANS44_SKIP_REALS;
    const int64_t position = realsFirst ? 2LL * first : first;
    if (!ReadAns44Group(secondKind, position > INT32_MAX ? INT32_MAX : (int32_t)position, &second)) return false;
    const int64_t n = 2LL * ((int64_t)first + second);
    *length = n > INT32_MAX ? INT32_MAX : (int32_t)n;
    return true;
}

}  // namespace

bool Ans44_NextLine()
{
    Ans44ResultsState* s = g_Ans44;
    if (Txt_AtEnd()) return false;
    s->line[0] = '\0';
    Txt_ReadLine(s->line);
    s->line[ANS44_LINE_CHARS] = '\0';
    return Txt_LineWasRead();
}

bool Ans44_ReadRecord(int32_t groups, int32_t firstKind, int32_t secondKind, int32_t expected)
{
    Ans44ResultsState* s = g_Ans44;
    int32_t length = 0;
    std::memset(s->record, 0, ANS44_RECORD_BYTES);
    const bool read = s->internalForm ? ReadInternal(&length) : ReadText(groups, firstKind, secondKind, &length);
    if (!read) return false;
    s->recordWords = length;
    if (expected != 0 && length != expected) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, ANS_MSG_COUNT, (long)expected, (long)length);
        return false;
    }
    return true;
}

int32_t Ans44_Int(int32_t k)
{
    if (k < 0 || k >= ANS44_RECORD_WORDS) return 0;
    return (int32_t)LittleU32(g_Ans44->record + 4 * k);
}

double Ans44_Real(int32_t k)
{
    if (k < 0 || k >= ANS44_RECORD_WORDS / 2) return 0.0;
    const uint8_t* p = g_Ans44->record + 8 * k;
    uint64_t bits = 0;
    for (int32_t i = 7; i >= 0; i--) bits = bits << 8 | p[i];
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

uint8_t Ans44_RealByte(int32_t k, int32_t byte)
{
    if (k < 0 || k >= ANS44_RECORD_WORDS / 2 || byte < 0 || byte > 7) return 0;
    return g_Ans44->record[8 * k + byte];
}
