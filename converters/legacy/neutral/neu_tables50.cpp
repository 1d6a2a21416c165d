// The 5.0 record layouts of the neutral blocks and the 5.0 dialect's shape. Rows without fields
// are blocks whose 5.0 lines are those of 6.0 over the 5.0 record's size.
#include "converters/legacy/neutral/neu_legacy.h"

namespace Legacy {
namespace {

constexpr LneuField Ln50F(LneuKind k, int32_t at) { return {k, at, 1, 0, 0, 0, 0}; }
constexpr LneuField Ln50Run(LneuKind k, int32_t at, int16_t n, int16_t perLine = 0)
{
    return {k, at, n, 0, perLine, 0, 0};
}
constexpr LneuField Ln50Str(int32_t at, int32_t width) { return {LNEU_STRING, at, 1, 0, 0, width, 0}; }
constexpr LneuField Ln50Id() { return {LNEU_ID, 0, 1, 0, 0, 0, 0}; }
constexpr LneuField Ln50Line() { return {LNEU_LINE, 0, 1, 0, 0, 0, 0}; }
constexpr LneuField Ln50End() { return {LNEU_END, 0, 0, 0, 0, 0, 0}; }

// ---- geometry: the 5.0 point, curve and surface records are smaller and carry no meshing lines

const LneuField g_ln50Point[] = {
    Ln50Id(), Ln50F(LNEU_INT, 20), Ln50F(LNEU_BYTE, 72), Ln50F(LNEU_INT, 16), Ln50F(LNEU_INT, 68),
    Ln50F(LNEU_COLOR, 64), Ln50F(LNEU_REAL, 56), Ln50Line(), Ln50Run(LNEU_REAL, 32, 3, 3), Ln50End()};

const LneuField g_ln50CurveHead[] = {
    Ln50Id(), Ln50F(LNEU_COLOR, 44), Ln50F(LNEU_SHORT32, 60), Ln50F(LNEU_INT, 48), Ln50F(LNEU_INT, 36),
    Ln50F(LNEU_FLOAT, 40), Ln50F(LNEU_BOOL, 57), Ln50F(LNEU_BYTE, 56), Ln50End()};
const LneuField g_ln50CurveBody[] = {Ln50Run(LNEU_INT, 16, 5, 5), Ln50End()};

const LneuField g_ln50SurfaceHead[] = {
    Ln50Id(), Ln50F(LNEU_COLOR, 48), Ln50F(LNEU_SHORT32, 64), Ln50F(LNEU_INT, 52), Ln50F(LNEU_BYTE, 46),
    Ln50F(LNEU_BYTE, 47), Ln50End()};
const LneuField g_ln50SurfaceBody[] = {Ln50F(LNEU_BOOL, 61), Ln50F(LNEU_BYTE, 60), Ln50Line(), Ln50End()};
const LneuField g_ln50SurfaceCurves[] = {Ln50Run(LNEU_BOOL, 40, 6, 6), Ln50Run(LNEU_INT, 16, 6, 6), Ln50End()};

// ---- materials (block 401) and elements

// Line 1 up to the function-reference flag, which the writer adds.
const LneuField g_ln50MaterialHead[] = {
    Ln50Id(), Ln50F(LNEU_COLOR, 942), Ln50F(LNEU_INT, 4), Ln50F(LNEU_INT, 944), Ln50End()};
const LneuField g_ln50MaterialBody[] = {
    Ln50Str(948, 28), Ln50Line(),
    Ln50Run(LNEU_REAL, 8, 3, 3), Ln50Run(LNEU_REAL, 32, 3, 3), Ln50Run(LNEU_REAL, 56, 3, 3),
    Ln50Run(LNEU_REAL, 80, 21, 5), Ln50Run(LNEU_REAL, 248, 6, 5), Ln50Run(LNEU_REAL, 296, 6, 5),
    Ln50Run(LNEU_REAL, 344, 6, 5), Ln50Run(LNEU_REAL, 392, 4, 4),
    Ln50Run(LNEU_REAL, 424, 5), Ln50F(LNEU_REAL, 464), Ln50F(LNEU_BOOL, 940), Ln50Line(),
    Ln50Run(LNEU_REAL, 520, 21, 5), Ln50Run(LNEU_REAL, 688, 5, 5), Ln50Run(LNEU_REAL, 728, 3, 3),
    Ln50Run(LNEU_REAL, 752, 3), Ln50F(LNEU_INT, 932), Ln50F(LNEU_INT, 936), Ln50Line(),
    Ln50Run(LNEU_INT, 856, 5, 5), Ln50Run(LNEU_INT, 876, 6, 6), Ln50Run(LNEU_REAL, 776, 3, 3),
    Ln50Run(LNEU_REAL, 800, 7, 5), Ln50Run(LNEU_INT, 900, 4, 4), Ln50Run(LNEU_INT, 916, 4, 4), Ln50End()};
// The functions of the values of lines 3 to 18, in their grouping.
const LneuField g_ln50MaterialFunctions[] = {
    Ln50Run(LNEU_INT, 0, 3, 3), Ln50Run(LNEU_INT, 12, 3, 3), Ln50Run(LNEU_INT, 24, 3, 3),
    Ln50Run(LNEU_INT, 36, 21, 5), Ln50Run(LNEU_INT, 120, 6, 5), Ln50Run(LNEU_INT, 144, 6, 5),
    Ln50Run(LNEU_INT, 168, 6, 5), Ln50Run(LNEU_INT, 192, 4, 4), Ln50Run(LNEU_INT, 208, 5, 5), Ln50End()};

const LneuField g_ln50Element[] = {
    Ln50Id(), Ln50F(LNEU_COLOR, 128), Ln50F(LNEU_INT, 12), Ln50F(LNEU_INT, 16), Ln50F(LNEU_SHORT32, 124),
    Ln50F(LNEU_INT, 132), Ln50F(LNEU_INT, 20), Ln50F(LNEU_BOOL, 220), Ln50F(LNEU_INT, 120), Ln50Line(),
    Ln50Run(LNEU_INT, 24, 10, 10), Ln50Run(LNEU_INT, 64, 10, 10),
    Ln50Run(LNEU_REAL, 136, 3, 3), Ln50Run(LNEU_REAL, 160, 3, 3), Ln50Run(LNEU_REAL, 184, 3, 3),
    Ln50Run(LNEU_BOOL, 208, 12), Ln50Run(LNEU_INT, 104, 4), Ln50Line(), Ln50End()};

// ---- load sets and groups

const LneuField g_ln50LoadSet[] = {
    Ln50Id(), Ln50Line(), Ln50Str(376, 26), Ln50Line(),
    Ln50F(LNEU_INT, 408), Ln50F(LNEU_REAL, 8), Ln50Run(LNEU_BOOL, 516, 3, 3),
    Ln50Run(LNEU_REAL, 16, 3, 3), Ln50Run(LNEU_REAL, 40, 3, 3), Ln50Run(LNEU_REAL, 64, 3, 3),
    Ln50Run(LNEU_REAL, 88, 3, 3),
    Ln50Run(LNEU_REAL, 112, 3), Ln50F(LNEU_INT, 536), Ln50Line(),
    Ln50F(LNEU_REAL, 136), Ln50F(LNEU_REAL, 144), Ln50F(LNEU_REAL, 160), Ln50F(LNEU_REAL, 152), Ln50Line(),
    Ln50Run(LNEU_REAL, 168, 4, 4),
    Ln50F(LNEU_INT, 412), Ln50F(LNEU_INT, 416), Ln50F(LNEU_INT, 424), Ln50Line(),
    Ln50Run(LNEU_BOOL, 519, 3, 3), Ln50Run(LNEU_REAL, 200, 4, 4), Ln50Run(LNEU_REAL, 232, 3, 3),
    Ln50Run(LNEU_REAL, 256, 6, 6), Ln50Run(LNEU_REAL, 304, 6, 6),
    Ln50Run(LNEU_INT, 428, 9, 9), Ln50Run(LNEU_INT, 464, 8, 8),
    Ln50Run(LNEU_INT, 496, 5), Ln50F(LNEU_INT, 4), Ln50Line(),
    Ln50F(LNEU_SMALLINT, 522), Ln50Run(LNEU_BOOL, 523, 6, 6),
    Ln50F(LNEU_SMALLINT, 529), Ln50F(LNEU_SMALLINT, 530), Ln50Run(LNEU_BOOL, 531, 3, 3), Ln50End()};
// Lines 3 to 7 of a load: the option bytes 51 to 53 are yes/no fields in 5.0.
const LneuField g_ln50LoadBody[] = {
    Ln50Run(LNEU_REAL, 72, 5, 5), Ln50Run(LNEU_INT, 16, 5, 5),
    Ln50Run(LNEU_BOOL, 51, 3), Ln50F(LNEU_INT, 4), Ln50F(LNEU_INT, 8), Ln50Line(),
    Ln50Run(LNEU_INT, 36, 3, 3), Ln50Run(LNEU_REAL, 112, 3, 3), Ln50End()};

const LneuField g_ln50Group[] = {
    Ln50Id(), Ln50F(LNEU_CHAR, 776), Ln50F(LNEU_BOOL, 803), Ln50Line(),
    Ln50Str(777, 26), Ln50Line(),
    Ln50F(LNEU_INT, 428), Ln50F(LNEU_INT, 432), Ln50F(LNEU_CHAR, 436), Ln50Line(),
    Ln50F(LNEU_COUNT16, 464), Ln50F(LNEU_COUNT16, 462), Ln50F(LNEU_COUNT16, 460), Ln50F(LNEU_INT, 456),
    Ln50F(LNEU_REAL, 440), Ln50F(LNEU_REAL, 448), Ln50Line(),
    Ln50F(LNEU_COUNT16, 466), Ln50F(LNEU_BOOL, 468), Ln50Line(), Ln50End()};
const LneuField g_ln50ClipFlags[] = {Ln50F(LNEU_BOOL, 475), Ln50F(LNEU_BOOL, 469), Ln50Line(), Ln50End()};
const LneuField g_ln50ClipPlane[] = {Ln50Run(LNEU_REAL, 488, 3, 3), Ln50Run(LNEU_REAL, 632, 3, 3), Ln50End()};

const LneuLayout g_ln50Layouts[] = {
    {475, 5.0, nullptr, 336},
    {570, 5.0, g_ln50Point, 80},
    {571001, 5.0, g_ln50CurveHead, 64},
    {571002, 5.0, g_ln50CurveBody, 64},
    {571003, 5.0, nullptr, 1880},
    {572001, 5.0, g_ln50SurfaceHead, 68},
    {572002, 5.0, g_ln50SurfaceBody, 68},
    {572003, 5.0, g_ln50SurfaceCurves, 68},
    {572004, 5.0, nullptr, 840},
    {573001, 5.0, nullptr, 68},
    {573002, 5.0, nullptr, 68},
    {573003, 5.0, nullptr, 44},
    {405, 5.0, nullptr, 200},
    {401001, 5.0, g_ln50MaterialHead, 976},
    {401002, 5.0, g_ln50MaterialBody, 976},
    {401003, 5.0, g_ln50MaterialFunctions, 228},
    {402, 5.0, nullptr, 1944},
    {403, 5.0, nullptr, 72},
    {404, 5.0, g_ln50Element, 224},
    {404002, 5.0, nullptr, 24},
    {506, 5.0, nullptr, 40},
    {506002, 5.0, nullptr, 16},
    {506003, 5.0, nullptr, 24},
    {506004, 5.0, nullptr, 0},
    {506005, 5.0, nullptr, 920},
    {507, 5.0, g_ln50LoadSet, 544},
    {507002, 5.0, nullptr, 144},
    {507003, 5.0, g_ln50LoadBody, 144},
    {507004, 5.0, nullptr, 528},
    {507005, 5.0, nullptr, 0},
    {507006, 5.0, nullptr, 32},
    {408, 5.0, g_ln50Group, 808},
    {408002, 5.0, g_ln50ClipFlags, 808},
    {408003, 5.0, g_ln50ClipPlane, 808},
    {408004, 5.0, nullptr, 16},
    {451, 5.0, nullptr, 160},
    {451002, 5.0, nullptr, 8},
    {410, 5.0, nullptr, 192},
    {413, 5.0, nullptr, 36},
    {411, 5.0, nullptr, 968},
    {420, 5.0, nullptr, 56},
    {420002, 5.0, nullptr, 16},
    {521, 5.0, nullptr, 88},
    {450, 5.0, nullptr, 304},
};

// 50 custom mesh locations with sizes at 200 and positions at 400; the surface kind at 64; a
// solid/volume entry without meshing property; properties without outlines; four node lists an
// element; link scratch lists of types 75 and 73; 79 rule codes and 22 categories from 324.
const LneuShape g_ln50Shape = {50, 200, 400, 64, false, false, 4, 37, 75, 73, 79, 22, 324, 24, 25, 26, 28, 35};

}  // namespace

const LneuDialect* Lneu_Dialect50()
{
    static const LneuDialect d = {5.0, 5.0, g_ln50Layouts, static_cast<int32_t>(sizeof g_ln50Layouts / sizeof g_ln50Layouts[0]),
                                  &g_ln50Shape, Neu_WriteBlocks50};
    return &d;
}

}  // namespace Legacy
