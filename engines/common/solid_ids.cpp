// The program-ID bracket of body operations (see the header). Record traffic goes through the
// callback that Solid_IO registered, every call with set 1.
#include "engines/common/solid_ids.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <vector>

#include "engines/common/solid_engine.h"
#include "engines/common/solid_io.h"
#include "platform/occ/occ.h"

namespace {

struct FaceEntry {
    int32_t handle, id;
};
// The ends are the pair EndIds gave at the snapshot. PassByHandle compares them with the pair
// found afterwards to see whether the curve record is out of date.
struct EdgeEntry {
    int32_t handle, id, ends[2];
};
// xyz is the kernel point at the snapshot, not scaled, so it can be compared directly with a fresh
// Occ_VertexPoint result.
struct VertexEntry {
    int32_t handle, id;
    double xyz[3];
};

// State carried from SolidIds_Snapshot to SolidIds_Reconcile. The body IDs are copied because an
// operation may consume a body, and its attribute cannot be read after that.
struct Bracket {
    bool open = false;
    int32_t bodies[2] = {0, 0};
    int32_t bodyIds[2] = {-1, -1};
    std::vector<FaceEntry> faces;
    std::vector<EdgeEntry> edges;
    std::vector<VertexEntry> vertices;
};
Bracket s_bracket;

// The callback gets the address of this function's own copy of the ID, so a value written there
// does not reach the caller. Without a registered callback nothing is sent and the result is
// false; the callers here go on regardless.
bool Report(int32_t op, int32_t kind, int32_t handle, int32_t id, void* data)
{
    const SolidRecordCallback record = Solid_Registration().record;
    return record != nullptr && record(op, kind, handle, SOLID_MODEL_SET, &id, data);
}

// The end IDs a straight edge's curve record names: 0 0 unless the edge is straight and both its
// vertices carry IDs.
void EndIds(int32_t edge, int32_t out[2])
{
    out[0] = out[1] = 0;
    int32_t v[2];
    if (!Occ_EdgeIsStraight(edge) || Occ_EdgeVertices(edge, v) != OCC_OK || v[0] == 0 || v[1] == 0) return;
    const int32_t a = SolidIds_Get(v[0]), b = SolidIds_Get(v[1]);
    // One missing ID voids the pair: vertices with IDs 12 and -1 give 0 0, not 12 0.
    if (a < 0 || b < 0) return;
    out[0] = a;
    out[1] = b;
}

double BodyScale(int32_t body)
{
    double scale = 1.0;
    return Occ_AttrGetReal(body, OCC_ATTR_SC, &scale) ? scale : 1.0;
}

void ReportEdge(int32_t edge, int32_t id, const int32_t ends[2])
{
    SolidCurvePayload c = {{ends[0], ends[1]}};
    Report(SOLID_OP_STORE, SOLID_KIND_CURVE, edge, id, &c);
}

void ReportVertex(const SolidIdRules& rules, int32_t body, int32_t vertex, int32_t id, const double xyz[3])
{
    // xyz arrives in kernel units under either rule. With a body scale of 1000, x = 0.5 is
    // reported as 500 under programUnits and as 0.5 without it.
    const double scale = rules.programUnits ? BodyScale(body) : 1.0;
    SolidPointPayload p = {{xyz[0] * scale, xyz[1] * scale, xyz[2] * scale}};
    Report(SOLID_OP_STORE, SOLID_KIND_POINT, vertex, id, &p);
}

// The done flags run parallel to the handle lists by index. PassByHandle sets them and PassById
// skips what they mark, so an entity is not settled twice.
struct Parts {
    int32_t body;
    std::vector<int32_t> faces, edges, vertices;
    std::vector<bool> faceDone, edgeDone, vertexDone;
};

// On false the lists may be partly filled and the flags are not sized, so the callers discard the
// result.
bool ListParts(int32_t body, Parts* p)
{
    p->body = body;
    if (Occ_Parts(body, OCC_CLASS_FACE, &p->faces) != OCC_OK || Occ_Parts(body, OCC_CLASS_EDGE, &p->edges) != OCC_OK ||
        Occ_Parts(body, OCC_CLASS_VERTEX, &p->vertices) != OCC_OK)
        return false;
    p->faceDone.assign(p->faces.size(), false);
    p->edgeDone.assign(p->edges.size(), false);
    p->vertexDone.assign(p->vertices.size(), false);
    return true;
}

// The body handles and their IDs stay as they are; the next snapshot overwrites all four.
void Close()
{
    s_bracket.faces.clear();
    s_bracket.edges.clear();
    s_bracket.vertices.clear();
    s_bracket.open = false;
}

// Settled entries have handle 0, so a live handle finds only free ones. The pointer goes into the
// vector and holds because the tables do not grow while reconciling.
template <class E> E* ByHandle(std::vector<E>& table, int32_t handle)
{
    for (E& e : table)
        if (e.handle == handle) return &e;
    return nullptr;
}
template <class E> E* ById(std::vector<E>& table, int32_t id)
{
    for (E& e : table)
        if (e.id == id) return &e;  // the first entry with the ID, taken or free
    return nullptr;
}

// First pass, by kernel identity: an entity that carries its entry's ID, or none, is settled
// under that ID; one with another ID waits for the pass by ID. A taken entry's handle is 0.
template <class E> E* MatchByHandle(std::vector<E>& table, int32_t handle)
{
    E* e = ByHandle(table, handle);
    if (e == nullptr) return nullptr;
    const int32_t now = SolidIds_Get(handle);
    // Example: the entry is handle 40 with ID 7. If entity 40 has no ID now, it gets 7 back. If it
    // carries 9, the entry stays free for another holder of 7, and record 7 is deleted at the end
    // when none turns up.
    if (now != -1 && now != e->id) return nullptr;
    if (now == -1 && e->id != -1) Occ_AttrSetInt(handle, OCC_ATTR_ID, e->id, true);
    e->handle = 0;
    return e;
}

void PassByHandle(const SolidIdRules& rules, Parts& p)
{
    for (size_t i = 0; i < p.faces.size(); ++i)
        if (MatchByHandle(s_bracket.faces, p.faces[i]) != nullptr) p.faceDone[i] = true;
    for (size_t i = 0; i < p.edges.size(); ++i) {
        const int32_t edge = p.edges[i];
        EdgeEntry* e = MatchByHandle(s_bracket.edges, edge);
        if (e == nullptr) continue;
        p.edgeDone[i] = true;
        int32_t ends[2];
        EndIds(edge, ends);
        // A change between straight and curved shows here too, because EndIds gives 0 0 for an
        // edge that is not straight. The entry's ID is still readable: matching clears only the
        // handle.
        if ((ends[0] != e->ends[0] || ends[1] != e->ends[1]) && e->id != -1) ReportEdge(edge, e->id, ends);
    }
    for (size_t i = 0; i < p.vertices.size(); ++i) {
        const int32_t vertex = p.vertices[i];
        VertexEntry* e = MatchByHandle(s_bracket.vertices, vertex);
        if (e == nullptr) continue;
        p.vertexDone[i] = true;
        double xyz[3];
        if (Occ_VertexPoint(vertex, xyz) != OCC_OK) continue;
        bool moved = false;
        // Each coordinate is compared on its own, in kernel units; a shift of 1e-15 or less in all
        // three counts as unmoved.
        for (int k = 0; k < 3; ++k) moved = moved || std::fabs(xyz[k] - e->xyz[k]) > 1e-15;
        if (moved && e->id != -1) ReportVertex(rules, p.body, vertex, e->id, xyz);
    }
}

// Second pass, by ID: the first entry with the entity's ID, still free, is updated to the entity;
// taken already, the entity's ID is a duplicate and goes (the body's later report numbers it).
template <class E, class F> void MatchById(std::vector<E>& table, int32_t handle, F report)
{
    const int32_t id = SolidIds_Get(handle);
    if (id == -1) return;
    E* e = ById(table, id);
    // An ID the tables do not know stays on the entity for now; DropDuplicates looks at it later.
    if (e == nullptr) return;
    if (e->handle == 0) {
        Occ_AttrDelete(handle, OCC_ATTR_ID);
        return;
    }
    // Marking the entry taken keeps the final sweep of SolidIds_Reconcile from deleting the record
    // stored here.
    e->handle = 0;
    report(id);
}

// What is left was not settled by its handle, so a match is stored again without comparing ends or
// points: the record has to name the entity that holds the ID now.
void PassById(const SolidIdRules& rules, Parts& p)
{
    for (size_t i = 0; i < p.faces.size(); ++i)
        if (!p.faceDone[i])
            MatchById(s_bracket.faces, p.faces[i],
                      [&](int32_t id) { Report(SOLID_OP_STORE, SOLID_KIND_SURFACE, p.faces[i], id, nullptr); });
    for (size_t i = 0; i < p.edges.size(); ++i)
        if (!p.edgeDone[i])
            MatchById(s_bracket.edges, p.edges[i], [&](int32_t id) {
                int32_t ends[2];
                EndIds(p.edges[i], ends);
                ReportEdge(p.edges[i], id, ends);
            });
    for (size_t i = 0; i < p.vertices.size(); ++i)
        if (!p.vertexDone[i])
            MatchById(s_bracket.vertices, p.vertices[i], [&](int32_t id) {
                double xyz[3];
                if (Occ_VertexPoint(p.vertices[i], xyz) == OCC_OK) ReportVertex(rules, p.body, p.vertices[i], id, xyz);
            });
}

// No two live entities of one kind keep one ID: whatever the passes left (IDs from outside the
// tables, a pass cut short), a later holder of an ID already met loses it.
void DropDuplicates(std::vector<Parts>& work)
{
    // One map per kind, so a face and an edge may both hold ID 7. The maps span all bodies in
    // work, so the entity of the earlier body keeps the ID.
    std::map<int32_t, bool> seen[3];
    for (Parts& p : work) {
        const std::vector<int32_t>* lists[3] = {&p.faces, &p.edges, &p.vertices};
        for (int k = 0; k < 3; ++k)
            for (int32_t h : *lists[k]) {
                const int32_t id = SolidIds_Get(h);
                if (id == -1) continue;
                if (seen[k].count(id) != 0) Occ_AttrDelete(h, OCC_ATTR_ID);
                else seen[k][id] = true;
            }
    }
}

}  // namespace

int32_t SolidIds_Get(int32_t handle)
{
    int32_t id = -1;
    return Occ_AttrGetInt(handle, OCC_ATTR_ID, &id) ? id : -1;
}

void SolidIds_SetIfAbsent(int32_t handle, int32_t id) { Occ_AttrSetInt(handle, OCC_ATTR_ID, id, false); }

bool SolidIds_Open() { return s_bracket.open; }

bool SolidIds_Snapshot(int32_t body, int32_t tool)
{
    Close();
    // Opened before the tables are built. After a false return the bracket is still open with
    // empty tables, so SolidIds_Reconcile can still settle body IDs and duplicates but finds no
    // part record to delete.
    s_bracket.open = true;
    s_bracket.bodies[0] = body;
    s_bracket.bodyIds[0] = SolidIds_Get(body);
    s_bracket.bodies[1] = tool;
    s_bracket.bodyIds[1] = tool != 0 ? SolidIds_Get(tool) : -1;
    try {
        for (int32_t b : s_bracket.bodies) {
            if (b == 0) continue;
            Parts p;
            if (!ListParts(b, &p)) {
                // Partial tables would delete the records of every entity they miss.
                s_bracket.faces.clear();
                s_bracket.edges.clear();
                s_bracket.vertices.clear();
                return false;
            }
            for (int32_t f : p.faces) s_bracket.faces.push_back({f, SolidIds_Get(f)});
            for (int32_t e : p.edges) {
                EdgeEntry entry = {e, SolidIds_Get(e), {0, 0}};
                EndIds(e, entry.ends);
                s_bracket.edges.push_back(entry);
            }
            for (int32_t v : p.vertices) {
                VertexEntry entry = {v, SolidIds_Get(v), {0, 0, 0}};
                Occ_VertexPoint(v, entry.xyz);
                s_bracket.vertices.push_back(entry);
            }
        }
        return true;
    } catch (const std::exception&) {
        s_bracket.faces.clear();
        s_bracket.edges.clear();
        s_bracket.vertices.clear();
        return false;
    }
}

// True does not mean that the work was completed: a body whose parts cannot be listed, or an
// exception, also ends in true with the bracket closed.
bool SolidIds_Reconcile(const SolidIdRules& rules, int32_t count, const int32_t* results)
{
    if (!s_bracket.open) return false;
    try {
        std::vector<int32_t> candidates;
        if (rules.targetOnly) {
            if (s_bracket.bodies[0] == 0) {
                Close();
                return false;
            }
            if (s_bracket.bodies[1] != 0 && s_bracket.bodyIds[1] != -1)
                Report(SOLID_OP_DELETE, SOLID_KIND_SOLID, 0, s_bracket.bodyIds[1], nullptr);
            candidates.push_back(s_bracket.bodies[0]);
        } else {
            // The order decides who keeps a shared ID, so the snapshot's bodies go first. Body 5,
            // tool 9 and results {5, 12} give 5, 9, 12.
            for (int32_t b : s_bracket.bodies)
                if (b != 0) candidates.push_back(b);
            for (int32_t i = 0; i < count && results != nullptr; ++i)
                if (results[i] != 0 && std::find(candidates.begin(), candidates.end(), results[i]) == candidates.end())
                    candidates.push_back(results[i]);
        }
        std::vector<Parts> work;
        for (int32_t b : candidates) {
            // Slot -1 marks a body that came only from results: it has no ID from the snapshot to
            // restore or to delete.
            const int slot = b == s_bracket.bodies[0] ? 0 : b == s_bracket.bodies[1] ? 1 : -1;
            if (Occ_Class(b) != OCC_CLASS_BODY) {
                if (rules.targetOnly) {
                    Close();
                    return true;
                }
                if (slot >= 0 && s_bracket.bodyIds[slot] != -1)
                    Report(SOLID_OP_DELETE, SOLID_KIND_SOLID, 0, s_bracket.bodyIds[slot], nullptr);
                continue;
            }
            Parts p;
            // Leaving before the passes and the final sweep matters: the entities of an unlisted
            // body would look vanished and their records would be deleted.
            if (!ListParts(b, &p)) {
                DropDuplicates(work);
                Close();
                return true;
            }
            if (slot >= 0 && s_bracket.bodyIds[slot] != -1 && SolidIds_Get(b) == -1)
                Occ_AttrSetInt(b, OCC_ATTR_ID, s_bracket.bodyIds[slot], true);
            work.push_back(std::move(p));
        }
        // Every body goes through the handle pass before any goes through the ID pass. Otherwise a
        // copy in the first body carrying ID 7 could take the entry whose original entity still
        // lives in the second.
        for (Parts& p : work) PassByHandle(rules, p);
        for (size_t w = 0; w < work.size(); ++w) {
            const int32_t id = SolidIds_Get(work[w].body);
            // Bodies can share an ID as well; the one earlier in the candidate order keeps it.
            for (size_t earlier = 0; id != -1 && earlier < w; ++earlier)
                if (SolidIds_Get(work[earlier].body) == id) {
                    Occ_AttrDelete(work[w].body, OCC_ATTR_ID);
                    break;
                }
            PassById(rules, work[w]);
        }
        DropDuplicates(work);
        // An entry whose handle is still set was claimed by no live entity. Entries with ID -1
        // have no ID to delete a record under.
        for (const FaceEntry& e : s_bracket.faces)
            if (e.handle != 0 && e.id != -1) Report(SOLID_OP_DELETE, SOLID_KIND_SURFACE, 0, e.id, nullptr);
        for (const EdgeEntry& e : s_bracket.edges)
            if (e.handle != 0 && e.id != -1) Report(SOLID_OP_DELETE, SOLID_KIND_CURVE, 0, e.id, nullptr);
        for (const VertexEntry& e : s_bracket.vertices)
            if (e.handle != 0 && e.id != -1) Report(SOLID_OP_DELETE, SOLID_KIND_POINT, 0, e.id, nullptr);
    } catch (const std::exception&) {}
    // Also reached after an exception, so the bracket does not stay open; IDs and records changed
    // up to then stay changed.
    Close();
    return true;
}
