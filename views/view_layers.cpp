// The layer state of the views that outlives the Layer Management dialog: the no-pick layer and
// whether the view being drawn shows a layer.
#include "views/view_layers.h"

#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/view_record.h"
#include "views/view_draw_state.h"

namespace {

int32_t s_noPickLayer = 0;

}  // namespace

int32_t View_NoPickLayer() { return s_noPickLayer; }
void View_SetNoPickLayer(int32_t layer) { s_noPickLayer = layer; }
void View_LayersReset() { s_noPickLayer = 0; }

bool View_LayerVisible(const ViewDrawState* ds, int32_t layer)
{
    if (ds->view->show_all_layers != 0) return true;
    return ds->viewId > 0 && IdList_Contains(DBT_VIEW_LAYER_LIST, ds->viewId, layer);
}
