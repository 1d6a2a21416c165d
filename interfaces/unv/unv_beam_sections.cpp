// Beam cross sections of the universal file (dataset 776): one section per line-element property
// written, with a second one for the end B of a tapered beam; sections read into the read
// context and put into the properties of the elements that name them after the whole file is
// read, one property per combination of property, material, end sections and bend radius.
#include <cmath>
#include <cstdio>
#include <map>
#include <initializer_list>
#include <set>
#include <tuple>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "interfaces/unv/unv_internal.h"
#include "interfaces/unv/unv_messages.h"
#include "interfaces/unv/unv_section_shapes.h"

namespace {

constexpr double UNV_BS_PI = 3.141592653589793;

enum : int32_t {
    UNV_SHAPE_RECT_BAR = 1,
    UNV_SHAPE_RECT_TUBE = 2,
    UNV_SHAPE_CIRC_BAR = 5,
    UNV_SHAPE_CIRC_TUBE = 6,
    UNV_SHAPE_HEX_BAR = 7,
    UNV_SHAPE_HEX_TUBE = 8,
    UNV_SHAPE_I_BEAM = 9,
    UNV_SHAPE_CHANNEL = 10,
    UNV_SHAPE_ANGLE = 11,
    UNV_SHAPE_T = 12,
    UNV_SHAPE_Z = 13,
    UNV_SHAPE_HAT = 14,
};

bool UnvBs_Shaped(int32_t type) { return type == ELEM_BAR || type == ELEM_BEAM || type == ELEM_CURVED_BEAM; }
bool UnvBs_Line(int32_t type)
{
    return type == ELEM_ROD || type == ELEM_TUBE || type == ELEM_CURVED_TUBE || UnvBs_Shaped(type);
}

// The section type and dimensions of a property's shape; 0 for a shape the file has no type for.
int32_t UnvBs_TypeOf(const PropertyRecord& p, double d[SECTION_SHAPE_DIMENSIONS])
{
    for (int32_t k = 0; k < SECTION_SHAPE_DIMENSIONS; ++k) d[k] = 0.0;
    const double* v = p.value;
    const bool even = v[41] == v[42] && v[43] == v[44];
    switch (p.optionB) {
    case UNV_SHAPE_RECT_BAR: d[0] = v[41], d[1] = v[40]; return 1;
    case UNV_SHAPE_RECT_TUBE: d[0] = v[41], d[1] = v[40], d[2] = d[3] = v[45]; return 2;
    case UNV_SHAPE_CIRC_BAR: d[0] = 2.0 * v[40]; return 3;
    case UNV_SHAPE_CIRC_TUBE: d[0] = 2.0 * v[40], d[1] = v[45]; return 5;
    case UNV_SHAPE_CHANNEL:
        if (!even) return 0;
        d[0] = v[40], d[1] = v[41], d[2] = v[43], d[3] = v[45];
        return 7;
    case UNV_SHAPE_ANGLE: d[0] = v[40], d[1] = v[41], d[2] = v[45], d[3] = v[44]; return 8;
    case UNV_SHAPE_Z:
        if (!even) return 0;
        d[0] = v[40], d[1] = v[41] + v[42] - v[45], d[2] = v[43], d[3] = v[45];
        return 9;
    case UNV_SHAPE_HAT: d[0] = v[42], d[1] = v[40] - v[45], d[2] = d[3] = v[41], d[4] = d[5] = v[45]; return 10;
    case UNV_SHAPE_T: d[0] = v[40], d[1] = v[41], d[2] = v[43], d[3] = v[45]; return 11;
    case UNV_SHAPE_I_BEAM:
        if (!even) return 0;
        d[0] = v[40], d[1] = v[41], d[2] = v[43], d[3] = v[45], d[4] = v[42], d[5] = v[44];
        return 12;
    case UNV_SHAPE_HEX_BAR: d[0] = 6.0, d[1] = v[40]; return 13;
    case UNV_SHAPE_HEX_TUBE: d[0] = 6.0, d[1] = v[40], d[3] = v[45]; return 13;
    default: return 0;
    }
}

// The property's shape and its dimensions from a section type, and the orientation code.
void UnvBs_ShapeFrom(int32_t type, const double* d, PropertyRecord* p)
{
    double* v = p->value;
    for (int32_t k = 40; k <= 45; ++k) v[k] = 0.0;
    int32_t shape = 0;
    switch (type) {
    case 1: shape = UNV_SHAPE_RECT_BAR, v[40] = d[1], v[41] = d[0]; break;
    case 2: shape = UNV_SHAPE_RECT_TUBE, v[40] = d[1], v[41] = d[0], v[45] = (d[2] + d[3]) / 2.0; break;
    case 3:
        shape = d[1] == 0.0 ? UNV_SHAPE_CIRC_BAR : UNV_SHAPE_CIRC_TUBE;
        v[40] = d[0] / 2.0;
        if (d[1] != 0.0) v[45] = (d[0] - d[1]) / 2.0;
        break;
    case 4:
    case 5: shape = UNV_SHAPE_CIRC_TUBE, v[40] = d[0] / 2.0, v[45] = d[1]; break;
    case 6: shape = UNV_SHAPE_RECT_TUBE, v[40] = d[1], v[41] = d[0], v[45] = d[2]; break;
    case 7:
        shape = UNV_SHAPE_CHANNEL;
        v[40] = d[0], v[41] = v[42] = d[1], v[43] = v[44] = d[2], v[45] = d[3];
        break;
    case 8: shape = UNV_SHAPE_ANGLE, v[40] = d[0], v[41] = d[1], v[44] = d[3] != 0.0 ? d[3] : d[2], v[45] = d[2]; break;
    case 9:
        shape = UNV_SHAPE_Z;
        v[40] = d[0], v[41] = v[42] = (d[3] + d[1]) / 2.0, v[43] = v[44] = d[2], v[45] = d[3];
        break;
    case 10: shape = UNV_SHAPE_HAT, v[40] = d[1] + d[5], v[41] = (d[2] + d[3]) / 2.0, v[42] = d[0], v[45] = d[4]; break;
    case 11: shape = UNV_SHAPE_T, v[40] = d[0], v[41] = d[1], v[43] = d[2], v[45] = d[3]; break;
    case 12:
        shape = UNV_SHAPE_I_BEAM;
        v[40] = d[0], v[41] = d[1], v[42] = d[4], v[43] = d[2], v[44] = d[5], v[45] = d[3];
        if (std::round(d[9]) == 1.0) v[42] = v[41], v[44] = v[43];
        break;
    case 13:
        if (std::round(d[0]) != 6.0) break;
        v[40] = d[1] > 0.0 ? d[1] : d[2] / 1.732050807;
        shape = d[3] <= 0.0 ? UNV_SHAPE_HEX_BAR : UNV_SHAPE_HEX_TUBE;
        if (d[3] > 0.0) v[45] = d[3];
        break;
    default: break;
    }
    p->optionB = static_cast<uint8_t>(shape);
    // A section without a standard shape has no orientation code to take up a turn.
    v[50] = shape == 0 ? 0.0 : type == 7 ? 3.0 : (type == 8 || type == 10) ? 0.0 : 1.0;
}

std::map<int32_t, int32_t> s_unvBsEndB;  // tapered beam property -> its end-B section

char* UnvBs_E(double v) { return Txt_FormatExp(v, 13, 7); }

void UnvBs_Reals(std::initializer_list<double> values)
{
    for (double v : values) OutFile_Printf("%13s", UnvBs_E(v));
    OutFile_Printf("\n");
}

// Values (first: A, I1, I2, I12, J, Ay, Az, points from first + 8, offsets at first + 16) as axes.
SectionAxes UnvBs_Axes(const double* v, int32_t first)
{
    SectionAxes s{};
    s.a = v[first], s.i1 = v[first + 1], s.i2 = v[first + 2], s.i12 = v[first + 3], s.j = v[first + 4];
    s.ay = v[first + 5], s.az = v[first + 6];
    for (int32_t k = 0; k < 4; ++k) s.y[k] = v[first + 8 + 2 * k], s.z[k] = v[first + 9 + 2 * k];
    s.offY = v[first + 16], s.offZ = v[first + 17];
    return s;
}

void UnvBs_PutAxes(const SectionAxes& s, double* v, int32_t first)
{
    v[first] = s.a, v[first + 1] = s.i1, v[first + 2] = s.i2, v[first + 3] = s.i12, v[first + 4] = s.j;
    v[first + 5] = s.ay, v[first + 6] = s.az;
    for (int32_t k = 0; k < 4; ++k) v[first + 8 + 2 * k] = s.y[k], v[first + 9 + 2 * k] = s.z[k];
    v[first + 16] = s.offY, v[first + 17] = s.offZ;
}

}  // namespace

void Unv_WriteBeamSection(int32_t id, int32_t type, const double* d, const PropertyRecord& p, const SectionAxes& s,
                          double angle, const double* computed, double warping, double perimeter)
{
    OutFile_Printf("%10ld%10ld%10ld\n", static_cast<long>(id), static_cast<long>(type), 0L);
    char title[27];
    std::snprintf(title, sizeof title, "%.25s", p.title);
    if (title[0] != '\0') OutFile_Printf("%s (%ld)\n", title, static_cast<long>(id));
    else OutFile_Printf("%s %ld\n", "Cross Section", static_cast<long>(id));
    UnvBs_Reals({d[0], d[1], d[2], d[3], d[4], d[5]});
    UnvBs_Reals({d[6], d[7], d[8], d[9]});
    UnvBs_Reals({s.a, s.i2, s.i1, s.ay != 0.0 ? s.a / s.ay : 0.0, s.az != 0.0 ? s.a / s.az : 0.0, s.j});
    UnvBs_Reals({warping, 0.0, s.offY, s.offZ, 0.0, 0.0});
    UnvBs_Reals({0.0, angle, 0.0, perimeter, computed[16], computed[17]});
    UnvBs_Reals({s.y[0], s.z[0], 0.0, s.y[1], s.z[1], 0.0});
    UnvBs_Reals({s.y[2], s.z[2], 0.0, s.y[3], s.z[3], 0.0});
    UnvBs_Reals({0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    UnvBs_Reals({0.0, 0.0, 0.0, 0.0});
    OutFile_Printf("%10d%10ld%10d%10d%10d%10d\n", 11, static_cast<long>(Unv_FileColour(p.color)), 8, 14, 1, 1);
    OutFile_Printf("%10d%10d%10d%10d%13s\n", 0, 1, 1, 11, UnvBs_E(1.0));
}

int32_t Unv_EndBSection(int32_t propertyId)
{
    const auto it = s_unvBsEndB.find(propertyId);
    return it != s_unvBsEndB.end() ? it->second : 0;
}

void Unv_WriteBeamSections776()
{
    s_unvBsEndB.clear();
    bool opened = false;
    int32_t lastEndB = 1;
    for (int32_t id : Db_Ids(DBT_PROPERTY)) {
        PropertyRecord p{};
        if (!Db_Read(id, &p) || !UnvBs_Line(p.propType)) continue;
        if (!opened) Unv_BeginDataset(776);
        opened = true;
        double d[SECTION_SHAPE_DIMENSIONS] = {};
        double computed[SECTION_SHAPE_OUTPUTS] = {};
        const double* v = p.value;
        if (p.propType == ELEM_ROD) {
            SectionAxes s{};
            s.a = v[0], s.j = v[4];
            Unv_WriteBeamSection(id, 0, d, p, s, 0.0, computed, 0.0, v[19]);
            continue;
        }
        if (p.propType == ELEM_TUBE || p.propType == ELEM_CURVED_TUBE) {
            d[0] = v[0], d[1] = v[1];
            SectionAxes s{};
            s.a = (d[0] * d[0] - d[1] * d[1]) * UNV_BS_PI / 4.0;
            s.i1 = s.i2 = (std::pow(d[0], 4) - std::pow(d[1], 4)) * UNV_BS_PI / 64.0;
            s.j = 2.0 * s.i1;
            Unv_WriteBeamSection(id, 3, d, p, s, 0.0, computed, 0.0, 0.0);
            continue;
        }
        const int32_t type = UnvBs_TypeOf(p, d);
        if (type != 0 && !Section_ComputeShape(type, d, computed))
            Msg_Print(MSGF_WARNING, MSG_UNV_SECTION_NOT_COMPUTED, static_cast<long>(id));
        SectionAxes s = UnvBs_Axes(v, 0);
        double angle = 0.0;
        Section_RotateProperties(1, &angle, &s);
        if (p.propType == ELEM_BAR) s.offY = s.offZ = 0.0;
        Unv_WriteBeamSection(id, type, d, p, s, angle, computed, p.propType == ELEM_BEAM ? v[18] : 0.0, v[19]);
        if (p.propType != ELEM_BEAM || p.optionA == 0) continue;
        const int32_t endB = Db_NextId(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, lastEndB + 1, 1);
        if (endB < 1 || endB > UNV_MAX_ID) continue;
        lastEndB = endB;
        SectionAxes b = UnvBs_Axes(v, 20);
        double angleB = 0.0;
        Section_RotateProperties(1, &angleB, &b);
        Unv_WriteBeamSection(endB, type, d, p, b, angleB, computed, v[38], v[39]);
        s_unvBsEndB[id] = endB;
    }
    if (opened) Unv_EndDataset();
}

void Unv_ReadBeamSections776()
{
    UnvReadContext* c = Unv_Context();
    for (;;) {
        if (!Unv_ReadRecord(10) || Unv_IsTail(c->line)) return;
        const int32_t id = Unv_FieldInt(0, 0);
        if (id < 1) break;
        UnvBeamSection s{};
        s.type = Unv_FieldInt(1, 0);
        double line[9][6] = {};
        bool whole = Unv_ReadLine() && !Unv_IsTail(c->line);
        for (int32_t i = 0; i < 9 && whole; ++i) {
            whole = Unv_ReadRecord(13) && !Unv_IsTail(c->line);
            for (int32_t k = 0; k < 6; ++k) line[i][k] = Unv_FieldReal(k, 0.0);
        }
        for (int32_t i = 0; i < 2 && whole; ++i) whole = Unv_ReadLine() && !Unv_IsTail(c->line);
        if (!whole) {  // a section cut short is not kept, and is named
            Unv_BreakOffDataset(776);
            return;
        }
        for (int32_t k = 0; k < 6; ++k) s.d[k] = line[0][k];
        for (int32_t k = 0; k < 4; ++k) s.d[6 + k] = line[1][k];
        s.a = line[2][0], s.i2 = line[2][1], s.i1 = line[2][2];
        s.ay = line[2][3] != 0.0 ? s.a / line[2][3] : line[2][3];
        s.az = line[2][4] != 0.0 ? s.a / line[2][4] : line[2][4];
        s.j = line[2][5];
        s.warping = line[3][0], s.offY = line[3][2], s.offZ = line[3][3];
        s.angle = line[4][1], s.perimeter = line[4][3];
        s.y[0] = line[5][0], s.z[0] = line[5][1], s.y[1] = line[5][3], s.z[1] = line[5][4];
        s.y[2] = line[6][0], s.z[2] = line[6][1], s.y[3] = line[6][3], s.z[3] = line[6][4];
        if (id <= UNV_MAX_ID) c->sections[id] = s;
    }
    Unv_SkipDataset();
}

namespace {

// End A's (first 0) or end B's (first 20) values from a section.
void UnvBs_Fill(const UnvBeamSection& s, int32_t propType, int32_t first, double* v)
{
    SectionAxes x{};
    x.a = s.a, x.i1 = s.i1, x.i2 = s.i2, x.ay = s.ay, x.az = s.az, x.j = s.j, x.offY = s.offY, x.offZ = s.offZ;
    for (int32_t k = 0; k < 4; ++k) x.y[k] = s.y[k], x.z[k] = s.z[k];
    double angle = s.angle;
    Section_RotateProperties(0, &angle, &x);
    UnvBs_PutAxes(x, v, first);
    if (propType == ELEM_BEAM) v[first == 0 ? 18 : 38] = s.warping;
    v[first == 0 ? 19 : 39] = s.perimeter;
}

}  // namespace

void Unv_ApplyBeamSections()
{
    UnvReadContext* c = Unv_Context();
    // (property, material, end A, end B, bend radius) -> the property its elements get; radii
    // within 1e-8 of one another count as one.
    std::map<std::tuple<int32_t, int32_t, int32_t, int32_t, double>, int32_t> made;
    std::set<int32_t> claimed;
    for (const UnvElementRefs& refs : c->refs) {
        if (!c->goOn) return;
        PropertyRecord p{};
        if (refs.property < 1 || !UnvBs_Line(refs.elemType)) continue;
        if (!Db_Read(refs.property, &p)) {
            // Nothing supplies the property: the element keeps the number it was read with.
            Msg_Print(MSGF_WARNING, MSG_UNV_ELEMENT_PROPERTY_KEPT, static_cast<long>(refs.property),
                      static_cast<long>(refs.label));
            continue;
        }
        if (!UnvBs_Line(p.propType)) continue;
        const auto radiusAt = c->bendRadius.find(refs.label);
        const double radius = radiusAt != c->bendRadius.end() ? radiusAt->second : 0.0;
        auto key = std::make_tuple(refs.property, refs.material, refs.foreSection, refs.aftSection, radius);
        auto it = made.lower_bound(
            std::make_tuple(refs.property, refs.material, refs.foreSection, refs.aftSection, radius - 1e-8));
        if (it != made.end() && std::get<0>(it->first) == refs.property && std::get<1>(it->first) == refs.material &&
            std::get<2>(it->first) == refs.foreSection && std::get<3>(it->first) == refs.aftSection &&
            std::fabs(std::get<4>(it->first) - radius) <= 1e-8)
            key = it->first;
        else it = made.end();
        if (it == made.end()) {
            int32_t n = refs.property;
            const bool ownMaterial = p.material == 0 || p.material == refs.material;
            if (!ownMaterial || claimed.count(n) != 0)
                n = Db_NextId(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, refs.property, 1);
            if (n < 1 || n > UNV_MAX_ID) continue;  // the element keeps the property it was read with
            claimed.insert(n);
            if (refs.material > 0) p.material = refs.material;
            auto a = c->sections.find(refs.foreSection);
            if (a != c->sections.end()) {
                const UnvBeamSection& s = a->second;
                if (UnvBs_Shaped(p.propType)) {
                    UnvBs_ShapeFrom(s.type, s.d, &p);
                } else if (p.propType == ELEM_TUBE || p.propType == ELEM_CURVED_TUBE) {
                    if (s.type == 3) p.value[0] = s.d[0], p.value[1] = s.d[1];
                    if (s.type == 4 || s.type == 5) p.value[0] = s.d[0], p.value[1] = s.d[0] - 2.0 * s.d[1];
                }
                if (p.propType == ELEM_ROD || UnvBs_Shaped(p.propType)) {
                    UnvBs_Fill(s, p.propType, 0, p.value);
                    p.value[36] = p.value[16], p.value[37] = p.value[17];
                }
            }
            auto b = c->sections.find(refs.aftSection);
            if (p.propType == ELEM_BEAM && refs.aftSection != 0 && refs.aftSection != refs.foreSection &&
                b != c->sections.end()) {
                p.optionA = 1;
                UnvBs_Fill(b->second, p.propType, 20, p.value);
            }
            if (p.propType == ELEM_CURVED_BEAM || p.propType == ELEM_CURVED_TUBE)
                p.value[16] = 0.0, p.value[17] = radius;
            c->goOn = Db_Write(n, &p) ? 1 : 0;
            if (!c->goOn) return;
            it = made.emplace(key, n).first;
        }
        if (it->second == refs.property) continue;
        ElementRecord e{};
        if (!Db_Read(refs.label, &e)) continue;
        e.property = it->second;
        c->goOn = Db_Write(refs.label, &e) ? 1 : 0;
    }
}
