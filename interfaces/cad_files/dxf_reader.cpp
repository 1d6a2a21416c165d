// The DXF reader: the section walk over TABLES (LAYER), BLOCKS (the block index) and ENTITIES,
// block references expanded through a stack of transforms (a block already being expanded, or
// more than 32 levels, is skipped with a message), the entity converters for lines, points,
// circles, arcs, lightweight polylines and 3D faces, and the finishing steps.
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/layer_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/property_record.h"
#include "core/records/text_record.h"
#include "core/util/vec_math.h"
#include "editing/merge/merge_coincident.h"
#include "editing/update/update_database.h"
#include "entities/elements/elem_check.h"
#include "entities/elements/elem_store.h"
#include "geometry/text_variable_commands.h"
#include "interfaces/cad_files/dxf_file.h"
#include "core/util/color_words.h"

namespace {

enum : int32_t {
    MSG_NO_SECTION = 10373,
    MSG_NO_BLOCK = 10671,
    MSG_ARRAY = 10672,
    MSG_UNEQUAL_SCALE = 10673,
    MSG_BLOCK_LOOP = 29671,
    MERGE_LIST = 1,
};
constexpr int32_t MAX_INSERT_DEPTH = 32;
// An absolute tolerance that comes close to exact equality: neighbouring doubles above 8 already
// differ by about 1.8e-15, so two different coordinates there are never within it. Nearly
// coincident points are left to the merge in FinishDxf.
constexpr double TINY = 1e-15;

// A layer's number in the model is its index in the layers vector plus firstLayer, so the order of
// the entries must not change during an import.
struct DxfLayer {
    std::string name;
    uint16_t color;
};
struct DxfBlock {
    std::string name;
    size_t firstEntity;
    double base[3];
};
struct DxfLevel {
    // A point maps to x * m[0] + y * m[1] + z * m[2] + m[3]. The enclosing references are already
    // multiplied in, so the top level alone takes a point to the model.
    double m[4][3];  // rows: images of X, Y, Z and the translation
    size_t returnPos;
    int32_t block;
};

// Shared by all the converters. An entity converter is entered with g on its own group 0 and hands
// over with g on the group 0 that follows, so the section walk goes straight on without another
// read.
struct DxfReadState {
    DxfGroupReader in;
    DxfGroup g;         // the current group
    size_t groupStart;  // where the current group begins
    DxfReadOptions o;
    std::vector<DxfLayer> layers;
    std::vector<DxfBlock> blocks;
    std::vector<DxfLevel> levels;
    int32_t defaultLayer;
    uint16_t defaultCurveColor, defaultPointColor, blockColor;
    bool unequalReported;
    int32_t plateProperty;  // made once per import for elements
    bool storeResult;
    DxfReadCounts counts;
    // The current entity.
    int32_t layer;
    uint16_t color;
    int32_t style;
    bool colorGiven;
};

DxfReadOptions s_options;

bool Next(DxfReadState& s)
{
    // The start is noted before the read, so setting in.pos back to groupStart reads the same
    // group again. ReadInsert and ReadBlockHeader use this to mark a group 0 that is already
    // consumed.
    s.groupStart = s.in.pos;
    return Dxf_ReadGroup(&s.in, &s.g);
}

// Reads groups up to the next group 0 (or the end).
bool SkipEntity(DxfReadState& s)
{
    while (Next(s))
        if (s.g.code == 0) return true;
    return false;
}

void NormalizeDxf(double v[3])
{
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l > 0)
        for (int k = 0; k < 3; k++) v[k] /= l;
}

void CrossDxf(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// The object coordinate system of extrusion direction n: rows X, Y, N.
void SetOcs(double ocs[3][3], const double extrusion[3])
{
    double n[3] = {extrusion[0], extrusion[1], extrusion[2]};
    if (n[0] == 0 && n[1] == 0 && n[2] == 0) n[2] = 1;
    NormalizeDxf(n);
    double x[3], y[3];
    const double yAxis[3] = {0, 1, 0}, zAxis[3] = {0, 0, 1};
    // Near Z the product with Z would almost vanish, so Y takes its place; the 1/64 limit needs n
    // at unit length. For n = (0, 0, 1) the rows are the world axes. For (0, 0, -1) X becomes (-1,
    // 0, 0) and Y stays, so object point (2, 3, 0) lands on (-2, 3, 0).
    if (std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64) CrossDxf(yAxis, n, x);
    else CrossDxf(zAxis, n, x);
    NormalizeDxf(x);
    CrossDxf(n, x, y);
    NormalizeDxf(y);
    for (int k = 0; k < 3; k++) {
        ocs[0][k] = x[k];
        ocs[1][k] = y[k];
        ocs[2][k] = n[k];
    }
}

void FromOcs(const double ocs[3][3], const double p[3], double out[3])
{
    // The output must not be the input array, because each component needs all three old values.
    for (int k = 0; k < 3; k++) out[k] = p[0] * ocs[0][k] + p[1] * ocs[1][k] + p[2] * ocs[2][k];
}

void ApplyInsert(const DxfReadState& s, double p[3])
{
    if (s.levels.empty()) return;
    // Only the innermost level is applied, because ReadInsert has multiplied the outer ones into
    // it. The result goes through q since each component needs the old x, y and z.
    const auto& m = s.levels.back().m;
    double q[3];
    for (int k = 0; k < 3; k++) q[k] = p[0] * m[0][k] + p[1] * m[1][k] + p[2] * m[2][k] + m[3][k];
    memcpy(p, q, sizeof q);
}

// Colours 10 to 249: hue, lightness and saturation to the nearest palette entry.
uint16_t ComputedColor(int32_t c)
{
    static const int HUE[24] = {0,   10,  21,  32,  43,  54,  65,  76,  85,  95,  106, 117,
                                128, 138, 149, 160, 170, 180, 191, 202, 213, 224, 235, 246};
    static const int SL[10][2] = {{255, 128}, {255, 189}, {255, 103}, {133, 153}, {255, 78},
                                  {91, 115},  {255, 62},  {94, 90},   {255, 37},  {98, 54}};
    // The last digit picks saturation and lightness, the digits before it the hue. Number 10 takes
    // hue 0 with {255, 128}: m2 is 1 and m1 is 1/255, red falls in the m2 range, green and blue in
    // the m1 range, and the target is (255, 1, 1). Numbers outside 10 to 249 would index past the
    // hue table.
    const double s = SL[c % 10][0] / 255.0, l = SL[c % 10][1] / 255.0;
    const double hue = HUE[c / 10 - 1] * 360.0 / 255.0;
    const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s, m1 = 2 * l - m2;
    double rgb[3];
    for (int ch = 0; ch < 3; ch++) {
        if (s == 0) {
            rgb[ch] = l;
            continue;
        }
        double x = hue + (ch == 0 ? 120 : ch == 2 ? -120 : 0);
        while (x < 0) x += 360;
        while (x >= 360) x -= 360;
        rgb[ch] = x < 60 ? m1 + (m2 - m1) * x / 60 : x < 180 ? m2 : x < 240 ? m1 + (m2 - m1) * (240 - x) / 60 : m1;
    }
    int target[3];
    for (int ch = 0; ch < 3; ch++) target[ch] = int(std::lround(rgb[ch] * 255));
    int best = 0;
    long bestDist = -1;
    for (int i = 0; i < 150; i++) {
        uint8_t r, g, b;
        Color_DefaultRgb(i, &r, &g, &b);
        const long d = long(r - target[0]) * (r - target[0]) + long(g - target[1]) * (g - target[1]) +
                       long(b - target[2]) * (b - target[2]);
        // The strict comparison keeps the lowest palette index when two entries are equally near.
        if (bestDist < 0 || d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return uint16_t(best);
}

// Reads the common codes of an entity; true when the group was one of them.
bool CommonCode(DxfReadState& s, double extrusion[3])
{
    switch (s.g.code) {
    case 6: s.style = Dxf_LineStyle(s.g.text); return true;
    case 8:
        if (!s.o.colorsAndLayers) return true;
        // The loop runs through, so of several layers with one name the last gives the number and
        // colour. A layer is found only if its table was read before this entity; otherwise the
        // defaults from BeginEntity stay.
        for (size_t k = 0; k < s.layers.size(); k++)
            if (s.layers[k].name == s.g.text) {
                s.layer = int32_t(k) + s.o.firstLayer;
                s.color = s.layers[k].color & 0x0FFF;
                // The layer's line type stays unless the entity names its own.
                if (s.style == 0) s.style = s.layers[k].color >> 12 & 7;
                s.colorGiven = true;
            }
        return true;
    case 62:
        // For 256 (by layer) the current colour is kept, which is the layer's when a matching
        // group 8 came first. A matching group 8 that comes later replaces the colour set here.
        s.color = Dxf_MapColor(s.g.intValue, s.blockColor, s.color);
        s.colorGiven = true;
        return true;
    case 210: extrusion[0] = s.g.realValue; return true;
    case 220: extrusion[1] = s.g.realValue; return true;
    case 230: extrusion[2] = s.g.realValue; return true;
    default: return false;
    }
}

void BeginEntity(DxfReadState& s, uint16_t color)
{
    // Clears what the previous entity left, so this must run before the first group of the new one
    // is read.
    s.layer = s.defaultLayer;
    s.color = color;
    s.style = 0;
    s.colorGiven = false;
}

// The model's active layer and colour become the entity's, so the creators take them.
void ApplyActive(DxfReadState& s, int32_t type)
{
    ModelHeader* h = Db_Header();
    if (!h) return;
    // The header keeps these values after the entity, which is why Dxf_ReadFile copies the
    // defaults into the state beforehand. Call this after the entity's last group and before the
    // creator. Colour and style share one word: colour 124 with style 3 is 124 + 3 * 4096 = 12412.
    if (s.layer > 0) h->activeId[DBT_LAYER] = s.layer;
    h->defaultColor[type] = uint16_t((s.color & 0x0FFF) | (s.style & 7) << 12);
}

bool Line(DxfReadState& s, const double a[3], const double b[3])
{
    ApplyActive(s, DBT_CURVE);
    if (!Ent_CreateLine(a[0], a[1], a[2], b[0], b[1], b[2], false)) return false;
    s.counts.curves++;
    return true;
}

bool StoreLineBetween(DxfReadState& s, const double a[3], const double b[3])
{
    // A zero-length segment is dropped and reported as success, so repeated vertices in a polyline
    // do not stop the import.
    if (std::fabs(a[0] - b[0]) < TINY && std::fabs(a[1] - b[1]) < TINY && std::fabs(a[2] - b[2]) < TINY) return true;
    return Line(s, a, b);
}

bool ReadLine(DxfReadState& s)
{
    BeginEntity(s, s.defaultCurveColor);
    double a[3] = {0, 0, 0}, b[3] = {0, 0, 0}, ext[3] = {0, 0, 1}, thickness = 0;
    while (Next(s) && s.g.code != 0) {
        if (CommonCode(s, ext)) continue;
        switch (s.g.code) {
        case 10: a[0] = s.g.realValue; break;
        case 20: a[1] = s.g.realValue; break;
        case 30: a[2] = s.g.realValue; break;
        case 11: b[0] = s.g.realValue; break;
        case 21: b[1] = s.g.realValue; break;
        case 31: b[2] = s.g.realValue; break;
        case 38: a[2] = b[2] = s.g.realValue; break;
        case 39: thickness = s.g.realValue; break;
        default: break;
        }
    }
    // A failed Next leaves the last code in place, so a nonzero code here means that the input
    // ended inside the entity; nothing is stored and the reading stops. The other converters use
    // the same test.
    if (s.g.code != 0) return false;
    // The originals a and b keep the drawing's own coordinates, because the thickness offset has
    // to be added before the reference transform.
    double ta[3] = {a[0], a[1], a[2]}, tb[3] = {b[0], b[1], b[2]};
    ApplyInsert(s, ta);
    ApplyInsert(s, tb);
    if (!Line(s, ta, tb)) return false;
    // A thick line becomes the four sides of a rectangle. From (0, 0, 0) to (1, 0, 0) with
    // thickness 2 along Z, the second line runs from (0, 0, 2) to (1, 0, 2) and two more join the
    // ends.
    if (std::fabs(thickness) > TINY) {
        NormalizeDxf(ext);
        double ra[3], rb[3];
        for (int k = 0; k < 3; k++) {
            ra[k] = a[k] + thickness * ext[k];
            rb[k] = b[k] + thickness * ext[k];
        }
        ApplyInsert(s, ra);
        ApplyInsert(s, rb);
        if (!Line(s, ra, rb) || !Line(s, ta, ra) || !Line(s, tb, rb)) return false;
    }
    return true;
}

bool ReadPoint(DxfReadState& s)
{
    BeginEntity(s, s.defaultPointColor);
    double p[3] = {0, 0, 0}, ext[3] = {0, 0, 1};
    while (Next(s) && s.g.code != 0) {
        if (s.g.code == 62) {
            // Colour by layer (256) on a point gives the current curve colour.
            s.color = Dxf_MapColor(s.g.intValue, s.blockColor, s.defaultCurveColor);
            continue;
        }
        if (CommonCode(s, ext)) continue;
        if (s.g.code == 10) p[0] = s.g.realValue;
        else if (s.g.code == 20) p[1] = s.g.realValue;
        else if (s.g.code == 30 || s.g.code == 38) p[2] = s.g.realValue;
    }
    if (s.g.code != 0) return false;
    ApplyInsert(s, p);
    ApplyActive(s, DBT_POINT);
    PointRecord r;
    Ent_InitPoint(&r, p[0], p[1], p[2]);
    const int32_t id = Db_NextId(1, DBT_POINT, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    if (!Id_IsValid(id) || !Ent_StorePoint(id, &r, false, false)) return false;
    s.counts.points++;
    return true;
}

bool ReadCircleOrArc(DxfReadState& s, bool arc)
{
    BeginEntity(s, s.defaultCurveColor);
    double c[3] = {0, 0, 0}, ext[3] = {0, 0, 1}, radius = 0, start = 0, end = 360;
    while (Next(s) && s.g.code != 0) {
        if (CommonCode(s, ext)) continue;
        switch (s.g.code) {
        case 10: c[0] = s.g.realValue; break;
        case 20: c[1] = s.g.realValue; break;
        case 30:
        case 38: c[2] = s.g.realValue; break;
        case 40: radius = s.g.realValue; break;
        case 50: start = s.g.realValue; break;
        case 51: end = s.g.realValue; break;
        default: break;
        }
    }
    if (s.g.code != 0) return false;
    // Written as a negation so that a radius that is not a number is caught too. Such an entity is
    // passed over as a success, and the import goes on.
    if (!(radius > 0)) return true;
    double ocs[3][3];
    SetOcs(ocs, ext);
    double wc[3];
    FromOcs(ocs, c, wc);
    ApplyActive(s, DBT_CURVE);
    if (!arc) {
        // The centre comes first, then the points at 0, 90, 180 and 270 degrees in the object
        // system. All five go through the transform separately, so a turned or scaled reference
        // needs no handling of its own.
        double p[5][3];
        memcpy(p[0], wc, sizeof wc);
        const double sign[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        for (int i = 0; i < 4; i++)
            for (int k = 0; k < 3; k++)
                p[i + 1][k] = wc[k] + radius * (sign[i][0] * ocs[0][k] + sign[i][1] * ocs[1][k]);
        for (auto& q : p) ApplyInsert(s, q);
        if (!Ent_CreateCircle(p[0], p[1], p[2], p[3], p[4], false)) return false;
        s.counts.curves++;
        return true;
    }
    double p0[3];
    for (int k = 0; k < 3; k++) p0[k] = wc[k] + radius * ocs[0][k];
    // Brings the start below the end so that the average lies on the arc. From 350 to 10 degrees
    // the start counts as -10 and the middle is 0; without this it would be 180, on the far side.
    const double startPrime = start >= end ? start - 360 : start;
    double ps[3], pm[3], pe[3];
    Vec_RotateAboutAxis(start, wc, ocs[2], p0, &ps[0], &ps[1], &ps[2]);
    Vec_RotateAboutAxis((end + startPrime) / 2, wc, ocs[2], p0, &pm[0], &pm[1], &pm[2]);
    Vec_RotateAboutAxis(end, wc, ocs[2], p0, &pe[0], &pe[1], &pe[2]);
    // Transformed only now, since the rotations above need centre, axis and start point in one
    // coordinate system.
    for (double* q : {wc, ps, pe, pm}) ApplyInsert(s, q);
    if (!Ent_CreateArc(wc, ps, pe, pm, false)) return false;
    s.counts.curves++;
    return true;
}

// LWPOLYLINE: vertices from 10/20 pairs at elevation 38, lines between them (closed with 70 & 1).
bool ReadLwPolyline(DxfReadState& s)
{
    BeginEntity(s, s.defaultCurveColor);
    double ext[3] = {0, 0, 1}, elevation = 0, x = 0;
    int32_t flags = 0;
    std::vector<std::array<double, 3>> v;
    while (Next(s) && s.g.code != 0) {
        if (CommonCode(s, ext)) continue;
        // A vertex is stored when its 20 arrives, with the x read before it and the elevation
        // known so far, so a 38 counts only for the vertices after it.
        if (s.g.code == 38) elevation = s.g.realValue;
        else if (s.g.code == 70) flags = s.g.intValue;
        else if (s.g.code == 10) x = s.g.realValue;
        else if (s.g.code == 20) v.push_back({x, s.g.realValue, elevation});
    }
    if (s.g.code != 0) return false;
    double ocs[3][3];
    SetOcs(ocs, ext);
    std::vector<std::array<double, 3>> w;
    for (const auto& p : v) {
        std::array<double, 3> q;
        FromOcs(ocs, p.data(), q.data());
        ApplyInsert(s, q.data());
        w.push_back(q);
    }
    for (size_t k = 0; k + 1 < w.size(); k++)
        if (!StoreLineBetween(s, w[k].data(), w[k + 1].data())) return false;
    // With two vertices the closing line would cover the first one again, so at least three are
    // asked for.
    if ((flags & 1) && w.size() > 2 && !StoreLineBetween(s, w.back().data(), w.front().data())) return false;
    return true;
}

// The plate property (and its material) that elements made by the import use: made once.
bool EnsurePlateProperty(DxfReadState& s)
{
    if (s.plateProperty > 0) return true;
    // The material is written first because the property stores its number. The property's number
    // is kept in the state only after both writes succeeded, and later calls return at once.
    MaterialRecord m;
    Ent_InitRecord(DBT_MATERIAL, &m);
    int32_t mid = Db_NextId(1, DBT_MATERIAL, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    if (!Id_IsValid(mid) || !Db_Write(mid, &m)) return false;
    PropertyRecord p;
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = ELEM_PLATE;
    p.material = mid;
    int32_t pid = Db_NextId(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    if (!Id_IsValid(pid) || !Db_Write(pid, &p)) return false;
    if (ModelHeader* h = Db_Header()) h->defaultSubKind[DBT_ELEMENT] = ELEM_PLATE;
    s.plateProperty = pid;
    return true;
}

// A node at the next free ID in the import's point colour; 0 when it could not be stored.
int32_t StoreNode(DxfReadState& s, const double p[3])
{
    NodeRecord n;
    Ent_InitNewRecord(DBT_NODE, &n);
    n.x = p[0];
    n.y = p[1];
    n.z = p[2];
    n.color = s.defaultPointColor;
    const int32_t id = Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    return Id_IsValid(id) && Ent_StoreNode(id, &n, false) ? id : 0;
}

// An element on the nodes, kept only when its definition checks out (a dropped element is no
// failure); false only when it could not be written.
bool StoreElement(DxfReadState& s, int32_t type, int32_t property, int32_t topology, const int32_t* nodes,
                  int32_t count)
{
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.elemType = type;
    e.property = property;
    e.topology = topology;
    e.color = s.defaultCurveColor;
    for (int32_t k = 0; k < count; k++) e.node[k] = nodes[k];
    const int32_t id = Db_NextId(1, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    if (!Id_IsValid(id)) return false;
    if (!Elem_CheckDefinition(0, id, &e, false, false, false, false, false, false)) return true;
    if (!Elem_Store(id, &e, false, false)) return false;
    s.counts.elements++;
    return true;
}

// 3DFACE and SOLID as lines around the face (SOLID corners come in zigzag order).
bool ReadFace(DxfReadState& s, bool solid)
{
    BeginEntity(s, s.defaultCurveColor);
    double c[4][3] = {}, ext[3] = {0, 0, 1};
    bool z38 = false;
    double elevation = 0;
    while (Next(s) && s.g.code != 0) {
        if (CommonCode(s, ext)) continue;
        const int32_t code = s.g.code;
        // The last digit of the code is the corner and the tens are the axis: 13 sets x of the
        // fourth corner, 21 sets y of the second.
        if (code >= 10 && code <= 33 && code % 10 <= 3) c[code % 10][code / 10 - 1] = s.g.realValue;
        else if (code == 38) {
            z38 = true;
            elevation = s.g.realValue;
        }
    }
    if (s.g.code != 0) return false;
    if (z38)
        for (auto& p : c) p[2] = elevation;
    const bool triangle = std::fabs(c[2][0] - c[3][0]) < TINY && std::fabs(c[2][1] - c[3][1]) < TINY &&
                          std::fabs(c[2][2] - c[3][2]) < TINY;
    // Zigzag corners (0, 0), (1, 0), (0, 1), (1, 1) become (0, 0), (1, 0), (1, 1), (0, 1), which
    // runs around the edge; without the swap the outline would cross itself.
    if (solid && !triangle)
        for (int k = 0; k < 3; k++) std::swap(c[2][k], c[3][k]);
    double w[4][3], o[3][3];
    SetOcs(o, ext);
    for (int i = 0; i < 4; i++) {
        // SOLID corners are given in the object system, 3DFACE corners in the drawing's own
        // coordinates.
        if (solid) FromOcs(o, c[i], w[i]);
        else memcpy(w[i], c[i], sizeof w[i]);
        ApplyInsert(s, w[i]);
    }
    if (s.o.facesAsElements) {
        if (!EnsurePlateProperty(s)) return false;
        // Each face gets nodes of its own; neighbouring faces come to share them only through the
        // node merge in FinishDxf, when points are to be merged.
        int32_t nodes[4];
        const int32_t count = triangle ? 3 : 4;
        for (int32_t i = 0; i < count; i++)
            if ((nodes[i] = StoreNode(s, w[i])) == 0) return false;
        return StoreElement(s, ELEM_PLATE, s.plateProperty, triangle ? TOPO_TRIA3 : TOPO_QUAD4, nodes, count);
    }
    if (!Line(s, w[0], w[1]) || !Line(s, w[1], w[2])) return false;
    if (!triangle && !Line(s, w[2], w[3])) return false;
    return Line(s, triangle ? w[2] : w[3], w[0]);
}

// TRACE: boundary lines 1-3, 2-4, 1-2, 3-4 and a centre line (line style centre).
bool ReadTrace(DxfReadState& s)
{
    BeginEntity(s, s.defaultCurveColor);
    double c[4][3] = {}, ext[3] = {0, 0, 1};
    while (Next(s) && s.g.code != 0) {
        if (CommonCode(s, ext)) continue;
        const int32_t code = s.g.code;
        if (code >= 10 && code <= 33 && code % 10 <= 3) c[code % 10][code / 10 - 1] = s.g.realValue;
        else if (code == 38)
            for (auto& p : c) p[2] = s.g.realValue;
    }
    if (s.g.code != 0) return false;
    double o[3][3], w[4][3];
    SetOcs(o, ext);
    for (int i = 0; i < 4; i++) {
        FromOcs(o, c[i], w[i]);
        ApplyInsert(s, w[i]);
    }
    if (s.o.traceBoundaries &&
        (!Line(s, w[0], w[2]) || !Line(s, w[1], w[3]) || !Line(s, w[0], w[1]) || !Line(s, w[2], w[3])))
        return false;
    if (s.o.traceCenterlines) {
        double a[3], b[3];
        for (int k = 0; k < 3; k++) {
            a[k] = (w[0][k] + w[1][k]) / 2;
            b[k] = (w[2][k] + w[3][k]) / 2;
        }
        const int32_t style = s.style;
        s.style = 3;
        const bool ok = Line(s, a, b);
        s.style = style;
        return ok;
    }
    return true;
}

// An arc from a to b whose bulge is the tangent of a quarter of the included angle (positive:
// counter-clockwise about n).
bool BulgeArc(DxfReadState& s, const double a[3], const double b[3], double bulge, const double n[3])
{
    double d[3], mid[3];
    for (int k = 0; k < 3; k++) {
        d[k] = b[k] - a[k];
        mid[k] = (a[k] + b[k]) / 2;
    }
    const double c = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (c < TINY) return true;
    for (double& x : d) x /= c;
    double left[3];
    CrossDxf(n, d, left);
    // A positive bulge puts the arc to the right of the chord, seen from the tip of n. With a =
    // (0, 0), b = (2, 0) and bulge 0.5 the sagitta is 0.5 and h is 0.75, so the middle is (1,
    // -0.5), the centre (1, 0.75) and the radius 1.25. Above 1, h turns negative and the centre
    // crosses the chord. The division needs a bulge other than 0, which ReadPolyline ensures by
    // drawing a line instead.
    const double sagitta = bulge * c / 2, h = (c / 2) * (1 - bulge * bulge) / (2 * bulge);
    double centre[3], middle[3];
    for (int k = 0; k < 3; k++) {
        middle[k] = mid[k] - sagitta * left[k];
        centre[k] = mid[k] + h * left[k];
    }
    ApplyActive(s, DBT_CURVE);
    if (!Ent_CreateArc(centre, a, b, middle, false)) return false;
    s.counts.curves++;
    return true;
}

struct DxfVertex {
    // Holds model coordinates: the object system and the reference transform are already applied.
    double p[3];
    int32_t flags;
    // Belongs to the segment from this vertex to the next.
    double bulge;
    int32_t node;  // with polygon meshes as elements
};

bool Close(const double a[3], const double b[3])
{
    return std::fabs(a[0] - b[0]) < TINY && std::fabs(a[1] - b[1]) < TINY && std::fabs(a[2] - b[2]) < TINY;
}

// A mesh cell as an element: a quad, or a triangle when exactly one edge has no length.
bool StoreCell(DxfReadState& s, const DxfVertex* c[4])
{
    int32_t shortEdge = -1, shortCount = 0;
    for (int32_t k = 0; k < 4; k++)
        if (Close(c[k]->p, c[(k + 1) % 4]->p)) {
            shortEdge = k;
            shortCount++;
        }
    // With two or more edges gone no area is left, and the cell is passed over without failing the
    // import.
    if (shortCount >= 2) return true;
    int32_t nodes[4], count = 0;
    // Of the two coincident vertices the one at the end of the short edge is dropped: edge 3 runs
    // from vertex 3 to 0, so vertex 0 goes and 1, 2, 3 remain.
    for (int32_t k = 0; k < 4; k++)
        if (k != (shortEdge + 1) % 4 || shortCount == 0) nodes[count++] = c[k]->node;
    return StoreElement(s, ELEM_PLATE, s.plateProperty, count == 3 ? TOPO_TRIA3 : TOPO_QUAD4, nodes, count);
}

// POLYLINE with its VERTEX entities up to SEQEND: polygon meshes, polyface faces, and open or
// closed polylines with bulge arcs and thickness.
bool ReadPolyline(DxfReadState& s)
{
    BeginEntity(s, s.defaultCurveColor);
    double ext[3] = {0, 0, 1}, elevation = 0, thickness = 0;
    int32_t flags = 0, m = 0, n = 0, sm = 0, sn = 0, smoothType = 0;
    bool extrusionGiven = false;
    while (Next(s) && s.g.code != 0) {
        // Noted before CommonCode, which consumes these groups and would skip this test.
        if (s.g.code >= 210 && s.g.code <= 230) extrusionGiven = true;
        if (CommonCode(s, ext)) continue;
        switch (s.g.code) {
        case 30:
        case 38: elevation = s.g.realValue; break;
        case 39: thickness = s.g.realValue; break;
        case 70: flags = s.g.intValue; break;
        case 71: m = s.g.intValue; break;
        case 72: n = s.g.intValue; break;
        case 73: sm = s.g.intValue; break;
        case 74: sn = s.g.intValue; break;
        case 75: smoothType = s.g.intValue; break;
        default: break;
        }
    }
    if (s.g.code != 0) return false;
    double o[3][3];
    SetOcs(o, ext);
    std::vector<DxfVertex> v;
    while (s.g.code == 0 && s.g.text == "VERTEX") {
        double p[3] = {0, 0, elevation}, bulge = 0;
        int32_t vflags = 0, face[4] = {0, 0, 0, 0};
        while (Next(s) && s.g.code != 0) {
            switch (s.g.code) {
            case 10: p[0] = s.g.realValue; break;
            case 20: p[1] = s.g.realValue; break;
            case 30:
            case 38: p[2] = s.g.realValue; break;
            case 42: bulge = s.g.realValue; break;
            case 70: vflags = s.g.intValue; break;
            case 71:
            case 72:
            case 73:
            case 74: face[s.g.code - 71] = s.g.intValue; break;
            default: break;
            }
        }
        if (s.g.code != 0) return false;
        if ((vflags & 128) && !(vflags & 64)) {
            // A polyface face: an edge from a positive index to the next index (by size); an
            // index of 0 or past the vertices read draws no edge.
            const int32_t count = face[3] != 0 ? 4 : 3;
            // Indices count from 1 and a negative one hides the edge that starts there: 1, 2, -3,
            // 4 draws 1-2, 2-3 and 4-1 but not 3-4. A face can refer only to vertices read before
            // it, and it is not added to v itself, which would shift the numbering.
            for (int32_t k = 0; k < count; k++) {
                const int32_t from = face[k], to = std::abs(face[(k + 1) % count]);
                if (from <= 0 || to == 0 || from > int32_t(v.size()) || to > int32_t(v.size())) continue;
                if (!StoreLineBetween(s, v[from - 1].p, v[to - 1].p)) return false;
            }
            continue;
        }
        if (vflags & 16) continue;  // spline frame control point
        DxfVertex x{{p[0], p[1], p[2]}, vflags, bulge, 0};
        // Vertices flagged 32 belong to a 3D polyline and are in the drawing's coordinates
        // already, so only the others are turned by the object system.
        if (extrusionGiven && !(vflags & 32)) FromOcs(o, p, x.p);
        ApplyInsert(s, x.p);
        // Nodes are made at once and remembered with the vertex, so that adjoining cells or
        // segments share them. Polyface vertices (64) get none, since they only yield lines.
        if (s.o.meshesAsElements && !(flags & 64) && (x.node = StoreNode(s, x.p)) == 0) return false;
        v.push_back(x);
    }
    if (s.g.code == 0 && s.g.text == "SEQEND") {
        if (!SkipEntity(s)) return false;
    }
    if (flags & 64) return true;
    if (flags & 16) {
        // A smoothed mesh lists the grid of the fitted surface, whose size is in 73 and 74, while
        // its frame points were left out above. The 64-bit type keeps the product below from
        // overflowing.
        const int64_t rows = smoothType != 0 ? sm : m, cols = smoothType != 0 ? sn : n;
        // Counts that are not positive or whose product is not the vertices read make nothing.
        if (rows <= 0 || cols <= 0 || rows * cols != int64_t(v.size())) return true;
        if (s.o.meshesAsElements) {
            if (!EnsurePlateProperty(s)) return false;
            for (int64_t k = 0; k < rows; k++)
                for (int64_t l = 0; l < cols; l++) {
                    // The next column, or the first again when flag 32 closes the mesh that way,
                    // or -1 for none: with three columns, column 2 leads to 0 or to nothing. Flag
                    // 1 does the same for the rows. A single closed column or row leads to itself,
                    // and such a cell is left out.
                    const int64_t right = l + 1 < cols ? l + 1 : (flags & 32) ? 0 : -1;
                    const int64_t down = k + 1 < rows ? k + 1 : (flags & 1) ? 0 : -1;
                    if (right < 0 || down < 0 || right == l || down == k) continue;
                    const DxfVertex* c[4] = {&v[size_t(k * cols + l)], &v[size_t(k * cols + right)],
                                             &v[size_t(down * cols + right)], &v[size_t(down * cols + l)]};
                    if (!StoreCell(s, c)) return false;
                }
            return true;
        }
        for (int64_t k = 0; k < rows; k++)
            for (int64_t l = 0; l < cols; l++) {
                // A vertex draws only the edges to its right and lower neighbours, so an open mesh
                // gets each edge once: 3 rows of 4 columns give 9 + 8 = 17 lines.
                const double* p = v[size_t(k * cols + l)].p;
                const int64_t right = l + 1 < cols ? l + 1 : (flags & 32) ? 0 : -1;
                const int64_t down = k + 1 < rows ? k + 1 : (flags & 1) ? 0 : -1;
                if (right >= 0 && right != l && !StoreLineBetween(s, p, v[size_t(k * cols + right)].p)) return false;
                if (down >= 0 && down != k && !StoreLineBetween(s, p, v[size_t(down * cols + l)].p)) return false;
            }
        return true;
    }
    const bool closed = (flags & 1) != 0;
    const bool thick = std::fabs(thickness) > TINY;
    NormalizeDxf(ext);
    // Four vertices give three segments, or four when closed, where the index of the end wraps to
    // 0. Fewer than two give none, which also keeps size() - 1 from wrapping around.
    const size_t pairs = v.size() < 2 ? 0 : closed ? v.size() : v.size() - 1;
    for (size_t k = 0; k < pairs; k++) {
        const DxfVertex& a = v[k];
        const DxfVertex& b = v[(k + 1) % v.size()];
        // As elements the segments become straight two-node elements without a property; bulge and
        // thickness play no part.
        if (s.o.meshesAsElements) {
            const int32_t nodes[2] = {a.node, b.node};
            if (!StoreElement(s, ELEM_PLOT_ONLY, 0, TOPO_LINE2, nodes, 2)) return false;
            continue;
        }
        // A thick segment is drawn straight even with a bulge. The bulge test also keeps BulgeArc
        // from dividing by zero.
        if (std::fabs(a.bulge) < TINY || thick) {
            if (!StoreLineBetween(s, a.p, b.p)) return false;
        } else if (!BulgeArc(s, a.p, b.p, a.bulge, o[2])) {
            return false;
        }
        if (thick) {
            double ra[3], rb[3];
            for (int i = 0; i < 3; i++) {
                ra[i] = a.p[i] + thickness * ext[i];
                rb[i] = b.p[i] + thickness * ext[i];
            }
            if (!StoreLineBetween(s, ra, rb) || !StoreLineBetween(s, a.p, ra) || !StoreLineBetween(s, b.p, rb))
                return false;
        }
    }
    return true;
}

// TEXT: a model text at its OCS position; carets: "^ " keeps the caret, "^x" drops both.
bool ReadDxfText(DxfReadState& s)
{
    TextRecord t;
    Geom_NewText(&t, "");
    t.modelText = 1;
    t.allViews = 1;
    t.justifyH = TEXT_JUSTIFY_LEFT;
    t.justifyV = TEXT_VJUSTIFY_BOTTOM;
    t.layer = s.defaultLayer;
    const ModelHeader* h = Db_Header();
    uint16_t color = h ? h->defaultColor[DBT_TEXT] : t.textColor;
    double p[3] = {0, 0, 0}, ext[3] = {0, 0, 1};
    std::string text;
    BeginEntity(s, color);
    while (Next(s) && s.g.code != 0) {
        if (CommonCode(s, ext)) continue;
        switch (s.g.code) {
        case 1: text = s.g.text.substr(0, 255); break;
        case 10: p[0] = s.g.realValue; break;
        case 20: p[1] = s.g.realValue; break;
        case 30:
        case 38: p[2] = s.g.realValue; break;
        case 72:
            t.justifyH = s.g.intValue == 1   ? TEXT_JUSTIFY_CENTER
                         : s.g.intValue == 2 ? TEXT_JUSTIFY_RIGHT
                                             : TEXT_JUSTIFY_LEFT;
            break;
        case 73:
            t.justifyV = s.g.intValue == 2   ? TEXT_VJUSTIFY_CENTER
                         : s.g.intValue == 3 ? TEXT_VJUSTIFY_TOP
                                             : TEXT_VJUSTIFY_BOTTOM;
            break;
        default: break;
        }
    }
    if (s.g.code != 0) return false;
    if (!s.o.readText) return true;
    t.layer = s.layer;
    t.textColor = uint16_t((s.color & 0x0FFF) | (s.style & 7) << 12);
    double o[3][3];
    SetOcs(o, ext);
    FromOcs(o, p, t.origin);
    ApplyInsert(s, t.origin);
    std::string out;
    // The text A^ B^JC becomes A^BC: the first caret stays and its space goes, the second takes
    // the J with it. A caret at the very end is dropped.
    for (size_t k = 0; k < text.size(); k++) {
        if (text[k] != '^') {
            out += text[k];
        } else if (k + 1 < text.size()) {
            if (text[k + 1] == ' ') out += '^';
            k++;
        }
    }
    memset(t.text, 0, sizeof t.text);
    memcpy(t.text, out.data(), std::min(out.size(), sizeof t.text - 1));
    const int32_t last = Db_NextId(0, DBT_TEXT, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    int32_t id = Id_IsValid(last) ? last + 1 : 1;
    if (!Db_Write(id, &t)) return false;
    s.counts.texts++;
    return true;
}

int32_t FindBlock(const DxfReadState& s, const std::string& name)
{
    // The first block of the name is taken, with case respected. ReadBlockHeader and ReadInsert
    // both cut names at 32 characters, so longer names still match.
    for (size_t k = 0; k < s.blocks.size(); k++)
        if (s.blocks[k].name == name) return int32_t(k);
    return -1;
}

// Expands a reference without recursion: it pushes a level, moves the reader to the block's
// entities and returns. WalkSection then converts them like any others until ENDBLK, where
// EndBlock pops the level and moves the reader back behind the INSERT. The block's entities are
// thus read again for each reference.
bool ReadInsert(DxfReadState& s)
{
    std::string name;
    double ip[3] = {0, 0, 0}, scale[3] = {1, 1, 1}, rotation = 0, ext[3] = {0, 0, 1};
    int32_t columns = 1, rows = 1;
    uint16_t color = s.blockColor;
    while (Next(s) && s.g.code != 0) {
        switch (s.g.code) {
        case 2: name = s.g.text.substr(0, 32); break;
        case 10: ip[0] = s.g.realValue; break;
        case 20: ip[1] = s.g.realValue; break;
        case 30:
        case 38: ip[2] = s.g.realValue; break;
        case 41: scale[0] = s.g.realValue; break;
        case 42: scale[1] = s.g.realValue; break;
        case 43: scale[2] = s.g.realValue; break;
        case 50: rotation = s.g.realValue; break;
        case 62: color = Dxf_MapColor(s.g.intValue, s.blockColor, s.defaultCurveColor); break;
        case 70: columns = s.g.intValue; break;
        case 71: rows = s.g.intValue; break;
        case 210: ext[0] = s.g.realValue; break;
        case 220: ext[1] = s.g.realValue; break;
        case 230: ext[2] = s.g.realValue; break;
        default: break;
        }
    }
    if (s.g.code != 0) return false;
    // The group 0 just read is the entity after the INSERT: reading resumes at its start.
    const size_t resume = s.groupStart;
    const int32_t block = FindBlock(s, name);
    if (block < 0) {
        Msg_Print(MSGF_ERROR, MSG_NO_BLOCK, name.c_str());
        s.counts.skippedInserts++;
        return true;
    }
    // A reference is refused when 32 levels are open or when its block is open at any of them;
    // otherwise a block containing itself would keep sending the reader back.
    bool expanding = int32_t(s.levels.size()) >= MAX_INSERT_DEPTH;
    for (const DxfLevel& l : s.levels) expanding = expanding || l.block == block;
    if (expanding) {
        Msg_Print(MSGF_ERROR, MSG_BLOCK_LOOP, name.c_str());
        s.counts.skippedInserts++;
        return true;
    }
    if (columns > 1 || rows > 1) Msg_Print(MSGF_ERROR, MSG_ARRAY, long(columns), long(rows), name.c_str());
    // Unequal factors are still applied to the points; the message is given once per import.
    if ((std::fabs(scale[0] - scale[1]) > 1e-8 || std::fabs(scale[0] - scale[2]) > 1e-8) && !s.unequalReported) {
        Msg_Print(MSGF_ERROR, MSG_UNEQUAL_SCALE);
        s.unequalReported = true;
    }
    double ocs[3][3];
    SetOcs(ocs, ext);
    const double a = rotation * M_PI / 180, ca = std::cos(a), sa = std::sin(a);
    const double* b = s.blocks[block].base;
    // Places the base point on the insertion point after scaling and turning. With base (1, 0, 0),
    // scale 2 and 90 degrees, t is ip - (0, 2, 0); the first row takes the base to (0, 2, 0), and
    // the sum is ip again.
    const double t[3] = {ip[0] - b[0] * scale[0] * ca + b[1] * scale[1] * sa,
                         ip[1] - b[0] * scale[0] * sa - b[1] * scale[1] * ca, ip[2] - b[2] * scale[2]};
    DxfLevel level{};
    for (int k = 0; k < 3; k++) {
        level.m[0][k] = ca * scale[0] * ocs[0][k] + sa * scale[0] * ocs[1][k];
        level.m[1][k] = -sa * scale[1] * ocs[0][k] + ca * scale[1] * ocs[1][k];
        level.m[2][k] = scale[2] * ocs[2][k];
        level.m[3][k] = t[0] * ocs[0][k] + t[1] * ocs[1][k] + t[2] * ocs[2][k];
    }
    if (!s.levels.empty()) {
        // Through this reference first, then outward through the enclosing one.
        const auto& e = s.levels.back().m;
        // Rows 0 to 2 are directions and take no translation; row 3 is a position and also gets
        // the outer one. The product is built in a separate array because level.m is read until
        // the end.
        double m[4][3];
        for (int r = 0; r < 4; r++)
            for (int k = 0; k < 3; k++)
                m[r][k] = level.m[r][0] * e[0][k] + level.m[r][1] * e[1][k] + level.m[r][2] * e[2][k] +
                          (r == 3 ? e[3][k] : 0);
        memcpy(level.m, m, sizeof m);
    }
    // Where the walk goes on after ENDBLK: the group 0 that followed the INSERT.
    level.returnPos = resume;
    level.block = block;
    // The reference e points into levels and a push can move that storage, so the product has to
    // be finished before this.
    s.levels.push_back(level);
    s.counts.inserts++;
    s.blockColor = color;
    // The block's first entity: groups left of its header (after a code 3) are passed over.
    s.in.pos = s.blocks[block].firstEntity;
    if (!Next(s)) return false;
    return s.g.code == 0 || SkipEntity(s);
}

}  // namespace

DxfReadOptions& Dxf_Options() { return s_options; }
void Dxf_Reset() { s_options = DxfReadOptions{}; }

uint16_t Dxf_MapColor(int32_t color, uint16_t blockColor, uint16_t currentColor)
{
    static const uint16_t FIXED[10] = {0, 4, 24, 20, 120, 100, 104, 124, 62, 2};
    // A negative number marks a layer that is switched off; its colour is the same without the
    // sign.
    const int32_t c = color < 0 ? -color : color;
    if (c == 0) return blockColor;
    if (c <= 9) return FIXED[c];
    if (c <= 249) return ComputedColor(c);
    switch (c) {
    case 250: return 129;
    case 251: return 31;
    case 252: return 134;
    case 253: return 62;
    case 254: return 139;
    case 255: return 93;
    default: return currentColor;
    }
}

int32_t Dxf_LineStyle(const std::string& name)
{
    if (name == "DASHED") return 1;
    if (name == "HIDDEN") return 2;
    if (name == "CENTER") return 3;
    if (name == "PHANTOM") return 4;
    // An unlisted name gives 0, which also lets CommonCode put the layer's style in.
    return 0;
}

namespace {

// ENDBLK: back to the entity after the innermost INSERT.
bool EndBlock(DxfReadState& s)
{
    if (s.levels.empty()) return SkipEntity(s);
    const size_t back = s.levels.back().returnPos;
    s.levels.pop_back();
    s.blockColor = s.levels.empty() ? s.defaultCurveColor : s.blockColor;
    // Next reads the group 0 behind the INSERT again, so the walk finds it in g as after an
    // ordinary entity.
    s.in.pos = back;
    return Next(s);
}

// LAYER entries up to an entry of another kind.
bool ReadLayers(DxfReadState& s)
{
    bool more = Next(s);
    while (more && s.g.code == 0 && s.g.text == "LAYER") {
        DxfLayer l{std::string(), s.defaultCurveColor};
        int32_t style = 0;
        while ((more = Next(s)) && s.g.code != 0) {
            if (s.g.code == 2) l.name = s.g.text.substr(0, 32);
            else if (s.g.code == 6) style = Dxf_LineStyle(s.g.text);
            else if (s.g.code == 62) l.color = Dxf_MapColor(s.g.intValue, s.blockColor, s.defaultCurveColor);
        }
        l.color = uint16_t((l.color & 0x0FFF) | (style & 7) << 12);
        s.layers.push_back(l);
    }
    return more;
}

bool ReadBlockHeader(DxfReadState& s)
{
    DxfBlock b{std::string(), 0, {0, 0, 0}};
    bool more;
    while ((more = Next(s)) && s.g.code != 0) {
        if (s.g.code == 2) b.name = s.g.text.substr(0, 32);
        else if (s.g.code == 10) b.base[0] = s.g.realValue;
        else if (s.g.code == 20) b.base[1] = s.g.realValue;
        else if (s.g.code == 30) b.base[2] = s.g.realValue;
        else if (s.g.code == 3) {
            // After a 3 the rest of the header is not examined, so name and base point count only
            // when they come before it. ReadInsert skips what remains of the header.
            b.firstEntity = s.in.pos;
            s.blocks.push_back(b);
            return SkipEntity(s);
        }
    }
    // The loop ended on the group 0 of the first entity, or on ENDBLK for an empty block, so the
    // block starts where that group begins.
    b.firstEntity = s.groupStart;
    s.blocks.push_back(b);
    return more;
}

// One taken section, from the group after its name to ENDSEC. False when reading must stop.
bool WalkSection(DxfReadState& s, const std::string& section)
{
    bool more = Next(s);
    while (more) {
        if (s.g.code != 0) {
            more = Next(s);
            continue;
        }
        const std::string name = s.g.text;
        if (name == "ENDSEC") return true;
        if (name == "EOF") return false;
        if (section == "TABLES") {
            if (name == "TABLE") {
                more = Next(s);
                if (more && s.g.code == 2 && s.g.text == "LAYER") more = ReadLayers(s);
            } else {
                more = SkipEntity(s);
            }
        } else if (section == "BLOCKS") {
            // Block contents are only passed over here; they are converted when a reference moves
            // the reader to them. A reference therefore finds only blocks whose section came
            // earlier in the file.
            more = name == "BLOCK" ? ReadBlockHeader(s) : SkipEntity(s);
        } else {
            // Entities of the ENTITIES section and those of blocks under expansion both come
            // through this chain. Texts, references and block ends that an option switches off
            // fall through to SkipEntity.
            bool ok = true;
            if (name == "LINE" || name == "3DLINE") ok = ReadLine(s);
            else if (name == "POINT") ok = ReadPoint(s);
            else if (name == "CIRCLE") ok = ReadCircleOrArc(s, false);
            else if (name == "ARC") ok = ReadCircleOrArc(s, true);
            else if (name == "LWPOLYLINE") ok = ReadLwPolyline(s);
            else if (name == "3DFACE") ok = ReadFace(s, false);
            else if (name == "SOLID") ok = ReadFace(s, true);
            else if (name == "TRACE") ok = ReadTrace(s);
            else if (name == "TEXT" && s.o.readText) ok = ReadDxfText(s);
            else if (name == "POLYLINE") ok = ReadPolyline(s);
            else if (name == "INSERT" && s.o.readBlocks) ok = ReadInsert(s);
            else if (name == "ENDBLK" && s.o.readBlocks) ok = EndBlock(s);
            else ok = SkipEntity(s);
            // A failed store or an input cut inside an entity ends the whole reading, not just
            // this section.
            if (!ok) return false;
            more = s.g.code == 0;
        }
    }
    return false;
}

void FinishDxf(DxfReadState& s)
{
    // New program layers take the DXF name and colour; existing ones stay as they are.
    for (size_t k = 0; k < s.layers.size(); k++) {
        // The same sum as in CommonCode, so that the number given to the entities is the one the
        // layer gets here.
        int32_t id = int32_t(k) + s.o.firstLayer;
        if (Db_RecordExists(DBT_LAYER, SET_MAIN, id)) continue;
        LayerRecord l{};
        memcpy(l.title, s.layers[k].name.data(), std::min<size_t>(s.layers[k].name.size(), 25));
        l.color = s.layers[k].color;
        if (Db_Write(id, &l)) s.counts.layers++;
    }
    Model_UpdateDatabase(false);
    if (s.o.mergePoints) {
        Msg_Print(MSGF_WARNING, MSG_MERGING);
        Db_DeleteSet(DBT_ID_BITS, MERGE_LIST);
        if (IdList_AddAllOfType(DBT_ID_BITS, MERGE_LIST, DBT_POINT))
            Merge_CheckCoincident(DBT_POINT, DBT_ID_BITS, MERGE_LIST, MERGE_LIST, s.o.minDistance, true, false, false,
                                  false, false, false);
        Db_DeleteSet(DBT_ID_BITS, MERGE_LIST);
        if (s.o.facesAsElements && IdList_AddAllOfType(DBT_ID_BITS, MERGE_LIST, DBT_NODE))
            Merge_CheckCoincident(DBT_NODE, DBT_ID_BITS, MERGE_LIST, MERGE_LIST, s.o.minDistance, true, false, false,
                                  false, false, false);
        Db_DeleteSet(DBT_ID_BITS, MERGE_LIST);
    }
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
}

}  // namespace

bool Dxf_ReadFile(const char* path, const DxfReadOptions& options, DxfReadCounts* counts)
{
    // The whole file is held in memory because references move the reading position back and
    // forth.
    std::vector<unsigned char> bytes;
    {
        FILE* f = fopen(path, "rb");
        if (!f) return false;
        unsigned char buf[65536];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
            // Text lines hold no NUL byte and the binary form opens with its sentinel: a first
            // block that is neither (zeros, random bytes) is no drawing, and is not read on.
            if (bytes.empty() && !Dxf_IsBinary(buf, n) && memchr(buf, 0, n) != nullptr) {
                fclose(f);
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SECTION, path);
                if (counts) *counts = DxfReadCounts{};
                // The file could be read and only holds no drawing, so the result is true with
                // zero counts. False is kept for a file that cannot be opened or is empty.
                return true;
            }
            bytes.insert(bytes.end(), buf, buf + n);
        }
        fclose(f);
    }
    DxfReadState s{};
    s.o = options;
    s.storeResult = true;
    const ModelHeader* h = Db_Header();
    // Taken once at the start, as ApplyActive changes the header later; without a header the
    // fallbacks are layer 1 and colour 124.
    s.defaultLayer = h && h->activeId[DBT_LAYER] > 0 ? h->activeId[DBT_LAYER] : 1;
    s.defaultCurveColor = h ? h->defaultColor[DBT_CURVE] : 124;
    s.defaultPointColor = h ? h->defaultColor[DBT_POINT] : 124;
    s.blockColor = s.defaultCurveColor;
    if (!Dxf_BeginGroups(&s.in, bytes.data(), bytes.size())) return false;
    Msg_Print(MSGF_WARNING, MSG_READING);
    bool reading = true;
    while (reading && Next(s)) {
        // Groups outside a taken section run through here one by one, so an unwanted section needs
        // no skipping of its own.
        if (s.g.code != 0 || s.g.text != "SECTION") continue;
        if (!Next(s)) break;
        if (s.g.code != 2) continue;
        const std::string name = s.g.text;
        const bool taken =
            name == "ENTITIES" || (name == "TABLES" && s.o.colorsAndLayers) || (name == "BLOCKS" && s.o.readBlocks);
        if (!taken) continue;
        s.counts.sectionFound = true;
        reading = WalkSection(s, name);
    }
    if (!s.counts.sectionFound) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SECTION, path);
    // Runs even when the reading stopped early, so entities already stored still get their layers
    // and the database update.
    FinishDxf(s);
    if (counts) *counts = s.counts;
    return true;
}
