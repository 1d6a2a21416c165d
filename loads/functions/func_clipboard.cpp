// Function points through the clipboard as plain text: one line per point, x, a TAB and y, ended
// by a line feed.
#include "loads/functions/func_clipboard.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/util/fields.h"
#include "core/util/txt_format.h"
#include "entities/entity_hooks.h"
#include "loads/functions/func_messages.h"
#include "loads/functions/func_points.h"
#include "loads/functions/func_worklist.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Turns the working list into text and text back into points, with the clipboard calls wrapped
// around two routines that work on plain memory. Copying formats the points in ID order. Pasting
// parses line by line and passes each point to a callback, here InsertWork, which places it by x,
// so pasted lines need not be sorted.
constexpr int32_t LINE_CHARS = 260;  // longer lines are read up to this length
constexpr int32_t CLIP_WIDTH = 12, CLIP_DIGITS = 6;

// Adapts Func_InsertWorkPoint to the callback of Func_ParsePointText; the new ID is dropped, and a
// failed write returns false and so ends the parse.
bool InsertWork(double x, double y, void*)
{
    int32_t id = 0;
    return Func_InsertWorkPoint(x, y, &id);
}

}  // namespace

int32_t Func_ParsePointText(const char* text, int32_t length, bool (*add)(double, double, void*), void* context)
{
    int32_t added = 0;
    int32_t at = 0;
    char line[LINE_CHARS + 1];
    while (at < length) {
        // CR, LF and NUL each end a line. A CR LF pair therefore gives an extra empty line, which
        // the field count below discards.
        int32_t end = at;
        while (end < length && text[end] != '\n' && text[end] != '\r' && text[end] != '\0') end++;
        int32_t n = end - at;
        if (n > LINE_CHARS) n = LINE_CHARS;
        std::memcpy(line, text + at, static_cast<size_t>(n));
        line[n] = '\0';
        // Continues from the real end of the line, not from the shortened copy, so the tail of an
        // overlong line is not read as another point.
        at = end + 1;
        for (char* p = line; *p; p++)
            if (*p == '\t') *p = ' ';
        const int32_t fields = Fld_SplitFields(line);
        if (fields <= 0) continue;  // empty, or a field too long to be a number
        const FieldTable* t = Fld_Table();
        double x = 0.0, y = 0.0;
        if (!Fld_ParseReal(t->field[0], 0.0, &x)) continue;
        if (fields > 1 && !Fld_ParseReal(t->field[1], 0.0, &y)) continue;
        // A NaN compares false with everything and would break the x order that insertion relies
        // on.
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        if (!add(x, y, context)) break;
        ++added;
    }
    return added;
}

void Func_FormatPointText(char** text, int32_t* length)
{
    // Built in a growing buffer: a number may format wider than its nominal width.
    std::string out;
    char x[TXT_RING_CHARS], y[TXT_RING_CHARS];
    const int32_t count = Func_WorkPointCount();
    // Counts on the IDs running from 1 to count without gaps, as the working list is numbered when
    // it is rewritten.
    for (int32_t id = 1; id <= count; id++) {
        double px = 0.0, py = 0.0;
        if (!Func_ReadWorkPoint(id, &px, &py)) continue;
        Txt_FormatRealTo(px, CLIP_WIDTH, CLIP_DIGITS, x);
        Txt_FormatRealTo(py, CLIP_WIDTH, CLIP_DIGITS, y);
        out += x;
        out += '\t';
        out += y;
        out += '\n';
    }
    *text = static_cast<char*>(std::malloc(out.size() + 1));
    if (*text == nullptr) {
        *length = 0;
        return;
    }
    // Copies the terminating NUL too, while the length reported to the caller leaves it out.
    std::memcpy(*text, out.c_str(), out.size() + 1);
    *length = static_cast<int32_t>(out.size());
}

void Func_CopyToClipboard()
{
    if (Func_WorkPointCount() == 0) {
        Win_MessageBeep(0);
        return;
    }
    char* text = nullptr;
    int32_t length = 0;
    Func_FormatPointText(&text, &length);
    if (text == nullptr) {
        Win_MessageBeep(0);
        return;
    }
    Win_SetClipboardText(text);
    std::free(text);
}

void Func_PasteFromClipboard()
{
    if (!Win_IsClipboardFormatAvailable(CF_TEXT)) return;
    // The first call, without a buffer, only asks for the size; the second fetches the text, and
    // its result is the length that gets parsed.
    const int32_t size = Win_GetClipboardData(CF_TEXT, nullptr, 0);
    if (size <= 0) return;
    char* text = static_cast<char*>(std::malloc(static_cast<size_t>(size)));
    if (text == nullptr) return;
    const int32_t got = Win_GetClipboardData(CF_TEXT, text, size);
    if (got > 0) {
        // The question comes only when there are points to lose. Any answer but yes keeps them,
        // and the pasted points are merged in by x.
        if (Func_WorkPointCount() > 0 && Entities_Ask(ENT_ASK_STYLE_YESNO, MSG_CLEAR_OR_COMBINE) == ENT_ASK_YES)
            Func_ClearWorkList();
        Func_ParsePointText(text, got, InsertWork, nullptr);
    }
    std::free(text);
}
