// Text annotations: the defaults of a new text, kept while the program runs, and the storing of
// texts; the font list's names.
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/display.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/text_record.h"
#include "core/group_codes.h"
#include "geometry/surface_commands.h"
#include "geometry/text_variable_commands.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

struct TextDefaults {
    uint8_t modelText = 1, justifyH = TEXT_JUSTIFY_LEFT, justifyV = TEXT_VJUSTIFY_CENTER, drawPointer = 0,
            drawBorder = 0, font = 0, allViews = 1;
    uint16_t backgroundColor = 0, borderColor = 0;
};
TextDefaults g_defaults;

int32_t ActiveView() { return Db_Header()->windowViews[0]; }

// H justification 1, 0, 2 for Left, Centre, Right; V 1, 0, 2 for Top, Centre, Bottom.
constexpr uint8_t JUSTIFY_OF_BUTTON[3] = {TEXT_JUSTIFY_LEFT, TEXT_JUSTIFY_CENTER, TEXT_JUSTIFY_RIGHT};
}  // namespace

void Geom_NewText(TextRecord* r, const char* initial)
{
    std::memset(r, 0, sizeof *r);
    r->modelText = g_defaults.modelText;
    r->justifyH = g_defaults.justifyH;
    r->justifyV = g_defaults.justifyV;
    r->drawPointer = g_defaults.drawPointer;
    r->drawBorder = g_defaults.drawBorder;
    r->font = g_defaults.font;
    r->backgroundColor = g_defaults.backgroundColor;
    r->allViews = ActiveView() != 0 ? g_defaults.allViews : 1;
    r->view = ActiveView();
    r->textColor = Db_Header()->defaultColor[DBT_TEXT];
    r->borderColor = g_defaults.borderColor;
    r->layer = Db_Header()->activeId[DBT_LAYER] > 0 ? Db_Header()->activeId[DBT_LAYER] : 1;
    if (initial != nullptr) std::snprintf(r->text, sizeof r->text, "%s", initial);
}

bool Geom_StoreText(int32_t id, const TextRecord* r, bool isNew)
{
    if (r->modelText) {
        Display_GrowModelExtents(r->origin[0], r->origin[1], r->origin[2]);
        if (r->drawPointer) Display_GrowModelExtents(r->pointer[0], r->pointer[1], r->pointer[2]);
    }
    int32_t key = id;
    if (!Db_Write(key, r)) return false;
    if (isNew) {
        g_defaults.modelText = r->modelText;
        g_defaults.justifyH = r->justifyH;
        g_defaults.justifyV = r->justifyV;
        g_defaults.drawPointer = r->drawPointer;
        g_defaults.drawBorder = r->drawBorder;
        g_defaults.font = r->font;
        g_defaults.backgroundColor = r->backgroundColor;
        if (ActiveView() != 0) g_defaults.allViews = r->allViews;
    }
    return true;
}

void Geom_TextResetDefaults() { g_defaults = TextDefaults{}; }

void Geom_TextSetBorderDefault(uint16_t colour) { g_defaults.borderColor = colour; }

namespace {
GeomFontNamer g_fontNamer = nullptr;
}

void Geom_SetFontNamer(GeomFontNamer namer) { g_fontNamer = namer; }

void Geom_FontLabel(int32_t font, char* out, size_t size)
{
    if (g_fontNamer != nullptr) {
        g_fontNamer(font, out, size);
        return;
    }
    std::snprintf(out, size, "Font %d", static_cast<int>(font));
}
