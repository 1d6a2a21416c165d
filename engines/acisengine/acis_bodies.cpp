// The second engine's bodies as the program sees them: the report of a body's records, program
// ID offsets and stripping, deletion and the body-kind tests; part files and body streams
// (loading, opening, closing, assemblies).
#include <cmath>
#include <cstring>
#include <vector>

#include "engines/acisengine/acis_internal.h"
#include "engines/common/solid_ids.h"
#include "engines/common/solid_parts.h"
#include "platform/occ/occ.h"

namespace {

bool Store(int32_t kind, int32_t handle, int32_t* id, void* data)
{
    const SolidRecordCallback record = Solid_Registration().record;
    return record != nullptr && record(SOLID_OP_STORE, kind, handle, SOLID_MODEL_SET, id, data);
}

// Reports one entity under its (offset) ID and marks it with the ID the callback gave; an entity
// the callback refused keeps what it had.
bool ReportEntity(int32_t kind, int32_t entity, int32_t offset, void* data)
{
    int32_t id = Acis_OffsetEntityId(entity, offset);
    if (!Store(kind, entity, &id, data)) return false;
    Acis_SetEntityId(entity, id);
    return true;
}

// The program's copy of a body for other programs: no program attribute on it or below it.
int32_t StrippedCopy(int32_t body)
{
    return SolidParts_StrippedCopy(
        body, {OCC_ATTR_ID, OCC_ATTR_SC, OCC_ATTR_BOX0, OCC_ATTR_BOX1, OCC_ATTR_BOX2, OCC_ATTR_BOX3});
}

}  // namespace

int32_t Acis_OffsetEntityId(int32_t entity, int32_t offset)
{
    int32_t id = Acis_GetEntityId(entity);
    if (id == -1 || offset == 0) return id;
    id += offset;
    Acis_StripProgramAttribs(entity, false, false);
    Acis_SetEntityId(entity, id);
    return id;
}

bool Acis_StripProgramAttribs(int32_t entity, bool subtree, bool all)
{
    return Acis_Guard(false, [&] {
        if (Acis_KindOf(entity) == 0) return false;
        if (subtree) Occ_AttrStrip(entity, OCC_ATTR_ID);
        else Occ_AttrDelete(entity, OCC_ATTR_ID);
        if (all) {
            Occ_AttrDelete(entity, OCC_ATTR_SC);
            for (OccAttr box : {OCC_ATTR_BOX0, OCC_ATTR_BOX1, OCC_ATTR_BOX2, OCC_ATTR_BOX3}) {
                if (subtree) Occ_AttrStrip(entity, box);
                else Occ_AttrDelete(entity, box);
            }
        }
        return true;
    });
}

// Vertices, edges, faces, then the body: a curve record can name its end points and the solid
// record comes last. False when the body is no body, a query fails or the callback refuses a
// record (the records already made stay).
bool Acis_SaveBody(int32_t body, const char* title, int32_t offset)
{
    return Acis_Guard(false, [&] {
        if (Acis_KindOf(body) != SOLID_KIND_SOLID) return false;
        const double scale = Acis_GetScaleAttr(body);
        std::vector<int32_t> vertices, edges, faces;
        if (Occ_Parts(body, OCC_CLASS_VERTEX, &vertices) != OCC_OK ||
            Occ_Parts(body, OCC_CLASS_EDGE, &edges) != OCC_OK || Occ_Parts(body, OCC_CLASS_FACE, &faces) != OCC_OK)
            return false;
        bool ok = true;
        for (int32_t v : vertices) {
            SolidPointPayload p;
            if (Occ_VertexPoint(v, p.xyz) != OCC_OK) {
                ok = false;
                continue;
            }
            for (double& c : p.xyz) c *= scale;
            ok = ReportEntity(SOLID_KIND_POINT, v, offset, &p) && ok;
        }
        for (int32_t e : edges) {
            if (!Occ_EdgeHasCurve(e)) continue;
            SolidCurvePayload c = {{0, 0}};
            int32_t ends[2];
            bool named = false;
            if (Occ_EdgeIsStraight(e) && Occ_EdgeVertices(e, ends) == OCC_OK) {
                c.points[0] = Acis_GetEntityId(ends[0]);
                c.points[1] = Acis_GetEntityId(ends[1]);
                named = c.points[0] != -1 && c.points[1] != -1;
            }
            ok = ReportEntity(SOLID_KIND_CURVE, e, offset, named ? &c : nullptr) && ok;
        }
        for (int32_t f : faces) ok = ReportEntity(SOLID_KIND_SURFACE, f, offset, nullptr) && ok;
        char name[SOLID_TITLE_SIZE] = "";
        if (title != nullptr) std::strncpy(name, title, SOLID_TITLE_SIZE - 1);
        return ReportEntity(SOLID_KIND_SOLID, body, offset, title != nullptr ? name : nullptr) && ok;
    });
}

ACIS_EXPORT bool Solid_SaveBody(int32_t body, const char* title, int32_t idOffset)
{
    return Acis_SaveBody(body, title, idOffset);
}

// The program's records are not touched.
ACIS_EXPORT bool Solid_DeleteEntity(int32_t entity)
{
    return Acis_Guard(false, [&] { return Occ_Delete(entity) == OCC_OK; });
}

ACIS_EXPORT bool Solid_IsBodySolid(int32_t body) { return Occ_BodyType(body) == OCC_BODY_SOLID; }
ACIS_EXPORT bool Solid_IsBodyWire(int32_t body) { return Occ_BodyType(body) == OCC_BODY_WIRE; }

// A body with faces some edge of which bounds one face only.
ACIS_EXPORT bool Solid_IsBodySheet(int32_t body)
{
    return Acis_Guard(false, [&] {
        const int32_t type = Occ_BodyType(body);
        return type != 0 && type != OCC_BODY_WIRE && Occ_HasFreeEdge(body);
    });
}

// Reads a part file as new bodies. Bodies handed back belong to the caller, also with false; a
// stop inside the file gives false with the bodies stored before it.
ACIS_EXPORT bool Solid_LoadModel(const char* file, uint8_t convert, double scale, int32_t* bodies, int32_t* count)
{
    if (count == nullptr || bodies == nullptr) return false;
    *count = 0;
    return Acis_Guard(false, [&] {
        Acis_Message(SOLID_MSG_HIGHLIGHT, MSG_LOADING_SOLID_MODEL);
        std::vector<int32_t> read;
        const int32_t rc = SolidParts_Read(file, nullptr, &read);
        if (rc != OCC_OK) {
            Acis_Message(0x140, MSG_PART_FILE_READ_FAILED, static_cast<int>(rc), Occ_ErrorText(rc));
            return false;
        }
        if (read.size() > 1) Acis_Message(SOLID_MSG_HIGHLIGHT, MSG_PARTS_FOUND, static_cast<long>(read.size()));
        bool whole = true;
        size_t next = 0;
        for (; next < read.size(); ++next) {
            int32_t body = read[next];
            if (std::fabs(scale - 1.0) > 1e-8) Acis_SetScaleAttr(body, scale);
            int32_t split = 0, warnings = 0;
            const int32_t sc = Occ_SplitClosedFaces(body, &split, &warnings);
            if (sc == OCC_OK) {
                Occ_Adopt(body, split);
            } else {
                Acis_Message(0x140, MSG_CLOSED_FACE_SPLIT_FAILED, static_cast<int>(sc), Occ_ErrorText(sc));
            }
            if (convert) {
                int32_t spline = 0;
                const int32_t cc = Occ_ConvertToSpline(body, &spline);
                if (cc != OCC_OK) {
                    Acis_Message(0x140, MSG_SPLINE_SURFACES_FAILED, static_cast<int>(cc), Occ_ErrorText(cc));
                    whole = false;
                    break;
                }
                Occ_Adopt(body, spline);
            }
            bodies[(*count)++] = body;
            if (*count == SOLID_MAX_LOADED_BODIES) {
                Acis_Message(SOLID_MSG_HIGHLIGHT, MSG_ONLY_SOME_PARTS_LOADED, static_cast<long>(*count));
                whole = false;
                ++next;
                break;
            }
        }
        // Bodies not handed back would be out of everyone's reach.
        for (; next < read.size(); ++next) Occ_Delete(read[next]);
        return whole;
    });
}

// Reads one body from a file or a stream of storage and reports it (no title, IDs moved by
// offset). A part holding more than one body gives the first; the others go.
ACIS_EXPORT bool Solid_OpenBody(const char* key, int32_t* body, int32_t idOffset, void* storage)
{
    if (body == nullptr) return false;
    return Acis_Guard(false, [&] {
        std::vector<int32_t> read;
        if (SolidParts_Read(key, static_cast<CfbStorage*>(storage), &read) != OCC_OK || read.empty()) return false;
        for (size_t i = 1; i < read.size(); ++i) Occ_Delete(read[i]);
        *body = read[0];
        return Acis_SaveBody(read[0], nullptr, idOffset);
    });
}

// Writes one body (with strip, a copy without program attributes) in text form to a file or a
// stream of storage; with del the body goes after a successful write.
ACIS_EXPORT bool Solid_CloseBody(const char* key, int32_t body, double version, uint8_t strip, uint8_t del,
                                 void* storage)
{
    return Acis_Guard(false, [&] {
        if (Acis_KindOf(body) != SOLID_KIND_SOLID) return false;
        int32_t written = body;
        if (strip) {
            written = StrippedCopy(body);
            if (written == 0) return false;
        }
        const int32_t rc = SolidParts_Write(key, static_cast<CfbStorage*>(storage), &written, 1, false, false, version);
        if (strip) Occ_Delete(written);
        if (rc != OCC_OK) return false;
        return del ? Occ_Delete(body) == OCC_OK : true;
    });
}

// Several bodies as one part file from stripped copies; a body that cannot be copied writes
// nothing. The bodies stay as they were.
ACIS_EXPORT bool Solid_CloseAssembly(const char* file, const int32_t* bodies, int32_t count, double version)
{
    if (bodies == nullptr || count < 1) return false;
    std::vector<int32_t> copies;
    const bool ok = Acis_Guard(false, [&] {
        for (int32_t i = 0; i < count; ++i) {
            const int32_t c = Acis_KindOf(bodies[i]) == SOLID_KIND_SOLID ? StrippedCopy(bodies[i]) : 0;
            if (c == 0) return false;
            copies.push_back(c);
        }
        return SolidParts_Write(file, nullptr, copies.data(), count, true, false, version) == OCC_OK;
    });
    for (int32_t c : copies) Occ_Delete(c);
    return ok;
}
