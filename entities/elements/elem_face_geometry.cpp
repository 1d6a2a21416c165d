// Face and edge geometry of elements.
#include "entities/elements/elem_face_geometry.h"

#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "entities/elements/elem_mass.h"

namespace {

struct FaceRow {
    int32_t kind;
    int8_t c[4];
    int8_t m[4];
};

constexpr int8_t N = -1;
constexpr FaceRow TRI = {ELEM_FACE_TRIANGLE, {N, N, N, N}, {N, N, N, N}};

// Faces 1 up of each solid topology, as the face tables give them.
const FaceRow TETRA4[] = {{ELEM_FACE_TRIANGLE, {0, 1, 2, N}, {N, N, N, N}},
                          {ELEM_FACE_TRIANGLE, {0, 4, 1, N}, {N, N, N, N}},
                          {ELEM_FACE_TRIANGLE, {1, 4, 2, N}, {N, N, N, N}},
                          {ELEM_FACE_TRIANGLE, {2, 4, 0, N}, {N, N, N, N}}};
const FaceRow WEDGE6[] = {{ELEM_FACE_TRIANGLE, {0, 1, 2, N}, {N, N, N, N}},
                          {ELEM_FACE_TRIANGLE, {4, 6, 5, N}, {N, N, N, N}},
                          {ELEM_FACE_QUAD, {0, 4, 5, 1}, {N, N, N, N}},
                          {ELEM_FACE_QUAD, {1, 5, 6, 2}, {N, N, N, N}},
                          {ELEM_FACE_QUAD, {2, 6, 4, 0}, {N, N, N, N}}};
const FaceRow BRICK8[] = {{ELEM_FACE_QUAD, {0, 1, 2, 3}, {N, N, N, N}}, {ELEM_FACE_QUAD, {4, 7, 6, 5}, {N, N, N, N}},
                          {ELEM_FACE_QUAD, {0, 4, 5, 1}, {N, N, N, N}}, {ELEM_FACE_QUAD, {1, 5, 6, 2}, {N, N, N, N}},
                          {ELEM_FACE_QUAD, {2, 6, 7, 3}, {N, N, N, N}}, {ELEM_FACE_QUAD, {3, 7, 4, 0}, {N, N, N, N}}};
const FaceRow TETRA10[] = {{ELEM_FACE_TRIA6, {0, 1, 2, N}, {8, 9, 10, N}},
                           {ELEM_FACE_TRIA6, {0, 4, 1, N}, {12, 13, 8, N}},
                           {ELEM_FACE_TRIA6, {1, 4, 2, N}, {13, 14, 9, N}},
                           {ELEM_FACE_TRIA6, {2, 4, 0, N}, {14, 12, 10, N}}};
const FaceRow WEDGE15[] = {{ELEM_FACE_TRIA6, {0, 1, 2, N}, {8, 9, 10, N}},
                           {ELEM_FACE_TRIA6, {4, 6, 5, N}, {18, 17, 16, N}},
                           {ELEM_FACE_QUAD8, {0, 4, 5, 1}, {12, 16, 13, 8}},
                           {ELEM_FACE_QUAD8, {1, 5, 6, 2}, {13, 17, 14, 9}},
                           {ELEM_FACE_QUAD8, {2, 6, 4, 0}, {14, 18, 12, 10}}};
const FaceRow BRICK20[] = {
    {ELEM_FACE_QUAD8, {0, 1, 2, 3}, {8, 9, 10, 11}},   {ELEM_FACE_QUAD8, {4, 7, 6, 5}, {19, 18, 17, 16}},
    {ELEM_FACE_QUAD8, {0, 4, 5, 1}, {12, 16, 13, 8}},  {ELEM_FACE_QUAD8, {1, 5, 6, 2}, {13, 17, 14, 9}},
    {ELEM_FACE_QUAD8, {2, 6, 7, 3}, {14, 18, 15, 10}}, {ELEM_FACE_QUAD8, {3, 7, 4, 0}, {15, 19, 12, 11}}};

void Fill(const FaceRow& r, ElemFaceSlots* out)
{
    out->kind = r.kind;
    out->edge = false;
    for (int i = 0; i < 4; ++i) {
        out->corner[i] = r.c[i];
        out->mid[i] = r.m[i];
    }
}

bool Planar(int32_t topology, int32_t face, ElemFaceSlots* out)
{
    const bool tri = topology == TOPO_TRIA3 || topology == TOPO_TRIA6;
    const bool parabolic = topology == TOPO_TRIA6 || topology == TOPO_QUAD8;
    const int32_t corners = tri ? 3 : 4;
    if (face == 1 || face == 2) {
        FaceRow r = TRI;
        r.kind =
            tri ? (parabolic ? ELEM_FACE_TRIA6 : ELEM_FACE_TRIANGLE) : (parabolic ? ELEM_FACE_QUAD8 : ELEM_FACE_QUAD);
        for (int i = 0; i < corners; ++i) {
            // face 2 runs the other way round: 0, then the corners backwards
            r.c[i] = static_cast<int8_t>(face == 1 ? i : (corners - i) % corners);
            if (parabolic) r.m[i] = static_cast<int8_t>(face == 1 ? 4 + i : 4 + corners - 1 - i);
        }
        Fill(r, out);
        return true;
    }
    const int32_t e = face - 3;
    if (e < 0 || e >= corners) return false;
    out->kind = ELEM_FACE_TRIANGLE;
    out->edge = true;
    for (int i = 0; i < 4; ++i) out->corner[i] = out->mid[i] = -1;
    out->corner[0] = e;
    out->corner[1] = (e + 1) % corners;
    out->corner[2] = (e + corners - 1) % corners;  // the corner before the edge fixes the side
    return true;
}

bool ReadPos(int32_t nodeId, double out[3])
{
    NodeRecord n;
    int32_t at = nodeId;
    if (nodeId == 0 || !Db_Read(at, &n)) {
        out[0] = out[1] = out[2] = 0;
        return false;
    }
    out[0] = n.x;
    out[1] = n.y;
    out[2] = n.z;
    return true;
}

void SlotPos(const ElementRecord* e, int32_t slot, double out[3])
{
    if (slot < 0 || slot >= ELEM_NODE_SLOTS) {
        out[0] = out[1] = out[2] = 0;
        return;
    }
    ReadPos(e->node[slot], out);
}

void FaceCross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

void FaceUnit(double v[3])
{
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l > 0)
        for (int i = 0; i < 3; ++i) v[i] /= l;
}

// Area-weighted centroid of triangles given as triples of positions.
void Triangles(const double (*p)[3], const int32_t (*tri)[3], int32_t count, double centroid[3], double* area)
{
    double sum = 0, c[3] = {0, 0, 0};
    for (int32_t t = 0; t < count; ++t) {
        const double* a = p[tri[t][0]];
        const double* b = p[tri[t][1]];
        const double* d = p[tri[t][2]];
        const double w = Elem_HeronArea(a, b, d);
        sum += w;
        for (int i = 0; i < 3; ++i) c[i] += w * (a[i] + b[i] + d[i]) / 3.0;
    }
    *area = sum;
    for (int i = 0; i < 3; ++i) centroid[i] = sum > 0 ? c[i] / sum : 0;
}

}  // namespace

double Elem_HeronArea(const double a[3], const double b[3], const double c[3])
{
    auto dist = [](const double* p, const double* q) {
        return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
    };
    const double ab = dist(a, b), bc = dist(b, c), ca = dist(c, a);
    const double s = 0.5 * (ab + bc + ca);
    const double product = s * (s - ab) * (s - bc) * (s - ca);
    return product > 0.0 ? std::sqrt(product) : 0.0;
}

bool Elem_FaceSlots(int32_t topology, int32_t face, ElemFaceSlots* out)
{
    const FaceRow* rows = nullptr;
    int32_t count = 0;
    switch (topology) {
    case TOPO_TRIA3:
    case TOPO_TRIA6:
    case TOPO_QUAD4:
    case TOPO_QUAD8: return Planar(topology, face, out);
    case TOPO_TETRA4:
        rows = TETRA4;
        count = 4;
        break;
    case TOPO_WEDGE6:
        rows = WEDGE6;
        count = 5;
        break;
    case TOPO_BRICK8:
        rows = BRICK8;
        count = 6;
        break;
    case TOPO_TETRA10:
        rows = TETRA10;
        count = 4;
        break;
    case TOPO_WEDGE15:
        rows = WEDGE15;
        count = 5;
        break;
    case TOPO_BRICK20:
        rows = BRICK20;
        count = 6;
        break;
    default: return false;
    }
    if (face < 1 || face > count) return false;
    Fill(rows[face - 1], out);
    return true;
}

void Elem_NormalFromNodes(const ElementRecord* e, int32_t a, int32_t b, int32_t c, double normal[3])
{
    double pa[3], pb[3], pc[3], u[3], v[3];
    SlotPos(e, a, pa);
    SlotPos(e, b, pb);
    SlotPos(e, c, pc);
    for (int i = 0; i < 3; ++i) {
        u[i] = pb[i] - pa[i];
        v[i] = pc[i] - pa[i];
    }
    FaceCross(u, v, normal);
    FaceUnit(normal);
}

void Elem_FaceAreaCentroid(const ElementRecord* e, int32_t kind, const int32_t corner[4], const int32_t mid[4],
                           double centroid[3], double normal[3], double* area)
{
    // Positions: corners a, b, c, d at 0..3, midsides m1..m4 at 4..7.
    double p[8][3];
    bool midsAll = true;
    for (int i = 0; i < 4; ++i) {
        SlotPos(e, corner[i], p[i]);
        const int32_t s = mid[i];
        const bool used = (kind == ELEM_FACE_TRIA6 && i < 3) || kind == ELEM_FACE_QUAD8;
        if (used && (s < 0 || s >= ELEM_NODE_SLOTS || e->node[s] == 0)) midsAll = false;
        SlotPos(e, s, p[4 + i]);
    }
    static const int32_t TRI[1][3] = {{0, 1, 2}};
    static const int32_t QUAD[4][3] = {{2, 0, 1}, {3, 0, 2}, {3, 0, 1}, {3, 1, 2}};
    static const int32_t TRIA6[4][3] = {{6, 0, 4}, {1, 4, 5}, {4, 5, 6}, {2, 5, 6}};
    static const int32_t QUAD8[6][3] = {{4, 0, 7}, {4, 6, 7}, {7, 6, 3}, {1, 5, 4}, {4, 5, 6}, {6, 2, 5}};
    if (kind == ELEM_FACE_TRIA6 && midsAll) {
        Triangles(p, TRIA6, 4, centroid, area);
    } else if (kind == ELEM_FACE_QUAD8 && midsAll) {
        Triangles(p, QUAD8, 6, centroid, area);
    } else if (kind == ELEM_FACE_QUAD || kind == ELEM_FACE_QUAD8) {
        Triangles(p, QUAD, 4, centroid, area);
        *area *= 0.5;
    } else {
        Triangles(p, TRI, 1, centroid, area);
    }
    Elem_NormalFromNodes(e, corner[0], corner[1], corner[2], normal);
}

void Elem_EdgeAreaCentroid(const ElementRecord* e, int32_t i, int32_t j, int32_t k, double centroid[3],
                           double normal[3], double* area)
{
    double pi[3], pj[3], pk[3], u[3], v[3], w[3];
    SlotPos(e, i, pi);
    SlotPos(e, j, pj);
    SlotPos(e, k, pk);
    for (int a = 0; a < 3; ++a) {
        u[a] = pj[a] - pi[a];
        v[a] = pk[a] - pi[a];
        centroid[a] = 0.5 * (pi[a] + pj[a]);
    }
    FaceCross(u, v, w);
    FaceCross(w, u, normal);
    FaceUnit(normal);
    double thickness = 0;
    PropertyRecord prop;
    int32_t at = e->property;
    if (e->property != 0 && Db_Read(at, &prop))
        thickness = Elem_LoadMeasureProperty(&prop, e->topology == TOPO_TRIA3 || e->topology == TOPO_TRIA6);
    *area = Elem_EdgeLength(e, i, j) * thickness;
}

bool Elem_FaceGeometry(int32_t elemId, int32_t face, int32_t* topology, double centroid[3], double normal[3],
                       double* area)
{
    ElementRecord e;
    int32_t at = elemId;
    if (!Db_Read(at, &e)) return false;
    *topology = e.topology;
    ElemFaceSlots s;
    if (!Elem_FaceSlots(e.topology, face, &s)) return false;
    if (s.edge) Elem_EdgeAreaCentroid(&e, s.corner[0], s.corner[1], s.corner[2], centroid, normal, area);
    else Elem_FaceAreaCentroid(&e, s.kind, s.corner, s.mid, centroid, normal, area);
    return true;
}
