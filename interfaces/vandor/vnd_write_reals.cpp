// Real-constant sets of a Vandor command file (RCONST): which set an element uses, the variant
// sets that material angles, beam end offsets and releases need (numbered from property IDs no
// property uses), and the cards of each property type, written once per set.
#include <cmath>
#include <cstdio>
#include <array>
#include <map>
#include <set>
#include <utility>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/material_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "entities/properties/prop_store.h"
#include "interfaces/ansys/ansys_writer.h"
#include "interfaces/vandor/vnd_write_internal.h"

namespace {

// The per-pass tables: kept for one element pass and cleared before and after it.
struct VndRealTables {
    std::map<int32_t, std::pair<double, int32_t>> angleVariants;  // set -> (angle, property)
    // Filled once per property, by the first element that uses it; later elements are compared
    // with these offsets and not with each other's.
    std::map<int32_t, std::array<double, 6>> beamOffsets;         // property -> first offsets
    std::map<int32_t, std::pair<int32_t, int32_t>> releaseMasks;  // set -> (end A, end B)
    std::set<int32_t> written;                                    // sets whose cards are written
};
// Vnd_WriteRealConstants() decides from these tables whether an element can use the property's own
// set. Left uncleared, the sets of an earlier pass would count as written and the next pass would
// lack their cards.
VndRealTables g_vndReals;

const char* VndPropName() { return Shell_EntityTypeName(DBT_PROPERTY); }

void VndNonstructuralMass(long set) { Msg_Print(MSGF_ERROR, MSG_NSM_SKIPPED, VndPropName(), set); }

int32_t VndBit(int32_t mask, int32_t k) { return (mask >> k) & 1; }

// "%i%i%i%i%i%i" of a release mask, bit 0 first.
void VndMaskText(int32_t mask, char out[7])
{
    // Mask 5 has bits 0 and 2 set and gives "101000"; bits above 5 are ignored.
    for (int32_t k = 0; k < 6; ++k) out[k] = static_cast<char>('0' + VndBit(mask, k));
    out[6] = '\0';
}

// A material that can't be read counts as isotropic, so plates then draw no warning and solids
// write no cards; *readable tells the two cases apart.
bool VndMaterialIsotropic(int32_t materialId, bool* readable)
{
    MaterialRecord m;
    int32_t at = materialId;
    *readable = materialId > 0 && Db_Read(at, &m);
    return !*readable || m.matlType == MATL_ISOTROPIC;
}

void VndBarCards(const char* prefix, long set, const PropertyRecord& p)
{
    VndWriteOptions* o = VndActiveWriter;
    const double* v = p.value;
    const double sy = v[0] != 0.0 ? v[5] / v[0] : 0.0, sz = v[0] != 0.0 ? v[6] / v[0] : 0.0;
    if (v[7] != 0.0) VndNonstructuralMass(set);
    double zMaxA, zMinA, yMinA, yMaxA, zMaxB, zMinB, yMinB, yMaxB;
    Ans_GetBeamFiberDistances(&p, 0, &zMaxA, &zMinA, &yMinA, &yMaxA, &zMaxB, &zMinB, &yMinB, &yMaxB);
    // The card takes one full depth per direction, so the farther fibre distance is doubled: -2
    // and 3 give 6, which keeps the extreme fibre within the depth even when the section isn't
    // symmetric.
    const double depthYA = 2.0 * std::max(std::fabs(yMinA), std::fabs(yMaxA));
    const double depthZA = 2.0 * std::max(std::fabs(zMinA), std::fabs(zMaxA));
    const double depthYB = 2.0 * std::max(std::fabs(yMinB), std::fabs(yMaxB));
    const double depthZB = 2.0 * std::max(std::fabs(zMinB), std::fabs(zMaxB));
    char maskA[7], maskB[7];
    VndMaskText(o->releaseMaskA, maskA);
    VndMaskText(o->releaseMaskB, maskB);
    const bool neutral = v[16] != 0.0 || v[17] != 0.0 || v[36] != 0.0 || v[37] != 0.0;
    // This layout pairs each value of end A with the one 20 places on for end B. The writer's beam
    // offsets aren't on these cards, which is why Vnd_WriteRealConstants() makes no offset
    // variants for this case.
    if (p.propType == ELEM_BEAM && p.optionA != 0) {
        if (neutral) Msg_Print(MSGF_ERROR, VND_MSG_NEUTRAL_AXIS, VndPropName(), set);
        OutFile_Printf("%s%ld,1,6,%s,%s,%s,%s,%s,%s\n", prefix, set, Vnd_Real(v[0]), Vnd_Real(v[20]), Vnd_Real(v[2]),
                       Vnd_Real(v[22]), Vnd_Real(v[1]), Vnd_Real(v[21]));
        OutFile_Printf("%s%ld,7,6,%s,%s,%s,%s,%s,%s\n", prefix, set, Vnd_Real(depthYA), Vnd_Real(depthYB),
                       Vnd_Real(depthZA), Vnd_Real(depthZB), maskA, maskB);
        OutFile_Printf("%s%ld,15,2,%s,%s\n", prefix, set, Vnd_Real(sy), Vnd_Real(sz));
        return;
    }
    OutFile_Printf("%s%ld,1,7,%s,%s,%s,%s,%s,%s,%s\n", prefix, set, Vnd_Real(v[0]), Vnd_Real(v[2]), Vnd_Real(v[1]),
                   Vnd_Real(depthYA), Vnd_Real(depthZA), maskA, maskB);
    OutFile_Printf("%s%ld,8,3,%s,%s,%s\n", prefix, set, Vnd_Real(v[4]), Vnd_Real(sy), Vnd_Real(sz));
    bool offsets = neutral;
    for (double d : o->beamOffsets) offsets = offsets || d != 0.0;
    const double* b = o->beamOffsets;
    // Positions 15 to 20 alternate between end A and end B. The neutral-axis values are added to
    // the beam offsets here and written again, with the opposite sign, from position 21: v[16] =
    // 0.2 and b[1] = 0.5 give 0.7 at position 17 and -0.2 at position 21.
    if (offsets)
        OutFile_Printf("%s%ld,15,6,%s,%s,%s,%s,%s,%s\n", prefix, set, Vnd_Real(b[0]), Vnd_Real(b[3]),
                       Vnd_Real(v[16] + b[1]), Vnd_Real(v[36] + b[4]), Vnd_Real(v[17] + b[2]), Vnd_Real(v[37] + b[5]));
    if (neutral)
        OutFile_Printf("%s%ld,21,4,%s,%s,%s,%s\n", prefix, set, Vnd_Real(-v[16]), Vnd_Real(-v[17]), Vnd_Real(-v[36]),
                       Vnd_Real(-v[37]));
    OutFile_Printf("%s%ld,25,3,%s,%s,%s\n", prefix, set, Vnd_Real(std::min(yMinA, yMaxA)),
                   Vnd_Real(std::min(zMinA, zMaxA)), Vnd_Real(v[3]));
}

void VndLaminateCards(const char* prefix, long set, const PropertyRecord& p)
{
    VndWriteOptions* o = VndActiveWriter;
    if (p.value[1] != 0.0) VndNonstructuralMass(set);
    if (p.optionB) Msg_Print(MSGF_ERROR, MSG_SYMMETRIC_LAMINATE, VndPropName(), set);
    // The first laminate settles the failure theory. A later one with another theory is reported,
    // but its cards are still written.
    if (o->firstLaminate) {
        o->failureTheory = p.optionA;
        o->firstLaminate = 0;
    } else if (p.optionA != o->failureTheory) {
        Msg_Print(MSGF_ERROR, VND_MSG_SECOND_THEORY, VndPropName(), set);
    }
    OutFile_Printf("%s%ld,1,1,%s\n", prefix, set, Vnd_Real(p.value[0] + Prop_LaminateThickness(p)));
    // Ply i fills positions 3i to 3i + 2; a ply 0 takes the first place and the others move up.
    const int32_t shift = Prop_PlyShift(p);
    // With a shift of 0, ply 1 starts at position 3; with a shift of 1, ply 0 starts there and ply
    // 1 at position 6. An absent ply is skipped without closing the gap, so the others keep their
    // places.
    for (int32_t i = 0; i <= PROP_LAST_PLY; ++i) {
        PropPly ply;
        if (!Prop_Ply(p, i, &ply)) continue;
        const double angle = ply.angle + (o->materialAngleGiven ? o->materialAngle : 0.0);
        OutFile_Printf("%s%ld,%i,3,%s,%ld,%s\n", prefix, set, static_cast<int>(3 * (i + shift)),
                       Vnd_Real(ply.thickness), static_cast<long>(ply.material), Vnd_Real(angle));
    }
}

// Expands the property's 6 by 6 matrix K into the upper triangle, row by row, of the 12 by 12
// matrix [K, -K; -K, K]. That is 12 * 13 / 2 = 78 values, on 13 cards of six.
void VndStiffnessCards(const char* prefix, long set, const PropertyRecord& p)
{
    auto k = [&](int32_t r, int32_t c) { return p.value[6 * (r - 1) + c - 1]; };
    int32_t position = 1, onCard = 0;
    for (int32_t i = 1; i <= 12; ++i)
        for (int32_t j = i; j <= 12; ++j) {
            // Folds both indices back into 1 to 6 and reads K's upper triangle only. For i = 2, j
            // = 7 the folded pair is (2,1), read as k(1,2), which is value[1], and written with a
            // minus sign.
            const int32_t a = i > 6 ? i - 6 : i, b = j > 6 ? j - 6 : j;
            double value = k(std::min(a, b), std::max(a, b));
            if (i <= 6 && j > 6) value = -value;
            if (onCard == 0) {
                if (position == 1) OutFile_Printf("%s%ld,1,6", prefix, set);
                else OutFile_Printf("%s%ld,%i,6", prefix, set, static_cast<int>(position));
            }
            OutFile_Printf(",%s", Vnd_Real(value));
            ++position;
            // position has already moved on: after the 78th value it is 79, so the last card is
            // ended by the newline after the loops and not twice.
            if (++onCard == 6 && position <= 78) {
                OutFile_Printf("\n");
                onCard = 0;
            }
        }
    OutFile_Printf("\n");
}

// The cards of a property type; false for the refused mass element.
bool VndWriteCards(const PropertyRecord& p, long set, int32_t elementId)
{
    VndWriteOptions* o = VndActiveWriter;
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "RCONST,%i,", static_cast<int>(o->currentGroup));
    const double* v = p.value;
    switch (p.propType) {
    case ELEM_ROD:
        OutFile_Printf("%s%ld,1,1,%s\n", prefix, set, Vnd_Real(v[0]));
        if (v[7] != 0.0) VndNonstructuralMass(set);
        return true;
    case ELEM_TUBE:
        if (v[7] != 0.0) VndNonstructuralMass(set);
        OutFile_Printf("%s%ld,1,2,%s,%s\n", prefix, set, Vnd_Real(v[0]), Vnd_Real((v[0] - v[1]) / 2.0));
        return true;
    case ELEM_CURVED_TUBE:
        if (v[7] != 0.0) VndNonstructuralMass(set);
        OutFile_Printf("%s%ld,1,4,%s,%s,%s,%s\n", prefix, set, Vnd_Real(v[0]), Vnd_Real((v[0] - v[1]) / 2.0),
                       Vnd_Real(0.0), Vnd_Real(v[17]));
        return true;
    case ELEM_SPRING: OutFile_Printf("%s%ld,1,2,%s,%s\n", prefix, set, Vnd_Real(v[0]), Vnd_Real(v[0])); return true;
    case ELEM_SHEAR:
    case ELEM_SHEAR_PARABOLIC:
    case ELEM_MEMBRANE:
    case ELEM_MEMBRANE_PARABOLIC:
    case ELEM_PLATE:
    case ELEM_PLATE_PARABOLIC: {
        bool readable = false;
        if (!VndMaterialIsotropic(p.material, &readable))
            Msg_Print(MSGF_WARNING, VND_MSG_NONISOTROPIC_PLATE, Shell_EntityTypeName(DBT_MATERIAL),
                      static_cast<long>(p.material));
        if (v[7] != 0.0) VndNonstructuralMass(set);
        OutFile_Printf("%s%ld,1,1,%s\n", prefix, set, Vnd_Real(v[0]));
        return true;
    }
    case ELEM_PLANE_STRAIN:
    case ELEM_PLANE_STRAIN_PARABOLIC:
        if (v[7] != 0.0) VndNonstructuralMass(set);
        OutFile_Printf("%s%ld,1,%i,%s", prefix, set, o->materialAngleGiven ? 2 : 1, Vnd_Real(v[0]));
        if (o->materialAngleGiven) OutFile_Printf(",%s", Vnd_Real(o->materialAngle));
        OutFile_Printf("\n");
        return true;
    case ELEM_AXISYMMETRIC:
    case ELEM_AXISYMMETRIC_PARABOLIC:
        // Position 2 is written alone, so without an angle the set gets its title comment and no
        // card.
        if (o->materialAngleGiven) OutFile_Printf("%s%ld,2,1,%s\n", prefix, set, Vnd_Real(o->materialAngle));
        return true;
    case ELEM_LAMINATE:
    case ELEM_LAMINATE_PARABOLIC: VndLaminateCards(prefix, set, p); return true;
    case ELEM_BAR:
    case ELEM_BEAM: VndBarCards(prefix, set, p); return true;
    case ELEM_SOLID:
    case ELEM_SOLID_PARABOLIC: {
        bool readable = false;
        if (!VndMaterialIsotropic(p.material, &readable)) {
            OutFile_Printf("%s%ld,1,6,%s,%s,%s,%s,%s,%s\n", prefix, set, Vnd_Real(0), Vnd_Real(0), Vnd_Real(0),
                           Vnd_Real(1), Vnd_Real(0), Vnd_Real(0));
            OutFile_Printf("%s%ld,7,3,%s,%s,%s\n", prefix, set, Vnd_Real(0), Vnd_Real(1), Vnd_Real(0));
        }
        return true;
    }
    case ELEM_MASS:
        if (p.csys < 3) {
            OutFile_Printf("%s%ld,1,6,%s,%s,%s,%s,%s,%s\n", prefix, set, Vnd_Real(v[7]), Vnd_Real(v[11]),
                           Vnd_Real(v[12]), Vnd_Real(v[1]), Vnd_Real(v[3]), Vnd_Real(v[6]));
            return true;
        }
        Msg_Print(MSGF_ERROR, VND_MSG_MASS_NOT_GLOBAL, static_cast<long>(elementId));
        return false;
    case ELEM_STIFFNESS_MATRIX: VndStiffnessCards(prefix, set, p); return true;
    default: return true;
    }
}

// A range test over the enumerators: a type given a value between these two joins the angle
// variants with no change here.
bool VndAngleType(int32_t t) { return t >= ELEM_PLANE_STRAIN && t <= ELEM_AXISYMMETRIC_PARABOLIC; }

bool VndHasAngleVariant(int32_t set) { return g_vndReals.angleVariants.count(set) != 0; }

int32_t VndAllocate()
{
    VndWriteOptions* o = VndActiveWriter;
    o->lastAllocatedRc = Vnd_NextFreePropertyId(o->lastAllocatedRc);
    o->newRcAllocated = 1;
    return o->lastAllocatedRc;
}

}  // namespace

void Vnd_ClearRealTables() { g_vndReals = VndRealTables{}; }

// Picks the element's set in three steps, angle, offsets and releases, and writes its cards unless
// they are written already. The set is a nonzero *reusedSet, else lastAllocatedRc when
// newRcAllocated is 1, else the property's own ID. False means an unreadable property or a refused
// mass.
bool Vnd_WriteRealConstants(int32_t propertyId, int32_t elementId, int32_t* reusedSet)
{
    VndWriteOptions* o = VndActiveWriter;
    *reusedSet = 0;
    PropertyRecord p;
    if (!Vnd_ReadProperty(propertyId, &p)) return false;
    o->newRcAllocated = 0;
    int32_t set = propertyId;
    const int32_t type = p.propType;
    if (o->currentEcs != -1 && type != ELEM_SOLID && type != ELEM_SOLID_PARABOLIC) {
        OutFile_Printf("ACTSET ECS -1\n");
        o->currentEcs = -1;
    }
    // Once the property has an entry, an element without a given angle must pass through here too,
    // since the property's own set may hold another angle.
    if (VndAngleType(type) && (o->materialAngleGiven || VndHasAngleVariant(propertyId))) {
        if (VndHasAngleVariant(propertyId)) {
            // Say property 5 was first met at angle 0 and holds set 5. An element at 30 finds no
            // match and gets a new set, entered as (30, 5); the next one at 30 finds that entry
            // and returns its number, with no cards to write.
            for (const auto& [number, variant] : g_vndReals.angleVariants)
                if (std::fabs(variant.first - o->materialAngle) <= 1e-8 && variant.second == propertyId) {
                    *reusedSet = number;
                    return true;
                }
            set = VndAllocate();
        }
        g_vndReals.angleVariants[set] = {o->materialAngle, propertyId};
    }
    if (type == ELEM_BAR || (type == ELEM_BEAM && p.optionA == 0)) {
        auto it = g_vndReals.beamOffsets.find(propertyId);
        if (it != g_vndReals.beamOffsets.end()) {
            bool differs = false;
            // The property's own set holds the first element's offsets. One component that differs
            // by more than 1e-15 is enough for a new set, so computed offsets must come out
            // practically identical to share it.
            for (int32_t k = 0; k < 6; ++k) differs = differs || std::fabs(it->second[k] - o->beamOffsets[k]) > 1e-15;
            if (differs) set = VndAllocate();
        } else {
            std::array<double, 6> first;
            for (int32_t k = 0; k < 6; ++k) first[k] = o->beamOffsets[k];
            g_vndReals.beamOffsets[propertyId] = first;
        }
    }
    if (type == ELEM_BAR || type == ELEM_BEAM) {
        // Looked up with the number the offset step left. Equal masks mean that this set already
        // has its cards, hence the early return; other masks need a fresh number, because both are
        // written on the set's cards.
        auto it = g_vndReals.releaseMasks.find(set);
        if (it != g_vndReals.releaseMasks.end()) {
            if (it->second.first == o->releaseMaskA && it->second.second == o->releaseMaskB) return true;
            set = VndAllocate();
        }
        g_vndReals.releaseMasks[set] = {o->releaseMaskA, o->releaseMaskB};
    }
    if (g_vndReals.written.count(set) != 0) return true;
    g_vndReals.written.insert(set);
    // Enters the angle of a set written without a given one, so that a later element at another
    // angle is compared with it. Without the entry that element would take the property's own set,
    // find it written and lose its angle.
    if (VndAngleType(type) && !VndHasAngleVariant(set)) g_vndReals.angleVariants[set] = {o->materialAngle, set};
    char title[27];
    std::snprintf(title, sizeof title, "%.25s", p.title);
    Vnd_WriteTitleComment(DBT_PROPERTY, set, title);
    return VndWriteCards(p, set, elementId);
}
