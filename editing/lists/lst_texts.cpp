// The text listing: justification, views, pointer and border, font, colours, the model or screen
// positions and the text's lines.
#include "editing/lists/lst_texts.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_type_names.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/text_record.h"
#include "core/util/txt_format.h"
#include "editing/lists/lst_frame.h"
#include "editing/lists/lst_messages.h"

namespace {

constexpr int32_t MSG_PLACEMENT = 20661, MSG_STYLE = 20662, MSG_COLORS = 20663, MSG_MODEL_POSITION = 20664,
                  MSG_MODEL_POINTER = 20665, MSG_SCREEN_POSITION = 20666, MSG_SCREEN_POINTER = 20667,
                  MSG_POINTER_ONLY = 20905;
constexpr size_t LINE_MAX_CHARS = 159;

struct TextState {
    LstFontFaceHook fontFace = nullptr;
};
TextState s_text;

std::string Load(int32_t id)
{
    char buf[64] = "";
    Msg_LoadString(id, buf, sizeof buf);
    return buf;
}

// The text's lines: CRs dropped, split at LF; the field need not end in a NUL.
std::vector<std::string> SplitLines(const char* text, size_t room)
{
    std::vector<std::string> lines;
    std::string line;
    const size_t n = strnlen(text, room);
    for (size_t i = 0; i < n; ++i) {
        if (text[i] == '\r') continue;
        if (text[i] == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += text[i];
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

void Lst_SetFontFaceHook(LstFontFaceHook hook) { s_text.fontFace = hook; }

void Lst_TextBlock(int32_t set, int32_t textId)
{
    TextRecord t;
    int32_t key = textId;
    if (!Db_Read(key, &t, set)) return;
    static const char* const kH[] = {"H_Center", "Left", "Right"};
    static const char* const kV[] = {"V_Center", "Top", "Bottom"};
    char views[16] = "All";
    if (t.allViews == 0) {
        if (t.view == 0) views[0] = '\0';
        else std::snprintf(views, sizeof views, "%ld", static_cast<long>(t.view));
    }
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_PLACEMENT, static_cast<long>(textId),
                t.justifyH <= 2 ? kH[t.justifyH] : "", t.justifyV <= 2 ? kV[t.justifyV] : "", views);
    char face[64] = "";
    int32_t points = 0;
    char font[96];
    if (s_text.fontFace != nullptr && s_text.fontFace(t.font, face, sizeof face, &points))
        std::snprintf(font, sizeof font, "%s %ipt", face, points);
    else std::snprintf(font, sizeof font, "%u", static_cast<unsigned>(t.font));
    const std::string on = Load(MSG_ON), off = Load(STR_OFF);
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_STYLE, t.drawPointer != 0 ? on.c_str() : off.c_str(),
                t.drawBorder != 0 ? on.c_str() : off.c_str(), static_cast<long>(t.layer), font);
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_COLORS, static_cast<unsigned>(t.textColor),
                static_cast<unsigned>(t.borderColor), static_cast<unsigned>(t.backgroundColor));
    Txt_ResetRing();
    auto r = [](double v) { return Txt_FormatReal(v, 12, 6); };
    if (t.modelText != 0) {
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_MODEL_POSITION, r(t.origin[0]), r(t.origin[1]), r(t.origin[2]));
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_MODEL_POINTER, r(t.pointer[0]), r(t.pointer[1]), r(t.pointer[2]));
    } else {
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_SCREEN_POSITION, r(t.origin[0]), r(t.origin[1]));
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_SCREEN_POINTER, r(t.pointer[0]), r(t.pointer[1]));
    }
    const std::vector<std::string> lines = SplitLines(t.text, sizeof t.text);
    if (lines.empty()) {
        Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_POINTER_ONLY);
        return;
    }
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_PLAIN_TEXT, EntityType_Name(DBT_TEXT));
    for (const std::string& l : lines) Msg_PrintText(MSGF_NEWLINE, 0, "%s", l.substr(0, LINE_MAX_CHARS).c_str());
}

void Lst_ListTexts()
{
    if (!List_Begin(nullptr, 0, 0, 0)) return;
    for (int32_t id = IdList_Next(DBT_ID_BITS, LST_SCRATCH, -1); !Id_IsNone(id);
         id = IdList_Next(DBT_ID_BITS, LST_SCRATCH, id)) {
        if (List_CheckAbort()) break;
        Lst_TextBlock(1, id);
        if (List_PollAbort()) break;
    }
    List_End();
}
