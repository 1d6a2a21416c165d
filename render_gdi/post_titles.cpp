// Post titles and the view legend of a results view.
#include "render_gdi/post_titles.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/group_record.h"
#include "core/records/load_set_record.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "core/util/txt_format.h"
#include "results/output_store.h"
#include "render_gdi/post_view_data.h"
#include "core/util/color_words.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"

namespace {

constexpr size_t LEGEND_ENTRY = 28;

std::string PostTitle(const char* text, size_t size)
{
    std::string s(text, strnlen(text, size));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string Format(const char* format, const std::string& a, const std::string& b = "", const std::string& c = "",
                   const std::string& d = "")
{
    char text[256];
    std::snprintf(text, sizeof text, format, a.c_str(), b.c_str(), c.c_str(), d.c_str());
    return text;
}

std::string IdForm(char prefix, int32_t id)
{
    char text[32];
    std::snprintf(text, sizeof text, "%c%ld", prefix, static_cast<long>(id));
    return text;
}

std::string Suffix(int32_t vectorId)
{
    char text[8];
    Post_ComplexSuffix(vectorId, text, sizeof text);
    return text;
}

// ", title-suffix" of a vector present in the set, ", C<id>" without titles; empty when absent.
std::string VectorEntry(int32_t setId, int32_t vectorId, bool titles)
{
    OutputVectorRecord r;
    if (vectorId == 0 || !Out_ReadVector(setId, vectorId, &r)) return "";
    const std::string t = PostTitle(r.title, sizeof r.title);
    return titles && !t.empty() ? ", " + t + Suffix(vectorId) : ", " + IdForm('C', vectorId);
}

int32_t Active(int32_t id, int32_t headerSlot)
{
    if (id != -1) return id;
    const ModelHeader* h = Db_Header();
    return h != nullptr ? h->activeId[headerSlot] : 0;
}

std::string NamedEntry(char prefix, int32_t id, const std::string& title, bool titles)
{
    std::string s = titles && !title.empty() ? std::string(1, prefix) + ": " + title : IdForm(prefix, id);
    if (s.size() > LEGEND_ENTRY) s.resize(LEGEND_ENTRY);
    return s;
}

void DrawBlock(ViewDrawState* ds, const std::vector<std::string>& entries, int32_t code, uint16_t word)
{
    if (entries.empty()) return;
    const uint32_t color = Color_ToDevice(ds->deviceKind, ds->palette, word);
    const int32_t font = ds->view->item_label_mode[POST_ITEM_LABELS];
    View_SelectFont(ds, font);  // also keeps the height of the text "0" that places the lines
    int32_t alignH = 1, alignV = 1, x = 0, y = 0;
    if (code == 1 || code == 6) {
        std::string line;
        for (const std::string& e : entries) line += (line.empty() ? "" : ", ") + e;
        Post_PlaceTitleText(ds, 1, code, &alignH, &alignV, &x, &y);
        View_DrawText(ds, line.c_str(), x, y, color, color, font, alignH, alignV);
        return;
    }
    const int32_t step = Post_PlaceTitleText(ds, static_cast<int32_t>(entries.size()), code, &alignH, &alignV, &x, &y);
    for (const std::string& e : entries) {
        View_DrawText(ds, e.c_str(), x, y, color, color, font, alignH, alignV);
        y += step;
    }
}

}  // namespace

std::vector<std::string> Post_ViewLegendEntries(const ViewDrawState* ds)
{
    const ViewRecord* v = ds->view;
    const bool titles = v->item_color_mode[POST_ITEM_VIEW_LEGEND] == 1;
    std::vector<std::string> out;
    out.push_back(NamedEntry('V', ds->viewId, PostTitle(v->title, sizeof v->title), titles));
    const int32_t load = Active(v->load_set, DBT_LOAD_SET);
    if (load > 0) {
        LoadSetRecord r;
        int32_t at = load;
        const bool ok = Db_Read(at, &r);
        out.push_back(NamedEntry('L', load, ok ? PostTitle(r.title, sizeof r.title) : "", titles));
    }
    const int32_t constraint = Active(v->constraint_set, DBT_CONSTRAINT_SET);
    if (constraint > 0) {
        ConstraintSetRecord r;
        int32_t at = constraint;
        const bool ok = Db_Read(at, &r);
        out.push_back(NamedEntry('C', constraint, ok ? PostTitle(r.title, sizeof r.title) : "", titles));
    }
    const int32_t group = Active(v->group, DBT_GROUP);
    if (group > 0 && ds->groupShown != 0) {
        const std::string t = ds->group != nullptr ? PostTitle(ds->group->title, sizeof ds->group->title) : "";
        out.push_back(NamedEntry('G', group, t, titles));
    }
    return out;
}

std::vector<std::string> Post_TitleEntries(const ViewDrawState* ds)
{
    const ViewRecord* v = ds->view;
    const PostDrawData* pd = Post_DrawData();
    const bool titles = v->item_color_mode[POST_ITEM_POST_TITLES] == 1;
    std::vector<std::string> out;
    const int32_t deform = v->deform_style, contour = v->contour_style;
    if (deform != DEFORM_STYLE_NONE || contour != CONTOUR_STYLE_NONE) {
        OutputSetRecord s;
        const std::string t = Out_ReadSet(v->output_set, &s) ? PostTitle(s.title, sizeof s.title) : "";
        out.push_back(titles && !t.empty() ? "Output Set: " + t : IdForm('O', v->output_set));
    }
    if (deform != DEFORM_STYLE_NONE || ds->traceData != 0) {
        const char* kind = nullptr;
        if (deform == DEFORM_STYLE_DEFORM) kind = "Deformed";
        else if (deform == DEFORM_STYLE_VECTOR) kind = "Arrow";
        else if (ds->traceData != 0) kind = "Trace";
        else if (v->skip_deformation == 0) kind = "Animate";
        if (kind != nullptr) {
            const std::string t = PostTitle(ds->deformVector.title, sizeof ds->deformVector.title);
            if (titles && !t.empty()) {
                std::string value = Txt_FormatRealFirst(ds->deformVector.absMax, 10, 4, true);
                while (!value.empty() && value.front() == ' ') value.erase(0, 1);
                while (!value.empty() && value.back() == ' ') value.pop_back();
                out.push_back(Format("%s(%s): %s%s", kind, value, t, Suffix(v->deform_vector)));
            } else {
                out.push_back(IdForm('D', v->deform_vector));
            }
        }
    }
    if (contour != CONTOUR_STYLE_NONE) {
        std::string kind = "Contour";
        const int32_t mode = pd->vectorModeOnEntry;
        const bool more = contour == CONTOUR_STYLE_VECTOR && (mode == 2 || mode == 3);
        if (contour == CONTOUR_STYLE_CRITERIA) kind = "Criteria";
        if (contour == CONTOUR_STYLE_VECTOR)
            kind = std::string(mode == 0 ? "Std" : (mode == 2 ? "2D" : (mode == 3 ? "3D" : ""))) + "ContourVec";
        const int32_t id = contour == CONTOUR_STYLE_VECTOR ? v->contour_vector1[0] : v->contour_vector;
        const std::string t = PostTitle(pd->contour.title, sizeof pd->contour.title);
        std::string entry = titles && !t.empty() ? Format("%s: %s%s", kind, t, Suffix(id)) : IdForm('C', id);
        if (contour == CONTOUR_STYLE_VECTOR) {
            if (more) entry += "...";
            for (int32_t other : {v->contour_vector2[0], v->contour_vector3[0]}) {
                const std::string e = VectorEntry(v->output_set, other, titles);
                if (e.empty()) continue;
                entry += e;
                if (more) entry += "...";
            }
        } else if (contour == CONTOUR_STYLE_CONTOUR && v->item_label_mode[POST_ITEM_CONTOUR_TYPE] == 1) {
            const bool twoSides = v->item_draw[POST_ITEM_CONTOUR_TYPE] != 0;
            auto paired = [](int32_t vid) {
                if (vid >= 7000 && vid <= 7199) return vid + 400;
                if (vid >= 7400 && vid <= 7599) return vid - 400;
                return 0;
            };
            if (twoSides) entry += VectorEntry(v->output_set, paired(id), titles);
            if (v->second_contour_vector != 0) {
                entry += VectorEntry(v->output_set, v->second_contour_vector, titles);
                if (twoSides) entry += VectorEntry(v->output_set, paired(v->second_contour_vector), titles);
            }
        }
        out.push_back(entry);
    }
    return out;
}

void Post_DrawViewLegend(ViewDrawState* ds)
{
    const ViewRecord* v = ds->view;
    DrawBlock(ds, Post_ViewLegendEntries(ds), v->item_label_mode[POST_ITEM_VIEW_LEGEND],
              static_cast<uint16_t>(v->item_color[POST_ITEM_VIEW_LEGEND]));
}

void Post_DrawTitles(ViewDrawState* ds)
{
    const ViewRecord* v = ds->view;
    DrawBlock(ds, Post_TitleEntries(ds), v->item_label_mode[POST_ITEM_POST_TITLES],
              static_cast<uint16_t>(v->item_color[POST_ITEM_POST_TITLES]));
}
