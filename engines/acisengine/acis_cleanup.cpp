// The second engine's body cleanup and checks: redundant topology removed inside the program-ID
// snapshot and restore, the listing of a body's program IDs and the validity check (the clash
// test of two bodies is shared with the first engine, engines/common/solid_prims_exports.cpp).
#include <vector>

#include "engines/acisengine/acis_internal.h"
#include "platform/occ/occ.h"

// The IDs are restored whatever the cleaning gave, so the records follow the body as it is left.
// The body is reported again but not faceted; that is the caller's.
ACIS_EXPORT bool Solid_CleanupBody(int32_t body)
{
    if (Acis_KindOf(body) != SOLID_KIND_SOLID) return false;
    Acis_SnapshotEntityIds(body, 0);
    const bool cleaned = Acis_Guard(false, [&] {
        int32_t clean = 0;
        return Occ_Cleanup(body, &clean) == OCC_OK && Occ_Adopt(body, clean) == OCC_OK;
    });
    Acis_RestoreEntityIds();
    if (!cleaned) return false;
    const bool split = Acis_Guard(false, [&] {
        int32_t pieces = 0, warnings = 0;
        return Occ_SplitClosedFaces(body, &pieces, &warnings) == OCC_OK && Occ_Adopt(body, pieces) == OCC_OK;
    });
    if (!split) return false;
    return Acis_SaveBody(body, nullptr, 0);
}

// Message 11104 "%s %ld - %ld" per face, edge and vertex: the word, the program ID, the handle.
ACIS_EXPORT bool Solid_DebugBody(int32_t body)
{
    return Acis_Guard(false, [&] {
        const struct {
            int32_t cls;
            const char* word;
        } kinds[3] = {{OCC_CLASS_FACE, "Face"}, {OCC_CLASS_EDGE, "Edge"}, {OCC_CLASS_VERTEX, "Vert"}};
        for (const auto& k : kinds) {
            std::vector<int32_t> parts;
            if (Occ_Parts(body, k.cls, &parts) != OCC_OK) continue;
            for (int32_t h : parts)
                Acis_Message(SOLID_MSG_HIGHLIGHT, MSG_ENTITY_ID_RANGE, k.word, static_cast<long>(Acis_GetEntityId(h)),
                             static_cast<long>(h));
        }
        return false;
    });
}

ACIS_EXPORT bool Solid_CheckBody(int32_t body)
{
    return Acis_Guard(false, [&] { return Acis_KindOf(body) == SOLID_KIND_SOLID && Occ_Check(body); });
}
