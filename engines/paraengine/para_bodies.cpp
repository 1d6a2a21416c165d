// The first engine's part files and body streams: reading part files (assemblies flattened,
// closed faces split), reporting a body's records, reading and writing one body as a file or a
// stream of the model storage, assemblies; entity copy and the body check.
#include <cmath>
#include <cstring>
#include <exception>
#include <vector>

#include "engines/paraengine/para_internal.h"
#include "platform/cfb/cfb.h"
#include "platform/kernel/frustrum.h"
#include "platform/kernel/kernel.h"

namespace {

// The header data a written part carries: the container's layout and the kernel version it was
// asked for (the container has one layout, so the version is kept for information).
std::string HeaderData(double version) {
    int32_t major = 0, minor = 0, point = 0;
    Kn_KitVersion(&major, &minor, &point);
    const int32_t running = major * 10 + minor;
    const long asked = std::lround(version * 10.0);
    const long written = version > 0.0 && asked < running ? asked : 0;
    return "SCH=TARKO_BODY_" + std::to_string(KN_CONTAINER_LAYOUT) + ";KERNEL=" + std::to_string(major) + "." +
           std::to_string(minor) + "." + std::to_string(point) + ";VERSION=" + std::to_string(written) + ";";
}

// The read message of a part file by the layer's code.
void ReportReadFailure(int32_t code) {
    switch (code) {
    case KN_RECEIVE_CORRUPT: Para_Message(0x140, 11067); break;
    case KN_RECEIVE_NEWER: Para_Message(0x140, 11066); break;
    case KN_RECEIVE_IO:
    case KN_ROLLBACK_IO: Para_Message(0x140, 11068); break;
    default: Para_Message(0x140, 10926, static_cast<int>(code)); break;
    }
}

int32_t ReadCode(int32_t fru) {
    return fru == FRU_CANNOT_READ || fru == FRU_BAD_NAME ? KN_RECEIVE_IO : fru == FRU_OK ? KN_OK : KN_ROLLBACK_IO;
}

// Reads the part named by key (a file, or a stream of storage) into new bodies.
int32_t ReadPart(const char* key, CfbStorage* storage, std::vector<int32_t>* bodies) {
    std::string data;
    Fru_SetStorage(storage);
    const int32_t fru = Fru_ReadPart(key, &data);
    Fru_SetStorage(nullptr);
    if (fru != FRU_OK) return ReadCode(fru);
    // Files come from outside (users, translators): their shape section is read in isolation.
    // Body streams of the model are read in bulk at every opening and rely on their checksum.
    return Kn_ReadContainer(data.data(), data.size(), bodies, storage == nullptr);
}

// A copy of a body without program IDs and scale mark, or 0.
int32_t StrippedCopy(int32_t body) {
    int32_t copy = 0;
    if (Kn_Copy(body, &copy) != KN_OK) return 0;
    Kn_AttrStrip(copy, KN_ATTR_ID);
    Kn_AttrDelete(copy, KN_ATTR_SC);
    return copy;
}

bool Store(int32_t kind, int32_t handle, int32_t* id, void* data) {
    const SolidRecordCallback record = Solid_Registration().record;
    return record != nullptr && record(SOLID_OP_STORE, kind, handle, SOLID_MODEL_SET, id, data);
}

bool SaveBody(int32_t body, const char* title, int32_t offset) {
    if (Kn_Class(body) != KN_CLASS_BODY) return false;
    const double scale = Para_BodyScale(body);
    std::vector<int32_t> vertices, edges, faces;
    Kn_Parts(body, KN_CLASS_VERTEX, &vertices);
    Kn_Parts(body, KN_CLASS_EDGE, &edges);
    Kn_Parts(body, KN_CLASS_FACE, &faces);
    auto shifted = [offset](int32_t id) { return id == -1 ? -1 : id + offset; };
    if (offset != 0)
        for (int32_t v : vertices) {
            const int32_t id = Para_GetId(v);
            if (id != -1) Para_SetId(v, id + offset);
        }
    bool ok = true;
    for (int32_t e : edges) {
        int32_t ends[2];
        if (Kn_EdgeVertices(e, ends) != KN_OK) continue;
        int32_t pointIds[2] = {-1, -1};
        for (int k = 0; k < 2; ++k) {
            if (ends[k] == 0) continue;
            SolidPointPayload p;
            Kn_VertexPoint(ends[k], p.xyz);
            for (double& c : p.xyz) c *= scale;
            int32_t id = Para_GetId(ends[k]);
            if (!Store(SOLID_KIND_POINT, ends[k], &id, &p)) {
                ok = false;
                continue;
            }
            Para_SetId(ends[k], id);
            pointIds[k] = id;
        }
        SolidCurvePayload c = {{0, 0}};
        if (Kn_EdgeIsStraight(e) && pointIds[0] > 0 && pointIds[1] > 0) {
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
    if (title != nullptr) std::strncpy(name, title, SOLID_TITLE_SIZE - 1);
    int32_t id = shifted(Para_GetId(body));
    if (!Store(SOLID_KIND_SOLID, body, &id, title != nullptr ? name : nullptr)) return false;
    Para_SetId(body, id);
    Para_Log("Solid_SaveBody %d id=%d", body, id);
    return ok;
}

}  // namespace

double Para_BodyScale(int32_t body) {
    double scale = 1.0;
    return Kn_AttrGetReal(body, KN_ATTR_SC, &scale) ? scale : 1.0;
}

// A stored record the callback refuses makes the result false: the caller must not take the
// body's records for complete.
PARA_EXPORT bool Solid_SaveBody(int32_t body, const char* title, int32_t idOffset) {
    try {
        return SaveBody(body, title, idOffset);
    } catch (const std::exception&) {
        return false;
    }
}

// Bodies handed back belong to the caller, also when the result is false: at the cap the first
// SOLID_MAX_LOADED_BODIES are returned and the rest deleted, so that none is left unreachable.
PARA_EXPORT bool Solid_LoadModel(const char* file, uint8_t, double scale, int32_t* bodies, int32_t* count) {
    *count = 0;
    try {
        std::vector<int32_t> read;
        const int32_t rc = ReadPart(file, nullptr, &read);
        if (rc != KN_OK) {
            ReportReadFailure(rc);
            return false;
        }
        bool whole = true;
        if (static_cast<int32_t>(read.size()) > SOLID_MAX_LOADED_BODIES) {
            for (size_t i = SOLID_MAX_LOADED_BODIES; i < read.size(); ++i) Kn_Delete(read[i]);
            read.resize(SOLID_MAX_LOADED_BODIES);
            Para_Message(0x10, 10953, static_cast<long>(SOLID_MAX_LOADED_BODIES));
            whole = false;
        }
        for (int32_t body : read) {
            if (std::fabs(scale - 1.0) > 1e-8) Kn_AttrSetReal(body, KN_ATTR_SC, scale, true);
            int32_t split = 0, warnings = 0;
            if (Kn_SplitClosedFaces(body, &split, &warnings) == KN_OK) {
                Kn_Delete(body);
                body = split;
            } else {
                Para_Message(0x20, 10931, 0);
            }
            bodies[(*count)++] = body;
        }
        Para_Log("Solid_LoadModel %s %d", file, *count);
        return whole;
    } catch (const std::exception&) {
        return false;
    }
}

PARA_EXPORT bool Solid_OpenBody(const char* key, int32_t* body, int32_t idOffset, void* storage) {
    try {
        std::vector<int32_t> read;
        const int32_t rc = ReadPart(key, static_cast<CfbStorage*>(storage), &read);
        if (rc != KN_OK) {
            Para_Message(0x40, 11079, key, static_cast<long>(rc));
            return false;
        }
        for (int32_t b : read) {
            *body = b;
            if (!SaveBody(b, nullptr, idOffset)) return false;
        }
        Para_Log("Solid_OpenBody %s", key);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

PARA_EXPORT bool Solid_CloseBody(const char* key, int32_t body, double version, uint8_t strip, uint8_t del,
                                 void* storage) {
    try {
        if (Kn_Class(body) != KN_CLASS_BODY) return false;
        int32_t written = body;
        if (strip) {
            written = StrippedCopy(body);
            if (written == 0) return false;
        }
        // Body streams inside the model use the kit's binary form (read back only by the engines);
        // part files for people and other programs use its text form.
        std::string data;
        int32_t rc = Kn_WriteContainer(&written, 1, false, storage != nullptr, &data);
        if (strip) Kn_Delete(written);
        if (rc != KN_OK) return false;
        Fru_SetStorage(static_cast<CfbStorage*>(storage));
        rc = Fru_WritePart(key, FRU_FORMAT_TEXT, data, HeaderData(version).c_str());
        Fru_SetStorage(nullptr);
        if (rc != FRU_OK) return false;
        Para_Log("Solid_CloseBody %s %d", key, body);
        return del ? Kn_Delete(body) == KN_OK : true;
    } catch (const std::exception&) {
        Fru_SetStorage(nullptr);
        return false;
    }
}

PARA_EXPORT bool Solid_CloseAssembly(const char* file, const int32_t* bodies, int32_t count, double version) {
    try {
        std::vector<int32_t> copies;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t c = StrippedCopy(bodies[i]);
            if (c != 0) copies.push_back(c);   // a body that cannot be copied is left out
        }
        if (copies.empty()) return false;
        std::string data;
        int32_t rc = Kn_WriteContainer(copies.data(), static_cast<int32_t>(copies.size()), true, false, &data);
        for (int32_t c : copies) Kn_Delete(c);
        if (rc != KN_OK) return false;
        rc = Fru_WritePart(file, FRU_FORMAT_TEXT, data, HeaderData(version).c_str());
        return rc == FRU_OK;
    } catch (const std::exception&) {
        return false;
    }
}

PARA_EXPORT bool Solid_CopyEntity(const int32_t* entity, int32_t* copy, uint8_t removeIds) {
    try {
        if (entity == nullptr || copy == nullptr) return false;
        if (Kn_Copy(*entity, copy) != KN_OK) return false;
        if (removeIds) Kn_AttrStrip(*copy, KN_ATTR_ID);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

PARA_EXPORT bool Solid_CheckBody(int32_t body) {
    try {
        return Kn_Check(body);
    } catch (const std::exception&) {
        return false;
    }
}
