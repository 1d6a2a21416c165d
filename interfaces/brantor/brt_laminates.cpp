// The laminates of the Brantor reader: the QCSTACK and QCBLOC cards of a quadrilateral group and
// the stack each QUADC property names become plies of that property, with the bond shear
// allowable the MATLG5 cards gave its materials.
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "interfaces/brantor/brantor.h"

namespace {

constexpr int32_t BRT_MSG_TOO_MANY_PLIES = 10257;  // "Too Many Plys for QCSTAK %ld. Some Plys have been lost."
constexpr int32_t BRT_MSG_BOND_SHEAR = 10255;      // "Multiple Bond Shear Allowables for %s %ld."
constexpr double BRT_NO_ANGLE = 9.99e30;
constexpr int32_t BRT_STACK_BLOCKS = 32;
constexpr int32_t BRT_BLOCK_ANGLES = 8;
constexpr int32_t BRT_READ_PLIES = 89;

struct BrtBlock {
    int32_t material;
    double thickness;
    double angle[BRT_BLOCK_ANGLES];
};

std::map<int32_t, int32_t> g_brtLaminateKeys;                          // property ID: stack ID
std::map<int32_t, std::array<int32_t, BRT_STACK_BLOCKS>> g_brtStacks;  // stack ID: block IDs
std::map<int32_t, BrtBlock> g_brtBlocks;                               // block ID
std::map<int32_t, double> g_brtBondShear;                              // material ID: MATLG5 allowable

}  // namespace

void BrtLaminates_Reset()
{
    g_brtLaminateKeys.clear();
    g_brtStacks.clear();
    g_brtBlocks.clear();
}

void BrtBondShear_Reset() { g_brtBondShear.clear(); }

void Brt_NoteBondShear(int32_t material, double allowable) { g_brtBondShear[material] = allowable; }

void Brt_NoteLaminateStack(int32_t property, int32_t stack) { g_brtLaminateKeys[property] = stack; }

void Brt_ReadStackCard()
{
    const int32_t w[17] = {6, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
    Brt_SetFieldLayoutArray(w, 17);
    Brt_SplitFields();
    std::array<int32_t, BRT_STACK_BLOCKS> blocks{};
    for (int32_t k = 0; k < BRT_STACK_BLOCKS && 2 + k < BRT_FIELDS; ++k) blocks[k] = Brt_IntField(2 + k, 0);
    g_brtStacks[Brt_IntField(1, 0)] = blocks;
}

void Brt_ReadBlockCard()
{
    Brt_SetFieldLayout(6, 4, 4, 10, 10, 10, 10, 10, 10, 10, 10, 10);
    Brt_SplitFields();
    BrtBlock b{};
    // The material may be written as a real; one outside the ID range names no material.
    const double material = std::floor(Brt_RealField(2, 0.0) + 0.5);
    b.material = material >= ID_MIN && material <= ID_MAX ? static_cast<int32_t>(material) : 0;
    b.thickness = Brt_RealField(3, 0.0);
    for (int32_t k = 0; k < BRT_BLOCK_ANGLES; ++k) b.angle[k] = Brt_RealField(4 + k, BRT_NO_ANGLE);
    g_brtBlocks[Brt_IntField(1, 0)] = b;
}

void Brt_BuildLaminateProperties()
{
    BrtReadState& s = g_BrtRead;
    // The file numbers its stacks, not the properties of its laminates: those are made under the
    // next free numbers, and that is named.
    if (!g_brtLaminateKeys.empty())
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "%ld Laminate Property(s) made under the next free number(s), %ld to %ld: the file numbers "
                      "only its stacks",
                      static_cast<long>(g_brtLaminateKeys.size()), static_cast<long>(g_brtLaminateKeys.begin()->first),
                      static_cast<long>(g_brtLaminateKeys.rbegin()->first));
    for (const auto& [property, stackId] : g_brtLaminateKeys) {
        PropertyRecord p;
        const auto stack = g_brtStacks.find(stackId);
        if (stack == g_brtStacks.end() || !Db_Read(property, &p)) continue;
        int32_t plies = 0;
        bool full = false;
        for (int32_t blockId : stack->second) {
            const auto block = g_brtBlocks.find(blockId);
            if (blockId == 0 || block == g_brtBlocks.end()) continue;
            for (double angle : block->second.angle) {
                if (angle >= BRT_NO_ANGLE) continue;
                if (plies == BRT_READ_PLIES) {
                    full = true;
                    break;
                }
                ++plies;
                p.materialSlot[plies - 1] = block->second.material;
                p.value[8 + 2 * plies] = block->second.thickness;
                p.value[9 + 2 * plies] = angle;
            }
            if (full) break;
        }
        if (full) Msg_Print(MSGF_ERROR, BRT_MSG_TOO_MANY_PLIES, static_cast<long>(stackId));
        // The allowable of the laminate: the property's material first, then the plies'.
        double held = 0.0;
        for (int32_t k = -1; k < plies; ++k) {
            const auto b = g_brtBondShear.find(k < 0 ? p.material : p.materialSlot[k]);
            if (b == g_brtBondShear.end()) continue;
            if (b->second != 0.0 && held != 0.0 && b->second != held) {
                Msg_Print(MSGF_ERROR, BRT_MSG_BOND_SHEAR, Shell_EntityTypeName(DBT_PROPERTY),
                          static_cast<long>(property));
                break;
            }
            held = b->second;
        }
        p.value[2] = held;
        if (!Db_Write(property, &p)) {
            s.ok = 0;
            break;
        }
    }
    BrtLaminates_Reset();
}
