// The screen rectangle the view windows cover together.
#include "views/view_layout_rect.h"

#include <algorithm>

#include "platform/win/win.h"
#include "views/view_windows.h"

RECT View_ClientScreenRect(HWND window)
{
    RECT rc{0, 0, 0, 0};
    if (window == 0 || !Win_GetClientRect(window, &rc)) return RECT{0, 0, 0, 0};
    POINT a{rc.left, rc.top}, b{rc.right, rc.bottom};
    // Client coordinates start at the window's own corner, so both corners are converted to screen
    // positions.
    Win_ClientToScreen(window, &a);
    Win_ClientToScreen(window, &b);
    return RECT{a.x, a.y, b.x, b.y};
}

RECT View_LayoutRect()
{
    RECT all{0, 0, 0, 0};
    bool any = false;
    for (int32_t slot = 0; slot < View_WindowCount(); slot++) {
        const RECT r = View_ClientScreenRect(View_WindowOfSlot(slot));
        // Closed or empty windows come back as zeros and would drag the union to the screen
        // origin.
        if (r.right <= r.left || r.bottom <= r.top) continue;
        // The first real rectangle seeds the union. Starting from zeros, a lone window spanning
        // 100 to 500 would give 0 to 500.
        if (!any) {
            all = r;
            any = true;
            continue;
        }
        all.left = std::min(all.left, r.left);
        all.top = std::min(all.top, r.top);
        all.right = std::max(all.right, r.right);
        all.bottom = std::max(all.bottom, r.bottom);
    }
    return all;
}
