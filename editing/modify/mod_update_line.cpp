// Line element orientation, offsets and releases.
#include "editing/modify/mod_update_line.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "editing/modify/mod_update_frame.h"
#include "entities/elements/elem_beam_orientation.h"
#include "entities/elements/elem_check.h"
#include "platform/win/win.h"

namespace {

bool Oriented(int32_t type)
{
    return type == ELEM_BAR || type == ELEM_BEAM || type == ELEM_CURVED_BEAM || type == ELEM_GAP ||
           type == ELEM_CURVED_TUBE;
}

}  // namespace

bool Mod_OrientLineElement(ElementRecord* e, int32_t method, int32_t node, const double vector[3])
{
    if (!Oriented(e->elemType)) return false;
    switch (method) {
    case MOD_ORIENT_NODE:
        e->orientNode = node;
        e->orient[0] = e->orient[1] = e->orient[2] = 0;
        return true;
    case MOD_ORIENT_VECTOR:
        e->orientNode = 0;
        for (int i = 0; i < 3; ++i) e->orient[i] = vector[i];
        return true;
    default: break;
    }
    if (e->orientNode != 0) {
        double o[3], a[3];
        if (Mod_NodePosition(e->orientNode, o) && Mod_NodePosition(e->node[0], a))
            for (int i = 0; i < 3; ++i) e->orient[i] = o[i] - a[i];
        e->orientNode = 0;
    }
    if (method == MOD_ORIENT_PERPENDICULAR) {
        double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
        Mod_NodePosition(e->node[0], a);
        Mod_NodePosition(e->node[1], b);
        const double ax[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double* v = e->orient;
        const double c[3] = {ax[1] * v[2] - ax[2] * v[1], ax[2] * v[0] - ax[0] * v[2], ax[0] * v[1] - ax[1] * v[0]};
        double p[3] = {c[1] * ax[2] - c[2] * ax[1], c[2] * ax[0] - c[0] * ax[2], c[0] * ax[1] - c[1] * ax[0]};
        const double len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        for (int i = 0; i < 3; ++i) e->orient[i] = len > 0 ? p[i] / len : 0.0;
    }
    return true;
}
