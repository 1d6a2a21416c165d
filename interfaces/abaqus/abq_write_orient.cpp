// Orientations of the ABAQUS deck: the per-deck tables of beam, elbow, planar and spring
// orientations (kept in memory for the length of one write), the *ORIENTATION keywords they call
// for, and the axes of line and planar elements.
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "entities/properties/prop_store.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "interfaces/interfaces_messages.h"

namespace {

constexpr int32_t MSG_SECOND_END_OFFSETS = 10538;
constexpr int32_t MSG_AXIAL_OFFSETS = 10539;
constexpr int32_t MSG_SPHERICAL = 10540;
constexpr int32_t MSG_NOT_STORED = 11295;
constexpr double OFFSET_MARKER = -2.0;
constexpr int32_t DEFAULT_CAPACITY = 4000000;

struct PlanarEntry {
    double axis[3];  // first axis; springs keep their coordinate system in axis[0]
    double offset;
    double marker;  // OFFSET_MARKER for entries of the offset form
    double second[3];  // second axis of an orientation-form planar entry (its plies turn about their normal)
};

struct AbqOrientModule {
    std::vector<AbqBeamEntry> beams;
    std::vector<AbqElbowEntry> elbows;
    std::map<int32_t, std::vector<PlanarEntry>> perProperty;
    std::vector<int32_t> csysWritten;
    int32_t stored = 0;
    int32_t capacity = DEFAULT_CAPACITY;
};
AbqOrientModule g_abqOrient;

bool HasRoom() { return g_abqOrient.stored < g_abqOrient.capacity; }

bool ReadNodePosition(int32_t id, double p[3])
{
    NodeRecord n;
    int32_t at = id;
    if (id <= 0 || !Db_Read(at, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

void Sub(const double a[3], const double b[3], double out[3])
{
    for (int k = 0; k < 3; ++k) out[k] = a[k] - b[k];
}

void Normalize(double v[3]) { Vec_Normalize(&v[0], &v[1], &v[2], true); }

bool Near(const double a[3], const double b[3], double tol)
{
    for (int k = 0; k < 3; ++k)
        if (std::fabs(a[k] - b[k]) > tol) return false;
    return true;
}

// Planar element types that carry an orientation: membranes, plates, plane strain, laminates and
// axisymmetric elements.
bool IsPlanarOrientType(int32_t type)
{
    return type == ELEM_MEMBRANE || type == ELEM_MEMBRANE_PARABOLIC ||
           (type >= ELEM_PLATE && type <= ELEM_AXISYMMETRIC_PARABOLIC);
}

bool IsPlateOrLaminate(int32_t type)
{
    return type == ELEM_PLATE || type == ELEM_PLATE_PARABOLIC || type == ELEM_LAMINATE ||
           type == ELEM_LAMINATE_PARABOLIC;
}

}  // namespace

void Abq_ClearOrientations()
{
    const int32_t capacity = g_abqOrient.capacity;
    g_abqOrient = AbqOrientModule{};
    g_abqOrient.capacity = capacity;
}

void Abq_LimitOrientationStore(int32_t entries) { g_abqOrient.capacity = entries < 0 ? DEFAULT_CAPACITY : entries; }

const std::vector<AbqBeamEntry>& Abq_BeamEntries() { return g_abqOrient.beams; }
const std::vector<AbqElbowEntry>& Abq_ElbowEntries() { return g_abqOrient.elbows; }

int32_t Abq_PropertyEntryCount(int32_t propertyId)
{
    const auto it = g_abqOrient.perProperty.find(propertyId);
    return it == g_abqOrient.perProperty.end() ? 0 : static_cast<int32_t>(it->second.size());
}

bool Abq_PropertyEntry(int32_t propertyId, int32_t number, double axis[3], double* offset, bool* offsetForm)
{
    const auto it = g_abqOrient.perProperty.find(propertyId);
    if (it == g_abqOrient.perProperty.end() || number < 1 || number > static_cast<int32_t>(it->second.size()))
        return false;
    const PlanarEntry& e = it->second[static_cast<size_t>(number - 1)];
    for (int k = 0; k < 3; ++k) axis[k] = e.axis[k];
    *offset = e.offset;
    *offsetForm = e.marker == OFFSET_MARKER;
    return true;
}

bool Abq_PropertyEntryAxes(int32_t propertyId, int32_t number, double first[3], double second[3])
{
    const auto it = g_abqOrient.perProperty.find(propertyId);
    if (it == g_abqOrient.perProperty.end() || number < 1 || number > static_cast<int32_t>(it->second.size()))
        return false;
    const PlanarEntry& e = it->second[static_cast<size_t>(number - 1)];
    for (int k = 0; k < 3; ++k) {
        first[k] = e.axis[k];
        second[k] = e.second[k];
    }
    return e.marker != OFFSET_MARKER;
}

void Abq_WriteCsysOrientation(int32_t csysId)
{
    for (int32_t c : g_abqOrient.csysWritten)
        if (c == csysId) return;
    const int32_t kind = Csys_Type(csysId);
    double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
    const char* word = "RECTANGULAR";
    if (kind == CSYS_CYL) {
        word = "CYLINDRICAL";
        b[2] = 1.0;
    } else if (kind == CSYS_SPH) {
        word = "SPHERICAL";
        b[0] = 1.0;
        Msg_Print(MSGF_ERROR, MSG_SPHERICAL, Shell_EntityTypeName(DBT_CSYS), static_cast<long>(csysId));
    } else {
        a[0] = 1.0;
        b[1] = 1.0;
    }
    Csys_PointToGlobal(csysId, &a[0], &a[1], &a[2]);
    Csys_PointToGlobal(csysId, &b[0], &b[1], &b[2]);
    if (kind != CSYS_CYL && kind != CSYS_SPH) {
        // Rectangular axes are directions: the converted origin is taken off both points.
        double o[3] = {0, 0, 0};
        Csys_PointToGlobal(csysId, &o[0], &o[1], &o[2]);
        for (int k = 0; k < 3; ++k) {
            a[k] -= o[k];
            b[k] -= o[k];
        }
    }
    OutFile_Printf("*ORIENTATION, NAME=S%s, DEFINITION=COORDINATES, SYSTEM=%s\n", Abq_EntityName(DBT_CSYS, csysId, 0),
                   word);
    OutFile_Printf("%10s,%10s,%10s,%10s,%10s,%10s\n", Txt_FormatReal(a[0], 16, 10), Txt_FormatReal(a[1], 16, 10),
                   Txt_FormatReal(a[2], 16, 10), Txt_FormatReal(b[0], 16, 10), Txt_FormatReal(b[1], 16, 10),
                   Txt_FormatReal(b[2], 16, 10));
    g_abqOrient.csysWritten.push_back(csysId);
}

int32_t Abq_SpringOrientation(int32_t nodeId, int32_t propertyId)
{
    IdOrderRecord r;
    int32_t at = nodeId;
    if (!Db_Read(at, &r, ABQ_ORDER_NODE_CSYS)) return 0;
    const int32_t csys = r.entry;
    if (csys == 0) return 0;
    std::vector<PlanarEntry>& table = g_abqOrient.perProperty[propertyId];
    for (const PlanarEntry& e : table)
        if (std::fabs(e.axis[0] - csys) < 0.5) return csys;
    Abq_WriteCsysOrientation(csys);
    if (!HasRoom()) return 0;
    table.push_back(PlanarEntry{{static_cast<double>(csys), 0, 0}, 0, 0});
    ++g_abqOrient.stored;
    return csys;
}

bool Abq_PlanarAxes(const ElementRecord* e, int32_t elementId, double angle, double first[3], double second[3])
{
    (void)elementId;
    double n1[3], n2[3], n3[3];
    if (!ReadNodePosition(e->node[0], n1) || !ReadNodePosition(e->node[1], n2) || !ReadNodePosition(e->node[2], n3))
        return false;
    double d2[3], d3[3], n[3];
    Sub(n2, n1, d2);
    Sub(n3, n1, d3);
    Vec_Cross(d2, d3, &n[0], &n[1], &n[2]);
    if (std::fabs(angle) > 1e-15) {
        double turned[3];
        Vec_RotateAboutAxis(angle, n1, n, n2, &turned[0], &turned[1], &turned[2]);
        for (int k = 0; k < 3; ++k) n2[k] = turned[k];
    }
    Sub(n2, n1, first);
    Vec_Cross(n, first, &second[0], &second[1], &second[2]);
    Normalize(first);
    Normalize(second);
    return Vec_Length(first[0], first[1], first[2]) > 0.5 && Vec_Length(second[0], second[1], second[2]) > 0.5;
}

int32_t Abq_FindOrAddOrientation(int32_t propertyId, const double axis[3], double offset, int32_t elemType,
                                 bool offsetForm)
{
    std::vector<PlanarEntry>& table = g_abqOrient.perProperty[propertyId];
    for (size_t k = 0; k < table.size(); ++k) {
        const PlanarEntry& e = table[k];
        const int32_t number = static_cast<int32_t>(k + 1);
        if (offsetForm) {
            if (e.marker == OFFSET_MARKER && std::fabs(e.offset - offset) <= 1e-8) return -number;
        } else if (e.marker != OFFSET_MARKER && Near(e.axis, axis, 0.001) &&
                   (!IsPlateOrLaminate(elemType) || std::fabs(e.offset - offset) <= 1e-8)) {
            return -number;
        }
    }
    if (!HasRoom()) return ABQ_ORIENT_NOT_STORED;
    PlanarEntry added{{axis[0], axis[1], axis[2]}, offset, offsetForm ? OFFSET_MARKER : 0.0, {0.0, 1.0, 0.0}};
    table.push_back(added);
    ++g_abqOrient.stored;
    const int32_t number = static_cast<int32_t>(table.size());
    return offsetForm ? -number : number;
}

bool Abq_LaminateNeedsOwnAxes(const ElementRecord* e, int32_t elementId)
{
    if (e->materialAngleSet || (e->elemType != ELEM_LAMINATE && e->elemType != ELEM_LAMINATE_PARABOLIC)) return false;
    PropertyRecord p;
    int32_t key = e->property;
    if (e->property < 1 || !Db_Read(key, &p)) return false;
    bool directed = false;  // a ply whose stiffness has a direction
    for (int32_t k = 0; k <= PROP_LAST_PLY && !directed; ++k) {
        PropPly ply;
        MaterialRecord m;
        if (!Prop_Ply(p, k, &ply)) continue;
        int32_t at = ply.material;
        directed = ply.material > 0 && Db_Read(at, &m) && m.matlType != MATL_ISOTROPIC;
    }
    if (!directed) return false;
    double first[3], second[3];
    if (!Abq_PlanarAxes(e, elementId, 0.0, first, second)) return false;
    const double x[3] = {1.0, 0.0, 0.0}, y[3] = {0.0, 1.0, 0.0};
    return !Near(first, x, 1e-6) || !Near(second, y, 1e-6);
}

int32_t Abq_PlanarOrientation(const ElementRecord* e, int32_t elementId, bool offsetForm)
{
    if (!IsPlanarOrientType(e->elemType)) return 0;
    const double angle = e->materialAngleSet ? e->orient[0] : 0.0;
    double first[3], second[3];
    if (!Abq_PlanarAxes(e, elementId, angle, first, second)) return 0;
    const int32_t found = Abq_FindOrAddOrientation(e->property, first, e->offsetA[0], e->elemType, offsetForm);
    if (found == ABQ_ORIENT_NOT_STORED) {
        Msg_Print(MSGF_ERROR, MSG_NOT_STORED, static_cast<long>(elementId));
        return 0;
    }
    if (found < 0) return -found;
    for (int k = 0; k < 3; ++k)
        g_abqOrient.perProperty[e->property][static_cast<size_t>(found - 1)].second[k] = second[k];
    OutFile_Printf("*ORIENTATION, NAME=O%s_%s, DEFINITION=COORDINATES, SYSTEM=RECTANGULAR\n",
                   Abq_EntityName(DBT_PROPERTY, e->property, 0), Abq_EntityName(0, found, 1));
    OutFile_Printf("%10s,%10s,%10s,%10s,%10s,%10s\n 3, 0.0\n", Txt_FormatReal(first[0], 16, 10),
                   Txt_FormatReal(first[1], 16, 10), Txt_FormatReal(first[2], 16, 10),
                   Txt_FormatReal(second[0], 16, 10), Txt_FormatReal(second[1], 16, 10),
                   Txt_FormatReal(second[2], 16, 10));
    return found;
}

bool Abq_BeamAxes(const ElementRecord* e, double x[3], double y[3], double z[3])
{
    double n1[3], n2[3], v[3];
    if (!ReadNodePosition(e->node[0], n1) || !ReadNodePosition(e->node[1], n2)) return false;
    Sub(n2, n1, x);
    if (e->orientNode != 0) {
        double o[3];
        if (!ReadNodePosition(e->orientNode, o)) return false;
        Sub(o, n1, v);
    } else {
        for (int k = 0; k < 3; ++k) v[k] = e->orient[k];
    }
    Vec_Cross(x, v, &z[0], &z[1], &z[2]);
    Vec_Cross(z, x, &y[0], &y[1], &y[2]);
    Normalize(x);
    Normalize(y);
    Normalize(z);
    // A reference vector along the beam (or none) leaves no plane to orient the section in.
    return Vec_Length(x[0], x[1], x[2]) > 0.5 && Vec_Length(y[0], y[1], y[2]) > 0.5;
}

int32_t Abq_BeamOrientation(int32_t elementId, const ElementRecord* e)
{
    AbqWriteOptions* o = ActiveWriterOptions;
    double x[3], y[3] = {0, 0, 0}, z[3];
    double offY = 0.0, offZ = 0.0;
    if (Abq_BeamAxes(e, x, y, z)) {
        if (!Near(e->offsetA, e->offsetB, 1e-15))
            Msg_Print(MSGF_ERROR, MSG_SECOND_END_OFFSETS, Shell_EntityTypeName(DBT_ELEMENT),
                      static_cast<long>(elementId));
        const bool offset = e->offsetA[0] != 0.0 || e->offsetA[1] != 0.0 || e->offsetA[2] != 0.0;
        if (offset) {
            if (o->explicitDeck) {
                Msg_Print(MSGF_ERROR, MSG_SKIP_OFFSETS, static_cast<long>(elementId));
            } else {
                offY = Vec_Dot(e->offsetA, y);
                offZ = Vec_Dot(e->offsetA, z);
                if (std::fabs(Vec_Dot(e->offsetA, x)) > 1e-8)
                    Msg_Print(MSGF_ERROR, MSG_AXIAL_OFFSETS, Shell_EntityTypeName(DBT_ELEMENT),
                              static_cast<long>(elementId));
            }
        }
    } else {
        y[0] = y[1] = y[2] = 0.0;
    }
    for (const AbqBeamEntry& b : g_abqOrient.beams)
        if (b.property == e->property && std::fabs(b.offsetY - offY) <= 1e-15 && std::fabs(b.offsetZ - offZ) <= 1e-15 &&
            Near(b.y, y, 1e-8))
            return b.number;
    const int32_t number = static_cast<int32_t>(g_abqOrient.beams.size()) + 1;
    if (!HasRoom()) {
        o->keepGoing = 0;
        return number;
    }
    g_abqOrient.beams.push_back(AbqBeamEntry{number, e->property, offY, offZ, {y[0], y[1], y[2]}});
    ++g_abqOrient.stored;
    o->keepGoing = 1;
    return number;
}

int32_t Abq_PipeOrientation(const ElementRecord* e)
{
    double n1[3], n2[3], d[3];
    if (!ReadNodePosition(e->node[0], n1) || !ReadNodePosition(e->node[1], n2)) return 0;
    Sub(n2, n1, d);
    Normalize(d);
    if (std::fabs(d[0]) < 0.2 && std::fabs(d[1]) < 0.2) {
        IdList_Add(DBT_ID_BITS, ABQ_SET_PIPE_ALONG_Z, e->property);
        return 1;
    }
    return 0;
}

int32_t Abq_ElbowOrientation(int32_t elementId, const ElementRecord* e)
{
    (void)elementId;
    AbqWriteOptions* o = ActiveWriterOptions;
    double point[3] = {0, 0, 0};
    PropertyRecord p;
    double n1[3], n2[3];
    if (Db_Read(e->property, &p) && ReadNodePosition(e->node[0], n1) && ReadNodePosition(e->node[1], n2)) {
        const double r = p.value[17];
        double chord[3];
        Sub(n2, n1, chord);
        const double l = Vec_Length(chord[0], chord[1], chord[2]);
        double third[3] = {0, 0, 0};
        bool plane = false;
        if (e->orientNode != 0) {
            double on[3];
            if (ReadNodePosition(e->orientNode, on)) {
                Sub(on, n1, third);
                plane = true;
            }
        } else {
            for (int k = 0; k < 3; ++k) third[k] = e->orient[k];
            plane = true;
        }
        double normal[3] = {0, 0, 0};
        if (plane) Vec_Cross(chord, third, &normal[0], &normal[1], &normal[2]);
        if (plane && 2.0 * r > l && l > 1e-15 && Vec_Length(normal[0], normal[1], normal[2]) > 1e-15) {
            const double h = std::asin(l / (2.0 * r));
            const double t = r * std::tan(h);
            double m[3];
            for (int k = 0; k < 3; ++k) m[k] = n1[k] + t * chord[k] / l;
            Vec_RotateAboutAxis(h * VEC_RAD_TO_DEG, n1, normal, m, &point[0], &point[1], &point[2]);
        }
    }
    for (const AbqElbowEntry& b : g_abqOrient.elbows)
        if (b.property == e->property && Near(b.point, point, 1e-15)) return b.number;
    const int32_t number = static_cast<int32_t>(g_abqOrient.elbows.size()) + 1;
    if (!HasRoom()) {
        o->keepGoing = 0;
        return number;
    }
    g_abqOrient.elbows.push_back(AbqElbowEntry{number, e->property, {point[0], point[1], point[2]}});
    ++g_abqOrient.stored;
    o->keepGoing = 1;
    return number;
}
