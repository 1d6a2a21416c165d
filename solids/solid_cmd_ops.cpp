// Booleans of solids: Add unites the solids that touch, Remove and Common apply each tool to one
// base solid; and the add-material switch of extrude and revolve.
#include <vector>

#include "core/db/db.h"
#include "core/display.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/solid_record.h"
#include "engines/common/solid_engine.h"
#include "core/group_codes.h"
#include "solids/binding/engine_binding.h"
#include "solids/selection_args.h"
#include "solids/solid_cmd.h"
#include "solids/solid_messages.h"

namespace {

// Runs Booleans between solids by turning each id into its body handle and engine and calling that
// engine. Only bodies of the same engine are paired, and the result stays in the first body of the
// pair. Add merges a whole list, while Remove and Common work through the tools against one base.
// The add-material switch is separate state that the extrude command reads when it does not make a
// new solid.
enum : int32_t {
    MSG_WILL_ADD = 10978,
    MSG_WILL_REMOVE = 10979,
};

typedef bool (*BooleanFn)(int32_t, int32_t, int32_t);
typedef bool (*PairFn)(int32_t, int32_t);

bool s_addMaterial = true;

struct Body {
    int32_t solid;
    int32_t handle;
    int32_t engine;
};

// Leaves *b untouched on failure. The Remove and Common loop relies on this when it reads the
// target again.
bool BodyOf(int32_t solid, Body* b)
{
    SolidRecord r;
    int32_t key = solid;
    if (Id_IsNone(solid) || !Db_Read(key, &r)) return false;
    if (r.bodyHandle == 0) return false;
    *b = {solid, r.bodyHandle, r.engineIndex};
    return true;
}

// Both handles go to the target's engine, so callers must first make sure that the tool belongs to
// it.
bool Combine(const Body& target, const Body& tool, int32_t operation)
{
    Kernel_Select(target.engine);
    auto op = reinterpret_cast<BooleanFn>(Kernel_EngineEntry(target.engine, SOLID_ORD_BOOLEAN));
    return op != nullptr && op(target.handle, tool.handle, operation);
}

bool Touch(const Body& a, const Body& b)
{
    auto clash = reinterpret_cast<PairFn>(Kernel_EngineEntry(a.engine, SOLID_ORD_CHECK_BODY_BODY_INTERSECTION));
    // An engine without this entry reports no contact, so in a longer list its solids stay apart.
    return clash != nullptr && clash(a.handle, b.handle);
}

bool AddSolids(std::vector<Body> list)
{
    bool changed = false;
    // Exactly two solids are united without the contact test.
    if (list.size() == 2) {
        if (list[0].engine == list[1].engine && list[0].handle != list[1].handle)
            changed = Combine(list[0], list[1], SOLID_OP_ADD);
        return changed;
    }
    // The first solid absorbs whatever it touches and is tried again until a pass adds nothing,
    // then leaves the list. With A, C, B where only B touches both, the first pass unites B and
    // the second finds that the grown A now reaches C. Each pass removes at least one entry, so
    // the loop ends.
    while (list.size() > 1) {
        bool united = false;
        Body& first = list[0];
        // No step after an erase, because the next solid slides into place i. Erasing behind the
        // first element keeps the reference to it valid.
        for (size_t i = 1; i < list.size();) {
            if (list[i].engine == first.engine && list[i].handle != first.handle && Touch(first, list[i]) &&
                Combine(first, list[i], SOLID_OP_ADD)) {
                united = changed = true;
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        if (!united) list.erase(list.begin());
    }
    return changed;
}

}  // namespace

bool Kernel_BooleanSolids(int32_t operation, int32_t base, const int32_t* tools, int32_t count)
{
    if (tools == nullptr || count <= 0) return false;
    bool changed = false;
    if (operation == SOLID_OP_ADD) {
        std::vector<Body> list;
        for (int32_t i = 0; i < count; ++i) {
            Body b;
            if (BodyOf(tools[i], &b)) list.push_back(b);
        }
        changed = AddSolids(list);
    } else if (operation == SOLID_OP_REMOVE || operation == SOLID_OP_COMMON) {
        Body target;
        if (!BodyOf(base, &target)) return false;
        for (int32_t i = 0; i < count; ++i) {
            Body tool;
            // Tools that cannot be read, belong to another engine or are the base itself are
            // passed over silently; a failed Boolean prints a message and the loop goes on.
            if (!BodyOf(tools[i], &tool) || tool.engine != target.engine || tool.solid == target.solid) continue;
            if (Combine(target, tool, operation)) changed = true;
            else Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BOOLEAN_FAILED);
            // The target keeps its handle through a Boolean; read it again in case it did not.
            BodyOf(base, &target);
        }
    }
    if (changed) Display_Regenerate();
    return changed;
}

bool Kernel_AddMaterial() { return s_addMaterial; }

void Kernel_ToggleRemoveMaterial()
{
    s_addMaterial = !s_addMaterial;
    Msg_Print(MSGF_HILITE, s_addMaterial ? MSG_WILL_ADD : MSG_WILL_REMOVE);
}
