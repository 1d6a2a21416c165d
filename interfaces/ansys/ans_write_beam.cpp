// Beam section data for deck writers: extreme fibre distances from the stress-recovery points, the
// end offsets in the element's own axes with two orientation points, and the extra node of a deck.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "core/util/deck_output.h"
#include "core/util/vec_math.h"
#include "interfaces/ansys/ans_write_internal.h"

namespace {

// The four recovery points lie as y, z pairs from value[first] on, and the two values after them
// are the reference point taken off each. With first = 8 the pairs are value[8] to value[15] and
// the reference is value[16], value[17]. Points with y 3, 3, -1, -1 and a reference y of 1 give
// yMax 2 and yMin -2. The extremes come from the shifted points alone, so yMin is positive when
// all four lie above the reference.
void Distances(const PropertyRecord* p, int32_t first, double* zMax, double* zMin, double* yMin, double* yMax)
{
    const double y0 = p->value[first + 8], z0 = p->value[first + 9];
    double ys[4], zs[4];
    for (int k = 0; k < 4; ++k) {
        ys[k] = p->value[first + 2 * k] - y0;
        zs[k] = p->value[first + 2 * k + 1] - z0;
    }
    *yMax = *std::max_element(ys, ys + 4);
    *yMin = *std::min_element(ys, ys + 4);
    *zMax = *std::max_element(zs, zs + 4);
    *zMin = *std::min_element(zs, zs + 4);
}

// The property's tapered flag.
bool Tapered(const PropertyRecord* p) { return p->optionA != 0; }

}  // namespace

// On false xyz keeps what the caller put there; Ans_GetBeamEndOffsets relies on this for its
// preset zeros.
bool Ans_ReadNodeAt(int32_t id, double xyz[3])
{
    NodeRecord n;
    int32_t at = id;
    if (id <= 0 || !Db_Read(at, &n)) return false;
    xyz[0] = n.x;
    xyz[1] = n.y;
    xyz[2] = n.z;
    return true;
}

void Ans_GetBeamFiberDistances(const PropertyRecord* p, uint8_t negateMinima, double* zMaxA, double* zMinA,
                               double* yMinA, double* yMaxA, double* zMaxB, double* zMinB, double* yMinB, double* yMaxB)
{
    Distances(p, 8, zMaxA, zMinA, yMinA, yMaxA);
    if (Tapered(p)) {
        Distances(p, 28, zMaxB, zMinB, yMinB, yMaxB);
    } else {
        *zMaxB = *zMaxA;
        *zMinB = *zMinA;
        *yMinB = *yMinA;
        *yMaxB = *yMaxA;
    }
    // This follows the copy to end B, so each minimum changes sign once: a yMin of -2 is handed
    // out as 2 at both ends.
    if (negateMinima) {
        *zMinA = -*zMinA;
        *yMinA = -*yMinA;
        *zMinB = -*zMinB;
        *yMinB = -*yMinB;
    }
}

// The element's x runs between the offset ends, z is x cross the orientation vector, and y is z
// cross x. Elements 0 to 2 of offsets are end A's x, y, z parts, 3 to 5 end B's. A beam from the
// origin to (10,0,0) with orientation (0,1,0) gets y = (0,100,0), so an offset of (0,2,0) at both
// ends gives offsets[1] = 200 / 100 = 2.
void Ans_GetBeamEndOffsets(const ElementRecord* e, double offsets[6], double zPoint[3], double yPoint[3])
{
    double pa[3] = {0, 0, 0}, pb[3] = {0, 0, 0}, o[3];
    Ans_ReadNodeAt(e->node[0], pa);
    Ans_ReadNodeAt(e->node[1], pb);
    if (e->orientNode == 0 || !Ans_ReadNodeAt(e->orientNode, o))
        for (int k = 0; k < 3; ++k) o[k] = pa[k] + e->orient[k];
    for (int k = 0; k < 6; ++k) offsets[k] = 0.0;
    double l[3], v[3];
    for (int k = 0; k < 3; ++k) {
        l[k] = pb[k] + e->offsetB[k] - (pa[k] + e->offsetA[k]);
        v[k] = o[k] - pa[k];
    }
    double z[3], y[3];
    Vec_Cross(l, v, &z[0], &z[1], &z[2]);
    Vec_Cross(z, l, &y[0], &y[1], &y[2]);
    bool any = false;
    for (int k = 0; k < 3; ++k) any = any || e->offsetA[k] != 0.0 || e->offsetB[k] != 0.0;
    if (any) {
        const double ll = Vec_Length(l[0], l[1], l[2]), lz = Vec_Length(z[0], z[1], z[2]),
                     ly = Vec_Length(y[0], y[1], y[2]);
        // A zero length means coincident ends or an orientation along the beam; the parts on that
        // axis then stay 0 instead of being divided by 0.
        if (ll != 0.0) {
            offsets[0] = Vec_Dot(l, e->offsetA) / ll;
            offsets[3] = Vec_Dot(l, e->offsetB) / ll;
        }
        if (lz != 0.0) {
            offsets[2] = Vec_Dot(e->offsetA, z) / lz;
            offsets[5] = Vec_Dot(e->offsetB, z) / lz;
        }
        if (ly != 0.0) {
            offsets[1] = Vec_Dot(e->offsetA, y) / ly;
            offsets[4] = Vec_Dot(e->offsetB, y) / ly;
        }
    }
    Vec_Normalize(&z[0], &z[1], &z[2], true);
    Vec_Normalize(&y[0], &y[1], &y[2], true);
    for (int k = 0; k < 3; ++k) {
        zPoint[k] = pa[k] + z[k];
        yPoint[k] = pa[k] + y[k];
    }
}

// Takes the first node number free in the model after *lastId and stores it back, so the next call
// goes on from there. With *lastId 100 and nodes 101 and 102 present, the new node is 103.
void Ans_WriteExtraNodeAfter(int32_t* lastId, int32_t* nodeId, double x, double y, double z)
{
    int32_t id = *lastId + 1;
    while (id <= ID_MAX && Db_RecordExists(DBT_NODE, SET_MAIN, id)) ++id;
    *lastId = id;
    *nodeId = id;
    OutFile_Printf("N,%8ld,%15s,%15s,%15s\n", static_cast<long>(id), Ans_Real(x), Ans_Real(y), Ans_Real(z));
}

void Ans_WriteExtraNode(int32_t* nodeId, double x, double y, double z)
{
    Ans_WriteExtraNodeAfter(&AnsysActiveWriter->lastExtraNodeId, nodeId, x, y, z);
}
