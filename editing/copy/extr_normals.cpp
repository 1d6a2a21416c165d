// Node normals of plate elements for sweeps along normals and offsets, with the thickness
// correction that keeps an offset surface at its distance across edges and corners.
#include "editing/copy/extr_normals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/sweep_records.h"
#include "core/util/vec_math.h"
#include "editing/modify/mod_move.h"
#include "entities/elements/elem_face_geometry.h"

namespace {

constexpr double SAME_DIRECTION = 0.99999999;  // |cosine| above which two normals are one direction

bool ReadVector(int32_t set, int32_t node, NodeVectorRecord* v)
{
    *v = NodeVectorRecord{};
    int32_t key = node;
    return Db_Read(key, v, set);
}

bool ReadNodeAt(int32_t id, double p[3])
{
    NodeRecord n{};
    int32_t key = id;
    if (!Db_Read(key, &n)) return false;
    p[0] = n.x, p[1] = n.y, p[2] = n.z;
    return true;
}

void Normalize(double v[3])
{
    if (Vec_Length(v[0], v[1], v[2]) > 1e-15) Vec_Normalize(&v[0], &v[1], &v[2], true);
}

// Corners and midside slots of a plate topology: corner count, and for midside slot m the two
// corners of its edge (slots 4.. of a Tria6 and Quad8).
int32_t Corners(int32_t topology)
{
    switch (topology) {
    case TOPO_TRIA3:
    case TOPO_TRIA6: return 3;
    case TOPO_QUAD4:
    case TOPO_QUAD8: return 4;
    default: return 0;
    }
}

// Adds one element's normal at a node to its running mean (and keeps it for the correction).
bool AddNormal(int32_t vectorSet, bool keep, int32_t node, const double normal[3])
{
    NodeVectorRecord v{};
    ReadVector(vectorSet, node, &v);
    const double c = v.count + 1.0;
    if (keep) {
        NodeVectorRecord own{};
        for (int k = 0; k < 3; ++k) own.vector[k] = normal[k];
        own.count = 1.0;
        if (!Db_Write(node, &own, vectorSet + static_cast<int32_t>(c))) return false;
    }
    for (int k = 0; k < 3; ++k) v.vector[k] = ((c - 1.0) * v.vector[k] + normal[k]) / c;
    Normalize(v.vector);
    v.count = c;
    return Db_Write(node, &v, vectorSet);
}

// The correction at one node: the offset planes of its distinct element normals (at most three;
// two get a third plane through the node itself) meet where a full-length move must put it.
bool CorrectNode(int32_t vectorSet, int32_t node, double thickness)
{
    NodeVectorRecord v{};
    if (!ReadVector(vectorSet, node, &v) || !(thickness != 0.0)) return true;
    std::vector<std::array<double, 3>> kept;
    for (int32_t c = 1; c <= static_cast<int32_t>(v.count) && kept.size() < 3; ++c) {
        NodeVectorRecord own{};
        if (!ReadVector(vectorSet + c, node, &own)) continue;
        bool distinct = true;
        for (const auto& k : kept)
            if (std::fabs(k[0] * own.vector[0] + k[1] * own.vector[1] + k[2] * own.vector[2]) > SAME_DIRECTION)
                distinct = false;
        if (distinct) kept.push_back({own.vector[0], own.vector[1], own.vector[2]});
    }
    if (kept.size() < 2) return true;
    double at[3];
    if (!ReadNodeAt(node, at)) return true;
    double p[3][3], n[3][3];
    for (size_t j = 0; j < kept.size(); ++j)
        for (int k = 0; k < 3; ++k) n[j][k] = kept[j][k], p[j][k] = at[k] + thickness * kept[j][k];
    if (kept.size() == 2) {
        // The third plane passes through the node, across the two offset points.
        double a[3], b[3];
        for (int k = 0; k < 3; ++k) a[k] = p[0][k] - at[k], b[k] = p[1][k] - at[k];
        Vec_Cross(a, b, &n[2][0], &n[2][1], &n[2][2]);
        for (int k = 0; k < 3; ++k) p[2][k] = at[k];
        if (Vec_Length(n[2][0], n[2][1], n[2][2]) <= 1e-15) return true;
    }
    double meet[3];
    if (!Vec_IntersectThreePlanes(p[0], n[0], p[1], n[1], p[2], n[2], meet)) return true;
    for (int k = 0; k < 3; ++k) v.vector[k] = (meet[k] - at[k]) / thickness;
    return Db_Write(node, &v, vectorSet);
}

struct OffsetContext {
    bool useVectors;
    int32_t vectorSet;
    double step[3];
    double length;
};

bool OffsetOf(void* context, int32_t id, const double*, double d[3])
{
    const OffsetContext& c = *static_cast<const OffsetContext*>(context);
    if (!c.useVectors) {
        for (int k = 0; k < 3; ++k) d[k] = c.step[k];
        return true;
    }
    NodeVectorRecord v{};
    if (!ReadVector(c.vectorSet, id, &v)) return false;
    for (int k = 0; k < 3; ++k) d[k] = c.length * v.vector[k];
    return true;
}

}  // namespace

void Extr_MidsideNormal(const double a[3], const double b[3], double out[3])
{
    for (int k = 0; k < 3; ++k) out[k] = a[k] + b[k];
    Normalize(out);
}

bool Extr_NodeNormals(int32_t listType, int32_t elementList, int32_t vectorSet, bool thicknessCorrection,
                      double thickness)
{
    Db_DeleteAllSets(DBT_SWEEP_VECTOR);
    std::vector<int32_t> nodes;
    for (int32_t id = IdList_Next(listType, elementList, -1); !Id_IsNone(id);
         id = IdList_Next(listType, elementList, id)) {
        ElementRecord e{};
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        const int32_t corners = Corners(e.topology);
        if (corners == 0) continue;
        double cornerNormal[4][3] = {};
        for (int32_t i = 0; i < corners; ++i) {
            const int32_t next = (i + 1) % corners, previous = (i + corners - 1) % corners;
            Elem_NormalFromNodes(&e, i, next, previous, cornerNormal[i]);
            if (e.node[i] > 0) {
                if (!AddNormal(vectorSet, thicknessCorrection, e.node[i], cornerNormal[i])) return false;
                nodes.push_back(e.node[i]);
            }
        }
        if (e.topology == TOPO_TRIA6 || e.topology == TOPO_QUAD8) {
            // Midside node m sits on the edge from corner m to corner m + 1.
            for (int32_t m = 0; m < corners; ++m) {
                const int32_t slot = 4 + m;
                if (e.node[slot] <= 0) continue;
                double normal[3];
                Extr_MidsideNormal(cornerNormal[m], cornerNormal[(m + 1) % corners], normal);
                if (!AddNormal(vectorSet, thicknessCorrection, e.node[slot], normal)) return false;
                nodes.push_back(e.node[slot]);
            }
        }
    }
    if (!thicknessCorrection) return true;
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    for (int32_t node : nodes)
        if (!CorrectNode(vectorSet, node, thickness)) return false;
    return true;
}

bool Extr_OffsetNodes(int32_t, int32_t nodeList, bool useVectors, int32_t vectorSet, const double direction[3],
                      double length)
{
    OffsetContext c{useVectors, vectorSet, {0, 0, 0}, length};
    if (!useVectors) {
        double d[3] = {direction[0], direction[1], direction[2]};
        if (Vec_Length(d[0], d[1], d[2]) <= 1e-15) return true;
        Vec_Normalize(&d[0], &d[1], &d[2], true);
        for (int k = 0; k < 3; ++k) c.step[k] = length * d[k];
    }
    Mod_MoveEach(DBT_NODE, nodeList, OffsetOf, &c);
    return true;
}
