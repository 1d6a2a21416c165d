// The 4.5 and 4.4 record layouts of the neutral blocks: one table for both versions. A 4.4 model
// is written as version 4.41, so its rows are keyed 4.41; a row keyed 4.5 holds where the 4.5
// record's offsets differ, and fields marked from 4.5 are the lines only modconv_45 writes. Rows
// without fields are blocks whose lines are those of the newer dialects.
#include "converters/legacy/neutral/neu_legacy.h"

namespace Legacy {
namespace {

constexpr float LN4X_FIVE = 4.5f;

constexpr LneuField Ln4xF(LneuKind k, int32_t at) { return {k, at, 1, 0, 0, 0, 0}; }
constexpr LneuField Ln4xRun(LneuKind k, int32_t at, int16_t n, int16_t perLine = 0)
{
    return {k, at, n, 0, perLine, 0, 0};
}
constexpr LneuField Ln4xK(LneuKind k, int32_t value, int16_t n = 1, int16_t perLine = 0)
{
    return {k, 0, n, 0, perLine, value, 0};
}
[[maybe_unused]] constexpr LneuField Ln4xFrom45(LneuKind k, int32_t at, int16_t n = 1, int16_t perLine = 0)
{
    return {k, at, n, 0, perLine, 0, LN4X_FIVE};
}
constexpr LneuField Ln4xStr(int32_t at, int32_t width) { return {LNEU_STRING, at, 1, 0, 0, width, 0}; }
constexpr LneuField Ln4xId() { return {LNEU_ID, 0, 1, 0, 0, 0, 0}; }
constexpr LneuField Ln4xLine() { return {LNEU_LINE, 0, 1, 0, 0, 0, 0}; }
constexpr LneuField Ln4xEnd() { return {LNEU_END, 0, 0, 0, 0, 0, 0}; }

// ---- geometry: blocks 470 to 474

const LneuField g_ln4xPoint45[] = {
    Ln4xId(), Ln4xF(LNEU_INT, 16), Ln4xK(LNEU_CONST_INT, 0), Ln4xF(LNEU_INT, 68), Ln4xF(LNEU_COLOR, 64),
    Ln4xK(LNEU_CONST_BOOL, 0, 6), Ln4xRun(LNEU_REAL, 32, 3), Ln4xLine(), Ln4xEnd()};
const LneuField g_ln4xPoint44[] = {
    Ln4xId(), Ln4xF(LNEU_INT, 16), Ln4xK(LNEU_CONST_INT, 0), Ln4xF(LNEU_INT, 60), Ln4xF(LNEU_COLOR, 56),
    Ln4xK(LNEU_CONST_BOOL, 0, 6), Ln4xRun(LNEU_REAL, 24, 3), Ln4xLine(), Ln4xEnd()};

// Line 1 up to the B-spline flag the 4.5 writer adds; then the three lines of ten point slots.
const LneuField g_ln4xCurveHead45[] = {
    Ln4xId(), Ln4xF(LNEU_COLOR, 44), Ln4xF(LNEU_SHORT32, 56), Ln4xF(LNEU_INT, 48), Ln4xF(LNEU_INT, 36),
    Ln4xF(LNEU_FLOAT, 40), Ln4xEnd()};
const LneuField g_ln4xCurveBody45[] = {
    Ln4xRun(LNEU_INT, 16, 5), Ln4xK(LNEU_CONST_INT, 0, 5, 5), Ln4xK(LNEU_CONST_INT, 0, 20, 10), Ln4xEnd()};
const LneuField g_ln4xCurveHead44[] = {
    Ln4xId(), Ln4xF(LNEU_COLOR, 144), Ln4xF(LNEU_SHORT32, 152), Ln4xF(LNEU_INT, 148), Ln4xF(LNEU_INT, 136),
    Ln4xF(LNEU_FLOAT, 140), Ln4xEnd()};
const LneuField g_ln4xCurveBody44[] = {Ln4xRun(LNEU_INT, 16, 30, 10), Ln4xEnd()};
const LneuField g_ln4xBspline45[] = {
    Ln4xF(LNEU_BOOL, 0), Ln4xF(LNEU_INT, 4), Ln4xF(LNEU_INT, 8), Ln4xLine(), Ln4xEnd()};

const LneuField g_ln4xSurface45[] = {
    Ln4xId(), Ln4xF(LNEU_COLOR, 48), Ln4xF(LNEU_SHORT32, 60), Ln4xF(LNEU_INT, 52), Ln4xF(LNEU_BYTE, 46),
    Ln4xF(LNEU_BYTE, 47), Ln4xLine(), Ln4xRun(LNEU_BOOL, 40, 6, 6), Ln4xRun(LNEU_INT, 16, 6, 6), Ln4xEnd()};
const LneuField g_ln4xSurface44[] = {
    Ln4xId(), Ln4xF(LNEU_COLOR, 48), Ln4xF(LNEU_SHORT32, 56), Ln4xF(LNEU_INT, 52), Ln4xF(LNEU_BYTE, 46),
    Ln4xF(LNEU_BYTE, 47), Ln4xLine(), Ln4xRun(LNEU_BOOL, 40, 6, 6), Ln4xRun(LNEU_INT, 16, 6, 6), Ln4xEnd()};

const LneuField g_ln4xVolume[] = {
    Ln4xId(), Ln4xF(LNEU_COLOR, 58), Ln4xF(LNEU_SHORT32, 64), Ln4xF(LNEU_INT, 60), Ln4xLine(),
    Ln4xRun(LNEU_BOOL, 40, 18, 18), Ln4xRun(LNEU_INT, 16, 6, 6), Ln4xEnd()};

const LneuField g_ln4xBoundary[] = {
    Ln4xId(), Ln4xF(LNEU_COLOR, 840), Ln4xF(LNEU_BYTE, 758), Ln4xF(LNEU_INT, 844), Ln4xF(LNEU_INT, 0),
    Ln4xF(LNEU_INT, 4), Ln4xF(LNEU_REAL, 832), Ln4xLine(),
    Ln4xRun(LNEU_REAL, 760, 9, 3), Ln4xRun(LNEU_BYTE, 608, 150, 25), Ln4xRun(LNEU_INT, 8, 150, 10), Ln4xEnd()};

// ---- materials, properties and elements

// Line 1 up to the function-reference flag the writer adds.
const LneuField g_ln4xMaterialHead45[] = {
    Ln4xId(), Ln4xF(LNEU_COLOR, 884), Ln4xF(LNEU_INT, 4), Ln4xF(LNEU_INT, 888), Ln4xEnd()};
const LneuField g_ln4xMaterialHead44[] = {
    Ln4xId(), Ln4xF(LNEU_COLOR, 852), Ln4xF(LNEU_INT, 4), Ln4xF(LNEU_INT, 856), Ln4xEnd()};
#define LN4X_MATERIAL_VALUES                                                                                      \
    Ln4xRun(LNEU_REAL, 8, 3, 3), Ln4xRun(LNEU_REAL, 32, 3, 3), Ln4xRun(LNEU_REAL, 56, 3, 3),                    \
        Ln4xRun(LNEU_REAL, 80, 21, 5), Ln4xRun(LNEU_REAL, 248, 6, 5), Ln4xRun(LNEU_REAL, 296, 6, 5),             \
        Ln4xRun(LNEU_REAL, 344, 6, 5), Ln4xRun(LNEU_REAL, 392, 4, 4), Ln4xRun(LNEU_REAL, 424, 5, 5),             \
        Ln4xRun(LNEU_REAL, 464, 21, 5), Ln4xRun(LNEU_REAL, 632, 5, 5), Ln4xRun(LNEU_REAL, 672, 3, 3)
const LneuField g_ln4xMaterialBody45[] = {
    Ln4xStr(892, 28), Ln4xLine(), LN4X_MATERIAL_VALUES,
    Ln4xRun(LNEU_REAL, 696, 3), Ln4xF(LNEU_INT, 876), Ln4xF(LNEU_INT, 880), Ln4xLine(),
    Ln4xRun(LNEU_INT, 800, 5, 5), Ln4xRun(LNEU_INT, 820, 6, 6), Ln4xRun(LNEU_REAL, 720, 3, 3),
    Ln4xRun(LNEU_REAL, 744, 7, 5), Ln4xRun(LNEU_INT, 844, 4, 4), Ln4xRun(LNEU_INT, 860, 4, 4), Ln4xEnd()};
const LneuField g_ln4xMaterialBody44[] = {
    Ln4xStr(860, 28), Ln4xLine(), LN4X_MATERIAL_VALUES,
    Ln4xRun(LNEU_INT, 776, 5, 5), Ln4xRun(LNEU_INT, 796, 6, 6), Ln4xRun(LNEU_REAL, 696, 3, 3),
    Ln4xRun(LNEU_REAL, 720, 7, 5), Ln4xRun(LNEU_INT, 820, 4, 4), Ln4xRun(LNEU_INT, 836, 4, 4), Ln4xEnd()};
#undef LN4X_MATERIAL_VALUES

const LneuField g_ln4xProperty[] = {
    Ln4xId(), Ln4xF(LNEU_COLOR, 952), Ln4xF(LNEU_INT, 12), Ln4xF(LNEU_INT, 196), Ln4xF(LNEU_INT, 956),
    Ln4xF(LNEU_INT, 8), Ln4xLine(), Ln4xStr(960, 32), Ln4xLine(), Ln4xRun(LNEU_CHAR, 200, 4, 4),
    Ln4xK(LNEU_CONST_COUNT, 45), Ln4xLine(), Ln4xRun(LNEU_INT, 16, 45, 8),
    Ln4xK(LNEU_CONST_COUNT, 93), Ln4xLine(), Ln4xRun(LNEU_REAL, 208, 93, 5), Ln4xEnd()};

const LneuField g_ln4xElement[] = {
    Ln4xId(), Ln4xF(LNEU_COLOR, 124), Ln4xF(LNEU_INT, 12), Ln4xF(LNEU_INT, 16), Ln4xF(LNEU_SHORT32, 120),
    Ln4xF(LNEU_INT, 128), Ln4xF(LNEU_INT, 20), Ln4xF(LNEU_BOOL, 220), Ln4xLine(),
    Ln4xRun(LNEU_INT, 24, 10, 10), Ln4xRun(LNEU_INT, 64, 10, 10),
    Ln4xRun(LNEU_REAL, 136, 3, 3), Ln4xRun(LNEU_REAL, 160, 3, 3), Ln4xRun(LNEU_REAL, 184, 3, 3),
    Ln4xRun(LNEU_BOOL, 208, 12), Ln4xRun(LNEU_INT, 104, 4), Ln4xLine(), Ln4xEnd()};
// A 4.4 node-list entry is its node ID alone.
const LneuField g_ln4xNodeListEntry44[] = {Ln4xF(LNEU_INT, 0), Ln4xLine(), Ln4xEnd()};

// ---- constraint sets (406) and load sets (407)

const LneuField g_ln4xConstraintSet[] = {Ln4xId(), Ln4xLine(), Ln4xStr(8, 26), Ln4xLine(), Ln4xEnd()};
const LneuField g_ln4xNodalConstraint[] = {
    Ln4xId(), Ln4xF(LNEU_COLOR, 6), Ln4xF(LNEU_INT, 8), Ln4xRun(LNEU_BOOL, 0, 6, 6), Ln4xEnd()};
const LneuField g_ln4xConstraintEnd[] = {
    Ln4xK(LNEU_CONST_INT, -1, 3), Ln4xK(LNEU_CONST_BOOL, 0, 6, 6), Ln4xEnd()};
const LneuField g_ln4xEquation45[] = {
    Ln4xId(), Ln4xF(LNEU_COLOR, 910), Ln4xF(LNEU_INT, 912), Ln4xLine(), Ln4xEnd()};
const LneuField g_ln4xEquation44[] = {
    Ln4xId(), Ln4xF(LNEU_COLOR, 156), Ln4xF(LNEU_INT, 160), Ln4xLine(), Ln4xEnd()};

const LneuField g_ln4xLoadSet[] = {
    Ln4xId(), Ln4xLine(), Ln4xStr(376, 26), Ln4xLine(),
    Ln4xF(LNEU_INT, 408), Ln4xF(LNEU_REAL, 8), Ln4xRun(LNEU_BOOL, 516, 3, 3),
    Ln4xRun(LNEU_REAL, 16, 3, 3), Ln4xRun(LNEU_REAL, 40, 3, 3), Ln4xRun(LNEU_REAL, 64, 3, 3),
    Ln4xRun(LNEU_REAL, 88, 3, 3), Ln4xRun(LNEU_REAL, 112, 3, 3),
    Ln4xF(LNEU_REAL, 136), Ln4xF(LNEU_REAL, 144), Ln4xF(LNEU_REAL, 160), Ln4xF(LNEU_REAL, 152), Ln4xLine(),
    Ln4xRun(LNEU_REAL, 168, 4, 4),
    Ln4xF(LNEU_INT, 412), Ln4xF(LNEU_INT, 416), Ln4xF(LNEU_INT, 424), Ln4xLine(),
    Ln4xRun(LNEU_BOOL, 519, 3, 3), Ln4xRun(LNEU_REAL, 200, 4, 4), Ln4xRun(LNEU_REAL, 232, 3, 3),
    Ln4xRun(LNEU_REAL, 256, 6, 6), Ln4xRun(LNEU_REAL, 304, 6, 6),
    Ln4xRun(LNEU_INT, 428, 9, 9), Ln4xRun(LNEU_INT, 464, 8, 8),
    Ln4xRun(LNEU_INT, 496, 5), Ln4xF(LNEU_INT, 4), Ln4xLine(),
    Ln4xF(LNEU_SMALLINT, 522), Ln4xRun(LNEU_BOOL, 523, 6, 6),
    Ln4xF(LNEU_SMALLINT, 529), Ln4xF(LNEU_SMALLINT, 530), Ln4xRun(LNEU_BOOL, 531, 3, 3), Ln4xEnd()};
const LneuField g_ln4xLoad[] = {
    Ln4xF(LNEU_INT, 0), Ln4xF(LNEU_SHORT32, 84), Ln4xF(LNEU_COLOR, 88), Ln4xF(LNEU_INT, 92), Ln4xF(LNEU_INT, 80),
    Ln4xF(LNEU_INT, 96), Ln4xLine(),
    Ln4xF(LNEU_REAL, 64), Ln4xF(LNEU_REAL, 72), Ln4xLine(),
    Ln4xF(LNEU_BYTE, 4), Ln4xF(LNEU_REAL, 16), Ln4xLine(), Ln4xF(LNEU_BYTE, 5), Ln4xF(LNEU_REAL, 24), Ln4xLine(),
    Ln4xF(LNEU_BYTE, 6), Ln4xF(LNEU_REAL, 32), Ln4xLine(), Ln4xF(LNEU_BYTE, 7), Ln4xF(LNEU_REAL, 40), Ln4xLine(),
    Ln4xF(LNEU_BYTE, 8), Ln4xF(LNEU_REAL, 48), Ln4xLine(), Ln4xF(LNEU_BYTE, 9), Ln4xF(LNEU_REAL, 56), Ln4xLine(),
    Ln4xF(LNEU_REAL, 136), Ln4xRun(LNEU_INT, 100, 3), Ln4xLine(),
    Ln4xF(LNEU_BOOL, 168), Ln4xF(LNEU_BOOL, 169), Ln4xF(LNEU_INT, 124), Ln4xF(LNEU_INT, 128), Ln4xF(LNEU_INT, 132),
    Ln4xF(LNEU_BOOL, 170), Ln4xF(LNEU_BOOL, 171), Ln4xLine(),
    Ln4xRun(LNEU_INT, 112, 3, 3), Ln4xRun(LNEU_REAL, 144, 3, 3), Ln4xEnd()};
const LneuField g_ln4xLoadEnd[] = {Ln4xK(LNEU_CONST_INT, -1, 6, 6), Ln4xEnd()};
const LneuField g_ln4xTemperature[] = {
    Ln4xId(), Ln4xF(LNEU_COLOR, 16), Ln4xF(LNEU_INT, 20), Ln4xF(LNEU_REAL, 0), Ln4xF(LNEU_REAL, 8),
    Ln4xF(LNEU_INT, 24), Ln4xLine(), Ln4xEnd()};

// ---- groups

const LneuField g_ln4xGroup[] = {
    Ln4xId(), Ln4xF(LNEU_CHAR, 688), Ln4xLine(), Ln4xStr(689, 26), Ln4xLine(),
    Ln4xF(LNEU_INT, 340), Ln4xF(LNEU_INT, 344), Ln4xF(LNEU_CHAR, 348), Ln4xLine(),
    Ln4xF(LNEU_COUNT16, 376), Ln4xF(LNEU_COUNT16, 374), Ln4xF(LNEU_COUNT16, 372), Ln4xF(LNEU_INT, 368),
    Ln4xF(LNEU_REAL, 352), Ln4xF(LNEU_REAL, 360), Ln4xLine(),
    Ln4xF(LNEU_COUNT16, 378), Ln4xF(LNEU_BOOL, 380), Ln4xLine(), Ln4xEnd()};
const LneuField g_ln4xClipFlags[] = {Ln4xF(LNEU_BOOL, 387), Ln4xF(LNEU_BOOL, 381), Ln4xLine(), Ln4xEnd()};
const LneuField g_ln4xClipPlane[] = {Ln4xRun(LNEU_REAL, 400, 3, 3), Ln4xRun(LNEU_REAL, 544, 3, 3), Ln4xEnd()};

const LneuLayout g_ln4xLayouts[] = {
    {405, 4.41, nullptr, 200},
    {475, 4.41, nullptr, 336},
    {410, 4.41, nullptr, 192},
    {413, 4.41, nullptr, 36},
    {470, 4.41, g_ln4xPoint44, 64},
    {470, 4.5, g_ln4xPoint45, 72},
    {471001, 4.41, g_ln4xCurveHead44, 156},
    {471001, 4.5, g_ln4xCurveHead45, 60},
    {471002, 4.41, g_ln4xCurveBody44, 156},
    {471002, 4.5, g_ln4xCurveBody45, 60},
    {571003, 4.5, g_ln4xBspline45, 1864},
    {472, 4.41, g_ln4xSurface44, 60},
    {472, 4.5, g_ln4xSurface45, 64},
    {473, 4.41, g_ln4xVolume, 68},
    {474, 4.41, g_ln4xBoundary, 848},
    {401001, 4.41, g_ln4xMaterialHead44, 888},
    {401001, 4.5, g_ln4xMaterialHead45, 920},
    {401002, 4.41, g_ln4xMaterialBody44, 888},
    {401002, 4.5, g_ln4xMaterialBody45, 920},
    {401003, 4.41, nullptr, 228},
    {402, 4.41, g_ln4xProperty, 992},
    {403, 4.41, nullptr, 72},
    {404, 4.41, g_ln4xElement, 224},
    {404002, 4.41, g_ln4xNodeListEntry44, 4},
    {404002, 4.5, nullptr, 24},
    {406, 4.41, g_ln4xConstraintSet, 40},
    {406002, 4.41, g_ln4xNodalConstraint, 12},
    {406004, 4.41, g_ln4xConstraintEnd, 0},
    {406005, 4.41, g_ln4xEquation44, 168},
    {406005, 4.5, g_ln4xEquation45, 920},
    {407, 4.41, g_ln4xLoadSet, 544},
    {407002, 4.41, g_ln4xLoad, 176},
    {407004, 4.41, g_ln4xLoadEnd, 0},
    {407006, 4.41, g_ln4xTemperature, 32},
    {408, 4.41, g_ln4xGroup, 720},
    {408002, 4.41, g_ln4xClipFlags, 720},
    {408003, 4.41, g_ln4xClipPlane, 720},
    {408004, 4.41, nullptr, 16},
    {411, 4.41, nullptr, 968},
    {420, 4.41, nullptr, 56},
    {420002, 4.41, nullptr, 16},
    {450, 4.41, nullptr, 304},
    {451, 4.41, nullptr, 160},
    {451002, 4.41, nullptr, 8},
};

// The 4.x blocks have writers of their own; the shape answers only the lookups they share.
const LneuShape g_ln4xShape = {0, 0, 0, 0, false, false, 4, 35, 0, 0, 38, 15, 236, 22, 23, 24, 26, 33};

}  // namespace

const LneuDialect* Lneu_Dialect45()
{
    static const LneuDialect d = {4.5, 4.5, g_ln4xLayouts, static_cast<int32_t>(sizeof g_ln4xLayouts / sizeof g_ln4xLayouts[0]),
                                  &g_ln4xShape, Neu_WriteBlocks4x};
    return &d;
}

const LneuDialect* Lneu_Dialect44()
{
    // The 4.4 rows are the 4.5 dialect's rows keyed 4.41.
    static const LneuDialect d = {4.4, 4.41, nullptr, 0, &g_ln4xShape, Neu_WriteBlocks4x};
    return &d;
}

}  // namespace Legacy
