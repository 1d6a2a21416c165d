// What a click in a view writes into the focused field of the waiting dialog.
#include "views/pick_field.h"

#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/view_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "input/definition_common.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/pick_controls.h"
#include "views/pick_feedback.h"
#include "views/pick_highlight.h"
#include "views/pick_hit.h"
#include "views/pick_nearest.h"
#include "views/pick_region.h"
#include "input/pick_solid_filter.h"
#include "input/prg_recorder.h"
#include "input/select_entities.h"
#include "views/workplane.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_post_hooks.h"
#include "views/view_windows.h"

namespace {

constexpr int32_t STR_CANNOT_PICK = 24100;
constexpr int32_t STR_SELECT_FIELD_FIRST = 24101;

struct FieldState {
    uint8_t filled = 0;
    HWND focus = 0;
    int32_t loopBody = 0;
    int32_t (*quickInfoType)() = nullptr;
};
FieldState s_field;

bool InRange(int32_t id, int32_t first, int32_t last) { return id >= first && id <= last; }

// The drawing of the cursor's view for one search.
struct PickView {
    ViewDrawState ds{};
    ViewRecord record{};
    HWND window = 0;
    bool ok = false;
    PickView(int32_t viewId, bool post)
    {
        ok = Pick_BeginViewState(&ds, &record, viewId, post);
        window = ds.window;
    }
    ~PickView()
    {
        if (ok) View_EndDraw(window, &ds);
    }
};

struct Target {
    int32_t entityType = 0;  // what is searched
    int32_t titleType = 0;   // the title form written, 0 a plain number
    int32_t resultKind = 0;  // elements: 8, 10 material, 11 property
    bool more = false;
    bool typeField = false, shapeField = false;
    bool faceField = false;
    bool definitionSystems = false;  // the CSys field: definition systems of nodes and points
    bool withBoundary = false;       // surface fields that offer boundary surfaces
};

// The field kind of an entity field; false for controls that are not entity fields.
bool EntityTarget(int32_t id, Target* t)
{
    const int32_t selType = Sel_State().entityType;
    auto set = [&](int32_t type, int32_t title, bool more) {
        t->entityType = type;
        t->titleType = title;
        t->more = more;
        return true;
    };
    if (id == PICKCTL_SEG_NODE) return set(DBT_NODE, 0, true);
    if (id == PICKCTL_SEG_POINT) return set(DBT_POINT, 0, true);
    if (id == PICKCTL_SEG_CURVE) return set(DBT_CURVE, 0, true);
    if (id == PICKCTL_SEG_SURFACE) return set(DBT_SURFACE, 0, true);
    if (id == PICKCTL_SEG_PROPERTY) {
        t->resultKind = 11;
        return set(DBT_PROPERTY, DBT_PROPERTY, true);
    }
    if (InRange(id, PICKCTL_NODE_FIRST, PICKCTL_NODE_LAST)) return set(DBT_NODE, 0, false);
    if (InRange(id, PICKCTL_ELEM_FIRST, PICKCTL_ELEM_LAST)) return set(DBT_ELEMENT, 0, false);
    if (InRange(id, PICKCTL_POINT_FIRST, PICKCTL_POINT_LAST)) return set(DBT_POINT, 0, false);
    if (InRange(id, PICKCTL_PROP_FIRST, PICKCTL_PROP_LAST) || id == PICKCTL_PROPERTY) {
        t->resultKind = 11;
        return set(DBT_PROPERTY, id == PICKCTL_PROPERTY ? 0 : DBT_PROPERTY, false);
    }
    if (InRange(id, PICKCTL_CURVE_FIRST, PICKCTL_CURVE_LAST)) return set(DBT_CURVE, 0, false);
    if (InRange(id, PICKCTL_MATL_FIRST, PICKCTL_MATL_LAST) || id == PICKCTL_MATERIAL) {
        t->resultKind = 10;
        return set(DBT_MATERIAL, id == PICKCTL_MATERIAL ? 0 : DBT_MATERIAL, false);
    }
    if (id == PICKCTL_SURF_OR_BOUNDARY || InRange(id, PICKCTL_SURF_FIRST, PICKCTL_SURF_LAST)) {
        t->withBoundary = id == PICKCTL_SURF_OR_BOUNDARY;
        return set(DBT_SURFACE, 0, false);
    }
    if (InRange(id, PICKCTL_VOL_FIRST, PICKCTL_VOL_LAST)) return set(DBT_VOLUME, 0, false);
    if (InRange(id, PICKCTL_TEXT_FIRST, PICKCTL_TEXT_LAST)) return set(DBT_TEXT, DBT_TEXT, false);
    if (InRange(id, PICKCTL_SOLID_FIRST, PICKCTL_SOLID_LAST)) return set(DBT_SOLID, 0, false);
    if (InRange(id, PICKCTL_BOUNDARY_FIRST, PICKCTL_BOUNDARY_LAST)) return set(DBT_BOUNDARY, 0, false);
    if (id == PICKCTL_SOLID_OR_VOLUME) return set(DBT_SOLID_VOLUME, 0, false);
    t->withBoundary = id == PICKCTL_SEL_ID || id == PICKCTL_SEL_TO || id == PICKCTL_ENTITY_ID;
    if (id == PICKCTL_SEL_ID) return set(selType, 0, true);
    if (id == PICKCTL_SEL_TO || id == PICKCTL_ENTITY_ID) return set(selType, 0, false);
    if (id == PICKCTL_TYPE_45 || id == PICKCTL_TYPE_423) {
        t->typeField = true;
        t->shapeField = id == PICKCTL_TYPE_423;
        return set(selType, 0, true);
    }
    if (id == PICKCTL_CSYS || id == PICKCTL_OUTPUT_CSYS) {
        t->definitionSystems = id == PICKCTL_CSYS;
        return set(DBT_CSYS, DBT_CSYS, false);
    }
    if (id == PICKCTL_GROUP || id == PICKCTL_GROUP_B || id == PICKCTL_GROUP_C) return set(DBT_GROUP, DBT_GROUP, false);
    if (InRange(id, PICKCTL_LOAD_SET_FIRST, PICKCTL_LOAD_SET_LAST)) return set(DBT_LOAD_SET, DBT_LOAD_SET, false);
    if (InRange(id, PICKCTL_CONSTRAINT_SET_FIRST, PICKCTL_CONSTRAINT_SET_LAST))
        return set(DBT_CONSTRAINT_SET, DBT_CONSTRAINT_SET, false);
    if (InRange(id, PICKCTL_OUTPUT_SET_FIRST, PICKCTL_OUTPUT_SET_LAST))
        return set(DBT_OUTPUT_SET, DBT_OUTPUT_SET, false);
    if (id == PICKCTL_VIEW) return set(DBT_VIEW, DBT_VIEW, false);
    if (id == PICKCTL_CONTACT_MASTER || id == PICKCTL_CONTACT_SLAVE)
        return set(DBT_CONTACT_SEGMENT, DBT_CONTACT_SEGMENT, false);
    if (id == PICKCTL_FACE || id == PICKCTL_ELEM_FACE || id == PICKCTL_SEG_FACE) {
        t->faceField = true;
        return set(DBT_ELEMENT, 0, id == PICKCTL_SEG_FACE);
    }
    return false;
}

// Searches the entity of a target; the value to write (-1 none), the highlight type (0 none)
// and the entity picked.
int32_t Search(const Target& t, int32_t shape, bool hover, int32_t* highlightType, int32_t* entity)
{
    const PickCursor c = Pick_Cursor();
    *highlightType = 0;
    *entity = -1;
    const int32_t type = t.entityType;
    if (type == DBT_VIEW) return c.viewId > 0 ? c.viewId : -1;
    if (type == DBT_LOAD_SET || type == DBT_CONSTRAINT_SET || type == DBT_GROUP || type == DBT_OUTPUT_SET) {
        PickView v(c.viewId, false);
        if (!v.ok) return -1;
        const int32_t s = Pick_ViewSetOfType(&v.ds, type);
        return s > 0 ? s : 0;  // 0: the view shows none, nothing written and no beep
    }
    const bool post = type == DBT_NODE || type == DBT_ELEMENT || type == DBT_MATERIAL || type == DBT_PROPERTY;
    PickView v(c.viewId, post);
    if (!v.ok) return -1;
    double best = PICK_FAR;
    int32_t found = -1;
    // the filters narrow node and element picks; a free-edge or free-face filter that cannot apply
    // in this view leaves nothing to pick
    int32_t filter = 0;
    if (type == DBT_NODE || (type == DBT_ELEMENT && !t.faceField)) {
        bool freeEdge, freeFace, constraint, load;
        Pick_FilterFlags(&freeEdge, &freeFace, &constraint, &load);
        if (type == DBT_ELEMENT) constraint = false;
        if (!Pick_BuildFilterList(type, c.viewId, freeEdge, freeFace, constraint, load, &filter)) return -1;
    }
    struct FilterGuard {
        int32_t list;
        ~FilterGuard()
        {
            if (list > 0) Db_DeleteSet(DBT_ID_BITS, list);
        }
    } guard{filter};
    switch (type) {
    case DBT_POINT:
    case DBT_NODE:
        found = Pick_FindNearest(&v.ds, type, c.viewId, c.groupLimit, c.vx, c.vy, &best, shape, hover, true,
                                 type == DBT_NODE ? filter : 0);
        *highlightType = type;
        *entity = found;
        return found;
    case DBT_ELEMENT:
    case DBT_MATERIAL:
    case DBT_PROPERTY: {
        const int32_t kind = type == DBT_ELEMENT ? 8 : (type == DBT_MATERIAL ? 10 : 11);
        if (t.faceField) {
            int32_t element = -1;
            const int32_t face = Pick_ElementFace(&v.ds, c.groupLimit, c.vx, c.vy, shape, hover, &element);
            *entity = element;
            return face;
        }
        found = Pick_Element(&v.ds, c.groupLimit, c.vx, c.vy, shape, hover, kind, entity, filter);
        *highlightType = DBT_ELEMENT;
        return found;
    }
    case DBT_CURVE:
        found = Pick_Curve(&v.ds, c.groupLimit, c.vx, c.vy, shape, hover, Pick_SolidFilter(), Pick_LoopBody());
        *highlightType = DBT_CURVE;
        *entity = found;
        return found;
    case DBT_SURFACE:
        found = Pick_Surface(&v.ds, c.groupLimit, c.vx, c.vy, shape, hover, 0, t.withBoundary);
        *highlightType = DBT_SURFACE;
        *entity = found;
        return found;
    case DBT_VOLUME:
    case DBT_SOLID:
    case DBT_SOLID_VOLUME:
        found = type == DBT_VOLUME  ? Pick_Volume(&v.ds, c.groupLimit, c.vx, c.vy, shape, hover)
                : type == DBT_SOLID ? Pick_Solid(&v.ds, c.groupLimit, c.vx, c.vy, shape, hover)
                                    : Pick_SolidOrVolume(&v.ds, c.groupLimit, c.vx, c.vy, shape, hover);
        *highlightType = type;
        *entity = found;
        return found;
    case DBT_BOUNDARY:
        found = Pick_Boundary(&v.ds, c.groupLimit, c.vx, c.vy, shape, hover);
        *highlightType = DBT_BOUNDARY;
        *entity = found;
        return found;
    case DBT_CONTACT_SEGMENT:
        found = Pick_ContactSegment(&v.ds, c.vx, c.vy, shape, hover);
        *highlightType = DBT_CONTACT_SEGMENT;
        *entity = found;
        return found;
    case DBT_CSYS: return Pick_CoordSys(&v.ds, c.groupLimit, c.vx, c.vy, shape, hover, t.definitionSystems);
    case DBT_TEXT: return Pick_Text(&v.ds, c.groupLimit, c.px, c.py, shape, hover);
    default: return -1;  // kinds whose pickers this build does not offer
    }
}

void PrintCannotPick()
{
    char a[160] = "", b[160] = "";
    Res_LoadString(STR_CANNOT_PICK, a, sizeof a);
    Res_LoadString(STR_SELECT_FIELD_FIRST, b, sizeof b);
    // the box shows the two lines, the messages window one line
    char text[340];
    std::snprintf(text, sizeof text, "%s\n\r\n%s", a, b);
    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_PLAIN_TEXT, text);
}

void RecordEntry(HWND dlg, int32_t id, int32_t focused)
{
    if (id != focused && Prg_Recording()) Prg_WriteFieldEntry(dlg, id);
}

// Snap re-tracking, marker and the point/node beep shared by coordinate, workplane and offset
// picks; false when the pick only beeps.
bool PrepareSnappedPosition(HWND view)
{
    const WorkplaneState* wp = Pick_Workplane();
    PickCursor& c = Pick_Cursor();
    if (wp->coord_only && wp->snap_mode != SNAP_SCREEN) Pick_TrackCursor(view, c.px, c.py, false);
    const bool snapEntity = wp->snap_mode == SNAP_POINT || wp->snap_mode == SNAP_NODE;
    const bool circle = wp->snap_mode == SNAP_GRID || (snapEntity && c.snappedId > 0);
    Pick_DrawMarkerAt(view, c.px, c.py, circle ? 4 : 0);
    if (snapEntity && c.snappedId <= 0) {
        Win_MessageBeep(MB_OK);
        return false;
    }
    return true;
}

void AdvanceFocus(HWND dlg, int32_t lastWritten)
{
    HWND last = Win_GetDlgItem(dlg, lastWritten);
    if (last == 0) return;
    HWND next = Win_GetNextDlgTabItem(dlg, last, false);
    if (next == 0 || next == last || !Win_IsWindowEnabled(next)) return;
    Dlg_FocusControl(dlg, Win_GetDlgCtrlID(next));
}

}  // namespace

int32_t Pick_TripletOf(int32_t id)
{
    if (id >= 10204 && id <= 10206) return 10204;
    const int32_t base = id - id % 10;
    const int32_t axis = id % 10;
    if (axis < 1 || axis > 3) return 0;
    if ((base >= 10010 && base <= 10100) || base == 10200) return base + 1;
    return 0;
}

void Pick_RememberFocus(HWND control) { s_field.focus = control; }
HWND Pick_RememberedFocus() { return s_field.focus; }
bool Pick_FieldFilled() { return s_field.filled != 0; }
void Pick_SetLoopBody(int32_t solidId) { s_field.loopBody = solidId; }
int32_t Pick_LoopBody() { return s_field.loopBody; }
void Pick_SetQuickInfoTypeReader(int32_t (*reader)()) { s_field.quickInfoType = reader; }
int32_t Pick_QuickInfoType() { return s_field.quickInfoType != nullptr ? s_field.quickInfoType() : 0; }

double Pick_ClampPercent(double value) { return value < 0 ? 0 : (value > 100 ? 100 : value); }

void Pick_WriteCoordRef(HWND dlg, int32_t control, const char* function, int32_t id)
{
    char text[48];
    std::snprintf(text, sizeof text, "%s(%ld)", function, static_cast<long>(id));
    Win_SetDlgItemText(dlg, control, text);
}

int32_t Pick_ViewSetOfType(const ViewDrawState* ds, int32_t type)
{
    if (ds == nullptr || ds->view == nullptr) return -1;
    switch (type) {
    case DBT_LOAD_SET: return ds->view->load_set;
    case DBT_CONSTRAINT_SET: return ds->view->constraint_set;
    case DBT_GROUP: return ds->view->group;
    case DBT_OUTPUT_SET: return ds->view->output_set;
    default: return -1;
    }
}

bool Pick_BeginViewState(ViewDrawState* ds, ViewRecord* record, int32_t viewId, bool withPostData)
{
    HWND view = View_WindowOfSlot(View_SlotOfView(viewId));
    if (view == 0 || View_BeginDraw(view, ds, record, true) < 0) return false;
    // a deformed or contoured display: node positions include the deformation
    const auto prepare = View_PostHooks().prepare;
    if (withPostData && prepare != nullptr && (record->deform_style != 0 || record->contour_style != 0))
        prepare(ds, record, 0);
    return true;
}

void Pick_WriteField(HWND dlg, int32_t control, int32_t titleType, int32_t value, int32_t shape, bool hover,
                     int32_t highlightType, int32_t highlightId, HWND view, bool typeField, bool shapeField,
                     int32_t attributeKind, uint8_t* advance, uint8_t* pressMore, uint8_t* regionResult)
{
    (void)view;
    if (hover) {
        if (highlightType != 0 && highlightId > 0) {
            PickCursor& c = Pick_Cursor();
            c.highlightType = highlightType;
            c.highlightSet = SET_MAIN;
            c.highlightId = highlightId;
        }
        return;
    }
    HWND field = dlg != 0 ? Win_GetDlgItem(dlg, control) : 0;
    if (field == 0) return;
    const bool csysField = control == PICKCTL_CSYS || control == PICKCTL_OUTPUT_CSYS;
    if (value == -1) {
        *pressMore = 0;
        *regionResult = 0;
        Win_MessageBeep(MB_OK);
        return;
    }
    if (shape != 0) {
        *pressMore = 0;
        *regionResult = 1;
        return;
    }
    if (value < 0 || (value == 0 && !csysField)) return;
    int32_t written = value;
    if (typeField) {
        written = Pick_AttributeOfEntity(shapeField, attributeKind, value);
        if (written < 0) return;
        Dlg_SetInt(dlg, control, written);
    } else if (titleType != 0) {
        Dlg_SetEntityTitle(dlg, control, titleType, SET_MAIN, value);
    } else {
        Dlg_SetInt(dlg, control, value);
    }
    s_field.filled = 1;
    *advance = 1;
    if (Ui_ControlKind(field) == CTL_COMBOBOX)
        Win_PostMessage(dlg, WM_COMMAND, MAKEWPARAM(control, CBN_SELCHANGE), static_cast<LPARAM>(field));
}

int32_t Pick_AttributeOfEntity(bool shapeField, int32_t kind, int32_t id)
{
    return Pick_HitAttribute(shapeField, kind, id);
}

namespace {

// The entry field that had the focus, and its dialog; false when there is none to fill. Without
// proceed the pick cancels the dialog; a control that takes no pick says so (not on hover).
bool FocusedEntryField(bool proceed, bool hover, HWND* dlg, int32_t* id)
{
    HWND control = Dlg_FindEntryControl(s_field.focus);
    *dlg = control != 0 ? Win_GetParent(control) : 0;
    if (control == 0 || !Win_IsWindow(control) || *dlg == 0 || !Win_IsWindow(*dlg)) return false;
    if (!proceed) {
        if (Win_GetDlgItem(*dlg, IDCANCEL) != 0) Win_PostMessage(*dlg, WM_COMMAND, IDCANCEL, 0);
        return false;
    }
    const int32_t kind = Ui_ControlKind(control);
    if (kind != CTL_EDIT && kind != CTL_COMBOBOX) {
        if (!hover) PrintCannotPick();
        return false;
    }
    *id = Win_GetDlgCtrlID(control);
    return true;
}

// A coordinate triplet from its first field: the axes the coordinate flags ask for, as numbers or
// (full precision on a snapped point or node) as references; hovering only highlights the snap.
// Then the focus moves on once all three are written, or the flags turn to the next axis.
void IntoCoordinateTriplet(HWND dlg, int32_t id, int32_t first, int32_t shape, bool hover, HWND view)
{
    PickCursor& c = Pick_Cursor();
    uint8_t advance = 0, pressMore = 0, regionResult = 0;
    int32_t lastWritten = id;
    CoordPickFlags* flags = Pick_CoordFlags();
    const WorkplaneState* wp = Pick_Workplane();
    if (hover) {
        if ((wp->snap_mode == SNAP_POINT || wp->snap_mode == SNAP_NODE) && c.snappedId > 0)
            Pick_WriteField(dlg, id, 0, c.snappedId, 0, true, wp->snap_mode == SNAP_NODE ? DBT_NODE : DBT_POINT,
                            c.snappedId, view, false, false, 0, &advance, &pressMore, &regionResult);
        return;
    }
    if (shape != 0 || !PrepareSnappedPosition(view)) return;
    double pos[3] = {c.x, c.y, c.z};
    Csys_PointFromGlobal(Def_ActiveCsys(), &pos[0], &pos[1], &pos[2]);
    const uint8_t on[3] = {flags->x, flags->y, flags->z};
    static const char* const kPoint[3] = {"XPT", "YPT", "ZPT"};
    static const char* const kNode[3] = {"XND", "YND", "ZND"};
    for (int32_t a = 0; a < 3; a++) {
        if (!on[a]) continue;
        const int32_t field = first + a;
        if (wp->full_precision && wp->snap_mode == SNAP_POINT) Pick_WriteCoordRef(dlg, field, kPoint[a], c.snappedId);
        else if (wp->full_precision && wp->snap_mode == SNAP_NODE)
            Pick_WriteCoordRef(dlg, field, kNode[a], c.snappedId);
        else Dlg_SetReal(dlg, field, pos[a], 12, 9);
        s_field.filled = 1;
        lastWritten = field;
        RecordEntry(dlg, field, id);
    }
    if (flags->x && flags->y && flags->z) {
        advance = 1;
    } else if (flags->singleCoordinate) {
        const uint8_t x = flags->x, y = flags->y, z = flags->z;
        flags->x = z;
        flags->y = x;
        flags->z = y;
    } else {
        flags->x = !flags->x;
        flags->y = !flags->y;
        flags->z = !flags->z;
    }
    if (!advance) {
        Dlg_FocusControl(dlg, id);
        return;
    }
    AdvanceFocus(dlg, lastWritten);
}

// Fields filled from the cursor's position other than a triplet: workplane coordinates, offsets
// from a base, percentages of the view, and a point on a curve.
bool IsPositionField(int32_t id)
{
    return id == PICKCTL_WORKPLANE_X || id == PICKCTL_WORKPLANE_Y || InRange(id, 10401, 10403) ||
           InRange(id, PICKCTL_PERCENT_FIRST, PICKCTL_PERCENT_LAST) || InRange(id, 10211, 10213);
}

void IntoPositionField(HWND dlg, int32_t id, HWND view)
{
    PickCursor& c = Pick_Cursor();
    int32_t lastWritten = id;
    if (InRange(id, PICKCTL_PERCENT_FIRST, PICKCTL_PERCENT_LAST)) {
        const int32_t firstOfPair = id - ((id - PICKCTL_PERCENT_FIRST) % 2);
        Pick_DrawMarkerAt(view, c.px, c.py, 0);
        Dlg_SetReal(dlg, firstOfPair, Pick_ClampPercent(c.percentX), 12, 9);
        Dlg_SetReal(dlg, firstOfPair + 1, Pick_ClampPercent(c.percentY), 12, 9);
        RecordEntry(dlg, firstOfPair, id);
        RecordEntry(dlg, firstOfPair + 1, id);
        lastWritten = firstOfPair + 1;
    } else if (InRange(id, 10211, 10213)) {
        int32_t curve = 0;
        if (!Dlg_GetEntityId(0, DBT_CURVE, SET_MAIN, dlg, PICKCTL_CURVE_FIRST, &curve)) return;
        PickView v(c.viewId, false);
        if (!v.ok || !Pick_NearestCurvePoint(&v.ds, curve, &c)) {
            Win_MessageBeep(MB_OK);
            return;
        }
        double pos[3] = {c.x, c.y, c.z};
        Csys_PointFromGlobal(Def_ActiveCsys(), &pos[0], &pos[1], &pos[2]);
        for (int32_t a = 0; a < 3; a++) {
            Dlg_SetReal(dlg, 10211 + a, pos[a], 12, 9);
            RecordEntry(dlg, 10211 + a, id);
        }
        lastWritten = 10213;
    } else if (id == PICKCTL_WORKPLANE_X || id == PICKCTL_WORKPLANE_Y) {
        if (!PrepareSnappedPosition(view)) return;
        double g[3] = {c.x, c.y, c.z};
        double u, v, w;
        Csys_GlobalToWorkplane(g[0], g[1], g[2], &u, &v, &w);
        Dlg_SetReal(dlg, PICKCTL_WORKPLANE_X, u, 12, 9);
        Dlg_SetReal(dlg, PICKCTL_WORKPLANE_Y, v, 12, 9);
        RecordEntry(dlg, PICKCTL_WORKPLANE_X, id);
        RecordEntry(dlg, PICKCTL_WORKPLANE_Y, id);
        lastWritten = PICKCTL_WORKPLANE_Y;
    } else {
        if (!PrepareSnappedPosition(view)) return;
        double base = 0;
        if (!Dlg_GetReal(dlg, id - 390, &base)) return;
        double pos[3] = {c.x, c.y, c.z};
        Csys_PointFromGlobal(Def_ActiveCsys(), &pos[0], &pos[1], &pos[2]);
        Dlg_SetReal(dlg, id, pos[id - 10401] - base, 12, 9);
    }
    s_field.filled = 1;
    AdvanceFocus(dlg, lastWritten);
}

// A region pick: the picked ids become ranges of the selection (recorded when a program is being
// recorded), and the dialog refreshes its list.
void StorePickedRegion(HWND dlg, const SelectionState& sel)
{
    if (IdList_Next(DBT_ID_BITS, PICK_SET_RESULT, -1) > ID_MAX) return;
    const int32_t before = Db_NextId(0, sel.rangeType, DB_SEEK_AT_OR_BEFORE, sel.rangeList, ID_MAX, 1);
    IdList_ToRanges(DBT_ID_BITS, PICK_SET_RESULT, sel.rangeType, sel.rangeList, sel.addMode);
    if (Prg_Recording()) {
        const int32_t start = Id_IsNone(before) ? ID_MIN : before + 1;
        for (int32_t r : Db_Ids(sel.rangeType, sel.rangeList, start)) {
            IdRangeRecord rec{};
            int32_t key = r;
            if (!Db_ReadAs(sel.rangeType, key, &rec, sel.rangeList)) continue;
            char line[96];
            std::snprintf(line, sizeof line, "<A-I>%ld<A-T>%ld<A-B>%ld<A-M>", static_cast<long>(rec.from),
                          static_cast<long>(rec.to), static_cast<long>(rec.step));
            Prg_WriteText(line);
            Prg_WriteNewLine();
        }
    }
    Win_SendMessage(dlg, WM_COMMAND, PICKCTL_REFRESH, 0);
}

// An entity field: the entity under the cursor (or in the region shape) is searched and written,
// a face field also takes the element or segment; hovering only highlights. A curve pick also
// fills the triplet after its field, then the focus moves on or the More button takes the pick.
void IntoEntityField(HWND dlg, int32_t id, Target target, bool quickInfo, int32_t shape, bool hover, HWND view,
                     const double local[3])
{
    uint8_t advance = 0, pressMore = 0, regionResult = 0;
    if (!quickInfo && !EntityTarget(id, &target)) {
        if (!hover) Win_MessageBeep(MB_OK);
        return;
    }
    if (quickInfo) target.titleType = 0;
    const bool noHighlight = target.entityType == DBT_CSYS || target.entityType == DBT_TEXT ||
                             target.entityType == DBT_VIEW || target.faceField || target.entityType == DBT_LOAD_SET ||
                             target.entityType == DBT_CONSTRAINT_SET || target.entityType == DBT_GROUP ||
                             target.entityType == DBT_OUTPUT_SET;
    if (hover && noHighlight) return;
    int32_t highlightType = 0, entity = -1;
    const int32_t value = Search(target, shape, hover, &highlightType, &entity);
    pressMore = target.more ? 1 : 0;
    if (target.faceField && value > 0 && !hover && shape == 0) {
        Dlg_SetInt(dlg, PICKCTL_FACE, value);
        const int32_t elemField = Win_GetDlgItem(dlg, PICKCTL_ELEM_FACE) != 0  ? PICKCTL_ELEM_FACE
                                  : Win_GetDlgItem(dlg, PICKCTL_SEG_FACE) != 0 ? PICKCTL_SEG_FACE
                                                                               : 0;
        if (elemField != 0) Dlg_SetInt(dlg, elemField, entity);
        s_field.filled = 1;
        advance = 0;
    } else {
        Pick_WriteField(dlg, id, target.titleType, value, shape, hover, highlightType, entity, view, target.typeField,
                        target.shapeField, target.entityType, &advance, &pressMore, &regionResult);
        if (target.faceField) advance = 0;
    }
    if (hover || quickInfo) return;
    // a curve pick also fills the triplet that follows its field
    if (shape == 0 && value > 0 && (id == PICKCTL_CURVE_FIRST || id == PICKCTL_CURVE_FIRST + 1)) {
        const int32_t first = id == PICKCTL_CURVE_FIRST ? 10201 : 10204;
        if (Win_GetDlgItem(dlg, first) != 0)
            for (int32_t a = 0; a < 3; a++) Dlg_SetReal(dlg, first + a, local[a], 12, 9);
    }
    if (shape == 0) {
        if (!pressMore || value <= 0) {
            if (advance) AdvanceFocus(dlg, id);
            else Dlg_FocusControl(dlg, id);
        } else if (HWND more = Win_GetDlgItem(dlg, PICKCTL_MORE); more != 0) {
            if (Prg_Recording()) Win_SetFocus(more);
            Win_SendMessage(dlg, WM_COMMAND, PICKCTL_MORE, static_cast<LPARAM>(more));
        }
        return;
    }
    if (regionResult) StorePickedRegion(dlg, Sel_State());
}

}  // namespace

void Pick_IntoDialogField(bool proceed, int32_t shape, bool hover)
{
    s_field.filled = 0;
    HWND dlg = 0;
    int32_t id = 0;
    Target target;
    const int32_t quickInfoType = Pick_QuickInfoType();
    const bool quickInfo = !Shell_CommandRunning() && quickInfoType != 0;
    if (quickInfo) {
        id = PICKCTL_ENTITY_ID;
        target.entityType = quickInfoType;
    } else if (!FocusedEntryField(proceed, hover, &dlg, &id)) {
        return;
    }
    Pick_SetServedDialog(dlg);
    PickCursor& c = Pick_Cursor();
    double local[3] = {c.x, c.y, c.z};
    Csys_PointFromGlobal(Def_ActiveCsys(), &local[0], &local[1], &local[2]);
    HWND view = View_WindowOfSlot(View_SlotOfView(c.viewId));
    const SelectionState& sel = Sel_State();
    if (shape != 0) {
        Db_DeleteSet(DBT_ID_BITS, PICK_SET_RESULT);
        Db_DeleteSet(DBT_ID_RANGES, PICK_SET_RESULT);
        Pick_BuildSelectionState(sel.rangeType, sel.rangeList);
    }
    if (const int32_t first = Pick_TripletOf(id); first != 0) {
        IntoCoordinateTriplet(dlg, id, first, shape, hover, view);
        return;
    }
    if (IsPositionField(id)) {
        if (hover || shape != 0) return;
        IntoPositionField(dlg, id, view);
        return;
    }
    IntoEntityField(dlg, id, target, quickInfo, shape, hover, view, local);
}

void Pick_FieldReset()
{
    auto reader = s_field.quickInfoType;
    s_field = FieldState{};
    s_field.quickInfoType = reader;
}
