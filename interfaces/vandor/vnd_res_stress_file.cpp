// The Vandor results reader's binary stress file (".ste"): the case table, the element table and
// the element records of trusses, springs, beams, bends, plane elements, solids, shells and
// laminates, each stored as elemental vectors of its case's output set. Every table, position,
// count and ply number is checked against the file's size, the 112-value buffer and the model.
#include <cstdio>
#include <cstring>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "entities/elements/elem_types.h"
#include "interfaces/vandor/vnd_res_internal.h"
#include "results/output_store.h"

namespace {

constexpr int32_t VND_STE_BUFFER = 112;
constexpr int32_t VND_STE_MSG_READING = 10535;  // "Reading STRESSES, Case %ld."

struct VndSteSlot {
    int32_t value;  // index among the kind's values
    int32_t id;
    int32_t outputType;
    const char* title;
};

const VndSteSlot VND_STE_TRUSS[] = {
    {0, 3036, 3, "Truss Axial Force"}, {2, 3183, 4, "Truss Axial Stress"}, {3, 80002, 0, "Strain Energy Density"}};
// The spring's third value goes to its own strain energy density vector.
const VndSteSlot VND_STE_SPRING[] = {
    {0, 3028, 3, "Spring Axial Force"}, {1, 3038, 3, "Spring Torque"}, {2, 80002, 0, "Strain Energy Density"}};
const VndSteSlot VND_STE_BEAM[] = {
    {1, 3022, 3, "Beam EndA Axial Force"},     {2, 3018, 3, "Beam EndA Ey Shear Force"},
    {3, 3019, 3, "Beam EndA Ez Shear Force"},  {4, 3024, 3, "Beam EndA Torque"},
    {5, 3014, 3, "Beam EndA Ey Bend Moment"},  {6, 3015, 3, "Beam EndA Ez Bend Moment"},
    {7, 80002, 0, "Strain Energy Density"},    {8, 3170, 4, "Beam EndA Axial Stress"},
    {9, 3173, 4, "Beam EndA YBend Stress"},    {10, 3174, 4, "Beam EndA ZBend Stress"},
    {11, 3175, 4, "Beam EndA Torsion Stress"}, {13, 3023, 3, "Beam EndB Axial Force"},
    {14, 3020, 3, "Beam EndB Ey Shear Force"}, {15, 3021, 3, "Beam EndB Ez Shear Force"},
    {16, 3025, 3, "Beam EndB Torque"},         {17, 3016, 3, "Beam EndB Ey Bend Moment"},
    {18, 3017, 3, "Beam EndB Ez Bend Moment"}, {19, 80000, 0, "Strain Energy"},
    {20, 3176, 4, "Beam EndB Axial Stress"},   {21, 3179, 4, "Beam EndB YBend Stress"},
    {22, 3180, 4, "Beam EndB ZBend Stress"},   {23, 3181, 4, "Beam EndB Torsion Stress"}};
const char* const VND_STE_BEND_FORCES[18] = {
    "Bend EndA Axial Force",   "Bend EndA Y Shear Force", "Bend EndA Z Shear Force", "Bend EndA Torque",
    "Bend EndA Y Bend Moment", "Bend EndA Z Bend Moment", "Bend Ctr Axial Force",    "Bend Ctr Y Shear Force",
    "Bend Ctr Z Shear Force",  "Bend Ctr Torque",         "Bend Ctr Y Bend Moment",  "Bend Ctr Z Bend Moment",
    "Bend EndB Axial Force",   "Bend EndB Y Shear Force", "Bend EndB Z Shear Force", "Bend EndB Torque",
    "Bend EndB Y Bend Moment", "Bend EndB Z Bend Moment"};
const VndSteSlot VND_STE_BEND_STRESSES[21] = {
    {21, 3253, 4, "Bend EndA Axial Stress"},   {22, 3254, 4, "Bend EndA Y Shear Stress"},
    {23, 3255, 4, "Bend EndA Z Shear Stress"}, {24, 3256, 4, "Bend EndA Top My Stress"},
    {25, 3279, 4, "Bend EndA Bot My Stress"},  {26, 3257, 4, "Bend EndA Top Mz Stress"},
    {27, 3280, 4, "Bend EndA Bot Mz Stress"},  {28, 3258, 4, "Bend Ctr Axial Stress"},
    {29, 3259, 4, "Bend Ctr Y Shear Stress"},  {30, 3260, 4, "Bend Ctr Z Shear Stress"},
    {31, 3261, 4, "Bend Ctr Top My Stress"},   {32, 3281, 4, "Bend Ctr Bot My Stress"},
    {33, 3262, 4, "Bend Ctr Top Mz Stress"},   {34, 3282, 4, "Bend Ctr Bot Mz Stress"},
    {35, 3263, 4, "Bend EndB Axial Stress"},   {36, 3264, 4, "Bend EndB Y Shear Stress"},
    {37, 3265, 4, "Bend EndB Z Shear Stress"}, {38, 3266, 4, "Bend EndB Top My Stress"},
    {39, 3283, 4, "Bend EndB Bot My Stress"},  {40, 3267, 4, "Bend EndB Top Mz Stress"},
    {41, 3284, 4, "Bend EndB Bot Mz Stress"}};
const VndSteSlot VND_STE_PLANE[] = {{0, 7265, 5, "Plane2D X Strain"},         {1, 7266, 5, "Plane2D Y Strain"},
                                    {2, 7267, 5, "Plane2D Z Strain"},         {3, 7268, 5, "Plane2D XY Shear Strain"},
                                    {4, 7270, 5, "Plane2D XZ Shear Strain"},  {5, 7269, 5, "Plane2D YZ Shear Strain"},
                                    {6, 80002, 0, "Strain Energy Density"},   {7, 7220, 4, "Plane2D X Stress"},
                                    {8, 7221, 4, "Plane2D Y Stress"},         {9, 7222, 4, "Plane2D Z Stress"},
                                    {10, 7223, 4, "Plane2D XY Shear Stress"}, {11, 7225, 4, "Plane2D XZ Shear Stress"},
                                    {12, 7224, 4, "Plane2D YZ Shear Stress"}, {21, 80000, 0, "Strain Energy"}};
const VndSteSlot VND_STE_SOLID[] = {{0, 60050, 5, "Solid X Strain"},         {1, 60051, 5, "Solid Y Strain"},
                                    {2, 60052, 5, "Solid Z Strain"},         {3, 60053, 5, "Solid XY Shear Strain"},
                                    {4, 60055, 5, "Solid XZ Shear Strain"},  {5, 60054, 5, "Solid YZ Shear Strain"},
                                    {6, 80002, 0, "Strain Energy Density"},  {7, 60010, 4, "Solid X Stress"},
                                    {8, 60011, 4, "Solid Y Stress"},         {9, 60012, 4, "Solid Z Stress"},
                                    {10, 60013, 4, "Solid XY Shear Stress"}, {11, 60015, 4, "Solid XZ Shear Stress"},
                                    {12, 60014, 4, "Solid YZ Shear Stress"}, {21, 80000, 0, "Strain Energy"}};
const int32_t VND_STE_PLANE_CORNER_IDS[6] = {100420, 100421, 100422, 100423, 100425, 100424};
const char* const VND_STE_PLANE_CORNER_TITLES[6] = {"Pl2DC%i X Stress",        "Pl2DC%i Y Stress",
                                                    "Pl2DC%i Z Stress",        "Pl2DC%i XY Shear Stress",
                                                    "Pl2DC%i XZ Shear Stress", "Pl2DC%i YZ Shear Stress"};
const int32_t VND_STE_SOLID_CORNER_IDS[6] = {70010, 70011, 70012, 70013, 70015, 70014};
const char* const VND_STE_SOLID_CORNER_TITLES[6] = {"Solid C%i X Stress",        "Solid C%i Y Stress",
                                                    "Solid C%i Z Stress",        "Solid C%i XY Shear Stress",
                                                    "Solid C%i ZX Shear Stress", "Solid C%i YZ Shear Stress"};
const char* const VND_STE_COMPONENTS[6] = {"X", "Y", "Z", "XY", "XZ", "YZ"};

struct VndSteState {
    int32_t dataSets[VND_STE_BUFFER];
    int32_t lastKind;
    int64_t position;  // byte position of the next value to read
};

VndSteState* g_vndSte = nullptr;

int32_t VndSteInt(const uint8_t* p) { return Vnd_ResInt32(p); }

// Reads count float32 values from the state's position into values; false (reported) past the end.
bool VndSteRead(float* values, int32_t count)
{
    VndReadState* s = Vnd_ResState();
    const int64_t bytes = 4LL * count;
    if (count < 0 || count > VND_STE_BUFFER || g_vndSte->position < 0 || g_vndSte->position + bytes > s->fileSize ||
        File_Seek(s->file, g_vndSte->position, 0) != g_vndSte->position) {
        Msg_Print(MSGF_ERROR, VND_RES_MSG_PAST_END, s->filePath, static_cast<long>(g_vndSte->position / 4 + 1));
        s->failed = 1;  // a file cut or damaged: the read is taken back
        return false;
    }
    uint8_t raw[4 * VND_STE_BUFFER];
    if (File_Read(s->file, raw, static_cast<size_t>(bytes)) != bytes) return false;
    for (int32_t i = 0; i < count; ++i) values[i] = Vnd_ResFloat32(raw + 4 * i);
    g_vndSte->position += bytes;
    return true;
}

int32_t VndSteVector(int32_t id, int32_t outputType, const char* title)
{
    VndReadState* s = Vnd_ResState();
    const int32_t ds = Out_FindOrCreateVector(s->outputSet, id, outputType, title);
    if (ds == 0) s->ok = 0;
    return ds;
}

// The slots of a kind from its table (every other slot 0), when the kind is not the last one.
bool VndSteSlots(int32_t kind, const VndSteSlot* table, int32_t n)
{
    if (g_vndSte->lastKind == kind) return true;
    std::memset(g_vndSte->dataSets, 0, sizeof g_vndSte->dataSets);
    for (int32_t i = 0; i < n; ++i)
        if ((g_vndSte->dataSets[table[i].value] = VndSteVector(table[i].id, table[i].outputType, table[i].title)) == 0)
            return false;
    g_vndSte->lastKind = kind;
    return true;
}

int32_t VndSteTopology(int32_t element)
{
    ElementRecord e;
    return Id_IsValid(element) && Db_Read(element, &e) ? e.topology : 0;
}

bool VndStePut(int32_t count, int32_t element, const int32_t* dataSets, const float* values)
{
    if (!Vnd_PutFloatValues(count, element, dataSets, values)) {
        Vnd_ResState()->ok = 0;
        return false;
    }
    return true;
}

void VndSteCornerVectors(int32_t* ds, const int32_t* ids, const char* const* titles, int32_t corner, int32_t step)
{
    for (int32_t k = 0; k < 6; ++k) {
        char title[40];
        std::snprintf(title, sizeof title, titles[k], static_cast<int>(corner));
        ds[k] = VndSteVector(ids[k] + step * (corner - 1), 4, title);
    }
}

void VndSteSimple(int32_t kind, int32_t element, const VndSteSlot* table, int32_t slots, int32_t count)
{
    float v[VND_STE_BUFFER];
    if (VndSteSlots(kind, table, slots) && VndSteRead(v, count)) VndStePut(count, element, g_vndSte->dataSets, v);
}

void VndSteBend(int32_t kind, int32_t element)
{
    if (g_vndSte->lastKind != kind) {
        VndSteSlot table[39];
        for (int32_t i = 0; i < 18; ++i) table[i] = {3 + i, 3235 + i, 3, VND_STE_BEND_FORCES[i]};
        for (int32_t i = 0; i < 21; ++i) table[18 + i] = VND_STE_BEND_STRESSES[i];
        if (!VndSteSlots(kind, table, 39)) return;
    }
    float v[VND_STE_BUFFER];
    if (VndSteRead(v, 42)) VndStePut(42, element, g_vndSte->dataSets, v);
}

void VndStePlaneOrSolid(int32_t kind, int32_t element, int32_t cornerRecords, bool solid)
{
    VndReadState* s = Vnd_ResState();
    float v[VND_STE_BUFFER];
    if (!VndSteSlots(kind, solid ? VND_STE_SOLID : VND_STE_PLANE, 14) || !VndSteRead(v, 22) ||
        !VndStePut(22, element, g_vndSte->dataSets, v))
        return;
    uint8_t gap = 0;
    const int32_t topology = VndSteTopology(element);
    const int32_t slots = Elem_CornerSlots(topology, &gap);
    double sums[6] = {};
    int32_t read = 0;
    for (int32_t n = 1; n <= slots && (read < cornerRecords || (read == 0 && !solid)); ++n) {
        if (solid && gap && n == 4) continue;  // no corner in slot 4 of tetrahedra and wedges
        if (!solid && n > 4) break;            // plane vectors stand for four corners
        float corner[8];
        if (!VndSteRead(corner, 8)) return;
        ++read;
        int32_t ds[6];
        if (solid) VndSteCornerVectors(ds, VND_STE_SOLID_CORNER_IDS, VND_STE_SOLID_CORNER_TITLES, n, 200);
        else VndSteCornerVectors(ds, VND_STE_PLANE_CORNER_IDS, VND_STE_PLANE_CORNER_TITLES, n, 50000);
        if (!s->ok || !VndStePut(6, element, ds, corner + 1)) return;
        for (int32_t k = 0; k < 6; ++k) sums[k] += corner[1 + k];
    }
    if (solid || slots < 2 || read == 0) return;
    // The centroid stresses become the means over the corner records read.
    double means[6];
    for (int32_t k = 0; k < 6; ++k) means[k] = sums[k] / read;
    if (!Out_PutEntityValues(6, element, g_vndSte->dataSets + 7, means)) s->ok = 0;
}

void VndSteShell(int32_t kind, int32_t element)
{
    VndReadState* s = Vnd_ResState();
    uint8_t gap = 0;
    const int32_t corners = Elem_CornerSlots(VndSteTopology(element), &gap);
    if (corners > 4) {
        Msg_Print(MSGF_ERROR, VND_RES_MSG_PAST_END, s->filePath, static_cast<long>(g_vndSte->position / 4 + 1));
        return;  // more corners than the buffer holds
    }
    if (g_vndSte->lastKind != kind) {
        std::memset(g_vndSte->dataSets, 0, sizeof g_vndSte->dataSets);
        static const int32_t FORCE_IDS[8] = {7206, 7207, 7208, 7211, 7212, 7213, 7214, 7215};
        static const char* const FORCES[8] = {"X Force",  "Y Force",   "XY Force",     "X Moment",
                                              "Y Moment", "XY Moment", "X TransShear", "Y TransShear"};
        char title[48];
        for (int32_t i = 0; i < 8; ++i) {
            std::snprintf(title, sizeof title, "%s %s", "Shell", FORCES[i]);
            g_vndSte->dataSets[i] = VndSteVector(FORCE_IDS[i], 3, title);
        }
        static const int32_t TOP_STRAIN[6] = {7065, 7066, 7067, 7068, 7070, 7069};
        static const int32_t TOP_STRESS[6] = {7020, 7021, 7022, 7023, 7025, 7024};
        for (int32_t side = 0; side < 2; ++side) {
            const char* surface = side == 0 ? "Top" : "Bot";
            for (int32_t k = 0; k < 6; ++k) {
                char component[16];
                std::snprintf(component, sizeof component, "%s Strain", VND_STE_COMPONENTS[k]);
                std::snprintf(title, sizeof title, "%s %s %s", "Shell", surface, component);
                g_vndSte->dataSets[(side == 0 ? 8 : 15) + k] = VndSteVector(TOP_STRAIN[k] + 400 * side, 5, title);
                std::snprintf(component, sizeof component, "%s Stress", VND_STE_COMPONENTS[k]);
                std::snprintf(title, sizeof title, "%s %s %s", "Shell", surface, component);
                g_vndSte->dataSets[(side == 0 ? 22 : 37) + k] = VndSteVector(TOP_STRESS[k] + 400 * side, 4, title);
                for (int32_t n = 1; n <= 4; ++n) {
                    std::snprintf(title, sizeof title, "%sC%i %s %s", "Shell", static_cast<int>(n), surface, component);
                    g_vndSte->dataSets[52 + 15 * (n - 1) + (side == 0 ? 1 : 8) + k] =
                        VndSteVector(100220 + 400 * side + (TOP_STRESS[k] - 7020) + 50000 * (n - 1), 4, title);
                }
            }
        }
        g_vndSte->dataSets[14] = VndSteVector(80002, 0, "Strain Energy Density");
        g_vndSte->dataSets[21] = VndSteVector(80000, 0, "Strain Energy");
        if (!s->ok) return;
        g_vndSte->lastKind = kind;
    }
    const int32_t count = 52 + 15 * corners;
    float v[VND_STE_BUFFER];
    if (VndSteRead(v, count)) VndStePut(count, element, g_vndSte->dataSets, v);
}

// The title of a laminate vector: "%s %s %s" (name, surface, component), or "%s %s" without surface.
void VndSteTitle(char* title, int32_t size, const char* name, const char* surface, const char* component)
{
    if (surface == nullptr) std::snprintf(title, static_cast<size_t>(size), "%s %s", name, component);
    else std::snprintf(title, static_cast<size_t>(size), "%s %s %s", name, surface, component);
}

// The data sets of ply p's values for an element of n corners (44 + 15 n slots).
bool VndStePlySlots(int32_t p, int32_t n, int32_t* ds)
{
    const int32_t P = 200 * (p + 2);
    char ply[16], title[64];
    std::snprintf(ply, sizeof ply, "%s %i", "Lam", static_cast<int>(p));
    std::memset(ds, 0, sizeof(int32_t) * VND_STE_BUFFER);
    static const int32_t TOP_STRAIN[6] = {7078, 7079, 7098, 7080, 7082, 7081};
    static const int32_t BOT_STRAIN[6] = {7065, 7066, 7067, 7068, 7070, 7069};
    static const int32_t TOP_STRESS[6] = {7050, 7051, 7052, 7053, 7055, 7054};
    static const int32_t BOT_STRESS[6] = {7020, 7021, 7022, 7023, 7025, 7024};
    static const int32_t CORNER_TOP[6] = {100050, 100051, 100052, 100053, 100055, 100054};
    static const int32_t CORNER_BOT[6] = {100020, 100021, 100022, 100023, 100025, 100024};
    for (int32_t k = 0; k < 6; ++k) {
        char strain[16], stress[16];
        std::snprintf(strain, sizeof strain, "%s Strain", VND_STE_COMPONENTS[k]);
        std::snprintf(stress, sizeof stress, "%s Stress", VND_STE_COMPONENTS[k]);
        VndSteTitle(title, sizeof title, ply, "Top", strain);
        ds[k] = VndSteVector(TOP_STRAIN[k] + P, 5, title);
        VndSteTitle(title, sizeof title, ply, "Bot", strain);
        ds[7 + k] = VndSteVector(BOT_STRAIN[k] + P, 5, title);
        VndSteTitle(title, sizeof title, ply, "Top", stress);
        ds[14 + k] = VndSteVector(TOP_STRESS[k] + P, 4, title);
        VndSteTitle(title, sizeof title, ply, "Bot", stress);
        ds[29 + k] = VndSteVector(BOT_STRESS[k] + P, 4, title);
        for (int32_t c = 1; c <= n; ++c) {
            std::snprintf(title, sizeof title, "%sC%i %s %s", ply, static_cast<int>(c), "Top", stress);
            ds[44 + 15 * (c - 1) + 1 + k] = VndSteVector(CORNER_TOP[k] + 200 * (p + 3) + 50000 * (c - 1), 4, title);
            std::snprintf(title, sizeof title, "%sC%i %s %s", ply, static_cast<int>(c), "Bot", stress);
            ds[44 + 15 * (c - 1) + 8 + k] = VndSteVector(CORNER_BOT[k] + 200 * (p + 3) + 50000 * (c - 1), 4, title);
        }
    }
    if (p == 1) {
        ds[6] = VndSteVector(80002, 0, "Strain Energy Density");
        ds[13] = VndSteVector(80000, 0, "Strain Energy");
    }
    const struct {
        int32_t slot, id;
        bool laminate;  // the laminate's maximum, one vector for all plies
        const char* surface;
        const char* component;
    } rest[] = {{23, 6064, true, "Top", "Max XZ ILam Shear"},  {24, 6065, true, "Top", "Max YZ ILam Shear"},
                {25, 7040 + P, false, "Top", "XZ ILam Shear"}, {26, 7041 + P, false, "Top", "YZ ILam Shear"},
                {27, 7044 + P, false, "Top", "Failure Index"}, {28, 6061, true, "Top", "Max Failure Index"},
                {38, 6062, true, "Bot", "Max XZ ILam Shear"},  {39, 6063, true, "Bot", "Max YZ ILam Shear"},
                {40, 7042 + P, false, "Bot", "XZ ILam Shear"}, {41, 7043 + P, false, "Bot", "YZ ILam Shear"},
                {42, 7063 + P, false, "Bot", "Failure Index"}, {43, 6060, true, "Bot", "Max Failure Index"}};
    for (const auto& r : rest) {
        VndSteTitle(title, sizeof title, r.laminate ? "Lam" : ply, r.surface, r.component);
        ds[r.slot] = VndSteVector(r.id, 4, title);
    }
    return Vnd_ResState()->ok != 0;
}

void VndSteLaminate(int32_t element, int32_t cornerRecords, int32_t plies)
{
    VndReadState* s = Vnd_ResState();
    g_vndSte->lastKind = 0;
    std::memset(g_vndSte->dataSets, 0, sizeof g_vndSte->dataSets);
    static const int32_t FORCE_IDS[8] = {7206, 7207, 7208, 7211, 7212, 7213, 7214, 7215};
    static const char* const FORCES[8] = {"X Force",  "Y Force",   "XY Force",     "X Moment",
                                          "Y Moment", "XY Moment", "X TransShear", "Y TransShear"};
    char title[64];
    for (int32_t i = 0; i < 8; ++i) {
        VndSteTitle(title, sizeof title, "Lam", nullptr, FORCES[i]);
        g_vndSte->dataSets[i] = VndSteVector(FORCE_IDS[i], 3, title);
    }
    float v[VND_STE_BUFFER];
    if (!s->ok || !VndSteRead(v, 8) || !VndStePut(8, element, g_vndSte->dataSets, v)) return;
    if (plies < 1 || plies > Vnd_MaxLaminatePlies()) {
        Msg_Print(MSGF_ERROR, VND_RES_MSG_PLY, static_cast<int>(plies), Shell_EntityTypeName(DBT_ELEMENT),
                  1L * element);
        return;
    }
    uint8_t gap = 0;
    const int32_t corners = Elem_CornerSlots(VndSteTopology(element), &gap);
    if (corners > 4) {
        Msg_Print(MSGF_ERROR, VND_RES_MSG_PAST_END, s->filePath, static_cast<long>(g_vndSte->position / 4 + 1));
        return;  // more corners than the buffer holds
    }
    int32_t ds[VND_STE_BUFFER];
    for (int32_t p = 1; p <= plies; ++p) {
        if (!VndStePlySlots(p, corners, ds)) return;
        const int32_t count = 44 + 15 * corners;
        if (!VndSteRead(v, count) || !VndStePut(count, element, ds, v)) return;
        if (corners < cornerRecords) g_vndSte->position += 4LL * 15 * (cornerRecords - corners);
    }
}

}  // namespace

int32_t Vnd_MaxLaminatePlies()
{
    int32_t most = 0;
    for (int32_t id : Db_Ids(DBT_PROPERTY)) {
        PropertyRecord p;
        if (!Db_Read(id, &p) || (p.propType != ELEM_LAMINATE && p.propType != ELEM_LAMINATE_PARABOLIC)) continue;
        int32_t plies = 0;
        for (int32_t k = 0; k < PROP_MATERIAL_SLOTS; ++k) plies += p.materialSlot[k] != 0 ? 1 : 0;
        if (plies > most) most = plies;
    }
    return most;
}

bool Vnd_PutFloatValues(int32_t count, int32_t element, const int32_t* dataSets, const float* values)
{
    for (int32_t i = 0; i < count; ++i) {
        if (dataSets[i] == 0) continue;
        const double v = values[i];
        if (!Out_PutValueRange(1, element, dataSets[i], &v)) return false;
    }
    return true;
}

void Vnd_ReadStressCase(int32_t slots, int64_t elementTable, int64_t block, int32_t caseNumber)
{
    VndReadState* s = Vnd_ResState();
    VndSteState state{};
    g_vndSte = &state;
    Msg_Print(MSGF_WARNING, VND_STE_MSG_READING, 1L * caseNumber);
    const int32_t estimate = Out_FindOrCreateVector(s->outputSet, 80003, 0, "Element Error Estimate");
    if (estimate == 0) {
        s->ok = 0;
        g_vndSte = nullptr;
        return;
    }
    for (int32_t e = 0; e < slots && s->ok; ++e) {
        uint8_t word[4];
        const int64_t at = 4 * (elementTable + e);
        if (File_Seek(s->file, at, 0) != at || File_Read(s->file, word, 4) != 4) break;
        const int32_t p = VndSteInt(word);
        if (p == 0) continue;
        state.position = block + 4LL * (static_cast<int64_t>(p) - 1);
        float header[7];
        if (!VndSteRead(header, 7)) break;
        const double id = header[0];
        if (!(id >= 1.0 && id <= ID_MAX)) continue;  // not an element ID (also NaN)
        const int32_t element = static_cast<int32_t>(id);
        const int32_t kind = header[2] >= 0.0f && header[2] < 1000.0f ? static_cast<int32_t>(header[2]) : 0;
        const int32_t corners = header[3] >= 0.0f && header[3] < 1000.0f ? static_cast<int32_t>(header[3]) : 0;
        const int32_t plies = header[5] >= -1.0f && header[5] < 1000.0f ? static_cast<int32_t>(header[5]) : 1000;
        const double err = header[6];
        if (!Out_PutValueRange(1, element, estimate, &err)) {
            s->ok = 0;
            break;
        }
        switch (kind) {
        case 1:
        case 8: VndSteSimple(1, element, VND_STE_TRUSS, 3, 4); break;
        case 3:
        case 4:
        case 9:
        case 17: VndSteSimple(3, element, VND_STE_BEAM, 22, 24); break;
        case 18: VndSteSimple(18, element, VND_STE_SPRING, 3, 3); break;
        case 29: VndSteBend(29, element); break;
        case 2:
        case 42: VndStePlaneOrSolid(2, element, corners, false); break;
        case 45:
        case 72:
        case 92:
        case 98: VndStePlaneOrSolid(45, element, corners, true); break;
        case 43:
        case 44:
        case 63:
        case 64:
        case 93:
        case 94: VndSteShell(43, element); break;
        case 53:
        case 54:
        case 91: VndSteLaminate(element, corners, plies); break;
        default: break;  // other kinds: the error estimate only
        }
    }
    g_vndSte = nullptr;
}

bool Vnd_ReadStressFile()
{
    VndReadState* s = Vnd_ResState();
    uint8_t header[52];
    if (s->fileSize < 52 || File_Seek(s->file, 0, 0) != 0 || File_Read(s->file, header, 52) != 52) {
        Msg_Print(MSGF_ERROR, VND_RES_MSG_PAST_END, s->filePath, 1L);
        s->failed = 1;  // a file cut or damaged: the read is taken back
        return true;
    }
    const int64_t t = VndSteInt(header), elementTable = t + VndSteInt(header + 4);
    const int32_t m = VndSteInt(header + 12), k = VndSteInt(header + 20);
    if (t < 0 || elementTable < 0 || m < 0 || k < 0 || 4 * (t + k) > s->fileSize ||
        4 * (elementTable + m) > s->fileSize) {
        Msg_Print(MSGF_ERROR, VND_RES_MSG_PAST_END, s->filePath, static_cast<long>(t + 1));
        s->failed = 1;  // a file cut or damaged: the read is taken back
        return true;
    }
    for (int32_t c = 0; c < k; ++c) {
        uint8_t word[4];
        const int64_t at = 4 * (t + c);
        if (File_Seek(s->file, at, 0) != at || File_Read(s->file, word, 4) != 4) break;
        const int32_t block = VndSteInt(word);
        if (block == 0) continue;
        if (s->analysisType == ATYPE_NONE) s->analysisType = ATYPE_STATIC;
        if (!Vnd_SelectCaseSet("", c + 1, 0.0)) return false;
        Vnd_ReadStressCase(m, elementTable, block, c + 1);
        s->ok = 1;  // a failed store ends its case only
    }
    return true;
}
