// The prep7 reader's real constants (R, RMORE, RMODIF, RLBLOCK), read in the first pass into a
// table, and the building of a property from a real constant set, a material and a model element
// type when the elements are read.
#include <algorithm>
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
#include "core/util/vec_math.h"
#include "entities/properties/prop_store.h"
#include "interfaces/ansys/ans_read_internal.h"

namespace {

constexpr int64_t ANS_REAL_KEY = 1000000;  // constants of a set: k below this

// Packs a set and a number into one key: set 12, constant 7 gives 12000007. The set is widened
// before the multiplication because 32 bits would overflow from set 2148 on. The same packing
// serves realRecords, with a record number in place of the constant.
int64_t Key(int32_t set, int32_t k) { return static_cast<int64_t>(set) * ANS_REAL_KEY + k; }

// Stores one constant and marks the record of six it lies in, so constant 7 marks record 2. A k of
// 1000000 or more is dropped because its key would belong to another set.
void SetReal(int32_t set, int32_t k, double v)
{
    AnsReaderState* s = Ans_State();
    if (k < 1 || k >= ANS_REAL_KEY) return;
    s->reals[Key(set, k)] = v;
    s->realRecords.insert(Key(set, (k - 1) / 6 + 1));
}

// A property of the model that this read did not make, under the number of a set read: kept, and
// the set's properties take free IDs.
void ReportClash(int32_t set)
{
    const AnsReaderState* s = Ans_State();
    // The pass test limits the warning to pass 0, so a set that is read again in another pass is
    // not reported twice.
    if (s->pass != 0 || Id_IsNone(set) || !Db_RecordExists(DBT_PROPERTY, SET_MAIN, set)) return;
    Msg_Print(MSGF_WARNING, ANS_MSG_PROPERTY_KEPT, Shell_EntityTypeName(DBT_PROPERTY), 1L * set, 1L * set);
}

// Values from field first on to constants start, start + 1, ...; an empty field keeps a constant.
void Modify(int32_t set, int32_t start, int32_t first, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const int32_t k = start + i;
        // A start below 1 loses its leading fields but does not shift the rest: with start 0 and
        // first 5, field 5 is passed over and field 6 goes to constant 1.
        if (k < 1) continue;
        // Missing records are made zero-filled.
        for (int32_t j = (k - 1) / 6 * 6 + 1; j <= (k - 1) / 6 * 6 + 6; ++j)
            if (!Ans_State()->reals.count(Key(set, j))) SetReal(set, j, 0.0);
        // The zero fill has to come first, and it leaves constants already present alone. Start 8
        // with one value makes 7 to 12 where missing, then sets 8. Even an empty field leaves its
        // record made and marked, so Ans_RealExists finds it.
        if (!Ans_FieldEmpty(first + i)) SetReal(set, k, Ans_FieldReal(first + i, 0.0));
    }
}

double R(int32_t set, int32_t k) { return Ans_RealValue(set, k); }

// Stress-recovery points of one end from the fibre distances (bottom and top in y and z), replaced
// by given pairs, moved by the shear-centre offsets.
void RecoveryPoints(double* points, double bottomY, double bottomZ, double topY, double topZ, const double pairs[8],
                    double offY, double offZ)
{
    // The order is top/top, bottom/top, bottom/bottom, top/bottom in y/z; pairs has to list its
    // points in the same order.
    const double yz[4][2] = {{topY, topZ}, {bottomY, topZ}, {bottomY, bottomZ}, {topY, bottomZ}};
    for (int32_t i = 0; i < 4; ++i) {
        double y = yz[i][0], z = yz[i][1];
        // One non-zero coordinate is enough to take the pair, and its other coordinate then counts
        // as a real 0. Two zeros mean not given, so the corner from the fibre distances stays.
        if (pairs[2 * i] != 0.0 || pairs[2 * i + 1] != 0.0) {
            y = pairs[2 * i];
            z = pairs[2 * i + 1];
        }
        // The offsets move given pairs as well as computed corners.
        if (std::fabs(offY) > 1e-15) y += offY;
        if (std::fabs(offZ) > 1e-15) z += offZ;
        points[2 * i] = y;
        points[2 * i + 1] = z;
    }
}

// Replaces a torsion constant of exactly 0 by the sum of the two inertias, after reporting an
// error: 2 and 3 give 5. The inertias must already be in place when this is called.
void TorsionCheck(double* j, double i1, double i2, int32_t id)
{
    if (*j != 0.0) return;
    Msg_Print(MSGF_ERROR, ANS_MSG_TORSION_ZERO, Shell_EntityTypeName(DBT_PROPERTY), 1L * id);
    *j = i1 + i2;
}

// Fills end A from constants 1 to 6 and end B from 7 to 12, with later constants for shear, top
// fibres, offsets and recovery points. End B is written even for a uniform beam; optionA tells
// whether the ends differ.
void BuildBeam(PropertyRecord* p, int32_t id, int32_t r)
{
    const AnsReaderState* s = Ans_State();
    double* v = p->value;
    v[0] = R(r, 1);
    v[1] = R(r, 2);
    v[2] = R(r, 3);
    v[4] = R(r, 6);
    v[20] = R(r, 7);
    v[21] = R(r, 8);
    v[22] = R(r, 9);
    v[24] = R(r, 12);
    // The area is divided by the constant, so area 10 and constant 2 give 5. A zero constant
    // leaves the value set by Ent_InitRecord and avoids a division by zero.
    if (R(r, 19) != 0.0) v[5] = v[0] / R(r, 19);
    if (R(r, 20) != 0.0) v[6] = v[0] / R(r, 20);
    // The constants are distances without direction, so the bottom side is negated here. A top
    // distance of 0 then mirrors the bottom: constant 4 of 2 gives bottom -2 and top 2.
    const double bottomA[2] = {-R(r, 4), -R(r, 5)}, bottomB[2] = {-R(r, 10), -R(r, 11)};
    double topA[2] = {R(r, 21), R(r, 22)}, topB[2] = {R(r, 23), R(r, 24)};
    for (int32_t i = 0; i < 2; ++i) {
        if (topA[i] == 0.0) topA[i] = -bottomA[i];
        if (topB[i] == 0.0) topB[i] = -bottomB[i];
    }
    // Offsets are stored with the opposite sign of the constants. A zero at end B means the same
    // offset as end A.
    v[16] = -R(r, 31);
    v[17] = -R(r, 32);
    v[36] = -R(r, 33);
    v[37] = -R(r, 34);
    if (v[36] == 0.0) v[36] = v[16];
    if (v[37] == 0.0) v[37] = v[17];
    if (s->revision >= 50) v[7] = R(r, 55);
    // This looks at the constants themselves, not at topB, which may have been filled from the
    // bottom distance by now.
    bool tapered = R(r, 23) != 0.0 || R(r, 24) != 0.0;
    for (int32_t k = 7; k <= 12; ++k)
        if (R(r, k) != 0.0) tapered = true;
    p->optionA = tapered ? 1 : 0;
    TorsionCheck(&v[4], v[1], v[2], id);
    // A uniform beam has no end B constants, so checking its v[24] would report a zero torsion
    // constant that nobody gave.
    if (tapered) TorsionCheck(&v[24], v[21], v[22], id);
    double pairsA[8], pairsB[8];
    for (int32_t k = 0; k < 8; ++k) {
        pairsA[k] = R(r, 37 + k);
        pairsB[k] = R(r, 45 + k);
    }
    RecoveryPoints(&v[PROP_V_RECOVERY_A], bottomA[0], bottomA[1], topA[0], topA[1], pairsA, v[16], v[17]);
    if (tapered) RecoveryPoints(&v[PROP_V_RECOVERY_B], bottomB[0], bottomB[1], topB[0], topB[1], pairsB, v[36], v[37]);
}

void BuildPlate(PropertyRecord* p, int32_t type, int32_t variant, int32_t r)
{
    const AnsReaderState* s = Ans_State();
    double* v = p->value;
    v[0] = R(r, 1);
    if (type == ELEM_PLATE || type == ELEM_PLATE_PARABOLIC) {
        v[1] = R(r, 2);
        v[2] = R(r, 3);
        v[3] = R(r, 4);
    }
    if (type == ELEM_PLATE && variant == 0 && !s->thermal) v[10] = R(r, 7);
    if (!s->thermal) {
        // The constant that feeds v[7] depends on the element: a plate of variant 0 uses 19,
        // variant 2 uses 8, variant 3 and parabolic plates use 6, and shear panels use 3. Thermal
        // models leave v[7] alone.
        int32_t nsm = 19;
        if (type == ELEM_SHEAR) nsm = 3;
        if (type == ELEM_PLATE && variant == 2) nsm = 8;
        if ((type == ELEM_PLATE && variant == 3) || type == ELEM_PLATE_PARABOLIC) nsm = 6;
        v[7] = R(r, nsm);
    }
    // The two distances lie half of v[0] either side of the middle: 0.5 gives -0.25 and 0.25.
    v[8] = -v[0] / 2.0;
    v[9] = v[0] / 2.0;
}

void BuildLaminate(PropertyRecord* p, int32_t type, int32_t variant, int32_t r)
{
    double* v = p->value;
    // Plies count from 1, while slots count from 0: ply 1 goes to materialSlot[0], v[10] and
    // v[11].
    auto ply = [&](int32_t i, double material, double angle, double thickness) {
        p->materialSlot[i - 1] = Vec_Round(material);
        v[9 + 2 * i] = angle;
        v[8 + 2 * i] = thickness;
    };
    if (type == ELEM_LAMINATE) {
        // Three constants per ply, in the order thickness, material, angle: ply 2 takes 4, 5 and
        // 6. Missing constants read as 0, so unused slots are cleared.
        for (int32_t i = 1; i <= PROP_MATERIAL_SLOTS; ++i) ply(i, R(r, 3 * i - 1), R(r, 3 * i), R(r, 3 * i - 2));
        return;
    }
    v[1] = R(r, 6);
    if (variant == 2) {
        int32_t n = Vec_Round(R(r, 1));
        // The cap keeps ply from writing beyond materialSlot; plies above it are not carried over.
        if (n > PROP_MATERIAL_SLOTS) n = PROP_MATERIAL_SLOTS;
        p->optionB = Vec_Round(R(r, 2)) == 1 ? 1 : 0;
        // The plies start at constant 13 in the order material, angle, thickness, so ply 2 takes
        // 16, 17 and 18.
        for (int32_t i = 1; i <= n; ++i) ply(i, R(r, 3 * i + 10), R(r, 3 * i + 11), R(r, 3 * i + 12));
        return;
    }
    bool reported = false;
    for (int32_t i = 1; i <= PROP_MATERIAL_SLOTS; ++i) {
        const double t = R(r, 6 * i - 3);
        ply(i, R(r, 6 * i - 5), R(r, 6 * i - 4), t);
        bool tapered = false;
        // Compares the three constants after the first thickness with it, where 0 counts as not
        // given. Thickness 0.1 followed by 0.1, 0, 0 is uniform; 0.1 followed by 0.2 is tapered.
        // The ply keeps the first thickness either way, and one message covers the whole set.
        for (int32_t k = 2; k >= 0; --k) {
            const double c = R(r, 6 * i - k);
            if (c != 0.0 && std::fabs(c - t) > 1e-15) tapered = true;
        }
        if (tapered && !reported) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, ANS_MSG_TAPERED_LAMINATE, 1L * r);
            reported = true;
        }
    }
}

// The 6 by 6 block of the first node from the upper triangle of a 12 by 12 matrix (78 constants).
void BuildMatrix(PropertyRecord* p, int32_t type, int32_t r)
{
    // Row i of the triangle holds 13 - i constants, so (2, 2) is 12 + 1 = 13 and (12, 12) is 77 +
    // 1 = 78.
    auto k = [](int32_t row, int32_t col) {  // constant number of (row, col), col >= row, from 1
        int32_t n = 0;
        for (int32_t i = 1; i < row; ++i) n += 13 - i;
        return n + (col - row) + 1;
    };
    // The block's upper triangle goes row by row into the first 21 values.
    int32_t out = 0;
    for (int32_t row = 1; row <= 6; ++row)
        for (int32_t col = row; col <= 6; ++col) p->value[out++] = R(r, k(row, col));
    bool conforms = true;
    // Visits the cells outside the first block. A mass matrix must be zero there. For a stiffness
    // matrix, (3, 8) is compared with minus (2, 3): column 8 is column 2 of the block, and min and
    // max swap the indices into the stored triangle.
    for (int32_t row = 1; row <= 12; ++row)
        for (int32_t col = row > 7 ? row : 7; col <= 12; ++col) {
            const double value = R(r, k(row, col));
            if (type == ELEM_MASS_MATRIX) {
                if (value != 0.0) conforms = false;
                continue;
            }
            // [K, -K; -K, K]: the coupling block negates, the second diagonal block repeats.
            const double first =
                row <= 6 ? R(r, k(std::min(row, col - 6), std::max(row, col - 6))) : R(r, k(row - 6, col - 6));
            const double expected = row <= 6 ? -first : first;
            // The tolerance grows with the value, and the added 1 keeps it above zero when the
            // expected value is 0. A mismatch is reported, but the property keeps the first block.
            if (std::fabs(value - expected) > 1e-12 * (1.0 + std::fabs(expected))) conforms = false;
        }
    if (!conforms) Msg_Print(MSGF_ERROR, type == ELEM_MASS_MATRIX ? ANS_MSG_MASS_MATRIX : ANS_MSG_STIFF_MATRIX, 1L * r);
}

}  // namespace

std::set<int32_t> Ans_RealSetsGiven()
{
    std::set<int32_t> sets;
    // Division drops the record number and leaves the set; several records of one set collapse
    // into one entry.
    for (int64_t key : Ans_State()->realRecords) sets.insert(static_cast<int32_t>(key / ANS_REAL_KEY));
    return sets;
}

// Tests the record, not the constant: once constant 2 is stored, constants 1 to 6 all count as
// existing.
bool Ans_RealExists(int32_t set, int32_t k)
{
    return k >= 1 && Ans_State()->realRecords.count(Key(set, (k - 1) / 6 + 1)) != 0;
}

// An absent constant reads as 0.0, so a caller that must tell it from a stored zero needs
// Ans_RealExists.
double Ans_RealValue(int32_t set, int32_t k)
{
    const AnsReaderState* s = Ans_State();
    auto it = s->reals.find(Key(set, k));
    return it == s->reals.end() ? 0.0 : it->second;
}

// Kind 0 is R, 1 is RMORE and any other value RMODIF. R and RMORE store 0 for an empty field,
// while RMODIF and the tagged form of R go through Modify and keep the old constant.
void Ans_ReadRealConstants(int32_t kind)
{
    AnsReaderState* s = Ans_State();
    int32_t set = 0;
    if (kind == 0) {
        const int32_t tag = Ans_CheckRevisionTag(1);
        if (tag < 0) return;
        if (tag == 1) {
            set = Ans_FieldInt(2, 0);
            if (set < 1) return;
            Modify(set, Ans_FieldInt(4, 1), 5, 3);
        } else {
            set = Ans_FieldInt(1, 0);
            if (set < 1) {
                Ans_SkipLine(true);
                return;
            }
            for (int32_t k = 1; k <= 6; ++k) SetReal(set, k, Ans_FieldReal(1 + k, 0.0));
            // RMORE continues from here. The tagged form does not set these two, so it does not
            // redirect a following RMORE.
            s->currentReal = set;
            s->rmorePosition = 1;
        }
    } else if (kind == 1) {
        // Counting up before storing puts the first RMORE after an R at position 2, which is
        // constants 7 to 12.
        ++s->rmorePosition;
        set = s->currentReal;
        if (set < 1) return;
        for (int32_t k = 1; k <= 6; ++k) SetReal(set, (s->rmorePosition - 1) * 6 + k, Ans_FieldReal(k, 0.0));
    } else {
        set = Ans_FieldInt(1, 0);
        if (set < 1) {
            Ans_SkipLine(true);
            return;
        }
        Modify(set, Ans_FieldInt(2, 1), 3, 6);
    }
    ReportClash(set);
}

void Ans_ReadRealBlock(bool passOver)
{
    const int32_t sets = Ans_FieldInt(1, 0);
    // Default widths, used until format lines replace them: the first format line describes the
    // set lines, later ones the continuation lines.
    int32_t first[ANS_WIDTHS] = {8, 8, 16, 16, 16, 16, 16, 16};
    int32_t more[ANS_WIDTHS] = {16, 16, 16, 16, 16, 16, 16};
    int32_t formats = 0;
    char raw[ANS_LINE_CHARS];
    for (int32_t done = 0; done < sets;) {
        if (!Ans_ReadRawLine(raw)) {
            Msg_Print(MSGF_ERROR, ANS_MSG_BLOCK_SHORT, "RLBLOCK");
            return;
        }
        if (Ans_IsFormatLine(raw)) {
            int32_t widths[ANS_WIDTHS];
            if (!Ans_WidthsFromFormat(raw, formats == 0 ? 8 : 7, widths)) {
                if (!passOver) Msg_Print(MSGF_ERROR, ANS_MSG_BLOCK_FORMAT, "RLBLOCK", raw);
                Ans_PassOverBlock();
                return;
            }
            std::memcpy(formats == 0 ? first : more, widths, sizeof widths);
            ++formats;
            continue;
        }
        if (Ans_BlankLine(raw)) continue;
        Ans_SetColumnWidths(first);
        Ans_SplitFixedFields(raw, 8);
        const int32_t set = Ans_FieldInt(0, 0);
        const int32_t count = Ans_FieldInt(1, 0);
        ++done;
        double values[6];
        for (int32_t k = 0; k < 6; ++k) values[k] = Ans_FieldReal(2 + k, 0.0);
        // Lines of a set that is not stored are still read below, because the next set line can
        // only be found by consuming them.
        const bool store = !passOver && set >= 1 && !Id_IsNone(set);
        if (store)
            for (int32_t k = 1; k <= 6 && k <= (count > 6 ? 6 : count); ++k) SetReal(set, k, values[k - 1]);
        // The set line carries constants 1 to 6 and each further line up to seven: a count of 15
        // reads 7 to 13, then 14 and 15.
        for (int32_t k = 7; k <= count && k < ANS_REAL_KEY;) {
            if (!Ans_ReadRawLine(raw)) {
                Msg_Print(MSGF_ERROR, ANS_MSG_BLOCK_SHORT, "RLBLOCK");
                return;
            }
            Ans_SetColumnWidths(more);
            Ans_SplitFixedFields(raw, 7);
            for (int32_t i = 0; i < 7 && k <= count; ++i, ++k)
                if (store) SetReal(set, k, Ans_FieldReal(i, 0.0));
        }
        if (store) ReportClash(set);
    }
}

// Builds and writes property id unless it already exists, which counts as success and leaves the
// record untouched. Returns false when the write fails.
bool Ans_BuildProperty(int32_t id, int32_t realSet, int32_t material, int32_t elemType, int32_t variant)
{
    AnsReaderState* s = Ans_State();
    if (Db_RecordExists(DBT_PROPERTY, SET_MAIN, id)) return true;
    PropertyRecord p;
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = elemType;
    p.material = material;
    p.csys = 0;
    const int32_t r = realSet;
    double* v = p.value;
    switch (elemType) {
    case ELEM_SPRING:
    case ELEM_DOF_SPRING:
    case ELEM_GAP:
    case ELEM_PLOT_ONLY:
    case ELEM_MASS_MATRIX:
    case ELEM_RIGID:
    case ELEM_STIFFNESS_MATRIX:
    case ELEM_PLOT_PLANAR:
    case ELEM_SLIDE_LINE: p.material = 0; break;
    default: break;
    }
    switch (elemType) {
    case ELEM_ROD: v[0] = R(r, 1); break;
    case ELEM_BAR:
        v[0] = R(r, 1);
        v[1] = R(r, 2);
        v[2] = R(r, 3);
        v[PROP_V_RECOVERY_A] = R(r, 4) / 2.0;
        v[PROP_V_RECOVERY_A + 1] = R(r, 5) / 2.0;
        v[4] = R(r, 8);
        if (R(r, 9) != 0.0) v[5] = v[0] / R(r, 9);
        if (R(r, 10) != 0.0) v[6] = v[0] / R(r, 10);
        v[7] = R(r, 12);
        TorsionCheck(&v[4], v[1], v[2], id);
        Prop_CompleteValues(&p);
        break;
    case ELEM_TUBE:
        v[0] = R(r, 1);
        // Outer diameter less two walls: 100 and 5 give 90.
        v[1] = R(r, 1) - 2.0 * R(r, 2);
        break;
    case ELEM_CURVED_TUBE:
        v[0] = R(r, 1);
        v[1] = R(r, 1) - 2.0 * R(r, 2);
        v[17] = R(r, 3);
        break;
    case ELEM_BEAM: BuildBeam(&p, id, r); break;
    case ELEM_SPRING: {
        v[0] = R(r, 1);
        v[1] = R(r, 2);
        // Looks up the current type reference s->type, not elemType, so it has to be the type of
        // the element being built. An unknown type gives 0.
        auto it = s->elementTypes.find(s->type);
        p.optionB = (it != s->elementTypes.end() && it->second.keyopt3 == 0) ? 1 : 0;
        break;
    }
    case ELEM_DOF_SPRING:
        v[0] = R(r, 1);
        v[1] = R(r, 2);
        // The table gives this type a variant equal to its option 1, from 1 to 6, and both ends
        // get the same one.
        p.optionC = p.optionD = static_cast<uint8_t>(variant);
        break;
    case ELEM_GAP:
        v[0] = R(r, 2);
        v[1] = R(r, 1);
        v[3] = R(r, 4);
        break;
    case ELEM_SHEAR:
    case ELEM_BENDING_PLATE:
    case ELEM_PLATE:
    case ELEM_PLATE_PARABOLIC: BuildPlate(&p, elemType, variant, r); break;
    case ELEM_MEMBRANE:
    case ELEM_MEMBRANE_PARABOLIC:
    case ELEM_PLANE_STRAIN:
    case ELEM_PLANE_STRAIN_PARABOLIC:
        // A missing or zero thickness becomes 1.0.
        v[0] = std::fabs(R(r, 1)) < 1e-15 ? 1.0 : R(r, 1);
        if (elemType == ELEM_MEMBRANE && variant == 1) v[7] = R(r, 19);
        break;
    case ELEM_LAMINATE:
    case ELEM_LAMINATE_PARABOLIC: BuildLaminate(&p, elemType, variant, r); break;
    case ELEM_SOLID:
    case ELEM_SOLID_PARABOLIC:
        p.csys = s->esys;
        p.optionA = s->esys == 0 ? 1 : 0;
        break;
    case ELEM_MASS:
        if (s->revision >= 50) p.csys = s->massCsys;
        v[7] = R(r, 1);
        v[11] = R(r, 2);
        v[12] = R(r, 3);
        v[1] = R(r, 4);
        v[3] = R(r, 5);
        v[6] = R(r, 6);
        break;
    case ELEM_MASS_MATRIX:
    case ELEM_STIFFNESS_MATRIX: BuildMatrix(&p, elemType, r); break;
    default: break;
    }
    // Kinds whose values are all real constants: without the set REAL names they have none.
    switch (elemType) {
    case ELEM_ROD:
    case ELEM_BAR:
    case ELEM_TUBE:
    case ELEM_CURVED_TUBE:
    case ELEM_BEAM:
    case ELEM_SHEAR:
    case ELEM_BENDING_PLATE:
    case ELEM_PLATE:
    case ELEM_PLATE_PARABOLIC:
        // The property is still written, with zeros for its constants; its ID is noted here.
        if (!Ans_RealExists(r, 1)) s->propertiesWithoutReals.insert(id);
        break;
    default: break;
    }
    int32_t key = id;
    s->ok = Db_Write(key, &p) ? 1 : 0;
    // Only properties that were really written are entered and counted.
    if (s->ok) {
        s->builtProperties.insert(id);
        ++s->nProperties;
    }
    return s->ok != 0;
}
