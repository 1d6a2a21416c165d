// The 6.0 record layouts of the neutral blocks: for each record, which of its fields each line of
// the block carries and with which field writer. Sub-records and parts of a block that its writer
// splits around counted lists have layout IDs of block * 1000 + part.
#include "converters/legacy/neutral/neu_legacy.h"

namespace Legacy {
namespace {

// Turns 6.0 database records into lines of text without a function per record: a table lists the
// fields of a block's lines in output order, and Lneu_WriteLayout prints one table from a record's
// bytes and its ID. The small constructors below build the table entries, and the list near the
// end ties each table to a layout ID and a record size. Where code must add a value or a counted
// list, the block is cut into several tables that have to be written in turn. Lneu_Dialect60 hands
// the list, the shape and the block order to the driver, Neu_Write. Nothing here changes at run
// time.
constexpr LneuField LneuF(LneuKind k, int32_t at) { return {k, at, 1, 0, 0, 0, 0}; }
// With perLine at 0 the line stays open for further fields until an LneuLine. Otherwise the run
// breaks its own lines, a short last one included, so no LneuLine follows it: 25 values at 10 to a
// line give 10, 10 and 5. Stride 0 means packed values, so three reals at 32 take bytes 32 to 55.
constexpr LneuField LneuRun(LneuKind k, int32_t at, int16_t n, int16_t perLine = 0, int16_t stride = 0)
{
    // In the field the stride stands before perLine, the reverse of the parameters; swapping the
    // two would still compile.
    return {k, at, n, stride, perLine, 0, 0};
}
// Does not end the line, so an LneuLine follows. The width takes the slot that LneuK uses for its
// value.
constexpr LneuField LneuStr(int32_t at, int32_t width) { return {LNEU_STRING, at, 1, 0, 0, width, 0}; }
// Reads nothing from the record; the offset is a filler. It serves for counts, fixed columns and
// the -1 of closing lines.
constexpr LneuField LneuK(LneuKind k, int32_t value) { return {k, 0, 1, 0, 0, value, 0}; }
// The ID comes from the caller's argument, not from the record, which is why the offset is 0 even
// where byte 0 holds another field.
constexpr LneuField LneuId() { return {LNEU_ID, 0, 1, 0, 0, 0, 0}; }
constexpr LneuField LneuLine() { return {LNEU_LINE, 0, 1, 0, 0, 0, 0}; }
// The layout list keeps just a pointer to each table and no length, so this entry is what stops
// the reader; a table without it would be read past its end.
constexpr LneuField LneuEnd() { return {LNEU_END, 0, 0, 0, 0, 0, 0}; }

// The tables keep one source line for each line of the block (clang-format would put one field
// to a line).
// clang-format off

// ---- geometry and text

const LneuField g_lneuText60[] = {
    LneuId(), LneuF(LNEU_COLOR, 334), LneuF(LNEU_COLOR, 330), LneuF(LNEU_COLOR, 332), LneuF(LNEU_BYTE, 328),
    LneuF(LNEU_INT, 324), LneuLine(),
    LneuF(LNEU_BOOL, 0), LneuF(LNEU_BYTE, 56), LneuF(LNEU_BYTE, 57), LneuF(LNEU_BOOL, 58), LneuF(LNEU_INT, 60),
    LneuF(LNEU_BOOL, 64), LneuF(LNEU_BOOL, 65), LneuLine(),
    LneuRun(LNEU_REAL, 8, 3, 3), LneuRun(LNEU_REAL, 32, 3, 3),
    {LNEU_TEXTLINES, 66, 1, 0, 0, 256, 0}, LneuLine(), LneuEnd()};

const LneuField g_lneuPoint60[] = {
    LneuId(), LneuF(LNEU_INT, 24), LneuF(LNEU_BYTE, 72), LneuF(LNEU_INT, 16), LneuF(LNEU_INT, 68),
    LneuF(LNEU_COLOR, 64), LneuF(LNEU_REAL, 56), LneuF(LNEU_INT, 20), LneuLine(),
    LneuRun(LNEU_REAL, 32, 3, 3), LneuEnd()};

// Line 1 up to the two presence flags the writer adds.
const LneuField g_lneuCurveHead60[] = {
    LneuId(), LneuF(LNEU_COLOR, 144), LneuF(LNEU_SHORT32, 160), LneuF(LNEU_INT, 148), LneuF(LNEU_INT, 136),
    LneuF(LNEU_FLOAT, 140), LneuF(LNEU_BOOL, 157), LneuF(LNEU_BYTE, 156), LneuEnd()};
// A run's perLine counts its own values, not those already on the line, so the first line here has
// fifteen values: three single fields and the twelve flags.
const LneuField g_lneuCurveBody60[] = {
    LneuF(LNEU_INT, 40), LneuF(LNEU_BYTE, 120), LneuF(LNEU_BYTE, 121), LneuRun(LNEU_BOOL, 122, 12, 12),
    LneuRun(LNEU_REAL, 48, 3, 3), LneuRun(LNEU_REAL, 72, 6, 6), LneuRun(LNEU_INT, 16, 5, 5), LneuEnd()};
// One line, with the flags in the order 2, 0, 1, 3. The knots are not in the table; L4xCurve, for
// one, calls Lneu_WriteBsplineKnots right after this layout ID.
const LneuField g_lneuBspline60[] = {
    LneuF(LNEU_BOOL, 2), LneuF(LNEU_BOOL, 0), LneuF(LNEU_BOOL, 1), LneuF(LNEU_BOOL, 3), LneuF(LNEU_REAL, 1864),
    LneuF(LNEU_REAL, 1872), LneuF(LNEU_INT, 4), LneuF(LNEU_INT, 8), LneuLine(), LneuEnd()};

// Line 1 up to the mesh-point flag, then the rest of it and lines 2 and 3.
const LneuField g_lneuSurfaceHead60[] = {
    LneuId(), LneuF(LNEU_COLOR, 84), LneuF(LNEU_SHORT32, 100), LneuF(LNEU_INT, 88), LneuF(LNEU_BYTE, 82),
    LneuF(LNEU_BYTE, 83), LneuEnd()};
const LneuField g_lneuSurfaceBody60[] = {
    LneuF(LNEU_BOOL, 97), LneuF(LNEU_BYTE, 96), LneuLine(),
    LneuF(LNEU_INT, 40), LneuF(LNEU_REAL, 48), LneuLine(),
    LneuF(LNEU_BYTE, 56), LneuRun(LNEU_INT, 60, 4, 4), LneuEnd()};
const LneuField g_lneuSurfaceCurves60[] = {LneuRun(LNEU_BOOL, 76, 6, 6), LneuRun(LNEU_INT, 16, 6, 6), LneuEnd()};
// The boundary of a boundary surface: 25 definition lines.
const LneuField g_lneuBoundary60[] = {
    LneuF(LNEU_BYTE, 758), LneuF(LNEU_INT, 0), LneuF(LNEU_INT, 4), LneuF(LNEU_REAL, 832), LneuLine(),
    LneuRun(LNEU_REAL, 760, 9, 3), LneuRun(LNEU_BYTE, 608, 150, 25), LneuRun(LNEU_INT, 8, 150, 10), LneuEnd()};

// Line 1 up to the entry's meshing property, which the writer adds.
const LneuField g_lneuVolumeHead60[] = {
    LneuId(), LneuF(LNEU_COLOR, 58), LneuF(LNEU_SHORT32, 64), LneuK(LNEU_CONST_BYTE, 0), LneuF(LNEU_INT, 60),
    LneuK(LNEU_CONST_SHORT, 6), LneuEnd()};
const LneuField g_lneuVolumeBody60[] = {LneuRun(LNEU_BOOL, 40, 18, 18), LneuRun(LNEU_INT, 16, 6, 6), LneuEnd()};
// Has the same six columns as the volume head, since both belong to block 573. Each fills with a
// constant a column that the other reads: the third is 0 here and the field at 64 there, the
// fourth is the byte at 8 here and 0 there.
const LneuField g_lneuSolidHead60[] = {
    LneuId(), LneuF(LNEU_COLOR, 10), LneuK(LNEU_CONST_SHORT, 0), LneuF(LNEU_BYTE, 8), LneuF(LNEU_INT, 12),
    LneuK(LNEU_CONST_SHORT, 39), LneuEnd()};

// ---- model entities

const LneuField g_lneuCsys60[] = {
    LneuId(), LneuF(LNEU_INT, 32), LneuF(LNEU_BYTE, 88), LneuF(LNEU_COLOR, 172), LneuF(LNEU_INT, 168), LneuLine(),
    LneuStr(174, 26), LneuLine(), LneuRun(LNEU_REAL, 40, 3, 3), LneuRun(LNEU_REAL, 64, 3, 3), LneuEnd()};

// The constants before the arrays are the counts printed in the file and must equal the run
// lengths: 10, 25, 200 and 50. The arrays also abut in the record, as 212 + 25 * 4 = 312 and 312 +
// 200 * 8 = 1912. The last count, 60, has no run here, because its values come from another record
// through layout 601002, which must be written next.
const LneuField g_lneuMaterial60[] = {
    LneuId(), LneuK(LNEU_CONST_INT, -601), LneuF(LNEU_COLOR, 1922), LneuF(LNEU_INT, 4), LneuF(LNEU_INT, 8),
    LneuF(LNEU_INT, 1924), LneuK(LNEU_CONST_INT, 0), LneuLine(),
    LneuStr(1928, 32), LneuLine(),
    LneuK(LNEU_CONST_INT, 10), LneuLine(), LneuRun(LNEU_BOOL, 1912, 10, 10),
    LneuK(LNEU_CONST_INT, 25), LneuLine(), LneuRun(LNEU_INT, 212, 25, 10),
    LneuK(LNEU_CONST_INT, 200), LneuLine(), LneuRun(LNEU_REAL, 312, 200, 10),
    LneuK(LNEU_CONST_INT, 50), LneuLine(), LneuRun(LNEU_INT, 12, 50, 10),
    LneuK(LNEU_CONST_INT, 60), LneuLine(), LneuEnd()};
// Six lines of ten from a record of 60 * 4 = 240 bytes. The count line for them is the last line
// of the material table.
const LneuField g_lneuMaterialFunctions60[] = {LneuRun(LNEU_INT, 0, 60, 10), LneuEnd()};

// Up to the cross-section outline, which the writer adds.
const LneuField g_lneuProperty60[] = {
    LneuId(), LneuF(LNEU_COLOR, 1904), LneuF(LNEU_INT, 12), LneuF(LNEU_INT, 376), LneuF(LNEU_INT, 1908),
    LneuF(LNEU_INT, 8), LneuLine(),
    LneuStr(1912, 32), LneuLine(),
    LneuRun(LNEU_CHAR, 380, 4, 4),
    LneuK(LNEU_CONST_COUNT, 90), LneuLine(), LneuRun(LNEU_INT, 16, 90, 8),
    LneuK(LNEU_CONST_COUNT, 190), LneuLine(), LneuRun(LNEU_REAL, 384, 190, 5), LneuEnd()};

// Both runs leave perLine at 0 to keep the node on one line of fifteen values; a line break in
// either would split it.
const LneuField g_lneuNode60[] = {
    LneuId(), LneuF(LNEU_INT, 24), LneuF(LNEU_INT, 20), LneuF(LNEU_INT, 64), LneuF(LNEU_COLOR, 68),
    LneuRun(LNEU_BOOL, 56, 6), LneuRun(LNEU_REAL, 32, 3), LneuF(LNEU_INT, 28), LneuLine(), LneuEnd()};

// The twenty integers from 24 to 103 go out as two lines of ten. The last line has sixteen values,
// of which the final two are constant zeros that take nothing from the record.
const LneuField g_lneuElement60[] = {
    LneuId(), LneuF(LNEU_COLOR, 128), LneuF(LNEU_INT, 12), LneuF(LNEU_INT, 16), LneuF(LNEU_SHORT32, 124),
    LneuF(LNEU_INT, 132), LneuF(LNEU_INT, 20), LneuF(LNEU_BOOL, 228), LneuF(LNEU_INT, 120), LneuF(LNEU_INT, 136),
    LneuRun(LNEU_INT, 112, 2), LneuLine(),
    LneuRun(LNEU_INT, 24, 10, 10), LneuRun(LNEU_INT, 64, 10, 10),
    LneuRun(LNEU_REAL, 144, 3, 3), LneuRun(LNEU_REAL, 168, 3, 3), LneuRun(LNEU_REAL, 192, 3, 3),
    LneuRun(LNEU_BOOL, 216, 12), LneuRun(LNEU_INT, 104, 2), LneuK(LNEU_CONST_INT, 0), LneuK(LNEU_CONST_INT, 0),
    LneuLine(), LneuEnd()};
const LneuField g_lneuNodeListEntry60[] = {
    LneuF(LNEU_INT, 0), LneuF(LNEU_COUNT16, 4), LneuF(LNEU_REAL, 8), LneuRun(LNEU_BOOL, 16, 6, 6), LneuEnd()};

const LneuField g_lneuContact60[] = {
    LneuId(), LneuF(LNEU_COLOR, 18), LneuF(LNEU_INT, 20), LneuF(LNEU_SHORT32, 12), LneuF(LNEU_INT, 8),
    LneuF(LNEU_BOOL, 16), LneuLine(), LneuStr(24, 26), LneuLine(), LneuRun(LNEU_REAL, 56, 6, 6), LneuEnd()};
// There is no ID column: the first value is the integer at 4, and the field at 0 comes third.
const LneuField g_lneuContactEntry60[] = {
    LneuF(LNEU_INT, 4), LneuF(LNEU_INT, 8), LneuF(LNEU_SHORT32, 0), LneuF(LNEU_SMALLINT, 12), LneuLine(), LneuEnd()};

// ---- constraints, loads, groups and output

const LneuField g_lneuConstraintSet60[] = {LneuId(), LneuLine(), LneuStr(8, 26), LneuLine(), LneuEnd()};
const LneuField g_lneuNodalConstraint60[] = {
    LneuId(), LneuF(LNEU_COLOR, 8), LneuF(LNEU_INT, 12), LneuRun(LNEU_BOOL, 0, 7, 7), LneuEnd()};
// Same ten columns as the nodal constraint, but the first is read from the record at 16 instead of
// being the ID passed in.
const LneuField g_lneuGeomConstraint60[] = {
    LneuF(LNEU_INT, 16), LneuF(LNEU_COLOR, 8), LneuF(LNEU_INT, 12), LneuRun(LNEU_BOOL, 0, 7, 7), LneuEnd()};
// Closes a list with a line of the same ten columns as the constraints above: three times -1, then
// seven false flags. The flags are spelled out as a raw field because LneuK makes just one value.
// No record is read, hence the size 0 in the layout list.
const LneuField g_lneuConstraintEnd60[] = {
    LneuK(LNEU_CONST_INT, -1), LneuK(LNEU_CONST_INT, -1), LneuK(LNEU_CONST_INT, -1), {LNEU_CONST_BOOL, 0, 7, 0, 7, 0, 0},
    LneuEnd()};
// Just the heading line. The terms vary in number and are left to code, as in L4xEquation.
const LneuField g_lneuEquation60[] = {LneuId(), LneuF(LNEU_COLOR, 910), LneuF(LNEU_INT, 912), LneuLine(), LneuEnd()};

// Watch which runs break their line. The six reals at 304 have no perLine, so the three at 352
// join them and end a line of nine. Likewise the five integers at 520 share their line with those
// at 4 and 540. Adding a perLine to such a run would move every later value of the block to
// another line.
const LneuField g_lneuLoadSet60[] = {
    LneuId(), LneuLine(), LneuStr(400, 26), LneuLine(),
    LneuF(LNEU_INT, 432), LneuF(LNEU_REAL, 8), LneuRun(LNEU_BOOL, 544, 3, 3),
    LneuRun(LNEU_REAL, 16, 3, 3), LneuRun(LNEU_REAL, 40, 3, 3), LneuRun(LNEU_REAL, 64, 3, 3),
    LneuRun(LNEU_REAL, 88, 3, 3),
    LneuRun(LNEU_REAL, 112, 3), LneuF(LNEU_INT, 568), LneuLine(),
    LneuF(LNEU_REAL, 136), LneuF(LNEU_REAL, 144), LneuF(LNEU_REAL, 160), LneuF(LNEU_REAL, 152), LneuLine(),
    LneuRun(LNEU_REAL, 168, 4, 4),
    LneuF(LNEU_INT, 436), LneuF(LNEU_INT, 440), LneuF(LNEU_INT, 448), LneuLine(),
    LneuRun(LNEU_BOOL, 547, 3, 3), LneuRun(LNEU_REAL, 200, 4, 4), LneuRun(LNEU_REAL, 232, 3, 3),
    LneuRun(LNEU_REAL, 256, 6, 6),
    LneuRun(LNEU_REAL, 304, 6), LneuRun(LNEU_REAL, 352, 3, 3),
    LneuRun(LNEU_INT, 452, 9, 9), LneuRun(LNEU_INT, 488, 8, 8),
    LneuRun(LNEU_INT, 520, 5), LneuF(LNEU_INT, 4), LneuF(LNEU_INT, 540), LneuLine(),
    LneuF(LNEU_SMALLINT, 550), LneuRun(LNEU_BOOL, 551, 6, 6),
    LneuF(LNEU_SMALLINT, 557), LneuF(LNEU_SMALLINT, 558), LneuRun(LNEU_BOOL, 559, 4), LneuF(LNEU_BYTE, 563),
    LneuF(LNEU_BYTE, 564), LneuLine(), LneuEnd()};
// Line 1 of a load; line 2 depends on the kind.
const LneuField g_lneuLoadHead60[] = {
    LneuF(LNEU_INT, 0), LneuF(LNEU_SHORT32, 56), LneuF(LNEU_COLOR, 136), LneuF(LNEU_INT, 64), LneuF(LNEU_INT, 12),
    LneuF(LNEU_INT, 60), LneuF(LNEU_BOOL, 138), LneuLine(), LneuEnd()};
// Five lines, of 5, 5, 5, 3 and 3 values. The three small integers at 51 are one byte apart and
// share the third line with the integers at 4 and 8.
const LneuField g_lneuLoadBody60[] = {
    LneuRun(LNEU_REAL, 72, 5, 5), LneuRun(LNEU_INT, 16, 5, 5),
    LneuRun(LNEU_SMALLINT, 51, 3), LneuF(LNEU_INT, 4), LneuF(LNEU_INT, 8), LneuLine(),
    LneuRun(LNEU_INT, 36, 3, 3), LneuRun(LNEU_REAL, 112, 3, 3), LneuEnd()};
// Offsets count from the start of the whole 528-byte record, not from its tail: they begin at 144,
// which is the size listed for the load head and body. The twelve reals at 392 make four lines of
// three.
const LneuField g_lneuGeomLoadTail60[] = {
    LneuF(LNEU_SHORT32, 144), LneuF(LNEU_INT, 200), LneuLine(),
    LneuRun(LNEU_REAL, 152, 3, 3), LneuRun(LNEU_REAL, 176, 3, 3),
    LneuF(LNEU_SHORT32, 204), LneuF(LNEU_INT, 388), LneuLine(),
    LneuStr(208, 20), LneuLine(), LneuStr(228, 160), LneuLine(),
    LneuRun(LNEU_REAL, 392, 12, 3), LneuRun(LNEU_REAL, 488, 4, 4), LneuRun(LNEU_BOOL, 520, 2, 2), LneuEnd()};
// Seven columns, as in the load head: six times -1 and a false flag. The raw field repeats its
// constant six times and leaves the line open for the flag.
const LneuField g_lneuLoadEnd60[] = {{LNEU_CONST_INT, 0, 6, 0, 0, -1, 0}, LneuK(LNEU_CONST_BOOL, 0), LneuLine(),
                                     LneuEnd()};
const LneuField g_lneuTemperature60[] = {
    LneuId(), LneuF(LNEU_COLOR, 16), LneuF(LNEU_INT, 20), LneuF(LNEU_REAL, 0), LneuF(LNEU_REAL, 8),
    LneuF(LNEU_INT, 24), LneuF(LNEU_BOOL, 28), LneuLine(), LneuEnd()};

// The three counts on the fourth line go out in falling order of offset: 496, 494, 492.
const LneuField g_lneuGroup60[] = {
    LneuId(), LneuF(LNEU_CHAR, 808), LneuF(LNEU_BOOL, 835), LneuLine(),
    LneuStr(809, 26), LneuLine(),
    LneuF(LNEU_INT, 460), LneuF(LNEU_INT, 464), LneuF(LNEU_CHAR, 468), LneuLine(),
    LneuF(LNEU_COUNT16, 496), LneuF(LNEU_COUNT16, 494), LneuF(LNEU_COUNT16, 492), LneuF(LNEU_INT, 488),
    LneuF(LNEU_REAL, 472), LneuF(LNEU_REAL, 480), LneuLine(),
    LneuF(LNEU_COUNT16, 498), LneuF(LNEU_BOOL, 500), LneuLine(), LneuEnd()};
// One clipping plane, over the record shifted by the plane's number (flags) or 24 bytes a plane.
const LneuField g_lneuClipFlags60[] = {LneuF(LNEU_BOOL, 507), LneuF(LNEU_BOOL, 501), LneuLine(), LneuEnd()};
// Both arrays advance by 24 bytes a plane, so one shift serves both: plane 2, counting from 0,
// shifts by 48 and reads 568 and 712. There is room for six planes before the second array, as 520
// + 6 * 24 = 664.
const LneuField g_lneuClipPlane60[] = {LneuRun(LNEU_REAL, 520, 3, 3), LneuRun(LNEU_REAL, 664, 3, 3), LneuEnd()};
const LneuField g_lneuGroupRule60[] = {
    LneuF(LNEU_INT, 0), LneuF(LNEU_INT, 4), LneuF(LNEU_INT, 8), LneuF(LNEU_COUNT16, 12), LneuLine(), LneuEnd()};

// The table has no LneuId, so the ID passed with the record does not appear in these lines. The
// three reals go out in the reverse of their stored order.
const LneuField g_lneuOutputVector60[] = {
    LneuStr(128, 32), LneuLine(),
    LneuF(LNEU_REAL, 112), LneuF(LNEU_REAL, 104), LneuF(LNEU_REAL, 96), LneuLine(),
    LneuRun(LNEU_INT, 4, 10, 10), LneuRun(LNEU_INT, 44, 10, 10),
    LneuF(LNEU_INT, 124), LneuF(LNEU_INT, 120), LneuF(LNEU_SHORT32, 84), LneuF(LNEU_SHORT32, 88), LneuLine(),
    LneuF(LNEU_BOOL, 92), LneuF(LNEU_BYTE, 93), LneuF(LNEU_BOOL, 94), LneuLine(), LneuEnd()};
// The record is a bare 8-byte real, so the ID passed in is the one thing that says what the value
// belongs to.
const LneuField g_lneuOutputValue60[] = {LneuId(), LneuF(LNEU_REAL, 0), LneuLine(), LneuEnd()};

// ---- the blocks whose layouts the main program's writer shares

const LneuField g_lneuVariable60[] = {
    LneuK(LNEU_CONST_INT, 1), LneuLine(), LneuStr(8, 19), LneuLine(), LneuStr(28, 159), LneuLine(),
    LneuF(LNEU_REAL, 0), LneuLine(), LneuEnd()};
const LneuField g_lneuLayer60[] = {LneuId(), LneuF(LNEU_COLOR, 34), LneuLine(), LneuStr(8, 25), LneuLine(), LneuEnd()};
// The constants 2 and 7 announce the two flag lines and the seven strings. The strings are 133
// bytes apart, one to a line, and end at 8 + 7 * 133 = 939, where the title printed on the second
// line is stored.
const LneuField g_lneuOutputFormat60[] = {
    LneuId(), LneuF(LNEU_SHORT32, 0), LneuLine(), LneuStr(939, 26), LneuLine(),
    LneuK(LNEU_CONST_INT, 2), LneuLine(),
    LneuF(LNEU_BOOL, 4), LneuF(LNEU_BOOL, 6), LneuLine(), LneuF(LNEU_BOOL, 5), LneuF(LNEU_BOOL, 7), LneuLine(),
    LneuK(LNEU_CONST_INT, 7), LneuLine(),
    {LNEU_STRING, 8, 7, 133, 1, 133, 0}, LneuEnd()};
const LneuField g_lneuFunction60[] = {LneuId(), LneuF(LNEU_SHORT32, 52), LneuLine(), LneuStr(24, 25), LneuLine(),
                                      LneuEnd()};
// Neu_WriteFunctions60 closes the points with -1, 0.0, 0.0, a line of these same three columns; a
// column added here is needed there too.
const LneuField g_lneuFunctionPoint60[] = {LneuId(), LneuF(LNEU_REAL, 0), LneuF(LNEU_REAL, 8), LneuLine(), LneuEnd()};
// Neu_WriteDesignOptimization60 leaves out the whole block when the model has no such record, so
// these three lines never stand for an empty one.
const LneuField g_lneuDesignOpt60[] = {
    LneuF(LNEU_SHORT32, 0), LneuF(LNEU_SHORT32, 4), LneuF(LNEU_SHORT32, 8), LneuF(LNEU_SHORT32, 12),
    LneuF(LNEU_INT, 16), LneuLine(),
    LneuF(LNEU_SHORT32, 20), LneuF(LNEU_INT, 24), LneuF(LNEU_INT, 28), LneuF(LNEU_BOOL, 32), LneuRun(LNEU_REAL, 40, 3),
    LneuLine(),
    LneuF(LNEU_SHORT32, 64), LneuF(LNEU_INT, 68), LneuRun(LNEU_REAL, 72, 2), LneuLine(), LneuEnd()};
// The text of up to 256 bytes starts at 42, right behind the 26-byte title at 16. It is a raw
// field because LneuStr fixes the kind to LNEU_STRING.
const LneuField g_lneuOutputSet60[] = {
    LneuId(), LneuLine(), LneuStr(16, 26), LneuLine(), LneuF(LNEU_SHORT32, 12), LneuF(LNEU_SHORT32, 8), LneuLine(),
    LneuF(LNEU_REAL, 0), LneuLine(), {LNEU_TEXTLINES, 42, 1, 0, 0, 256, 0}, LneuLine(), LneuEnd()};

// Each row gives the layout ID, the version, the table and the record's size in bytes. The size
// has to reach past the last field: text ends with a 2-byte color at 334, hence 336. Rows are not
// sorted by ID (405 comes after 573003), so a lookup must not count on order.
const LneuLayout g_lneuLayouts[] = {
    {475, 6.0, g_lneuText60, 336},
    {570, 6.0, g_lneuPoint60, 80},
    {571001, 6.0, g_lneuCurveHead60, 168},
    {571002, 6.0, g_lneuCurveBody60, 168},
    {571003, 6.0, g_lneuBspline60, 1880},
    {572001, 6.0, g_lneuSurfaceHead60, 104},
    {572002, 6.0, g_lneuSurfaceBody60, 104},
    {572003, 6.0, g_lneuSurfaceCurves60, 104},
    {572004, 6.0, g_lneuBoundary60, 840},
    {573001, 6.0, g_lneuVolumeHead60, 68},
    {573002, 6.0, g_lneuVolumeBody60, 68},
    {573003, 6.0, g_lneuSolidHead60, 44},
    {405, 6.0, g_lneuCsys60, 200},
    {601, 6.0, g_lneuMaterial60, 1960},
    {601002, 6.0, g_lneuMaterialFunctions60, 240},
    {402, 6.0, g_lneuProperty60, 1944},
    {403, 6.0, g_lneuNode60, 72},
    {404, 6.0, g_lneuElement60, 232},
    {404002, 6.0, g_lneuNodeListEntry60, 24},
    {615, 6.0, g_lneuContact60, 104},
    {615002, 6.0, g_lneuContactEntry60, 16},
    {506, 6.0, g_lneuConstraintSet60, 40},
    {506002, 6.0, g_lneuNodalConstraint60, 16},
    {506003, 6.0, g_lneuGeomConstraint60, 24},
    {506004, 6.0, g_lneuConstraintEnd60, 0},
    {506005, 6.0, g_lneuEquation60, 920},
    {507, 6.0, g_lneuLoadSet60, 576},
    {507002, 6.0, g_lneuLoadHead60, 144},
    {507003, 6.0, g_lneuLoadBody60, 144},
    {507004, 6.0, g_lneuGeomLoadTail60, 528},
    {507005, 6.0, g_lneuLoadEnd60, 0},
    {507006, 6.0, g_lneuTemperature60, 32},
    {408, 6.0, g_lneuGroup60, 840},
    {408002, 6.0, g_lneuClipFlags60, 840},
    {408003, 6.0, g_lneuClipPlane60, 840},
    {408004, 6.0, g_lneuGroupRule60, 16},
    {451, 6.0, g_lneuOutputVector60, 160},
    {451002, 6.0, g_lneuOutputValue60, 8},
    {410, 6.0, g_lneuVariable60, 192},
    {413, 6.0, g_lneuLayer60, 36},
    {411, 6.0, g_lneuOutputFormat60, 968},
    {420, 6.0, g_lneuFunction60, 56},
    {420002, 6.0, g_lneuFunctionPoint60, 16},
    {521, 6.0, g_lneuDesignOpt60, 88},
    {450, 6.0, g_lneuOutputSet60, 304},
};

// Filled by position, so the values must keep the order of LneuShape's members; one inserted in
// the middle shifts all that follow, often without a compile error. Shared writers take type
// numbers from the current shape, as Neu_WriteFunctions60 does with functionType and functionType
// + 1, which lets other dialects reuse them.
const LneuShape g_lneuShape60 = {160, 640, 1280, 100, true, true, 2, 37, 78, 76, 87, 23, 356, 24, 25, 26, 28, 35};

// clang-format on

}  // namespace

// The tables are local to this source file, so this is the way to reach them. The result points to
// static storage: it is the same on each call and must not be freed.
const LneuDialect* Lneu_Dialect60()
{
    // The row count is computed from the array, so a new layout row needs no change here.
    // Neu_Write passes the dialect's stamp to the write context and then calls its block writer,
    // here Neu_WriteBlocks60.
    static const LneuDialect d = {6.0, 6.0, g_lneuLayouts, static_cast<int32_t>(sizeof g_lneuLayouts / sizeof g_lneuLayouts[0]),
                                  &g_lneuShape60, Neu_WriteBlocks60};
    return &d;
}

}  // namespace Legacy
