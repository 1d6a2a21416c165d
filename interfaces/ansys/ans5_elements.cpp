// The element solution of a revision 5 result set: each element's result index record, the forces,
// energies, heat flows, temperature gradients and heat fluxes by the element's type and topology,
// and the shared slot machinery (record loading, layout bounds, centroid averages, tet corners).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/shell.h"
#include "entities/elements/elem_types.h"
#include "interfaces/ansys/ans5_internal.h"
#include "interfaces/iface_columns.h"
#include "results/output_store.h"

// valuesHigh marks how far the buffer may hold something other than zero. If the last element had
// 24 values and a centroid written up to 30, and this record has 18, then entries 18 to 29 are
// cleared and nothing beyond is touched. Code that writes past valueCount must therefore raise
// valuesHigh.
bool Ans5_LoadElementRecord(int32_t position)
{
    Ans5ReaderState* s = g_Ans5;
    if (!Ans5_SeekWord(position, true)) return false;
    if (!Ans5_ReadRecord(2, 0, false)) return false;
    // Positions behind the record's values (centroid targets) start at 0; the slots are clear
    // (every reader clears what it filled).
    for (int32_t k = s->valueCount; k < s->valuesHigh; k++) s->values[k] = 0.0;
    s->valuesHigh = s->valueCount;
    return true;
}

// Returns true on purpose: an element whose record does not fit its layout is left out and the
// read goes on with the next. The message appears for the first such element only, while
// layoutNoted stays set. Slots already filled must be cleared by the caller.
bool Ans5_SkipLayout(int32_t elementId, int32_t values)
{
    Ans5ReaderState* s = g_Ans5;
    if (!s->layoutNoted)
        Msg_Print(MSGF_ERROR, ANS_MSG_LAYOUT, Shell_EntityTypeName(DBT_ELEMENT), (long)elementId, (long)values);
    s->layoutNoted = 1;
    return true;
}

namespace {

// The element values of an element solution, gathered by slot list and handed to the store as
// whole columns. A data set belongs to one open batch at most (a list that shares one with an open
// batch hands them all over first), so that each data set's values reach the store in the order
// the elements came.
constexpr size_t ANS5_MAX_BATCHES = 32;
// These batches live outside the reader state, so deleting g_Ans5 does not empty them;
// Ans5_ReleaseColumns does. last is the index of the batch used most recently, a first guess that
// holds while neighbouring elements share a type and layout.
struct ElementBatches {
    std::vector<IfaceColumns> open;
    size_t last = 0;
    // Batches handed over, kept with their room for the next result set of the read.
    std::vector<IfaceColumns> spare;
} s_batches;

// The order counts as well as the members, because place i in the list is the column for value i.
// The lists {5, 0, 7} and {7, 0, 5} are different batches.
bool SameList(const IfaceColumns& b, int32_t count, const int32_t* slots)
{
    return b.dataSets.size() == (size_t)count && std::equal(slots, slots + count, b.dataSets.begin());
}

// Finds the open batch with this very slot list or starts one. The pointer returned leads into a
// vector that may grow or be emptied, so it is good only until the next call here or the next
// flush. ok is turned false by a failed flush and is never set back to true.
IfaceColumns* BatchFor(int32_t count, const int32_t* slots, bool* ok)
{
    std::vector<IfaceColumns>& open = s_batches.open;
    if (s_batches.last < open.size() && SameList(open[s_batches.last], count, slots)) return &open[s_batches.last];
    for (size_t k = 0; k < open.size(); k++)
        if (SameList(open[k], count, slots)) return &open[s_batches.last = k];
    bool shared = open.size() >= ANS5_MAX_BATCHES;
    // With a batch open for {10, 11}, a new list {11, 12} shares 11 and causes all open batches to
    // be handed over. Zeros are passed over, since 0 means that the value has no data set and many
    // lists contain it.
    for (size_t k = 0; k < open.size() && !shared; k++)
        for (int32_t ds : open[k].dataSets)
            if (ds != 0 && std::find(slots, slots + count, ds) != slots + count) shared = true;
    // The flush stands before the && so that it runs even when ok is already false. It also
    // empties the open list, which makes room when the limit of 32 batches was the reason.
    if (shared) *ok = Ans5_FlushElementValues() && *ok;
    if (s_batches.spare.empty()) {
        open.emplace_back();
    } else {
        open.push_back(std::move(s_batches.spare.back()));
        s_batches.spare.pop_back();
    }
    IfaceCol_Start(&open.back(), count, slots);
    s_batches.last = open.size() - 1;
    return &open.back();
}

}  // namespace

// One batch that fails does not keep the others from being handed over; the failure shows in the
// result alone. All batches, failed ones included, then move to the spare list, and IfaceCol_Start
// sets them up again when BatchFor takes them.
bool Ans5_FlushElementValues()
{
    bool ok = true;
    for (IfaceColumns& b : s_batches.open)
        if (!IfaceCol_Flush(&b)) ok = false;
    for (IfaceColumns& b : s_batches.open) s_batches.spare.push_back(std::move(b));
    s_batches.open.clear();
    s_batches.last = 0;
    return ok;
}

void Ans5_ReleaseColumns()
{
    s_batches = ElementBatches{};
    Ans5_ReleaseNodalColumns();
}

// Hands over one row: slots[i] names the data set for values[i], and 0 leaves that value out.
// Readers must fill no slot at or beyond count, because only the first count slots are cleared and
// a leftover would join the next element's list.
bool Ans5_StoreSlots(int32_t elementId, int32_t count)
{
    Ans5ReaderState* s = g_Ans5;
    if (count <= 0) return s->storeOk != 0;
    if (count > ANS5_SLOTS) {
        std::memset(s->slots, 0, sizeof(int32_t) * ANS5_SLOTS);
        return Ans5_SkipLayout(elementId, count);
    }
    bool ok = true;
    IfaceColumns* batch = BatchFor(count, s->slots, &ok);
    // After a failed flush the row is not added. The false return makes the element loop end, so
    // the failure is not covered up by a later row that succeeds.
    s->storeOk = ok && IfaceCol_AddRow(batch, elementId, s->values) ? 1 : 0;
    std::memset(s->slots, 0, sizeof(int32_t) * (size_t)count);
    return s->storeOk != 0;
}

namespace {

// The average of N values a corner over the corners (the fourth left out with gap), divided by d
// when d is positive.
template <int32_t N>
void SumCorners(const double* from, int32_t m, int32_t corners, bool gap, int32_t d, double* to)
{
    double sum[N] = {};
    // The pointer moves in the loop header, so it also steps past the fourth corner when continue
    // leaves that corner out.
    for (int32_t i = 0; i < corners; i++, from += m) {
        if (gap && i == 3) continue;
        for (int32_t j = 0; j < N; j++) sum[j] += from[j];
    }
    for (int32_t j = 0; j < N; j++) to[j] = d > 0 ? sum[j] / d : sum[j];
}

}  // namespace

// Each corner takes up m places in the value buffer, and the first n of them are averaged into
// target. With m = n = 3, five corners, a divisor of 5 and gap, the fourth corner is left out, and
// the places 0-2, 3-5, 6-8 and 12-14 are summed and divided by 4.
void Ans5_AverageCorners(int32_t m, int32_t n, int32_t corners, int32_t divisor, int32_t first, int32_t target,
                         bool gap)
{
    Ans5ReaderState* s = g_Ans5;
    if (target < 0 || target + n > ANS5_SLOTS + 8) return;
    // Raised so that the next Ans5_LoadElementRecord clears the centroid written here; otherwise
    // it could show up behind a shorter record.
    if (target + n > s->valuesHigh) s->valuesHigh = target + n;
    const int32_t d = gap ? divisor - 1 : divisor;
    // The short way needs the last corner to end at or before the target. Four corners of three
    // values from 0 end at 0 + 3 * 3 + 3 = 12, so a target of 12 just qualifies. SumCorners is
    // built for the widths 6, 3 and 1 only; other widths take the general way below.
    if (corners > 0 && (n == 6 || n == 3 || n == 1) && m >= 0 && first >= 0 && first + m * (corners - 1) + n <= target) {
        // The corners lie before the target: summed in registers, corner by corner in order.
        const double* from = s->values + first;
        double* to = s->values + target;
        if (n == 6) SumCorners<6>(from, m, corners, gap, d, to);
        else if (n == 3) SumCorners<3>(from, m, corners, gap, d, to);
        else SumCorners<1>(from, m, corners, gap, d, to);
        return;
    }
    for (int32_t j = 0; j < n; j++) s->values[target + j] = 0.0;
    if (corners > 0 && n > 0 && m >= 0 && first >= 0 && first + m * (corners - 1) + n <= ANS5_SLOTS + 8) {
        // Every corner's values lie in the buffer: summed without a check a value.
        for (int32_t i = 0; i < corners; i++) {
            if (gap && i == 3) continue;
            const double* from = s->values + first + m * i;
            double* to = s->values + target;
            for (int32_t j = 0; j < n; j++) to[j] += from[j];
        }
    } else {
        for (int32_t i = 0; i < corners; i++) {
            if (gap && i == 3) continue;
            for (int32_t j = 0; j < n; j++) {
                // Here some corner may reach outside the buffer, so each index is tested. A value
                // outside adds nothing, and the divisor stays as it is.
                const int32_t from = first + m * i + j;
                if (from >= 0 && from < ANS5_SLOTS + 8) s->values[target + j] += s->values[from];
            }
        }
    }
    // Without a positive divisor the target keeps the plain sums, as it does in SumCorners.
    if (d <= 0) return;
    for (int32_t j = 0; j < n; j++) s->values[target + j] /= d;
}

// Tells whether the record of an element with a gap topology holds its fifth corner in the fourth
// place. If the file has tetrahedron routines but no brick ones, that holds for all such elements.
// If it has both, the kind found by ReadTables decides, and an element with no entry there counts
// as a tetrahedron.
bool Ans5_TetMoves(int32_t elementId, bool gap)
{
    const Ans5ReaderState* s = g_Ans5;
    if (!gap || !s->hasTet) return false;
    if (!s->hasBrick) return true;
    const auto it = s->kindOfElement.find(elementId);
    return it == s->kindOfElement.end() || it->second == ANS5_KIND_TET;
}

// Copies the fourth block of m values over the fifth: with m = 3 and first = 0, places 9-11 go to
// 12-14. It must come before Ans5_AverageCorners, which with gap leaves out the fourth corner and
// reads the fifth.
void Ans5_MoveTetCorner(int32_t elementId, int32_t m, int32_t first, bool gap)
{
    Ans5ReaderState* s = g_Ans5;
    if (!Ans5_TetMoves(elementId, gap)) return;
    if (first < 0 || first + 5 * m > ANS5_SLOTS + 8) return;
    if (first + 5 * m > s->valuesHigh) s->valuesHigh = first + 5 * m;
    for (int32_t j = 0; j < m; j++) s->values[first + 4 * m + j] = s->values[first + 3 * m + j];
}

namespace {

// A slot outside the array is ignored here, so a layout with large computed offsets cannot write
// past it; Ans5_StoreSlots later refuses its count. The title goes through "%s", so a percent sign
// in it is not taken as a format.
void Slot(int32_t slot, int32_t id, int32_t outputType, const char* title)
{
    if (slot >= 0 && slot < ANS5_SLOTS) g_Ans5->slots[slot] = Ans5_Vector(id, outputType, "%s", title);
}

struct Named {
    int32_t id;
    const char* title;
};

void Slots(int32_t first, const Named* rows, int32_t n, int32_t outputType)
{
    for (int32_t i = 0; i < n; i++) Slot(first + i, rows[i].id, outputType, rows[i].title);
}

// In this table and those below, the row order is the order of the values in the record, because
// Slots gives row i to slot first + i. The identifiers need not rise from row to row, and sorting
// the rows by them would attach titles to the wrong values.
constexpr Named kBarEndA[6] = {{3008, "Bar EndA Axial Force"},   {3004, "Bar EndA Y Shear Force"},
                               {3005, "Bar EndA Z Shear Force"}, {3010, "Bar EndA Torque"},
                               {3000, "Bar EndA Y Bend Moment"}, {3001, "Bar EndA Z Bend Moment"}};
constexpr Named kBarEndB[6] = {{3009, "Bar EndB Axial Force"},   {3006, "Bar EndB Y Shear Force"},
                               {3007, "Bar EndB Z Shear Force"}, {3011, "Bar EndB Torque"},
                               {3002, "Bar EndB Y Bend Moment"}, {3003, "Bar EndB Z Bend Moment"}};
// The first 12 rows are stored as forces and the last 4 as stresses; ReadElementForces splits the
// table at that row. The shear table is split in the same way after its 14th row.
constexpr Named kPipe[16] = {
    {3344, "Pipe EndA Axial Force"},  {3340, "Pipe EndA Y Shear Force"}, {3341, "Pipe EndA Z Shear Force"},
    {3346, "Pipe EndA Torque"},       {3336, "Pipe EndA Y Bend Moment"}, {3337, "Pipe EndA Z Bend Moment"},
    {3345, "Pipe EndB Axial Force"},  {3342, "Pipe EndB Y Shear Force"}, {3343, "Pipe EndB Z Shear Force"},
    {3347, "Pipe EndB Torque"},       {3338, "Pipe EndB Y Bend Moment"}, {3339, "Pipe EndB Z Bend Moment"},
    {3204, "Pipe EndA Axial Stress"}, {3210, "Pipe EndA Shear Stress"},  {3215, "Pipe EndB Axial Stress"},
    {3221, "Pipe EndB Shear Stress"}};
constexpr Named kBeamEndA[6] = {{3022, "Beam EndA Axial Force"},   {3018, "Beam EndA Y Shear Force"},
                                {3019, "Beam EndA Z Shear Force"}, {3024, "Beam EndA Torque"},
                                {3014, "Beam EndA Y Bend Moment"}, {3015, "Beam EndA Z Bend Moment"}};
constexpr Named kBeamEndB[6] = {{3023, "Beam EndB Axial Force"},   {3020, "Beam EndB Y Shear Force"},
                                {3021, "Beam EndB Z Shear Force"}, {3025, "Beam EndB Torque"},
                                {3016, "Beam EndB Y Bend Moment"}, {3017, "Beam EndB Z Bend Moment"}};
constexpr Named kBeamPtA[4] = {{3139, "Beam EndA Pt1 Stress"},
                               {3140, "Beam EndA Pt2 Stress"},
                               {3141, "Beam EndA Pt3 Stress"},
                               {3142, "Beam EndA Pt4 Stress"}};
constexpr Named kBeamPtB[4] = {{3151, "Beam EndB Pt1 Stress"},
                               {3152, "Beam EndB Pt2 Stress"},
                               {3153, "Beam EndB Pt3 Stress"},
                               {3154, "Beam EndB Pt4 Stress"}};
constexpr Named kAns5Shear[25] = {
    {6009, "Shear C13 Diag Force"},    {6010, "Shear C24 Diag Force"},    {6001, "Shear C1 Force from C4"},
    {6002, "Shear C1 Force from C2"},  {6003, "Shear C2 Force from C1"},  {6004, "Shear C2 Force from C3"},
    {6005, "Shear C3 Force from C2"},  {6006, "Shear C3 Force from C4"},  {6007, "Shear C4 Force from C3"},
    {6008, "Shear C4 Force from C1"},  {6011, "Shear C1 Z Force"},        {6012, "Shear C2 Z Force"},
    {6013, "Shear C3 Z Force"},        {6014, "Shear C4 Z Force"},        {6020, "Shear Avg Shear Stress"},
    {6024, "Shear C1 Shear Stress"},   {6025, "Shear C2 Shear Stress"},   {6026, "Shear C3 Shear Stress"},
    {6027, "Shear C4 Shear Stress"},   {6019, "Shear Max Shear Stress"},  {6021, "Shear Shear Margin"},
    {6015, "Shear Edge12 Shear Flow"}, {6016, "Shear Edge23 Shear Flow"}, {6017, "Shear Edge34 Shear Flow"},
    {6018, "Shear Edge41 Shear Flow"}};
// Type 17 takes the first six rows and type 18 all eight, so the two transverse forces have to
// stay last.
constexpr Named kPlate[8] = {{7206, "Plate X Force"},  {7207, "Plate Y Force"},  {7208, "Plate XY Force"},
                             {7211, "Plate X Moment"}, {7212, "Plate Y Moment"}, {7213, "Plate XY Moment"},
                             {7209, "Plate XZ Force"}, {7210, "Plate YZ Force"}};
constexpr Named kLaminate[8] = {{7206, "Laminate X Force"},  {7207, "Laminate Y Force"},  {7208, "Laminate XY Force"},
                                {7211, "Laminate X Moment"}, {7212, "Laminate Y Moment"}, {7213, "Laminate XY Moment"},
                                {7209, "Laminate XZ Force"}, {7210, "Laminate YZ Force"}};

// Keeps the corner count between 0 and 20, so that the loops that fill slots from it have a fixed
// upper limit. gap reports a topology whose fourth corner position is empty.
int32_t Corners(int32_t topology, bool* gap)
{
    uint8_t g = 0;
    const int32_t k = Elem_CornerSlots(topology, &g);
    *gap = g != 0;
    return k < 0 ? 0 : (k > 20 ? 20 : k);
}

bool IsPlanarThermal(int32_t t) { return t == 17 || t == 19 || t == 20 || t == 23 || t == 24; }
bool IsSolidElementType(int32_t t) { return t == 25 || t == 26; }

// Corner positions of a record for K corners with m items from first: how many record values the
// corners need (a moved tetrahedron takes its fifth corner from the fourth position).
int32_t CornerNeed(int32_t corners, int32_t m, int32_t first, bool moved)
{
    // For five corners of three values a moved tetrahedron needs 12 values, as its last corner is
    // read from the fourth place; any other element needs 15.
    const int32_t last = (moved && corners == 5) ? 3 : corners - 1;
    return first + m * (last + 1);
}

}  // namespace

// count is how many slots are handed to the store and need how many values the record must have
// for that. An element without a force record, or of a type not listed, is a success with nothing
// stored.
bool Ans5_ReadElementForces(int32_t position, int32_t elementId, int32_t, int32_t type)
{
    Ans5ReaderState* s = g_Ans5;
    if (position < 1) return true;
    if (!Ans5_LoadElementRecord(position)) return false;
    const int32_t n = s->valueCount;
    int32_t count = 0, need = 0;
    switch (type) {
    case 1:
        Slot(0, 3036, ANS_OUT_FORCE, "Rod EndA Axial Force");
        count = need = 1;
        break;
    case 2:
        // End B is placed counting back from the end of the record. With 26 values it begins at 6
        // and 12 slots are stored; with 30 it begins at 10, and slots 6 to 9 stay 0, so those
        // values are left out. The shorter records are refused before any slot is filled.
        if (n < 26) return Ans5_SkipLayout(elementId, n);
        Slots(0, kBarEndA, 6, ANS_OUT_FORCE);
        Slots(n - 20, kBarEndB, 6, ANS_OUT_FORCE);
        count = need = n - 14;
        break;
    case 3:
    case 31:
        Slots(0, kPipe, 12, ANS_OUT_FORCE);
        Slots(12, kPipe + 12, 4, ANS_OUT_STRESS);
        count = need = 16;
        break;
    case 5: {
        if (n < 40) return Ans5_SkipLayout(elementId, n);
        // k is the number of extra stations, each adding 13 values to a base of 40. For 53 values
        // k is 1: the end B forces start at 12, the end A stresses at 27, the end B stresses at
        // 35, and 39 slots are stored.
        const int32_t k = (n - 40) / 13;
        Slots(0, kBeamEndA, 6, ANS_OUT_FORCE);
        Slots(6 * k + 6, kBeamEndB, 6, ANS_OUT_FORCE);
        Slots(9 * k + 18, kBeamPtA, 4, ANS_OUT_STRESS);
        Slots(13 * k + 22, kBeamPtB, 4, ANS_OUT_STRESS);
        count = need = 13 * k + 26;
        break;
    }
    case 6:
    case 7:
        Slot(0, 3028, ANS_OUT_FORCE, "Spring Force");
        count = need = 1;
        break;
    case 9:
        Slot(0, 3226, ANS_OUT_FORCE, "Gap Normal Force");
        Slot(1, 3227, ANS_OUT_FORCE, "Gap Tangential Force");
        count = need = 2;
        break;
    case 11:
        Slots(0, kAns5Shear, 14, ANS_OUT_FORCE);
        Slots(14, kAns5Shear + 14, 11, ANS_OUT_STRESS);
        count = need = 25;
        break;
    case 17:
        Slots(0, kPlate, 6, ANS_OUT_FORCE);
        count = need = 6;
        break;
    case 18:
        Slots(0, kPlate, 8, ANS_OUT_FORCE);
        count = need = 8;
        break;
    case 21:
    case 22: {
        // Every ply adds two values to a base of 26. A record of 34 has 4 plies and stores 18
        // slots: 8 laminate forces, then a pair for each of 5 values of j in slots 8 to 17.
        const int32_t plies = (n - 26) / 2;
        count = need = 2 * plies + 10;
        if (count < 8) return true;
        // Tested before the loop because it writes to s->slots directly, without the range check
        // that Slot makes.
        if (count > ANS5_SLOTS || need > n) return Ans5_SkipLayout(elementId, n);
        Slots(0, kLaminate, 8, ANS_OUT_FORCE);
        for (int32_t j = 1; j <= plies + 1; j++) {
            s->slots[2 * j + 6] = Ans5_Vector(7425 + 200 * j, ANS_OUT_STRESS, "Lam%i XZ Shear Stress", (int)j);
            s->slots[2 * j + 7] = Ans5_Vector(7424 + 200 * j, ANS_OUT_STRESS, "Lam%i YZ Shear Stress", (int)j);
        }
        break;
    }
    default: return true;
    }
    if (need > n) {
        // Slots have already been filled at this point and the row will not be stored, so they are
        // cleared here; otherwise the next element would inherit them.
        std::memset(s->slots, 0, sizeof(int32_t) * ANS5_SLOTS);
        return Ans5_SkipLayout(elementId, n);
    }
    return Ans5_StoreSlots(elementId, count);
}

bool Ans5_ReadElementEnergy(int32_t position, int32_t elementId, int32_t, int32_t)
{
    Ans5ReaderState* s = g_Ans5;
    if (position < 1) return true;
    if (!Ans5_LoadElementRecord(position)) return false;
    if (s->valueCount < 2) return Ans5_SkipLayout(elementId, s->valueCount);
    // The record has the volume first and the energy second, and both are read before their places
    // are reused for the results. A volume of 2 with an energy of 10 stores 10 and 5. A volume of
    // practically zero gives a density of 0 instead of a division by it.
    const double volume = s->values[0], energy = s->values[1];
    s->values[0] = energy;
    s->values[1] = std::fabs(volume) > 1e-15 ? energy / volume : 0.0;
    s->slots[0] = Ans5_Vector(80000, ANS_OUT_ANY, "%s", "Element Energy");
    s->slots[1] = Ans5_Vector(80002, ANS_OUT_ANY, "%s", "Element Energy Density");
    return Ans5_StoreSlots(elementId, 2);
}

bool Ans5_ReadElementHeatFlow(int32_t position, int32_t elementId, int32_t topology, int32_t type)
{
    Ans5ReaderState* s = g_Ans5;
    if (position < 1) return true;
    if (!Ans5_LoadElementRecord(position)) return false;
    const int32_t n = s->valueCount;
    if (type == 2 || type == 5) {
        if (n < 2) return Ans5_SkipLayout(elementId, n);
        Slot(0, 3036, ANS_OUT_TEMP, "Link EndA Heat Flow");
        Slot(1, 3037, ANS_OUT_TEMP, "Link EndB Heat Flow");
        return Ans5_StoreSlots(elementId, 2);
    }
    bool gap = false;
    const int32_t k = Corners(topology, &gap);
    if (IsPlanarThermal(type)) {
        if (n < k) return Ans5_SkipLayout(elementId, n);
        for (int32_t i = 0; i < k; i++)
            s->slots[i] = Ans5_Vector(100400 + 50000 * i, ANS_OUT_TEMP, "Plane ElemC%i Heat Flow", (int)(i + 1));
        s->slots[k] = Ans5_Vector(7200, ANS_OUT_TEMP, "%s", "Plane Elem Heat Flow");
        // The mean goes to place k, straight after the corners, where slot k expects it. If the
        // record has a value there, it is no longer needed and is overwritten.
        Ans5_AverageCorners(1, 1, k, k, 0, k, false);
        return Ans5_StoreSlots(elementId, k + 1);
    }
    if (IsSolidElementType(type)) {
        const bool moved = Ans5_TetMoves(elementId, gap);
        if (n < CornerNeed(k, 1, 0, moved)) return Ans5_SkipLayout(elementId, n);
        for (int32_t i = 0; i < k; i++) {
            const int32_t ds = Ans5_Vector(70000 + 200 * i, ANS_OUT_TEMP, "SolC%i Heat Flow", (int)(i + 1));
            // The fourth position of a gap topology gets slot 0, so its value is not stored. The
            // fifth corner keeps its own number and is titled SolC5.
            s->slots[i] = (gap && i == 3) ? 0 : ds;
        }
        s->slots[k] = Ans5_Vector(60000, ANS_OUT_TEMP, "%s", "Solid Heat Flow");
        Ans5_MoveTetCorner(elementId, 1, 0, gap);
        Ans5_AverageCorners(1, 1, k, k, 0, k, gap);
        return Ans5_StoreSlots(elementId, k + 1);
    }
    return true;
}

namespace {

// Holds the first identifier of each group. A component adds its index, and a corner adds 50000
// times its index for planar elements or 200 times for solids. The Y gradient at the second planar
// corner is 100418 + 1 + 50000 = 150419.
struct ThermalTriple {
    int32_t planarCorner, planarCentroid, solidCorner, solidCentroid;
    const char* planarCornerTitles[2];
    const char* planarCentroidTitles[2];
    const char* solidCornerTitles[3];
    const char* solidCentroidTitles[3];
};
constexpr ThermalTriple kGradients = {100418,
                                      7218,
                                      70006,
                                      60006,
                                      {"PltC%i X Temp Gradient", "PltC%i Y Temp Gradient"},
                                      {"Plate X Temp Gradient", "Plate Y Temp Gradient"},
                                      {"SolC%i X Temp Gradient", "SolC%i Y Temp Gradient", "SolC%i Z Temp Gradient"},
                                      {"Solid X Temp Gradient", "Solid Y Temp Gradient", "Solid Z Temp Gradient"}};
constexpr ThermalTriple kFluxes = {100447,
                                   7247,
                                   70041,
                                   60041,
                                   {"PltC%i X Heat Flux", "PltC%i Y Heat Flux"},
                                   {"Plate X Heat Flux", "Plate Y Heat Flux"},
                                   {"SolC%i X Heat Flux", "SolC%i Y Heat Flux", "SolC%i Z Heat Flux"},
                                   {"Solid X Heat Flux", "Solid Y Heat Flux", "Solid Z Heat Flux"}};

// Gradients and fluxes have the same record layout, three values a corner, and differ only in the
// table passed as t. The element's own average is written behind the corners, at 3 * k.
bool ReadThermalTriples(const ThermalTriple& t, int32_t position, int32_t elementId, int32_t topology, int32_t type)
{
    Ans5ReaderState* s = g_Ans5;
    if (position < 1) return true;
    if (!Ans5_LoadElementRecord(position)) return false;
    const int32_t n = s->valueCount;
    bool gap = false;
    const int32_t k = Corners(topology, &gap);
    if (IsPlanarThermal(type)) {
        if (n < 3 * k) return Ans5_SkipLayout(elementId, n);
        // A planar corner also takes up three places, but only X and Y get a slot. The third stays
        // 0 and is left out by the store, while the stride of 3 keeps the later corners in line.
        for (int32_t i = 0; i < k; i++)
            for (int32_t c = 0; c < 2; c++)
                s->slots[3 * i + c] =
                    Ans5_Vector(t.planarCorner + c + 50000 * i, ANS_OUT_TEMP, t.planarCornerTitles[c], (int)(i + 1));
        for (int32_t c = 0; c < 2; c++)
            s->slots[3 * k + c] = Ans5_Vector(t.planarCentroid + c, ANS_OUT_TEMP, "%s", t.planarCentroidTitles[c]);
        Ans5_AverageCorners(3, 3, k, k, 0, 3 * k, false);
        return Ans5_StoreSlots(elementId, 3 * k + 3);
    }
    if (IsSolidElementType(type)) {
        const bool moved = Ans5_TetMoves(elementId, gap);
        if (n < CornerNeed(k, 3, 0, moved)) return Ans5_SkipLayout(elementId, n);
        for (int32_t i = 0; i < k; i++)
            for (int32_t c = 0; c < 3; c++) {
                const int32_t ds =
                    Ans5_Vector(t.solidCorner + c + 200 * i, ANS_OUT_TEMP, t.solidCornerTitles[c], (int)(i + 1));
                s->slots[3 * i + c] = (gap && i == 3) ? 0 : ds;
            }
        for (int32_t c = 0; c < 3; c++)
            s->slots[3 * k + c] = Ans5_Vector(t.solidCentroid + c, ANS_OUT_TEMP, "%s", t.solidCentroidTitles[c]);
        Ans5_MoveTetCorner(elementId, 3, 0, gap);
        Ans5_AverageCorners(3, 3, k, k, 0, 3 * k, gap);
        return Ans5_StoreSlots(elementId, 3 * k + 3);
    }
    return true;
}

}  // namespace

bool Ans5_ReadElementGradients(int32_t position, int32_t elementId, int32_t topology, int32_t type)
{
    return ReadThermalTriples(kGradients, position, elementId, topology, type);
}

bool Ans5_ReadElementFluxes(int32_t position, int32_t elementId, int32_t topology, int32_t type)
{
    return ReadThermalTriples(kFluxes, position, elementId, topology, type);
}

namespace {

bool ReadElementSolution(int32_t position, int32_t elements)
{
    Ans5ReaderState* s = g_Ans5;
    if (position <= 0) return true;
    Msg_Print(MSGF_WARNING, ANS_MSG_ELEMENTS, (long)s->outputSet);
    // Entry 0 of elementIds is unused, so the number of elements is one less than its size. The
    // set's own count is held to that, as resultIndex has the same size.
    const int32_t known = (int32_t)s->elementIds.size() - 1;
    if (elements > known) elements = known;
    if (Ans5_SeekWord((int64_t)position + 2, true))
        for (int32_t k = 1; k <= elements; k++) {
            int32_t p = 0;
            if (!Ans5_ReadWord(&p)) break;
            s->resultIndex[(size_t)k] = p;
        }
    if (s->stop) return false;
    const int32_t indexWords = s->revision < 5.39 - 1e-9 ? 20 : 25;
    for (int32_t k = 1; k <= elements; k++) {
        if ((k & 1023) == 0) Ans5_ShowProgress();
        const int32_t id = s->elementIds[(size_t)k];
        if (id < ID_MIN || id > ID_MAX) continue;
        // The three tables are set up on the first set and kept for the later ones, so each
        // element is looked up in the database once a read. In elementRead 0 means not looked up
        // yet, 1 found and 2 absent.
        if (s->elementRead.size() != s->elementIds.size()) {
            s->elementRead.assign(s->elementIds.size(), 0);
            s->elementTopology.assign(s->elementIds.size(), 0);
            s->elementType.assign(s->elementIds.size(), 0);
        }
        if (s->elementRead[(size_t)k] == 0) {
            ElementRecord e;
            int32_t rid = id;
            const bool held = Db_Read(rid, &e);
            s->elementRead[(size_t)k] = held ? 1 : 2;
            if (held) {
                s->elementTopology[(size_t)k] = e.topology;
                s->elementType[(size_t)k] = e.elemType;
            }
        }
        if (s->elementRead[(size_t)k] != 1) continue;
        const int32_t p = s->resultIndex[(size_t)k];
        if (k < elements) {
            // The next element's records, most often just before its index record, are wanted
            // in the cache by the time this element is done.
            const int32_t next = s->resultIndex[(size_t)k + 1];
            if (next > 0) {
                // With this record at 1000 and the next at 1300, the span is 300 and the request
                // begins at 1000. With the next at 5000 it is held to 1024 words and begins at
                // 3976. If the positions do not rise, only the next index record itself is
                // requested.
                const int32_t span = next > p && p > 0 ? std::min(next - p, 1024) : 0;
                Ans5_PrefetchWords((int64_t)next - span, span + indexWords + 3, true);
            }
        }
        if (p <= 0 || !Ans5_SeekWord(p, true)) {
            if (s->stop) return false;
            continue;
        }
        if (!Ans5_ReadRecord(3, indexWords, false)) continue;
        // Copied at a fixed length: a copy of a length known only here costs more than its words.
        int32_t w[26];
        if (indexWords == 25) {
            std::memcpy(w, s->words, sizeof w);
        } else {
            std::memcpy(w, s->words, sizeof(int32_t) * 21);
            // The older index record has 20 words; the rest of w is set to 0 so that no entry is
            // left undefined.
            std::memset(w + 21, 0, sizeof(int32_t) * 5);
        }
        const int32_t topo = s->elementTopology[(size_t)k], type = s->elementType[(size_t)k];
        bool ok = true;
        // Each word of w used below is the position of one kind of record for this element. The &&
        // chain means that after a failure or a stop no further reader runs for the element, and
        // the loop ends with it.
        if (s->structural) {
            ok = ok && Ans5_ReadElementForces(w[1], id, topo, type) && !s->stop;
            ok = ok && Ans5_ReadElementStresses(w[3], id, topo, type) && !s->stop;
            ok = ok && Ans5_ReadElementStrains(w[6], id, topo, type) && !s->stop;
            ok = ok && Ans5_ReadElementExtraStresses(w[13], id, topo, type) && !s->stop;
        }
        if (s->temperature) {
            ok = ok && Ans5_ReadElementHeatFlow(w[2], id, topo, type) && !s->stop;
            ok = ok && Ans5_ReadElementGradients(w[5], id, topo, type) && !s->stop;
            ok = ok && Ans5_ReadElementFluxes(w[11], id, topo, type) && !s->stop;
        }
        ok = ok && Ans5_ReadElementEnergy(w[4], id, topo, type) && !s->stop;
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// The flush stands in a statement of its own, so it runs after a failed read too. It also empties
// the batches before the next result set begins, which keeps the rows of two sets apart.
bool Ans5_ReadElementSolution(int32_t position, int32_t elements, int32_t)
{
    const bool read = ReadElementSolution(position, elements);
    // What the batches gathered goes to the store whichever way the solution ended.
    const bool stored = Ans5_FlushElementValues();
    if (!stored) g_Ans5->storeOk = 0;
    return read && stored;
}
