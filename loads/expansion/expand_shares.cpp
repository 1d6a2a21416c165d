// Tributary lengths and areas of nodes on curves and surfaces.
#include "loads/expansion/expand_shares.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "entities/elements/elem_face_geometry.h"
#include "entities/elements/elem_faces.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "loads/loads_hooks.h"

namespace {

constexpr int32_t MSG_MISSING_MIDSIDE = 11010;
constexpr int32_t MSG_SURFACE_TOO_SMALL = 11012;
constexpr int32_t MSG_CURVE_TOO_SHORT = 11014;
constexpr int32_t MSG_MIXED_ORDER = 11027;

bool IsParabolicType(int32_t t) { return t >= 12 && t <= 26 && t % 2 == 0; }
bool IsLinearType(int32_t t) { return (t >= 11 && t <= 25 && t % 2 == 1) || t == 32 || t < 1 || t > 34; }

void MidsideSlots(int32_t topology, std::vector<int32_t>* slots)
{
    slots->clear();
    auto range = [&](int32_t a, int32_t b) {
        for (int32_t s = a; s <= b; ++s) slots->push_back(s);
    };
    switch (topology) {
    case TOPO_TRIA6: range(4, 6); break;
    case TOPO_QUAD8: range(4, 7); break;
    case TOPO_BRICK20: range(8, 19); break;
    case TOPO_TETRA10:
        range(8, 10);
        range(12, 14);
        break;
    default:
        range(8, 10);
        range(12, 14);
        range(16, 18);
        break;
    }
}

bool ReadPos(int32_t nodeId, double out[3])
{
    NodeRecord n;
    int32_t at = nodeId;
    if (nodeId == 0 || !Db_Read(at, &n)) return false;
    out[0] = n.x;
    out[1] = n.y;
    out[2] = n.z;
    return true;
}

// The positions of the nodes whose IDs lie between the first and the last share's, read a batch of
// records at a time when those IDs lie close (a face's corners are then found without a lookup
// each); any other node is read by itself.
class ExpandPositions {
public:
    explicit ExpandPositions(const ExpandShareList& shares)
    {
        const std::vector<ExpandShare>& v = shares.entries;
        if (v.empty() || !shares.byNode || Db_RecordSize(DBT_NODE) != static_cast<int32_t>(sizeof(NodeRecord))) return;
        first_ = v.front().node;
        const int64_t span = static_cast<int64_t>(v.back().node) - first_ + 1;
        if (span > 8 * static_cast<int64_t>(v.size()) + 1024) return;
        xyz_.assign(static_cast<size_t>(span) * 3, 0.0);
        have_.assign(static_cast<size_t>(span), 0);
        for (DbBatchWalk<NodeRecord> walk(SET_MAIN, 512, first_); walk.Next();) {
            const int64_t k = static_cast<int64_t>(walk.Id()) - first_;
            if (k >= span) return;
            const NodeRecord& r = walk.Record();
            double* p = &xyz_[static_cast<size_t>(k) * 3];
            p[0] = r.x;
            p[1] = r.y;
            p[2] = r.z;
            have_[static_cast<size_t>(k)] = 1;
        }
    }
    bool Read(int32_t nodeId, double out[3]) const
    {
        const int64_t k = static_cast<int64_t>(nodeId) - first_;
        if (nodeId == 0 || k < 0 || k >= static_cast<int64_t>(have_.size()) || !have_[static_cast<size_t>(k)])
            return ReadPos(nodeId, out);
        const double* p = &xyz_[static_cast<size_t>(k) * 3];
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
        return true;
    }

private:
    int32_t first_ = 0;
    std::vector<double> xyz_;
    std::vector<uint8_t> have_;
};

bool IsSolidTopology(int32_t t)
{
    return t == TOPO_TETRA4 || t == TOPO_WEDGE6 || t == TOPO_BRICK8 || t == TOPO_TETRA10 || t == TOPO_WEDGE15 ||
           t == TOPO_BRICK20;
}

}  // namespace

bool Expand_ClassifyAttached(int32_t geomType, const std::vector<int32_t>& nodes, ExpandNodeSet* midside, bool* linear)
{
    (void)geomType;
    // nodes come in ascending order: membership by a bit per ID up to the highest when the IDs are
    // dense enough for that to stay small, otherwise by binary search (no copy of a large list)
    const int64_t highest = nodes.empty() ? 0 : nodes.back();
    const bool dense = !nodes.empty() && nodes.front() >= 0 && highest <= 64 * static_cast<int64_t>(nodes.size()) + 4096;
    std::vector<bool> bits(dense ? static_cast<size_t>(highest) + 1 : 0);
    if (dense)
        for (int32_t n : nodes) bits[static_cast<size_t>(n)] = true;
    auto member = [&](int32_t n) {
        if (dense) return n >= 0 && n <= highest && bits[static_cast<size_t>(n)];
        return std::binary_search(nodes.begin(), nodes.end(), n);
    };
    bool parabolic = false, lin = false, other = false;
    std::vector<int32_t> slots;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        int32_t at = id;
        if (!Db_Read(at, &e)) continue;
        bool uses = false;
        for (int32_t s = 0; !uses && s < ELEM_NODE_SLOTS; ++s) uses = e.node[s] != 0 && member(e.node[s]);
        if (!uses) continue;
        const int32_t t = e.elemType;
        if (IsParabolicType(t)) {
            parabolic = true;
            MidsideSlots(e.topology, &slots);
            for (int32_t s : slots)
                if (e.node[s] != 0) midside->insert(e.node[s]);
        } else if (IsLinearType(t)) {
            lin = true;
        } else {
            other = true;
        }
    }
    if (other && !parabolic && !lin) lin = true;
    *linear = lin;
    if (parabolic == lin) {
        Msg_Print(MSGF_ERROR, MSG_MIXED_ORDER);
        return false;
    }
    return true;
}

double Expand_CurveLengthToNearest(int32_t curveId, int32_t nodeId, double position[3])
{
    if (nodeId != 0 && !ReadPos(nodeId, position)) return -1e30;
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(curveId, &c, &b)) return -1e30;
    const double t = Curve_NearestParam(&c, &b, position);
    return Curve_LengthBetween(&c, &b, 0.0, t);
}

bool Expand_ClosedCurveLength(int32_t curveId, double* length)
{
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(curveId, &c, &b)) return false;
    double p0[3], p1[3];
    if (!Curve_EvalPoint(&c, &b, 0.0, p0) || !Curve_EvalPoint(&c, &b, 1.0, p1)) return false;
    const double d = std::sqrt((p0[0] - p1[0]) * (p0[0] - p1[0]) + (p0[1] - p1[1]) * (p0[1] - p1[1]) +
                               (p0[2] - p1[2]) * (p0[2] - p1[2]));
    if (d >= 1e-8) return false;
    *length = Curve_Length(&c, &b, false);
    return true;
}

bool Expand_CurveMidsideCorrection(ExpandShareList* shares, const ExpandNodeSet& midside)
{
    const double w = Loads_Settings().GeomLoadEdgeFact;
    double fc = 2.0 * (1.0 - w);
    const double fm = 2.0 * w;
    if (fm != 0.0 && std::fabs(fc / fm) < 0.0001) fc = 0.0;
    for (ExpandShare& s : shares->entries) s.weight *= midside.count(s.node) ? fm : fc;
    return true;
}

bool Expand_CurveNodeShares(ExpandShareList* shares, const ExpandNodeSet& midside, bool total, bool linear, bool adjust,
                            int32_t curveId)
{
    std::vector<ExpandShare>& v = shares->entries;
    // Equal keys keep the order of entry (ascending node ID).
    std::stable_sort(v.begin(), v.end(), [](const ExpandShare& a, const ExpandShare& b) { return a.key < b.key; });
    shares->byNode = false;
    if (v.empty()) return true;
    double carry = 0.0;
    for (size_t i = 1; i < v.size(); ++i) {
        const double h = (v[i].key - v[i - 1].key) * 0.5;
        v[i - 1].weight = carry + h;
        carry = h;
    }
    double covered = 0.0, length = 0.0;
    if (Expand_ClosedCurveLength(curveId, &length)) {
        const double g = (v.front().key + length - v.back().key) * 0.5;
        v.back().weight = carry + g;
        v.front().weight += g;
        covered = length;
    } else {
        v.back().weight = carry;
        covered = v.back().key - v.front().key;
    }
    if (!linear && adjust && !Expand_CurveMidsideCorrection(shares, midside)) return false;
    if (!total) return true;
    if (std::fabs(covered) <= 1e-15) {
        Msg_Print(MSGF_ERROR, MSG_CURVE_TOO_SHORT);
        return false;
    }
    for (ExpandShare& s : v) s.weight /= covered;
    return true;
}

bool Expand_FaceAreaShares(const ElementRecord* element, ExpandShareList* shares, double area, bool parabolic,
                           bool triangle, bool adjust)
{
    // Exact fractions: the shares of one face sum to its area.
    double q, p;
    if (!parabolic) {
        q = triangle ? 1.0 / 3.0 : 0.25;
        p = 0.0;
    } else if (triangle) {
        p = adjust ? Loads_Settings().GeomLoadTriFact : 0.25;
        q = adjust ? (1.0 - 3.0 * p) / 3.0 : 1.0 / 12.0;
    } else {
        p = adjust ? Loads_Settings().GeomLoadQuadFact : 5.0 / 24.0;
        q = adjust ? (1.0 - 4.0 * p) * 0.25 : 1.0 / 24.0;
    }
    if (std::fabs(p) > 1e-8 && std::fabs(q / p) < 0.0001) q = 0.0;
    const int32_t corners = triangle ? 3 : 4;
    if (std::fabs(q) > 1e-15)
        for (int32_t s = 0; s < corners; ++s)
            if (ExpandShare* e = shares->Find(element->node[s])) e->weight += area * q;
    if (parabolic)
        for (int32_t s = 4; s < 4 + corners; ++s)
            if (ExpandShare* e = shares->Find(element->node[s])) e->weight += area * p;
    return true;
}

bool Expand_SurfaceNodeShares(const std::vector<ExpandFace>& faces, ExpandShareList* shares, bool total, bool adjust)
{
    double totalArea = 0.0;
    const ExpandPositions positions(*shares);
    for (const ExpandFace& f : faces) {
        ElementRecord e;
        int32_t at = f.element;
        if (!Db_Read(at, &e)) continue;
        int32_t nodes[ELEM_FACE_NODES] = {0};
        uint8_t edgeFlag = 0, triFlag = 0, midFlag = 0;
        if (!Gdi_ElementFaceNodes(e, f.face, nodes, 1, 0, &edgeFlag, &triFlag, &midFlag)) return false;
        const bool triangle = triFlag != 0;
        const int32_t corners = triangle ? 3 : 4;
        const bool parabolic = e.topology == TOPO_TRIA6 || e.topology == TOPO_QUAD8 || e.topology == TOPO_TETRA10 ||
                               e.topology == TOPO_WEDGE15 || e.topology == TOPO_BRICK20;
        if (!parabolic && !IsSolidTopology(e.topology) && e.topology != TOPO_TRIA3 && e.topology != TOPO_QUAD4)
            continue;
        // The face's nodes in the slots the area rules name: corners from 0, midsides from 4.
        ElementRecord face;
        std::memset(&face, 0, sizeof face);
        double p[8][3] = {};
        for (int32_t s = 0; s < corners; ++s) {
            face.node[s] = nodes[s];
            positions.Read(nodes[s], p[s]);
        }
        if (parabolic) {
            for (int32_t s = 0; s < corners; ++s) {
                face.node[4 + s] = nodes[corners + s];
                if (nodes[corners + s] == 0) {
                    Msg_Print(MSGF_ERROR, MSG_MISSING_MIDSIDE, static_cast<long>(f.element));
                    return false;
                }
                positions.Read(nodes[corners + s], p[4 + s]);
            }
        }
        auto T = [&](int a, int b, int c) { return Elem_HeronArea(p[a], p[b], p[c]); };
        double area;
        if (!parabolic) area = triangle ? T(0, 1, 2) : (T(2, 0, 1) + T(3, 0, 2) + T(3, 0, 1) + T(3, 1, 2)) / 2.0;
        else if (triangle) area = T(6, 0, 4) + T(1, 4, 5) + T(4, 5, 6) + T(2, 5, 6);
        else area = T(4, 0, 7) + T(4, 6, 7) + T(7, 6, 3) + T(1, 5, 4) + T(4, 5, 6) + T(6, 2, 5);
        totalArea += area;
        if (!Expand_FaceAreaShares(&face, shares, area, parabolic, triangle, adjust)) return false;
    }
    if (!total) return true;
    if (std::fabs(totalArea) <= 1e-15) {
        Msg_Print(MSGF_ERROR, MSG_SURFACE_TOO_SMALL);
        return false;
    }
    for (ExpandShare& s : shares->entries) s.weight /= totalArea;
    return true;
}
