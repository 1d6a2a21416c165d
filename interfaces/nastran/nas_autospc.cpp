// Whether a COSMIC deck of the model needs PARAM,AUTOSPC: a grid that only elements without
// rotational stiffness (solids, rods, membranes, springs, masses) reach, or no element at all, has
// freedoms that nothing holds, which the solver refuses as singular unless AUTOSPC constrains them.
// So has a grid that only plates lying in one plane reach: their stiffness holds no turn about
// their common normal. Where beams hold a grid's rotations, or plates of different planes meet at
// it, the parameter is left out: on a curved shell it would also constrain the rotation about each
// grid's normal that the neighbouring elements' bending holds.
#include <cmath>
#include <unordered_map>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "interfaces/nastran/nas_deck_choices.h"
#include "interfaces/nastran/nas_internal.h"

namespace {

bool HoldsRotations(int32_t elemType)
{
    switch (elemType) {
    case ELEM_BAR:
    case ELEM_BEAM:
    case ELEM_CURVED_BEAM:
    case ELEM_CURVED_TUBE:
    case ELEM_BENDING_PLATE:
    case ELEM_BENDING_PLATE_PARABOLIC:
    case ELEM_PLATE:
    case ELEM_PLATE_PARABOLIC:
    case ELEM_LAMINATE:
    case ELEM_LAMINATE_PARABOLIC:
    case ELEM_STIFFNESS_MATRIX: return true;
    default: return false;
    }
}

bool IsPlate(int32_t elemType)
{
    switch (elemType) {
    case ELEM_BENDING_PLATE:
    case ELEM_BENDING_PLATE_PARABOLIC:
    case ELEM_PLATE:
    case ELEM_PLATE_PARABOLIC:
    case ELEM_LAMINATE:
    case ELEM_LAMINATE_PARABOLIC: return true;
    default: return false;
    }
}

// What holds a grid's rotations: a beam or matrix (all three), else the plates there, by the
// normal of the first and whether another plate there lies in another plane.
struct GridHold {
    bool beam = false;
    bool plate = false;
    bool planes = false;  // plates of two planes meet here
    double normal[3] = {0, 0, 0};
};

bool NodeAt(int32_t id, double p[3])
{
    NodeRecord n;
    int32_t key = id;
    if (!Db_Read(key, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

// The unit normal of a plate by its first three corners; false for a degenerate one.
bool PlateNormal(const ElementRecord& e, double out[3])
{
    double a[3], b[3], c[3];
    if (!NodeAt(e.node[0], a) || !NodeAt(e.node[1], b) || !NodeAt(e.node[2], c)) return false;
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    out[0] = u[1] * v[2] - u[2] * v[1];
    out[1] = u[2] * v[0] - u[0] * v[2];
    out[2] = u[0] * v[1] - u[1] * v[0];
    const double len = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    if (len == 0) return false;
    for (int k = 0; k < 3; ++k) out[k] /= len;
    return true;
}

}  // namespace

bool Nas_CosmicNeedsAutoSpc()
{
    // A deck read into this model in this session said whether it wanted the parameter.
    if (const NasDeckChoices* c = Nas_DeckChoicesForModel(); c != nullptr && c->autoSpc >= 0) return c->autoSpc != 0;
    // Plates whose normals differ by less than this angle's sine count as one plane.
    constexpr double NAS_PLANE_SINE = 1e-3;
    std::unordered_map<int32_t, GridHold> held;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        const int32_t type = e.elemType & 0xFF;
        if (type == ELEM_RIGID || type == ELEM_PLOT_ONLY || type == ELEM_PLOT_PLANAR || type == ELEM_SLIDE_LINE ||
            type == ELEM_CONTACT_PAIR)
            continue;
        const bool plate = IsPlate(type), beam = HoldsRotations(type) && !plate;
        double normal[3] = {0, 0, 0};
        const bool flat = plate && PlateNormal(e, normal);
        for (int32_t n : e.node) {
            if (n <= 0) continue;
            GridHold& h = held[n];
            h.beam = h.beam || beam;
            if (!plate) continue;
            if (!flat) {
                h.planes = true;  // a degenerate plate: its plane is not known, its bending taken as holding
            } else if (!h.plate) {
                for (int k = 0; k < 3; ++k) h.normal[k] = normal[k];
            } else {
                const double c[3] = {h.normal[1] * normal[2] - h.normal[2] * normal[1],
                                     h.normal[2] * normal[0] - h.normal[0] * normal[2],
                                     h.normal[0] * normal[1] - h.normal[1] * normal[0]};
                if (std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) > NAS_PLANE_SINE) h.planes = true;
            }
            h.plate = true;
        }
    }
    // A grid no element reaches has nothing holding any of its freedoms either.
    for (int32_t node : Db_Ids(DBT_NODE)) {
        const auto at = held.find(node);
        if (at == held.end()) return true;
        const GridHold& h = at->second;
        if (!h.beam && (!h.plate || !h.planes)) return true;
    }
    return false;
}
