// zub_View* on windows, sets shown, layers and the view library, over the window table and the
// view services.
#include "automation/zub_view_windows.h"

#include <cstring>

#include "automation/api_resolve.h"
#include "automation/zub_truth.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/view_record.h"
#include "core/shell.h"
#include "platform/win/win.h"
#include "render_gl/gl_slots.h"
#include "views/view_caches.h"
#include "views/view_options.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"
#include "views/view_windows.h"
#include "views/xy_data.h"

namespace {

// Carries out script calls that act on view windows and on what a view shows. A handler finds the
// view's window through WindowOfView or its record through ReadViewRecord, hands the work to the
// window, cache and library services, and leaves its answer in *r. Record edits read a copy,
// change it and write it back; autoscaling and the layer calls then redraw. ViewSave and Load also
// depend on s_library, the one piece of state kept here, which Zub_SetViewLibraryHooks has to fill
// first.
constexpr size_t ZUB_VIEW_TITLE_CHARS = 25;

ZubViewLibraryHooks s_library{};

bool ReadViewRecord(int32_t id, ViewRecord* v)
{
    int32_t key = id;
    return id > 0 && Db_Read(key, v);
}

// Answers 0 both for a view without an open window and for an id of 0 or below.
HWND WindowOfView(int32_t id)
{
    const int32_t slot = id > 0 ? View_SlotOfView(id) : -1;
    return slot >= 0 ? View_WindowOfSlot(slot) : 0;
}

const char* DrawNow(BasArg* a, double* r)
{
    HWND w = WindowOfView(a[0].l);
    *r = NO;
    if (w == 0) return nullptr;
    View_OnPaint(w);
    *r = YES;
    return nullptr;
}

const char* Regenerate(BasArg* a, double* r)
{
    View_Regenerate(a[0].l, View_AllViews(), true, true, true, true, true, true);
    *r = YES;
    return nullptr;
}

const char* AutoScale(BasArg* a, double* r)
{
    ViewRecord v;
    *r = NO;
    if (!ReadViewRecord(a[0].l, &v)) return nullptr;
    // XY plots are scaled by their axes, not by the model: styles from VIEW_STYLE_XY_VS_ID up get
    // both ranges set to automatic, which is kept as the label mode of two option items.
    if (v.display_style >= VIEW_STYLE_XY_VS_ID) {
        v.item_label_mode[VIEW_ITEM_XY_X_RANGE] = XY_RANGE_AUTOMATIC;
        v.item_label_mode[VIEW_ITEM_XY_Y_RANGE] = XY_RANGE_AUTOMATIC;
    } else {
        View_CenterOnModel(&v);
    }
    if (!Db_Write(a[0].l, &v)) return nullptr;
    View_Redraw(a[0].l);
    *r = YES;
    return nullptr;
}

// 1 when the view went to the library; an untitled view, a declined question or a failed write
// answer 0.
const char* ViewSave(BasArg*, double* r)
{
    ViewRecord v;
    *r = NO;
    if (!s_library.write || !ReadViewRecord(View_IdOfSlot(0), &v)) return nullptr;
    // Forces a terminator so that strlen below stops inside the buffer even when the title fills
    // it.
    v.title[sizeof v.title - 1] = '\0';
    const char* start = v.title;
    while (*start == ' ') ++start;
    size_t n = std::strlen(start);
    while (n > 0 && start[n - 1] == ' ') --n;
    if (n == 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_UNTITLED_ENTITY, Shell_EntityTypeName(DBT_VIEW));
        return nullptr;
    }
    // start points into v.title, so the trimmed text goes through a second buffer to avoid an
    // overlapping memcpy. The zeroes end the text and clear leftovers: "  Wing " is saved as
    // "Wing". The view in the database keeps its title.
    char title[sizeof v.title] = {};
    std::memcpy(title, start, n);
    std::memcpy(v.title, title, sizeof v.title);
    *r = s_library.write(&v) ? 1 : 0;
    return nullptr;
}

const char* Load(BasArg* a, double* r)
{
    *r = NO;
    const int32_t id = View_IdOfSlot(0);
    ViewRecord v;
    // v is read to make sure there is an active view to overwrite; its contents are not used.
    if (!s_library.read || !ReadViewRecord(id, &v)) return nullptr;
    ViewRecord loaded;
    if (!s_library.read(a[0].l, &loaded)) return nullptr;
    // Comes before the write, so that the database and the window placement below both get the
    // corrected record.
    View_SanitizeRecord(&loaded);
    if (!Db_Write(id, &loaded)) return nullptr;
    View_InvalidateCaches(id, true, true, true, true, true, true);
    Gl_MarkDirty(id, false, false, 0xFF);
    if (HWND w = WindowOfView(id)) {
        // window_place holds the left, top, right and bottom edges as fractions, while
        // Win_SetWindowPos takes a width and height: edges at 100 and 500 pixels give a width of
        // 400.
        const int32_t left = View_FractionToPixels(loaded.window_place[0], false);
        const int32_t top = View_FractionToPixels(loaded.window_place[1], true);
        const int32_t right = View_FractionToPixels(loaded.window_place[2], false);
        const int32_t bottom = View_FractionToPixels(loaded.window_place[3], true);
        Win_SetWindowPos(w, 0, left, top, right - left, bottom - top, SWP_NOZORDER | SWP_NOACTIVATE);
        Win_SetWindowText(w, loaded.title);
        Win_InvalidateRect(w, nullptr, true);
    }
    *r = 1;
    return nullptr;
}

// A copy of a view that cannot be read is refused rather than made from an unfilled record.
const char* ViewNew(BasArg* a, double* r)
{
    *r = NO;
    // A nonzero a[0] asks for a copy of view a[1]; otherwise a[1] is ignored and source is 0.
    const int32_t source = a[0].l != 0 ? a[1].l : 0;
    if (a[0].l != 0 && !Db_RecordExists(DBT_VIEW, SET_MAIN, source)) return nullptr;
    const int32_t id = Db_NextId(1, DBT_VIEW, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    if (Id_IsNone(id)) return nullptr;
    // One byte more than strncpy may fill: it adds no terminator to a text of 25 or more
    // characters, so the zeroed last byte supplies it.
    char title[ZUB_VIEW_TITLE_CHARS + 1] = {};
    std::strncpy(title, a[2].text ? a[2].text : "", ZUB_VIEW_TITLE_CHARS);
    View_NewViews(id, source, 0, title);
    // The record stays when only its window could not be opened; the answer then is 0.
    *r = WindowOfView(id) != 0 ? id : 0;
    return nullptr;
}

const char* Activate(BasArg* a, double* r)
{
    *r = NO;
    if (HWND w = WindowOfView(a[0].l)) {
        if (Win_IsIconic(w)) Win_ShowWindow(w, SW_RESTORE);
        View_ActivateWindow(w);
        *r = YES;
        return nullptr;
    }
    // A view that does not exist, or whose window cannot be opened, answers 0.
    *r = a[0].l > 0 && Db_RecordExists(DBT_VIEW, SET_MAIN, a[0].l) && View_OpenStoredView(Shell_MainWindow(), a[0].l)
             ? YES
             : NO;
    return nullptr;
}

const char* ViewCloseAll(BasArg*, double* r)
{
    // Goes by view id and looks each window up anew, so it does not rely on slot numbers staying
    // put while windows close.
    for (int32_t id : Db_Ids(DBT_VIEW))
        if (HWND w = WindowOfView(id)) Win_SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    *r = YES;
    return nullptr;
}

const char* Tile(BasArg*, double* r)
{
    View_Tile();
    *r = YES;
    return nullptr;
}

// The group, load set or constraint set a view shows: -1 the active one, else an existing ID or 0.
// With All Views the other open windows' views follow (a missing ID leaves theirs alone).
double SetShown(int32_t view, int32_t active, int32_t id, int32_t type, int32_t ViewRecord::*field)
{
    ViewRecord v;
    if (!ReadViewRecord(view, &v)) return NO;
    const bool exists = id > 0 && Db_RecordExists(type, SET_MAIN, id);
    // A nonzero active wins over id. With active 0, id 7 is stored as 7 if it exists and as 0 if
    // not.
    v.*field = active != 0 ? -1 : exists ? id : 0;
    if (!Db_Write(view, &v)) return NO;
    if (View_AllViews()) {
        // Slot 0, the active view, is not visited, and minimised windows are passed over. v can be
        // reused here because the named view has already been written.
        for (int32_t slot = View_WindowCount() - 1; slot >= 1; --slot) {
            HWND w = View_WindowOfSlot(slot);
            const int32_t other = View_IdOfSlot(slot);
            if (w == 0 || Win_IsIconic(w) || !ReadViewRecord(other, &v)) continue;
            if (active == 0 && !exists) continue;
            v.*field = active != 0 ? -1 : id;
            Db_Write(other, &v);
        }
    }
    return YES;
}
const char* Group(BasArg* a, double* r)
{
    *r = SetShown(a[0].l, a[1].l, a[2].l, DBT_GROUP, &ViewRecord::group);
    return nullptr;
}
const char* LoadSet(BasArg* a, double* r)
{
    *r = SetShown(a[0].l, a[1].l, a[2].l, DBT_LOAD_SET, &ViewRecord::load_set);
    return nullptr;
}
const char* BCSet(BasArg* a, double* r)
{
    *r = SetShown(a[0].l, a[1].l, a[2].l, DBT_CONSTRAINT_SET, &ViewRecord::constraint_set);
    return nullptr;
}

const char* LayerShow(BasArg* a, double* r)
{
    ViewRecord v;
    *r = NO;
    if (!ReadViewRecord(a[0].l, &v)) return nullptr;
    // Narrowed to a byte, so a script's yes of -1 is stored as 255.
    v.show_all_layers = (uint8_t)a[1].l;
    IdList_Add(DBT_VIEW_LAYER_LIST, a[0].l, a[2].l);
    Db_Write(a[0].l, &v);
    View_Redraw(a[0].l);
    *r = YES;
    return nullptr;
}

const char* LayerHide(BasArg* a, double* r)
{
    ViewRecord v;
    *r = NO;
    if (!ReadViewRecord(a[0].l, &v)) return nullptr;
    // The layer list is kept under the view's id, apart from the record, which goes back as it was
    // read with show_all_layers untouched.
    IdList_Remove(DBT_VIEW_LAYER_LIST, a[0].l, a[1].l);
    Db_Write(a[0].l, &v);
    View_Redraw(a[0].l);
    *r = YES;
    return nullptr;
}

}  // namespace

// Copies the struct, so the caller's need not outlive the call. A later call replaces both hooks.
void Zub_SetViewLibraryHooks(const ZubViewLibraryHooks& hooks) { s_library = hooks; }

void Zub_InstallViewWindows()
{
    Api_SetHandler("ViewDrawNow", DrawNow);
    Api_SetHandler("ViewRegenerate", Regenerate);
    Api_SetHandler("ViewAutoScale", AutoScale);
    Api_SetHandler("ViewSave", ViewSave);
    Api_SetHandler("ViewLoad", Load);
    Api_SetHandler("ViewNew", ViewNew);
    Api_SetHandler("ViewActivate", Activate);
    Api_SetHandler("ViewCloseAll", ViewCloseAll);
    Api_SetHandler("ViewTile", Tile);
    Api_SetHandler("ViewGroup", Group);
    Api_SetHandler("ViewLoadSet", LoadSet);
    Api_SetHandler("ViewBCSet", BCSet);
    Api_SetHandler("ViewLayerShow", LayerShow);
    Api_SetHandler("ViewLayerHide", LayerHide);
}
