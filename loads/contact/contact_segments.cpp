// Contact segment records and entries: counting, copying, list lines and the segment centre.
#include "loads/contact/contact_segments.h"

#include <cstdio>
#include <set>
#include <vector>

#include "core/link_anchor.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/contact_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "entities/elements/elem_faces.h"
#include "entities/entity_hooks.h"
#include "loads/expansion/expand_lists.h"

namespace {

constexpr int32_t REF_KIND_CONTACT_GEOMETRY = 74;
constexpr int32_t ENTRY_ADDED = 1;

std::vector<int32_t> EntryIds(int32_t segment) { return Expand_RecordIds(DBT_CONTACT_ENTRY, segment); }

void DeleteSegment(int32_t segmentId)
{
    int32_t at = segmentId;
    if (Db_RecordExists(DBT_CONTACT_SEGMENT, SET_MAIN, segmentId)) Db_Delete(DBT_CONTACT_SEGMENT, at);
    Db_DeleteSet(DBT_CONTACT_ENTRY, segmentId);
}

bool ReadPosition(int32_t node, double p[3])
{
    NodeRecord n;
    int32_t at = node;
    if (node <= 0 || !Db_Read(at, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

}  // namespace

void Bc_CountContactSegmentRefs(bool raise, int32_t segmentId)
{
    const int32_t delta = raise ? 1 : -1;
    ContactSegmentRecord s;
    int32_t at = segmentId;
    if (Db_Read(at, &s) && s.refNode > 0) Db_AdjustRefCounts(DBT_NODE, SET_MAIN, s.refNode, 0, 1, DBT_ELEMENT, delta);
    for (int32_t id : EntryIds(segmentId)) {
        ContactSegmentEntry e;
        if (!Db_Read(id, &e, segmentId) || e.entity <= 0) continue;
        switch (e.entityType) {
        case DBT_CURVE:
        case DBT_SURFACE:
            Db_AdjustRefCounts(e.entityType, SET_MAIN, e.entity, 0, 1, REF_KIND_CONTACT_GEOMETRY, delta);
            break;
        case DBT_NODE:
        case DBT_ELEMENT:
        case DBT_PROPERTY: Db_AdjustRefCounts(e.entityType, SET_MAIN, e.entity, 0, 1, DBT_ELEMENT, delta); break;
        default: break;
        }
    }
}

bool Bc_CopyContactSegment(int32_t sourceId, int32_t targetId, bool deleteSource)
{
    DeleteSegment(targetId);
    if (sourceId == 0) return true;
    ContactSegmentRecord s;
    int32_t at = sourceId;
    if (Db_Read(at, &s)) {
        at = targetId;
        if (!Db_Write(at, &s)) return false;
    }
    int32_t next = 1;
    for (int32_t id : EntryIds(sourceId)) {
        ContactSegmentEntry e;
        if (!Db_Read(id, &e, sourceId)) continue;
        at = next++;
        if (!Db_Write(at, &e, targetId)) return false;
    }
    if (deleteSource) DeleteSegment(sourceId);
    return true;
}

std::string Bc_ContactEntryText(const ContactSegmentEntry& e)
{
    if (e.expansionMark == ENTRY_ADDED) return "";
    char name[21], line[96];
    Entities_TypeName(e.entityType, name);
    if (e.entityType == DBT_CURVE || e.entityType == DBT_SURFACE)
        std::snprintf(line, sizeof line, "%s %ld, %s", name, static_cast<long>(e.entity),
                      e.side == 1 ? "Positive" : "Negative");
    else if (e.entityType == DBT_ELEMENT)
        std::snprintf(line, sizeof line, "%s %ld, Face %ld", name, static_cast<long>(e.entity),
                      static_cast<long>(e.side));
    else std::snprintf(line, sizeof line, "%s %ld", name, static_cast<long>(e.entity));
    return line;
}

bool Bc_AppendContactEntry(int32_t segmentId, const ContactSegmentEntry& entry)
{
    int32_t last = Db_NextId(0, DBT_CONTACT_ENTRY, DB_SEEK_AT_OR_BEFORE, segmentId, ID_MAX, 1);
    int32_t at = Id_IsNone(last) ? 1 : last + 1;
    ContactSegmentEntry e = entry;
    return Db_Write(at, &e, segmentId);
}

bool Bc_ContactSegmentCentroid(int32_t segmentId, double* x, double* y, double* z)
{
    std::set<int32_t> nodes;
    for (int32_t id : EntryIds(segmentId)) {
        ContactSegmentEntry e;
        if (!Db_Read(id, &e, segmentId)) continue;
        if (e.entityType == DBT_NODE) {
            nodes.insert(e.entity);
        } else if (e.entityType == DBT_CURVE || e.entityType == DBT_SURFACE) {
            std::vector<int32_t> linked;
            if (Expand_GeometryNodes(e.entityType, e.entity, true, &linked)) nodes.insert(linked.begin(), linked.end());
        } else if (e.entityType == DBT_ELEMENT || e.entityType == DBT_PROPERTY) {
            for (int32_t el = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN,
                                        e.entityType == DBT_ELEMENT ? e.entity : ID_MIN, 1);
                 !Id_IsNone(el); el = Db_NextId(0, DBT_ELEMENT, DB_SEEK_NEXT, SET_MAIN, el, 1)) {
                if (e.entityType == DBT_ELEMENT && el != e.entity) break;
                ElementRecord r;
                int32_t at = el;
                if (!Db_Read(at, &r)) continue;
                if (e.entityType == DBT_PROPERTY && r.property != e.entity) continue;
                int32_t face[ELEM_FACE_NODES];
                uint8_t edge = 0, tri = 0, mid = 0;
                if (e.entityType == DBT_ELEMENT && e.side > 0 &&
                    Gdi_ElementFaceNodes(r, e.side, face, 1, 1, &edge, &tri, &mid)) {
                    for (int32_t n : face)
                        if (n > 0) nodes.insert(n);
                } else {
                    for (int32_t n : r.node)
                        if (n > 0) nodes.insert(n);
                }
            }
        }
    }
    double sum[3] = {0, 0, 0};
    int32_t count = 0;
    for (int32_t n : nodes) {
        double p[3];
        if (!ReadPosition(n, p)) continue;
        for (int k = 0; k < 3; ++k) sum[k] += p[k];
        ++count;
    }
    if (count == 0) return false;
    *x = sum[0] / count;
    *y = sum[1] / count;
    *z = sum[2] / count;
    return true;
}

void Bc_InstallContactHooks()
{
    EntityHooks h = *Entities_Hooks();
    h.segmentCentroid = Bc_ContactSegmentCentroid;
    Entities_SetHooks(&h);
}

namespace {
// Every program that links the loads finds the centre of a contact pair alike.
struct ContactHooksInstaller {
    ContactHooksInstaller() { Bc_InstallContactHooks(); }
} s_contactHooksInstaller;
}  // namespace

TARKO_LINK_ANCHOR(ContactSegmentCentroid)
