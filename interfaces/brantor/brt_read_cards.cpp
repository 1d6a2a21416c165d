// The material and node groups of the Brantor reader: MATLG and MATLG1 to MATLG6 into materials,
// NODE, NODEG and NODEGRD with NODEGRD2 into nodes (with the cylindrical option).
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/txt_format.h"
#include "entities/materials/matl_constants.h"
#include "interfaces/brantor/brantor.h"
#include "interfaces/brantor/brt_messages.h"
#include "interfaces/iface_read_steps.h"
#include "interfaces/interfaces_messages.h"

namespace {

// Degrees to radians (pi/180), for the angles that cylindrical node cards give in degrees.
constexpr double BRT_RADIANS = 0.017453292519943295;

// A group ends at its END card or, when that card is absent, at the end of the file, so loops that
// test this also finish on a file cut short.
bool BrtAtGroupEnd() { return g_BrtRead.atEnd || Brt_KeywordIs("END", true); }

// The next line of a group with its keyword; false at the end of the file.
bool BrtNextGroupLine(int32_t width)
{
    // The keyword is emptied at the end of the file so that no later test can match the last
    // card's keyword again.
    if (!Brt_NextCardLine()) {
        g_BrtRead.keyword[0] = '\0';
        return false;
    }
    Brt_ReadKeyword(width);
    return true;
}

// Stores one node from the three numbers of its card and counts it. With cylindrical 1, 2 or 3
// they are radius, angle in degrees and distance along the x, y or z axis; with other values they
// are taken as x, y, z. For a=2, b=90, c=5, option 3 gives (0, 2, 5) and option 1 gives (5, 0, 2).
// A failed store clears g_BrtRead.ok, which ends the reading loops.
bool BrtStoreNode(int32_t id, double a, double b, double c, int32_t cylindrical, int64_t* count)
{
    double p[3] = {a, b, c};
    const double cb = std::cos(b * BRT_RADIANS), sb = std::sin(b * BRT_RADIANS);
    if (cylindrical == 1) p[0] = c, p[1] = a * cb, p[2] = a * sb;
    else if (cylindrical == 2) p[0] = a * sb, p[1] = c, p[2] = a * cb;
    else if (cylindrical == 3) p[0] = a * cb, p[1] = a * sb, p[2] = c;
    // The point is given in the current system of the read (NEWSYS), which the node keeps.
    const int32_t csys = Brt_CurrentCsys();
    // Converted in place after the cylindrical step, because the radius and angle are measured in
    // the current system. System 0 needs no conversion.
    if (csys != 0) Csys_PointToGlobal(csys, &p[0], &p[1], &p[2]);
    NodeRecord n;
    Ent_InitRecord(DBT_NODE, &n);
    n.defCsys = csys;
    n.x = p[0];
    n.y = p[1];
    n.z = p[2];
    if (!Ent_StoreNode(id, &n, false)) {
        g_BrtRead.ok = 0;
        return false;
    }
    ++*count;
    return true;
}

// Point i (0-based) of n evenly spaced from a to b.
void BrtPointBetween(const double a[3], const double b[3], int64_t i, int64_t n, double out[3])
{
    // A single point lies at a, which also avoids dividing by zero. Otherwise i = 0 gives a and i
    // = n-1 gives b: the second of 5 points from 0 to 10 has t = 0.25 and lies at 2.5.
    const double t = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
    for (int32_t k = 0; k < 3; ++k) out[k] = a[k] + t * (b[k] - a[k]);
}

// A generated run: first..last by step inside 1..99999999, the step above 0.
bool BrtRunValid(int32_t first, int32_t last, int32_t step)
{
    // The step need not land on last: 1 to 10 by 4 is valid and makes 1, 5 and 9.
    return step > 0 && first >= ID_MIN && first <= ID_MAX && last >= first && last <= ID_MAX;
}

// Makes a grid of nodes from two cards. The NODEGRD card gives the ID run and the two end points
// of the first row; the NODEGRD2 card gives those of the last row, with the ID step between rows
// in its third field. Every check comes before the first node is stored, so a refused grid leaves
// no part of itself behind.
void BrtReadNodeGrid(int64_t* count)
{
    const int32_t w[11] = {8, 4, 4, 4, 8, 8, 8, 8, 8, 8, 4};
    Brt_SetFieldLayoutArray(w, 11);
    Brt_SplitFields();
    const int32_t first = Brt_IntField(1, 0), last = Brt_IntField(2, first), step = Brt_IntField(3, 1);
    const double a0[3] = {Brt_RealField(4, 0), Brt_RealField(5, 0), Brt_RealField(6, 0)};
    const double b0[3] = {Brt_RealField(7, 0), Brt_RealField(8, 0), Brt_RealField(9, 0)};
    const int32_t cyl = Brt_IntField(10, 0);
    // Asked now, while the fields are still those of the first card, but acted on only after the
    // second card is read, so that both cards of a damaged pair are consumed together.
    const bool firstDamaged = Brt_SkipDamaged();
    char firstLine[BRT_LINE_CHARS];
    // Reading the second card replaces the line held in g_BrtRead; the copy lets the size check
    // below still quote the first.
    std::memcpy(firstLine, g_BrtRead.line, sizeof firstLine);
    if (!BrtNextGroupLine(8) || !Brt_KeywordIs("NODEGRD2", true)) return;  // no second row: nothing made
    Brt_SetFieldLayoutArray(w, 11);
    Brt_SplitFields();
    const int32_t first2 = Brt_IntField(1, 0), last2 = Brt_IntField(2, first2), rowStep = Brt_IntField(3, 1);
    const double a1[3] = {Brt_RealField(4, 0), Brt_RealField(5, 0), Brt_RealField(6, 0)};
    const double b1[3] = {Brt_RealField(7, 0), Brt_RealField(8, 0), Brt_RealField(9, 0)};
    // Either row damaged: the grid the pair spans is not made.
    if (Brt_SkipDamaged() || firstDamaged) return;
    if (!BrtRunValid(first, last, step) || !BrtRunValid(first, first2, rowStep) || !BrtRunValid(first2, last2, step)) {
        Brt_RefuseLine();
        return;
    }
    // Counted in 64 bits, as the product of rows and columns can pass the 32-bit range even when
    // every ID is valid.
    const int64_t rows = (static_cast<int64_t>(first2) - first) / rowStep + 1;
    const int64_t cols = (static_cast<int64_t>(last) - first) / step + 1;
    // The column count comes from the first card, so the highest ID of the last row has to be
    // checked separately. With 5 columns by 1 and first2 = 99999998 it would be 100000002, and the
    // grid is refused.
    if (first2 + (cols - 1) * static_cast<int64_t>(step) > ID_MAX) {
        Brt_RefuseLine();
        return;
    }
    if (Brt_RangeLimit() > 0 && rows * cols > Brt_RangeLimit()) {
        Brt_RefuseLine();
        return;
    }
    if (!IfaceRead_GenerationFits(rows * cols, static_cast<int32_t>(sizeof(NodeRecord)), firstLine)) {
        g_BrtRead.badLine = 1;
        return;
    }
    IfaceGenerationMeter meter(rows * cols);
    // Each row's ends are interpolated between the two cards, then the row is filled between those
    // ends. For first 1, last 3, step 1, first2 21 and row step 10 there are 3 rows of 3, and r =
    // 1, c = 2 gets ID 13.
    for (int64_t r = 0; r < rows; ++r) {
        double ra[3], rb[3];
        BrtPointBetween(a0, a1, r, rows, ra);
        BrtPointBetween(b0, b1, r, rows, rb);
        for (int64_t c = 0; c < cols; ++c) {
            double p[3];
            BrtPointBetween(ra, rb, c, cols, p);
            const int64_t id = first + r * rowStep + c * step;
            if (!BrtStoreNode(static_cast<int32_t>(id), p[0], p[1], p[2], cyl, count)) return;
            meter.Step(r * cols + c + 1);
        }
    }
}

// Makes the nodes of one NODEG card, evenly spaced between its two points. The last node made
// takes the second point even when the step misses last: 1 to 10 by 4 puts node 9 there.
void BrtReadNodeRun(int64_t* count)
{
    const int32_t w[11] = {5, 7, 4, 4, 8, 8, 8, 8, 8, 8, 4};
    Brt_SetFieldLayoutArray(w, 11);
    Brt_SplitFields();
    const int32_t first = Brt_IntField(1, 0), last = Brt_IntField(2, first), step = Brt_IntField(3, 1);
    const double a[3] = {Brt_RealField(4, 0), Brt_RealField(5, 0), Brt_RealField(6, 0)};
    const double b[3] = {Brt_RealField(7, 0), Brt_RealField(8, 0), Brt_RealField(9, 0)};
    const int32_t cyl = Brt_IntField(10, 0);
    if (Brt_SkipDamaged()) return;
    if (!BrtRunValid(first, last, step)) {
        Brt_RefuseLine();
        return;
    }
    const int64_t n = (static_cast<int64_t>(last) - first) / step + 1;
    // The limit a caller may set on generated runs (none by default) holds for nodes as for elements.
    if (Brt_RangeLimit() > 0 && n > Brt_RangeLimit()) {
        Brt_RefuseLine();
        return;
    }
    if (!IfaceRead_GenerationFits(n, static_cast<int32_t>(sizeof(NodeRecord)), g_BrtRead.line)) {
        g_BrtRead.badLine = 1;
        return;
    }
    IfaceGenerationMeter meter(n);
    for (int64_t i = 0; i < n; ++i) {
        double p[3];
        // Interpolated in the card's own numbers, before the cylindrical conversion, so a run at
        // radius 10 from 0 to 90 degrees follows the arc: its middle node is at 45 degrees, still
        // at radius 10.
        BrtPointBetween(a, b, i, n, p);
        if (!BrtStoreNode(static_cast<int32_t>(first + i * step), p[0], p[1], p[2], cyl, count)) return;
        meter.Step(i + 1);
    }
}

}  // namespace

// Reads cards up to the group's end. Keywords are tested from the longest to the shortest, since a
// test with false also accepts longer keywords: NODE tested first would take the NODEG and NODEGRD
// cards.
void Brt_ReadNodeCards()
{
    BrtReadState& s = g_BrtRead;
    int64_t count = 0;
    Brt_ReadKeyword(7);
    while (!BrtAtGroupEnd() && s.ok) {
        if (Brt_KeywordIs("NEWSYS", true) || Brt_KeywordIs("NEWSYSA", true) || Brt_KeywordIs("NEWSYSJ", true)) {
            Brt_ReadNewSystemCard();
        } else if (Brt_KeywordIs("NODEGRD", false)) {
            BrtReadNodeGrid(&count);
        } else if (Brt_KeywordIs("NODEG", false)) {
            BrtReadNodeRun(&count);
        } else if (Brt_KeywordIs("NODE", false)) {
            Brt_SetFieldLayout(4, 4, 16, 16, 16);
            Brt_SplitFields();
            const int32_t id = Brt_IntField(1, 0);
            const double x = Brt_RealField(2, 0), y = Brt_RealField(3, 0), z = Brt_RealField(4, 0);
            if (Brt_SkipDamaged()) {
            } else if (Id_IsNone(id)) {
                Brt_RefuseLine();
            } else {
                BrtStoreNode(id, x, y, z, 0, &count);
            }
        } else {
            Brt_NoteStrayCard();
        }
        if (!s.ok || !BrtNextGroupLine(7)) break;
    }
    Brt_ReportTranslated(count, DBT_NODE);
}

// One record, m, gathers a material over several cards: MATLG or MATLG1 starts it, MATLG2 to
// MATLG6 add to it. The cards carry no ID after the first, so their order in the file decides
// which material they belong to.
void Brt_ReadMaterialCards()
{
    BrtReadState& s = g_BrtRead;
    MaterialRecord m;
    Ent_InitRecord(DBT_MATERIAL, &m);
    int32_t id = 0;
    bool skipping = true;  // no material started, or its ID was refused
    bool damaged = false;  // the material's first line was skipped for a field that is no number
    int64_t count = 0;
    // Brt_BuildLaminateProperties looks these allowables up by material ID, so those of an earlier
    // material group must not remain.
    BrtBondShear_Reset();
    Brt_ReadKeyword(6);
    while (!BrtAtGroupEnd() && s.ok) {
        bool recognised = true;
        // Fields are put into m before the line is known to be undamaged; these copies allow the
        // line to be undone.
        const MaterialRecord before = m;
        const bool skippingBefore = skipping;
        if (Brt_KeywordIs("MATLG", true) || Brt_KeywordIs("MATLG1", true)) {
            // The keyword and ID widths differ but total 12 columns in both forms, so the
            // remaining fields start at the same column.
            Brt_SetFieldLayout(Brt_KeywordIs("MATLG", true) ? 5 : 6, Brt_KeywordIs("MATLG", true) ? 7 : 6, -10, 10, 10,
                               10, 10, 10);
            Brt_SplitFields();
            // Starts from a fresh record, so that nothing of the previous material carries over.
            Ent_InitRecord(DBT_MATERIAL, &m);
            m.matlType = Brt_KeywordIs("MATLG", true) ? 0 : 1;
            id = Brt_IntField(1, 0);
            skipping = Id_IsNone(id);
            if (skipping) Msg_Print(MSGF_ERROR, BRT_MSG_BAD_MATERIAL_ID, s.line);
            char title[sizeof m.title];
            Txt_CopyBounded(title, s.field[2], sizeof title);
            Txt_Trim(title);
            std::memcpy(m.title, title, sizeof m.title);
            m.value[0] = Brt_RealField(3, 1e-20);
            m.value[6] = Brt_RealField(4, 0.3);
            // Divided by the gravity held at this moment, so s.gravity must be set before the
            // material group is read.
            m.value[49] = Brt_RealField(5, 0.0) / s.gravity;
            m.value[36] = Brt_RealField(6, 0.0);
            m.value[50] = 2.0 * Brt_RealField(7, 0.0);
            if (!skipping) ++count;
        } else if (Brt_KeywordIs("MATLG2", true) || Brt_KeywordIs("MATLG3", true) || Brt_KeywordIs("MATLG4", true) ||
                   Brt_KeywordIs("MATLG5", true) || Brt_KeywordIs("MATLG6", true)) {
            Brt_SetFieldLayout(6, 26, 10, 10, 10, 10);
            Brt_SplitFields();
            const char which = s.keyword[5];
            // The type is only raised here: 0 becomes 1, while the 2 that a MATLG6 card sets is
            // kept if other cards follow it.
            if (which != '6' && m.matlType == 0) m.matlType = 1;
            double* v = m.value;
            if (which == '2') {
                v[1] = Brt_RealField(1, v[0]);
                v[3] = Brt_RealField(2, v[0] / (2.0 * (1.0 + std::fabs(v[6]))));
                // An empty field takes the isotropic shear modulus E / (2(1 + nu)) from the values
                // already held: E = 260 and nu = 0.3 give 100.
                v[5] = v[4] = Brt_RealField(3, v[3]);
                v[39] = Brt_RealField(4, v[36]);
            } else if (which == '3') {
                v[42] = Brt_RealField(1, 0.0);
                v[45] = Brt_RealField(2, v[42]);
                v[47] = Brt_RealField(3, v[42]);
            } else if (which == '4') {
                v[52] = Brt_RealField(1, 0.0);
                v[53] = Brt_RealField(2, 0.0);
                v[56] = Brt_RealField(3, 0.0);
            } else if (which == '5') {
                v[54] = Brt_RealField(1, 0.0);
                v[55] = Brt_RealField(2, 0.0);
                const double bond = Brt_RealField(3, 0.0);
                // Zero counts as no allowable, and a material that is being skipped must not leave
                // one under its refused ID.
                if (bond != 0.0 && !skipping) Brt_NoteBondShear(id, bond);
            } else {
                m.matlType = 2;
                v[2] = Brt_RealField(1, v[0]);
                v[8] = Brt_RealField(2, v[6]);
                v[7] = Brt_RealField(3, v[6]);
                v[41] = Brt_RealField(4, v[36]);
                v[4] = Brt_RealField(5, v[3]);
            }
        } else {
            recognised = false;
            Brt_NoteStrayCard();
        }
        // A line with a field that is no number adds nothing: a first line starts no material (its
        // further lines are passed over with it), a further line leaves the material as it was.
        const bool first = Brt_KeywordIs("MATLG", true) || Brt_KeywordIs("MATLG1", true);
        if (recognised && Brt_SkipDamaged()) {
            // The count was raised when the line was taken as a new material, so it is taken back.
            if (first && !skipping) --count;
            m = before;
            skipping = first || skippingBefore;
            damaged = first || damaged;
            recognised = false;
        } else if (recognised && !first && damaged) {
            ++s.refusedLines;  // a further line of a material whose first line was skipped
        } else if (first) {
            damaged = false;
        }
        // The record is written after every accepted card, because no card marks a material's last
        // one; each write replaces the previous under the same ID, with the constants derived
        // anew.
        if (recognised && !skipping) {
            Matl_DeriveConstants(&m);
            s.ok = Db_Write(id, &m) ? 1 : 0;
        }
        if (!s.ok || !BrtNextGroupLine(6)) break;
    }
    Brt_ReportTranslated(count, DBT_MATERIAL);
}
