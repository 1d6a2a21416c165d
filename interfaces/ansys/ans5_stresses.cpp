// Element stresses, strains and further stresses of a revision 5 result set: corner-wise layouts of
// plates, planar elements, laminate plies and solids with their centroid averages, and the end
// values of bars, beams, pipes, springs and gaps.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/msg/message_output.h"
#include "entities/elements/elem_types.h"
#include "interfaces/ansys/ans5_internal.h"

namespace {

// A family of corner or centroid vectors: the ID of each item and the title's prefix and names.
struct Family {
    // Index 0 to 5 are the tensor components and 6 to 10 the principal, intensity and equivalent
    // values. The strain and centroid families list just six, which leaves the rest 0, so no
    // caller may ask them for item 6 or above. The IDs do not simply ascend: in the corner stress
    // families item 7 has the higher ID of the pair with item 8 (100228, then 100227).
    int32_t ids[11];
    const char* prefix;  // "%i" of the corner (and of the ply first in laminates)
    // Runs parallel to ids. The strain tables end after six names, so an index of 6 would read
    // past them.
    const char* const* names;
};

// The order is that of the values at one corner of a record, so the position in this table is also
// the offset inside the corner's block of m values.
const char* const kPlateStress[11] = {"X Norm Stress",  "Y Norm Stress",  "Z Norm Stress",  "XYShear Stress",
                                      "YZShear Stress", "XZShear Stress", "MaxPrin Stress", "IntPrin Stress",
                                      "MinPrin Stress", "Stress Intens",  "Equiv Stress"};
const char* const kSolidStress[11] = {"X Normal Stress", "Y Normal Stress", "Z Normal Stress", "XY Shear Stress",
                                      "YZ Shear Stress", "ZX Shear Stress", "Max Prin Stress", "Int Prin Stress",
                                      "Min Prin Stress", "Stress Intens",   "Equiv Stress"};
const char* const kPlateStrain[6] = {"X Norm Strain",  "Y Norm Strain",  "Z Norm Strain",
                                     "XYShear Strain", "YZShear Strain", "XZShear Strain"};
const char* const kSolidStrain[6] = {"X Normal Strain", "Y Normal Strain", "Z Normal Strain",
                                     "XY Shear Strain", "YZ Shear Strain", "ZX Shear Strain"};

// Corner families (step 50000 a corner, solids 200; laminates add 200 a ply).
const Family kTopStress = {{100220, 100221, 100222, 100223, 100224, 100225, 100226, 100228, 100227, 100232, 100233},
                           "PltC%i Top ",
                           kPlateStress};
const Family kBotStress = {{100620, 100621, 100622, 100623, 100624, 100625, 100626, 100628, 100627, 100632, 100633},
                           "PltC%i Bot ",
                           kPlateStress};
const Family kPlanarStress = {
    {100420, 100421, 100422, 100423, 100424, 100425, 100426, 100428, 100427, 100432, 100433}, "2DC%i ", kPlateStress};
const Family kSolidCornerStress = {
    {70010, 70011, 70012, 70013, 70014, 70015, 70016, 70018, 70017, 70030, 70031}, "SolC%i ", kSolidStress};
// The same base IDs as kBotStress. The 200 added for each ply, counted from 1, moves laminate
// vectors off the plate ones: ply 1 at the first corner begins at 100820, not 100620.
const Family kLamBotStress = {{100620, 100621, 100622, 100623, 100624, 100625, 100626, 100628, 100627, 100632, 100633},
                              "Lam%iC%i Bot ",
                              kPlateStress};
const Family kLamTopStress = {{100650, 100651, 100652, 100653, 100654, 100655, 100656, 100658, 100657, 100661, 100662},
                              "Lam%iC%i Top ",
                              kPlateStress};
const Family kTopStrain = {{100265, 100266, 100267, 100268, 100269, 100270}, "PltC%i Top ", kPlateStrain};
const Family kBotStrain = {{100665, 100666, 100667, 100668, 100669, 100670}, "PltC%i Bot ", kPlateStrain};
const Family kPlanarStrain = {{100465, 100466, 100467, 100468, 100469, 100470}, "2DC%i ", kPlateStrain};
const Family kSolidCornerStrain = {{70050, 70051, 70052, 70053, 70054, 70055}, "SolC%i ", kSolidStrain};
const Family kLamBotStrain = {{100665, 100666, 100667, 100668, 100669, 100670}, "Lam%iC%i Bot ", kPlateStrain};
// The third ID, 100698, lies outside the run of the others, as 7498 does in the centroid family,
// so IDs have to be looked up by item and not counted up from the first.
const Family kLamTopStrain = {{100678, 100679, 100698, 100680, 100681, 100682}, "Lam%iC%i Top ", kPlateStrain};

// Centroid families (no corner step).
const Family kTopStressC = {{7020, 7021, 7022, 7023, 7024, 7025}, "Plate Top ", kPlateStress};
const Family kBotStressC = {{7420, 7421, 7422, 7423, 7424, 7425}, "Plate Bot ", kPlateStress};
const Family kPlanarStressC = {{7220, 7221, 7222, 7223, 7224, 7225}, "2D ", kPlateStress};
const Family kSolidStressC = {{60010, 60011, 60012, 60013, 60014, 60015}, "Solid ", kSolidStress};
const Family kLamBotStressC = {{7420, 7421, 7422, 7423, 7424, 7425}, "Lam%i Bot ", kPlateStress};
const Family kLamTopStressC = {{7450, 7451, 7452, 7453, 7454, 7455}, "Lam%i Top ", kPlateStress};
const Family kTopStrainC = {{7065, 7066, 7067, 7068, 7069, 7070}, "Plate Top ", kPlateStrain};
const Family kBotStrainC = {{7465, 7466, 7467, 7468, 7469, 7470}, "Plate Bot ", kPlateStrain};
const Family kPlanarStrainC = {{7265, 7266, 7267, 7268, 7269, 7270}, "2D ", kPlateStrain};
const Family kSolidStrainC = {{60050, 60051, 60052, 60053, 60054, 60055}, "Solid ", kSolidStrain};
const Family kLamBotStrainC = {{7465, 7466, 7467, 7468, 7469, 7470}, "Lam%i Bot ", kPlateStrain};
const Family kLamTopStrainC = {{7478, 7479, 7498, 7480, 7481, 7482}, "Lam%i Top ", kPlateStrain};

// Items [firstItem, firstItem + items) of a family into slots base, base + 1, ... for corner
// (from 0; -1 for a centroid family) of ply (0 for none).
void FamilySlots(const Family& f, int32_t firstItem, int32_t items, int32_t base, int32_t corner, int32_t step,
                 int32_t ply, int32_t outputType)
{
    Ans5ReaderState* s = g_Ans5;
    char format[64];
    for (int32_t j = 0; j < items; j++) {
        const int32_t item = firstItem + j;
        const int32_t slot = base + j;
        // Items whose slot falls outside the array are passed over without a message; the layouts
        // test their size before they get here.
        if (slot < 0 || slot >= ANS5_SLOTS) continue;
        // Worked example: item 3 of kLamTopStress for ply 2 and corner 1 with step 50000 gives
        // 100653 + 400 + 50000 = 151053.
        int32_t id = f.ids[item] + 200 * ply;
        if (corner >= 0) id += step * corner;
        // The lookup by ID comes first so that a vector already known costs no title. A negative
        // answer means it has to be found or created below.
        const int32_t cached = Ans5_CachedVectorQuick(id);
        if (cached >= 0) {
            s->slots[slot] = cached;
            continue;
        }
        // Prefix and name are joined into a format, not a finished title; Ans5_Vector fills in the
        // numbers. "Lam%iC%i Top " and "X Norm Stress" with ply 2 and corner 1 end as "Lam2C2 Top
        // X Norm Stress".
        std::snprintf(format, sizeof format, "%s%s", f.prefix, f.names[item]);
        // The arguments passed must match the "%i" places of the prefix: ply and corner for
        // laminate corners, ply alone for laminate centroids, corner alone for the other corner
        // families, none for the other centroids. Titles count corners from 1, while the ID above
        // counts them from 0.
        if (ply > 0 && corner >= 0) s->slots[slot] = Ans5_Vector(id, outputType, format, (int)ply, (int)(corner + 1));
        else if (ply > 0) s->slots[slot] = Ans5_Vector(id, outputType, format, (int)ply);
        else if (corner >= 0) s->slots[slot] = Ans5_Vector(id, outputType, format, (int)(corner + 1));
        else s->slots[slot] = Ans5_Vector(id, outputType, format);
    }
}

// Corner count of a topology, held to 0 to 20: a negative answer becomes 0, so the loops over
// corners do nothing. *gap passes on the flag that the solid layouts need for their unused fourth
// corner.
int32_t StressCorners(int32_t topology, bool* gap)
{
    uint8_t g = 0;
    const int32_t k = Elem_CornerSlots(topology, &g);
    *gap = g != 0;
    return k < 0 ? 0 : (k > 20 ? 20 : k);
}

// Values a solid's record must hold for its corners. A five-slot tetrahedron whose corner moves
// needs just the first four blocks: with m = 11 that is 44 values, against 55 when nothing moves.
// No corners gives a need of 0.
int32_t StressCornerNeed(int32_t corners, int32_t m, bool moved)
{
    const int32_t last = (moved && corners == 5) ? 3 : corners - 1;
    return m * (last + 1);
}

// These four type tests do not overlap, so the order in which LayTensor asks them does not change
// the layout chosen.
bool IsPlate(int32_t t) { return t >= 13 && t <= 18; }
bool IsPlanarStressType(int32_t t) { return t == 19 || t == 20 || t == 23 || t == 24; }
bool IsLaminate(int32_t t) { return t == 21 || t == 22; }
bool IsSolidStressType(int32_t t) { return t == 25 || t == 26; }

// Warns of values left after the last whole ply. plyNoted holds it to one message, so a file with
// many such elements does not flood the output.
void NoteLeftover(int32_t elementId, int32_t leftover)
{
    Ans5ReaderState* s = g_Ans5;
    if (leftover <= 0 || s->plyNoted) return;
    s->plyNoted = 1;
    Msg_Print(MSGF_WARNING, ANS_MSG_PARTIAL_PLY, (long)elementId, (long)leftover);
}

// The corner and centroid layout shared by stresses (m items a corner, corners of 11 or 6 item
// tables) and strains (6 items a corner).
struct Tensor {
    // First the six corner families, then their six centroid counterparts in the same order.
    const Family *top, *bot, *planar, *solid, *lamBot, *lamTop;
    const Family *topC, *botC, *planarC, *solidC, *lamBotC, *lamTopC;
    int32_t outputType;
};
// Filled by position, and all twelve pointers have one type: two entries exchanged would still
// compile and send values to the wrong vectors.
const Tensor kStress = {&kTopStress,     &kBotStress,     &kPlanarStress, &kSolidCornerStress, &kLamBotStress,
                        &kLamTopStress,  &kTopStressC,    &kBotStressC,   &kPlanarStressC,     &kSolidStressC,
                        &kLamBotStressC, &kLamTopStressC, ANS_OUT_STRESS};
const Tensor kStrain = {&kTopStrain,     &kBotStrain,     &kPlanarStrain, &kSolidCornerStrain, &kLamBotStrain,
                        &kLamTopStrain,  &kTopStrainC,    &kBotStrainC,   &kPlanarStrainC,     &kSolidStrainC,
                        &kLamBotStrainC, &kLamTopStrainC, ANS_OUT_STRAIN};

// Can clear the flag but not set it, so after several calls a single unmet need still counts.
void Require(int32_t need, int32_t n, bool* fits)
{
    if (need > n) *fits = false;
}

// m items a corner; the layouts of plates, planar elements, laminates and solids: the slots'
// vectors (when fill; else the slots already hold them) and the centroid values. The count of
// slots, or -1 when the record does not fit its layout (nothing is stored then).
int32_t LayTensor(const Tensor& t, int32_t m, int32_t elementId, int32_t topology, int32_t type, bool fill)
{
    Ans5ReaderState* s = g_Ans5;
    // The length of the record as read. Centroid slots lie beyond the corner values and are
    // computed here, so they are not part of what n must cover.
    const int32_t n = s->valueCount;
    bool gap = false;
    int32_t k = StressCorners(topology, &gap);
    bool fits = true;
    if (IsPlate(type)) {
        // The bottom face starts at the fifth corner block, so more than four corners would run
        // the top face into it.
        if (k > 4) k = 4;
        // The top face takes four blocks even for a triangle. With m = 11 and k = 3 the bottom
        // starts at 44 and the record needs 11 * 7 = 77 values.
        Require(m * (4 + k), n, &fits);
        if (!fits) return -1;
        for (int32_t i = 0; i < k && fill; i++) {
            FamilySlots(*t.top, 0, m, m * i, i, 50000, 0, t.outputType);
            FamilySlots(*t.bot, 0, m, m * (i + 4), i, 50000, 0, t.outputType);
        }
        if (fill) {
            FamilySlots(*t.topC, 0, 6, 8 * m, -1, 0, 0, t.outputType);
            FamilySlots(*t.botC, 0, 6, 8 * m + 6, -1, 0, 0, t.outputType);
        }
        // Runs with fill false too, since the slot list may be reused but the averages belong to
        // this element. The targets 8 * m and 8 * m + 6 are the slots given to topC and botC. Just
        // the six components are averaged, as the centroid families have no principal values.
        Ans5_AverageCorners(m, 6, k, k, 0, 8 * m, false);
        Ans5_AverageCorners(m, 6, k, k, 4 * m, 8 * m + 6, false);
        // Eight corner blocks and two centroids of six: 100 slots for m = 11, 60 for m = 6.
        return 8 * m + 12;
    }
    if (IsPlanarStressType(type)) {
        Require(m * k, n, &fits);
        // The corner count is not cut to 4 here and may reach 20, which with m = 11 takes 226
        // slots, hence the test against the array as well as against the record.
        if (!fits || m * k + 6 > ANS5_SLOTS) return -1;
        for (int32_t i = 0; i < k && fill; i++) FamilySlots(*t.planar, 0, m, m * i, i, 50000, 0, t.outputType);
        if (fill) FamilySlots(*t.planarC, 0, 6, m * k, -1, 0, 0, t.outputType);
        Ans5_AverageCorners(m, 6, k, k, 0, m * k, false);
        return m * k + 6;
    }
    if (IsLaminate(type)) {
        if (k > 4) k = 4;
        // The ply count is not passed in but follows from the length, each ply taking two faces of
        // four corners. With m = 11 and n = 180 there are 2 plies, 4 values left over, and 176 +
        // 24 = 200 slots. A record shorter than one ply gives 0 plies and a count of 0, which is
        // not treated as a misfit.
        const int32_t plies = n / (8 * m);
        const int32_t count = 8 * m * plies + 12 * plies;
        if (count > ANS5_SLOTS) return -1;
        NoteLeftover(elementId, n - 8 * m * plies);
        for (int32_t j = 1; j <= plies && fill; j++) {
            const int32_t b = 8 * m * (j - 1);
            for (int32_t i = 0; i < k; i++) {
                // Inside a ply the bottom face comes first and the top face second, the reverse of
                // the plate layout.
                FamilySlots(*t.lamBot, 0, m, b + m * i, i, 50000, j, t.outputType);
                FamilySlots(*t.lamTop, 0, m, b + m * (i + 4), i, 50000, j, t.outputType);
            }
        }
        for (int32_t j = 1; j <= plies; j++) {
            // The centroids follow the corners of all plies, not those of their own ply. For ply 2
            // of 2 with m = 11, the corners start at b = 88 and the centroids at c = 188.
            const int32_t c = 8 * m * plies + 12 * (j - 1), b = 8 * m * (j - 1);
            if (fill) {
                FamilySlots(*t.lamBotC, 0, 6, c, -1, 0, j, t.outputType);
                FamilySlots(*t.lamTopC, 0, 6, c + 6, -1, 0, j, t.outputType);
            }
            Ans5_AverageCorners(m, 6, k, k, b, c, false);
            Ans5_AverageCorners(m, 6, k, k, b + 4 * m, c + 6, false);
        }
        return count;
    }
    if (IsSolidStressType(type)) {
        const bool moved = Ans5_TetMoves(elementId, gap);
        Require(StressCornerNeed(k, m, moved), n, &fits);
        if (!fits || m * k + 6 > ANS5_SLOTS) return -1;
        for (int32_t i = 0; i < k && fill; i++) FamilySlots(*t.solid, 0, m, m * i, i, 200, 0, t.outputType);
        // The fourth block of a topology with a gap is no real corner. Its slots are set to 0, the
        // value of a vector that was refused, and this must come after FamilySlots, which has just
        // put vectors there.
        if (fill && gap && k > 3)
            for (int32_t j = 0; j < m; j++) s->slots[3 * m + j] = 0;
        if (fill) FamilySlots(*t.solidC, 0, 6, m * k, -1, 0, 0, t.outputType);
        // The corner is moved before the averages are taken, so that they are formed from the
        // corners in their final places.
        Ans5_MoveTetCorner(elementId, m, 0, gap);
        Ans5_AverageCorners(m, 6, k, k, 0, m * k, gap);
        return m * k + 6;
    }
    // A type without a tensor layout has no slots; 0 is kept apart from the -1 of a record that
    // does not fit.
    return 0;
}

// The same with the slot lists of the layouts last made: a layout is decided by the tensor, the
// items a corner, the element's topology and type, the record's length, whether a tetrahedron's
// corner moves, and the output set and part; one whose vectors were all found is kept.
int32_t TensorLayout(const Tensor& t, int32_t m, int32_t elementId, int32_t topology, int32_t type)
{
    Ans5ReaderState* s = g_Ans5;
    bool gap = false;
    StressCorners(topology, &gap);
    const bool moved = IsSolidStressType(type) && Ans5_TetMoves(elementId, gap);
    // The output type stands for the tensor, as the two tensors differ in it. The record's length
    // belongs here because it decides the fit and the number of plies. Set and part share one
    // number: set 7 gives 14 for the real part and 15 for the imaginary one.
    const int32_t key[7] = {t.outputType, m, topology, type, s->valueCount, moved ? 1 : 0,
                            s->outputSet * 2 + s->imaginary};
    for (const Ans5ReaderState::LayoutMemo& memo : s->layouts)
        if (std::equal(key, key + 7, memo.key)) {
            std::copy(memo.slots.begin(), memo.slots.end(), s->slots);
            // Only the vectors come from the memo. The tetrahedron's corner and the centroid
            // averages are still worked out from this element's values.
            return LayTensor(t, m, elementId, topology, type, false);
        }
    // Ans5_Vector counts each refusal. If the count changes during the layout, some slot holds 0
    // for want of a vector, and keeping that list would stop later elements from trying again.
    const uint32_t refused = s->vectorsRefused;
    const int32_t count = LayTensor(t, m, elementId, topology, type, true);
    if (count <= 0 || count > ANS5_SLOTS || s->vectorsRefused != refused) return count;
    // The list grows to its limit first and is then overwritten in turn. The entry is added before
    // the reference below is taken, because growing the vector could leave an earlier reference
    // dangling.
    if (s->layouts.size() < Ans5ReaderState::LAYOUT_MEMOS) s->layouts.emplace_back();
    Ans5ReaderState::LayoutMemo& memo = s->layouts[s->nextLayout++ % s->layouts.size()];
    std::copy(key, key + 7, memo.key);
    memo.count = count;
    memo.slots.assign(s->slots, s->slots + count);
    return count;
}

// The title goes through "%s" as an argument and not as the format itself. ids and titles must
// both hold n entries.
void EndSlots(int32_t base, const int32_t* ids, const char* const* titles, int32_t n, int32_t outputType)
{
    Ans5ReaderState* s = g_Ans5;
    for (int32_t i = 0; i < n; i++)
        if (base + i >= 0 && base + i < ANS5_SLOTS)
            s->slots[base + i] = Ans5_Vector(ids[i], outputType, "%s", titles[i]);
}

// Common end of the three readers. A negative count is a misfit: the slots are cleared first, so
// that vectors of an earlier element do not remain in them, and the record goes to
// Ans5_SkipLayout. Any other count, 0 included, is stored.
bool FinishStresses(int32_t elementId, int32_t count)
{
    if (count < 0) {
        std::memset(g_Ans5->slots, 0, sizeof(int32_t) * ANS5_SLOTS);
        return Ans5_SkipLayout(elementId, g_Ans5->valueCount);
    }
    return Ans5_StoreSlots(elementId, count);
}

}  // namespace

bool Ans5_ReadElementStresses(int32_t position, int32_t elementId, int32_t topology, int32_t type)
{
    Ans5ReaderState* s = g_Ans5;
    // A position below 1 means that the element has no such record, which is no error; false is
    // left for a record that cannot be loaded or a failure passed on from storing or skipping.
    if (position < 1) return true;
    if (!Ans5_LoadElementRecord(position)) return false;
    const int32_t n = s->valueCount;
    // Revision 5.3 has six components a corner; 5.4 has eleven, with the principal, intensity and
    // equivalent values in the same block. For the older files Ans5_ReadElementExtraStresses takes
    // those five from a record of their own.
    const int32_t m = s->revision < 5.39999 - 1e-9 ? 6 : 11;
    // Each ID belongs to the title at the same index; the numbers are not in ascending order, so
    // neither table can be sorted alone.
    static const int32_t kBarA[5] = {3107, 3082, 3080, 3079, 3081}, kBarB[5] = {3108, 3090, 3088, 3087, 3089};
    static const char* const kBarAT[5] = {"Bar EndA Axial Stress", "Bar EndA +YBend Stress", "Bar EndA -YBend Stress",
                                          "Bar EndA +ZBend Stress", "Bar EndA -ZBend Stress"};
    static const char* const kBarBT[5] = {"Bar EndB Axial Stress", "Bar EndB +YBend Stress", "Bar EndB -YBend Stress",
                                          "Bar EndB +ZBend Stress", "Bar EndB -ZBend Stress"};
    static const int32_t kBeamA[5] = {3170, 3122, 3120, 3119, 3121}, kBeamB[5] = {3176, 3134, 3132, 3131, 3133};
    static const char* const kBeamAT[5] = {"Beam EndA Axial Stress", "Beam EndA +YBend Stress",
                                           "Beam EndA -YBend Stress", "Beam EndA +ZBend Stress",
                                           "Beam EndA -ZBend Stress"};
    static const char* const kBeamBT[5] = {"Beam EndB Axial Stress", "Beam EndB +YBend Stress",
                                           "Beam EndB -YBend Stress", "Beam EndB +ZBend Stress",
                                           "Beam EndB -ZBend Stress"};
    switch (type) {
    case 1:
        if (n < 1) return FinishStresses(elementId, -1);
        s->slots[0] = Ans5_Vector(3183, ANS_OUT_STRESS, "%s", "Rod Axial Stress");
        return FinishStresses(elementId, 1);
    case 2:
    case 5:
        if (n < 10) return FinishStresses(elementId, -1);
        EndSlots(0, type == 2 ? kBarA : kBeamA, type == 2 ? kBarAT : kBeamAT, 5, ANS_OUT_STRESS);
        // End B is counted back from the end of the record: with n = 15 it takes values 10 to 14,
        // with n = 10 values 5 to 9. The minimum of 10 keeps the two ends from overlapping.
        EndSlots(n - 5, type == 2 ? kBarB : kBeamB, type == 2 ? kBarBT : kBeamBT, 5, ANS_OUT_STRESS);
        return FinishStresses(elementId, n);
    default: break;
    }
    return FinishStresses(elementId, TensorLayout(kStress, m, elementId, topology, type));
}

bool Ans5_ReadElementStrains(int32_t position, int32_t elementId, int32_t topology, int32_t type)
{
    if (position < 1) return true;
    if (!Ans5_LoadElementRecord(position)) return false;
    // Line elements and other types outside the tensor layouts end here with success and nothing
    // stored, though their record has been loaded.
    if (type < 13 || type > 26) return true;
    // Strains have six items a corner at every revision, so the revision test of the stresses has
    // no counterpart here.
    return FinishStresses(elementId, TensorLayout(kStrain, 6, elementId, topology, type));
}

bool Ans5_ReadElementExtraStresses(int32_t position, int32_t elementId, int32_t topology, int32_t type)
{
    Ans5ReaderState* s = g_Ans5;
    if (position < 1) return true;
    if (!Ans5_LoadElementRecord(position)) return false;
    const int32_t n = s->valueCount;
    const bool early = s->revision < 5.3999 - 1e-9;
    switch (type) {
    case 2:
    case 5: {
        if (n < 4) return FinishStresses(elementId, -1);
        static const int32_t kBar[4] = {3109, 3110, 3111, 3112}, kBeam[4] = {3164, 3165, 3166, 3167};
        static const char* const kBarT[4] = {"Bar EndA Max Stress", "Bar EndA Min Stress", "Bar EndB Max Stress",
                                             "Bar EndB Min Stress"};
        static const char* const kBeamT[4] = {"Beam EndA Max Stress", "Beam EndA Min Stress", "Beam EndB Max Stress",
                                              "Beam EndB Min Stress"};
        const int32_t* ids = type == 2 ? kBar : kBeam;
        const char* const* titles = type == 2 ? kBarT : kBeamT;
        EndSlots(0, ids, titles, 2, ANS_OUT_STRESS);
        // As with the bar stresses, end B is the last pair of the record, wherever that lies; the
        // minimum of 4 keeps it clear of end A.
        EndSlots(n - 2, ids + 2, titles + 2, 2, ANS_OUT_STRESS);
        return FinishStresses(elementId, n);
    }
    case 3:
    case 31: {
        if (n < 93) return FinishStresses(elementId, -1);
        // Positions 80 and 87 both name 3213: the vector keeps the first title, the later value wins.
        static const int32_t kIds[13] = {3213, 3224, 3209, 3206, 3217, 3211, 3212, 3213, 3214, 3205, 3210, 3216, 3221};
        static const char* const kTitles[13] = {
            "Pipe EndA Stress Intens",  "Pipe EndB Stress Intens",   "Pipe Hoop Stress",
            "Pipe EndA Moment Stress",  "Pipe EndB Moment Stress",   "Pipe Max Prin Stress",
            "Pipe Min Prin Stress",     "Pipe Max Stress Intensity", "Pipe Max Equiv Stress",
            "Pipe EndA MaxBend Stress", "Pipe EndA Shear Stress",    "Pipe EndB MaxBend Stress",
            "Pipe EndB Shear Stress"};
        // The 13 values fill slots 80 to 92, hence the minimum length and the count of 93.
        EndSlots(80, kIds, kTitles, 13, ANS_OUT_STRESS);
        return FinishStresses(elementId, 93);
    }
    case 6:
    case 7:
        if (n < 1) return FinishStresses(elementId, -1);
        s->slots[0] = Ans5_Vector(3029, ANS_OUT_DISP, "%s", "Spring Stretch");
        return FinishStresses(elementId, 1);
    case 9:
        if (n < 7) return FinishStresses(elementId, -1);
        // Values 2, 5 and 6 get vectors; the count of 7 reaches just past the last of them. They
        // are distances and so have the displacement output type.
        s->slots[2] = Ans5_Vector(3230, ANS_OUT_DISP, "%s", "Gap Gap Distance");
        s->slots[5] = Ans5_Vector(3231, ANS_OUT_DISP, "%s", "Gap Gap Y Distance");
        s->slots[6] = Ans5_Vector(3232, ANS_OUT_DISP, "%s", "Gap Gap Z Distance");
        return FinishStresses(elementId, 7);
    default: break;
    }
    // From 5.4 on, the stress record already holds items 6 to 10 at each corner, so taking them
    // here too would write the same vectors twice.
    if (!early) return true;
    bool gap = false;
    int32_t k = StressCorners(topology, &gap);
    // Two faces of four corners with five items make 40 values. A plate of types 13 to 16 with a
    // shorter record is therefore read as one face under the 2D titles. This test has to come
    // before the plate branch, which would otherwise claim those types.
    const bool planarLike = IsPlanarStressType(type) || (type >= 13 && type <= 16 && n < 40);
    if (planarLike) {
        if (k > 4) k = 4;
        if (n < 5 * k) return FinishStresses(elementId, -1);
        // Starts at item 6 of the family, the first principal stress, with five items a corner:
        // corner 1 begins at slot 5 with ID 100426 + 50000 = 150426.
        for (int32_t i = 0; i < k; i++) FamilySlots(kPlanarStress, 6, 5, 5 * i, i, 50000, 0, ANS_OUT_STRESS);
        return FinishStresses(elementId, 20);
    }
    if (IsPlate(type)) {
        if (k > 4) k = 4;
        // Matters for types 17 and 18, as types 13 to 16 get this far only with 40 values or more.
        // The bottom face starts at 20 whatever the corner count, so a triangle needs 35.
        if (n < 20 + 5 * k) return FinishStresses(elementId, -1);
        for (int32_t i = 0; i < k; i++) {
            FamilySlots(kTopStress, 6, 5, 5 * i, i, 50000, 0, ANS_OUT_STRESS);
            FamilySlots(kBotStress, 6, 5, 20 + 5 * i, i, 50000, 0, ANS_OUT_STRESS);
        }
        return FinishStresses(elementId, 40);
    }
    if (IsSolidStressType(type)) {
        const bool moved = Ans5_TetMoves(elementId, gap);
        if (n < StressCornerNeed(k, 5, moved) || 5 * k > ANS5_SLOTS) return FinishStresses(elementId, -1);
        for (int32_t i = 0; i < k; i++) FamilySlots(kSolidCornerStress, 6, 5, 5 * i, i, 200, 0, ANS_OUT_STRESS);
        // Slots 15 to 19 are the fourth block of five, emptied for the same reason as in
        // LayTensor.
        if (gap && k > 3)
            for (int32_t j = 15; j < 20; j++) s->slots[j] = 0;
        Ans5_MoveTetCorner(elementId, 5, 0, gap);
        // No centroid slots are added: these five items have no centroid family.
        return FinishStresses(elementId, 5 * k);
    }
    // Laminates and the types not handled above store nothing from this record.
    return true;
}
