// Output set cleanup: unfinished and empty vectors, references to missing entities, derived
// vectors, calc flags and component links.
#include "results/output_cleanup.h"

#include "core/msg/message_output.h"
#include "core/settings.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "results/output_bulk.h"
#include "results/output_derived.h"
#include "results/output_ids.h"
#include "results/output_messages.h"
#include "core/records/output_record.h"
#include "results/output_store.h"
#include "results/output_sums.h"

namespace {

// Completes an output set after its values have been written. Out_RunCleanup drives it: vectors
// still marked unfinished are finished or deleted, derived vectors are computed, and the standard
// IDs then get their calc flags and component links. Flags and links come last because both look
// at which vectors exist. The tables hold IDs relative to a block, and the same passes run over
// four blocks by adding an offset, stopping at the first block with nothing at or above it. The
// only state kept here between calls is the switch of Out_SetLinks70.
const int32_t kBlocks[4] = {0, OUT_ID_BLOCK, 2 * OUT_ID_BLOCK, 3 * OUT_ID_BLOCK};

inline bool Exists(int32_t setId, int32_t vectorId) { return vectorId > 0 && Out_VectorExists(setId, vectorId); }
inline bool HasIn(int32_t setId, int32_t b, int32_t from, int32_t to)
{
    return Out_HasVectorIn(setId, b + from, b + to);
}
inline bool NoneFrom(int32_t setId, int32_t b) { return Id_IsNone(Out_FirstVectorFrom(setId, b)); }

void FlagRange(int32_t setId, int32_t b, int32_t from, int32_t to)
{
    for (int32_t v = from; v <= to; v++) Out_SetVectorFlag(setId, v, b, 1);
}

// ---- calc flags ----

struct IdRun {
    int32_t from, to;
};

const IdRun kNodalFlags[] = {{1, 1},     {5, 5},     {11, 11},   {15, 15},    {21, 21},   {25, 25},   {41, 41},
                             {45, 45},   {51, 51},   {55, 55},   {151, 151},  {155, 155}, {161, 161}, {165, 165},
                             {171, 171}, {175, 175}, {181, 181}, {185, 185},  {191, 191}, {195, 195}, {64, 69},
                             {74, 79},   {84, 89},   {97, 102},  {1500, 1507}};
const IdRun kElementFlags[] = {{3109, 3114}, {3164, 3169}, {3185, 3185}, {3187, 3187}, {3192, 3201},
                               {3211, 3214}, {3222, 3234}, {3434, 3435}, {3437, 3451}, {3462, 3467}};
const IdRun kPlateFlags[] = {{6019, 6023}, {6032, 6040},   {6043, 6045},     {6060, 6060},    {6073, 6077},
                             {6080, 6082}, {56032, 56035}, {106032, 106035}, {156032, 156035}};
// Offsets within a layer block.
const IdRun kLayerFlags[] = {{26, 34}, {38, 39}, {44, 45}, {56, 64}, {71, 77}, {83, 87}, {90, 97}};
const IdRun kSolidFlags[] = {{60016, 60031}, {60056, 60070}};

void FlagRuns(int32_t setId, int32_t b, int32_t shift, const IdRun* runs, size_t n)
{
    // shift moves a table of offsets to its layer: {26, 34} with a layer base of 7000 flags 7026
    // to 7034, and b then adds the block.
    for (size_t i = 0; i < n; i++) FlagRange(setId, b, runs[i].from + shift, runs[i].to + shift);
}

// Layers -2, -1, 0 and the plies from the layer base function; a ply without X stress or strain ends it.
template <typename BaseOf> void FlagLayers(int32_t setId, int32_t b, BaseOf baseOf)
{
    for (int32_t layer = -2; layer <= OUT_PLATE_PLIES; layer++) {
        const int32_t base = baseOf(layer);
        if (!Exists(setId, b + base + 26) && !Exists(setId, b + base + 71)) {
            // Layers -2 to 0 may be absent on their own, but plies count as consecutive: with
            // plies 1, 2 and 4 present, the loop ends at 3 and 4 gets no flags.
            if (layer > 0) break;
            continue;
        }
        FlagRuns(setId, b, base, kLayerFlags, sizeof kLayerFlags / sizeof kLayerFlags[0]);
    }
}

// ---- end pairs ----

// Runs of end-A IDs from a to aLast paired with end-B IDs from bFirst on (0: single vectors).
struct PairRun {
    // 0 means the sign is never kept; 1 to 13 index the row of KeepSignRow at group - 1.
    int8_t group;
    int32_t a, aLast, bFirst;
};
const PairRun kPairs[] = {
    {0, 3028, 3032, 0},     {0, 3034, 3034, 0},     {0, 3036, 3036, 3037},  {0, 3038, 3038, 0},
    {0, 3039, 3044, 3045},  {0, 3051, 3056, 3057},  {0, 3063, 3068, 3069},  {0, 3113, 3114, 0},
    {0, 3163, 3163, 0},     {0, 3168, 3169, 0},     {0, 3468, 3468, 0},     {0, 3182, 3187, 0},
    {0, 3188, 3189, 3190},  {0, 3192, 3196, 3197},  {0, 3226, 3234, 0},     {0, 3268, 3268, 0},
    {0, 3275, 3278, 0},     {0, 3350, 3352, 0},     {0, 3434, 3437, 0},     {0, 3450, 3451, 0},
    {0, 3466, 3467, 0},     {1, 3018, 3019, 3020},  {1, 3022, 3022, 3023},  {2, 3014, 3015, 3016},
    {2, 3024, 3024, 3025},  {2, 3026, 3026, 3027},  {3, 3000, 3001, 3002},  {3, 3004, 3005, 3006},
    {3, 3008, 3008, 3009},  {3, 3010, 3010, 3011},  {3, 3012, 3012, 3013},  {4, 3336, 3337, 3338},
    {4, 3340, 3341, 3342},  {4, 3344, 3344, 3345},  {4, 3346, 3346, 3347},  {4, 3348, 3348, 3349},
    {5, 3235, 3240, 3247},  {6, 3115, 3126, 3127},  {6, 3139, 3150, 3151},  {6, 3164, 3165, 3166},
    {6, 3170, 3175, 3176},  {6, 3202, 3202, 3203},  {6, 3438, 3441, 3442},  {6, 3446, 3447, 3448},
    {6, 3360, 3363, 3370},  {6, 3380, 3383, 3390},  {6, 3400, 3403, 3410},  {6, 3420, 3423, 3430},
    {7, 3075, 3082, 3083},  {7, 3091, 3098, 3099},  {7, 3107, 3107, 3108},  {7, 3109, 3110, 3111},
    {7, 3452, 3455, 3456},  {7, 3460, 3460, 3461},  {7, 3462, 3463, 3464},  {8, 3205, 3209, 3216},
    {8, 3211, 3214, 3222},  {9, 3210, 3210, 3221},  {10, 3204, 3204, 3215}, {11, 3253, 3253, 3263},
    {11, 3256, 3257, 3266}, {12, 3254, 3255, 3264}, {13, 3269, 3271, 3272},
};

// The end-pair families that models of version 7.0 leave unlinked: their end-A IDs.
constexpr int32_t kPairsNewerThan70[] = {3360, 3380, 3400, 3420};

struct OutCleanupState {
    bool links70 = false;  // Out_SetLinks70
};
OutCleanupState g_outCleanup;

// Matches on the first end-A ID of a run, so the list and the rows of kPairs must be changed
// together; one match covers the whole run, 3360 to 3363 for the first.
bool Out_PairNewerThan70(const PairRun& r)
{
    for (int32_t a : kPairsNewerThan70)
        if (r.a == a) return true;
    return false;
}

// Keep-sign flags of groups 1..13 by the set's source code, one character per group.
const char* KeepSignRow(int32_t source)
{
    // Each row needs 13 characters, since the group indexes it without a check. OSRC_ANSYS, for
    // example, keeps the sign in groups 1, 2, 3, 6, 7 and 10.
    switch (source) {
    case 2:
    case OSRC_KZW_TOVEL2:
    case OSRC_SPRINT:
    case OSRC_KZW_NASTRAN:
    case OSRC_ZYT_NASTRAN:
    case OSRC_VYR_NASTRAN:
    case OSRC_COSMIC_NASTRAN:
    case OSRC_ME_NASTRAN:
    case OSRC_JEL_NASTRAN: return "1111111111110";
    case OSRC_ANSYS: return "1110011001000";
    case OSRC_BRANTOR:
    case OSRC_ALGOR: return "0000011111110";
    case OSRC_VANDOR: return "0000111101010";
    case OSRC_OLMID: return "0100011111111";
    case OSRC_TESSMAR: return "0001100111110";
    default: return "0000000000000";
    }
}

// The four zeros leave slots 4 to 7 empty and keep Out_LinkComponents from refusing, so a vector
// with no corner vectors is written with empty links.
void LinkCorners(int32_t setId, int32_t b, int32_t vectorId, const int32_t corners[4])
{
    const int32_t comps[8] = {corners[0], corners[1], corners[2], corners[3], 0, 0, 0, 0};
    Out_LinkComponents(COMP_LAYOUT_NONE, setId, b, vectorId, comps);
}

void LinkLayerCorners(int32_t setId, int32_t b)
{
    for (int32_t layer = -2; layer <= OUT_PLATE_PLIES; layer++) {
        const int32_t base = Out_LayerBase(layer);
        if (!HasIn(setId, b, base, base + 119)) {
            if (layer > 0) break;
            continue;
        }
        for (int32_t v = Out_FirstVectorFrom(setId, b + base); !Id_IsNone(v) && v <= b + base + 119;
             v = Out_FirstVectorFrom(setId, v + 1)) {
            // o is the position inside the layer block, the same at the centre and at each corner;
            // v - b below drops the block offset that Out_LinkComponents adds again.
            const int32_t o = v - b - base;
            int32_t corners[4];
            for (int32_t c = 1; c <= 4; c++) corners[c - 1] = Out_PlateCornerLayerBase(c, layer) + o;
            LinkCorners(setId, b, v - b, corners);
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- cleanup

bool Out_RunCleanup(int32_t setId, bool displacementTotals, bool dynamicTotals, bool elemental)
{
    Out_PrintMessage(MSGF_WARNING, OUT_MSG_CLEANUP_BEGIN, Out_SetTypeName(), (long)setId);
    const bool principal = Core_Settings().ComputePrinStress;
    Out_NoteCleanup(true);
    // Order matters: ranges are finished before values are derived, and links come after the
    // derivations because a slot whose vector does not exist yet is written as 0. The first
    // failure skips the remaining steps, but the releases below still run.
    const bool ok = Out_CheckReferences(setId) &&
                    Out_ComputeDerivedVectors(setId, displacementTotals, dynamicTotals, elemental, principal) &&
                    Out_FlagStandardVectors(setId) && Out_LinkStandardComponents(setId);
    Out_NoteCleanup(false);
    // The values the store held of the set's vectors were for these derivations.
    for (int32_t v = Out_FirstVectorFrom(setId, 1); !Id_IsNone(v); v = Out_FirstVectorFrom(setId, v + 1))
        Out_ReleaseHeldValues(Out_GetVectorDataSet(setId, v));
    OutSums_ReleaseSet(setId);
    if (!ok) return false;
    Out_PrintMessage(MSGF_WARNING, OUT_MSG_CLEANUP_DONE, Out_SetTypeName(), (long)setId);
    return true;
}

bool Out_CheckReferences(int32_t setId)
{
    const ModelHeader* h = Db_Header();
    bool missing = false;
    for (int32_t v = Out_FirstVectorFrom(setId, 1); !Id_IsNone(v); v = Out_FirstVectorFrom(setId, v + 1)) {
        OutputVectorRecord rec;
        // A minimum above the maximum marks a vector whose range was never set. Finished vectors
        // are passed over, so the entity check below also applies just to vectors finished here.
        if (!Out_ReadVector(setId, v, &rec) || !(rec.minValue > rec.maxValue)) continue;
        const int32_t first = Out_FirstValueId(rec.dataSet);
        // No values at all: the vector is removed rather than finished. The loop goes on from v +
        // 1, so deleting v does not disturb it.
        if (Id_IsNone(first)) {
            int32_t id = v;
            if (!Db_Delete(DBT_OUTPUT_VECTOR, id, setId)) return false;
            continue;
        }
        if (!Out_FinishVector(setId, v, true, &rec)) return false;
        if (rec.entityKind == OUT_KIND_NODAL || rec.entityKind == OUT_KIND_ELEMENTAL) {
            const int32_t last = Out_LastValueId(rec.dataSet);
            // The entity kind doubles as the index into the header's ID bounds. Only the ends are
            // compared: with nodes 10 to 500 in the model, values for 10 to 501 raise the warning,
            // while gaps between the bounds are not looked at.
            if (first < h->lowestId[rec.entityKind] || last > h->highestId[rec.entityKind]) missing = true;
        }
    }
    // In the error colour, but counted as a warning (by its number): the set was read whole.
    if (missing) Msg_Print(MSGF_ERROR, OUT_MSG_MISSING_ENTITIES, (long)setId);
    return true;
}

bool Out_FlagStandardVectors(int32_t setId)
{
    for (int32_t b : kBlocks) {
        // The blocks ascend, so nothing at or above this one means the later ones are empty too.
        if (NoneFrom(setId, b)) return true;
        if (HasIn(setId, b, 1, 2999)) FlagRuns(setId, b, 0, kNodalFlags, sizeof kNodalFlags / sizeof kNodalFlags[0]);
        if (HasIn(setId, b, 3000, 5999))
            FlagRuns(setId, b, 0, kElementFlags, sizeof kElementFlags / sizeof kElementFlags[0]);
        if (HasIn(setId, b, 6000, 59999)) {
            FlagRuns(setId, b, 0, kPlateFlags, sizeof kPlateFlags / sizeof kPlateFlags[0]);
            if (HasIn(setId, b, 7000, 59999)) FlagLayers(setId, b, [](int32_t l) { return Out_LayerBase(l); });
        }
        if (HasIn(setId, b, 100000, 299999)) {
            for (int32_t c = 1; c <= 4; c++) {
                const int32_t k = 50000 * (c - 1);
                FlagRange(setId, b, 100000 + k, 100004 + k);
                FlagRange(setId, b, 100007 + k, 100009 + k);
                FlagLayers(setId, b, [c](int32_t l) { return Out_PlateCornerLayerBase(c, l); });
            }
        }
        if (HasIn(setId, b, 60000, 79999))
            FlagRuns(setId, b, 0, kSolidFlags, sizeof kSolidFlags / sizeof kSolidFlags[0]);
        if (HasIn(setId, b, 70000, 79999)) {
            for (int32_t c = 1; c <= 8; c++) {
                // Eight corners 200 apart: corner 8 gives k = 1400, so 71416 to 71431 and 71456 to
                // 71470.
                const int32_t k = 200 * (c - 1);
                FlagRange(setId, b, 70016 + k, 70031 + k);
                FlagRange(setId, b, 70056 + k, 70070 + k);
            }
        }
        if (HasIn(setId, b, 80000, 89999)) {
            FlagRange(setId, b, 80000, 80003);
            FlagRange(setId, b, 80013, 80013);
            FlagRange(setId, b, 80023, 80023);
            FlagRange(setId, b, 80034, 80034);
            // These are flagged as found rather than from a table. v already includes b, so the
            // offset passed is 0; passing b would add it twice.
            for (int32_t v = Out_FirstVectorFrom(setId, b + 87000); !Id_IsNone(v) && v <= b + 89999;
                 v = Out_FirstVectorFrom(setId, v + 1))
                Out_SetVectorFlag(setId, v, 0, 1);
        }
    }
    return true;
}

// ---------------------------------------------------------------- links

bool Out_LinkComponents(uint8_t layout, int32_t setId, int32_t blockOffset, int32_t vectorId,
                        const int32_t components[8])
{
    const int32_t self = vectorId + blockOffset;
    OutputVectorRecord rec;
    // The standard passes offer many IDs untested; a vector that does not exist ends here with
    // false, which they ignore.
    if (!Out_ReadVector(setId, self, &rec)) return false;
    bool allPositive = true, anyExists = false;
    int32_t slots[8];
    for (int i = 0; i < 8; i++) {
        slots[i] = components[i] > 0 ? components[i] + blockOffset : components[i];
        if (components[i] <= 0) allPositive = false;
    }
    for (int i = 0; i < 8; i++) {
        // Stands for the vector itself. The break leaves later slots unchecked, so a positive ID
        // after -1 would be stored even if its vector does not exist.
        if (slots[i] == -1) {
            slots[i] = self;
            break;
        }
        if (slots[i] > 0) {
            if (Exists(setId, slots[i])) anyExists = true;
            else slots[i] = 0;
        }
    }
    // Refuses only when all eight slots were given and none exists, so a solid vector without
    // corner vectors keeps its old links. One 0 or -1 among them is enough for the record to be
    // written.
    if (allPositive && !anyExists) return false;
    // Slots past 7 keep what the record held; Output_CombineOneVector reads twenty.
    for (int i = 0; i < 8; i++) rec.component[i] = slots[i];
    rec.compLayout = layout;
    return Out_WriteVector(setId, self, &rec);
}

void Out_LinkComponentPair(int32_t setId, int32_t blockOffset, int32_t endA, int32_t endB, bool keepSign)
{
    const int32_t a = endA + blockOffset;
    // 0 stays 0 instead of becoming the block offset, so that Exists rejects it.
    const int32_t b = endB != 0 ? endB + blockOffset : 0;
    const uint8_t code = (endB != 0 && keepSign) ? COMP_LAYOUT_END_PAIR_KEEP : COMP_LAYOUT_END_PAIR;
    const bool aExists = Exists(setId, a), bExists = Exists(setId, b);
    if (aExists) {
        // A lone end fills both slots with itself: 3000 without 3002 gets {3000, 3000}, and with
        // it both vectors get {3000, 3002}. a and b already include the block, so the offset
        // passed is 0.
        const int32_t comps[8] = {a, bExists ? b : a, 0, 0, 0, 0, 0, 0};
        Out_LinkComponents(code, setId, 0, a, comps);
    }
    if (bExists) {
        const int32_t comps[8] = {aExists ? a : b, b, 0, 0, 0, 0, 0, 0};
        Out_LinkComponents(code, setId, 0, b, comps);
    }
}

void Out_SetLinks70(bool on) { g_outCleanup.links70 = on; }

bool Out_LinkStandardComponents(int32_t setId)
{
    static const int32_t kFamilies[] = {1,  5,   11,  15,  21,  25,  32,  36,  41,  45,  51,
                                        55, 151, 155, 161, 165, 171, 175, 181, 185, 191, 195};
    for (int32_t b : kBlocks) {
        if (NoneFrom(setId, b)) return true;
        if (HasIn(setId, b, 1, 2999)) {
            for (int32_t t : kFamilies) {
                // The total links to its three components, 1 to 2, 3 and 4; each component below
                // then holds itself in its own slot, so 3 gets {0, 3, 0}.
                const int32_t total[8] = {t + 1, t + 2, t + 3, 0, 0, 0, 0, 0};
                Out_LinkComponents(COMP_LAYOUT_FAMILY, setId, b, t, total);
                for (int32_t k = 1; k <= 3; k++) {
                    int32_t own[8] = {0, 0, 0, 0, 0, 0, 0, 0};
                    own[k - 1] = -1;
                    Out_LinkComponents(COMP_LAYOUT_FAMILY, setId, b, t + k, own);
                }
            }
        }
        OutputSetRecord set;
        const int32_t source = Out_ReadSet(setId, &set) ? set.sourceCode : 0;
        if (HasIn(setId, b, 3000, 5999)) {
            const char* row = KeepSignRow(source);
            for (const PairRun& r : kPairs) {
                if (g_outCleanup.links70 && Out_PairNewerThan70(r)) continue;
                const bool keep = r.group > 0 && row[r.group - 1] == '1';
                // End B advances with end A: the run 3039 to 3044 pairs 3041 with 3047.
                for (int32_t a = r.a; a <= r.aLast; a++)
                    Out_LinkComponentPair(setId, b, a, r.bFirst != 0 ? r.bFirst + (a - r.a) : 0, keep);
            }
        }
        if (HasIn(setId, b, 6000, 59999)) {
            for (int32_t i = 0; i <= 8; i++) {
                // One corner per 50000: 6036 links to 100000, 150000, 200000 and 250000, and 6044
                // to the same IDs plus 8.
                const int32_t corners[4] = {100000 + i, 150000 + i, 200000 + i, 250000 + i};
                LinkCorners(setId, b, 6036 + i, corners);
            }
            for (int32_t i = 0; i <= 7; i++) {
                const int32_t corners[4] = {100010 + i, 150010 + i, 200010 + i, 250010 + i};
                LinkCorners(setId, b, 6028 + i, corners);
            }
            LinkLayerCorners(setId, b);
        }
        if (HasIn(setId, b, 60000, 79999)) {
            for (int32_t v = Out_FirstVectorFrom(setId, b + 60000); !Id_IsNone(v) && v <= b + 60077;
                 v = Out_FirstVectorFrom(setId, v + 1)) {
                const int32_t k = v - b;
                int32_t comps[8];
                for (int32_t c = 1; c <= 8; c++) comps[c - 1] = Out_SolidCornerId(c, k);
                Out_LinkComponents(COMP_LAYOUT_NONE, setId, b, k, comps);
            }
        }
    }
    return true;
}
