// The Olmid real-constant table: the named constants of each element's property (and, for some
// kinds, of the element itself), equal lists written once and shared through a set number, the
// half depths and the orientation angle of bars and beams.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "entities/properties/prop_store.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/olmid/olm_messages.h"
#include "interfaces/olmid/olmid_writer.h"

namespace {

// Builds a list of named constants for an element, looks for an equal list already kept and prints
// only new ones. Olm_WriteRealConstants drives this: OlmConstantsOf fills the list by element
// type, with bars and beams handed to their own builders, and Olm_FindOrAddRealConstantSet
// compares it with the sets kept in shared state. Sets are numbered from 1 in order of first use,
// and the number goes on the element entry. Data that the constants cannot carry is reported while
// a list is built, so elements that share a set are reported too.
constexpr int32_t OLM_MAX_CONSTANTS = 52;

// written is how many constants are printed, compared how many are matched against earlier sets;
// they can differ for plates. A slot that is not filled keeps a null name and the value 0, prints
// as asterisks and still takes part in the comparison.
struct OlmConstantList {
    const char* name[OLM_MAX_CONSTANTS];
    double value[OLM_MAX_CONSTANTS];
    int32_t written, compared;
};

// The real-constant sets of the running translation, by number from 1.
std::vector<std::vector<double>> s_olmRealSets;
int32_t s_olmLastRealSet = 0;

// Makes no range check, so slot must stay below OLM_MAX_CONSTANTS. Only the name pointer is kept,
// so the text must outlive the list.
void OlmPut(OlmConstantList* l, int32_t slot, const char* name, double value)
{
    l->name[slot] = name;
    l->value[slot] = value;
}

bool OlmNodePosition(int32_t id, double p[3])
{
    NodeRecord n;
    if (id <= 0 || !Db_Read(id, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

void OlmReleases(OlmConstantList* l, int32_t first, const ElementRecord& e)
{
    static const char* const A[] = {"TL1", "TL2", "TL3", "RL1", "RL2", "RL3"};
    static const char* const B[] = {"TR1", "TR2", "TR3", "RR1", "RR2", "RR3"};
    for (int k = 0; k < 6; ++k) OlmPut(l, first + k, A[k], e.releaseA[k] ? 1.0 : 0.0);
    for (int k = 0; k < 6; ++k) OlmPut(l, first + 6 + k, B[k], e.releaseB[k] ? 1.0 : 0.0);
}

void OlmOffsets(OlmConstantList* l, int32_t first, const ElementRecord& e)
{
    static const char* const N[] = {"DX1", "DY1", "DZ1", "DX2", "DY2", "DZ2"};
    for (int k = 0; k < 3; ++k) OlmPut(l, first + k, N[k], e.offsetA[k]);
    for (int k = 0; k < 3; ++k) OlmPut(l, first + 3 + k, N[3 + k], e.offsetB[k]);
}

// Plates: a property value other than the first thickness that is not 0 and differs from it.
void OlmCheckThickness(const PropertyRecord& p, int32_t element)
{
    // A zero counts as not given. The first difference ends the loop, so an element is reported
    // once.
    for (int k = 1; k <= 3; ++k)
        if (p.value[k] != 0.0 && std::fabs(p.value[k] - p.value[0]) > 1e-15) {
            Msg_Print(MSGF_ERROR, OLM_MSG_VARIABLE_THICKNESS, Shell_EntityTypeName(DBT_ELEMENT), (long)element);
            return;
        }
}

// The torsion constant IXX: the section's J, or without one the polar moment I1 + I2.
double OlmTorsion(const double* P, int32_t at)
{
    // at is the index of I1, with I2 next and J three places on: 1, 2 and 4 at the first end, 21,
    // 22 and 24 at the second end of a tapered beam.
    return P[at + 3] != 0.0 ? P[at + 3] : P[at] + P[at + 1];
}

// A product of inertia has no constant of the element: named.
void OlmNameProductOfInertia(int32_t id, const double* P, bool tapered)
{
    if (P[3] != 0.0 || (tapered && P[23] != 0.0))
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "Skipping the product of inertia I12 of Element %ld: its real constants hold none", (long)id);
}

// Takes the property by value because Prop_CompleteValues changes it. P points into that copy, so
// the half depths use the values as stored and the constants after the call use the completed
// ones.
void OlmBarList(int32_t id, const ElementRecord& e, PropertyRecord p, OlmConstantList* l)
{
    const double* P = p.value;
    double hy = 0, hz = 0;
    Olm_FibreHalfDepths(id, P[0], P[1], P[2], P[8], P[9], P[10], P[11], P[12], P[13], P[14], P[15], &hy, &hz);
    Prop_CompleteValues(&p);
    OlmPut(l, 0, "AREA", P[0]);
    OlmPut(l, 1, "IZZ", P[1]);
    OlmPut(l, 2, "IYY", P[2]);
    OlmPut(l, 3, "THZ", 2 * hz);
    OlmPut(l, 4, "THY", 2 * hy);
    OlmPut(l, 5, "THET", Olm_BeamThetaAngle(e));
    if (std::fabs(P[0]) > 1e-15) OlmPut(l, 6, "RGYR", (P[1] + P[2]) / P[0]);
    // The tests avoid a division by zero. A slot left out keeps its place in the list, so the
    // constants after it do not move.
    if (std::fabs(P[5]) > 1e-15 && std::fabs(P[0]) > 1e-15) OlmPut(l, 7, "TAUZ", P[0] / P[5]);
    if (std::fabs(P[6]) > 1e-15 && std::fabs(P[0]) > 1e-15) OlmPut(l, 8, "TAUY", P[0] / P[6]);
    OlmPut(l, 9, "IXX", OlmTorsion(P, 1));
    OlmNameProductOfInertia(id, P, false);
    OlmOffsets(l, 10, e);
    static const char* const R[] = {"Z1", "Y1", "Z2", "Y2", "Z3", "Y3", "Z4", "Y4"};
    // The points are stored as y, z from index 8 but written z first, so the indices swap in
    // pairs.
    static constexpr int32_t RI[] = {9, 8, 11, 10, 13, 12, 15, 14};
    for (int k = 0; k < 8; ++k) OlmPut(l, 16 + k, R[k], P[RI[k]]);
    OlmReleases(l, 24, e);
    l->written = l->compared = 36;
}

// The second end repeats the layout of the first 20 indices further on. A beam without taper
// writes the first end's areas, inertias, depths and points for both ends. The slots run to 50, so
// another constant has just one place left below OLM_MAX_CONSTANTS.
void OlmBeamList(int32_t id, const ElementRecord& e, PropertyRecord p, OlmConstantList* l)
{
    const double* P = p.value;
    const bool tapered = p.optionA != 0;
    if (P[16] != 0 || P[17] != 0 || P[36] != 0 || P[37] != 0)
        Msg_Print(MSGF_ERROR, OLM_MSG_NEUTRAL_AXIS, Shell_EntityTypeName(DBT_PROPERTY), (long)e.property);
    double hyA = 0, hzA = 0, hyB = 0, hzB = 0;
    Olm_FibreHalfDepths(id, P[0], P[1], P[2], P[8], P[9], P[10], P[11], P[12], P[13], P[14], P[15], &hyA, &hzA);
    if (tapered)
        Olm_FibreHalfDepths(id, P[20], P[21], P[22], P[28], P[29], P[30], P[31], P[32], P[33], P[34], P[35], &hyB,
                            &hzB);
    Prop_CompleteValues(&p);
    OlmPut(l, 0, "AREA1", P[0]);
    OlmPut(l, 1, "AREA2", tapered ? P[20] : P[0]);
    OlmPut(l, 2, "IZZ1", P[1]);
    OlmPut(l, 3, "IZZ2", tapered ? P[21] : P[1]);
    OlmPut(l, 4, "IYY1", P[2]);
    OlmPut(l, 5, "IYY2", tapered ? P[22] : P[2]);
    OlmPut(l, 6, "THZ1", 2 * hzA);
    OlmPut(l, 7, "THZ2", 2 * (tapered ? hzB : hzA));
    OlmPut(l, 8, "THY1", 2 * hyA);
    OlmPut(l, 9, "THY2", 2 * (tapered ? hyB : hyA));
    OlmPut(l, 10, "THET", Olm_BeamThetaAngle(e));
    if (std::fabs(P[0]) > 1e-15) {
        OlmPut(l, 11, "RGYR1", (P[1] + P[2]) / P[0]);
        OlmPut(l, 12, "RGYR2", (P[1] + P[2]) / P[0]);
    }
    if (std::fabs(P[20]) > 1e-15) OlmPut(l, 12, "RGYR2", (P[21] + P[22]) / P[20]);
    if (std::fabs(P[5]) > 1e-15 && std::fabs(P[0]) > 1e-15) OlmPut(l, 13, "TAUZ", P[0] / P[5]);
    if (std::fabs(P[6]) > 1e-15 && std::fabs(P[0]) > 1e-15) OlmPut(l, 14, "TAUY", P[0] / P[6]);
    // One TAUZ and one TAUY serve the whole beam and come from the first end. At the second end a
    // zero counts as not given, and a value that differs is reported.
    if (tapered && ((std::fabs(P[25]) > 1e-15 && std::fabs(P[25] - P[5]) > 1e-15) ||
                    (std::fabs(P[26]) > 1e-15 && std::fabs(P[26] - P[6]) > 1e-15)))
        Msg_Print(MSGF_ERROR, OLM_MSG_TAPERED_SHEAR, (long)id);
    OlmPut(l, 15, "IXX1", OlmTorsion(P, 1));
    OlmPut(l, 16, "IXX2", OlmTorsion(P, tapered ? 21 : 1));
    OlmNameProductOfInertia(id, P, tapered);
    OlmOffsets(l, 17, e);
    static const char* const A[] = {"Z11", "Y11", "Z12", "Y12", "Z13", "Y13", "Z14", "Y14"};
    static const char* const B[] = {"Z21", "Y21", "Z22", "Y22", "Z23", "Y23", "Z24", "Y24"};
    static constexpr int32_t RA[] = {9, 8, 11, 10, 13, 12, 15, 14};
    static constexpr int32_t RB[] = {29, 28, 31, 30, 33, 32, 35, 34};
    for (int k = 0; k < 8; ++k) OlmPut(l, 23 + k, A[k], P[RA[k]]);
    for (int k = 0; k < 8; ++k) OlmPut(l, 31 + k, B[k], tapered ? P[RB[k]] : P[RA[k]]);
    OlmReleases(l, 39, e);
    l->written = l->compared = 51;
}

// The constant list of one element; written 0 when it has none.
void OlmConstantsOf(int32_t id, const ElementRecord& e, OlmConstantList* l)
{
    const OlmidWriterState* s = g_OlmWriter;
    // Clearing makes unfilled names null and written 0; Olm_WriteRealConstants relies on both.
    std::memset(l, 0, sizeof *l);
    PropertyRecord p;
    if (e.elemType != ELEM_RIGID && (e.property <= 0 || !Db_Read(e.property, &p))) return;
    const double* P = p.value;
    const char* elem = Shell_EntityTypeName(DBT_ELEMENT);
    const bool heat = s->analysisType == ATYPE_SS_HEAT || s->analysisType == ATYPE_TRANSIENT_HEAT;
    if (heat) {
        switch (e.elemType) {
        case ELEM_ROD: OlmPut(l, 0, "AREA", P[0]); break;
        case ELEM_PLATE: OlmCheckThickness(p, id); [[fallthrough]];
        case ELEM_PLANE_STRAIN:
        case ELEM_PLANE_STRAIN_PARABOLIC:
        case ELEM_AXISYMMETRIC:
        case ELEM_AXISYMMETRIC_PARABOLIC: OlmPut(l, 0, "THIC", P[0]); break;
        default: return;
        }
        l->written = l->compared = 1;
        return;
    }
    switch (e.elemType) {
    case ELEM_ROD:
        OlmPut(l, 0, "AREA", P[0]);
        if (P[4] != 0) Msg_Print(MSGF_ERROR, MSG_TORSION_SKIPPED, elem, (long)id);
        if (P[7] != 0) Msg_Print(MSGF_ERROR, MSG_NSM_SKIPPED, elem, (long)id);
        l->written = l->compared = 1;
        break;
    case ELEM_BAR: OlmBarList(id, e, p, l); break;
    case ELEM_TUBE:
    case ELEM_CURVED_TUBE:
        OlmPut(l, 0, "DO", P[0]);
        // The wall is half the difference of the two diameters: 10 and 8 give 1.
        OlmPut(l, 1, "TWALL", (P[0] - P[1]) / 2);
        l->written = l->compared = 2;
        if (e.elemType == ELEM_CURVED_TUBE) {
            OlmPut(l, 2, "RCURVE", P[17]);
            l->written = l->compared = 3;
        }
        if (P[7] != 0) Msg_Print(MSGF_ERROR, MSG_NSM_SKIPPED, elem, (long)id);
        break;
    case ELEM_BEAM: OlmBeamList(id, e, p, l); break;
    case ELEM_SPRING:
        OlmPut(l, 0, "K", P[0]);
        if (P[1] != 0) Msg_Print(MSGF_ERROR, OLM_MSG_DAMPING, elem, (long)id);
        l->written = l->compared = 1;
        break;
    case ELEM_GAP: {
        // The stored orientation vector is used unless there is an orientation node and both
        // positions can be read; then the direction from the first node to that node replaces it.
        double a[3] = {}, d[3] = {e.orient[0], e.orient[1], e.orient[2]}, o[3];
        if (e.orientNode > 0 && OlmNodePosition(e.node[0], a) && OlmNodePosition(e.orientNode, o))
            for (int k = 0; k < 3; ++k) d[k] = o[k] - a[k];
        const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        OlmPut(l, 0, "PHIS", Vec_SignedAngle(x, d, y));
        OlmPut(l, 1, "KN", P[1]);
        // The sign is turned: a stored 0.5 is written as -0.5. The same value, not being zero,
        // selects KTYP 3 instead of 1.
        OlmPut(l, 2, "GAP", -P[0]);
        OlmPut(l, 3, "KTYP", std::fabs(P[0]) >= 1e-15 ? 3.0 : 1.0);
        OlmPut(l, 4, "KS", P[3]);
        l->written = l->compared = 5;
        break;
    }
    case ELEM_MEMBRANE:
    case ELEM_BENDING_PLATE:
    case ELEM_PLATE:
        OlmPut(l, 0, "THIC", P[0]);
        OlmPut(l, 1, "V11", e.orient[0]);
        // Without a set material angle only THIC is printed, but V11 is still compared, so plates
        // of equal thickness with different angle values do not share a set.
        l->written = e.materialAngleSet ? 2 : 1;
        l->compared = 2;
        OlmCheckThickness(p, id);
        break;
    case ELEM_PLANE_STRAIN:
    case ELEM_PLANE_STRAIN_PARABOLIC:
    case ELEM_AXISYMMETRIC:
    case ELEM_AXISYMMETRIC_PARABOLIC:
        if (e.materialAngleSet) {
            OlmPut(l, 0, "ANGLE", e.orient[0]);
            l->written = l->compared = 1;
        }
        break;
    case ELEM_MASS: {
        // Values 1 to 6 are the inertia matrix by rows of its lower triangle. The diagonal is 1, 3
        // and 6; the products 2, 4 and 5 have no constant and are reported below.
        OlmPut(l, 0, "MX", P[7]);
        OlmPut(l, 1, "IXX", P[1]);
        OlmPut(l, 2, "IYY", P[3]);
        OlmPut(l, 3, "IZZ", P[6]);
        OlmPut(l, 4, "MY", P[11]);
        OlmPut(l, 5, "MZ", P[12]);
        l->written = l->compared = 6;
        NodeRecord n;
        if (Db_Read(e.node[0], &n) && n.outCsys != p.csys)
            Msg_Print(MSGF_ERROR, OLM_MSG_MASS_CSYS, (long)id, Shell_EntityTypeName(DBT_NODE), (long)e.node[0]);
        if (P[8] != 0 || P[9] != 0 || P[10] != 0) Msg_Print(MSGF_ERROR, OLM_MSG_MASS_OFFSETS, (long)id);
        if (P[2] != 0 || P[4] != 0 || P[5] != 0) Msg_Print(MSGF_ERROR, OLM_MSG_MASS_INERTIAS, (long)id);
        break;
    }
    case ELEM_RIGID: {
        // Only messages come from this case: written stays 0, so a rigid element gets no set.
        bool allFixed = true;
        for (int k = 0; k < 6; ++k) allFixed = allFixed && e.releaseA[k] != 0;
        if (!allFixed) Msg_Print(MSGF_ERROR, OLM_MSG_RIGID_DOF);
        if (e.releaseB[0]) Msg_Print(MSGF_ERROR, OLM_MSG_INTERPOLATION, (long)id);
        break;
    }
    default: break;
    }
}

bool OlmSetMatches(int32_t set, int32_t compared, const double* values)
{
    // Also turns away a last set number that outlived the sets it belonged to.
    if (set < 1 || set > static_cast<int32_t>(s_olmRealSets.size())) return false;
    const std::vector<double>& stored = s_olmRealSets[static_cast<size_t>(set - 1)];
    // Stored in chunks of six: a set without the chunk a value falls in cannot match.
    const size_t chunks = (stored.size() + 5) / 6;
    if (static_cast<size_t>(compared) > chunks * 6) return false;
    // Only the first compared values count, and names are not looked at. A shorter list can match
    // a longer set that begins with the same values, and zeros match the padding: the list 3, 0
    // equals a set made from 3 alone.
    for (int32_t k = 0; k < compared; ++k) {
        const double v = values[k];
        const double w = static_cast<size_t>(k) < stored.size() ? stored[static_cast<size_t>(k)] : 0.0;
        // The tolerance is relative to the new value, but fixed for values below 1e-8: 1000 allows
        // a difference of 0.00001, and 0 allows 1e-8.
        const double tolerance = std::fabs(v) >= 1e-8 ? std::fabs(v * 1e-8) : 1e-8;
        if (std::fabs(w - v) > tolerance) return false;
    }
    return true;
}

}  // namespace

bool Olm_RealConstantSetMatches(int32_t set, int32_t compared, const double* values)
{
    return OlmSetMatches(set, compared, values);
}

// Returns true only for a new list, which tells the caller to print it; *set is filled either way.
// The unnamed argument has no part in the search.
bool Olm_FindOrAddRealConstantSet(int32_t compared, int32_t, const double* values, int32_t* set)
{
    if (s_olmLastRealSet > 0 && OlmSetMatches(s_olmLastRealSet, compared, values)) {
        *set = s_olmLastRealSet;
        return false;
    }
    for (int32_t k = 1; k <= static_cast<int32_t>(s_olmRealSets.size()); ++k)
        if (OlmSetMatches(k, compared, values)) {
            s_olmLastRealSet = *set = k;
            return false;
        }
    // Kept in whole chunks of six, so that a later, longer list does not match a shorter set.
    const size_t stored = (static_cast<size_t>(compared) + 5) / 6 * 6;
    std::vector<double> v(stored, 0.0);
    for (int32_t k = 0; k < compared; ++k) v[static_cast<size_t>(k)] = values[k];
    s_olmRealSets.push_back(std::move(v));
    s_olmLastRealSet = *set = static_cast<int32_t>(s_olmRealSets.size());
    return true;
}

void Olm_FibreHalfDepths(int32_t element, double area, double i1, double i2, double y1, double z1, double y2, double z2,
                         double y3, double z3, double y4, double z4, double* halfY, double* halfZ)
{
    *halfY = std::fmax(std::fmax(std::fabs(y1), std::fabs(y2)), std::fmax(std::fabs(y3), std::fabs(y4)));
    *halfZ = std::fmax(std::fmax(std::fabs(z1), std::fabs(z2)), std::fmax(std::fabs(z3), std::fabs(z4)));
    // A missing depth is estimated from a solid rectangle, where I1/I2 is the square of the ratio
    // of the Y side to the Z side. Area 8, I1 = 32/3 and I2 = 8/3 give r = 2 and h = 2, so the
    // half depths are 2 in Y and 1 in Z. A depth found from the points is kept.
    if (area > 1e-15 && i1 > 1e-15 && i2 > 1e-15 && (*halfY < 1e-15 || *halfZ < 1e-15)) {
        Msg_Print(MSGF_ERROR, OLM_MSG_HALF_DEPTHS, Shell_EntityTypeName(DBT_ELEMENT), (long)element);
        const double r = std::sqrt(i1 / i2), h = std::sqrt(area / r);
        if (*halfY < 1e-15) *halfY = (area / h) / 2;
        if (*halfZ < 1e-15) *halfZ = h / 2;
    }
}

void Olm_AxesToBeamAngles(const double m[3][3], double* tx, double* t2, double* t3)
{
    // When m[0][2] is almost 1 or -1, the first and third rotations turn about the same line and
    // cannot be told apart, so t3 is set to 0 and tx takes the whole turn.
    if (std::fabs(m[0][2]) <= 0.99999999) {
        *tx = Vec_AngleOf(m[1][2], m[2][2]);
        *t3 = Vec_AngleOf(m[0][1], m[0][0]);
        // The cosine of t2 is m[0][0] / c3 or m[0][1] / s3, whichever does not divide by nearly
        // zero. For a first row of 0, 1, 0 the angle t3 is 90 and c3 almost 0, so the second form
        // is taken.
        const double c3 = std::cos(*t3 * M_PI / 180.0), s3 = std::sin(*t3 * M_PI / 180.0);
        *t2 = std::fabs(m[0][0]) > 1e-8 ? Vec_AngleOf(m[0][2], m[0][0] / c3) : Vec_AngleOf(m[0][2], m[0][1] / s3);
    } else {
        *t3 = 0;
        *t2 = m[0][2] > 0 ? 90 : -90;
        *tx = Vec_AngleOf(-m[1][0], m[1][1]);
    }
}

// Finds the turn about the beam's own axis from three points: both ends with their offsets and a
// third that fixes the plane. A node that cannot be read gives 0.
double Olm_BeamThetaAngle(const ElementRecord& e)
{
    double rows[3][3], a[3], b[3], o[3];
    if (!OlmNodePosition(e.node[0], a) || !OlmNodePosition(e.node[1], b)) return 0.0;
    for (int k = 0; k < 3; ++k) {
        rows[0][k] = a[k] + e.offsetA[k];
        rows[1][k] = b[k] + e.offsetB[k];
        // The orientation vector starts at the offset first end. An orientation node replaces this
        // point with its own position, to which no offset is added.
        rows[2][k] = rows[0][k] + e.orient[k];
    }
    if (e.orientNode > 0) {
        if (!OlmNodePosition(e.orientNode, o)) return 0.0;
        for (int k = 0; k < 3; ++k) rows[2][k] = o[k];
    }
    Vec_PointsToAxes(rows);
    double tx = 0, t2 = 0, t3 = 0;
    Olm_AxesToBeamAngles(rows, &tx, &t2, &t3);
    return tx;
}

void Olm_WriteRealConstants()
{
    s_olmRealSets.clear();
    s_olmLastRealSet = 0;
    Olm_WriteSeriesLine("2.0 Real Constant Table");
    long made = 0;
    ElementRecord e;
    for (int32_t id : Olm_EntryElements()) {
        OlmElementEntry* entry = Olm_FindEntry(id);
        if (entry == nullptr || !Db_Read(id, &e)) continue;
        OlmConstantList l;
        OlmConstantsOf(id, e, &l);
        if (l.written <= 0) continue;
        int32_t set = 0;
        // The search goes by compared, the printing by written. The comment line names the
        // property of the first element that needs the set, though elements with other properties
        // may share it.
        if (Olm_FindOrAddRealConstantSet(l.compared, entry->libraryEntry, l.value, &set)) {
            PropertyRecord p;
            const bool haveProperty = e.property > 0 && Db_Read(e.property, &p);
            Olm_WriteEntityComment(DBT_PROPERTY, e.property, haveProperty ? p.title : "");
            ++made;
            for (int32_t k = 0; k < l.written; ++k) {
                const bool named = l.name[k] != nullptr;
                OutFile_Printf("%-6s%12s", named ? l.name[k] : "****", Txt_FormatReal(named ? l.value[k] : 0.0, 12, 8));
                // Four constants fill a line, and the plus sign shows that more follow: five
                // constants give one full line with the sign and a second line with one constant.
                if (k % 4 == 3) OutFile_Printf(k + 1 < l.written ? "       +\n" : "\n");
                else if (k + 1 == l.written) OutFile_Printf("\n");
            }
        }
        entry->realSet = set;
    }
    Olm_WriteEnd();
    // The entries hold their set numbers by now, so the values are no longer needed;
    // Olm_RealConstantSetMatches cannot find the sets of this table afterwards.
    s_olmRealSets.clear();
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, made, Shell_EntityTypeName(DBT_PROPERTY));
}
