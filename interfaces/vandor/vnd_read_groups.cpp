// The Vandor reader's element groups (EGROUP), real constants (RCONST, read in the first pass),
// the element type of a group, and the properties that elements choose or create from the
// active group, real-constant set and material.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "interfaces/vandor/vandor_reader.h"
#include "interfaces/vandor/vnd_read_internal.h"

namespace {

// Pairs a group name with a kind. Vnd_GroupKind compares the name exactly, so a spelling that is
// not in the table gives VND_GK_NONE.
struct VndGroupName {
    const char* name;
    int32_t kind;
};
// Several names may share one kind: SHELL4T is read as SHELL4 and TETRA4R as TETRA4, so later code
// cannot tell them apart.
const VndGroupName VND_GROUP_NAMES[] = {
    {"TRUSS3D", VND_GK_TRUSS},   {"BEAM3D", VND_GK_BEAM},     {"PIPE", VND_GK_PIPE},       {"SPRING", VND_GK_SPRING},
    {"SHELL4", VND_GK_SHELL4},   {"SHELL4T", VND_GK_SHELL4},  {"SHELL9", VND_GK_SHELL9},   {"PLANE2D", VND_GK_PLANE2D},
    {"TRIANG", VND_GK_TRIANG},   {"SHELL4L", VND_GK_SHELL4L}, {"SHELL9L", VND_GK_SHELL9L}, {"SOLID", VND_GK_SOLID},
    {"TETRA4", VND_GK_TETRA4},   {"TETRA4R", VND_GK_TETRA4},  {"TETRA10", VND_GK_TETRA10}, {"MASS", VND_GK_MASS},
    {"GENSTIF", VND_GK_GENSTIF}, {"ELBOW", VND_GK_ELBOW},     {"SHELL3", VND_GK_SHELL3},   {"SHELL3T", VND_GK_SHELL3},
    {"SHELL3L", VND_GK_SHELL3L},
};

// The ply loop of Vnd_BuildProperty runs to this bound. Ply 90 writes value[188], value[189] and
// materialSlot[89], so a larger bound needs larger arrays in PropertyRecord.
constexpr int32_t VND_MAX_PLIES = 90;

// Puts the block in the upper 32 bits and the set in the lower 32: block 2 of set 5 becomes
// 0x200000005. The set goes through uint32_t because the sign bits of a negative number would
// otherwise overwrite the block.
int64_t VndRealKey(int32_t block, int32_t set)
{
    return (static_cast<int64_t>(block) << 32) | static_cast<uint32_t>(set);
}

// For these types Vnd_BuildProperty does not fill in the material, and Vnd_ChooseProperty does not
// let a different material rule out reuse. Both must keep using the same list.
bool VndTypeWithoutMaterial(int32_t t)
{
    switch (t) {
    case ELEM_LINK:
    case ELEM_SPRING:
    case ELEM_DOF_SPRING:
    case ELEM_GAP:
    case ELEM_PLOT_ONLY:
    case ELEM_MASS:
    case ELEM_MASS_MATRIX:
    case ELEM_RIGID:
    case ELEM_STIFFNESS_MATRIX:
    case ELEM_PLOT_PLANAR:
    case ELEM_SLIDE_LINE:
    case ELEM_CONTACT_PAIR: return true;
    default: return false;
    }
}

bool VndIsSolid(int32_t t) { return t == ELEM_SOLID || t == ELEM_SOLID_PARABOLIC; }

// The stiffness matrix: the upper triangle of a 12 by 12 matrix row by row in the real constants.
double VndStiffEntry(int32_t set, int32_t i, int32_t j)
{
    // The matrix is symmetric, so an entry below the diagonal is looked up at its mirror position
    // above it.
    if (i > j) {
        const int32_t k = i;
        i = j;
        j = k;
    }
    // Indices count from 1 and row i holds 13 - i entries. Entry (1,1) is constant 1, (2,2) is 12
    // - 0 + 0 + 1 = 13, (3,3) is 24 - 1 + 0 + 1 = 24, and (12,12) is 132 - 55 + 0 + 1 = 78, the
    // last one.
    return Vnd_RealConstant(set, 12 * (i - 1) - (i - 1) * (i - 2) / 2 + j - i + 1);
}

// The property keeps just the upper left 6 by 6 block, so the other blocks must follow from it.
// With A for that block, the tests ask for -A in the upper right and A in the lower right. The
// comparisons are exact, with no tolerance. A set without constants reads as zeros and passes.
bool VndStiffnessConforms(int32_t r)
{
    for (int32_t i = 1; i <= 6; ++i)
        for (int32_t j = i; j <= 6; ++j)
            if (VndStiffEntry(r, i, j + 6) != -VndStiffEntry(r, i, j)) return false;
    // The first loop covers the upper right block on and above its diagonal; this one ties the
    // entries below the diagonal to those above, which makes the block symmetric.
    for (int32_t j = 2; j <= 6; ++j)
        for (int32_t i = 1; i < j; ++i)
            if (VndStiffEntry(r, i, j + 6) != VndStiffEntry(r, j, i + 6)) return false;
    for (int32_t i = 1; i <= 6; ++i)
        for (int32_t j = i; j <= 6; ++j)
            if (VndStiffEntry(r, i + 6, j + 6) != VndStiffEntry(r, i, j)) return false;
    return true;
}

// Whether property id is one the model had before the read and equals, but for its counters, the
// one that type t makes from the active set and material: reading a file again then takes the
// properties its first reading made, at the same IDs.
bool VndMadeBefore(int32_t id, int32_t t)
{
    const VndModelReaderState* s = Vnd_State();
    PropertyRecord p, built;
    // An ID that was not in the model before the read fails here, even if this read has since made
    // a property there.
    if (s->propertiesBefore.count(id) == 0 || !Db_Read(id, &p)) return false;
    Vnd_BuildProperty(s->activeRc, s->activeMaterial, t, &built);
    // The counters are copied from the stored record so that they cannot make the byte comparison
    // below fail.
    std::memcpy(built.refCount, p.refCount, sizeof built.refCount);
    // A linear solid's property serves the parabolic solids of the set too.
    if (VndIsSolid(built.propType) && VndIsSolid(p.propType)) built.propType = p.propType;
    return std::memcmp(&built, &p, sizeof p) == 0;
}

// Tells whether a real-constant set claims this number. A set counts once a line has touched one
// of its positions 1 to 6; a set given from position 7 on does not.
bool VndHasFirstBlock(int32_t set) { return Vnd_State()->reals.count(VndRealKey(1, set)) != 0; }

}  // namespace

int32_t Vnd_GroupKind(const char* name)
{
    for (const VndGroupName& g : VND_GROUP_NAMES)
        if (std::strcmp(g.name, name) == 0) return g.kind;
    return VND_GK_NONE;
}

// Returns null for a number no EGROUP line defined. The pointer leads into the map itself, so a
// later EGROUP line with the same number changes what it shows.
const VndGroupEntry* Vnd_Group(int32_t group)
{
    const VndModelReaderState* s = Vnd_State();
    auto it = s->groups.find(group);
    return it == s->groups.end() ? nullptr : &it->second;
}

void Vnd_ReadElementGroup()
{
    VndModelReaderState* s = Vnd_State();
    const int32_t number = Vnd_FieldInt(1, 0);
    VndGroupEntry g{};
    g.kind = Vnd_GroupKind(Vnd_Field(2));
    for (int32_t i = 0; i < 3; ++i) g.option[i] = Vnd_FieldInt(3 + i, 0);
    // A group given again replaces the earlier entry as a whole, options included.
    s->groups[number] = g;
}

// Stores count values, starting at position first, for one set; the values begin at field 5.
// Without a set number the line belongs to the active set.
void Vnd_ReadRealConstants()
{
    VndModelReaderState* s = Vnd_State();
    const int32_t set = Vnd_FieldInt(2, s->activeRc);
    const int32_t first = Vnd_FieldInt(3, 0);
    const int32_t count = Vnd_FieldInt(4, 1);
    if (Id_IsNone(set)) {
        s->ok = 0;  // no record can stand under this set number
        return;
    }
    // The sum is formed in 64 bits so that first + i below cannot overflow. A count of 0 is
    // accepted and stores nothing.
    if (first < 1 || count < 0 || static_cast<int64_t>(first) + count > 0x7fffffffLL) {
        Vnd_SkipLine(true);
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const int32_t p = first + i;
        // Positions count from 1 in blocks of six: position 8 lands in block 2 at index 1. The map
        // makes a missing block filled with zeros, even when the field turns out to be empty.
        std::array<double, 6>& block = s->reals[VndRealKey((p - 1) / 6 + 1, set)];
        // An empty field leaves the position as it was, so a later line can change some constants
        // of a set and keep the others.
        if (!Vnd_FieldEmpty(5 + i)) block[(p - 1) % 6] = Vnd_FieldReal(5 + i, 0.0);
    }
    // A property of the set's number that the model held before is kept: the set's elements take
    // a property of a free ID instead (see Vnd_ChooseProperty).
}

// Reads back what Vnd_ReadRealConstants stored, with the same split into blocks. A position or set
// that was never given reads as 0.0, so callers need no check of their own but cannot tell a
// missing constant from a zero.
double Vnd_RealConstant(int32_t set, int32_t position)
{
    if (position < 1) return 0.0;
    const VndModelReaderState* s = Vnd_State();
    auto it = s->reals.find(VndRealKey((position - 1) / 6 + 1, set));
    return it == s->reals.end() ? 0.0 : it->second[(position - 1) % 6];
}

// Picks the element type from the group's kind and, for some kinds, one of its options. An
// undefined group, an unknown name or an unhandled plane option gives -1.
int32_t Vnd_GroupElementType(int32_t group)
{
    VndModelReaderState* s = Vnd_State();
    const VndGroupEntry* g = Vnd_Group(group);
    if (g == nullptr) return -1;
    switch (g->kind) {
    case VND_GK_TRUSS: return ELEM_ROD;
    case VND_GK_BEAM: return ELEM_BEAM;
    case VND_GK_PIPE: return ELEM_TUBE;
    case VND_GK_SPRING: return ELEM_SPRING;
    case VND_GK_SHELL4:
    case VND_GK_SHELL3:
        if (g->option[1] == 2) return ELEM_SHEAR;
        if (g->option[1] == 1) return ELEM_MEMBRANE;
        return ELEM_PLATE;
    case VND_GK_SHELL9: return ELEM_PLATE_PARABOLIC;
    case VND_GK_PLANE2D:
    case VND_GK_TRIANG:
        if (g->option[2] == 2) return ELEM_PLANE_STRAIN;
        if (g->option[2] == 1) return ELEM_AXISYMMETRIC;
        if (g->option[2] == 0) {
            // The flag is cleared with the first warning, so later groups of this sort do not
            // repeat it until something sets the flag again.
            if (s->planeStressPending) {
                Msg_Print(MSGF_WARNING, VND_MSG_PLANE_STRESS);
                s->planeStressPending = 0;
            }
            return ELEM_PLANE_STRAIN;
        }
        return -1;
    case VND_GK_SHELL4L:
    case VND_GK_SHELL3L:
        // The ply count sits in option[1] here but in option[2] for SHELL9L. Too many plies bring
        // a message, yet the type is still returned; Vnd_BuildProperty reads no ply past the
        // limit.
        if (g->option[1] > VND_MAX_PLIES) Msg_Print(MSGF_ERROR, VND_MSG_TOO_MANY_PLIES, 1L * group);
        return ELEM_LAMINATE;
    case VND_GK_SHELL9L:
        if (g->option[2] > VND_MAX_PLIES) Msg_Print(MSGF_ERROR, VND_MSG_TOO_MANY_PLIES, 1L * group);
        return ELEM_LAMINATE_PARABOLIC;
    case VND_GK_SOLID:
    case VND_GK_TETRA4: return ELEM_SOLID;
    case VND_GK_TETRA10: return ELEM_SOLID_PARABOLIC;
    case VND_GK_MASS: return ELEM_MASS;
    case VND_GK_GENSTIF: return ELEM_STIFFNESS_MATRIX;
    case VND_GK_ELBOW: return ELEM_CURVED_TUBE;
    default: return -1;
    }
}

// Looks for a property that equals the given one except for holding the active material. It
// searches outwards by ID, up to 11 existing properties on each side, the lower side first. From 5
// among 3, 4, 5 and 6 it tries 4, 6, then 3. It returns 0 when none matches.
int32_t Vnd_FindPropertyWithMaterial(int32_t propertyId)
{
    const VndModelReaderState* s = Vnd_State();
    PropertyRecord want;
    if (Id_IsNone(propertyId) || !Db_Read(propertyId, &want)) return 0;
    want.material = s->activeMaterial;
    int32_t down = propertyId, up = propertyId;
    bool downDone = false, upDone = false;
    for (int32_t step = 0; step < 11 && !(downDone && upDone); ++step) {
        for (int32_t side = 0; side < 2; ++side) {
            bool& done = side == 0 ? downDone : upDone;
            int32_t& at = side == 0 ? down : up;
            if (done) continue;
            at = Db_NextId(0, DBT_PROPERTY, side == 0 ? DB_SEEK_PREV : DB_SEEK_NEXT, SET_MAIN, at, 1);
            // A side that has run out of IDs stays closed while the other goes on.
            if (Id_IsNone(at)) {
                done = true;
                continue;
            }
            PropertyRecord other;
            if (Db_Read(at, &other) && std::memcmp(&other, &want, sizeof want) == 0) return at;
        }
    }
    return 0;
}

// Fills a fresh record and writes nothing to the model, which lets VndMadeBefore build one for
// comparison. Besides its arguments it depends on the active group (beams, springs) and the active
// element system (solids), so these must be current when it is called.
void Vnd_BuildProperty(int32_t r, int32_t material, int32_t t, PropertyRecord* p)
{
    const VndModelReaderState* s = Vnd_State();
    Ent_InitRecord(DBT_PROPERTY, p);
    p->propType = t;
    if (!VndTypeWithoutMaterial(t)) p->material = material;
    auto rc = [r](int32_t k) { return Vnd_RealConstant(r, k); };
    double* v = p->value;
    const VndGroupEntry* g = Vnd_Group(s->activeGroup);
    switch (t) {
    case ELEM_ROD: v[0] = rc(1); break;
    case ELEM_TUBE:
    case ELEM_CURVED_TUBE:
        v[0] = rc(1);
        // Constant 2 comes off twice: constants 10 and 1 give 10 and 8.
        v[1] = rc(1) - 2 * rc(2);
        if (t == ELEM_CURVED_TUBE) v[17] = rc(4);
        break;
    case ELEM_BEAM:
        // With option 2 the constants describe both beam ends: the second end's value stands 20
        // slots after the first's, as in v[0] and v[20].
        if (g != nullptr && g->option[0] == 2) {
            p->optionA = 1;
            v[0] = rc(1);
            v[20] = rc(2);
            v[2] = rc(3);
            v[22] = rc(4);
            v[1] = rc(5);
            v[21] = rc(6);
            v[8] = rc(7) / 2;
            v[28] = rc(8) / 2;
            v[9] = rc(9) / 2;
            v[29] = rc(10) / 2;
            v[4] = rc(13);
            v[24] = rc(14);
            // Constants 15 and 16 are factors on v[0], which therefore has to be filled before
            // these lines.
            v[5] = rc(15) * v[0];
            v[6] = rc(16) * v[0];
        } else {
            p->optionA = 0;
            v[0] = rc(1);
            v[2] = rc(2);
            v[1] = rc(3);
            v[8] = rc(4) / 2;
            v[9] = rc(5) / 2;
            v[4] = rc(8);
            v[5] = rc(9) * v[0];
            v[6] = rc(10) * v[0];
            // Constants 25 and 26 replace the halved values just set, but only when both are
            // nonzero.
            if (rc(25) != 0.0 && rc(26) != 0.0) {
                v[8] = rc(25);
                v[9] = rc(26);
            }
            v[3] = rc(27);
            v[16] = -rc(21);
            v[17] = -rc(22);
            // A zero for the second end means the same as the first: constants 21 = 2 and 23 = 0
            // give -2 in both v[16] and v[36].
            v[36] = -rc(23) != 0.0 ? -rc(23) : v[16];
            v[37] = -rc(24) != 0.0 ? -rc(24) : v[17];
        }
        break;
    case ELEM_SPRING:
        if (g != nullptr) p->optionB = g->option[0] == 0 ? 1 : 0;
        // The option decides which constant counts: option 0 sets optionB and takes constant 1,
        // other options take constant 2.
        v[0] = p->optionB ? rc(1) : rc(2);
        break;
    case ELEM_SHEAR:
    case ELEM_MEMBRANE:
    case ELEM_PLATE:
    case ELEM_PLATE_PARABOLIC:
        v[0] = rc(1);
        // The two values lie evenly about the middle: constant 1 of 4 gives -2 and 2.
        v[8] = -rc(1) / 2;
        v[9] = rc(1) / 2;
        break;
    case ELEM_LAMINATE:
    case ELEM_LAMINATE_PARABOLIC:
        v[0] = rc(1);
        // Ply k takes constants 3k to 3k + 2: ply 1 reads 3, 4 and 5 into v[10], materialSlot[0]
        // and v[11].
        for (int32_t k = 1; k <= VND_MAX_PLIES; ++k) {
            v[8 + 2 * k] = rc(3 * k);
            const double m = std::round(rc(3 * k + 1));
            // Converting a double outside the int32_t range is undefined, so such a material
            // number becomes 0, which the test below treats as no ply.
            p->materialSlot[k - 1] = m > 2147483647.0 || m < -2147483648.0 ? 0 : static_cast<int32_t>(m);
            v[9 + 2 * k] = rc(3 * k + 2);
            if (p->materialSlot[k - 1] != 0) v[0] -= v[8 + 2 * k];
        }
        break;
    case ELEM_SOLID:
    case ELEM_SOLID_PARABOLIC:
        // -1 stands for no coordinate system and is recorded through optionA. Vnd_ChooseProperty
        // tests optionA and csys in the same way, so a change here has to be made there too.
        if (s->activeEcs > -1) {
            p->csys = s->activeEcs;
            p->optionA = 0;
        } else {
            p->optionA = 1;
        }
        break;
    case ELEM_MASS:
        v[7] = rc(1);
        v[11] = rc(2);
        v[12] = rc(3);
        v[1] = rc(4);
        v[3] = rc(5);
        v[6] = rc(6);
        break;
    case ELEM_STIFFNESS_MATRIX:
        for (int32_t i = 1; i <= 6; ++i)
            for (int32_t j = i; j <= 6; ++j) v[6 * (i - 1) + (j - 1)] = VndStiffEntry(r, i, j);
        break;
    default: break;
    }
}

// Makes the property at the given ID unless one stands there already; that case is no failure and
// leaves record and counter untouched. A stiffness matrix of the wrong form is reported but still
// written. A missing ID or failed write clears ok.
void Vnd_CreateProperty(int32_t id, int32_t r, int32_t material, int32_t t)
{
    VndModelReaderState* s = Vnd_State();
    if (Id_IsValid(id) && Db_RecordExists(DBT_PROPERTY, SET_MAIN, id)) return;
    PropertyRecord p;
    Vnd_BuildProperty(r, material, t, &p);
    if (t == ELEM_STIFFNESS_MATRIX && !VndStiffnessConforms(r)) Msg_Print(MSGF_ERROR, VND_MSG_STIFFNESS_FORM, 1L * r);
    if (Id_IsNone(id) || !Db_Write(id, &p)) {
        s->ok = 0;
        return;
    }
    ++s->nProperties;
}

// Elements take their property from the active numbers, and the changed flags tell how much has to
// be looked at again. A property normally bears the number of its real-constant set; when that ID
// is taken by something unsuitable, a free one is used.
int32_t Vnd_ChooseProperty(int32_t t)
{
    VndModelReaderState* s = Vnd_State();
    int32_t chosen = 0;
    // With no change since the last element its property is reused without a look at the model. If
    // just the material changed, an equal property with that material is tried next; a result of 0
    // falls through to the last branch.
    if (!s->materialChanged && !s->rcChanged && !s->groupChanged && !s->ecsChanged) {
        chosen = s->currentProperty;
    } else if (s->materialChanged && !s->rcChanged && !s->groupChanged && !s->ecsChanged &&
               (chosen = Vnd_FindPropertyWithMaterial(s->currentProperty)) != 0) {
        // an equal property with the new material
    } else {
        // After a change of real constants the set's number is the wanted ID; otherwise the
        // current property is the one to test.
        const int32_t b = s->rcChanged ? s->activeRc : s->currentProperty;
        PropertyRecord p;
        if (Id_IsValid(b) && Db_Read(b, &p)) {
            // A linear and a parabolic solid hold the same values: one property serves both.
            const bool sameKind = p.propType == t || (VndIsSolid(p.propType) && VndIsSolid(t));
            bool usable = sameKind && (p.material == s->activeMaterial || VndTypeWithoutMaterial(t)) &&
                          (!VndIsSolid(t) || (p.optionA == 0 && p.csys == s->activeEcs) ||
                           (p.optionA != 0 && s->activeEcs == -1));
            // A property the model had before the read stands for this set only when it is the
            // property the set makes (the same file read again); else it is kept as it is.
            if (usable && s->propertiesBefore.count(b) != 0) usable = VndMadeBefore(b, t);
            if (usable) {
                chosen = b;
            } else {
                int32_t id = s->nextPropertyCandidate < 1 ? 1 : s->nextPropertyCandidate;
                // Numbers of real-constant sets are passed over, since their own properties may
                // still need them. With sets 1 to 3 and a foreign property at 4, the search from 1
                // stops at 5. A property that an earlier reading made for this same combination
                // also ends the search.
                while (id <= ID_MAX &&
                       (VndHasFirstBlock(id) || (Db_RecordExists(DBT_PROPERTY, SET_MAIN, id) && !VndMadeBefore(id, t))))
                    ++id;
                if (id > ID_MAX) {
                    s->ok = 0;
                    return 0;
                }
                // The ID is kept without adding 1; the next search starts on it and moves past it
                // if the property there does not fit.
                s->nextPropertyCandidate = id;
                Vnd_CreateProperty(id, s->activeRc, s->activeMaterial, t);  // kept when made before
                chosen = id;
            }
        } else {
            Vnd_CreateProperty(b, s->activeRc, s->activeMaterial, t);
            chosen = b;
        }
    }
    if (!s->ok) return 0;
    s->currentProperty = chosen;
    // The flags are cleared only after success, so the following elements take the short way until
    // an active number changes again.
    s->materialChanged = s->rcChanged = s->groupChanged = s->ecsChanged = 0;
    return chosen;
}
