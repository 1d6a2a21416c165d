// Section output of the ABAQUS deck: one section keyword per property and orientation that the
// element writer used (solid, shell, membrane, beam, pipe, elbow, spring, gap and mass sections),
// and the *NODAL THICKNESS block of plates with corner thicknesses.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <array>
#include <map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "entities/materials/matl_constants.h"
#include "entities/properties/prop_store.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "interfaces/abaqus/abq_messages.h"
#include "interfaces/interfaces_messages.h"
#include "loads/functions/func_tables.h"

namespace {

constexpr int32_t MSG_TAPERED = 10248;
constexpr int32_t MSG_COMBINED_SPRING = 10142;
constexpr int32_t MSG_DAMPING = 10355;
constexpr int32_t MSG_BEAM_2D_OFFSETS = 10912;
constexpr int32_t MSG_BEAM_2D_ORIENTATION = 10917;
constexpr int32_t MSG_NODE_THICKNESS = 13560;

// Corner thicknesses pass from one writer to the other through this state: PlateSections stores a
// property whose corners differ, and Abq_WriteNodalThickness looks up each plate element's
// property. A property not in the map is treated as one thickness throughout and gives no nodal
// lines.
struct AbqSectionsModule {
    std::map<int32_t, std::array<double, 4>> cornerThickness;  // plate property -> its four corners
};
AbqSectionsModule g_abqSections;

// An id of 0 or less fails before the database is asked and leaves the record as the caller set it
// up. A caller that ignores the result must therefore pass a zeroed record, as
// Abq_WriteBeamGeneralSection does.
bool ReadMaterial(int32_t id, MaterialRecord* m)
{
    int32_t at = id;
    return id > 0 && Db_Read(at, m);
}

// A section value as the closest text of ten characters (six digits lost a section's 833.3333).
const char* SectionReal(double v) { return Txt_FormatRealDense(v, 10, 6, false); }

void Warn(int32_t msg, int32_t propertyId)
{
    // The id is widened to long because a variadic call does not convert an argument to the type
    // its format expects.
    Msg_Print(MSGF_ERROR, msg, Shell_EntityTypeName(DBT_PROPERTY), static_cast<long>(propertyId));
}

// No nonstructural mass goes into the deck; a nonzero value only raises the message. The value's
// place differs by property type, so the caller passes it: 1 for laminates, 7 for the other
// callers.
void NonstructuralMass(const PropertyRecord& p, int32_t id, int32_t index)
{
    if (p.value[index] != 0.0) Warn(MSG_NSM_SKIPPED, id);
}

// Tells whether the property needs a section for the plain set P<id>. The oriented sets P<id>_<n>
// come from the numbered entries, and one property can need both, so the section writers make this
// test as well as the loop.
bool Unoriented(int32_t id) { return IdList_Contains(DBT_ID_BITS, ABQ_SET_NO_ORIENT_PROPS, id); }

bool TwoDSection()
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    return o->planarModel || o->axisymmetricModel;
}

// The first section direction: fixed across the plane in a 2-D deck, else the beam's y axis.
void SectionDirection(int32_t propertyId, const double y[3])
{
    if (TwoDSection()) {
        OutFile_Printf("        0,        0,       -1\n");
        // The 2-D line is fixed, so a beam whose y axis is not (0, 0, -1) cannot have its own
        // direction; the line is written all the same and the property is named. For y = (0, 0, 1)
        // the last test gives 2, which is reported.
        if (std::fabs(y[0]) > 1e-15 || std::fabs(y[1]) > 1e-15 || std::fabs(y[2] + 1.0) > 1e-8)
            Msg_Print(MSGF_ERROR, MSG_BEAM_2D_ORIENTATION, static_cast<long>(propertyId));
    } else {
        OutFile_Printf("%10s,%10s,%10s\n", Abq_RealW(y[0], 16, 10), Abq_RealW(y[1], 16, 10), Abq_RealW(y[2], 16, 10));
    }
}

// Finds an entry by its number, not by its place in the list. The pointer goes into the writer's
// list, so it must be used before that list changes; null means no such entry, and the beam
// writers then write nothing.
const AbqBeamEntry* BeamEntry(int32_t number)
{
    for (const AbqBeamEntry& b : Abq_BeamEntries())
        if (b.number == number) return &b;
    return nullptr;
}

// Springs (6) and DOF springs (7): *SPRING with the stiffness or *DASHPOT with the damping.
void SpringLines(const PropertyRecord& p, int32_t id, const char* header, bool dofLine)
{
    const double k = p.value[0], c = p.value[1];
    // Stiffness goes first: with both values given only the *SPRING is written and two messages
    // report the damping. Damping alone becomes a *DASHPOT, and a property with neither writes no
    // lines.
    if (k != 0.0) {
        OutFile_Printf("*SPRING, %s\n", header);
        // The first data line holds the degrees of freedom at the two ends. A spring that acts
        // along its own line has none, but the line must still be there, so a blank one holds its
        // place.
        if (dofLine) OutFile_Printf("%5i,%5i\n", p.optionC, p.optionD);
        else OutFile_Printf(" \n");
        OutFile_Printf("%10s\n", SectionReal(k));
        if (c != 0.0) {
            Warn(MSG_COMBINED_SPRING, id);
            Warn(MSG_DAMPING, id);
        }
    } else if (c != 0.0) {
        OutFile_Printf("*DASHPOT, %s\n", header);
        if (dofLine) OutFile_Printf("%5i,%5i\n", p.optionC, p.optionD);
        else OutFile_Printf(" \n");
        OutFile_Printf("%10s\n", SectionReal(c));
    }
}

// Writes one section for each orientation entry and, where needed, one more for the elements
// without an orientation. All of them repeat the same keyword, material and thickness, so a change
// to one form belongs in the other too.
void PlanarSections(const PropertyRecord& p, int32_t id)
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    // With pre54Format set, membranes go out as *SOLID SECTION like the plane strain and
    // axisymmetric properties.
    const bool membrane = (p.propType == ELEM_MEMBRANE || p.propType == ELEM_MEMBRANE_PARABOLIC) && !o->pre54Format;
    const bool axi = p.propType == ELEM_AXISYMMETRIC || p.propType == ELEM_AXISYMMETRIC_PARABOLIC;
    const char* keyword = membrane ? "MEMBRANE" : "SOLID SECTION";
    const int32_t entries = Abq_PropertyEntryCount(id);
    for (int32_t n = 1; n <= entries; ++n) {
        OutFile_Printf("*%s, ELSET=P%s_%s, ORIENTATION=O%s_%s, MATERIAL=M%s\n", keyword,
                       Abq_EntityName(DBT_PROPERTY, id, 0), Abq_EntityName(0, n, 1),
                       Abq_EntityName(DBT_PROPERTY, id, 2), Abq_EntityName(0, n, 3),
                       Abq_EntityName(DBT_MATERIAL, p.material, 4));
        // An axisymmetric section has no thickness, so its keyword stands without a data line.
        if (!axi) OutFile_Printf("%10s\n", SectionReal(p.value[0]));
    }
    if (Unoriented(id)) {
        OutFile_Printf("*%s, ELSET=P%s, MATERIAL=M%s\n", keyword, Abq_EntityName(DBT_PROPERTY, id, 0),
                       Abq_EntityName(DBT_MATERIAL, p.material, 1));
        if (!axi) OutFile_Printf("%10s\n", SectionReal(p.value[0]));
    }
    if (!axi) NonstructuralMass(p, id, 7);
}

// Writes the shell sections of a homogeneous plate. Besides the deck lines it leaves the corner
// thicknesses in g_abqSections, which Abq_WriteNodalThickness needs later.
void PlateSections(const PropertyRecord& p, int32_t id)
{
    AbqWriteOptions* o = ActiveWriterOptions;
    const double t1 = p.value[0];
    bool nodal = false;
    // A corner left at 0 counts as equal to the first one. Thicknesses 0.5, 0, 0, 0 are therefore
    // uniform, while 0.5, 0, 0.8, 0.5 need nodal values.
    for (int k = 1; k < 4; ++k)
        if (p.value[k] > 1e-15 && std::fabs(p.value[k] - t1) > 1e-8) nodal = true;
    if (nodal) {
        std::array<double, 4> corners{};
        // Blank corners are filled here so that the reader of the map needs no such rule: 0.5, 0,
        // 0.8, 0.5 is stored as 0.5, 0.5, 0.8, 0.5.
        for (int k = 0; k < 4; ++k) corners[static_cast<size_t>(k)] = p.value[k] < 1e-15 ? t1 : p.value[k];
        g_abqSections.cornerThickness[id] = corners;
        o->writeNodalThickness = 1;
    }
    const char* points = Txt_FormatInt(o->integrationPoints);
    char pointsText[TXT_RING_CHARS];
    // The text is used again for each section below, after many other values have been formatted,
    // so it is copied out of the formatter's buffer.
    Txt_CopyBounded(pointsText, points, sizeof pointsText);
    if (Unoriented(id)) {
        OutFile_Printf("*SHELL SECTION, ELSET=P%s, MATERIAL=M%s%s\n%10s,%10s\n", Abq_EntityName(DBT_PROPERTY, id, 0),
                       Abq_EntityName(DBT_MATERIAL, p.material, 1), nodal ? ", NODAL THICKNESS" : "", SectionReal(t1),
                       pointsText);
    }
    const int32_t entries = Abq_PropertyEntryCount(id);
    for (int32_t n = 1; n <= entries; ++n) {
        // The offset starts at 0 and the form at false, so an entry that sets neither gives a
        // section with an orientation and no OFFSET.
        double axis[3], offset = 0.0;
        bool offsetForm = false;
        Abq_PropertyEntry(id, n, axis, &offset, &offsetForm);
        OutFile_Printf("*SHELL SECTION, ELSET=P%s_%s, MATERIAL=M%s", Abq_EntityName(DBT_PROPERTY, id, 0),
                       Abq_EntityName(0, n, 1), Abq_EntityName(DBT_MATERIAL, p.material, 2));
        if (!offsetForm)
            OutFile_Printf(", ORIENTATION=O%s_%s", Abq_EntityName(DBT_PROPERTY, id, 0), Abq_EntityName(0, n, 1));
        if (std::fabs(offset) > 1e-8) {
            // The keyword takes the offset as a fraction of the thickness and with the opposite
            // sign: an offset of 0.25 on a thickness of 0.5 gives -0.5. Without a positive
            // thickness the offset itself is used, which avoids a division by zero.
            const double ratio = t1 > 0.0 ? -offset / t1 : -offset;
            // On the keyword line itself: CalculiX takes a continued line for the data line.
            OutFile_Printf(", OFFSET=%s%s", Txt_FormatReal(ratio, 8, 4), nodal ? ", NODAL THICKNESS" : "");
        } else if (nodal) {
            OutFile_Printf(", NODAL THICKNESS");
        }
        // The line break that ends the keyword line comes only here, after the optional parameters
        // above have been added to it.
        OutFile_Printf("\n%10s,%10s\n", SectionReal(t1), pointsText);
    }
    NonstructuralMass(p, id, 7);
}

// A ply's angle about the section's normal, within -90 to 90 degrees.
double PlyAngle(const PropPly& ply)
{
    double angle = ply.angle;
    // A ply turned by 180 degrees has the same fibre direction, so 135 becomes -45 and -135
    // becomes 45, while 90 and -90 stay. One turn is enough for angles from -270 to 270.
    if (angle > 90.0) angle -= 180.0;
    else if (angle < -90.0) angle += 180.0;
    return angle;
}

// The name of the orientation of ply k of the property's entry (0 the unoriented section), the
// plies numbered from 1.
const char* PlyOrientationName(const PropertyRecord& p, int32_t id, int32_t entry, int32_t k)
{
    // The buffer is shared by all calls, so a result holds only until the next one; use no more
    // than one name in a print call.
    static char name[64];
    // Slots apart from those of the line that names it.
    std::snprintf(name, sizeof name, "L%s_%s_%s", Abq_EntityName(DBT_PROPERTY, id, 3), Abq_EntityName(0, entry, 4),
                  Abq_EntityName(0, k + Prop_PlyShift(p), 5));
    return name;
}

// CalculiX takes a ply's orientation only by name, and a blank one is not the section's axes: each
// ply gets an *ORIENTATION of its own, the section's axes (those of the entry's orientation, the
// global ones for the unoriented section) turned about their normal by the ply's angle.
void PlyOrientations(const PropertyRecord& p, int32_t id, int32_t entry)
{
    double first[3] = {1.0, 0.0, 0.0}, second[3] = {0.0, 1.0, 0.0};
    if (entry > 0 && !Abq_PropertyEntryAxes(id, entry, first, second)) return;
    for (int32_t k = 0; k <= PROP_LAST_PLY; ++k) {
        PropPly ply;
        if (!Prop_Ply(p, k, &ply)) continue;
        OutFile_Printf("*ORIENTATION, NAME=%s, DEFINITION=COORDINATES, SYSTEM=RECTANGULAR\n",
                       PlyOrientationName(p, id, entry, k));
        // The six numbers are a point on the first axis and one in the plane of the first two. The
        // line after them turns these axes about the third direction by the ply's angle.
        OutFile_Printf("%10s,%10s,%10s,%10s,%10s,%10s\n 3, %s\n", Txt_FormatReal(first[0], 16, 10),
                       Txt_FormatReal(first[1], 16, 10), Txt_FormatReal(first[2], 16, 10),
                       Txt_FormatReal(second[0], 16, 10), Txt_FormatReal(second[1], 16, 10),
                       Txt_FormatReal(second[2], 16, 10), SectionReal(PlyAngle(ply)));
    }
}

// Writes the data lines of a composite section, one per ply: thickness, integration points,
// material and orientation. Its loop must pass over the same plies as PlyOrientations with the
// same id and entry, since the names built here refer to the orientations defined there.
void PlyLines(const PropertyRecord& p, int32_t id, int32_t entry)
{
    const char* points = Txt_FormatInt(ActiveWriterOptions->integrationPoints);
    char pointsText[TXT_RING_CHARS];
    Txt_CopyBounded(pointsText, points, sizeof pointsText);
    for (int32_t k = 0; k <= PROP_LAST_PLY; ++k) {
        PropPly ply;
        if (!Prop_Ply(p, k, &ply)) continue;
        char thickness[TXT_RING_CHARS];
        // The thickness is copied before the print call, because the other arguments of that call
        // format texts of their own.
        Txt_CopyBounded(thickness, SectionReal(ply.thickness), sizeof thickness);
        OutFile_Printf("%s, %s, M%s, %s\n", thickness, pointsText, Abq_EntityName(DBT_MATERIAL, ply.material, 0),
                       PlyOrientationName(p, id, entry, k));
    }
}

void LaminateSections(const PropertyRecord& p, int32_t id)
{
    if (Unoriented(id)) {
        // The orientations must come before the section keyword: its ply lines have to follow it
        // directly, and another keyword between them would end the section.
        PlyOrientations(p, id, 0);
        OutFile_Printf("*SHELL SECTION, ELSET=P%s, COMPOSITE\n", Abq_EntityName(DBT_PROPERTY, id, 0));
        PlyLines(p, id, 0);
    }
    const int32_t entries = Abq_PropertyEntryCount(id);
    for (int32_t n = 1; n <= entries; ++n) {
        PlyOrientations(p, id, n);
        OutFile_Printf("*SHELL SECTION, ELSET=P%s_%s, ORIENTATION=O%s_%s, COMPOSITE\n",
                       Abq_EntityName(DBT_PROPERTY, id, 0), Abq_EntityName(0, n, 1),
                       Abq_EntityName(DBT_PROPERTY, id, 2), Abq_EntityName(0, n, 3));
        PlyLines(p, id, n);
    }
    NonstructuralMass(p, id, 1);
    // The plies are written just as the record holds them; a set optionB only brings the message.
    if (p.optionB) Warn(MSG_SYMMETRIC_LAMINATE, id);
}

void DofSpringSections(const PropertyRecord& p, int32_t id)
{
    char header[80];
    if (Unoriented(id)) {
        std::snprintf(header, sizeof header, "ELSET=P%s", Abq_EntityName(DBT_PROPERTY, id, 0));
        SpringLines(p, id, header, true);
    }
    const int32_t entries = Abq_PropertyEntryCount(id);
    for (int32_t n = 1; n <= entries; ++n) {
        double axis[3], offset;
        bool offsetForm;
        if (!Abq_PropertyEntry(id, n, axis, &offset, &offsetForm)) continue;
        // The entry's first axis value holds the number of a coordinate system, stored as a real.
        // Both the element set and the orientation are named by that number and not by n, so 12.0
        // leads to the set and the orientation of system 12.
        const int32_t csys = static_cast<int32_t>(std::lround(axis[0]));
        std::snprintf(header, sizeof header, "ELSET=P%s_%s, ORIENTATION=S%s", Abq_EntityName(DBT_PROPERTY, id, 0),
                      Abq_EntityName(0, csys, 1), Abq_EntityName(DBT_CSYS, csys, 2));
        SpringLines(p, id, header, true);
    }
}

void GapSection(const PropertyRecord& p, int32_t id)
{
    OutFile_Printf("*GAP, ELSET=P%s\n", Abq_EntityName(DBT_PROPERTY, id, 0));
    OutFile_Printf("%10s", SectionReal(p.value[0]));
    double d[3] = {p.value[7], p.value[8], p.value[9]};
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const double stiffness = p.value[1], open = p.value[2];
    // The closing direction goes out as a unit vector: (0, 0, 2) becomes 0, 0, 1. With no
    // direction the three places are left empty, but only when a later value needs them as place
    // holders.
    if (len > 0.0)
        OutFile_Printf(",%10s,%10s,%10s", SectionReal(d[0] / len), SectionReal(d[1] / len), SectionReal(d[2] / len));
    else if (stiffness != 0.0 || open != 0.0)
        OutFile_Printf(",,,");
    // One more place is skipped before the stiffness. A gap with only the last value set still
    // writes an empty stiffness, so that this value stays in its own place.
    if (stiffness != 0.0 || open != 0.0) {
        OutFile_Printf(",,%10s", stiffness != 0.0 ? SectionReal(stiffness) : "");
        if (open != 0.0) OutFile_Printf(",%10s", SectionReal(open));
    }
    OutFile_Printf("\n");
    const double f1 = p.value[4], f2 = p.value[5];
    // Two coefficients give anisotropic friction. A single one is taken as the same in both
    // directions, whichever place it stands in, so 0 and 0.3 write 0.3; with neither there is no
    // *FRICTION.
    if (f1 != 0.0 && f2 != 0.0) OutFile_Printf("*FRICTION, ANISOTROPIC\n%10s,%10s\n", SectionReal(f1), SectionReal(f2));
    else if (f1 != 0.0 || f2 != 0.0) OutFile_Printf("*FRICTION\n%10s\n", SectionReal(f1 != 0.0 ? f1 : f2));
}

void SolidSection(const PropertyRecord& p, int32_t id)
{
    // The property's coordinate system is used only with optionA clear and a nonzero number. The
    // same test decides on the orientation and on the reference to it, so that neither is written
    // without the other.
    const bool csysAxes = !p.optionA && p.csys != 0;
    if (csysAxes) Abq_WriteCsysOrientation(p.csys);
    OutFile_Printf("*SOLID SECTION, ELSET=P%s, MATERIAL=M%s", Abq_EntityName(DBT_PROPERTY, id, 0),
                   Abq_EntityName(DBT_MATERIAL, p.material, 1));
    if (csysAxes) OutFile_Printf(", ORIENTATION=S%s", Abq_EntityName(DBT_CSYS, p.csys, 2));
    OutFile_Printf("\n");
}

void PipeSections(const PropertyRecord& p, int32_t id)
{
    // The record holds the outer and inner diameters while the keyword takes the outer radius and
    // the wall: 100 and 90 give 50 and 5.
    const double radius = p.value[0] / 2.0, wall = (p.value[0] - p.value[1]) / 2.0;
    OutFile_Printf("*BEAM SECTION, SECTION=PIPE, ELSET=P%s_0, MATERIAL=M%s\n%10s,%10s\n",
                   Abq_EntityName(DBT_PROPERTY, id, 0), Abq_EntityName(DBT_MATERIAL, p.material, 1),
                   SectionReal(radius), SectionReal(wall));
    NonstructuralMass(p, id, 7);
    // The solver's default first section direction lies along the global z axis, which fails for a
    // pipe that runs along z itself. Those pipes have a set of their own, ending in _1, with the x
    // axis given as the direction.
    if (IdList_Contains(DBT_ID_BITS, ABQ_SET_PIPE_ALONG_Z, id))
        OutFile_Printf("*BEAM SECTION, SECTION=PIPE, ELSET=P%s_1, MATERIAL=M%s\n%10s,%10s\n%10s,%10s,%10s\n",
                       Abq_EntityName(DBT_PROPERTY, id, 0), Abq_EntityName(DBT_MATERIAL, p.material, 1),
                       SectionReal(radius), SectionReal(wall), SectionReal(1.0), SectionReal(0.0), SectionReal(0.0));
}

// Writes the elastic data lines of a general beam section: one line of constants, or a table with
// one line per temperature when the material has functions. The keyword and the direction line
// must already be written.
void ElasticLines(const MaterialRecord& m, bool withFunctions, const MaterialFunctionRecord& f)
{
    const double e = m.value[MATL_V_E1], g = m.value[MATL_V_G12], nu = m.value[MATL_V_NU12], a = m.value[MATL_V_A11];
    if (!withFunctions) {
        OutFile_Printf("%10s,%10s,%10s\n", Abq_RealW(e, 16, 10), Abq_RealW(g, 16, 10), Abq_RealW(a, 16, 10));
        return;
    }
    const int32_t fe = f.function[MATL_V_E1], fg = f.function[MATL_V_G12], fa = f.function[MATL_V_A11];
    // The scratch sets are shared by name, so whatever an earlier user left in them has to go
    // before the function ids are collected.
    Db_DeleteSet(DBT_ID_BITS, ABQ_SET_SCRATCH);
    Db_DeleteSet(DBT_ID_SORT, ABQ_SET_SCRATCH);
    for (int32_t fn : {fe, fg, fa})
        if (fn > 0) IdList_Add(DBT_ID_BITS, ABQ_SET_SCRATCH, fn);
    // The temperatures of the collected functions are merged into one sorted list, since each line
    // of the table must give all its constants at the same temperature.
    Func_CollectAbscissae(DBT_ID_BITS, DBT_ID_SORT, ABQ_SET_SCRATCH, ABQ_SET_SCRATCH, 1e-8);
    for (int32_t r : Db_Ids(DBT_ID_SORT, ABQ_SET_SCRATCH)) {
        IdSortRecord s;
        int32_t at = r;
        if (!Db_Read(at, &s, ABQ_SET_SCRATCH)) continue;
        float t;
        // The sort key holds the bytes of a float; copying them gets the value back without
        // reading the key through a pointer of another type.
        std::memcpy(&t, s.key1, sizeof t);
        double et[3] = {Func_Interpolate(t, e, fe), 0, 0};
        double gt[3] = {0, 0, 0};
        double nut[3] = {nu, 0, 0};
        Matl_CompleteElastic(et, gt, nut);
        OutFile_Printf("%10s,%10s,%10s,%10s\n", Abq_RealW(et[0], 16, 10), Abq_RealW(gt[0], 16, 10),
                       Abq_RealW(Func_Interpolate(t, a, fa), 16, 10), SectionReal(t));
    }
    Db_DeleteSet(DBT_ID_BITS, ABQ_SET_SCRATCH);
    Db_DeleteSet(DBT_ID_SORT, ABQ_SET_SCRATCH);
}

}  // namespace

// Writes a beam by its section values instead of its shape. The order of the lines is fixed by the
// keyword: section values, direction, elastic constants, then the optional section points,
// centroid and shear center.
void Abq_WriteBeamGeneralSection(int32_t propertyId, int32_t entry, const PropertyRecord* p)
{
    const AbqBeamEntry* b = BeamEntry(entry);
    if (b == nullptr) return;
    // The record starts at zero, so a material that cannot be read gives zero constants and leaves
    // out the optional parameters below.
    MaterialRecord m{};
    ReadMaterial(p->material, &m);
    MaterialFunctionRecord f{};
    const bool functions = p->material > 0 && Db_Read(p->material, &f);
    if (!functions) {
        // Constant properties are completed once and put back into the local copy before the
        // keyword line, which needs the Poisson ratio. With functions ElasticLines completes them
        // anew at each temperature.
        double e[3] = {m.value[MATL_V_E1], 0, 0}, g[3] = {m.value[MATL_V_G12], 0, 0},
               nu[3] = {m.value[MATL_V_NU12], 0, 0};
        Matl_CompleteElastic(e, g, nu);
        m.value[MATL_V_E1] = e[0];
        m.value[MATL_V_G12] = g[0];
        m.value[MATL_V_NU12] = nu[0];
    }
    OutFile_Printf("*BEAM GENERAL SECTION, SECTION=GENERAL,\n    ELSET=P%s_%s",
                   Abq_EntityName(DBT_PROPERTY, propertyId, 0), Abq_EntityName(0, entry, 1));
    if (m.value[49] != 0.0) OutFile_Printf(", DENSITY=%s", Txt_FormatReal(m.value[49], 16, 10));
    if (m.value[MATL_V_NU12] != 0.0) OutFile_Printf(", POISSON=%s", Txt_FormatReal(m.value[MATL_V_NU12], 16, 10));
    if (m.value[51] != 0.0) OutFile_Printf(", ZERO=%s", Txt_FormatReal(m.value[51], 16, 10));
    OutFile_Printf("\n");
    const double* v = p->value;
    // The keyword wants area, I11, I12, I22 and the torsion constant, which is why v[2] and v[3]
    // come before v[1].
    OutFile_Printf("%10s,%10s,%10s,%10s,%10s\n", SectionReal(v[0]), SectionReal(v[2]), SectionReal(v[3]),
                   SectionReal(v[1]), SectionReal(v[4]));
    SectionDirection(propertyId, b->y);
    ElasticLines(m, functions, f);
    // The missing values are filled in on a copy, so the caller's record and the values already
    // written from it stay as they were.
    PropertyRecord completed = *p;
    Prop_CompleteValues(&completed);
    const double* c = completed.value;
    if (std::fabs(c[8] - c[16]) > 1e-15 || std::fabs(c[9] - c[16]) > 1e-15) {
        OutFile_Printf("*SECTION POINTS\n");
        OutFile_Printf("%s,%s,%s,%s,%s,%s,%s,%s\n", SectionReal(c[8] - c[16]), SectionReal(c[9] - c[17]),
                       SectionReal(c[10] - c[16]), SectionReal(c[11] - c[17]), SectionReal(c[12] - c[16]),
                       SectionReal(c[13] - c[17]), SectionReal(c[14] - c[16]), SectionReal(c[15] - c[17]));
    }
    if (b->offsetY != 0.0 || b->offsetZ != 0.0 || c[16] != 0.0 || c[17] != 0.0) {
        if (TwoDSection()) {
            Msg_Print(MSGF_ERROR, MSG_BEAM_2D_OFFSETS);
        } else {
            // The shear center lies at the beam's offset and the centroid is c[16], c[17] away
            // from it: an offset of 2 with c[16] = 0.5 gives a centroid at 2.5 and a shear center
            // at 2.
            OutFile_Printf("*CENTROID\n%10s,%10s\n", SectionReal(b->offsetY + c[16]), SectionReal(b->offsetZ + c[17]));
            OutFile_Printf("*SHEAR CENTER\n%10s,%10s\n", SectionReal(b->offsetY), SectionReal(b->offsetZ));
        }
    }
}

// Writes a beam by its shape. The switch only fills name and data; the keyword is printed after
// it, so a shape that cannot be written leaves nothing half done in the deck.
void Abq_WriteBeamSection(int32_t propertyId, int32_t entry, const PropertyRecord* p)
{
    const AbqBeamEntry* b = BeamEntry(entry);
    if (b == nullptr) return;
    const int32_t o = static_cast<int32_t>(std::lround(p->value[50]));
    // Orientations 1 and 3 are quarter turns, which exchange the two directions of the section.
    const bool turned = o == 1 || o == 3;
    const double* d = &p->value[40];  // d[0] .. d[5]: dimensions 40 .. 45
    double data[8];
    int32_t n = 0;
    const char* name = nullptr;
    switch (p->optionB) {
    case 1:
    case 2:
        name = p->optionB == 1 ? "RECT" : "BOX";
        // A quarter turn of a rectangle or box is the same shape with its sides exchanged: d[0] =
        // 2 and d[1] = 6 write 6, 2 unturned and 2, 6 turned.
        data[n++] = turned ? d[0] : d[1];
        data[n++] = turned ? d[1] : d[0];
        if (p->optionB == 2)
            for (int k = 0; k < 4; ++k) data[n++] = d[5];
        break;
    case 3:
        // This shape cannot be given as turned. Leaving the switch with name still null leads to
        // the message below; the other shapes that test turned do the same.
        if (turned) break;
        name = "TRAPEZOID";
        data[n++] = o == 0 ? d[1] : d[2];
        data[n++] = d[0];
        data[n++] = o == 0 ? d[2] : d[1];
        data[n++] = (2.0 * data[0] + data[2]) * d[0] / (3.0 * (data[0] + data[2]));
        break;
    case 5:
        name = "CIRC";
        data[n++] = d[0];
        break;
    case 6:
        name = "PIPE";
        data[n++] = d[0];
        data[n++] = d[5];
        break;
    case 8:
        if (turned) break;
        name = "HEX";
        data[n++] = d[0];
        data[n++] = d[5];
        break;
    case 9:
        if (turned) break;
        name = "I";
        data[n++] = 0.1;
        data[n++] = d[0];
        // Orientation 0 and its opposite differ in which flange comes first. Widths and
        // thicknesses must change places together, or a flange would get the thickness of the
        // other one.
        data[n++] = o == 0 ? d[2] : d[1];
        data[n++] = o == 0 ? d[1] : d[2];
        data[n++] = o == 0 ? d[4] : d[3];
        data[n++] = o == 0 ? d[3] : d[4];
        data[n++] = d[5];
        break;
    case 11:
        if (turned) break;
        name = "L";
        data[n++] = d[1];
        data[n++] = d[0];
        data[n++] = d[3];
        data[n++] = d[5];
        break;
    default: break;
    }
    if (name == nullptr) {
        Msg_Print(MSGF_ERROR, MSG_SECTION_SHAPE, static_cast<long>(propertyId));
        return;
    }
    OutFile_Printf("*BEAM SECTION, SECTION=%s, ELSET=P%s_%s, MATERIAL=M%s\n", name,
                   Abq_EntityName(DBT_PROPERTY, propertyId, 0), Abq_EntityName(0, entry, 1),
                   Abq_EntityName(DBT_MATERIAL, p->material, 2));
    for (int32_t k = 0; k < n; ++k) OutFile_Printf(k == 0 ? " %s" : ", %s", Txt_FormatReal(data[k], 8, 4));
    OutFile_Printf("\n");
    SectionDirection(propertyId, b->y);
}

void Abq_WriteElbowSection(int32_t propertyId, int32_t entry, const PropertyRecord* p)
{
    OutFile_Printf("*BEAM SECTION, SECTION=ELBOW, ELSET=P%s_%s, MATERIAL=M%s\n",
                   Abq_EntityName(DBT_PROPERTY, propertyId, 0), Abq_EntityName(0, entry, 1),
                   Abq_EntityName(DBT_MATERIAL, p->material, 2));
    // Outer radius and wall come from the two diameters as in PipeSections; the third value is the
    // radius of the bend.
    OutFile_Printf("%10s,%10s,%10s\n", SectionReal(p->value[0] / 2.0), SectionReal((p->value[0] - p->value[1]) / 2.0),
                   SectionReal(p->value[17]));
    for (const AbqElbowEntry& b : Abq_ElbowEntries())
        if (b.number == entry) {
            OutFile_Printf("%10s, %10s, %10s\n", SectionReal(b.point[0]), SectionReal(b.point[1]),
                           SectionReal(b.point[2]));
            OutFile_Printf("%10i,%10i,%10i\n", 3, 16, 5);
        }
}

namespace {

// A rectangle goes out as one (SECTION=RECT with its material), the form both solvers read alike,
// when its values are the rectangle's and it has no offsets (which only the general section
// carries); a circle, a pipe or a box is read by CalculiX otherwise or not at all, and stays a
// general section.
bool RectangleAsShape(const PropertyRecord& p, const AbqBeamEntry& b)
{
    // The shape form also needs a material to name, so a rectangle without one stays a general
    // section.
    if (p.optionB != 1 || p.material <= 0) return false;
    if (b.offsetY != 0.0 || b.offsetZ != 0.0) return false;
    PropertyRecord completed = p;
    // The centroid's distance from the shear center may be left for Prop_CompleteValues to work
    // out, so it is tested on a completed copy.
    Prop_CompleteValues(&completed);
    if (completed.value[16] != 0.0 || completed.value[17] != 0.0) return false;
    const double w = p.value[40], h = p.value[41];
    // Written as a negated comparison so that a dimension that is not a number is refused as well.
    if (!(w > 0.0) || !(h > 0.0)) return false;
    auto near = [](double x, double y) { return std::fabs(x - y) <= 1e-6 * std::fabs(y); };
    // The stored values must agree with the dimensions, since the shape form would drop values
    // typed in by hand. For 2 by 6 the area is 12 and the inertias are 36 and 4, accepted in
    // either order because the section may be turned; the product of inertia must be nearly 0.
    const double a = w * h, i1 = w * h * h * h / 12.0, i2 = h * w * w * w / 12.0;
    const double* v = p.value;
    return near(v[0], a) && std::fabs(v[3]) <= 1e-9 * (i1 + i2) &&
           ((near(v[1], i1) && near(v[2], i2)) || (near(v[1], i2) && near(v[2], i1)));
}

}  // namespace

// Goes through the properties and hands each one to the writer of its type. The beam and elbow
// entries, the orientation entries and the sets read here must be filled before the call, and
// Abq_WriteNodalThickness relies on the corner thicknesses it leaves.
void Abq_WriteSections()
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    // Corners of an earlier export would otherwise be given to properties that happen to have the
    // same ids.
    g_abqSections.cornerThickness.clear();
    for (int32_t id : Db_Ids(DBT_PROPERTY)) {
        PropertyRecord p;
        int32_t at = id;
        if (!Db_Read(at, &p)) continue;
        // A property without a reference counted here gets neither a comment nor a section.
        if (p.refCount[1] <= 0) continue;
        char title[27];
        std::memcpy(title, p.title, 26);
        // The copied title may fill all 26 characters without an end mark, so one is added.
        title[26] = '\0';
        Abq_WriteComment(DBT_PROPERTY, id, title);
        switch (p.propType) {
        case ELEM_ROD:
            OutFile_Printf("*SOLID SECTION, ELSET=P%s, MATERIAL=M%s\n%10s\n", Abq_EntityName(DBT_PROPERTY, id, 0),
                           Abq_EntityName(DBT_MATERIAL, p.material, 1), SectionReal(p.value[0]));
            if (p.value[4] != 0.0) Warn(MSG_TORSION_SKIPPED, id);
            NonstructuralMass(p, id, 7);
            break;
        case ELEM_BAR:
        case ELEM_BEAM:
            for (const AbqBeamEntry& b : Abq_BeamEntries())
                if (b.property == id) {
                    // An explicit deck always takes the shape form, and a shape it cannot express
                    // ends in a message. Other decks use it only for plain rectangles and write
                    // the section values for the rest.
                    if (o->explicitDeck || RectangleAsShape(p, b)) Abq_WriteBeamSection(id, b.number, &p);
                    else Abq_WriteBeamGeneralSection(id, b.number, &p);
                }
            NonstructuralMass(p, id, 7);
            if (p.propType == ELEM_BEAM && p.optionA) Msg_Print(MSGF_ERROR, MSG_TAPERED, static_cast<long>(id));
            break;
        case ELEM_TUBE: PipeSections(p, id); break;
        case ELEM_SPRING:
            if (p.optionB) {
                char header[40];
                std::snprintf(header, sizeof header, "ELSET=P%s", Abq_EntityName(DBT_PROPERTY, id, 0));
                SpringLines(p, id, header, false);
            } else {
                Warn(MSG_TORSION_SKIPPED, id);
            }
            break;
        case ELEM_DOF_SPRING:
            if (!o->explicitDeck) DofSpringSections(p, id);
            break;
        case ELEM_GAP:
            if (!o->explicitDeck) GapSection(p, id);
            break;
        case ELEM_MEMBRANE:
        case ELEM_MEMBRANE_PARABOLIC:
        case ELEM_PLANE_STRAIN:
        case ELEM_PLANE_STRAIN_PARABOLIC:
        case ELEM_AXISYMMETRIC:
        case ELEM_AXISYMMETRIC_PARABOLIC: PlanarSections(p, id); break;
        case ELEM_PLATE:
        case ELEM_PLATE_PARABOLIC: PlateSections(p, id); break;
        case ELEM_LAMINATE:
        case ELEM_LAMINATE_PARABOLIC: LaminateSections(p, id); break;
        case ELEM_SOLID:
        case ELEM_SOLID_PARABOLIC: SolidSection(p, id); break;
        case ELEM_MASS: Abq_WriteMassSection(p, id); break;
        case ELEM_CURVED_TUBE:
            if (!o->explicitDeck) {
                for (const AbqElbowEntry& b : Abq_ElbowEntries())
                    if (b.property == id) Abq_WriteElbowSection(id, b.number, &p);
                NonstructuralMass(p, id, 7);
            }
            break;
        // A contact property has no section; its id is only collected in a set.
        case ELEM_CONTACT_PAIR: IdList_Add(DBT_ID_BITS, ABQ_SET_CONTACT_PROPS, id); break;
        default: break;
        }
    }
}

// Writes one thickness per node from the corners that PlateSections stored, so Abq_WriteSections
// must run first. Values are gathered in a map before printing, which gives each node one line and
// puts the nodes in rising order.
void Abq_WriteNodalThickness()
{
    std::map<int32_t, double> thickness;
    for (int32_t id = IdList_Next(DBT_ID_BITS, ABQ_SET_PLATES, -1); !Id_IsNone(id);
         id = IdList_Next(DBT_ID_BITS, ABQ_SET_PLATES, id)) {
        ElementRecord e;
        int32_t at = id;
        if (!Db_Read(at, &e)) continue;
        const auto corners = g_abqSections.cornerThickness.find(e.property);
        // Elements of uniform plates are passed over; their thickness stands in the section
        // itself.
        if (corners == g_abqSections.cornerThickness.end()) continue;
        int32_t count = 0;
        if (e.topology == TOPO_TRIA3 || e.topology == TOPO_TRIA6) count = 3;
        else if (e.topology == TOPO_QUAD4 || e.topology == TOPO_QUAD8) count = 4;
        // The solver asks a thickness of every node of the element: a midside node takes the mean
        // of its edge's two corners.
        const bool midsides = e.topology == TOPO_TRIA6 || e.topology == TOPO_QUAD8;
        for (int32_t k = 0; k < (midsides ? 2 * count : count); ++k) {
            const int32_t node = e.node[k];
            if (node <= 0) continue;
            const auto& c = corners->second;
            // Midside nodes follow the corners in the record. For an eight-node quad k = 7 lies
            // between corners 3 and 0, since (7 - 4 + 1) % 4 is 0; without the remainder the last
            // edge would read past the corners.
            const double t = k < count ? c[static_cast<size_t>(k)]
                                       : 0.5 * (c[static_cast<size_t>(k - count)] +
                                                c[static_cast<size_t>((k - count + 1) % count)]);
            // The first element to reach a node sets its thickness. A later one that differs by
            // more than 1e-8 only raises a message, so the result at such a node depends on the
            // order of the elements.
            const auto known = thickness.find(node);
            if (known == thickness.end()) thickness[node] = t;
            else if (std::fabs(known->second - t) > 1e-8)
                Msg_Print(MSGF_ERROR, MSG_NODE_THICKNESS, static_cast<long>(node), static_cast<long>(e.property),
                          static_cast<long>(id));
        }
    }
    if (!thickness.empty()) OutFile_Printf("*NODAL THICKNESS\n");
    for (const auto& [node, t] : thickness) OutFile_Printf(" %8ld, %10s\n", static_cast<long>(node), SectionReal(t));
}

// Drops the stored corners; Abq_WriteNodalThickness then writes nothing until the sections have
// been written again.
void Abq_ClearSections() { g_abqSections = AbqSectionsModule{}; }
