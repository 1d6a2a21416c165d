// Whether a COSMIC deck of the model needs PARAM,AUTOSPC: a grid that only elements without
// rotational stiffness (solids, rods, membranes, springs, masses) reach, or no element at all, has
// freedoms that nothing holds, which the solver refuses as singular unless AUTOSPC constrains them. Where beams or plates
// hold a grid's rotations the parameter is left out: on a curved shell it would also constrain the
// rotation about each grid's normal that the neighbouring elements' bending holds.
#include <unordered_map>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/element_record.h"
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

}  // namespace

bool Nas_CosmicNeedsAutoSpc()
{
    // A deck read into this model in this session said whether it wanted the parameter.
    if (const NasDeckChoices* c = Nas_DeckChoicesForModel(); c != nullptr && c->autoSpc >= 0) return c->autoSpc != 0;
    std::unordered_map<int32_t, bool> held;  // grid: some element holds its rotations
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        const int32_t type = e.elemType & 0xFF;
        if (type == ELEM_RIGID || type == ELEM_PLOT_ONLY || type == ELEM_PLOT_PLANAR || type == ELEM_SLIDE_LINE ||
            type == ELEM_CONTACT_PAIR)
            continue;
        const bool holds = HoldsRotations(type);
        for (int32_t n : e.node) {
            if (n <= 0) continue;
            bool& h = held[n];
            h = h || holds;
        }
    }
    // A grid no element reaches has nothing holding any of its freedoms either.
    for (int32_t node : Db_Ids(DBT_NODE)) {
        const auto at = held.find(node);
        if (at == held.end() || !at->second) return true;
    }
    return false;
}
