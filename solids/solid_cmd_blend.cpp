// Fillets and chamfers of solid edges and the shelling of a solid: the edges or faces gathered
// into engine memory for one engine call, with the last blend value remembered for the prompts.
#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/display.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/group_codes.h"
#include "engines/common/solid_engine.h"
#include "solids/binding/engine_binding.h"
#include "solids/selection_args.h"
#include "solids/binding/engine_table.h"
#include "solids/solid_cmd.h"

namespace {

enum : int32_t {
    // Message numbers of the refusals, shown as error boxes.
    MSG_BLEND_FAILED = 10990,
    MSG_EDGES_OF_TWO_SOLIDS = 10994,
    MSG_SHELL_FAILED = 11103,
};

// The last argument chooses the shape: 1 for a chamfer, 0 for a fillet.
typedef bool (*BlendFn)(const int32_t*, int32_t, double, uint8_t);
typedef int32_t (*BodyUsingFn)(int32_t);
typedef bool (*HollowFn)(int32_t, const int32_t*, int32_t, double);

// Starts at 1.0 and changes only when a blend reaches the engine stage; a value refused earlier
// leaves it alone.
double s_lastBlend = 1.0;

template <class T> bool ReadRecord(int32_t type, int32_t id, T* r)
{
    int32_t key = id;
    return !Id_IsNone(id) && Db_ReadAs(type, key, r);
}

// Handles copied into a block of the engine's own heap, freed on every path.
struct EngineArray {
    // Kept so that the destructor releases the block through the same engine that allocated it.
    int32_t engine;
    int32_t* block = nullptr;
    // The block stays null when the list is empty, the entry is missing or the allocation fails,
    // so callers must test it before use. Three handles ask for 12 bytes.
    EngineArray(int32_t e, const std::vector<int32_t>& handles) : engine(e)
    {
        auto alloc = reinterpret_cast<SolidAllocFn>(Kernel_EngineEntry(engine, SOLID_ORD_ALLOC));
        void* p = nullptr;
        if (alloc == nullptr || handles.empty() || !alloc(static_cast<int32_t>(handles.size() * sizeof(int32_t)), &p) ||
            p == nullptr)
            return;
        block = static_cast<int32_t*>(p);
        for (size_t i = 0; i < handles.size(); ++i) block[i] = handles[i];
    }
    ~EngineArray()
    {
        auto release = reinterpret_cast<SolidFreeFn>(Kernel_EngineEntry(engine, SOLID_ORD_FREE));
        if (block != nullptr && release != nullptr) release(block);
    }
};

// The finite test turns away NaN and infinity, and the lower bound turns away zero and negative
// values.
bool ValidLength(double v) { return std::isfinite(v) && v >= SOLID_LENGTH_MIN && v <= SOLID_LENGTH_MAX; }

}  // namespace

double Kernel_LastBlendValue() { return s_lastBlend; }

bool Kernel_FilletChamferEdges(bool chamfer, const int32_t* curves, int32_t count, double value)
{
    if (curves == nullptr || count <= 0 || !ValidLength(value)) return false;
    std::vector<int32_t> edges;
    int32_t engine = -1, body = 0;
    for (int32_t i = 0; i < count; ++i) {
        CurveRecord c;
        // Curves that are not solid edges, or have no engine handle, are skipped without a
        // message, so a mixed selection still works on its solid edges.
        if (!ReadRecord(DBT_CURVE, curves[i], &c) || c.kind != CURVE_SOLID_EDGE || c.edgeHandle == 0) continue;
        auto bodyUsing = reinterpret_cast<BodyUsingFn>(Kernel_EngineEntry(c.engineIndex, SOLID_ORD_GET_BODY_USING));
        const int32_t owner = bodyUsing != nullptr ? bodyUsing(c.edgeHandle) : -1;
        // The first accepted edge fixes the engine and body that the others must match. The test
        // is on the list and not on i, because the first curves may have been skipped.
        if (edges.empty()) {
            engine = c.engineIndex;
            body = owner;
        } else if (c.engineIndex != engine || owner != body) {
            // This return comes before the engine is selected, the value remembered or the blend
            // called, so a refused selection leaves all of them as they were.
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_EDGES_OF_TWO_SOLIDS);
            return false;
        }
        edges.push_back(c.edgeHandle);
    }
    if (edges.empty()) return false;
    Kernel_Select(engine);
    SolidRecord solid;
    double scale = 1.0;
    // The owner found from the edges serves as the solid's ID here. The scale stays 1.0 if the
    // record cannot be read, the body is not loaded, or the engine gives a scale that is not
    // finite and positive; this also keeps the division below away from zero.
    if (ReadRecord(DBT_SOLID, body, &solid) && solid.bodyHandle != 0) {
        auto scaleOf = reinterpret_cast<SolidFindScaleFn>(Kernel_EngineEntry(engine, SOLID_ORD_FIND_SCALE));
        const double s = scaleOf != nullptr ? scaleOf(solid.bodyHandle, SOLID_SCALE_BODY) : 1.0;
        if (std::isfinite(s) && s > 0.0) scale = s;
    }
    // Remembered before the engine is called, so the value is kept even when the blend fails.
    s_lastBlend = value;
    EngineArray array(engine, edges);
    auto blend = reinterpret_cast<BlendFn>(Kernel_EngineEntry(engine, SOLID_ORD_BLEND_EDGES));
    // The value is divided by the body's scale before it goes to the engine: 0.5 with a scale of 2
    // is passed as 0.25. The array frees its block on either return.
    if (array.block == nullptr || blend == nullptr ||
        !blend(array.block, static_cast<int32_t>(edges.size()), value / scale, chamfer ? 1 : 0)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BLEND_FAILED);
        return false;
    }
    Display_Regenerate();
    return true;
}

bool Kernel_ShellSolid(int32_t solidId, const int32_t* surfaces, int32_t count, double thickness)
{
    SolidRecord solid;
    if (!ReadRecord(DBT_SOLID, solidId, &solid) || solid.bodyHandle == 0 || !ValidLength(thickness)) return false;
    std::vector<int32_t> faces;
    // A null surface list gives no faces. Surfaces that are not solid faces, have no handle or
    // belong to another engine are dropped, since their handles would mean nothing to the engine
    // called below.
    for (int32_t i = 0; surfaces != nullptr && i < count; ++i) {
        SurfaceRecord s;
        if (ReadRecord(DBT_SURFACE, surfaces[i], &s) && s.kind == SURF_SOLID_FACE && s.faceHandle != 0 &&
            s.engineIndex == solid.engineIndex)
            faces.push_back(s.faceHandle);
    }
    if (faces.empty()) return false;  // nothing to open: the command ends without a word
    Kernel_Select(solid.engineIndex);
    EngineArray array(solid.engineIndex, faces);
    auto hollow = reinterpret_cast<HollowFn>(Kernel_EngineEntry(solid.engineIndex, SOLID_ORD_HOLLOW_BODY));
    if (array.block == nullptr || hollow == nullptr ||
        !hollow(solid.bodyHandle, array.block, static_cast<int32_t>(faces.size()), thickness)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SHELL_FAILED);
        return false;
    }
    // Only a successful call reaches the redraw; a refused one has already returned with its
    // message.
    Display_Regenerate();
    return true;
}
