// Default beam orientation.
#include "entities/elements/elem_beam_orientation.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"

namespace {

// Gives a line element a default orientation from cross products of a global axis with its
// end-to-end direction; an end without a readable node counts as at the origin.
void Position(int32_t id, double p[3])
{
    NodeRecord n;
    p[0] = p[1] = p[2] = 0;
    if (Id_IsNone(id) || !Db_Read(id, &n)) return;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
}

}  // namespace

void Elem_DefaultBeamOrientation(int32_t id, ElementRecord* r, bool write)
{
    double a[3], b[3];
    Position(r->node[0], a);
    Position(r->node[1], b);
    const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    // For d = (3, 4, 0) this gives (-4, 3, 0).
    double v[3] = {-d[1], d[0], 0.0};  // (0, 0, 1) x d
    if (v[0] == 0 && v[1] == 0 && v[2] == 0) {
        v[0] = d[2];  // (0, 1, 0) x d
        v[1] = 0;
        v[2] = -d[0];
    }
    // Still zero only when both ends coincide; Y is then taken.
    if (v[0] == 0 && v[1] == 0 && v[2] == 0) {
        v[0] = 0;
        v[1] = 1;
        v[2] = 0;
    }
    for (int i = 0; i < 3; ++i) r->orient[i] = v[i];
    if (write) Db_Write(id, r);
}
