// Completion of the model data once they are read: every property takes the type of its elements
// and the coordinate system of its orientation; elements take beam and gap orientation vectors,
// plate offsets, laminate types, material angles and ply angles from their sections.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "entities/csys/csys_store.h"
#include "entities/elements/elem_orientation.h"
#include "entities/sections/sect_shapes.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "interfaces/abaqus/abq_read_internal.h"

namespace {

bool ReadNode(int32_t id, double p[3])
{
    NodeRecord n;
    int32_t key = id;
    if (id < 1 || !Db_Read(key, &n)) return false;
    p[0] = n.x, p[1] = n.y, p[2] = n.z;
    return true;
}

int32_t LastUsed(int32_t type)
{
    const int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    return Id_IsNone(id) ? 0 : id;
}

bool Planar(int32_t type)
{
    return (type >= ELEM_SHEAR && type <= ELEM_AXISYMMETRIC_PARABOLIC) || type == ELEM_PLOT_PLANAR;
}

}  // namespace

// The material angle of a planar element from an orientation (the model's direction setting is
// set for the call and restored after it).
bool Abq_PlanarMaterialAngle(ElementRecord* e, int32_t elemId, const AbqOrientation& o)
{
    double a[3] = {o.a[0], o.a[1], o.a[2]}, b[3] = {o.b[0], o.b[1], o.b[2]}, c[3] = {0, 0, 0};
    if (o.definition == 1) {
        ReadNode(static_cast<int32_t>(std::lround(o.a[0])), a);
        ReadNode(static_cast<int32_t>(std::lround(o.a[1])), b);
    } else if (o.definition == 2) {
        const int32_t la = static_cast<int32_t>(std::lround(o.a[0])), lb = static_cast<int32_t>(std::lround(o.a[1]));
        if (la == 2 && lb == 3 && o.axis != 2) {
            e->materialAngleSet = 1;
            if (o.axis == 3) e->orient[0] = o.angle;
            return true;
        }
        if (la < 1 || la > ELEM_NODE_SLOTS || lb < 1 || lb > ELEM_NODE_SLOTS) return false;
        ReadNode(e->node[lb - 1], b);
        ReadNode(e->node[la - 1], a);
        std::memcpy(c, a, sizeof c);
    }
    double d[3], axis2[3], axis3[3];
    if (o.system == 1 || o.system == 2) {
        Msg_Print(MSGF_ERROR, ABQ_MSG_PLANAR_CSYS, o.system == 1 ? "Cylindrical" : "Spherical", 1L * elemId);
        return false;
    }
    const double bc[3] = {b[0] - c[0], b[1] - c[1], b[2] - c[2]};
    if (o.system == 0) {
        // The point a lies on the local 1-axis: that axis is the material direction, as for the
        // Z-rectangular system below (local 2 and 3 are the axes of the additional rotation).
        const double u[3] = {a[0] - c[0], a[1] - c[1], a[2] - c[2]};
        double n[3];
        Vec_Cross(u, bc, &n[0], &n[1], &n[2]);
        std::memcpy(d, u, sizeof d);
        Vec_Cross(n, u, &axis2[0], &axis2[1], &axis2[2]);
        std::memcpy(axis3, n, sizeof axis3);
    } else {
        for (int32_t k = 0; k < 3; ++k) d[k] = a[k] - c[k];
        double w[3];
        Vec_Cross(d, bc, &w[0], &w[1], &w[2]);
        Vec_Cross(w, d, &axis2[0], &axis2[1], &axis2[2]);
        std::memcpy(axis3, w, sizeof axis3);
    }
    if (o.axis > 1 && std::fabs(o.angle) > 0.0001) {
        const double point[3] = {c[0] + d[0], c[1] + d[1], c[2] + d[2]};
        double t[3];
        Vec_RotateAboutAxis(o.angle, c, o.axis == 2 ? axis2 : axis3, point, &t[0], &t[1], &t[2]);
        for (int32_t k = 0; k < 3; ++k) d[k] = t[k] - c[k];
        if (o.axis == 2) {
            const double tip[3] = {c[0] + axis3[0], c[1] + axis3[1], c[2] + axis3[2]};
            Vec_RotateAboutAxis(o.angle, c, axis2, tip, &t[0], &t[1], &t[2]);
            for (int32_t k = 0; k < 3; ++k) axis3[k] = t[k] - c[k];
        }
    }
    // An axis 1 along the shell normal projects to nothing: the shell then takes axis 3.
    double p0[3], p1[3], p2[3];
    if (ReadNode(e->node[0], p0) && ReadNode(e->node[1], p1) && ReadNode(e->node[2], p2)) {
        const double e1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
        const double e2[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
        double n[3];
        Vec_Cross(e1, e2, &n[0], &n[1], &n[2]);
        const double ln = Vec_Length(n[0], n[1], n[2]), ld = Vec_Length(d[0], d[1], d[2]);
        if (ln > 0.0 && ld > 0.0 && std::fabs(Vec_Dot(n, d)) > ln * ld * std::cos(ABQ_ALONG_NORMAL_DEG * M_PI / 180.0))
            std::memcpy(d, axis3, sizeof d);
    }
    MaterialOrientationSetting saved;
    Elem_GetOrientationSetting(&saved);
    MaterialOrientationSetting s = saved;
    s.mode = ORIENT_VECTOR;
    std::memcpy(s.vector, d, sizeof s.vector);
    Elem_SetOrientationSetting(s);
    const bool ok = Elem_MaterialOrientation(elemId, e, false);
    Elem_SetOrientationSetting(saved);
    return ok;
}

namespace {

void CompleteLaminate(ElementRecord* e, int32_t elemId, int32_t* nextProperty)
{
    AbqInputReader* r = Abq_Reader();
    PropertyRecord p;
    int32_t key = e->property;
    if (e->property < 1 || !Db_Read(key, &p)) return;
    PropertyRecord copy = p;
    bool marksReplaced = false, differs = false;
    const double own = e->orient[0];
    const uint8_t ownSet = e->materialAngleSet;
    for (auto it = r->plyOrientation.lower_bound({e->property, 0});
         it != r->plyOrientation.end() && it->first.first == e->property; ++it) {
        const int32_t k = it->first.second;
        const auto o = r->orientations.find(it->second);
        if (o == r->orientations.end() || 9 + 2 * k >= PROP_VALUES) continue;
        if (!Abq_PlanarMaterialAngle(e, elemId, o->second)) continue;
        const double diff = e->orient[0] - own;
        if (p.value[9 + 2 * k] > 361.0) {
            p.value[9 + 2 * k] = diff;
            copy.value[9 + 2 * k] = diff;
            marksReplaced = true;
        } else if (std::fabs(p.value[9 + 2 * k] - diff) > 0.001) {
            copy.value[9 + 2 * k] = diff;
            differs = true;
        }
    }
    e->orient[0] = own;
    e->materialAngleSet = ownSet;
    if (marksReplaced) {
        Db_Write(key, &p);
    } else if (differs) {
        int32_t id = Db_NextId(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, *nextProperty, 1);
        if (!Id_IsNone(id) && Db_Write(id, &copy)) {
            e->property = id;
            *nextProperty = id + 1;
            ++r->propertyCount;
        }
    }
    if (r->nodalThicknessUsed && r->nodalThicknessProps.count(key))
        Msg_Print(MSGF_ERROR, ABQ_MSG_LAMINATE_NODAL, 1L * elemId, 1L * key);
}

}  // namespace

namespace {

// A laminate of a composite section that names no orientation lies along the deck's default shell
// axes: global X projected onto the shell, or global Z where X lies along its normal.
// Where those are not the element's own (its first edge and normal), the element takes the angle
// to them (CalculiX takes the same axes).
void DefaultLaminateAxes(ElementRecord* e, int32_t elemId)
{
    if (!Abq_LaminateNeedsOwnAxes(e, elemId)) return;
    double first[3], second[3], n[3];
    if (!Abq_PlanarAxes(e, elemId, 0.0, first, second)) return;
    Vec_Cross(first, second, &n[0], &n[1], &n[2]);
    MaterialOrientationSetting saved;
    Elem_GetOrientationSetting(&saved);
    MaterialOrientationSetting s = saved;
    s.mode = ORIENT_VECTOR;
    const bool alongX = std::fabs(n[0]) > std::cos(ABQ_ALONG_NORMAL_DEG * M_PI / 180.0);
    s.vector[0] = alongX ? 0.0 : 1.0, s.vector[1] = 0.0, s.vector[2] = alongX ? 1.0 : 0.0;
    Elem_SetOrientationSetting(s);
    Elem_MaterialOrientation(elemId, e, false);
    Elem_SetOrientationSetting(saved);
}

}  // namespace

int32_t Abq_OrientationCsys(int32_t orientation, int32_t system, int32_t definition, int32_t axis, double angle)
{
    AbqInputReader* r = Abq_Reader();
    const auto found = r->orientations.find(orientation);
    if (found == r->orientations.end()) return 0;
    const AbqOrientation& o = found->second;
    CsysRecord c;
    Ent_InitRecord(DBT_CSYS, &c);
    c.kind = static_cast<uint8_t>(system == 3 ? CSYS_RECT : (system < 0 || system > 2 ? 0 : system));
    double a[3] = {o.a[0], o.a[1], o.a[2]}, b[3] = {o.b[0], o.b[1], o.b[2]};
    if (definition == 1) {
        ReadNode(static_cast<int32_t>(std::lround(o.a[0])), a);
        ReadNode(static_cast<int32_t>(std::lround(o.a[1])), b);
    } else if (definition == 2) {
        Msg_Print(MSGF_ERROR, ABQ_MSG_SPHERICAL_DOFS);
        return 0;
    }
    double p[9] = {0, 0, 0};
    int32_t method = 1;
    for (int32_t k = 0; k < 3; ++k) {
        if (system == 1 || system == 2) p[3 + k] = b[k] - a[k];
        else p[3 + k] = a[k];
        p[6 + k] = system == 2 ? a[k] : b[k];
    }
    if (system == 1 || system == 3) method = 3;
    Abq_DefineCsys(method, p, &c);
    if (std::fabs(angle) > 0.0001 && axis > 0) {
        double add[3][3], base[3][3], product[3][3];
        Vec_RotationFromAngles(axis == 1 ? angle : 0.0, axis == 2 ? angle : 0.0, axis == 3 ? angle : 0.0, add);
        Vec_RotationFromAngles(c.angles[0], c.angles[1], c.angles[2], base);
        Vec_MatMul3(add, base, false, false, product);
        Vec_AnglesFromRotation(product, &c.angles[0], &c.angles[1], &c.angles[2]);
    }
    const double originLength =
        std::sqrt(c.origin[0] * c.origin[0] + c.origin[1] * c.origin[1] + c.origin[2] * c.origin[2]);
    const double angleLength =
        std::sqrt(c.angles[0] * c.angles[0] + c.angles[1] * c.angles[1] + c.angles[2] * c.angles[2]);
    int32_t id;
    if (originLength < 1e-15 && angleLength < 1e-15) {
        id = c.kind;
    } else {
        id = r->nextCsysId < CSYS_FIRST_USER ? CSYS_FIRST_USER : r->nextCsysId;
        int32_t key = id;
        if (!Db_Write(key, &c)) {
            r->goOn = 0;
            return 0;
        }
        r->nextCsysId = id + 1;
        ++r->csysCount;
    }
    r->orientationCsys[orientation] = id;
    return id;
}

namespace {

// A section names an element set, which *ELEMENT, ELSET= and *ELSET (with names of other sets in
// its data) may have filled alike: every member takes the section's property, the later section of
// the deck where two name one element. The property of an *ELEMENT's own set is then left to those
// of its elements no section reached.
// Element kinds whose values come from a section (a shell, membrane, solid or beam section).
bool SectionNeeded(int32_t elemType)
{
    switch (elemType) {
    case ELEM_PLATE:
    case ELEM_PLATE_PARABOLIC:
    case ELEM_MEMBRANE:
    case ELEM_MEMBRANE_PARABOLIC:
    case ELEM_SOLID:
    case ELEM_SOLID_PARABOLIC:
    case ELEM_BEAM:
    case ELEM_BAR:
    case ELEM_ROD: return true;
    default: return false;
    }
}

void AssignSectionSets()
{
    AbqInputReader* r = Abq_Reader();
    std::map<int32_t, int32_t> take;  // element -> property
    std::set<int32_t> twice;
    for (const auto& [property, name] : r->sectionSets) {
        if (!Db_RecordExists(DBT_PROPERTY, SET_MAIN, property)) continue;  // the section made none
        std::vector<int32_t> ids;
        if (!Abq_SetMembers(ABQ_NAMES_ELSET, name.c_str(), &ids) || ids.empty()) {
            Abq_PrintError("The Section of Property %ld Names the Element Set %s, Which Holds No Element.",
                           1L * property, name.c_str());
            continue;
        }
        for (const int32_t id : ids) {
            auto [at, added] = take.emplace(id, property);
            if (!added && at->second != property) {
                twice.insert(id);
                at->second = property;
            }
        }
    }
    long moved = 0;
    for (const auto& [id, property] : take) {
        ElementRecord e;
        if (!Abq_ReadElementRecord(id, &e) || e.property == property) continue;
        e.property = property;
        int32_t key = id;
        if (!Db_Write(key, &e)) {
            r->goOn = 0;
            return;
        }
        ++moved;
    }
    if (!twice.empty())
        Abq_PrintError("%ld Element(s) in the Element Sets of Two Sections, from Element %ld: Each Takes the "
                       "Later Section of the Deck",
                       static_cast<long>(twice.size()), 1L * *twice.begin());
    if (moved == 0) return;
    // The types of the properties by the elements they now have.
    r->propertyElemType.clear();
    std::vector<int32_t> read = r->elementsRead;
    std::sort(read.begin(), read.end());
    read.erase(std::unique(read.begin(), read.end()), read.end());
    for (const int32_t id : read) {
        ElementRecord e;
        if (Abq_ReadElementRecord(id, &e)) r->propertyElemType[e.property] = e.elemType;
    }
}

}  // namespace

void Abq_CompleteProperties()
{
    AbqInputReader* r = Abq_Reader();
    AssignSectionSets();
    std::set<int32_t> sectionless;  // properties made for element sets no section names
    for (const auto& [id, elemType] : r->propertyElemType) {
        PropertyRecord p;
        int32_t key = id;
        if (id < 1) continue;
        if (!Db_Read(key, &p)) {
            // An element set that no section names: its elements keep a property of their type,
            // titled after the set, instead of referring to none.
            Ent_InitRecord(DBT_PROPERTY, &p);
            p.propType = elemType;
            for (const AbqName& n : r->names[ABQ_NAMES_SECTION_ELSET])
                if (n.id == id) {
                    std::snprintf(p.title, sizeof p.title, "%.25s", n.name);
                    break;
                }
            Abq_WriteProperty(id, &p);
            if (SectionNeeded(elemType)) sectionless.insert(id);
            continue;
        }
        bool changed = false;
        if (p.propType != elemType) {
            const bool laminate = p.propType == ELEM_LAMINATE || p.propType == ELEM_LAMINATE_PARABOLIC;
            if (laminate && (elemType == ELEM_PLATE || elemType == ELEM_PLATE_PARABOLIC)) {
                r->laminatesOnPlates.insert(id);
            } else if (p.propType == ELEM_TUBE && (elemType == ELEM_BEAM || elemType == ELEM_BAR)) {
                // A pipe section on beams: a hollow circle of the pipe's radius and wall, whose
                // section values are computed with the other standard shapes.
                const double outer = p.value[0], inner = p.value[1];
                p.propType = elemType;
                p.optionB = SHAPE_CIRC_TUBE;
                p.value[0] = p.value[1] = 0.0;
                p.value[SECT_V_DIM] = outer / 2.0;
                p.value[SECT_V_DIM + 5] = (outer - inner) / 2.0;
                r->standardBeams.insert(id);
                changed = true;
            } else {
                p.propType = elemType;
                changed = true;
            }
        }
        const int32_t t = p.propType;
        const auto so = r->sectionOrientation.find(id);
        if ((t == ELEM_DOF_SPRING || t == ELEM_SOLID || t == ELEM_SOLID_PARABOLIC || t == ELEM_MASS) &&
            so != r->sectionOrientation.end() && r->orientations.count(so->second)) {
            int32_t csys;
            const auto made = r->orientationCsys.find(so->second);
            if (made != r->orientationCsys.end()) {
                csys = made->second;
            } else {
                const AbqOrientation& o = r->orientations[so->second];
                csys = Abq_OrientationCsys(so->second, o.system, o.definition, o.axis, o.angle);
            }
            if (t != ELEM_DOF_SPRING && p.csys != csys) {
                p.csys = csys;
                changed = true;
            }
        }
        if (changed) Db_Write(key, &p);
    }
    // Elements whose section never came (its keyword line lost, or left out) in a deck of sections
    // or materials have a property of no values and no material: a dangling reference, named once
    // with the count of such elements.
    // A deck of a mesh alone (no section, no material) leaves nothing out.
    if (!sectionless.empty() && (!r->sectionSets.empty() || !r->names[ABQ_NAMES_MATERIAL].empty())) {
        long elements = 0;
        for (const int32_t id : r->elementsRead) {
            ElementRecord e;
            if (Abq_ReadElementRecord(id, &e) && sectionless.count(e.property)) ++elements;
        }
        if (elements > 0)
            Abq_PrintError("%ld Element(s) in %ld Element Set(s) No Section Names: their Properties Have No Values "
                           "and No Material.",
                           elements, static_cast<long>(sectionless.size()));
    }
    // A material that sections name but no *MATERIAL defines: an empty material of that name,
    // so that no property refers to a material that does not exist.
    for (const AbqName& n : r->names[ABQ_NAMES_MATERIAL]) {
        if (n.id < 1 || Db_RecordExists(DBT_MATERIAL, SET_MAIN, n.id)) continue;
        MaterialRecord m;
        Ent_InitRecord(DBT_MATERIAL, &m);
        std::snprintf(m.title, sizeof m.title, "%.25s", n.name);
        int32_t key = n.id;
        if (Db_Write(key, &m)) {
            ++r->materialCount;
            // The material's values never came (a deck cut short, a material left out): a loss.
            Msg_Print(MSGF_ERROR | MSGF_LOSS, ABQ_MSG_EMPTY_MATERIAL, n.name);
        }
    }
    r->nextPropertyId = LastUsed(DBT_PROPERTY) + 1;
}

void Abq_CompleteElements()
{
    AbqInputReader* r = Abq_Reader();
    int32_t nextProperty = LastUsed(DBT_PROPERTY) + 1;
    std::sort(r->elementsRead.begin(), r->elementsRead.end());
    r->elementsRead.erase(std::unique(r->elementsRead.begin(), r->elementsRead.end()), r->elementsRead.end());
    for (const int32_t id : r->elementsRead) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        const ElementRecord before = e;
        const auto sd = r->sectionData.find(e.property);
        const int32_t type = e.elemType;
        if (type == ELEM_BAR || type == ELEM_BEAM) {
            if (sd != r->sectionData.end()) {
                const auto& d = sd->second;
                if (e.orientNode == 0) e.orient[0] = d[0], e.orient[1] = d[1], e.orient[2] = d[2];
                if (std::fabs(d[4]) > 1e-15 || std::fabs(d[5]) > 1e-15) {
                    if (!Db_Write(key, &e)) {
                        r->goOn = 0;
                        continue;
                    }
                    const double v[3] = {d[3], d[4], d[5]};
                    double g[3];
                    if (Csys_LineElemToGlobal(v, id, g))
                        for (int32_t k = 0; k < 3; ++k) e.offsetA[k] = e.offsetB[k] = g[k];
                }
            }
        } else if (type == ELEM_GAP || type == ELEM_CURVED_TUBE) {
            double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0};
            const bool n1 = ReadNode(e.node[0], p1), n2 = ReadNode(e.node[1], p2);
            double ax[3] = {0, 0, 0};
            if (n1 && n2) ax[0] = p2[0] - p1[0], ax[1] = p2[1] - p1[1], ax[2] = p2[2] - p1[2];
            double dir[3] = {0, 0, 0};
            if (sd != r->sectionData.end()) {
                for (int32_t k = 0; k < 3; ++k) dir[k] = sd->second[k];
                if (type == ELEM_CURVED_TUBE)
                    for (int32_t k = 0; k < 3; ++k) dir[k] -= p1[k];
            }
            Vec_Normalize(&ax[0], &ax[1], &ax[2], true);
            Vec_Normalize(&dir[0], &dir[1], &dir[2], true);
            const double axLen = std::sqrt(ax[0] * ax[0] + ax[1] * ax[1] + ax[2] * ax[2]);
            const double dirLen = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
            double out[3] = {dir[0], dir[1], dir[2]};
            if (dirLen <= 1e-15) out[0] = 0, out[1] = 0, out[2] = 1;
            if (axLen > 1e-15) {
                const double dot = ax[0] * out[0] + ax[1] * out[1] + ax[2] * out[2];
                if (std::fabs(dot) > 0.99999999) {
                    out[0] = 0;
                    out[1] = std::fabs(ax[2]) > 0.99999999 ? 1 : 0;
                    out[2] = std::fabs(ax[2]) > 0.99999999 ? 0 : 1;
                }
            }
            for (int32_t k = 0; k < 3; ++k) e.orient[k] = out[k];
        } else if (Planar(type)) {
            if (r->laminatesOnPlates.count(e.property)) e.elemType = ELEM_LAMINATE;
            if (sd != r->sectionData.end()) e.offsetA[0] = sd->second[4];
            const auto so = r->sectionOrientation.find(e.property);
            if (so != r->sectionOrientation.end()) {
                const auto o = r->orientations.find(so->second);
                if (o != r->orientations.end()) Abq_PlanarMaterialAngle(&e, id, o->second);
            } else {
                DefaultLaminateAxes(&e, id);
            }
            if (e.elemType == ELEM_LAMINATE || e.elemType == ELEM_LAMINATE_PARABOLIC)
                CompleteLaminate(&e, id, &nextProperty);
            else if (r->nodalThicknessUsed && r->nodalThicknessProps.count(e.property))
                r->nodalThicknessElements.insert(id);
        } else if (type == ELEM_DOF_SPRING) {
            const auto so = r->sectionOrientation.find(e.property);
            const auto made =
                so == r->sectionOrientation.end() ? r->orientationCsys.end() : r->orientationCsys.find(so->second);
            if (made != r->orientationCsys.end())
                for (int32_t k = 0; k < 2; ++k) {
                    NodeRecord n;
                    int32_t nk = e.node[k];
                    if (nk > 0 && Db_Read(nk, &n) && n.outCsys != made->second) {
                        n.outCsys = made->second;
                        Db_Write(nk, &n);
                    }
                }
        }
        if (std::memcmp(&before, &e, sizeof e) != 0) Db_Write(key, &e);
    }
    r->nextElementId = LastUsed(DBT_ELEMENT) + 1;
}
