// The model as it was before an IGES import, kept as the IDs of the entity types an import makes,
// and the removal of everything an import that failed made: its solids and sheets with their
// faces, edges and vertices, then its surfaces, curves, points, coordinate systems and layers.
#include <algorithm>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "editing/delete/del_delete.h"
#include "solids/iges/iges_state.h"

namespace {
// Solids first (they take their faces, edges and vertices along), then what the sheets and
// curves stood on, so that each entity is free of references when its turn comes.
constexpr int32_t MADE_TYPES[IGES_MARK_TYPES] = {DBT_SOLID, DBT_VOLUME, DBT_SURFACE, DBT_CURVE,
                                                 DBT_POINT, DBT_CSYS,   DBT_LAYER};

bool Kept(const std::vector<int32_t>& before, int32_t id) { return std::binary_search(before.begin(), before.end(), id); }

// The IDs of type the model holds now that it did not hold at the mark.
std::vector<int32_t> MadeSince(const IgesModelMark& mark, int32_t k)
{
    std::vector<int32_t> made;
    for (const int32_t id : Db_Ids(MADE_TYPES[k]))
        if (!Kept(mark.ids[k], id)) made.push_back(id);
    return made;
}
}  // namespace

void Iges_MarkModel(IgesModelMark* mark)
{
    for (int32_t k = 0; k < IGES_MARK_TYPES; k++) {
        mark->ids[k].clear();
        for (const int32_t id : Db_Ids(MADE_TYPES[k])) mark->ids[k].push_back(id);  // lowest first
    }
}

int32_t Iges_RemoveMadeSince(const IgesModelMark& mark)
{
    for (int32_t k = 0; k < IGES_MARK_TYPES; k++) {
        const int32_t type = MADE_TYPES[k];
        // A solid's own faces, edges and vertices go with it.
        for (const int32_t id : MadeSince(mark, k)) {
            if (!Db_RecordExists(type, SET_MAIN, id)) continue;
            if (type == DBT_SOLID) Del_DeleteSolid(id);
            else if (type == DBT_CURVE) Del_DeleteCurveWithPoints(id);
            else if (type == DBT_LAYER) Db_Delete(type, id);
            else Del_DeleteSelected(type, 0, 0, id, false, false);
        }
    }
    return Iges_CountMadeSince(mark);
}

int32_t Iges_CountMadeSince(const IgesModelMark& mark)
{
    int32_t n = 0;
    for (int32_t k = 0; k < IGES_MARK_TYPES; k++) n += int32_t(MadeSince(mark, k).size());
    return n;
}
