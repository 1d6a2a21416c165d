// View/New: the layouts of new views and the creation of their records and windows.
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/view_record.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "views/view_record_ops.h"
#include "views/view_windows.h"

namespace {

// Creates one to six views at once from a table of window layouts. View_NewViews builds the user's
// record from a copied view or from the defaults, derives the standard views from it by changing
// title and rotation, and creates the user's view last under the requested id. Window rectangles
// come from the layout fractions and the number of windows that can be placed.
constexpr int32_t IDS_TOP = 20063, IDS_RIGHT = 20064, IDS_FRONT = 20065, IDS_ISO = 20066, IDS_AXO = 20067;

// The box holds fractions from 0 to 1, with y0 belonging to the top edge.
struct LayoutView {
    int32_t title;  // 0: the user's view
    double angles[3];
    double box[4];  // x0, y0, x1, y1
};

struct Layout {
    int32_t count;
    LayoutView views[6];  // standard views in order, the user's view last
};

// The row index is the layout argument of View_NewViews, whose range check must follow the number
// of rows. In the last row the user's view covers four cells of a three by three grid, and the
// standard views fill the left column and the bottom row.
const Layout kLayouts[6] = {
    {1, {{0, {0, 0, 0}, {0, 0, 1, 1}}}},
    {2, {{IDS_TOP, {0, 0, 0}, {0, 0, 0.5, 1}}, {0, {0, 0, 0}, {0.5, 0, 1, 1}}}},
    {2, {{IDS_TOP, {0, 0, 0}, {0, 0, 1, 0.5}}, {0, {0, 0, 0}, {0, 0.5, 1, 1}}}},
    {3,
     {{IDS_FRONT, {-90, 0, 0}, {0, 0, 0.5, 0.5}},
      {IDS_TOP, {0, 0, 0}, {0, 0.5, 0.5, 1}},
      {0, {0, 0, 0}, {0.5, 0, 1, 1}}}},
    {4,
     {{IDS_FRONT, {-90, 0, 0}, {0, 0, 0.5, 0.5}},
      {IDS_TOP, {0, 0, 0}, {0, 0.5, 0.5, 1}},
      {IDS_RIGHT, {0, -90, 0}, {0.5, 0.5, 1, 1}},
      {0, {0, 0, 0}, {0.5, 0, 1, 0.5}}}},
    {6,
     {{IDS_ISO, {-23, 34, 0}, {0, 0, 0.33, 0.33}},
      {IDS_FRONT, {-90, 0, 0}, {0, 0.33, 0.33, 0.66}},
      {IDS_TOP, {0, 0, 0}, {0, 0.66, 0.33, 1}},
      {IDS_RIGHT, {0, -90, 0}, {0.33, 0.66, 0.66, 1}},
      {IDS_AXO, {60, 0, 60}, {0.66, 0.66, 1, 1}},
      {0, {0, 0, 0}, {0.33, 0, 1, 0.66}}}},
};

int32_t FreeViewAtOrAfter(int32_t id)
{
    if (id < 1) id = 1;
    while (id <= ID_MAX && Db_RecordExists(DBT_VIEW, SET_MAIN, id)) id++;
    return id;
}

// Minimized and maximized windows do not count towards the placement.
int32_t PlaceableWindows()
{
    int32_t n = 0;
    for (int32_t i = 0; i < View_WindowCount(); i++) {
        HWND h = View_WindowOfSlot(i);
        if (h != 0 && !Win_IsIconic(h) && !Win_IsZoomed(h)) n++;
    }
    return n;
}

}  // namespace

bool View_NewViews(int32_t viewId, int32_t copySource, int32_t layout, const char* title)
{
    if (layout < 0 || layout > 5 || viewId < ID_MIN || viewId > ID_MAX) return false;
    ViewRecord user;
    if (copySource > 0) {
        int32_t key = copySource;
        if (!Db_Read(key, &user)) return false;
        View_SanitizeRecord(&user);
    } else {
        View_InitDefault(&user, 1);
        copySource = 0;
    }
    // A null title keeps the one from the copied or default record, while a title of blanks only
    // becomes empty.
    if (title != nullptr) {
        // Leading and trailing blanks are not part of a title.
        while (*title == ' ') title++;
        size_t n = std::strlen(title);
        while (n > 0 && title[n - 1] == ' ') n--;
        if (n > 25) n = 25;
        std::memset(user.title, 0, sizeof user.title);
        std::memcpy(user.title, title, n);
    }
    // Counted once, before any window is created, so all rectangles of the layout are computed
    // from the same number.
    const int32_t n = PlaceableWindows();
    const Layout& lay = kLayouts[layout];
    auto rectOf = [&](const LayoutView& lv) {
        RECT r;
        View_ComputeWindowRect(&r, n, 0, lv.box[0], lv.box[1], lv.box[2], lv.box[3]);
        // Tiles that do not start at the outer edge begin one pixel earlier, so neighbours overlap
        // by that pixel.
        if (lv.box[0] > 0) r.left--;
        if (lv.box[1] > 0) r.top--;
        return r;
    };
    if (lay.count > 1) {
        int32_t key = viewId;
        // Writing the user's record first occupies viewId, so the search below passes over it.
        // With viewId 5 and the ids after it free, the standard views become 6, 7 and so on.
        if (!Db_Write(key, &user)) return false;
        for (int32_t i = 0; i + 1 < lay.count; i++) {
            const LayoutView& lv = lay.views[i];
            ViewRecord std = user;
            std::memset(std.title, 0, sizeof std.title);
            if (Res_LoadString(lv.title, std.title, VIEW_TITLE_SIZE) <= 0) std::snprintf(std.title, 26, "View");
            std::memcpy(std.rotation, lv.angles, sizeof std.rotation);
            const int32_t id = FreeViewAtOrAfter(viewId);
            const RECT r = rectOf(lv);
            if (!View_CreateWithWindow(&std, id, copySource, false, &r)) return false;
        }
    }
    const RECT r = rectOf(lay.views[lay.count - 1]);
    return View_CreateWithWindow(&user, viewId, copySource, false, &r);
}
