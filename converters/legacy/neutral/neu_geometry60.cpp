// The 6.0 dialect's geometry and text: blocks 475 (text), 570 (points), 571 (curves with their
// B-spline data and custom mesh locations), 572 (surfaces, boundary surfaces with their
// boundaries, mesh points) and 573 (volumes and solids, the solids with their bodies).
#include <algorithm>
#include <cstring>
#include <string>

#include "converters/legacy/neutral/neu_legacy.h"
#include "converters/legacy/neutral/neu_legacy_messages.h"
#include "core/msg/message_output.h"
#include "interfaces/neutral/neu_fields.h"

namespace Legacy {
namespace {

constexpr int32_t LGEO_SET = 1;
constexpr int32_t LGEO_BSPLINE_POINTS = 110;
constexpr int32_t LGEO_BSPLINE_KNOTS = 121;
constexpr int32_t LGEO_MESH_POINTS = 150;
constexpr int32_t LGEO_BODY_BYTES = 1960;
constexpr int32_t LGEO_SURFACE_BOUNDARY = 7;
constexpr int32_t LGEO_SURFACE_SOLID_FACE = 5;

void LgeoMeshLocations(const uint8_t* m)
{
    const LneuShape* shape = Lneu_Shape();
    int32_t n = 0;
    while (n < shape->meshLocations) {
        const float at = Lneu_F32(m, shape->meshPositionAt + 4 * n);
        ++n;
        if (at >= 1.0f) break;
    }
    Neu_WriteInt(n);
    Neu_EndLine();
    for (int32_t i = 0; i < n; ++i) {
        Neu_WriteInt(Lneu_I32(m, 4 * i));
        Neu_WriteFloat(Lneu_F32(m, shape->meshSizeAt + 4 * i));
        Neu_WriteFloat(Lneu_F32(m, shape->meshPositionAt + 4 * i));
        Neu_EndLine();
    }
}

void LgeoCurve(int32_t id, const uint8_t* r)
{
    static uint8_t bspline[LNEU_RECORD_MAX];
    static uint8_t mesh[LNEU_RECORD_MAX];
    const bool hasBspline = Lneu_Read(38, LGEO_SET, id, bspline);
    const bool hasMesh = Lneu_Read(55, LGEO_SET, id, mesh);
    Lneu_WriteLayout(571001, r, id);
    Neu_WriteBool(hasBspline ? 1 : 0);
    Neu_WriteBool(hasMesh ? 1 : 0);
    Neu_EndLine();
    Lneu_WriteLayout(571002, r, id);
    if (hasBspline) {
        Lneu_WriteLayout(571003, bspline, id);
        Lneu_WriteBsplineKnots(id, bspline, 38);
    }
    if (hasMesh) LgeoMeshLocations(mesh);
}

void LgeoSurface(int32_t id, const uint8_t* r)
{
    static uint8_t points[LNEU_RECORD_MAX];
    static uint8_t boundary[LNEU_RECORD_MAX];
    const bool hasPoints = Lneu_Read(56, LGEO_SET, id, points);
    const int32_t kind = Lneu_I32(r, Lneu_Shape()->surfaceKindAt);
    Lneu_WriteLayout(572001, r, id);
    Neu_WriteBool(hasPoints ? 1 : 0);
    Lneu_WriteLayout(572002, r, id);
    const int32_t lines = kind == LGEO_SURFACE_SOLID_FACE ? 0 : kind == LGEO_SURFACE_BOUNDARY ? 25 : 2;
    Neu_WriteInt(lines);
    Neu_EndLine();
    if (kind == LGEO_SURFACE_BOUNDARY) {
        // A boundary surface without its boundary record has a boundary of zeros.
        Lneu_Read(32, LGEO_SET, id, boundary);
        Lneu_WriteLayout(572004, boundary, id);
    } else if (kind != LGEO_SURFACE_SOLID_FACE) {
        Lneu_WriteLayout(572003, r, id);
    }
    if (!hasPoints) return;
    int32_t n = 0;
    for (int32_t i = 0; i < LGEO_MESH_POINTS; ++i) n += Lneu_I32(points, 4 * i) != 0 ? 1 : 0;
    Neu_WriteInt(n);
    Neu_EndLine();
    // One point a line, as the main reader takes them.
    for (int32_t i = 0; i < LGEO_MESH_POINTS; ++i) {
        if (Lneu_I32(points, 4 * i) == 0) continue;
        Neu_WriteInt(Lneu_I32(points, 4 * i));
        Neu_EndLine();
    }
}

}  // namespace

void Lneu_WriteBsplineKnots(int32_t id, const uint8_t* b, int32_t type)
{
    const int32_t order = Lneu_I32(b, 4);
    const int32_t points = Lneu_Clamp(Lneu_I32(b, 8), LGEO_BSPLINE_POINTS, type, id);
    // Order and control points together give the knots, of which the record holds 121.
    const int32_t knots = Lneu_Clamp(order + points < 0 ? -1 : order + points, LGEO_BSPLINE_KNOTS, type, id);
    Neu_WriteInt(knots);
    Neu_EndLine();
    for (int32_t i = 0; i < knots; ++i) {
        Neu_WriteInt(i < points ? Lneu_I32(b, 12 + 4 * i) : 0);
        Neu_WriteReal(Lneu_F64(b, 456 + 8 * i));
        Neu_WriteFloat(i < points ? Lneu_F32(b, 1424 + 4 * i) : 0.0f);
        Neu_EndLine();
    }
}

void Neu_WriteText60() { Lneu_WriteTableBlock(475, 21, 1, 21); }

void Neu_WritePoints60() { Lneu_WriteTableBlock(570, 3, 1, 3); }

void Neu_WriteCurves60()
{
    Lneu_StartBlock(571);
    const int32_t n = Lneu_Walk(4, LGEO_SET, 1, LgeoCurve);
    Lneu_EndBlock();
    Neu_ReportTranslated(n, 4);
}

void Neu_WriteSurfaces60()
{
    Lneu_StartBlock(572);
    const int32_t n = Lneu_Walk(5, LGEO_SET, 1, LgeoSurface);
    Lneu_EndBlock();
    Neu_ReportTranslated(n, 5);
}

bool Neu_WriteSolidBody60(int32_t solidId)
{
    // The pieces 1, 2, 3 ... of the solid's set, each as many bytes as it holds, up to the first
    // piece that cannot be read. The text stream stores each line feed of the body as CR LF, so
    // the size line counts one byte more for every line feed: it gives the bytes that land on
    // disk, which a reader that takes the body by its length reads whole.
    static uint8_t piece[LNEU_RECORD_MAX];
    std::string body;
    int32_t id = 1;
    for (; id <= LNEU_ID_LIMIT && Lneu_Read(40, solidId, id, piece); ++id) {
        const int32_t n = Lneu_Clamp(Lneu_I32(piece, 0), LGEO_BODY_BYTES, 40, solidId);
        body.append(reinterpret_cast<const char*>(piece + 4), static_cast<size_t>(n));
    }
    // Pieces after the gap belong to no body that can be read whole: said, and left out.
    if (id < LNEU_ID_LIMIT && Lneu_FirstId(40, solidId, id + 1) != 0) {
        Msg_Print(MSGF_ERROR, LNEU_MSG_BODY_CUT, static_cast<long>(solidId));
    }
    const size_t onDisk = body.size() + static_cast<size_t>(std::count(body.begin(), body.end(), '\n'));
    Neu_WriteInt(static_cast<int32_t>(std::min<size_t>(onDisk, INT32_MAX)));
    Neu_EndLine();
    if (!body.empty()) Neu_WriteBytes(body.data(), body.size());
    return true;
}

void Neu_WriteSolids60()
{
    static uint8_t entry[LNEU_RECORD_MAX];
    static uint8_t rec[LNEU_RECORD_MAX];
    Lneu_StartBlock(573);
    int32_t count = 0;
    for (int32_t id = Lneu_FirstId(53, LGEO_SET, 1); id != 0; id = Lneu_NextId(53, LGEO_SET, id)) {
        if (!Lneu_Read(53, LGEO_SET, id, entry)) continue;
        const int32_t type = Lneu_I32(entry, 0);
        if ((type != 6 && type != 39) || !Lneu_Read(type, LGEO_SET, id, rec)) continue;
        Lneu_WriteLayout(type == 6 ? 573001 : 573003, rec, id);
        if (Lneu_Shape()->volumeEntryProperty) Neu_WriteInt(Lneu_I32(entry, 4));
        Neu_EndLine();
        if (type == 6) {
            Lneu_WriteLayout(573002, rec, id);
        } else {
            Neu_WriteString(">>> Begin Solid Transmit >>>");
            Neu_EndLine();
            char title[27];
            Lneu_Text(rec, 16, 26, title);
            Neu_WriteString(title);
            Neu_EndLine();
            Neu_WriteSolidBody60(id);
            Neu_EndLine();
            Neu_WriteString("<<< End Solid Transmit <<<");
            Neu_EndLine();
        }
        ++count;
    }
    Lneu_EndBlock();
    Neu_ReportTranslated(count, 53);
}

}  // namespace Legacy
