// The layer state of the views that outlives the Layer Management dialog: the no-pick layer (kept
// in the model header, so it is saved with the model) and whether the view being drawn shows a
// layer.
#include "views/view_layers.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/records/view_record.h"
#include "views/view_draw_state.h"

int32_t View_NoPickLayer()
{
    const ModelHeader* h = Db_Header();
    return h != nullptr ? h->noPickLayer : 0;
}

void View_SetNoPickLayer(int32_t layer)
{
    if (ModelHeader* h = Db_Header(); h != nullptr) h->noPickLayer = layer;
}


bool View_LayerVisible(const ViewDrawState* ds, int32_t layer)
{
    if (ds->view->show_all_layers != 0) return true;
    return ds->viewId > 0 && IdList_Contains(DBT_VIEW_LAYER_LIST, ds->viewId, layer);
}
