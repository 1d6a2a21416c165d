// The first engine's part files and body streams: reading part files (assemblies flattened,
// closed faces split), reporting a body's records, reading and writing one body as a file or a
// stream of the model storage, assemblies; entity copy and the body check.
#include <cmath>
#include <cstring>
#include <exception>
#include <vector>

#include "engines/common/solid_parts.h"
#include "engines/paraengine/para_internal.h"
#include "platform/cfb/cfb.h"
#include "platform/occ/occ_files.h"
#include "platform/occ/occ.h"

namespace {

// The read message of a part file by the layer's code.
void ReportReadFailure(int32_t code)
{
    switch (code) {
    case OCC_RECEIVE_CORRUPT: Para_Message(0x140, MSG_TRANSMIT_CORRUPT); break;
    case OCC_RECEIVE_NEWER: Para_Message(0x140, MSG_TRANSMIT_NEWER); break;
    // A failed rollback in the kernel is reported like any other input or output failure; only the
    // default case passes the code on in the message.
    case OCC_RECEIVE_IO:
    case OCC_ROLLBACK_IO: Para_Message(0x140, MSG_TRANSMIT_IO); break;
    default: Para_Message(0x140, MSG_TRANSMIT_READ_FAILED, static_cast<int>(code)); break;
    }
}

// Both the IDs and the scale factor go, so the copy carries neither; callers take 0 as a failed
// copy and own the handle otherwise.
int32_t StrippedCopy(int32_t body) { return SolidParts_StrippedCopy(body, {OCC_ATTR_ID, OCC_ATTR_SC}); }

// The ID is passed by address because the callback may assign one, so callers write it back to the
// entity afterwards. With no callback registered each store counts as refused.
bool Store(int32_t kind, int32_t handle, int32_t* id, void* data)
{
    const SolidRecordCallback record = Solid_Registration().record;
    return record != nullptr && record(SOLID_OP_STORE, kind, handle, SOLID_MODEL_SET, id, data);
}

// Works from the bottom up: the end points of an edge, the edge, then the faces and last the body,
// because a curve record names the IDs its points were given. A refused point, curve or surface
// makes the result false but does not stop the rest from being reported.
bool SaveBody(int32_t body, const char* title, int32_t offset)
{
    if (Occ_Class(body) != OCC_CLASS_BODY) return false;
    const double scale = Para_BodyScale(body);
    std::vector<int32_t> vertices, edges, faces;
    Occ_Parts(body, OCC_CLASS_VERTEX, &vertices);
    Occ_Parts(body, OCC_CLASS_EDGE, &edges);
    Occ_Parts(body, OCC_CLASS_FACE, &faces);
    // An entity without an ID must stay at -1 so that the callback can tell it is new. With an
    // offset of 100, ID 7 becomes 107 while -1 stays -1, not 99.
    auto shifted = [offset](int32_t id) { return id == -1 ? -1 : id + offset; };
    // Vertices are shifted once, ahead of the edge loop, because that loop meets a vertex again
    // for each edge that uses it. With an offset of 100, vertex 5 shared by three edges becomes
    // 105; shifting inside the loop would make it 305.
    if (offset != 0)
        for (int32_t v : vertices) {
            const int32_t id = Para_GetId(v);
            if (id != -1) Para_SetId(v, id + offset);
        }
    bool ok = true;
    for (int32_t e : edges) {
        int32_t ends[2];
        if (Occ_EdgeVertices(e, ends) != OCC_OK) continue;
        int32_t pointIds[2] = {-1, -1};
        for (int k = 0; k < 2; ++k) {
            if (ends[k] == 0) continue;
            SolidPointPayload p;
            Occ_VertexPoint(ends[k], p.xyz);
            // Kernel coordinates become model units: with a factor of 25.4, a coordinate of 2 is
            // stored as 50.8.
            for (double& c : p.xyz) c *= scale;
            int32_t id = Para_GetId(ends[k]);
            if (!Store(SOLID_KIND_POINT, ends[k], &id, &p)) {
                ok = false;
                continue;
            }
            // Written back at once, so that the next edge at this vertex stores the point under
            // the same ID instead of as a new one.
            Para_SetId(ends[k], id);
            pointIds[k] = id;
        }
        SolidCurvePayload c = {{0, 0}};
        // Point IDs are given only for a straight edge whose two ends were both stored; otherwise
        // the pair stays 0, 0. A refused or absent end has left -1 here and so fails the test.
        if (Occ_EdgeIsStraight(e) && pointIds[0] > 0 && pointIds[1] > 0) {
            c.points[0] = pointIds[0];
            c.points[1] = pointIds[1];
        }
        int32_t id = shifted(Para_GetId(e));
        if (!Store(SOLID_KIND_CURVE, e, &id, &c)) {
            ok = false;
            continue;
        }
        Para_SetId(e, id);
    }
    for (int32_t f : faces) {
        int32_t id = shifted(Para_GetId(f));
        if (!Store(SOLID_KIND_SURFACE, f, &id, nullptr)) {
            ok = false;
            continue;
        }
        Para_SetId(f, id);
    }
    char name[SOLID_TITLE_SIZE] = "";
    // The buffer starts zeroed and the last byte is never written, so a longer title is cut but
    // still terminated.
    if (title != nullptr) std::strncpy(name, title, SOLID_TITLE_SIZE - 1);
    int32_t id = shifted(Para_GetId(body));
    if (!Store(SOLID_KIND_SOLID, body, &id, title != nullptr ? name : nullptr)) return false;
    Para_SetId(body, id);
    Para_Log("Solid_SaveBody %d id=%d", body, id);
    return ok;
}

}  // namespace

double Para_BodyScale(int32_t body)
{
    // A body without the attribute has factor 1, which is why a factor of 1 need not be stored.
    double scale = 1.0;
    return Occ_AttrGetReal(body, OCC_ATTR_SC, &scale) ? scale : 1.0;
}

// A stored record the callback refuses makes the result false: the caller must not take the
// body's records for complete.
PARA_EXPORT bool Solid_SaveBody(int32_t body, const char* title, int32_t idOffset)
{
    try {
        return SaveBody(body, title, idOffset);
    } catch (const std::exception&) {
        return false;
    }
}

// Bodies handed back belong to the caller, also when the result is false: at the cap the first
// SOLID_MAX_LOADED_BODIES are returned and the rest deleted, so that none is left unreachable.
PARA_EXPORT bool Solid_LoadModel(const char* file, uint8_t, double scale, int32_t* bodies, int32_t* count)
{
    *count = 0;
    try {
        std::vector<int32_t> read;
        const int32_t rc = SolidParts_Read(file, nullptr, &read);
        if (rc != OCC_OK) {
            ReportReadFailure(rc);
            return false;
        }
        bool whole = true;
        if (static_cast<int32_t>(read.size()) > SOLID_MAX_LOADED_BODIES) {
            // The surplus bodies are deleted before the resize, which drops the only handles to
            // them.
            for (size_t i = SOLID_MAX_LOADED_BODIES; i < read.size(); ++i) Occ_Delete(read[i]);
            read.resize(SOLID_MAX_LOADED_BODIES);
            Para_Message(0x10, MSG_ONLY_SOME_PARTS_LOADED, static_cast<long>(SOLID_MAX_LOADED_BODIES));
            whole = false;
        }
        for (int32_t body : read) {
            if (std::fabs(scale - 1.0) > 1e-8) Occ_AttrSetReal(body, OCC_ATTR_SC, scale, true);
            int32_t split = 0, warnings = 0;
            // A successful split gives a separate body, so the one read is deleted and replaced.
            // If the split fails, the unsplit body is handed back with a message and the result is
            // not made false by it.
            if (Occ_SplitClosedFaces(body, &split, &warnings) == OCC_OK) {
                Occ_Delete(body);
                body = split;
            } else {
                Para_Message(0x20, MSG_FACE_SPLIT_FAILED, 0);
            }
            bodies[(*count)++] = body;
        }
        Para_Log("Solid_LoadModel %s %d", file, *count);
        return whole;
    } catch (const std::exception&) {
        return false;
    }
}

PARA_EXPORT bool Solid_OpenBody(const char* key, int32_t* body, int32_t idOffset, void* storage)
{
    try {
        std::vector<int32_t> read;
        const int32_t rc = SolidParts_Read(key, static_cast<CfbStorage*>(storage), &read);
        if (rc != OCC_OK) {
            Para_Message(0x40, MSG_SOLID_KEY_LOAD_FAILED, key, static_cast<long>(rc));
            return false;
        }
        for (int32_t b : read) {
            *body = b;
            // The handle is handed out before the records are stored, so the caller still holds
            // the body when a record is refused.
            if (!SaveBody(b, nullptr, idOffset)) return false;
        }
        Para_Log("Solid_OpenBody %s", key);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

PARA_EXPORT bool Solid_CloseBody(const char* key, int32_t body, double version, uint8_t strip, uint8_t del,
                                 void* storage)
{
    try {
        if (Occ_Class(body) != OCC_CLASS_BODY) return false;
        int32_t written = body;
        // Stripping works on a copy, so the caller's body keeps its IDs and factor whatever
        // happens to the write.
        if (strip) {
            written = StrippedCopy(body);
            if (written == 0) return false;
        }
        // Body streams inside the model use the kit's binary form (read back only by the engines);
        // part files for people and other programs use its text form.
        const int32_t rc =
            SolidParts_Write(key, static_cast<CfbStorage*>(storage), &written, 1, false, storage != nullptr, version);
        // The temporary copy is deleted before the write's result is looked at, so a failed write
        // does not leak it.
        if (strip) Occ_Delete(written);
        if (rc != OCC_OK) return false;
        Para_Log("Solid_CloseBody %s %d", key, body);
        // The body is deleted only after a successful write; on a failed one the caller still has
        // it. With del set, a failed deletion also makes the result false.
        return del ? Occ_Delete(body) == OCC_OK : true;
    } catch (const std::exception&) {
        return false;
    }
}

PARA_EXPORT bool Solid_CloseAssembly(const char* file, const int32_t* bodies, int32_t count, double version)
{
    try {
        std::vector<int32_t> copies;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t c = StrippedCopy(bodies[i]);
            if (c != 0) copies.push_back(c);  // a body that cannot be copied is left out
        }
        // With no copy made, nothing is written, so an existing file is not touched.
        if (copies.empty()) return false;
        const int32_t rc =
            SolidParts_Write(file, nullptr, copies.data(), static_cast<int32_t>(copies.size()), true, false, version);
        for (int32_t c : copies) Occ_Delete(c);
        return rc == OCC_OK;
    } catch (const std::exception&) {
        return false;
    }
}

PARA_EXPORT bool Solid_CopyEntity(const int32_t* entity, int32_t* copy, uint8_t removeIds)
{
    try {
        if (entity == nullptr || copy == nullptr) return false;
        if (Occ_Copy(*entity, copy) != OCC_OK) return false;
        // Only the IDs are removed here, not the scale factor, unlike the stripped copies made for
        // writing.
        if (removeIds) Occ_AttrStrip(*copy, OCC_ATTR_ID);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// An exception during the check counts as a body that failed it.
PARA_EXPORT bool Solid_CheckBody(int32_t body)
{
    try {
        return Occ_Check(body);
    } catch (const std::exception&) {
        return false;
    }
}
