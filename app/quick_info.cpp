// The quick-info tooltip: arming by picking or by a toolbar button, timer 600, the lines it lists,
// its painting, hiding and the copies of its text.
#include "app/quick_info.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/app_entry.h"
#include "app/app_init.h"
#include "app/commands/cmd_dispatch.h"
#include "app/main_window.h"
#include "app/status_bar.h"
#include "app/toolbars.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/curve_mesh_segments_record.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/property_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/records/text_record.h"
#include "core/records/view_record.h"
#include "core/util/csys_transform.h"
#include "core/util/txt_format.h"
#include "entities/properties/prop_store.h"
#include "geometry/curve_length.h"
#include "platform/win/win.h"
#include "platform/win/win_paint.h"
#include "results/output_store.h"
#include "results/post_tables.h"
#include "views/anim_store.h"
#include "views/view_record_ops.h"
#include "views/view_windows.h"

namespace {

constexpr const char* TOOLTIP_CLASS = "TARKO_ToolTip";
constexpr int32_t STR_CSYS_IDS = 21963, STR_COORD = 21964, STR_ELEMENT = 21965, STR_PARA = 21968;
constexpr int32_t STR_MESH_SIZE = 21976, STR_MESH_ELEM = 21977, STR_BIAS = 21978, STR_LINEAR = 21983;
constexpr int32_t STR_SOLID = 22152, STR_PROPERTY = 22256, STR_APPROACH = 22579;
constexpr int32_t STR_VALUE = 21966, STR_SUB_VALUE = 21967;
// Bytes of the view's "Contour Type" draw item: its draw flag shows top/bottom pairs, its label
// mode picks elemental contours.
constexpr int32_t VIEW_ITEM_CONTOUR_TYPE = 80;
// The delays are in milliseconds. KEEP_DISTANCE is in pixels and applies to each axis separately,
// so the area in which the tip survives mouse moves is a square around the point where it was
// armed.
constexpr int32_t ENTITY_DELAY_MS = 1000, BUTTON_DELAY_MS = 500, KEEP_DISTANCE = 5;
constexpr int32_t FORMAT_WIDTH = 10, FORMAT_DIGITS = 7;
constexpr int32_t TEXT_LIMIT = 254;  // the joined text of a text entity stays below this
constexpr int32_t ACTIVATE_INACTIVE = 0;

// State shared by the timer, the painting and the window procedure. rec says what the tip
// describes; with type -1 it is a toolbar button, and then view holds the button, set the toolbar
// index plus one and id a string resource. lines, heights and count belong to the tip on screen
// and are filled by Status_QuickInfoText when it is handed s_qi.lines. destroying tells the window
// procedure that the handle is being cleared by Status_DestroyQuickInfo itself.
struct QuickInfoState {
    QuickInfoRecord rec{};
    bool suppress = false;
    HWND tip = 0;
    bool destroying = false;
    char lines[QUICK_INFO_LINES][QUICK_INFO_CHARS] = {};
    int32_t heights[QUICK_INFO_LINES] = {};
    int32_t count = 0;
};
QuickInfoState s_qi;

// One line from a string resource and printf-style arguments.
void Line(char* out, int32_t strId, ...)
{
    // The format comes from a resource, so its conversions must agree with what the callers pass:
    // IDs cast to long, and real numbers already turned into text by Num. The result is cut at
    // QUICK_INFO_CHARS, so out must be at least that large.
    char format[QUICK_INFO_CHARS];
    Msg_LoadString(strId, format, sizeof format);
    va_list args;
    va_start(args, strId);
    std::vsnprintf(out, QUICK_INFO_CHARS, format, args);
    va_end(args);
}

// The text stays in the formatter's own storage, not the caller's. Callers therefore copy it into
// a line at once, and call Txt_ResetRing before they format the numbers of a line.
const char* Num(double v) { return Txt_FormatReal(v, FORMAT_WIDTH, FORMAT_DIGITS); }

// Copies a record's title, which may fill its field without a terminator, and replaces an empty
// one with the untitled text. It returns out so that the call can stand inside an argument list; a
// call that also needs TypeName must give each its own buffer. The size must be below
// QUICK_INFO_CHARS because a terminator is written at out[size].
const char* TitleOr(const char* title, int32_t size, char* out)
{
    Txt_CopyBounded(out, title, size + 1 > QUICK_INFO_CHARS ? QUICK_INFO_CHARS : size + 1);
    out[size] = '\0';
    if (out[0] == '\0') Msg_LoadString(MSG_UNTITLED, out, QUICK_INFO_CHARS);
    return out;
}

// IDs of zero or less mean no entity and fail without touching the database. Many callers pass
// static records that still hold the entity of an earlier call, so the record may be used only
// after this returns true.
template <typename R> bool Read(int32_t type, int32_t id, R* r)
{
    if (id <= 0) return false;
    int32_t at = id;
    return Db_ReadBytes(type, at, r, DB_ALL_RECORD);
}

// Gives 0 when there is no model header or the type lies outside 1 to MODEL_HEADER_TYPES - 1, so
// the result can be used without a further check.
int32_t HeaderActiveId(int32_t type)
{
    const ModelHeader* h = Db_Header();
    return h != nullptr && type > 0 && type < MODEL_HEADER_TYPES ? h->activeId[type] : 0;
}

// "Property 3 - title" of a mesh property, when it names one that can be read.
void PropertyLine(char* out, int32_t propId)
{
    // When the property can't be read, out stays as it was. Status_QuickInfoText has blanked each
    // line beforehand, so the line is then simply left out of the tip.
    static PropertyRecord p;
    if (!Read(DBT_PROPERTY, propId, &p)) return;
    char title[QUICK_INFO_CHARS];
    Line(out, MSG_ENTITY_HEADER, App_EntityTypeName(DBT_PROPERTY), static_cast<long>(propId),
         TitleOr(p.title, sizeof p.title, title));
}

void CoordLine(char* out, double x, double y, double z)
{
    // Coordinates are stored globally and shown in the active coordinate system, whose ID is
    // printed with them. The conversion works on the by-value parameters, so the caller's record
    // keeps its global values.
    const int32_t cs = HeaderActiveId(DBT_CSYS);
    Csys_PointFromGlobal(cs, &x, &y, &z);
    Txt_ResetRing();
    Line(out, STR_COORD, static_cast<long>(cs), Num(x), Num(y), Num(z));
}

void PointLines(char (*L)[QUICK_INFO_CHARS], int32_t id)
{
    static PointRecord p;
    if (!Read(DBT_POINT, id, &p)) return;
    CoordLine(L[1], p.x, p.y, p.z);
    Txt_ResetRing();
    if (p.meshSize != 0.0) Line(L[2], STR_MESH_SIZE, Num(p.meshSize));
    PropertyLine(L[3], p.meshProperty);
}

void CurveLines(char (*L)[QUICK_INFO_CHARS], int32_t id)
{
    static CurveRecord c;
    static BsplineRecord b;
    if (!Read(DBT_CURVE, id, &c)) return;
    // A curve without an engine record is still listed: the zeroed record replaces whatever the
    // static one held from an earlier curve.
    if (!Read(DBT_ENGINE_CURVE, id, &b)) b = BsplineRecord{};
    int32_t n = 0, centre = 0, kind = 0;
    double bias = 1.0;
    Curve_MeshDivisions(id, &c, &b, false, &n, &bias, &centre, &kind, nullptr);
    // The tip counts elements, which is one less than the returned number: n = 5 is shown as 4.
    // With n = 0 the line stays blank.
    if (n != 0) Line(L[1], STR_MESH_ELEM, static_cast<long>(n - 1));
    if (bias != 1.0) {
        // The word has to be chosen before the next line inverts the bias, because values below 1
        // name the opposite end. A bias of 0.25 with centre 0 gives "End" and is then shown as 4;
        // with centre set it gives "BothEnds", also shown as 4.
        const char* end = centre != 0 ? (bias >= 1.0 ? "Center" : "BothEnds") : (bias >= 1.0 ? "Start" : "End");
        if (bias > 1e-15 && bias < 1.0) bias = 1.0 / bias;
        char word[32];
        // The two distribution words are neighbouring string resources: STR_LINEAR itself, and the
        // next one when the geometric bit is set.
        Msg_LoadString(STR_LINEAR + ((kind & CURVE_MESH_GEOMETRIC) != 0 ? 1 : 0), word, sizeof word);
        Txt_ResetRing();
        Line(L[2], STR_BIAS, Num(bias), word, end);
    }
    PropertyLine(L[3], c.meshProperty);
}

void SurfaceLines(char (*L)[QUICK_INFO_CHARS], int32_t id)
{
    static SurfaceRecord s;
    if (!Read(DBT_SURFACE, id, &s)) return;
    static const char* const APPROACHES[] = {"",
                                             "Free - Parametric",
                                             "Free - Planar Projection",
                                             "Mapped - Four Corner",
                                             "Mapped - Three Corner",
                                             "Mapped - Three Corner Fan",
                                             "Matched - Linked to Surface",
                                             "Fast Tri - Parametric",
                                             "Fast Tri - Planar Projection"};
    const int32_t a = s.meshApproach;
    if (a >= 1 && a <= 8) {
        char text[QUICK_INFO_CHARS];
        // Approach 6 is the one that refers to another surface, whose ID is kept in the first mesh
        // corner; the ID is appended to the text.
        if (a == 6) std::snprintf(text, sizeof text, "%s %ld", APPROACHES[a], static_cast<long>(s.meshCorner[0]));
        else std::snprintf(text, sizeof text, "%s", APPROACHES[a]);
        Line(L[1], STR_APPROACH, text);
    }
    PropertyLine(L[3], s.meshProperty);
}

// ---- result lines: read from the display tables the view built for its deformation and contour

struct ResultView {
    int32_t id;
    ViewRecord rec;
};

bool ReadView(int32_t viewId, ResultView* v)
{
    v->id = viewId;
    return Read(DBT_VIEW, viewId, &v->rec);
}

// The display tables are kept per view, so a row is found by view and key together. What the key
// means depends on the table and the contour style: it can be a node ID or an element ID.
template <typename R> bool ReadTable(int32_t table, int32_t viewId, int32_t key, R* r)
{
    if (key <= 0 || viewId <= 0) return false;
    int32_t at = key;
    return Db_ReadBytes(table, at, r, DB_ALL_RECORD, viewId);
}

// The title of a vector of the view's output set, or the word when it has none (or is missing).
const char* VectorTitle(const ResultView& v, int32_t vectorId, const char* word, char* out)
{
    static OutputVectorRecord rec;
    out[0] = '\0';
    if (vectorId != 0 && Out_ReadVector(v.rec.output_set, vectorId, &rec)) {
        // The title field need not be terminated, so its full width is copied and a terminator is
        // added behind it. A missing vector and a blank title both end with the caller's word.
        std::memcpy(out, rec.title, sizeof rec.title);
        out[sizeof rec.title] = '\0';
    }
    if (out[0] == '\0') Txt_CopyBounded(out, word, QUICK_INFO_CHARS);
    return out;
}

const char* ContourWord(int32_t style)
{
    switch (style) {
    case CONTOUR_STYLE_ISOSURFACE: return "IsoSurface";
    case CONTOUR_STYLE_SECTION_CUT: return "Section Cut";
    case CONTOUR_STYLE_CRITERIA: return "Criteria";
    case CONTOUR_STYLE_BEAM_DIAGRAM: return "Beam Diagram";
    default: return "Contour";
    }
}

bool ElementalContour(const ViewRecord& r) { return r.item_label_mode[VIEW_ITEM_CONTOUR_TYPE] == 1; }

// "  Node 12 = value" with the node's value in the view's nodal contour table.
void NodeValueLine(char* out, const ResultView& v, int32_t node, bool* any)
{
    ContourValueRecord c{};
    // out and any are left alone when the node is zero or has no row. The caller relies on this to
    // offer the same line to the next node, which keeps the list free of gaps.
    if (node == 0 || !ReadTable(DBT_POST_CONTOUR, v.id, node, &c)) return;
    Txt_ResetRing();
    std::snprintf(out, QUICK_INFO_CHARS, "  %s %ld = %s", App_EntityTypeName(DBT_NODE), static_cast<long>(node),
                  Num(c.value));
    *any = true;
}

// Deformation (lines 3 to 6) and nodal contour (line 7) of a node in the view it was found in.
void NodeResultLines(char (*L)[QUICK_INFO_CHARS], int32_t node)
{
    static ResultView v;
    if (!ReadView(s_qi.rec.view, &v)) return;
    const ViewRecord& r = v.rec;
    char title[QUICK_INFO_CHARS];
    DeformValueRecord d{};
    if (r.deform_style != DEFORM_STYLE_NONE && ReadTable(DBT_POST_DEFORM, v.id, node, &d)) {
        Txt_ResetRing();
        Line(L[3], STR_VALUE, VectorTitle(v, r.deform_vector, "Deform", title), Num(d.value));
        static OutputVectorRecord vec;
        // The three component lines appear only for a vector of the family layout whose components
        // are all set. VectorTitle reads into a static record of its own, so vec stays valid while
        // the loop calls it for each component.
        if (Out_ReadVector(r.output_set, r.deform_vector, &vec) && vec.compLayout == COMP_LAYOUT_FAMILY &&
            vec.component[0] != 0 && vec.component[1] != 0 && vec.component[2] != 0) {
            const float parts[3] = {d.x, d.y, d.z};
            for (int32_t k = 0; k < 3; k++) {
                Txt_ResetRing();
                Line(L[4 + k], STR_SUB_VALUE, VectorTitle(v, vec.component[k], "", title), Num(parts[k]));
            }
        }
    }
    const int32_t style = r.contour_style;
    const bool nodal = style == CONTOUR_STYLE_ISOSURFACE || style == CONTOUR_STYLE_SECTION_CUT ||
                       (style == CONTOUR_STYLE_CONTOUR && !ElementalContour(r));
    const bool sameAsDeform = r.deform_style != DEFORM_STYLE_NONE && r.contour_vector == r.deform_vector;
    ContourValueRecord c{};
    if (nodal && !sameAsDeform && ReadTable(DBT_POST_CONTOUR, v.id, node, &c)) {
        Txt_ResetRing();
        Line(L[7], STR_VALUE, VectorTitle(v, r.contour_vector, ContourWord(style), title), Num(c.value));
    }
}

// "  Node 12 = value" for each non-zero node of the list with its value, from line `line`.
int32_t NodeValueLines(char (*L)[QUICK_INFO_CHARS], int32_t line, const float* values, const int32_t* nodes,
                       int32_t count)
{
    // Stops quietly at the last line of the tip. Zero nodes take no line, so the returned index,
    // the next free line, depends on how many nodes the element really has.
    for (int32_t k = 0; k < count && line < QUICK_INFO_LINES; k++) {
        if (nodes[k] == 0) continue;
        Txt_ResetRing();
        std::snprintf(L[line++], QUICK_INFO_CHARS, "  %s %ld = %s", App_EntityTypeName(DBT_NODE),
                      static_cast<long>(nodes[k]), Num(values[k]));
    }
    return line;
}

// Centre value and corner values of one side of an element's corner table, from line `first`.
int32_t CornerLines(char (*L)[QUICK_INFO_CHARS], int32_t first, const char* title, float centre, const float* corner,
                    const int32_t* nodes, int32_t corners)
{
    Txt_ResetRing();
    Line(L[first], STR_VALUE, title, Num(centre));
    return NodeValueLines(L, first + 1, corner, nodes, corners);
}

void ElementalContourLines(char (*L)[QUICK_INFO_CHARS], const ResultView& v, const ElementRecord& e, int32_t id)
{
    const ViewRecord& r = v.rec;
    CornerValueRecord c{};
    if (!ReadTable(DBT_POST_CORNER, v.id, id, &c)) return;
    char title[QUICK_INFO_CHARS];
    VectorTitle(v, r.contour_vector, ContourWord(r.contour_style), title);
    // The additional element data vector names the values when it holds one for this element.
    static OutputVectorRecord second;
    // Only the return value of Out_GetValue counts here: it tells whether the second vector holds
    // data for this element. The number itself is dropped, because the values listed below come
    // from the corner table in either case.
    float unused = 0.0f;
    if (r.second_contour_vector != 0 && Out_ReadVector(r.output_set, r.second_contour_vector, &second) &&
        Out_GetValue(second.dataSet, id, &unused))
        VectorTitle(v, r.second_contour_vector, ContourWord(r.contour_style), title);
    const int32_t t = e.elemType;
    // These two types use all eight corner values for one list. The types accepted below split the
    // same array in two: entries 0 to 3 for side A and 4 to 7 for side B.
    if (t == 25 || t == 26) {
        CornerLines(L, 3, title, c.sideA, c.corner, e.node, 8);
        return;
    }
    if (!((t >= 11 && t <= 24) || t == 32)) return;
    int32_t offset = 0, second_of_pair = 0;
    const bool paired = r.item_draw[VIEW_ITEM_CONTOUR_TYPE] != 0 &&
                        View_PairedPlyVectorOffset(r.contour_vector, &offset, &second_of_pair);
    // Side A holds the contour vector, side B its paired vector.
    const int32_t next = CornerLines(L, 3, title, c.sideA, c.corner, e.node, 4);
    if (!paired || next >= QUICK_INFO_LINES) return;
    char pairTitle[QUICK_INFO_CHARS];
    // The paired vector is found by adding the offset to the contour vector's ID, so the second
    // block carries its own title.
    VectorTitle(v, r.contour_vector + offset, ContourWord(r.contour_style), pairTitle);
    CornerLines(L, next, pairTitle, c.sideB, c.corner + 4, e.node, 4);
}

// Lines from 3 on of an element by the contour style of the view it was found in; false when the
// style lists no values (the node list is shown instead).
bool ElementResultLines(char (*L)[QUICK_INFO_CHARS], const ElementRecord& e, int32_t id)
{
    static ResultView v;
    if (!ReadView(s_qi.rec.view, &v)) return false;
    const ViewRecord& r = v.rec;
    const int32_t style = r.contour_style;
    if (style <= CONTOUR_STYLE_NONE || style > CONTOUR_STYLE_SECTION_CUT) return false;
    char title[QUICK_INFO_CHARS];
    if (style == CONTOUR_STYLE_CONTOUR && ElementalContour(r)) {
        ElementalContourLines(L, v, e, id);
        return true;
    }
    VectorTitle(v, r.contour_vector, ContourWord(style), title);
    if (style == CONTOUR_STYLE_CRITERIA) {
        ContourValueRecord c{};
        // For the criteria style the contour table is keyed by element ID, while the nodal styles
        // below read the same table by node ID. Without a row the result is still true, so no node
        // list appears.
        if (ReadTable(DBT_POST_CONTOUR, v.id, id, &c)) {
            Txt_ResetRing();
            Line(L[3], STR_VALUE, title, Num(c.value));
        }
        return true;
    }
    if (style == CONTOUR_STYLE_BEAM_DIAGRAM) {
        Line(L[3], MSG_PLAIN_TEXT, title);
        BeamEndRecord b{};
        if (!ReadTable(DBT_POST_BEAM, v.id, id, &b)) return true;
        // The two end values go with the element's first two nodes, in that order.
        const float ends[2] = {b.endA, b.endB};
        NodeValueLines(L, 4, ends, e.node, 2);
        return true;
    }
    // Nodal contours, isosurfaces and section cuts: the element's own value when the vector is
    // elemental, then the nodal values of its first eight nodes.
    Line(L[3], MSG_PLAIN_TEXT, title);
    static OutputVectorRecord vec;
    float value = 0.0f;
    if (Out_ReadVector(r.output_set, r.contour_vector, &vec) && vec.entityKind == OUT_KIND_ELEMENTAL &&
        Out_GetValue(vec.dataSet, id, &value)) {
        Txt_ResetRing();
        Line(L[3], STR_VALUE, title, Num(value));
    }
    int32_t line = 4;
    for (int32_t k = 0; k < 8 && line < QUICK_INFO_LINES; k++) {
        bool any = false;
        NodeValueLine(L[line], v, e.node[k], &any);
        if (any) line++;
    }
    return true;
}

void NodeLines(char (*L)[QUICK_INFO_CHARS], int32_t id)
{
    static NodeRecord n;
    if (!Read(DBT_NODE, id, &n)) return;
    CoordLine(L[1], n.x, n.y, n.z);
    Line(L[2], STR_CSYS_IDS, static_cast<long>(n.defCsys), static_cast<long>(n.outCsys));
    NodeResultLines(L, id);
}

// Parabolic types are the even codes from 12 to 26; 11, 13 or 28 are not.
bool IsParabolic(int32_t elemType) { return elemType >= 12 && elemType <= 26 && elemType % 2 == 0; }

bool NoProperty(int32_t elemType)
{
    return elemType == ELEM_PLOT_ONLY || elemType == ELEM_RIGID || elemType == ELEM_PLOT_PLANAR;
}

// Property types that carry no material. The argument must be the low byte of propType, as the
// callers pass it, since higher bits would keep any case from matching.
bool NoMaterial(int32_t propType)
{
    switch (propType) {
    case 4:
    case 6:
    case 7:
    case 9:
    case 10:
    case 21:
    case 22:
    case 27:
    case 28:
    case 29:
    case 30:
    case 32:
    case 33:
    case 34: return true;
    default: return false;
    }
}

const char* TypeName(int32_t elemType, char* out)
{
    Msg_LoadString(Prop_TypeNameId(elemType), out, QUICK_INFO_CHARS);
    return out;
}

// Appends " %ld" for each non-zero ID while the line stays within 55 characters, else "...".
void AppendIds(char* line, const int32_t* ids, int32_t count)
{
    for (int32_t i = 0; i < count; i++) {
        if (ids[i] == 0) continue;
        const size_t len = std::strlen(line);
        // The length is tested before an ID is added, so a line may end somewhat beyond 55. At 54
        // characters " 12345" still fits and makes 60; the next non-zero ID then adds "..." and
        // ends the list.
        if (len > 55) {
            std::snprintf(line + len, QUICK_INFO_CHARS - len, "...");
            return;
        }
        std::snprintf(line + len, QUICK_INFO_CHARS - len, " %ld", static_cast<long>(ids[i]));
    }
}

void ElementLines(char (*L)[QUICK_INFO_CHARS], const ElementRecord& e, int32_t id)
{
    char para[16] = "", name[QUICK_INFO_CHARS], title[QUICK_INFO_CHARS];
    if (IsParabolic(e.elemType)) Msg_LoadString(STR_PARA, para, sizeof para);
    Line(L[0], STR_ELEMENT, App_EntityTypeName(DBT_ELEMENT), static_cast<long>(id), para, TypeName(e.elemType, name));
    if (!NoProperty(e.elemType)) {
        static PropertyRecord p;
        if (!Read(DBT_PROPERTY, e.property, &p)) return;
        Line(L[1], STR_SUB_LINE, App_EntityTypeName(DBT_PROPERTY), static_cast<long>(e.property),
             TitleOr(p.title, sizeof p.title, title));
        if (!NoMaterial(p.propType & 0xFF)) {
            static MaterialRecord m;
            if (!Read(DBT_MATERIAL, p.material, &m)) return;
            Line(L[2], STR_SUB_LINE, App_EntityTypeName(DBT_MATERIAL), static_cast<long>(p.material),
                 TitleOr(m.title, sizeof m.title, title));
        }
    }
    if (ElementResultLines(L, e, id)) return;
    if (e.topology == TOPO_CONTACT) {
        std::snprintf(L[3], QUICK_INFO_CHARS, "Segments:");
        // A contact element has no nodes of its own to list here; it refers to two segment lists,
        // whose IDs are shown.
        const int32_t lists[2] = {e.nodeListA, e.nodeListB};
        AppendIds(L[3], lists, 2);
    } else {
        std::snprintf(L[3], QUICK_INFO_CHARS, "  Nodes:");
        AppendIds(L[3], e.node, 8);
        std::snprintf(L[4], QUICK_INFO_CHARS, "      ");
        AppendIds(L[4], e.node + 8, 12);
        // If none of the last twelve nodes is set, only the indent is left. It must be cleared,
        // because any non-empty line counts towards the tip's height and is printed.
        if (std::strcmp(L[4], "      ") == 0) L[4][0] = '\0';
    }
}

void MaterialLines(char (*L)[QUICK_INFO_CHARS], const ElementRecord& e)
{
    if (NoProperty(e.elemType)) return;
    static PropertyRecord p;
    static MaterialRecord m;
    if (!Read(DBT_PROPERTY, e.property, &p) || NoMaterial(p.propType & 0xFF)) return;
    if (!Read(DBT_MATERIAL, p.material, &m)) return;
    char title[QUICK_INFO_CHARS];
    Line(L[0], MSG_ENTITY_HEADER, App_EntityTypeName(DBT_MATERIAL), static_cast<long>(p.material),
         TitleOr(m.title, sizeof m.title, title));
    // Each row names the slots of the material's value table that it shows. A negative second
    // index marks a single value; otherwise three are printed on one line, such as "E" from slots
    // 0, 1 and 2.
    struct ValueLine {
        const char* label;
        int32_t index[3];  // -1: not used
    };
    static const ValueLine ISO[] = {{"E", {0, -1, -1}},       {"G", {3, -1, -1}},  {"nu", {6, -1, -1}},
                                    {"alpha", {36, -1, -1}},  {"k", {42, -1, -1}}, {"Cp", {48, -1, -1}},
                                    {"density", {49, -1, -1}}};
    static const ValueLine ORTHO[] = {{"E", {0, 1, 2}},        {"G", {3, 4, 5}},     {"nu", {6, 7, 8}},
                                      {"alpha", {36, 37, 38}}, {"Cp", {48, -1, -1}}, {"density", {49, -1, -1}}};
    static const ValueLine ANISO[] = {{"density", {49, -1, -1}}};
    static const ValueLine FLUID[] = {{"alpha", {36, -1, -1}},      {"k", {42, -1, -1}},
                                      {"Cp", {48, -1, -1}},         {"density", {49, -1, -1}},
                                      {"viscosity", {117, -1, -1}}, {"prandtl", {118, -1, -1}},
                                      {"gas const", {116, -1, -1}}};
    const ValueLine* table = nullptr;
    int32_t count = 0;
    switch (m.matlType) {
    case MATL_ISOTROPIC: table = ISO, count = 7; break;
    case MATL_ORTHO_2D:
    case MATL_ORTHO_3D: table = ORTHO, count = 6; break;
    case MATL_ANISO_2D:
    case MATL_ANISO_3D: table = ANISO, count = 1; break;
    // The gas constant is the last row, so a count of 6 leaves it out; it is listed only while
    // flag[1] is zero.
    case MATL_FLUID: table = FLUID, count = m.flag[1] == 0 ? 7 : 6; break;
    default: break;
    }
    for (int32_t i = 0; i < count && i + 1 < QUICK_INFO_LINES; i++) {
        Txt_ResetRing();
        const ValueLine& v = table[i];
        if (v.index[1] < 0) std::snprintf(L[i + 1], QUICK_INFO_CHARS, "  %s = %s", v.label, Num(m.value[v.index[0]]));
        else
            std::snprintf(L[i + 1], QUICK_INFO_CHARS, "  %s = %s,%s,%s", v.label, Num(m.value[v.index[0]]),
                          Num(m.value[v.index[1]]), Num(m.value[v.index[2]]));
    }
}

void PropertyLines(char (*L)[QUICK_INFO_CHARS], const ElementRecord& e, int32_t id)
{
    // Elements without a property would give an empty tip, so they get the element's own
    // description instead.
    if (NoProperty(e.elemType)) {
        ElementLines(L, e, id);
        return;
    }
    static PropertyRecord p;
    if (!Read(DBT_PROPERTY, e.property, &p)) return;
    char para[16] = "", name[QUICK_INFO_CHARS], title[QUICK_INFO_CHARS];
    if (IsParabolic(e.elemType)) Msg_LoadString(STR_PARA, para, sizeof para);
    Line(L[0], STR_PROPERTY, App_EntityTypeName(DBT_PROPERTY), static_cast<long>(e.property),
         TitleOr(p.title, sizeof p.title, title), para, TypeName(e.elemType, name));
    // Each value line names its slot of the property's value table (the slots the property
    // listing prints under the same labels).
    struct ValueLine {
        const char* label;
        int32_t slot;
    };
    static const ValueLine ROD[] = {{"Area", 0}, {"J", 4}, {"CoeffTorsion", 5}};
    static const ValueLine BEAM[] = {{"Area", 0}, {"I1", 1}, {"I2", 2}, {"I12", 3}, {"J", 4}, {"Bend Radius", 17}};
    static const ValueLine TUBE[] = {{"Inner Dia", 1}, {"Outer Dia", 0}, {"Bend Radius", 17}};
    static const ValueLine SPRING[] = {{"Stiffness", 0}, {"Damping", 1}};
    static const ValueLine PLATE[] = {{"Thickness", 0}, {"Bot Fiber", 9}, {"Top Fiber", 8}};
    static const ValueLine MASS[] = {{"Mass X", 7}, {"Mass Y", 11}, {"Mass Z", 12}};
    // Only the low byte is the property type. It picks a table and how many of its rows to use;
    // the tables are ordered so that related types share one. Types 2 and 5 stop after "J", while
    // type 8 goes on to "Bend Radius".
    const int32_t type = p.propType & 0xFF;
    const ValueLine* table = nullptr;
    int32_t count = 0, line = 1;
    switch (type) {
    case 1: table = ROD, count = 3; break;
    case 2:
    case 5: table = BEAM, count = 5; break;
    case 8: table = BEAM, count = 6; break;
    case 3: table = TUBE, count = 2; break;
    case 31: table = TUBE, count = 3; break;
    case 6:
        // Spring types put a descriptive line first. This moves line to 2, and the values from the
        // table follow from there.
        std::snprintf(L[line++], QUICK_INFO_CHARS, "  %s", p.optionB != 0 ? "Axial" : "Torsional");
        table = SPRING, count = 2;
        break;
    case 7:
        std::snprintf(L[line++], QUICK_INFO_CHARS, "  DOF A = %i  DOF B = %i", p.optionC, p.optionD);
        table = SPRING, count = 2;
        break;
    case 11:
    case 12:
    case 13:
    case 14: table = PLATE, count = 1; break;
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20: table = PLATE, count = 3; break;
    case 27: table = MASS, count = 3; break;
    default: break;
    }
    for (int32_t i = 0; i < count && line < QUICK_INFO_LINES; i++, line++) {
        Txt_ResetRing();
        std::snprintf(L[line], QUICK_INFO_CHARS, "  %s = %s", table[i].label, Num(p.value[table[i].slot]));
    }
}

void SolidLines(char (*L)[QUICK_INFO_CHARS], int32_t id)
{
    static SolidRecord s;
    if (!Read(DBT_SOLID, id, &s)) return;
    char title[QUICK_INFO_CHARS];
    Line(L[0], STR_SOLID, App_EntityTypeName(DBT_SOLID), static_cast<long>(id), TitleOr(s.title, sizeof s.title, title),
         s.engineIndex == 0 ? "Parasolid" : "ACIS");
    static SolidVolumeEntry sv;
    if (Read(DBT_SOLID_VOLUME, id, &sv) && sv.meshProperty != 0) PropertyLine(L[3], sv.meshProperty);
}

// Expects the lines to be blank already and fills them for s_qi.rec. The methods use fixed line
// numbers, so gaps can remain where something is absent; whoever shows or prints the lines skips
// the empty ones.
void BuildLines(char (*L)[QUICK_INFO_CHARS])
{
    const QuickInfoRecord& r = s_qi.rec;
    if (r.type == -1) {
        Msg_LoadString(r.id, L[0], QUICK_INFO_CHARS);
        return;
    }
    if (r.type != DBT_ELEMENT) Line(L[0], STR_NAME_ID, App_EntityTypeName(r.type), static_cast<long>(r.id));
    switch (r.type) {
    case DBT_POINT: PointLines(L, r.id); break;
    case DBT_CURVE: CurveLines(L, r.id); break;
    case DBT_SURFACE: SurfaceLines(L, r.id); break;
    case DBT_NODE: NodeLines(L, r.id); break;
    case DBT_SOLID: SolidLines(L, r.id); break;
    case DBT_ELEMENT: {
        static ElementRecord e;
        if (!Read(DBT_ELEMENT, r.id, &e)) {
            Line(L[0], STR_NAME_ID, App_EntityTypeName(r.type), static_cast<long>(r.id));
            break;
        }
        // For elements, the type chosen for quick info in the status bar decides whether the
        // element, its property or its material is described. The picked entity is the element in
        // each case.
        const int32_t shown = Status_QuickInfoType();
        if (shown == DBT_MATERIAL) MaterialLines(L, e);
        else if (shown == DBT_PROPERTY) PropertyLines(L, e, r.id);
        else ElementLines(L, e, r.id);
        break;
    }
    default: break;
    }
}

// A screen text holding the lines, placed where the point lies in the first view window holding it.
void StoreTextEntity(char (*L)[QUICK_INFO_CHARS], int32_t count, POINT at)
{
    static TextRecord t;
    t = TextRecord{};
    for (int32_t i = 0; i < count; i++) {
        if (L[i][0] == '\0') continue;
        // The line break of two characters counts as part of each line but the first. With 240
        // characters in place, a line of 11 makes 253 and fits; one of 12 makes 254 and ends the
        // text there, as whole lines only are taken.
        const size_t have = std::strlen(t.text), add = std::strlen(L[i]) + (have > 0 ? 2 : 0);
        if (have + add >= TEXT_LIMIT) break;
        if (have > 0) std::strcat(t.text, "\r\n");
        std::strcat(t.text, L[i]);
    }
    t.modelText = 0;
    t.justifyH = 1, t.justifyV = 1, t.allViews = 0;
    t.drawBorder = 1;
    t.backgroundColor = 99, t.borderColor = 0, t.textColor = 0;
    t.layer = HeaderActiveId(DBT_LAYER);
    t.font = 71;
    // Origin values are percentages of the view window. The centre of the active view is the
    // fallback when the point lies in no view window.
    t.origin[0] = t.origin[1] = 50.0;
    t.view = HeaderActiveId(DBT_VIEW);
    for (int32_t slot = 0; slot < View_WindowCount(); slot++) {
        const HWND v = View_WindowOfSlot(slot);
        RECT rc{};
        POINT tl{0, 0};
        if (v == 0 || !Win_GetClientRect(v, &rc) || !Win_ClientToScreen(v, &tl)) continue;
        const int32_t w = rc.right - rc.left, h = rc.bottom - rc.top;
        if (w <= 0 || h <= 0 || at.x < tl.x || at.y < tl.y || at.x >= tl.x + w || at.y >= tl.y + h) continue;
        // A point 200 pixels from the left edge of a client area 800 wide gives 25. The point and
        // the top left corner are both in screen coordinates, so their difference is the position
        // inside the window.
        t.origin[0] = 100.0 * (at.x - tl.x) / w;
        t.origin[1] = 100.0 * (at.y - tl.y) / h;
        t.view = View_IdOfSlot(slot);
        break;
    }
    int32_t id = Db_NextId(1, DBT_TEXT, DB_SEEK_NEXT, SET_MAIN, 0, 1);
    if (id <= 0) return;
    Db_Write(id, &t);
}

// Returns 0 when no window shows the record's view. ShowQuickInfo takes that as a reason not to
// show the tip.
HWND OwnerWindow(const QuickInfoRecord& r)
{
    if (r.type == -1) return Toolbar_Window(r.set - 1);
    const int32_t slot = View_SlotOfView(r.view);
    return slot >= 0 ? View_WindowOfSlot(slot) : 0;
}

void DrawTip(int32_t width, int32_t height)
{
    HDC dc = Win_GetDC(s_qi.tip);
    // The whole area is filled with the text colour and then all but its outermost pixel with the
    // background, which leaves a one-pixel frame.
    Dc_FillSolid(dc, 0, 0, width, height, Win_GetSysColor(COLOR_INFOTEXT));
    Dc_FillSolid(dc, 1, 1, width - 1, height - 1, Win_GetSysColor(COLOR_INFOBK));
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_BOTTOM);
    SetTextColor(dc, Win_GetSysColor(COLOR_INFOTEXT));
    int32_t y = 2;
    for (int32_t i = 0; i < s_qi.count; i++) {
        if (s_qi.lines[i][0] == '\0') continue;
        // Text is aligned by its bottom edge, so y moves down by the line's height before the line
        // is drawn. With heights of 13 the first two lines sit at y = 15 and 28.
        y += s_qi.heights[i];
        TextOut(dc, 4, y, s_qi.lines[i], static_cast<int32_t>(std::strlen(s_qi.lines[i])));
    }
    // The tip has just been painted directly. Validating it stops a WM_PAINT, which the window
    // procedure would answer by hiding the tip.
    Win_ValidateRect(s_qi.tip, nullptr);
    Win_PresentWindow(s_qi.tip);
}

void ShowQuickInfo()
{
    if (s_qi.tip == 0 || s_qi.suppress || Cmd_CommandRunning()) return;
    int32_t width = 0, height = 0;
    POINT none{0, 0};
    Status_QuickInfoText(s_qi.lines, s_qi.heights, &width, &height, false, false, 0, none);
    // Four pixels of margin on the left and right, matching the x of 4 in DrawTip, and six in
    // height for the frame and the space above and below.
    width += 8;
    height += 6;
    // The tip must be hidden before the window under the cursor is looked up, or a tip still on
    // screen could be found instead of its owner.
    Win_ShowWindow(s_qi.tip, SW_HIDE);
    const QuickInfoRecord r = s_qi.rec;
    const HWND owner = OwnerWindow(r);
    POINT cursor{};
    Win_GetCursorPos(&cursor);
    if (owner == 0 || Win_WindowFromPoint(cursor) != owner) {
        // Clearing the record matters: Status_StartQuickInfoTimer ignores an entity equal to the
        // recorded one, so a stale record would keep the tip from being armed again for it.
        s_qi.rec = QuickInfoRecord{};
        return;
    }
    // The tip lies over the view: a frame copied into the window would paint over it.
    Anim_StopTimer(false);
    int32_t x = 0, y = 0;
    if (r.type == -1) {
        POINT p = cursor;
        Win_ScreenToClient(owner, &p);
        // A toolbar is one window with many buttons, so being over it is not enough; the cursor
        // must still be on the button that armed the tip.
        if (Toolbar_ButtonAt(r.set - 1, p.x, p.y) != r.view) {
            s_qi.rec = QuickInfoRecord{};
            return;
        }
        RECT bar{};
        Win_GetWindowRect(owner, &bar);
        switch (Toolbar_Dock(r.set - 1)) {
        // The tip goes on the inner side of the bar with one pixel between them. For a bar at the
        // bottom with top 700 and a tip 20 high, y is 679 and the tip ends at 699.
        case TOOLBAR_DOCK_BOTTOM: x = cursor.x, y = bar.top - height - 1; break;
        case TOOLBAR_DOCK_TOP: x = cursor.x, y = bar.bottom + 1; break;
        case TOOLBAR_DOCK_LEFT: x = bar.right + 1, y = cursor.y; break;
        default: x = bar.left - width - 1, y = cursor.y; break;
        }
        // Without a parent the tip is placed in screen coordinates, as computed above. In the
        // other branch it becomes a child of the view and its position is in client coordinates.
        Win_SetParent(s_qi.tip, 0);
        Win_SetActiveWindow(App_MainWindow());
    } else {
        Win_SetParent(s_qi.tip, owner);
        RECT rc{};
        Win_GetClientRect(owner, &rc);
        POINT p = cursor;
        Win_ScreenToClient(owner, &p);
        x = p.x, y = p.y;
        if (x + width > rc.right - 1) x = rc.right - width - 1;
        if (y + height > rc.bottom - 1) y = rc.bottom - height - 1;
        // The left and top limits are applied last and win when the tip is larger than the view,
        // so its beginning stays visible. In a view 400 wide, a tip of 120 at x = 350 moves to
        // 279.
        if (x < rc.left + 1) x = rc.left + 1;
        if (y < rc.top + 1) y = rc.top + 1;
        if (Win_GetActiveWindow() == View_ActiveWindow() && View_ActiveWindow() != 0)
            Win_SetActiveWindow(App_MainWindow());
    }
    Win_SetWindowPos(s_qi.tip, HWND_TOP, x, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    DrawTip(width, height);
}

}  // namespace

void Status_CreateQuickInfo()
{
    // Needs the main window as owner and keeps a single tip. The window starts hidden at one
    // pixel; ShowQuickInfo gives it size and place each time.
    if (s_qi.tip != 0 || App_MainWindow() == 0) return;
    s_qi.tip = Win_CreateWindow(0, TOOLTIP_CLASS, "", WS_POPUP, 0, 0, 1, 1, App_MainWindow(), 0, nullptr);
}

void Status_DestroyQuickInfo()
{
    if (s_qi.tip == 0) return;
    s_qi.destroying = true;
    Win_DestroyWindow(s_qi.tip);
    s_qi.tip = 0;
    s_qi.destroying = false;
}

void Status_StartQuickInfoTimer(int32_t x, int32_t y, int32_t view, int32_t type, int32_t set, int32_t id)
{
    QuickInfoRecord& r = s_qi.rec;
    // The same entity does not restart the delay, even if the mouse has moved since or the pick
    // came from another view. A different one replaces the record and starts the delay again.
    if (id <= 0 || s_qi.tip == 0 || (r.id == id && r.type == type && r.set == set)) return;
    // x and y must be client coordinates of the view, because Status_HideQuickInfo compares them
    // with those of mouse messages.
    r = QuickInfoRecord{true, x, y, view, type, set, id};
    Win_SetTimer(App_MainWindow(), APP_TIMER_QUICK_INFO, ENTITY_DELAY_MS, nullptr);
}

void Status_StartButtonTip(int32_t toolbarPlusOne, int32_t button, int32_t stringId)
{
    QuickInfoRecord& r = s_qi.rec;
    if (toolbarPlusOne < 0 || s_qi.tip == 0 || (r.type == -1 && r.view == button && r.set == toolbarPlusOne)) return;
    // The position is only a filler: button tips are placed by the toolbar's edge, and the
    // distance test in Status_HideQuickInfo skips records of type -1.
    r = QuickInfoRecord{true, 50, 50, button, -1, toolbarPlusOne, stringId};
    Win_SetTimer(App_MainWindow(), APP_TIMER_QUICK_INFO, BUTTON_DELAY_MS, nullptr);
}

void Status_QuickInfoTimer()
{
    // Windows timers repeat until they are killed, so this makes it fire once for each arming.
    Win_KillTimer(App_MainWindow(), APP_TIMER_QUICK_INFO);
    s_qi.rec.armed = false;
    ShowQuickInfo();
    // Mouse moves still queued for the window would hide the tooltip at once.
    const HWND owner = OwnerWindow(s_qi.rec);
    MSG m{};
    if (owner != 0)
        while (Win_PeekMessage(&m, owner, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {}
}

void Status_HideQuickInfo(HWND window, UINT msg, WPARAM, LPARAM l, bool force)
{
    // With no tip on screen nothing is changed, so a delay that is still running goes on and mouse
    // moves don't cancel it.
    if (s_qi.tip == 0 || !Win_IsWindowVisible(s_qi.tip)) return;
    if (!force && msg == WM_MOUSEMOVE && window != 0 && window == OwnerWindow(s_qi.rec) && s_qi.rec.type != -1) {
        // The cast to a signed 16-bit value keeps positions left of or above the window negative:
        // 0xFFFB is -5, not 65531. For a tip armed at (100, 100), a move to (105, 97) keeps it and
        // one to (106, 100) hides it.
        const int32_t x = static_cast<int16_t>(LOWORD(l)), y = static_cast<int16_t>(HIWORD(l));
        const int32_t dx = x - s_qi.rec.x, dy = y - s_qi.rec.y;
        if (dx >= -KEEP_DISTANCE && dx <= KEEP_DISTANCE && dy >= -KEEP_DISTANCE && dy <= KEEP_DISTANCE) return;
    }
    if (View_ActiveWindow() != 0 && Win_GetActiveWindow() == View_ActiveWindow()) Win_SetActiveWindow(App_MainWindow());
    if (s_qi.rec.armed) Win_KillTimer(App_MainWindow(), APP_TIMER_QUICK_INFO);
    Win_ShowWindow(s_qi.tip, SW_HIDE);
    Win_SetWindowPos(s_qi.tip, HWND_BOTTOM, 0, 0, 1, 1, SWP_NOACTIVATE | SWP_HIDEWINDOW);
    // Takes the tip out of the view, so it no longer depends on that window's lifetime.
    Win_SetParent(s_qi.tip, App_MainWindow());
    if (!Cmd_CommandRunning()) Anim_StartTimer(false);  // a command restarts it when it ends
    s_qi.rec = QuickInfoRecord{};
}

// Only blocks ShowQuickInfo. A tip already on screen stays, and a running delay still ends but
// shows nothing.
void Status_SuppressQuickInfo(bool on) { s_qi.suppress = on; }

int32_t Status_QuickInfoText(char lines[QUICK_INFO_LINES][QUICK_INFO_CHARS], int32_t heights[QUICK_INFO_LINES],
                             int32_t* width, int32_t* height, bool print, bool textEntity, HWND, POINT at)
{
    for (int32_t i = 0; i < QUICK_INFO_LINES; i++) lines[i][0] = '\0', heights[i] = 0;
    BuildLines(lines);
    int32_t count = 0;
    for (int32_t i = 0; i < QUICK_INFO_LINES; i++)
        if (lines[i][0] != '\0') count = i + 1;
    int32_t w = 0, h = 0;
    // Without a main window there is nothing to measure with: the lines are still built, printed
    // or stored, but the sizes stay 0.
    HDC dc = App_MainWindow() != 0 ? Win_GetDC(App_MainWindow()) : 0;
    if (dc != 0) SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    for (int32_t i = 0; i < count; i++) {
        if (lines[i][0] == '\0' || dc == 0) continue;
        SIZE size{};
        GetTextExtentPoint32(dc, lines[i], static_cast<int32_t>(std::strlen(lines[i])), &size);
        heights[i] = size.cy;
        if (size.cx > w) w = size.cx;
        h += size.cy;
    }
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
    // Only a call that fills the tip's own array may change the count DrawTip uses. A click copies
    // the text into local arrays and leaves the displayed tip as it is.
    if (lines == s_qi.lines) s_qi.count = count;
    if (print)
        for (int32_t i = 0; i < count; i++)
            if (lines[i][0] != '\0') Msg_PrintId(i == 0 ? 0x110 : 0x100, 0, MSG_PLAIN_TEXT, lines[i]);
    if (textEntity) StoreTextEntity(lines, count, at);
    return count;
}

LRESULT Status_QuickInfoWndProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_PAINT:
        Win_ValidateRect(h, nullptr);
        // The tip is painted once by DrawTip and not redrawn on demand. When Windows asks for a
        // repaint, because something covered or damaged it, it is hidden.
        Status_HideQuickInfo(h, msg, w, l, false);
        return 0;
    case WM_ACTIVATE:
        // For an activation, l is the window losing it. Handing activation straight back keeps the
        // tip from taking the focus.
        if (LOWORD(w) != ACTIVATE_INACTIVE && l != 0) Win_SetActiveWindow(static_cast<HWND>(l));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        POINT at{static_cast<int16_t>(LOWORD(l)), static_cast<int16_t>(HIWORD(l))};
        // StoreTextEntity compares the point with the screen positions of the view windows, so the
        // click is converted from the tip's client coordinates.
        Win_ClientToScreen(h, &at);
        char lines[QUICK_INFO_LINES][QUICK_INFO_CHARS];
        int32_t heights[QUICK_INFO_LINES];
        // The text is built afresh from the current record. The left button prints it to the
        // message output, the right button stores it as a text entity in the model.
        Status_QuickInfoText(lines, heights, nullptr, nullptr, msg == WM_LBUTTONDOWN, msg == WM_RBUTTONDOWN, h, at);
        return 0;
    }
    case WM_DESTROY:
        // The tip can also go down with its parent view. Forgetting the handle then lets
        // Status_CreateQuickInfo make a new one.
        if (!s_qi.destroying && h == s_qi.tip) s_qi.tip = 0;
        return 0;
    default: return Win_DefWindowProc(h, msg, w, l);
    }
}

// Windows destroys child windows together with their parent. A tip inside this view is therefore
// moved back to the main window, which lets it outlive the view; a tip elsewhere is left alone.
void Status_KeepQuickInfo(HWND view)
{
    if (s_qi.tip == 0 || view == 0 || !Win_IsChild(view, s_qi.tip)) return;
    Win_ShowWindow(s_qi.tip, SW_HIDE);
    Win_SetParent(s_qi.tip, App_MainWindow());
    if (!Cmd_CommandRunning()) Anim_StartTimer(false);  // a command restarts it when it ends
    s_qi.rec = QuickInfoRecord{};
}

HWND Status_QuickInfoWindow() { return s_qi.tip; }
const QuickInfoRecord& Status_QuickInfoRecord() { return s_qi.rec; }
// Changes what Status_QuickInfoText describes without starting a delay or redrawing a visible tip.
void Status_SetQuickInfoRecord(const QuickInfoRecord& record) { s_qi.rec = record; }

// Clears the state, including the window handle, but destroys no window. Status_DestroyQuickInfo
// has to run first when a tip exists.
void Status_QuickInfoReset() { s_qi = QuickInfoState{}; }
