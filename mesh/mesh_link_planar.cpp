// Frame change between two planar linked faces for the slave's interior nodes.
#include "mesh/mesh_link_planar.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "geometry/surf_definition.h"

namespace {

// Carries the interior nodes of a planar master over to a planar slave. Both faces get a frame
// that shares its first axis and has its origin at the same boundary pair. The boundary pairs then
// supply one scale per in-plane axis and must all agree with it before any node record is written.
// Interior master positions are finally scaled in the master frame and turned back into space
// through the slave frame.
constexpr double SHORT_AXIS = 1e-8;
constexpr double CHECK_TOLERANCE = 1e-4;

// The local coordinates are filled in after the frames are known, and slaveLocal only for paired
// entries.
struct PlanarPair {
    bool paired;
    int32_t masterId, slaveId;
    double master[3], slave[3];
    double masterLocal[3], slaveLocal[3];
};

void PlanarCross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

double Length(const double a[3]) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

bool PlanarUnit(double a[3])
{
    const double l = Length(a);
    if (!(l > 0.0)) return false;
    for (int c = 0; c < 3; c++) a[c] /= l;
    return true;
}

// The rows of frame are unit axes, so the dot products give the coordinates of p relative to
// origin.
void Local(const double frame[3][3], const double origin[3], const double p[3], double out[3])
{
    const double d[3] = {p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]};
    for (int r = 0; r < 3; r++) out[r] = frame[r][0] * d[0] + frame[r][1] * d[1] + frame[r][2] * d[2];
}

}  // namespace

bool Link_MapPlanarNodes(const std::map<int32_t, int32_t>& nodeMap, int32_t pairedSet, int32_t masterId,
                         int32_t slaveId)
{
    double corners[4][3];
    if (!Surf_IsPlanar(masterId, corners) || !Surf_IsPlanar(slaveId, corners) || nodeMap.empty()) return false;
    std::vector<PlanarPair> pairs;
    for (const auto& [m, s] : nodeMap) {
        NodeRecord a, b;
        if (!Db_Read(m, &a) || !Db_Read(s, &b)) return false;
        pairs.push_back({IdList_Contains(DBT_ID_BITS, pairedSet, m), m, s, {a.x, a.y, a.z}, {b.x, b.y, b.z}, {}, {}});
    }
    double nA[3], nB[3], x[3];
    if (!Surf_NormalAtParam(masterId, 0.0, 0.0, nA) || !Surf_NormalAtParam(slaveId, 0.0, 0.0, nB) || !PlanarUnit(nA) ||
        !PlanarUnit(nB))
        return false;
    // The cross product runs along the line where the planes meet and so lies in both faces.
    PlanarCross(nA, nB, x);
    if (Length(x) < SHORT_AXIS) {
        // Parallel planes have no such line, so an in-plane axis of the master serves both. For nA
        // = (1, 0, 0) the product with ex vanishes and ey gives (0, 0, 1).
        const double ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0};
        PlanarCross(nA, ex, x);
        if (Length(x) < SHORT_AXIS) PlanarCross(nA, ey, x);
        if (Length(x) < SHORT_AXIS) return false;
    }
    PlanarUnit(x);
    double masterFrame[3][3], slaveFrame[3][3];
    for (int c = 0; c < 3; c++) masterFrame[0][c] = slaveFrame[0][c] = x[c];
    // Opposed normals give opposed second axes; the scale found for that axis then comes out
    // negative and cancels the mirroring.
    PlanarCross(nA, x, masterFrame[1]);
    PlanarCross(nB, x, slaveFrame[1]);
    PlanarUnit(masterFrame[1]);
    PlanarUnit(slaveFrame[1]);
    for (int c = 0; c < 3; c++) {
        masterFrame[2][c] = nA[c];
        slaveFrame[2][c] = nB[c];
    }

    // Both origins at the first boundary pair: an interior slave node has no place of its own yet.
    const PlanarPair* origin = nullptr;
    for (const PlanarPair& p : pairs)
        if (p.paired) {
            origin = &p;
            break;
        }
    if (origin == nullptr) return false;
    const double masterOrigin[3] = {origin->master[0], origin->master[1], origin->master[2]};
    const double slaveOrigin[3] = {origin->slave[0], origin->slave[1], origin->slave[2]};
    double largest[3] = {0, 0, 0}, extent = 0.0;
    const PlanarPair* at[3] = {nullptr, nullptr, nullptr};
    for (PlanarPair& p : pairs) {
        Local(masterFrame, masterOrigin, p.master, p.masterLocal);
        if (!p.paired) continue;
        Local(slaveFrame, slaveOrigin, p.slave, p.slaveLocal);
        for (int k = 0; k < 3; k++) {
            const double m = std::fabs(p.masterLocal[k]);
            // The largest local coordinate on the master's boundary sets the size against which
            // the check below is measured.
            extent = std::max(extent, m);
            if (m > largest[k]) {
                largest[k] = m;
                at[k] = &p;
            }
        }
    }
    // The scale of each in-plane axis, read where the boundary lies farthest along it.
    double scale[3] = {0, 0, 1.0};
    for (int k = 0; k < 2; k++) {
        // Without a boundary node off the origin along this axis there is no scale, and the
        // division below would be by zero.
        if (at[k] == nullptr || at[k] == origin) return false;
        // A farthest node at 4 on the master and 6 on the slave gives 1.5, which takes an interior
        // node from 2 to 3.
        scale[k] = at[k]->slaveLocal[k] / at[k]->masterLocal[k];
    }
    // A boundary that is sheared or unevenly spaced fails here. With an extent of 50 the allowed
    // deviation is 0.005 per axis.
    for (const PlanarPair& p : pairs)
        if (p.paired)
            for (int k = 0; k < 3; k++)
                if (std::fabs(p.slaveLocal[k] - scale[k] * p.masterLocal[k]) > CHECK_TOLERANCE * extent) return false;

    for (const PlanarPair& p : pairs) {
        if (p.paired) continue;
        const double local[3] = {scale[0] * p.masterLocal[0], scale[1] * p.masterLocal[1], p.masterLocal[2]};
        NodeRecord n;
        // Reading the record first keeps its other fields; only the position changes.
        if (!Db_Read(p.slaveId, &n)) continue;
        double xyz[3];
        // The inverse of Local: the axes are orthonormal, so summing them weighted by the local
        // coordinates restores the point.
        for (int c = 0; c < 3; c++)
            xyz[c] = slaveOrigin[c] + slaveFrame[0][c] * local[0] + slaveFrame[1][c] * local[1] +
                     slaveFrame[2][c] * local[2];
        n.x = xyz[0];
        n.y = xyz[1];
        n.z = xyz[2];
        int32_t key = p.slaveId;
        Db_Write(key, &n);
    }
    return true;
}
