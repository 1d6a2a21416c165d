// Element result blocks of revision 4.4 postprocessing files: each element routine belongs to a
// kind whose slot table says which value of the element record goes into which output vector
// (bars, tubes, beams, rods, springs, gaps, shear panels, plates, laminates, planar and solids).
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "interfaces/ansys/ans44_internal.h"
#include "interfaces/ansys/ans5_internal.h"
#include "platform/res/res.h"
#include "results/output_store.h"

namespace {

// Turns element records into values of output vectors. For each element, Ans44_ReadElementResults
// takes the routine number from the record and ReadByRoutine picks the reader, which ends in
// ReadKind. When the routine changes, ReadKind clears the shared slot table and a fill function
// enters the vector ids through V; after that the value at position v of a record goes to the
// vector in slot v. The slot numbers in the tables are therefore positions in the file's records,
// and the sizes in KindOf have to cover them. The table belongs to one output set and must be
// rebuilt for another.
enum : int32_t { OUT_DISP = 1, ANS44_OUT_FORCE = 3, ANS44_OUT_STRESS = 4, ANS44_OUT_STRAIN = 5 };

// The vector of a slot, titled from the format.
void V(int32_t slot, int32_t id, int32_t outputType, const char* format, ...)
{
    // Finds or creates the vector in the current output set and enters its id in the slot table. A
    // slot outside the table is dropped without a message, and no vector is made for it. Titles
    // are cut at 95 characters.
    Ans44ResultsState* s = g_Ans44;
    if (slot < 0 || slot >= ANS44_SLOTS) return;
    char title[96];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(title, sizeof title, format, ap);
    va_end(ap);
    Ans44_SlotTable()[slot] = Out_FindOrCreateVector(s->outputSet, id, outputType, title);
}

// One row of a slot table. In the plain tables the title is final text and slot and id are
// absolute. In the ply and corner tables of the laminates the title is a format with one %i, and
// slot and id are offsets to which the ply or corner step is added.
struct Item {
    int32_t slot, id, outputType;
    const char* title;
};

// Titles go through "%s", so they are copied as they stand; tables whose titles are formats must
// call V themselves.
void Items(const Item* items, int32_t n)
{
    for (int32_t i = 0; i < n; i++) V(items[i].slot, items[i].id, items[i].outputType, "%s", items[i].title);
}

}  // namespace

// The twelve end forces of bars (routine 4), tubes (16, 18) and beams (44).
void Ans44_EndForceVectors(int32_t routine)
{
    // Ids run on from the base in slot order, six for end A and then six for end B. For a bar,
    // slot 7 gives id 3046 and k = 1, titled "Bar EndB Y Force". The bases equal the test vectors
    // in KindOf, so the two must be changed together.
    const int32_t base = routine == 4 ? 3039 : routine == 44 ? 3051 : 3063;
    const char* prefix = routine == 4 ? "Bar" : routine == 44 ? "Beam" : "Tube";
    static const char kDir[6] = {'X', 'Y', 'Z', 'X', 'Y', 'Z'};
    for (int32_t slot = 0; slot < 12; slot++) {
        const int32_t k = slot % 6;
        V(slot, base + slot, ANS44_OUT_FORCE, "%s End%c %c %s", prefix, slot < 6 ? 'A' : 'B', kDir[k],
          k < 3 ? "Force" : "Moment");
    }
}

namespace {

// Slots 0 to 11 hold the end forces, so the stresses begin at 12. Slots 22 to 26 have no row: they
// stay zero in the table, and the values at those places in the record are not stored. The highest
// slot, 34, gives the size 35 in KindOf.
constexpr Item kBar[] = {{12, 3107, 4, "Bar EndA Axial Stress"},  {13, 3079, 4, "Bar EndA +ZBend Stress"},
                         {14, 3080, 4, "Bar EndA -YBend Stress"}, {15, 3108, 4, "Bar EndB Axial Stress"},
                         {16, 3087, 4, "Bar EndB +ZBend Stress"}, {17, 3088, 4, "Bar EndB -YBend Stress"},
                         {18, 3109, 4, "Bar EndA Max Stress"},    {19, 3110, 4, "Bar EndA Min Stress"},
                         {20, 3111, 4, "Bar EndB Max Stress"},    {21, 3112, 4, "Bar EndB Min Stress"},
                         {27, 3091, 4, "Bar EndA -Z+Y Stress"},   {28, 3092, 4, "Bar EndA +Z+Y Stress"},
                         {29, 3093, 4, "Bar EndA -Z-Y Stress"},   {30, 3094, 4, "Bar EndA +Z-Y Stress"},
                         {31, 3099, 4, "Bar EndB -Z+Y Stress"},   {32, 3100, 4, "Bar EndB +Z+Y Stress"},
                         {33, 3101, 4, "Bar EndB -Z-Y Stress"},   {34, 3102, 4, "Bar EndB +Z-Y Stress"}};
// Fills slots 12 to 30 without a gap, which gives the size 31. Ids do not follow the slot order,
// so each row needs its own.
constexpr Item kTube[] = {{12, 3204, 4, "Tube EndA Axial Stress"},  {13, 3205, 4, "Tube EndA Bend Stress"},
                          {14, 3208, 4, "Tube EndA Tors Stress"},   {15, 3209, 4, "Tube EndA Hoop Stress"},
                          {16, 3210, 4, "Tube EndA Shear Stress"},  {17, 3215, 4, "Tube EndB Axial Stress"},
                          {18, 3216, 4, "Tube EndB Bend Stress"},   {19, 3219, 4, "Tube EndB Tors Stress"},
                          {20, 3220, 4, "Tube EndB Hoop Stress"},   {21, 3221, 4, "Tube EndB Shear Stress"},
                          {22, 3268, 4, "Tube Tors Shear Stress"},  {23, 3211, 4, "Tube EndA Max Stress"},
                          {24, 3212, 4, "Tube EndA Min Stress"},    {25, 3213, 4, "Tube EndA Stress Intens"},
                          {26, 3214, 4, "Tube EndA MaxEqv Stress"}, {27, 3222, 4, "Tube EndB Max Stress"},
                          {28, 3223, 4, "Tube EndB Min Stress"},    {29, 3224, 4, "Tube EndB Stress Intens"},
                          {30, 3225, 4, "Tube EndB MaxEqv Stress"}};
// End B repeats the layout of end A, but at a distance that depends on the group: 8 slots for the
// first (12 and 20), 4 for the later ones (28 and 32, 36 and 40, 49 and 53). Slots 17 to 19, 25 to
// 27 and 44 to 48 have no vector.
constexpr Item kBeam[] = {{12, 3170, 4, "Beam EndA Axial Stress"},    {13, 3143, 4, "Beam EndA -Y Stress"},
                          {14, 3144, 4, "Beam EndA +Y Stress"},       {15, 3145, 4, "Beam EndA -Z Stress"},
                          {16, 3146, 4, "Beam EndA +Z Stress"},       {20, 3176, 4, "Beam EndB Axial Stress"},
                          {21, 3155, 4, "Beam EndB -Y Stress"},       {22, 3156, 4, "Beam EndB +Y Stress"},
                          {23, 3157, 4, "Beam EndB -Z Stress"},       {24, 3158, 4, "Beam EndB +Z Stress"},
                          {28, 3147, 4, "Beam EndA -Y-Z Stress"},     {29, 3148, 4, "Beam EndA -Y+Z Stress"},
                          {30, 3149, 4, "Beam EndA +Y-Z Stress"},     {31, 3150, 4, "Beam EndA +Y+Z Stress"},
                          {32, 3159, 4, "Beam EndB -Y-Z Stress"},     {33, 3160, 4, "Beam EndB -Y+Z Stress"},
                          {34, 3161, 4, "Beam EndB +Y-Z Stress"},     {35, 3162, 4, "Beam EndB +Y+Z Stress"},
                          {36, 3123, 4, "Beam EndA -Y-ZBend Stress"}, {37, 3124, 4, "Beam EndA -Y+ZBend Stress"},
                          {38, 3125, 4, "Beam EndA +Y-ZBend Stress"}, {39, 3126, 4, "Beam EndA +Y+ZBend Stress"},
                          {40, 3135, 4, "Beam EndB -Y-ZBend Stress"}, {41, 3136, 4, "Beam EndB -Y+ZBend Stress"},
                          {42, 3137, 4, "Beam EndB +Y-ZBend Stress"}, {43, 3138, 4, "Beam EndB +Y+ZBend Stress"},
                          {49, 3139, 4, "Beam EndA Pt9 Stress"},      {50, 3140, 4, "Beam EndA Pt10 Stress"},
                          {51, 3141, 4, "Beam EndA Pt11 Stress"},     {52, 3142, 4, "Beam EndA Pt12 Stress"},
                          {53, 3151, 4, "Beam EndB Pt9 Stress"},      {54, 3152, 4, "Beam EndB Pt10 Stress"},
                          {55, 3153, 4, "Beam EndB Pt11 Stress"},     {56, 3154, 4, "Beam EndB Pt12 Stress"}};
constexpr Item kRod[] = {
    {0, 3036, 3, "Rod EndA Axial Force"}, {1, 3037, 3, "Rod EndB Axial Force"}, {2, 3183, 4, "Rod Axial Stress"}};
constexpr Item kSpring[] = {{0, 3028, 3, "Spring Force"}, {1, 3029, 1, "Spring Stretch"}};
// The three distances are filed as output type 1, unlike the two forces.
constexpr Item kGap[] = {{0, 3226, 3, "Gap Normal Force"},
                         {1, 3227, 3, "Gap Tangential Force"},
                         {2, 3230, 1, "Gap Gap Distance"},
                         {3, 3231, 1, "Gap Gap Y Distance"},
                         {4, 3232, 1, "Gap Gap Z Distance"}};
// Slots 24 to 27 have no row, which is why the size in KindOf is 29 although the table has 25
// rows.
constexpr Item kShear[] = {{0, 6009, 3, "Shear C13 Diag Force"},     {1, 6010, 3, "Shear C24 Diag Force"},
                           {2, 6001, 3, "Shear C1 Force from C4"},   {3, 6002, 3, "Shear C1 Force from C2"},
                           {4, 6003, 3, "Shear C2 Force from C1"},   {5, 6004, 3, "Shear C2 Force from C3"},
                           {6, 6005, 3, "Shear C3 Force from C2"},   {7, 6006, 3, "Shear C3 Force from C4"},
                           {8, 6007, 3, "Shear C4 Force from C3"},   {9, 6008, 3, "Shear C4 Force from C1"},
                           {10, 6011, 3, "Shear C1 Z Force"},        {11, 6012, 3, "Shear C2 Z Force"},
                           {12, 6013, 3, "Shear C3 Z Force"},        {13, 6014, 3, "Shear C4 Z Force"},
                           {14, 6020, 4, "Shear Avg Shear Stress"},  {15, 6019, 4, "Shear Max Shear Stress"},
                           {16, 6024, 4, "Shear C1 Shear Stress"},   {17, 6025, 4, "Shear C2 Shear Stress"},
                           {18, 6026, 4, "Shear C3 Shear Stress"},   {19, 6027, 4, "Shear C4 Shear Stress"},
                           {20, 6015, 4, "Shear Edge12 Shear Flow"}, {21, 6016, 4, "Shear Edge23 Shear Flow"},
                           {22, 6017, 4, "Shear Edge34 Shear Flow"}, {23, 6018, 4, "Shear Edge41 Shear Flow"},
                           {28, 6021, 4, "Shear Shear Margin"}};

// The shift moves both numbers of a vector: ids by 200 per layer and slots by the size of a
// layer's group. For the X normal stress, id 7420, Top gives 7420 - 400 = 7020, Mid 7220 and Bot
// 7420.
struct Layer {
    const char* name;
    int32_t shift;
};
constexpr Layer kLayers[3] = {{"Top", -2}, {"Mid", -1}, {"Bot", 0}};
// Must keep the order Top, Mid, Bot, since Ans44_CornerPrincipalVectors derives the shift from the
// index.
const char* const kLayerNames[3] = {"Top", "Mid", "Bot"};

}  // namespace

// The corner principal stresses of the plate kinds: for the layers (Top, Mid, Bot: shifts -2, -1,
// 0) and corners 1 to 4, five values from firstSlot + 20 (shift + 2) + 5 (corner - 1).
void Ans44_CornerPrincipalVectors(int32_t firstSlot, const char* prefix, const char* const layers[3])
{
    static const int32_t kIds[5] = {100626, 100628, 100627, 100632, 100633};
    static const char* const kNames[5] = {"MaxPrin Stress", "IntPrin Stress", "MinPrin Stress", "Stress Intens",
                                          "Equiv Stress"};
    for (int32_t layer = 0; layer < 3; layer++) {
        // Index 0, 1, 2 becomes shift -2, -1, 0. With firstSlot 68, layer Mid, corner 2 and m = 4
        // the slot is 68 + 20 + 5 + 4 = 97 and the id 100633 - 200 + 50000 = 150433. The 60 slots
        // are filled without a gap, so whatever follows starts at firstSlot + 60.
        const int32_t shift = layer - 2;
        for (int32_t c = 1; c <= 4; c++)
            for (int32_t m = 0; m < 5; m++) {
                char format[64];
                // The doubled percent signs survive this first formatting: the result is "%s%i %s
                // MaxPrin Stress", which V then fills with prefix, corner and layer.
                std::snprintf(format, sizeof format, "%%s%%i %%s %s", kNames[m]);
                V(firstSlot + 20 * (shift + 2) + 5 * (c - 1) + m, kIds[m] + 200 * shift + 50000 * (c - 1),
                  ANS44_OUT_STRESS, format, prefix, c, layers[layer]);
            }
    }
}

namespace {

// The record order is maximum, intermediate, minimum, while the ids put the minimum (7427) before
// the intermediate (7428); the id table bridges the difference.
void CentroidPrincipal(int32_t slot, int32_t shift, const char* prefix, const char* layer)
{
    static const int32_t kIds[5] = {7426, 7428, 7427, 7432, 7433};
    static const char* const kNames[5] = {"MaxPrin Stress", "IntPrin Stress", "MinPrin Stress", "Stress Intens",
                                          "Equiv Stress"};
    for (int32_t m = 0; m < 5; m++)
        V(slot + m, kIds[m] + 200 * shift, ANS44_OUT_STRESS, "%s %s %s", prefix, layer, kNames[m]);
}

// Slots run as follows: forces and moments in 0 to 7 with 3 and 4 unused, centre stresses 8 to 19,
// corner stresses 20 to 67, corner principals 68 to 127 and centre principals 128 to 142. That
// makes the 143 in KindOf. Within each group the layers come in the order Top, Mid, Bot.
void Plate63()
{
    static const Item kForces[] = {{0, 7206, 3, "Plate X Force"},  {1, 7207, 3, "Plate Y Force"},
                                   {2, 7208, 3, "Plate XY Force"}, {5, 7211, 3, "Plate X Moment"},
                                   {6, 7212, 3, "Plate Y Moment"}, {7, 7213, 3, "Plate XY Moment"}};
    Items(kForces, 6);
    // XY shear comes before Z normal in the record, so id 7423 stands before 7422; ids and names
    // must be reordered together.
    static const int32_t kIds[4] = {7420, 7421, 7423, 7422};
    static const int32_t kCornerIds[4] = {100620, 100621, 100623, 100622};
    static const char* const kNames[4] = {"X Norm Stress", "Y Norm Stress", "XYShear Stress", "Z Norm Stress"};
    for (const Layer& l : kLayers) {
        // Bot, with shift 0, is the last group, so the base is its first slot and the negative
        // shifts count back: Top starts at 16 - 8 = 8, Mid at 12, Bot at 16. The corner base 52
        // and the principal base 138 work the same way.
        for (int32_t k = 0; k < 4; k++)
            V(16 + 4 * l.shift + k, kIds[k] + 200 * l.shift, ANS44_OUT_STRESS, "%s %s %s", "Plate", l.name, kNames[k]);
        for (int32_t c = 1; c <= 4; c++)
            for (int32_t k = 0; k < 4; k++)
                V(52 + 16 * l.shift + 4 * (c - 1) + k, kCornerIds[k] + 200 * l.shift + 50000 * (c - 1),
                  ANS44_OUT_STRESS, "%s%i %s %s", "Plt C", c, l.name, kNames[k]);
        CentroidPrincipal(138 + 5 * l.shift, l.shift, "Plate", l.name);
    }
    Ans44_CornerPrincipalVectors(68, "Plt C", kLayerNames);
}

// Differs from Plate63 in having two more forces, six stress components instead of four, and
// strains at the centre. Centre stresses take slots 8 to 25, corner stresses 26 to 97, corner
// principals 98 to 157, and the centre's principals and strains 158 to 207, so the size is 208.
void Plate93()
{
    static const Item kForces[] = {{0, 7206, 3, "Plate X Force"},  {1, 7207, 3, "Plate Y Force"},
                                   {2, 7208, 3, "Plate XY Force"}, {3, 7211, 3, "Plate X Moment"},
                                   {4, 7212, 3, "Plate Y Moment"}, {5, 7213, 3, "Plate XY Moment"},
                                   {6, 7209, 3, "Plate XZ Force"}, {7, 7210, 3, "Plate YZ Force"}};
    Items(kForces, 8);
    static const char* const kNames[6] = {"X Norm Stress",  "Y Norm Stress",  "Z Norm Stress",
                                          "XYShear Stress", "YZShear Stress", "XZShear Stress"};
    static const char* const kTail[14] = {"MaxPrin Stress", "IntPrin Stress", "MinPrin Stress", "Stress Intens",
                                          "Equiv Stress",   "X Norm Strain",  "Y Norm Strain",  "Z Norm Strain",
                                          "XYShear Strain", "YZShear Strain", "XZShear Strain", "MaxPrin Strain",
                                          "IntPrin Strain", "MinPrin Strain"};
    static const int32_t kTailIds[14] = {7426, 7428, 7427, 7432, 7433, 7465, 7466,
                                         7467, 7468, 7469, 7470, 7471, 7473, 7472};
    for (const Layer& l : kLayers) {
        // Names are in the order of the ids here, so k is simply added and no id table is needed.
        for (int32_t k = 0; k < 6; k++)
            V(20 + 6 * l.shift + k, 7420 + k + 200 * l.shift, ANS44_OUT_STRESS, "%s %s %s", "Plate", l.name, kNames[k]);
        for (int32_t c = 1; c <= 4; c++)
            for (int32_t k = 0; k < 6; k++)
                V(74 + 24 * l.shift + 6 * (c - 1) + k, 100620 + k + 200 * l.shift + 50000 * (c - 1), ANS44_OUT_STRESS,
                  "%s%i %s %s", "Plt C", c, l.name, kNames[k]);
        // A layer takes 18 slots but names 14: Top fills 158 to 171, Mid 176 to 189, Bot 194 to
        // 207, and the four slots after Top and after Mid stay empty. The first five are stresses
        // and the rest strains, hence the test on m.
        for (int32_t m = 0; m < 14; m++)
            V(194 + 18 * l.shift + m, kTailIds[m] + 200 * l.shift, m < 5 ? ANS44_OUT_STRESS : ANS44_OUT_STRAIN,
              "%s %s %s", "Plate", l.name, kTail[m]);
    }
    Ans44_CornerPrincipalVectors(98, "Plt C", kLayerNames);
}

// Fills the laminate's overall values first and then one group of 20 slots per ply. The caller
// limits plies to 15, the same limit KindOf uses for the size. With plies 0 the ply loop adds
// nothing.
void Laminate53(int32_t plies)
{
    static const Item kForces[] = {{0, 7206, 3, "Lam X Force"},  {1, 7207, 3, "Lam Y Force"},
                                   {2, 7208, 3, "Lam XY Force"}, {5, 7211, 3, "Lam X Moment"},
                                   {6, 7212, 3, "Lam Y Moment"}, {7, 7213, 3, "Lam XY Moment"}};
    Items(kForces, 6);
    static const int32_t kIds[4] = {7420, 7421, 7423, 7422};
    static const int32_t kCornerIds[4] = {100620, 100621, 100623, 100622};
    static const char* const kNames[4] = {"X Norm Stress", "Y Norm Stress", "XYShear Stress", "Z Norm Stress"};
    static const int32_t kPrinIds[5] = {100626, 100628, 100627, 100632, 100633};
    static const char* const kPrin[5] = {"MaxPrin Stress", "IntPrin Stress", "MinPrin Stress", "Stress Intens",
                                         "Equiv Stress"};
    // The order is Bot before Top, the reverse of the plate kinds, and there is no middle layer.
    // index places the slots while l.shift places the ids, so the two must not be mixed up.
    static const Layer kTwo[2] = {{"Bot", 0}, {"Top", -2}};
    for (int32_t index = 0; index < 2; index++) {
        const Layer& l = kTwo[index];
        for (int32_t k = 0; k < 4; k++)
            V((index == 0 ? 6 : 10) + k, kIds[k] + 200 * l.shift, ANS44_OUT_STRESS, "Lam %s %s", l.name, kNames[k]);
        // Three corners are named for each face. Corner stresses take slots 14 to 25 for Bot and
        // 26 to 37 for Top, and corner principals 38 to 52 and 53 to 67.
        for (int32_t c = 1; c <= 3; c++) {
            for (int32_t k = 0; k < 4; k++)
                V(14 + 12 * index + 4 * (c - 1) + k, kCornerIds[k] + 200 * l.shift + 50000 * (c - 1), ANS44_OUT_STRESS,
                  "LamC%i %s %s", c, l.name, kNames[k]);
            for (int32_t m = 0; m < 5; m++)
                V(38 + 15 * index + 5 * (c - 1) + m, kPrinIds[m] + 200 * l.shift + 50000 * (c - 1), ANS44_OUT_STRESS,
                  "LamC%i %s %s", c, l.name, kPrin[m]);
        }
        static const int32_t kCentroidIds[5] = {7426, 7428, 7427, 7432, 7433};
        for (int32_t m = 0; m < 5; m++)
            V((index == 0 ? 68 : 73) + m, kCentroidIds[m] + 200 * l.shift, ANS44_OUT_STRESS, "Lam %s %s", l.name,
              kPrin[m]);
    }
    // Offsets within one ply: 0 to 8 for its bottom and 10 to 18 for its top, with 9 unused. The
    // titles are formats that take the ply number.
    static const Item kPly[] = {{0, 7420, 4, "Lam %i Bot X Norm Stress"},  {1, 7421, 4, "Lam %i Bot Y Norm Stress"},
                                {2, 7423, 4, "Lam %i Bot XYShear Stress"}, {3, 7422, 4, "Lam %i Bot Z Norm Stress"},
                                {4, 7426, 4, "Lam %iBot MaxPrin Stress"},  {5, 7428, 4, "Lam %iBot IntPrin Stress"},
                                {6, 7427, 4, "Lam %iBot MinPrin Stress"},  {7, 7432, 4, "Lam %i Bot Stress Intens"},
                                {8, 7433, 4, "Lam %i Bot Equiv Stress"},   {10, 7450, 4, "Lam %i Top X Norm Stress"},
                                {11, 7451, 4, "Lam %i Top Y Norm Stress"}, {12, 7453, 4, "Lam %i Top XYShear Stress"},
                                {13, 7452, 4, "Lam %i Top Z Norm Stress"}, {14, 7456, 4, "Lam %iTop MaxPrin Stress"},
                                {15, 7458, 4, "Lam %iTop IntPrin Stress"}, {16, 7457, 4, "Lam %iTop MinPrin Stress"},
                                {17, 7461, 4, "Lam %i Top Stress Intens"}, {18, 7462, 4, "Lam %i Top Equiv Stress"}};
    // Ply 1 starts at slot 87. For ply 2 the row with offset 10 gives slot 40 + 67 + 10 = 117 and
    // id 7450 + 400 = 7850, titled "Lam 2 Top X Norm Stress".
    for (int32_t p = 1; p <= plies; p++)
        for (const Item& it : kPly) V(20 * p + 67 + it.slot, it.id + 200 * p, it.outputType, it.title, p);
}

// Overall forces take slots 0 to 7 and corner forces 8 to 39; 40 to 69 are not mapped. From slot
// 70 on each ply has 80 slots: for ply 1, centre stresses 70 to 75, corner stresses 76 to 99,
// centre strains 100 to 105, corner strains 106 to 129 and the two interlaminar stresses 130 and
// 131. The next ply starts at 150.
void Laminate91(int32_t plies)
{
    static const Item kForces[] = {{0, 7206, 3, "Lam X Force"},  {1, 7207, 3, "Lam Y Force"},
                                   {2, 7208, 3, "Lam XY Force"}, {3, 7211, 3, "Lam X Moment"},
                                   {4, 7212, 3, "Lam Y Moment"}, {5, 7213, 3, "Lam XY Moment"},
                                   {6, 7209, 3, "Lam XZ Force"}, {7, 7210, 3, "Lam YZ Force"}};
    Items(kForces, 8);
    static const Item kCorner[] = {{0, 100406, 3, "Lam C%i X Force"}, {1, 100407, 3, "Lam C%i Y Force"},
                                   {2, 100408, 3, "Lam C%iXY Force"}, {3, 100411, 3, "Lam C%iX Moment"},
                                   {4, 100412, 3, "Lam C%iY Moment"}, {5, 100413, 3, "Lam C%iXY Moment"},
                                   {6, 100409, 3, "Lam C%iXZ Force"}, {7, 100410, 3, "Lam C%iYZ Force"}};
    // Corners count from 1, so 8 * c begins at slot 8, right behind the eight overall forces.
    for (int32_t c = 1; c <= 4; c++)
        for (const Item& it : kCorner) V(8 * c + it.slot, it.id + 50000 * (c - 1), it.outputType, it.title, c);
    static const char* const kStress[6] = {"X Norm Stress",  "Y Norm Stress",  "Z Norm Stress",
                                           "XYShear Stress", "YZShear Stress", "XZShear Stress"};
    static const char* const kStrain[6] = {"X Norm Strain",  "Y Norm Strain",  "Z Norm Strain",
                                           "XYShear Strain", "YZShear Strain", "XZShear Strain"};
    for (int32_t p = 1; p <= plies; p++) {
        for (int32_t k = 0; k < 6; k++) {
            V(80 * p - 10 + k, 7420 + k + 200 * p, ANS44_OUT_STRESS, "Lam %i %s", p, kStress[k]);
            V(80 * p + 20 + k, 7465 + k + 200 * p, ANS44_OUT_STRAIN, "Lam %i %s", p, kStrain[k]);
            for (int32_t c = 1; c <= 4; c++) {
                // For ply 2, corner 3 and k = 4 the slot is 160 - 4 + 12 + 4 = 172 and the id
                // 100620 + 4 + 400 + 100000 = 201024. Ply and corner steps do not collide, because
                // 16 plies add at most 3200 and a corner adds 50000.
                V(80 * p - 4 + 6 * (c - 1) + k, 100620 + k + 200 * p + 50000 * (c - 1), ANS44_OUT_STRESS,
                  "LamC%i %i %s", c, p, kStress[k]);
                V(80 * p + 26 + 6 * (c - 1) + k, 100665 + k + 200 * p + 50000 * (c - 1), ANS44_OUT_STRAIN,
                  "LamC%i %i %s", c, p, kStrain[k]);
            }
        }
        V(80 * p + 50, 7440 + 200 * p, ANS44_OUT_STRESS, "Lam %i XZInterlam Stress", p);
        V(80 * p + 51, 7441 + 200 * p, ANS44_OUT_STRESS, "Lam %i YZInterlam Stress", p);
    }
}

// One layout function for routines 2, 42 and 82. The vectors are largely the same, but their
// places in the record differ, so the routine number decides every base slot below. Routine 2 has
// three corners and adds principal strains.
void Ans44Planar(int32_t routine)
{
    const bool r2 = routine == 2;
    // xy and z are offsets within a stress or strain group: routine 2 has Z before XY, the others
    // XY before Z. Corner groups of routine 2 start at 7, 13 and 19, those of the others at 10,
    // 14, 18 and 22.
    const int32_t xy = r2 ? 3 : 2, z = r2 ? 2 : 3, block = r2 ? 7 : 10, perCorner = r2 ? 6 : 4, corners = r2 ? 3 : 4;
    // b is the first corner principal, c0 the first centre principal and d the first strain. For
    // routine 42 the corner principals take 26 to 45 and the centre 46 to 50, and the strains 77
    // to 80 end the layout at the size 81. For routine 82 they are 42 to 61, 82 to 86 and 117 to
    // 120, size 121.
    const int32_t b = routine == 42 ? 26 : 42, c0 = routine == 2 ? 57 : routine == 42 ? 46 : 82;
    const int32_t d = routine == 2 ? 62 : routine == 42 ? 77 : 117;
    V(0, 7220, ANS44_OUT_STRESS, "2D X Normal Stress");
    V(1, 7221, ANS44_OUT_STRESS, "2D Y Normal Stress");
    V(xy, 7223, ANS44_OUT_STRESS, "2D XY Shear Stress");
    V(z, 7222, ANS44_OUT_STRESS, "2D Z Normal Stress");
    static const int32_t kPrinIds[5] = {100426, 100428, 100427, 100432, 100433};
    static const char* const kPrin[5] = {"MaxPrin Stress", "IntPrin Stress", "MinPrin Stress", "Stress Intens",
                                         "Equiv Stress"};
    for (int32_t c = 1; c <= corners; c++) {
        const int32_t at = block + perCorner * (c - 1), shift = 50000 * (c - 1);
        V(at, 100420 + shift, ANS44_OUT_STRESS, "2D C%i X Normal Stress", c);
        V(at + 1, 100421 + shift, ANS44_OUT_STRESS, "2D C%i Y Normal Stress", c);
        V(at + xy, 100423 + shift, ANS44_OUT_STRESS, "2D C%i XY Shear Stress", c);
        V(at + z, 100422 + shift, ANS44_OUT_STRESS, "2D C%i Z Normal Stress", c);
        for (int32_t m = 0; m < 5; m++)
            V(b + 5 * (c - 1) + m, kPrinIds[m] + shift, ANS44_OUT_STRESS, "2D C%i %s", c, kPrin[m]);
    }
    static const int32_t kCentroid[5] = {7226, 7228, 7227, 7232, 7233};
    for (int32_t m = 0; m < 5; m++) V(c0 + m, kCentroid[m], ANS44_OUT_STRESS, "2D %s", kPrin[m]);
    V(d, 7265, ANS44_OUT_STRAIN, "2D X Normal Strain");
    V(d + 1, 7266, ANS44_OUT_STRAIN, "2D Y Normal Strain");
    V(d + xy, 7268, ANS44_OUT_STRAIN, "2D XY Shear Strain");
    V(d + z, 7267, ANS44_OUT_STRAIN, "2D Z Normal Strain");
    if (r2) {
        V(68, 7271, ANS44_OUT_STRAIN, "2D MaxPrin Strain");
        V(69, 7273, ANS44_OUT_STRAIN, "2D IntPrin Strain");
        V(70, 7272, ANS44_OUT_STRAIN, "2D MinPrin Strain");
    }
}

// Serves the three solid routines with one layout: centre stresses in slots 0 to 5, eight corners
// of six stresses in 12 to 59, eight corners of five principals in 60 to 99, and the remaining
// centre values in 100 to 113. Slots 6 to 11 have no vector.
void Solid()
{
    static const char* const kNames[6] = {"X Normal Stress", "Y Normal Stress", "Z Normal Stress",
                                          "XY Shear Stress", "YZ Shear Stress", "ZX Shear Stress"};
    for (int32_t k = 0; k < 6; k++) V(k, 60010 + k, ANS44_OUT_STRESS, "Solid %s", kNames[k]);
    static const int32_t kPrinIds[5] = {70016, 70018, 70017, 70030, 70031};
    static const char* const kPrin[5] = {"Max Prin Stress", "Int Prin Stress", "Min Prin Stress", "Stress Intens",
                                         "Equiv Stress"};
    // Solid corners are 200 ids apart, not 50000 as for plates and planar elements. Corner 8 with
    // k = 5 gives slot 12 + 42 + 5 = 59 and id 70010 + 5 + 1400 = 71415.
    for (int32_t c = 1; c <= 8; c++) {
        for (int32_t k = 0; k < 6; k++)
            V(12 + 6 * (c - 1) + k, 70010 + k + 200 * (c - 1), ANS44_OUT_STRESS, "SolC%i %s", c, kNames[k]);
        for (int32_t m = 0; m < 5; m++)
            V(60 + 5 * (c - 1) + m, kPrinIds[m] + 200 * (c - 1), ANS44_OUT_STRESS, "SolC%i %s", c, kPrin[m]);
    }
    static const Item kTail[] = {{100, 60016, 4, "Solid Max Prin Stress"}, {101, 60018, 4, "Solid Int Prin Stress"},
                                 {102, 60017, 4, "Solid Min Prin Stress"}, {103, 60030, 4, "Solid Stress Intensity"},
                                 {104, 60031, 4, "Solid Equiv Stress"},    {105, 60050, 5, "Solid X Normal Strain"},
                                 {106, 60051, 5, "Solid Y Normal Strain"}, {107, 60052, 5, "Solid Z Normal Strain"},
                                 {108, 60053, 5, "Solid XY Shear Strain"}, {109, 60054, 5, "Solid YZ Shear Strain"},
                                 {110, 60055, 5, "Solid ZX Shear Strain"}, {111, 60056, 5, "Solid Max Prin Strain"},
                                 {112, 60058, 5, "Solid Int Prin Strain"}, {113, 60057, 5, "Solid Min Prin Strain"}};
    Items(kTail, (int32_t)(sizeof kTail / sizeof kTail[0]));
}

// The kind of a routine: its name (string or text), test vector and largest slot count; false for
// routines without a reader.
struct Kind {
    // Used when nameText is null; otherwise the text is shown as it stands.
    int32_t nameId;
    const char* nameText;
    // ReadKind announces the kind while this vector is not yet in the output set.
    int32_t testVector;
    // Bounds how many values of a record are looked at, so it must exceed the highest slot the
    // fill function uses.
    int32_t maxSlots;
};

// The routines accepted here must match those in ReadByRoutine: one missing here would make its
// reader return without storing anything.
bool KindOf(int32_t routine, Kind* k)
{
    switch (routine) {
    case 4: *k = {20227, nullptr, 3039, 35}; return true;
    case 16:
    case 18: *k = {20228, nullptr, 3063, 31}; return true;
    case 44: *k = {20230, nullptr, 3051, 57}; return true;
    case 8: *k = {20226, nullptr, 3036, 3}; return true;
    case 14: *k = {20231, nullptr, 3028, 2}; return true;
    case 52: *k = {20429, nullptr, 3226, 5}; return true;
    case 28: *k = {20234, nullptr, 6009, 29}; return true;
    case 63: *k = {20239, nullptr, 7206, 143}; return true;
    case 93: *k = {20239, nullptr, 7206, 208}; return true;
    case 53: {
        // The limit must equal the one in FillLaminate53. The last ply's highest slot is 20 * p +
        // 67 + 18, which the size 20 * p + 87 covers: with 15 plies, slot 385 and size 387.
        const int32_t p = Ans44_LaminatePlyCount() > 15 ? 15 : Ans44_LaminatePlyCount();
        *k = {20239, nullptr, 7206, 20 * p + 87};
        return true;
    }
    case 91: {
        // The same limit as in FillLaminate91. The highest slot named is 80 * p + 51, below the
        // size 80 * p + 69: with 16 plies, 1331 and 1349.
        const int32_t p = Ans44_LaminatePlyCount() > 16 ? 16 : Ans44_LaminatePlyCount();
        *k = {20241, nullptr, 7206, 80 * p + 69};
        return true;
    }
    case 2: *k = {0, "2D", 7206, 71}; return true;
    case 42: *k = {0, "2D", 7206, 81}; return true;
    case 82: *k = {0, "2D", 7206, 121}; return true;
    case 45:
    case 73:
    case 95: *k = {20247, nullptr, 60010, 114}; return true;
    default: return false;
    }
}

// The kind reader: the slot table (filled by fill) when the routine changed, then the element's
// values.
bool ReadKind(int32_t routine, int32_t elementId, bool changed, void (*fill)(int32_t routine))
{
    Ans44ResultsState* s = g_Ans44;
    Kind kind;
    // An unknown routine is no error: returning true lets the block go on with the next element.
    if (!KindOf(routine, &kind)) return true;
    int32_t* slots = Ans44_SlotTable();
    if (changed) {
        // Slots the new kind does not name must be zero, or values would go to vectors left over
        // from the kind before.
        std::memset(slots, 0, sizeof(int32_t) * ANS44_SLOTS);
        if (Out_GetVectorDataSet(s->outputSet, kind.testVector) == 0) {
            s->kindName = kind.nameText != nullptr ? kind.nameText : Res_String(kind.nameId);
            Msg_Print(MSGF_WARNING, MSG_READING_STRESSES, s->kindName, Shell_EntityTypeName(DBT_ELEMENT),
                      (long)s->lastStep);
        }
        fill(routine);
    }
    // The record's own count can be smaller or larger than the layout; the smaller of the two
    // holds, and the table size limits both.
    int32_t n = s->valueCount < kind.maxSlots ? s->valueCount : kind.maxSlots;
    if (n > ANS44_SLOTS) n = ANS44_SLOTS;
    // Nothing to store or no usable element number: the element is passed over and reading goes
    // on.
    if (n <= 0 || elementId < 1) return true;
    // Value v is real (first + 10 + v); values beyond the record are not stored.
    const int32_t first = Ans44_Int(6) + 10;
    const int32_t reals = s->recordWords / 2;
    // Static to keep two arrays of this size off the stack, so ReadKind must not run twice at
    // once. Entries from n on are left from earlier elements; just the first n are passed on.
    static double values[ANS44_SLOTS];
    static int32_t dataSets[ANS44_SLOTS];
    for (int32_t v = 0; v < n; v++) {
        const int64_t at = (int64_t)first + v;
        // With Int(6) = 0 and a record of 80 words there are 40 reals, so values 0 to 29 come from
        // reals 10 to 39 and value 30 falls outside. A negative offset that leads below real 10 is
        // refused too.
        const bool inside = at >= 10 && at < reals;
        values[v] = inside ? Ans44_Real((int32_t)at) : 0.0;
        // A vector id of 0 keeps the value from being stored, both here and for slots without a
        // vector.
        dataSets[v] = inside ? slots[v] : 0;
    }
    s->status = Out_PutEntityValues(n, elementId, dataSets, values) ? 1 : 0;
    return s->status != 0;
}

// The fill functions give the kinds one common signature for ReadKind; here the routine number
// also selects the ids and prefix of the end forces.
void FillBar(int32_t routine)
{
    Ans44_EndForceVectors(routine);
    Items(kBar, (int32_t)(sizeof kBar / sizeof kBar[0]));
}
void FillTube(int32_t routine)
{
    Ans44_EndForceVectors(routine);
    Items(kTube, (int32_t)(sizeof kTube / sizeof kTube[0]));
}
void FillBeam(int32_t routine)
{
    Ans44_EndForceVectors(routine);
    Items(kBeam, (int32_t)(sizeof kBeam / sizeof kBeam[0]));
}
void FillRod(int32_t) { Items(kRod, 3); }
void FillSpring(int32_t) { Items(kSpring, 2); }
void FillGap(int32_t) { Items(kGap, 5); }
void FillShear(int32_t) { Items(kShear, (int32_t)(sizeof kShear / sizeof kShear[0])); }
void FillPlate63(int32_t) { Plate63(); }
void FillPlate93(int32_t) { Plate93(); }
// The ply limit, 15 here and 16 in the next function, repeats the one in KindOf and has to change
// with it.
void FillLaminate53(int32_t) { Laminate53(Ans44_LaminatePlyCount() > 15 ? 15 : Ans44_LaminatePlyCount()); }
void FillLaminate91(int32_t) { Laminate91(Ans44_LaminatePlyCount() > 16 ? 16 : Ans44_LaminatePlyCount()); }
void FillSolid(int32_t) { Solid(); }

}  // namespace

// Valid while a read is running: the entry allocates the table with the other buffers and frees it
// at the end.
int32_t* Ans44_SlotTable() { return g_Ans44->slots; }

bool Ans44_ReadBar(int32_t elementId, bool changed) { return ReadKind(4, elementId, changed, FillBar); }
// Routine 18 comes here as well and is read as 16, since both share one layout and one set of
// vectors.
bool Ans44_ReadTube(int32_t elementId, bool changed) { return ReadKind(16, elementId, changed, FillTube); }
bool Ans44_ReadBeam(int32_t elementId, bool changed) { return ReadKind(44, elementId, changed, FillBeam); }
bool Ans44_ReadRod(int32_t elementId, bool changed) { return ReadKind(8, elementId, changed, FillRod); }
bool Ans44_ReadSpring(int32_t elementId, bool changed) { return ReadKind(14, elementId, changed, FillSpring); }
bool Ans44_ReadGap(int32_t elementId, bool changed) { return ReadKind(52, elementId, changed, FillGap); }
bool Ans44_ReadShear(int32_t elementId, bool changed) { return ReadKind(28, elementId, changed, FillShear); }
bool Ans44_ReadPlate63(int32_t elementId, bool changed) { return ReadKind(63, elementId, changed, FillPlate63); }
bool Ans44_ReadPlate93(int32_t elementId, bool changed) { return ReadKind(93, elementId, changed, FillPlate93); }
bool Ans44_ReadLaminate53(int32_t elementId, bool changed) { return ReadKind(53, elementId, changed, FillLaminate53); }
bool Ans44_ReadLaminate91(int32_t elementId, bool changed) { return ReadKind(91, elementId, changed, FillLaminate91); }
// The real routine number is passed on, because Ans44Planar and KindOf treat 2, 42 and 82
// differently.
bool Ans44_ReadPlanar(int32_t elementId, bool changed, int32_t routine)
{
    return ReadKind(routine, elementId, changed, Ans44Planar);
}
// Routines 73 and 95 are read as 45, with the same slots and the same vectors.
bool Ans44_ReadSolid(int32_t elementId, bool changed) { return ReadKind(45, elementId, changed, FillSolid); }

// Gives the largest ply count among the model's laminate properties, not that of the current
// element, so one layout can serve all elements of a routine. The scan runs once per read and its
// result is kept in the state. Without such a property the count is 0, and the laminate layouts
// then hold no ply vectors.
int32_t Ans44_LaminatePlyCount()
{
    Ans44ResultsState* s = g_Ans44;
    if (s->plyCounted) return s->plyCount;
    s->plyCounted = 1;
    int32_t best = 0;
    PropertyRecord p;
    for (int32_t id = Db_NextId(0, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
         id >= ID_MIN && id <= ID_MAX; id = Db_NextId(0, DBT_PROPERTY, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        int32_t rid = id;
        if (!Db_Read(rid, &p)) continue;
        // The low byte alone carries the type; higher bits of propType must not disturb the
        // comparison.
        const int32_t type = p.propType & 0xFF;
        if (type != 21 && type != 22) continue;
        int32_t plies = 0;
        // Counts the filled material slots wherever they stand: 5, 5, 0, 7 and zeros after that
        // give 3 plies.
        for (int32_t k = 0; k < PROP_MATERIAL_SLOTS; k++)
            if (p.materialSlot[k] != 0) plies++;
        if (plies > best) best = plies;
    }
    s->plyCount = best;
    return best;
}

namespace {

// The kind reader of an element routine; routines without one store nothing.
bool ReadByRoutine(int32_t routine, int32_t id, bool changed)
{
    // Passes the element to its reader. For an unlisted routine it returns true, so that the
    // caller still reads the element's remaining records.
    switch (routine) {
    case 4: return Ans44_ReadBar(id, changed);
    case 16:
    case 18: return Ans44_ReadTube(id, changed);
    case 44: return Ans44_ReadBeam(id, changed);
    case 8: return Ans44_ReadRod(id, changed);
    case 14: return Ans44_ReadSpring(id, changed);
    case 52: return Ans44_ReadGap(id, changed);
    case 28: return Ans44_ReadShear(id, changed);
    case 63: return Ans44_ReadPlate63(id, changed);
    case 93: return Ans44_ReadPlate93(id, changed);
    case 53: return Ans44_ReadLaminate53(id, changed);
    case 91: return Ans44_ReadLaminate91(id, changed);
    case 2:
    case 42:
    case 82: return Ans44_ReadPlanar(id, changed, routine);
    case 45:
    case 73:
    case 95: return Ans44_ReadSolid(id, changed);
    default: return true;
    }
}

}  // namespace

// Reads elements until one whose number reaches lastElement, then one closing record. The first
// element is read before any test. A skip flag of 2 reads the same records but stores nothing,
// which keeps the reader in step with the file. False means that a record could not be read or a
// value could not be stored.
bool Ans44_ReadElementResults(int32_t lastElement, int32_t skipFlag)
{
    Ans44ResultsState* s = g_Ans44;
    // Forces the slot table to be rebuilt for the first element. The block may belong to a new
    // output set, and the ids in the table would still point to the vectors of the old one, even
    // if the routine is the same.
    s->elementKind = -1;
    for (;;) {
        if (!Ans44_ReadRecord(2, ANS44_INTS, ANS44_REALS, 0)) return false;
        const int32_t id = Ans44_Int(0), routine = Ans44_Int(4), flag = Ans44_Int(5);
        s->valueCount = Ans44_Int(3);
        if (skipFlag != 2) {
            // Compares the file's routine number, so going from 16 to 18 also rebuilds the table
            // although the layout is the same; the vectors are then found again.
            const bool changed = routine != s->elementKind;
            s->elementKind = routine;
            // Must come before the reads below, which replace the record the values are taken
            // from.
            if (!ReadByRoutine(routine, id, changed)) return false;
        }
        // How many records follow an element depends on the form, the flag and the routine: up to
        // two optional ones and then one that is there in every case. Missing one would make the
        // next pass take data for an element header.
        if (!s->internalForm && flag == 1 && !Ans44_ReadRecord(1, ANS44_SKIP_REALS, 0, 0)) return false;
        if (routine == 50 && !Ans44_ReadRecord(1, ANS44_SKIP_INTS, 0, 0)) return false;
        if (!Ans44_ReadRecord(1, ANS44_SKIP_REALS, 0, 0)) return false;
        // Uses "at least" rather than "equal", so the block also ends when the last number itself
        // does not occur.
        if (id >= lastElement) return Ans44_ReadRecord(2, ANS44_SKIP_INTS, ANS44_SKIP_REALS, 0);
    }
}
