// The DXF group reader: code and value pairs from text lines or from the binary form (one-byte
// codes, 255 escaping a 16-bit code, NUL-ended strings, length-prefixed code 1004), with the value
// kind taken from the code. Every read is bounded by the input's size.
#include <cstring>

#include "core/msg/message_output.h"
#include "core/util/fields.h"
#include "interfaces/cad_files/dxf_file.h"

namespace {

// The unknown-code message (its usual number is taken by another reader's message).
enum : int32_t { MSG_UNKNOWN_CODE = 10374 };
// All 22 bytes belong to the signature, the closing 0 included, so sizeof gives both the length to
// compare and the position of the first group.
const char SENTINEL[22] = {'A', 'u', 't', 'o', 'C', 'A', 'D', ' ',  'B',  'i', 'n',
                           'a', 'r', 'y', ' ', 'D', 'X', 'F', '\r', '\n', 26,  0};
constexpr size_t MAX_TEXT = 255;

enum GroupKind { KIND_STRING, KIND_REAL, KIND_INT, KIND_COMMENT, KIND_UNKNOWN };

// The kind decides how many bytes ReadBinary consumes, so a code put in the wrong range shifts the
// groups after it. Gaps such as 80 to 89 or 240 to 269 are unknown and end the reading.
GroupKind GroupKindOf(int32_t c)
{
    if ((c >= 0 && c <= 9) || c == 100 || c == 102 || c == 105 || (c >= 300 && c <= 369) || (c >= 390 && c <= 399) ||
        (c >= 410 && c <= 419) || (c >= 1000 && c <= 1009))
        return KIND_STRING;
    if ((c >= 10 && c <= 59) || (c >= 110 && c <= 149) || (c >= 210 && c <= 239) || (c >= 1010 && c <= 1059))
        return KIND_REAL;
    if ((c >= 60 && c <= 79) || (c >= 90 && c <= 99) || (c >= 170 && c <= 179) || (c >= 270 && c <= 299) ||
        (c >= 370 && c <= 389) || (c >= 400 && c <= 409) || (c >= 1060 && c <= 1079))
        return KIND_INT;
    if (c == 999) return KIND_COMMENT;
    return KIND_UNKNOWN;
}

// The next text line (line end removed, cut at 255 characters); false at the end.
bool GroupLine(DxfGroupReader* r, std::string* out)
{
    if (r->pos >= r->size) return false;
    out->clear();
    while (r->pos < r->size && r->data[r->pos] != '\n') {
        if (out->size() < MAX_TEXT) out->push_back(char(r->data[r->pos]));
        r->pos++;
    }
    if (r->pos < r->size) r->pos++;
    if (!out->empty() && out->back() == '\r') out->pop_back();
    return true;
}

bool Bytes(DxfGroupReader* r, void* out, size_t n)
{
    // The position does not pass the size, so this subtraction cannot wrap, whereas a sum of
    // position and n could.
    if (r->size - r->pos < n) return false;
    memcpy(out, r->data + r->pos, n);
    r->pos += n;
    return true;
}

bool BinaryString(DxfGroupReader* r, std::string* out)
{
    out->clear();
    while (r->pos < r->size) {
        const unsigned char c = r->data[r->pos++];
        if (c == 0) return true;
        if (out->size() < MAX_TEXT) out->push_back(char(c));
    }
    return false;  // no NUL before the end
}

bool ReadBinary(DxfGroupReader* r, DxfGroup* g)
{
    for (;;) {
        unsigned char b;
        if (!Bytes(r, &b, 1)) return false;
        int32_t code = b;
        // The escape is followed by the low and then the high byte: 255, 232, 3 gives 232 + 3 *
        // 256 = 1000.
        if (b == 255) {
            unsigned char w[2];
            if (!Bytes(r, w, 2)) return false;
            code = w[0] | w[1] << 8;
        }
        g->code = code;
        switch (GroupKindOf(code)) {
        case KIND_COMMENT: {
            std::string skip;
            if (!BinaryString(r, &skip)) return false;
            continue;
        }
        case KIND_STRING:
            // This code carries raw bytes behind a length byte, so zeros inside belong to the
            // value and BinaryString, which stops at the first one, cannot read it.
            if (code == 1004) {
                unsigned char n;
                if (!Bytes(r, &n, 1) || r->size - r->pos < n) return false;
                g->text.assign(reinterpret_cast<const char*>(r->data + r->pos), n);
                r->pos += n;
                return true;
            }
            return BinaryString(r, &g->text);
        case KIND_REAL: {
            double d;
            // The eight bytes may lie unaligned, hence the copy; they are taken in the byte order
            // of the machine.
            if (!Bytes(r, &d, 8)) return false;
            g->realValue = d;
            return true;
        }
        case KIND_INT:
            // 1071 is the one integer code read as four bytes; the others take two, with sign.
            if (code == 1071) {
                int32_t v;
                if (!Bytes(r, &v, 4)) return false;
                g->intValue = v;
            } else {
                int16_t v;
                if (!Bytes(r, &v, 2)) return false;
                g->intValue = v;
            }
            return true;
        default: Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_UNKNOWN_CODE, int(code)); return false;
        }
    }
}

bool ReadAscii(DxfGroupReader* r, DxfGroup* g)
{
    for (;;) {
        std::string codeLine, value;
        if (!GroupLine(r, &codeLine)) return false;
        // Code and value are read as a pair before either is judged, so a skipped comment uses up
        // both its lines and the next pass starts on a code line.
        if (!GroupLine(r, &value)) return false;  // cut inside the group
        int32_t code = 0;
        // A code line without fields gives 0, while one that is not a number gives -1, which has
        // no kind and ends the reading with the message.
        if (Fld_SplitFields(codeLine.c_str()) > 0 && !Fld_ParseInt(Fld_Table()->field[0], 0, &code)) code = -1;
        g->code = code;
        switch (GroupKindOf(code)) {
        case KIND_COMMENT: continue;
        case KIND_STRING: g->text = value; return true;
        case KIND_REAL: {
            double d = 0;
            if (Fld_SplitFields(value.c_str()) > 0) Fld_ParseReal(Fld_Table()->field[0], 0.0, &d);
            g->realValue = d;
            return true;
        }
        case KIND_INT: {
            int32_t v = 0;
            if (Fld_SplitFields(value.c_str()) > 0) Fld_ParseInt(Fld_Table()->field[0], 0, &v);
            g->intValue = v;
            return true;
        }
        default: Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_UNKNOWN_CODE, int(code)); return false;
        }
    }
}

}  // namespace

bool Dxf_IsBinary(const unsigned char* data, size_t size)
{
    return size >= sizeof SENTINEL && memcmp(data, SENTINEL, sizeof SENTINEL) == 0;
}

bool Dxf_BeginGroups(DxfGroupReader* r, const unsigned char* data, size_t size)
{
    // The reader borrows the bytes, so they must stay in place for as long as it is used.
    r->data = data;
    r->size = size;
    r->pos = 0;
    r->binary = Dxf_IsBinary(data, size);
    if (r->binary) r->pos = sizeof SENTINEL;
    return size > 0;
}

bool Dxf_ReadGroup(DxfGroupReader* r, DxfGroup* g)
{
    // The values are cleared but the code is not: after a failed read it can still be the previous
    // group's, and the entity converters use that to notice an input that ends inside an entity.
    g->intValue = 0;
    g->realValue = 0;
    g->text.clear();
    return r->binary ? ReadBinary(r, g) : ReadAscii(r, g);
}
