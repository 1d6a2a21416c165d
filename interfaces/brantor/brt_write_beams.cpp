// The beam group of the Brantor writer: BEAMG, BEAMTPR, PIPEG and ELBOW cards for the line
// elements with their release digits and roll angles, then the BPROP cards of their properties;
// and Brt_WriteElements, the element groups in their fixed order.
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "interfaces/brantor/brantor.h"
#include "interfaces/brantor/brt_messages.h"
#include "interfaces/deck/deck_element_kinds.h"
#include "interfaces/interfaces_messages.h"

namespace {

// Turns the model's line elements into comma-separated deck cards, then writes the property cards
// those elements name. Brt_WriteElements runs the element groups in order, and Brt_WriteBeamCards
// is the group for rods, bars, beams, tubes, curved members and rigid links. It gives each card a
// property number, release digits and a roll angle, and calls Brt_WriteBeamPropertyCards once at
// least one card is out. The two halves meet in the property number table: numbers handed out
// while elements are written get their sections from it afterwards, so it is cleared only after
// that. A cleared g_BrtWrite.ok or an output error stops the work early.
constexpr double BRT_DEGREES = 57.29577951308232;

// Release codes: the pattern of A2, A3, A5, A6, B2, B3, B5, B6 each code stands for.
struct BrtReleaseRow {
    // Read as four decimal digits with leading zeros, so 10 stands for 0010 on the card.
    int32_t code;
    uint8_t flags[8];
};
// No two rows share a pattern, so the order of the rows does not affect the match. A new row must
// keep that true, as BrtReleaseDigits takes the first hit.
constexpr BrtReleaseRow BRT_RELEASE_ROWS[] = {
    {0, {0, 0, 0, 0, 0, 0, 0, 0}},    {1000, {0, 0, 1, 0, 0, 0, 0, 0}}, {100, {0, 0, 0, 1, 0, 0, 0, 0}},
    {10, {0, 0, 0, 0, 0, 0, 1, 0}},   {1, {0, 0, 0, 0, 0, 0, 0, 1}},    {1001, {0, 0, 1, 0, 0, 0, 0, 1}},
    {110, {0, 0, 0, 1, 0, 0, 1, 0}},  {1010, {0, 1, 1, 0, 0, 1, 1, 0}}, {101, {1, 0, 0, 1, 1, 0, 0, 1}},
    {1100, {0, 0, 1, 1, 0, 0, 0, 0}}, {11, {0, 0, 0, 0, 0, 0, 1, 1}},   {1110, {0, 0, 1, 1, 0, 0, 1, 0}},
    {1101, {0, 0, 1, 1, 0, 0, 0, 1}}, {1011, {0, 0, 1, 0, 0, 0, 1, 1}}, {111, {0, 0, 0, 1, 0, 0, 1, 1}},
    {1111, {1, 1, 1, 1, 1, 1, 1, 1}}, {102, {1, 0, 0, 0, 1, 0, 0, 0}},  {1020, {0, 1, 0, 0, 0, 1, 0, 0}},
    {1122, {1, 1, 0, 0, 1, 1, 0, 0}},
};

bool BrtReadEnds(const ElementRecord& e, NodeRecord* a, NodeRecord* b)
{
    return Db_Read(e.node[0], a) && Db_Read(e.node[1], b);
}

bool BrtHasOffsets(const ElementRecord& e)
{
    for (int32_t k = 0; k < 3; ++k)
        if (e.offsetA[k] != 0.0 || e.offsetB[k] != 0.0) return true;
    return false;
}

// Fills the six digits of a beam card. The first two cover freedoms 1 and 4, where a release at
// either end gives 1; the other four come from the row whose pattern fits the remaining freedoms
// exactly.
void BrtReleaseDigits(const ElementRecord& e, int32_t id, int32_t r[6])
{
    r[0] = e.releaseA[0] || e.releaseB[0] ? 1 : 0;
    r[1] = e.releaseA[3] || e.releaseB[3] ? 1 : 0;
    for (const BrtReleaseRow& row : BRT_RELEASE_ROWS) {
        if (!Brt_ReleasesAre(e, row.flags)) continue;
        // Splits the code into its decimal digits: 1020 gives 1, 0, 2, 0.
        r[2] = row.code / 1000;
        r[3] = row.code / 100 % 10;
        r[4] = row.code / 10 % 10;
        r[5] = row.code % 10;
        return;
    }
    Msg_Print(MSGF_ERROR, BRT_MSG_INVALID_RELEASES, static_cast<long>(id));
    // With no matching row the digits keep only the releases of freedoms 5 and 6 at each end, and
    // those of 2 and 3 are dropped. Releases A5 and B5 without A3 and B3 fit no row, for example,
    // and give 1, 0, 1, 0 after the error message.
    r[2] = e.releaseA[4] ? 1 : 0;
    r[3] = e.releaseA[5] ? 1 : 0;
    r[4] = e.releaseB[4] ? 1 : 0;
    r[5] = e.releaseB[5] ? 1 : 0;
}

// The card takes shear area as a fraction of the section area: 2 over 4 gives 0.5. If either is
// zero the field stays blank, which also avoids dividing by zero.
const char* BrtShearFactor(double shearArea, double area)
{
    return shearArea != 0.0 && area != 0.0 ? Brt_Real(shearArea / area) : "";
}

// Reads v[0] to v[6], so a caller must pass at least seven values. The field order differs from
// the array order: v[4] comes second, and v[2] goes before v[1].
void BrtWriteBprop1(const char* keyword, int32_t number, const double* v)
{
    OutFile_Printf("%-s,%ld,%s,%s,%s,%s,%s,%s\n", keyword, static_cast<long>(number), Brt_Real(v[0]), Brt_Real(v[4]),
                   Brt_Real(v[2]), Brt_Real(v[1]), BrtShearFactor(v[6], v[0]), BrtShearFactor(v[5], v[0]));
}

// An empty flag leaves its field blank instead of writing a zero, while the commas stay so that
// later fields keep their places. Up to six Brt_Real texts are in use in one call, so they must
// not overwrite each other.
void BrtWriteSixValues(const char* keyword, int32_t number, const double r[6], const bool empty[6])
{
    OutFile_Printf("%-s,%ld,%s,%s,%s,%s,%s,%s\n", keyword, static_cast<long>(number), empty[0] ? "" : Brt_Real(r[0]),
                   empty[1] ? "" : Brt_Real(r[1]), empty[2] ? "" : Brt_Real(r[2]), empty[3] ? "" : Brt_Real(r[3]),
                   empty[4] ? "" : Brt_Real(r[4]), empty[5] ? "" : Brt_Real(r[5]));
}

constexpr int32_t BRT_MSG_RIGID_DOF_LOST = 10252;  // "Element %ld Rigid DOF lost. Translator only supports ..."
constexpr int32_t BRT_MSG_INTERPOLATION = 10876;   // "Interpolation Element %ld not supported by Translator. ..."
constexpr int32_t BRT_MSG_NEUTRAL_AXIS = 10882;    // "Neutral Axis Offsets from Shear Center not supported ..."

// The cards of rigid elements after each one's first, written under numbers the model leaves
// free: how many, and the first and last of those numbers.
struct BrtRigidExtraCards {
    // The two numbers below mean something only while this count is above zero.
    long count;
    int32_t first, last;
};
BrtRigidExtraCards g_brtRigidExtra{};
// The rigid elements written: their cards name a rigid section under a number the model leaves free.
std::set<int32_t> g_brtRigidWritten;
// The rigid elements of some freedoms only, whose cards tie every freedom.
long g_brtRigidWidened = 0;

// A rigid element: one BEAMG card from node 1 to each node of its node list, all on the rigid
// property number of the write. The first card keeps the element's ID, the others take free IDs.
int32_t BrtWriteRigidCards(int32_t id, const ElementRecord& e)
{
    BrtWriteOptions& o = g_BrtWrite;
    // A rigid element with even one freedom not flagged in releaseA is reported and counted, once
    // per element because of the break. Its cards are still written, tying all six freedoms.
    for (int32_t k = 0; k < 6; ++k)
        if (!e.releaseA[k]) {
            Msg_Print(MSGF_ERROR, BRT_MSG_RIGID_DOF_LOST, static_cast<long>(id));
            ++g_brtRigidWidened;
            break;
        }
    if (e.releaseB[0]) Msg_Print(MSGF_ERROR, BRT_MSG_INTERPOLATION, static_cast<long>(id));
    // The number is taken once, at the first rigid element, and shared by the later ones. Taking
    // it also enters it in the number table, from which Brt_WriteBeamPropertyCards writes the
    // BPROP6 card.
    if (o.rigidProperty == 0) o.rigidProperty = Brt_NewPropertyNumber(ELEM_RIGID, 0, 0);
    if (o.ok == 0 || e.nodeListA <= 0) return 0;
    const int32_t r[6] = {0, 0, 0, 0, 0, 0};
    int32_t cards = 0;
    for (int32_t row : Db_Ids(DBT_ID_TABLE, e.nodeListA)) {
        NodeListEntry t{};
        // Skipped rows do not raise the card count, so the first usable node gets the card with
        // the element's own ID even when it is not first in the list.
        if (!Db_Read(row, &t, e.nodeListA) || t.node == 0) continue;
        int32_t cardId = id;
        if (cards > 0) {
            // The search goes on from the last number handed out, so no extra card repeats
            // another's. With nextElement at 100 and elements 101 and 102 in the model, the card
            // gets 103. The 64-bit type lets the value step past ID_MAX without overflow.
            int64_t next = o.nextElement + 1;
            while (next <= ID_MAX && Db_RecordExists(DBT_ELEMENT, SET_MAIN, static_cast<int32_t>(next))) ++next;
            if (next > ID_MAX) {
                // With no free number left the whole write is marked as failed. The cards already
                // written for this element are still returned.
                o.ok = 0;
                return cards;
            }
            o.nextElement = static_cast<int32_t>(next);
            cardId = o.nextElement;
            // The count is tested before it is raised, so the first number is stored once and the
            // last one moves with each card.
            if (g_brtRigidExtra.count++ == 0) g_brtRigidExtra.first = cardId;
            g_brtRigidExtra.last = cardId;
        }
        Brt_WriteBeamCard("BEAMG", cardId, e.node[0], t.node, 0, 0, o.rigidProperty, r, 0.0);
        ++cards;
    }
    if (cards > 0) g_brtRigidWritten.insert(id);
    return cards;
}

// BPROP5 with recovery points 1 to 3, unless points 2 and 3 are each (0, 0) or equal to point 1
// in their absolute values (the symmetric points the analysis program takes by itself).
void BrtWriteRecoveryPoints(int32_t number, const double* v)
{
    bool any = false;
    // Values 8 to 13 are three coordinate pairs, one per recovery point.
    for (int32_t k = 8; k < 14; ++k) any = any || v[k] != 0.0;
    if (!any) return;
    auto implied = [v](int32_t at) {
        const bool zero = v[at] == 0.0 && v[at + 1] == 0.0;
        const bool mirror = std::fabs(std::fabs(v[at]) - std::fabs(v[8])) <= 1e-8 &&
                            std::fabs(std::fabs(v[at + 1]) - std::fabs(v[9])) <= 1e-8;
        return zero || mirror;
    };
    // With point 1 at (2, 1), points (-2, 1) and (-2, -1) are implied and no card is written. A
    // point 2 at (1, 2) differs in its absolute values and brings out the card with all three
    // points.
    if (implied(10) && implied(12)) return;
    const bool empty[6] = {};
    BrtWriteSixValues("BPROP5", number, v + 8, empty);
}

}  // namespace

// Writes one beam section under the given number, which need not be the ID of the property it is
// read from. This lets one property go out several times with different offsets. It returns false,
// with nothing written, when the property cannot be read.
bool Brt_WriteBeamSectionCards(int32_t number, int32_t property, int32_t offsetsEntry)
{
    PropertyRecord p;
    if (!Db_Read(property, &p)) return false;
    const double* v = p.value;
    // These values have no place on the cards: the message reports them and the section is written
    // without them. Indexes 36 and 37 are 16 and 17 at the second end.
    if (p.propType == ELEM_BEAM && (v[16] != 0.0 || v[17] != 0.0 || v[36] != 0.0 || v[37] != 0.0))
        Msg_Print(MSGF_ERROR, BRT_MSG_NEUTRAL_AXIS, Shell_EntityTypeName(DBT_PROPERTY), static_cast<long>(number));
    const bool tapered = p.propType == ELEM_BEAM && p.optionA != 0;
    BrtWriteBprop1(tapered ? "BPROPTA" : "BPROP1", number, v);
    // The second end's values start at index 20 in the same layout as the first, so one function
    // serves both cards.
    if (tapered) BrtWriteBprop1("BPROPTB", number, v + 20);
    // The first two fields are twice the coordinates of recovery point 1: (2, 1) gives 4 and 2.
    // Point 1 therefore reaches the deck even when BPROP5 is left out.
    const double r[6] = {2.0 * v[8], 2.0 * v[9], 0.0, 0.0, 0.0, v[7] * g_BrtWrite.gravity};
    const bool empty[6] = {false, false, true, true, true, false};
    BrtWriteSixValues("BPROP2", number, r, empty);
    double offsets[6];
    if (Brt_OffsetsEntry(property, offsetsEntry, offsets)) {
        bool any = false;
        for (double d : offsets) any = any || d != 0.0;
        const bool none[6] = {};
        // The offsets card is written only when at least one of the six offsets is not zero.
        if (any) BrtWriteSixValues("BPROP4", number, offsets, none);
    }
    BrtWriteRecoveryPoints(number, v);
    return true;
}

// An exact match in both directions: a zero flag requires that the freedom is not released.
// Freedoms 1 and 4 are not compared, as they have digits of their own.
bool Brt_ReleasesAre(const ElementRecord& e, const uint8_t flags[8])
{
    const uint8_t have[8] = {e.releaseA[1], e.releaseA[2], e.releaseA[4], e.releaseA[5],
                             e.releaseB[1], e.releaseB[2], e.releaseB[4], e.releaseB[5]};
    for (int32_t k = 0; k < 8; ++k)
        if ((have[k] != 0) != (flags[k] != 0)) return false;
    return true;
}

// Sets the orientation vector that stands at the given roll angle about the axis from a to b, the
// reverse of Brt_BeamOrientationAngle. It works from the node positions passed in and adds no
// offsets from the element.
void Brt_BeamOrientationFromAngle(const NodeRecord& a, const NodeRecord& b, ElementRecord* e, double angle)
{
    const double d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    // BRT_DEGREES is degrees per radian, so the division gives radians.
    const double c = std::cos(angle / BRT_DEGREES), s = std::sin(angle / BRT_DEGREES);
    double v[3];
    // An axis along Z has no horizontal normal, since its cross product with Z vanishes, so the
    // angle is measured from global X instead. Zero degrees gives (1, 0, 0) for an axis pointing
    // up and (-1, 0, 0) for one pointing down; the reverse calculation relies on this sign.
    if (std::fabs(d[0]) < 1e-8 && std::fabs(d[1]) < 1e-8) {
        v[0] = d[2] < 0.0 ? -c : c;
        v[1] = s;
        v[2] = 0.0;
    } else {
        const double z[3] = {0.0, 0.0, 1.0};
        double h[3], u[3];
        Vec_Cross(z, d, &h[0], &h[1], &h[2]);
        Vec_Normalize(&h[0], &h[1], &h[2], true);
        Vec_Cross(d, h, &u[0], &u[1], &u[2]);
        Vec_Normalize(&u[0], &u[1], &u[2], true);
        // Here h is horizontal and u completes the right angle to the axis. For a beam along X, h
        // is (0, 1, 0) and u is (0, 0, 1), so 90 degrees gives the orientation (0, 0, 1).
        for (int32_t k = 0; k < 3; ++k) v[k] = c * h[k] + s * u[k];
    }
    Vec_Normalize(&v[0], &v[1], &v[2], true);
    for (int32_t k = 0; k < 3; ++k) e->orient[k] = v[k];
}

// Returns the roll angle in degrees, from 0 up to 360, between the reference direction and the
// part of the orientation vector square to the axis. If an end node cannot be read it returns 0.
double Brt_BeamOrientationAngle(const ElementRecord& e)
{
    NodeRecord na, nb;
    if (!BrtReadEnds(e, &na, &nb)) return 0.0;
    double pa[3] = {na.x, na.y, na.z}, pb[3] = {nb.x, nb.y, nb.z};
    // For these types the axis runs between the offset ends, which can tilt it away from the line
    // between the nodes and so change the angle.
    if (e.elemType == ELEM_BAR || e.elemType == ELEM_BEAM || e.elemType == ELEM_CURVED_BEAM)
        for (int32_t k = 0; k < 3; ++k) {
            pa[k] += e.offsetA[k];
            pb[k] += e.offsetB[k];
        }
    double d[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
    Vec_Normalize(&d[0], &d[1], &d[2], true);
    double a[3], y[3];
    Vec_Cross(d, e.orient, &a[0], &a[1], &a[2]);
    // The double cross product removes the part of the orientation along the axis, so the vector
    // need not be given square to the beam.
    Vec_Cross(a, d, &y[0], &y[1], &y[2]);
    Vec_Normalize(&y[0], &y[1], &y[2], true);
    double angle = 0.0;
    if (std::fabs(d[0]) < 1e-8 && std::fabs(d[1]) < 1e-8) {
        Vec_Normalize(&a[0], &a[1], &a[2], true);
        // Rounding can carry a unit component slightly past 1, where acos would return NaN.
        const double ay = a[1] > 1.0 ? 1.0 : a[1] < -1.0 ? -1.0 : a[1];
        angle = std::acos(ay) * BRT_DEGREES;
        // acos covers only 0 to 180 degrees, so the sign of a[0] picks the half turn. For an axis
        // pointing up, orientation (0, -1, 0) gives a = (1, 0, 0), acos gives 90, and the result
        // is 270.
        if ((d[2] > 0.0 && a[0] > 0.0) || (d[2] < 0.0 && a[0] < 0.0)) angle = 360.0 - angle;
    } else {
        const double z[3] = {0.0, 0.0, 1.0};
        double h[3], hy[3];
        Vec_Cross(z, d, &h[0], &h[1], &h[2]);
        Vec_Normalize(&h[0], &h[1], &h[2], true);
        double q = Vec_Dot(h, y);
        // The snap keeps acos within its range and makes near-parallel directions come out as
        // exactly 0 or 180.
        if (q > 0.999999999999999) q = 1.0;
        if (q < -0.999999999999999) q = -1.0;
        angle = std::acos(q) * BRT_DEGREES;
        Vec_Cross(h, y, &hy[0], &hy[1], &hy[2]);
        // The cross product of h and y points along the axis for angles below 180 and against it
        // above, which tells 90 from 270.
        if (Vec_Dot(d, hy) < 0.0) angle = 360.0 - angle;
    }
    return angle;
}

// The six digits are printed without separators, so each must be a single digit: 0, 0, 1, 0, 2, 0
// becomes 001020. The angle is written only without a reference node; otherwise its field stays
// blank.
void Brt_WriteBeamCard(const char* keyword, int32_t id, int32_t nodeA, int32_t nodeB, int32_t reference,
                       int32_t material, int32_t property, const int32_t r[6], double angle)
{
    OutFile_Printf("%-s,%ld,%s,%ld,%s,%ld,%s,%s,%s,%ld,%i%i%i%i%i%i,%s\n", keyword, static_cast<long>(id), "",
                   static_cast<long>(nodeA), "", static_cast<long>(nodeB), "", Txt_FormatInt(reference),
                   Txt_FormatInt(material), static_cast<long>(property), r[0], r[1], r[2], r[3], r[4], r[5],
                   reference == BRT_NO_REFERENCE_NODE ? Brt_Real(angle) : "");
}

// Adds the cards written to *count only when it reaches the end. The early returns leave the count
// unchanged and write no group terminator.
void Brt_WriteBeamCards(int32_t* count)
{
    long split = 0, splitCards = 0;  // rigid elements of several dependent nodes, and their cards
    // These totals outlive a call, so they are cleared here to keep an earlier write out of this
    // one's messages.
    g_brtRigidExtra = BrtRigidExtraCards{};
    g_brtRigidWritten.clear();
    g_brtRigidWidened = 0;
    BrtPropertyNumbers_Reset();
    int32_t written = 0;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (!Db_Read(id, &e)) continue;
        PropertyRecord p;
        // The record p is filled only when this is true, so each case that uses p tests it first.
        // An element without a readable property gets no card and is not counted.
        const bool hasProperty = e.property > 0 && Db_Read(e.property, &p);
        switch (e.elemType) {
        case ELEM_ROD: {
            if (!hasProperty) break;
            // A rod goes out as a beam with the releases of code 1111, which frees bending and
            // shear at both ends. Freedoms 1 and 4 stay connected.
            const int32_t r[6] = {0, 0, 1, 1, 1, 1};
            Brt_WriteBeamCard("BEAMG", id, e.node[0], e.node[1], BRT_NO_REFERENCE_NODE, p.material, e.property, r, 0.0);
            ++written;
            break;
        }
        case ELEM_BAR:
        case ELEM_BEAM: {
            if (!hasProperty) break;
            int32_t reference = BRT_NO_REFERENCE_NODE;
            ElementRecord copy = e;
            if (e.orientNode > 0) {
                NodeRecord a, o;
                // Without offsets the node itself goes on the card and no angle is needed. With
                // offsets, the direction from node A to that node is put in a copy of the element
                // and turned into an angle, so the model's record stays unchanged.
                if (!BrtHasOffsets(e)) reference = e.orientNode;
                else if (Db_Read(e.node[0], &a) && Db_Read(e.orientNode, &o)) {
                    copy.orient[0] = o.x - a.x;
                    copy.orient[1] = o.y - a.y;
                    copy.orient[2] = o.z - a.z;
                }
            }
            const double angle = reference == BRT_NO_REFERENCE_NODE ? Brt_BeamOrientationAngle(copy) : 0.0;
            int32_t r[6];
            BrtReleaseDigits(e, id, r);
            const bool tapered = e.elemType == ELEM_BEAM && p.optionA != 0;
            // The card has no fields for offsets; they belong to the section under this number.
            // The number can therefore differ from e.property, and its section is written later
            // from the number table.
            const int32_t number = Brt_BeamPropertyNumber(e);
            if (g_BrtWrite.ok == 0) return;
            Brt_WriteBeamCard(tapered ? "BEAMTPR" : "BEAMG", id, e.node[0], e.node[1], reference, p.material, number,
                              r, angle);
            ++written;
            break;
        }
        case ELEM_TUBE: {
            if (!hasProperty) break;
            const int32_t r[6] = {0, 0, 0, 0, 0, 0};
            Brt_WriteBeamCard("PIPEG", id, e.node[0], e.node[1], BRT_NO_REFERENCE_NODE, p.material, e.property, r, 0.0);
            ++written;
            break;
        }
        case ELEM_CURVED_BEAM:
        case ELEM_CURVED_TUBE: {
            if (!hasProperty) break;
            // The ELBOW card carries neither offsets nor releases, so both are reported and the
            // card is written without them.
            if (BrtHasOffsets(e)) Msg_Print(MSGF_ERROR, BRT_MSG_SKIP_OFFSETS, static_cast<long>(id));
            bool released = false;
            for (int32_t k = 0; k < 6; ++k) released = released || e.releaseA[k] || e.releaseB[k];
            if (released) Msg_Print(MSGF_ERROR, BRT_MSG_SKIP_RELEASES, static_cast<long>(id));
            OutFile_Printf("%-s,%ld,%s,%ld,%s,%ld,%s,%ld,%ld,%ld", "ELBOW", static_cast<long>(id), "",
                           static_cast<long>(e.node[0]), "", static_cast<long>(e.node[1]), "",
                           static_cast<long>(e.orientNode), static_cast<long>(p.material),
                           static_cast<long>(e.property));
            NodeRecord a;
            // The card was started without a line end, so both branches must finish it. With an
            // orientation node nothing more is needed; otherwise a point is added, for example
            // node (10, 0, 0) and orientation (0, 5, 0) give 10, 5, 0.
            if (e.orientNode > 0 || !Db_Read(e.node[0], &a)) OutFile_Printf("\n");
            else
                OutFile_Printf(",%s,%s,%s\n", Brt_Real(a.x + e.orient[0]), Brt_Real(a.y + e.orient[1]),
                               Brt_Real(a.z + e.orient[2]));
            ++written;
            break;
        }
        case ELEM_RIGID: {
            const int32_t cards = BrtWriteRigidCards(id, e);
            written += cards;
            if (cards > 1) {
                ++split;
                splitCards += cards;
            }
            break;
        }
        case ELEM_SPRING:
        case ELEM_DOF_SPRING:
        case ELEM_STIFFNESS_MATRIX: break;
        default:
            // The loop visits every element, so plates and solids arrive here too and are left to
            // the other groups. Only two-node shapes are reported as unsupported.
            if (e.topology == TOPO_LINE2) Msg_Print(MSGF_ERROR, MSG_ELEM_UNSUPPORTED, static_cast<long>(id));
            break;
        }
        if (OutFile_Error() != 0) return;
    }
    if (written > 0) {
        // The terminator closes the element cards before the property cards begin, and those end
        // with a terminator of their own.
        Brt_WriteGroupEnd(written);
        Brt_WriteBeamPropertyCards();
    }
    // A rigid section ties all six freedoms: the deck's element holds more than the model's.
    if (g_brtRigidWidened > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "%ld Rigid Element(s) of some freedoms only written fully rigid: the deck ties every freedom "
                      "of their nodes",
                      g_brtRigidWidened);
    // A card holds one dependent node: read back, such an element is one rigid element a node.
    if (split > 0)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "%ld Rigid Element(s) with several dependent Nodes written as %ld Rigid Element(s), one a Node",
                      split, splitCards);
    if (g_brtRigidExtra.count > 0)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "Rigid Elements written one a Node: the first of each keeps its number, the %ld further "
                      "numbered %ld to %ld, numbers the model leaves free",
                      g_brtRigidExtra.count, static_cast<long>(g_brtRigidExtra.first),
                      static_cast<long>(g_brtRigidExtra.last));
    // The file has no rigid card of its own: the links are beams of a rigid section (BPROP6), whose
    // number the reader drops again with the section.
    if (!g_brtRigidWritten.empty()) {
        const std::string as = "BEAMG cards of the rigid section Property " +
                               std::to_string(g_BrtWrite.rigidProperty) +
                               " (BPROP6), a number the model leaves free: read back they hold no property";
        Deck_NameElementsWrittenAs(g_brtRigidWritten, as.c_str());
    }
    // Must come after the property cards, which read the entries this clears.
    BrtPropertyNumbers_Reset();
    *count += written;
}

// Works in two passes: first the model's own properties under their IDs, then the numbers handed
// out during the element cards.
void Brt_WriteBeamPropertyCards()
{
    // The sum serves only Brt_WriteGroupEnd, which tests whether it is above zero, so it need not
    // equal the number of cards.
    int32_t written = 0;
    for (int32_t id : Db_Ids(DBT_PROPERTY)) {
        PropertyRecord p;
        if (!Db_Read(id, &p)) continue;
        const double* v = p.value;
        const double g = g_BrtWrite.gravity;
        switch (p.propType) {
        case ELEM_ROD: {
            // Only v[0] and v[4] are kept for a rod. The zero shear areas make both shear fields
            // blank.
            const double v1[7] = {v[0], 0.0, 0.0, 0.0, v[4], 0.0, 0.0};
            BrtWriteBprop1("BPROP1", id, v1);
            const double side = std::sqrt(std::fabs(v[0]) / M_PI);
            const double r[6] = {side, side, v[5], 0.0, 0.0, v[7] * g};
            const bool empty[6] = {false, false, v[5] == 0.0, true, true, false};
            BrtWriteSixValues("BPROP2", id, r, empty);
            written += 2;
            break;
        }
        case ELEM_BAR:
        case ELEM_BEAM:
            if (Brt_WriteBeamSectionCards(id, id, 1)) written += 2;
            break;
        case ELEM_CURVED_BEAM: {
            // A zero area would also be a divisor in the tube calculation below.
            if (v[0] == 0.0 || v[1] == 0.0) {
                Msg_Print(MSGF_ERROR, BRT_MSG_AREA_INERTIA, Shell_EntityTypeName(DBT_PROPERTY), static_cast<long>(id));
                break;
            }
            // A round tube has equal inertias and no product of inertia, so a differing I2 and any
            // I12 are reported and dropped.
            if (v[1] != v[2])
                Msg_Print(MSGF_ERROR, BRT_MSG_SKIP_I2, Shell_EntityTypeName(DBT_PROPERTY), static_cast<long>(id));
            if (v[3] != 0.0)
                Msg_Print(MSGF_ERROR, BRT_MSG_SKIP_I12, Shell_EntityTypeName(DBT_PROPERTY), static_cast<long>(id));
            // The tube with this area and inertia: ro^2 = 2 I1 / A + A / 2pi, ri^2 = ro^2 - A / pi.
            const double ro2 = 2.0 * v[1] / v[0] + v[0] / (2.0 * M_PI);
            const double ri2 = ro2 - v[0] / M_PI;
            // The negated comparisons also catch NaN. An area of 4 with an inertia of 1 gives
            // about 1.137 and -0.137, so it ends here, before the square roots.
            if (!(ro2 > 0.0) || !(ri2 >= 0.0)) {
                // I1 below A^2 / 4pi (or a negative area) has no tube: no radius, nothing written.
                Msg_Print(MSGF_ERROR, BRT_MSG_NO_TUBE, static_cast<long>(id));
                break;
            }
            const double ro = std::sqrt(ro2), ri = std::sqrt(ri2);
            const double r[6] = {ro, (ro - ri) / 2.0, v[17], 0.0, 0.0, v[7] * g};
            const bool empty[6] = {false, false, false, true, true, false};
            BrtWriteSixValues("BPROP3", id, r, empty);
            BrtWriteRecoveryPoints(id, v);
            ++written;
            break;
        }
        case ELEM_TUBE:
        case ELEM_CURVED_TUBE: {
            // The second field is half the difference of the first two values: 10 and 8 give 1.
            const double r[6] = {v[0], (v[0] - v[1]) / 2.0, v[17], 0.0, 0.0, v[7] * g};
            // The third field is blank for a straight tube whatever v[17] holds, and for a curved
            // one when it is zero.
            const bool empty[6] = {false, false, p.propType == ELEM_TUBE || v[17] == 0.0, true, true, false};
            BrtWriteSixValues("BPROP3", id, r, empty);
            ++written;
            break;
        }
        default: break;
        }
        if (OutFile_Error() != 0) return;
    }
    // This pass covers the shared rigid section and the beam sections that repeat a property with
    // another set of offsets.
    for (const auto& [number, entry] : Brt_PropertyNumberEntries()) {
        if (entry.elemType == ELEM_RIGID) {
            OutFile_Printf("%-s,%ld,%i\n", "BPROP6", static_cast<long>(number), 1);
            ++written;
        } else if ((entry.elemType == ELEM_BAR || entry.elemType == ELEM_BEAM) &&
                   Brt_WriteBeamSectionCards(number, entry.property, entry.offsetsEntry)) {
            written += 2;
        }
        if (OutFile_Error() != 0) return;
    }
    Brt_WriteGroupEnd(written);
}

// An empty model writes nothing and gives no message. Each group adds its cards to one count, so
// the final message gives the total over all groups, and it is left out when a group stops the
// write.
void Brt_WriteElements()
{
    if (Db_CountRecords(DBT_ELEMENT) == 0) return;
    int32_t count = 0;
    void (*const groups[])(int32_t*) = {Brt_WriteWeightCards,         Brt_WriteBeamCards,
                                        Brt_WriteTriangleCards,       Brt_WriteQuadCards,
                                        Brt_WriteSolidCards,          Brt_WriteMatrixAdditionCards,
                                        Brt_WriteMassMatrixCards};
    for (auto group : groups) {
        group(&count);
        if (g_BrtWrite.ok == 0 || OutFile_Error() != 0) return;
    }
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, static_cast<long>(count), Shell_EntityTypeName(DBT_ELEMENT));
}
