// Contact segments expanded onto nodes and element faces for the deck writers, and the readers of
// the expanded segments.
#include "loads/expansion/expand_contact.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/contact_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "entities/elements/elem_faces.h"
#include "entities/elements/elem_mass.h"
#include "entities/entity_hooks.h"
#include "loads/expansion/expand_lists.h"
#include "loads/expansion/expand_messages.h"
#include "loads/expansion/expand_shares.h"
#include "loads/loads_hooks.h"

namespace {

constexpr int32_t MSG_NODES_SKIPPED = 11166;
constexpr int32_t MSG_AXISYMMETRIC_MIX = 13548;
constexpr int32_t OUTPUT_NODES = 7, OUTPUT_FACES = 8, OUTPUT_PROPERTIES = 11;
constexpr double BOX_MIN_SIZE = 1e-8;
constexpr double BOX_WIDEN = 1e-15;
constexpr double CONTACT_TINY = 1e-15;
constexpr double PI = 3.14159265358979323846;

// The entry counter of the model header before the expansion began (0: no expansion in place),
// so that the restore leaves the header as it found it.
struct ExpandContactModule {
    int32_t entryNextFree = 0;
};
ExpandContactModule g_expandContact;

std::vector<int32_t> ContactSetIds(int32_t type, int32_t set) { return Expand_RecordIds(type, set); }

template <typename T> bool ReadContactRecord(int32_t type, int32_t set, int32_t id, T* out)
{
    int32_t at = id;
    return id > 0 && Db_ReadAs(type, at, out, set);
}
// The expansion writes through the loads' record writer (tests make it fail); the restore, which
// must always succeed in undoing, writes to the database directly.
bool WriteEntry(int32_t segment, int32_t id, ContactSegmentEntry* e)
{
    return Loads_WriteRecord(DBT_CONTACT_ENTRY, segment, id, e);
}

bool PlanarTopology(int32_t t) { return t == TOPO_TRIA3 || t == TOPO_TRIA6 || t == TOPO_QUAD4 || t == TOPO_QUAD8; }
bool SolidTopology(int32_t t)
{
    return t == TOPO_TETRA4 || t == TOPO_WEDGE6 || t == TOPO_BRICK8 || t == TOPO_TETRA10 || t == TOPO_WEDGE15 ||
           t == TOPO_BRICK20;
}

void GeometryMessage(int32_t msg, int32_t geomType, int32_t geomId)
{
    char g[21], n[21];
    Entities_TypeName(geomType, g);
    if (msg == MSG_GEOMETRY_MISSING)
        Msg_Print(MSGF_ERROR | MSGF_BOX, msg, g, static_cast<long>(geomId), g, static_cast<long>(geomId));
    else Msg_Print(MSGF_ERROR | MSGF_BOX, msg, g, static_cast<long>(geomId), Entities_TypeName(DBT_NODE, n));
}

// What one segment's listed entries stand for on the mesh.
struct Collected {
    std::set<int32_t> nodes;
    std::vector<std::pair<int32_t, int32_t>> faces;  // element, face; in order of finding, no repeats
    std::set<int32_t> properties;
    void AddFace(int32_t element, int32_t face)
    {
        const auto f = std::make_pair(element, face);
        if (std::find(faces.begin(), faces.end(), f) == faces.end()) faces.push_back(f);
    }
};

void WalkOutputNodes(const ContactSegmentEntry& e, Collected* c, bool* drop)
{
    if (e.entityType == DBT_CURVE || e.entityType == DBT_SURFACE) {
        if (!Db_RecordExists(e.entityType, SET_MAIN, e.entity)) {
            GeometryMessage(MSG_GEOMETRY_MISSING, e.entityType, e.entity);
            *drop = true;
            return;
        }
        std::vector<int32_t> nodes;
        if (!Expand_GeometryNodes(e.entityType, e.entity, true, &nodes) || nodes.empty())
            GeometryMessage(MSG_NOTHING_ATTACHED, e.entityType, e.entity);
        c->nodes.insert(nodes.begin(), nodes.end());
    } else if (e.entityType == DBT_ELEMENT) {
        ElementRecord r;
        int32_t nodes[ELEM_FACE_NODES];
        uint8_t edge = 0, tri = 0, mid = 0;
        if (ReadContactRecord(DBT_ELEMENT, SET_MAIN, e.entity, &r) &&
            Gdi_ElementFaceNodes(r, e.side, nodes, 1, 1, &edge, &tri, &mid))
            for (int32_t n : nodes)
                if (n > 0) c->nodes.insert(n);
    } else if (e.entityType == DBT_NODE) {
        c->nodes.insert(e.entity);
    }
}

void WalkOutputFaces(const ContactSegmentEntry& e, Collected* c, bool* warnedNodes, int32_t segment)
{
    if (e.entityType == DBT_CURVE || e.entityType == DBT_SURFACE) {
        std::vector<ExpandFace> found;
        const bool surface = e.entityType == DBT_SURFACE;
        if (!Expand_GeometryFaces(e.entityType, e.entity, true, surface, 2, &found) || found.empty()) {
            GeometryMessage(MSG_NOTHING_ATTACHED, e.entityType, e.entity);
            return;
        }
        for (ExpandFace f : found) {
            ElementRecord r;
            // A planar element's side follows the entry's side.
            if (f.face < 3 && ReadContactRecord(DBT_ELEMENT, SET_MAIN, f.element, &r) &&
                (r.topology == TOPO_LINE2 || PlanarTopology(r.topology)))
                f.face = e.side;
            c->AddFace(f.element, f.face);
        }
    } else if (e.entityType == DBT_ELEMENT) {
        c->AddFace(e.entity, e.side);
    } else if (e.entityType == DBT_NODE && !*warnedNodes) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NODES_SKIPPED, static_cast<long>(segment));
        *warnedNodes = true;
    }
}

bool Append(int32_t segment, int32_t* next, int32_t type, int32_t entity, int32_t face)
{
    ContactSegmentEntry e{};
    e.entityType = type;
    e.entity = entity;
    e.side = face;
    e.expansionMark = CONTACT_ENTRY_ADDED;
    return WriteEntry(segment, (*next)++, &e);
}

// Entries keep IDs 1, 2, 3 ... without gaps: after an entry was dropped the rest close up in order.
bool Renumber(int32_t segment)
{
    std::vector<ContactSegmentEntry> kept;
    for (int32_t id : ContactSetIds(DBT_CONTACT_ENTRY, segment)) {
        ContactSegmentEntry e;
        if (ReadContactRecord(DBT_CONTACT_ENTRY, segment, id, &e)) kept.push_back(e);
    }
    Db_DeleteSet(DBT_CONTACT_ENTRY, segment);
    int32_t next = 1;
    for (ContactSegmentEntry& e : kept)
        if (!WriteEntry(segment, next++, &e)) return false;
    return true;
}

bool ExpandSegment(int32_t segment, bool properties)
{
    ContactSegmentRecord s;
    if (!ReadContactRecord(DBT_CONTACT_SEGMENT, SET_MAIN, segment, &s)) return true;
    Collected c;
    bool warnedNodes = false, dropped = false;
    for (int32_t id : ContactSetIds(DBT_CONTACT_ENTRY, segment)) {
        ContactSegmentEntry e;
        if (!ReadContactRecord(DBT_CONTACT_ENTRY, segment, id, &e) || e.expansionMark == CONTACT_ENTRY_ADDED) continue;
        bool drop = false;
        if (s.outputType == OUTPUT_NODES) {
            WalkOutputNodes(e, &c, &drop);
        } else if (s.outputType == OUTPUT_FACES) {
            WalkOutputFaces(e, &c, &warnedNodes, segment);
        } else if (s.outputType == OUTPUT_PROPERTIES) {
            if (!properties) break;
            if (e.entityType == DBT_PROPERTY) c.properties.insert(e.entity);
        }
        if (drop) {
            dropped = true;
            int32_t at = id;
            Db_Delete(DBT_CONTACT_ENTRY, at, segment);
            continue;
        }
        e.expansionMark = CONTACT_ENTRY_PROCESSED;
        if (!WriteEntry(segment, id, &e)) return false;
    }
    if (dropped && !Renumber(segment)) return false;
    const int32_t last = Db_NextId(0, DBT_CONTACT_ENTRY, DB_SEEK_AT_OR_BEFORE, segment, ID_MAX, 1);
    int32_t next = Id_IsNone(last) ? 1 : last + 1;
    if (s.outputType == OUTPUT_NODES) {
        for (int32_t n : c.nodes)
            if (!Append(segment, &next, DBT_NODE, n, 0)) return false;
    } else if (s.outputType == OUTPUT_FACES) {
        for (const auto& [element, face] : c.faces)
            if (!Append(segment, &next, DBT_ELEMENT, element, face)) return false;
    } else if (s.outputType == OUTPUT_PROPERTIES && !c.properties.empty()) {
        double hi[3], lo[3];
        const bool box = Expand_ContactBoxBounds(s.boxMin, s.boxMax, true, hi, lo);
        for (int32_t el : ContactSetIds(DBT_ELEMENT, SET_MAIN)) {
            ElementRecord r;
            if (!ReadContactRecord(DBT_ELEMENT, SET_MAIN, el, &r) || !c.properties.count(r.property)) continue;
            if (box) {
                ElementMeasures m;
                if (!Elem_MassProperties(el, &m)) continue;
                bool inside = true;
                for (int k = 0; k < 3; ++k)
                    if (m.centroid[k] < lo[k] || m.centroid[k] > hi[k]) inside = false;
                if (!inside) continue;
            }
            if (!Append(segment, &next, DBT_ELEMENT, el, 0)) return false;
        }
    }
    return true;
}

double Distance(int32_t a, int32_t b)
{
    NodeRecord p, q;
    if (!ReadContactRecord(DBT_NODE, SET_MAIN, a, &p) || !ReadContactRecord(DBT_NODE, SET_MAIN, b, &q)) return 0.0;
    return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z));
}

// Corner slots of a planar edge 3..6; false when the element has no such edge.
bool EdgeSlots(int32_t topology, int32_t edge, int32_t* a, int32_t* b)
{
    const bool triangle = topology == TOPO_TRIA3 || topology == TOPO_TRIA6;
    if (edge < 3 || edge > (triangle ? 5 : 6)) return false;
    static const int32_t QUAD[4][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
    static const int32_t TRIA[3][2] = {{0, 1}, {1, 2}, {2, 0}};
    const int32_t(*t)[2] = triangle ? TRIA : QUAD;
    *a = t[edge - 3][0];
    *b = t[edge - 3][1];
    return true;
}

}  // namespace

bool Expand_ContactSegmentOnMesh(int32_t segmentId, int32_t /*unused*/, bool all, bool properties)
{
    const std::vector<int32_t> segments =
        all ? ContactSetIds(DBT_CONTACT_SEGMENT, SET_MAIN) : std::vector<int32_t>{segmentId};
    const ModelHeader* h = Db_Header();
    if (h != nullptr && g_expandContact.entryNextFree == 0)
        g_expandContact.entryNextFree = h->nextFreeId[DBT_CONTACT_ENTRY];
    for (int32_t s : segments)
        if (!ExpandSegment(s, properties)) return false;
    return true;
}

bool Expand_RestoreContactSegments(int32_t segmentId, bool all)
{
    const std::vector<int32_t> segments =
        all ? ContactSetIds(DBT_CONTACT_SEGMENT, SET_MAIN) : std::vector<int32_t>{segmentId};
    bool walked = false, ok = true;
    for (int32_t s : segments)
        for (int32_t id : ContactSetIds(DBT_CONTACT_ENTRY, s)) {
            ContactSegmentEntry e;
            if (!ReadContactRecord(DBT_CONTACT_ENTRY, s, id, &e)) continue;
            if (e.expansionMark == CONTACT_ENTRY_ADDED) {
                int32_t at = id;
                Db_Delete(DBT_CONTACT_ENTRY, at, s);
            } else if (e.expansionMark == CONTACT_ENTRY_PROCESSED) {
                walked = true;
                e.expansionMark = CONTACT_ENTRY_RESTORED;
                if (!Db_Write(id, &e, s)) ok = false;
            }
        }
    // The added entries are gone: their IDs are free again, as before the expansion.
    ModelHeader* h = Db_Header();
    const int32_t before = g_expandContact.entryNextFree;
    if (all && h != nullptr && before > 0 && before < h->nextFreeId[DBT_CONTACT_ENTRY] &&
        !Db_RecordExists(DBT_CONTACT_ENTRY, SET_MAIN, before) &&
        Id_IsNone(Db_NextId(0, DBT_CONTACT_ENTRY, DB_SEEK_AT_OR_AFTER, SET_MAIN, before, 1)))
        h->nextFreeId[DBT_CONTACT_ENTRY] = before;
    if (all) g_expandContact.entryNextFree = 0;
    return ok && walked;
}

bool Expand_CopyContactEntries(int32_t segmentId, ExpandFaceMasks* masks)
{
    masks->clear();
    for (int32_t id : ContactSetIds(DBT_CONTACT_ENTRY, segmentId)) {
        ContactSegmentEntry e;
        if (!ReadContactRecord(DBT_CONTACT_ENTRY, segmentId, id, &e) || e.entityType != DBT_ELEMENT) continue;
        auto& words = (*masks)[e.entity];
        if (e.side >= 1 && e.side <= 14) words[static_cast<size_t>(e.side)] = 1;
    }
    return !masks->empty();
}

void Expand_ClassifyContactElements(const ExpandFaceMasks& masks, ContactElementClasses* out)
{
    *out = ContactElementClasses{};
    for (const auto& [element, words] : masks) {
        ElementRecord r;
        if (!ReadContactRecord(DBT_ELEMENT, SET_MAIN, element, &r)) continue;
        const int32_t t = r.elemType;
        const bool linearType = t % 2 == 1;
        if ((t >= 11 && t <= 18) || t == 21 || t == 22) {
            out->planar = true;
            for (size_t f = 3; f <= 6; ++f)
                if (words[f]) out->edgesUsed = true;
        } else if (t == 19 || t == 20) {
            out->planeStrain = true;
        } else if (t == 23 || t == 24) {
            out->axisymmetric = true;
        } else if (t == 25 || t == 26) {
            out->solid = true;
        } else if (t >= 27 && t <= 29) {
            continue;
        } else {
            if (t >= 1 && t <= 31) out->other = true;
            continue;
        }
        (linearType ? out->linear : out->parabolic) = true;
    }
}

bool Expand_ContactSegmentIds(int32_t segmentId, std::set<int32_t>* ids, bool elements)
{
    for (int32_t id : ContactSetIds(DBT_CONTACT_ENTRY, segmentId)) {
        ContactSegmentEntry e;
        if (ReadContactRecord(DBT_CONTACT_ENTRY, segmentId, id, &e) &&
            e.entityType == (elements ? DBT_ELEMENT : DBT_PROPERTY))
            ids->insert(e.entity);
    }
    return !ids->empty();
}

bool Expand_ContactSegmentNodes(int32_t segmentId, std::set<int32_t>* nodes)
{
    for (int32_t id : ContactSetIds(DBT_CONTACT_ENTRY, segmentId)) {
        ContactSegmentEntry e;
        if (ReadContactRecord(DBT_CONTACT_ENTRY, segmentId, id, &e) && e.entityType == DBT_NODE)
            nodes->insert(e.entity);
    }
    return !nodes->empty();
}

bool Expand_ContactBoxBounds(const double c1[3], const double c2[3], bool check, double max[3], double min[3])
{
    double d2 = 0.0;
    for (int k = 0; k < 3; ++k) {
        max[k] = std::max(c1[k], c2[k]) + BOX_WIDEN;
        min[k] = std::min(c1[k], c2[k]) - BOX_WIDEN;
        d2 += (c1[k] - c2[k]) * (c1[k] - c2[k]);
    }
    return !check || std::sqrt(d2) >= BOX_MIN_SIZE;
}

void Expand_EdgeThickness(int32_t edge, int32_t elementId, double* t1, double* t2, bool* tapered)
{
    *t1 = *t2 = 1.0;
    *tapered = false;
    ElementRecord r;
    PropertyRecord p;
    if (!ReadContactRecord(DBT_ELEMENT, SET_MAIN, elementId, &r) ||
        !ReadContactRecord(DBT_PROPERTY, SET_MAIN, r.property, &p))
        return;
    const int32_t t = r.elemType;
    if ((t >= 11 && t <= 16) || t == 19 || t == 20) {
        *t1 = *t2 = p.value[0] < CONTACT_TINY ? 1.0 : p.value[0];
    } else if (t == 17 || t == 18) {
        double corner[4];
        for (int k = 0; k < 4; ++k) corner[k] = p.value[k] < CONTACT_TINY ? p.value[0] : p.value[k];
        const int32_t a = edge - 3, b = edge == 6 ? 0 : edge - 2;
        if (a < 0 || a > 3) return;
        *t1 = corner[a];
        *t2 = corner[b];
        *tapered = *t1 != *t2;
    } else if (t == 21 || t == 22) {
        const bool triangle = r.topology == TOPO_TRIA3 || r.topology == TOPO_TRIA6;
        *t1 = *t2 = Elem_LoadMeasureProperty(&p, triangle);
    }
}

std::map<int32_t, double> Expand_ContactNodeAreas(int32_t segmentId, bool* axisymmetric)
{
    std::map<int32_t, double> area;
    *axisymmetric = false;
    ExpandFaceMasks masks;
    Expand_CopyContactEntries(segmentId, &masks);
    std::vector<ExpandFace> faces;
    bool other = false;
    auto add = [&area](int32_t node, double a) {
        if (node > 0) area[node] += a;
    };
    // Axisymmetric edges may not be mixed with other contributions: the first kind found decides.
    auto allowed = [&](bool axi) {
        if (axi ? other : *axisymmetric) {
            Msg_Print(MSGF_ERROR, MSG_AXISYMMETRIC_MIX, static_cast<long>(segmentId));
            return false;
        }
        (axi ? *axisymmetric : other) = true;
        return true;
    };
    for (const auto& [element, words] : masks) {
        ElementRecord r;
        if (!ReadContactRecord(DBT_ELEMENT, SET_MAIN, element, &r)) continue;
        const int32_t t = r.elemType;
        for (int32_t f = 1; f <= 6; ++f) {
            if (!words[static_cast<size_t>(f)]) continue;
            if (r.topology == TOPO_LINE2) {
                PropertyRecord p;
                if (t < 1 || t > 3 || !ReadContactRecord(DBT_PROPERTY, SET_MAIN, r.property, &p) || !allowed(false))
                    continue;
                const double length = Distance(r.node[0], r.node[1]);
                if (f == 3 || f == 4) {
                    const double end =
                        t == ELEM_TUBE ? PI * (p.value[0] * p.value[0] - p.value[1] * p.value[1]) : p.value[0];
                    add(r.node[f == 3 ? 0 : 1], end);
                } else {
                    const double share =
                        t == ELEM_TUBE ? PI * (f == 2 ? p.value[1] : p.value[0]) * length : length * p.value[19] * 0.5;
                    add(r.node[0], share);
                    add(r.node[1], share);
                }
            } else if (PlanarTopology(r.topology) && f >= 3) {
                int32_t a = 0, b = 0;
                if (!EdgeSlots(r.topology, f, &a, &b)) continue;
                const bool axi = t == ELEM_AXISYMMETRIC || t == ELEM_AXISYMMETRIC_PARABOLIC;
                if (!allowed(axi)) continue;
                const bool parabolic = r.topology == TOPO_TRIA6 || r.topology == TOPO_QUAD8;
                const int32_t mid = parabolic ? r.node[f + 1] : 0;
                const int32_t ends[2] = {r.node[a], r.node[b]};
                if (axi) {
                    for (int32_t i = 0; i < 2; ++i) {
                        const double h = 0.5 * (mid ? Distance(ends[i], mid) : Distance(ends[0], ends[1]));
                        if (h <= CONTACT_TINY) continue;
                        add(ends[i], h);
                        if (mid) add(mid, h);
                    }
                    continue;
                }
                double th[2];
                bool tapered = false;
                Expand_EdgeThickness(f, element, &th[0], &th[1], &tapered);
                if (mid) {
                    const double l[2] = {0.5 * Distance(ends[0], mid), 0.5 * Distance(ends[1], mid)};
                    const double s = std::max(l[0] + l[1], CONTACT_TINY);
                    const double tm = th[0] + (l[0] / s) * (th[1] - th[0]);
                    for (int32_t i = 0; i < 2; ++i) {
                        add(ends[i], (0.75 * th[i] + 0.25 * tm) * l[i]);
                        add(mid, (0.25 * th[i] + 0.75 * tm) * l[i]);
                    }
                } else {
                    const double h = 0.5 * Distance(ends[0], ends[1]);
                    add(ends[0], (0.75 * th[0] + 0.25 * th[1]) * h);
                    add(ends[1], (0.75 * th[1] + 0.25 * th[0]) * h);
                }
            } else if ((PlanarTopology(r.topology) && f <= 2) || SolidTopology(r.topology)) {
                if (!allowed(false)) continue;
                faces.push_back({element, f, 0});
            }
        }
    }
    if (!faces.empty()) {
        std::set<int32_t> nodes;
        for (const ExpandFace& f : faces) {
            ElementRecord r;
            int32_t fn[ELEM_FACE_NODES];
            uint8_t edge = 0, tri = 0, mid = 0;
            if (ReadContactRecord(DBT_ELEMENT, SET_MAIN, f.element, &r) &&
                Gdi_ElementFaceNodes(r, f.face, fn, 1, 0, &edge, &tri, &mid))
                for (int32_t n : fn)
                    if (n > 0) nodes.insert(n);
        }
        ExpandShareList shares;
        shares.Reset(std::vector<int32_t>(nodes.begin(), nodes.end()));
        if (Expand_SurfaceNodeShares(faces, &shares, false, false))
            for (const ExpandShare& s : shares.entries) area[s.node] += s.weight;
    }
    return area;
}
