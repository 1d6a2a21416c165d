// View-plane to window pixel mapping of a view's drawing state.
#include "views/view_draw_state.h"

#include "core/util/vec_math.h"

void View_ModelToScreen(const ViewDrawState* view, double x, double y, int32_t* px, int32_t* py)
{
    *px = Vec_Round(view->originX + view->scale * x);
    *py = Vec_Round(view->originY - view->scale * y);
}
