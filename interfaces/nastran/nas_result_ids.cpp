// Element result naming shared by the NASTRAN results readers: the binary reader's vector
// catalogue reached by key, layer and corner, and the corner order of solid result tables.
#include "interfaces/nastran/nas_result_ids.h"

#include "interfaces/nastran/op2_internal.h"

static_assert(NAS_NO_LAYER == OP2_NO_LAYER && NAS_LAYER_TOP == OP2_LAYER_TOP && NAS_LAYER_MID == OP2_LAYER_MID &&
              NAS_LAYER_BOTTOM == OP2_LAYER_BOTTOM && NAS_NO_CORNER == OP2_NO_CORNER);

namespace {

// Tetrahedra and wedges list the corners of their faces in the hexahedron's numbering.
const int32_t kTetraCorners[] = {0, 1, 2, 4};
const int32_t kWedgeCorners[] = {0, 1, 2, 4, 5, 6};

}  // namespace

int32_t Nas_ElementVectorId(int32_t key, int32_t layer, int32_t corner, char* title, int32_t titleSize,
                            int32_t* outputType)
{
    char scratch[80];
    int32_t type = 0;
    int32_t id = key;
    if (!Op2_CatalogueEntry(&id, layer, corner, title ? title : scratch, title ? titleSize : (int32_t)sizeof scratch,
                            &type))
        return 0;
    if (outputType) *outputType = type;
    return id;
}

int32_t Nas_SolidCornerCode(int32_t corners, int32_t k)
{
    if (k < 0 || k >= corners) return -1;
    switch (corners) {
    case 4: return kTetraCorners[k];
    case 6: return kWedgeCorners[k];
    case 8: return k;
    default: return -1;
    }
}
