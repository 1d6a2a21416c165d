// The LS-DYNA writer's part and material numbering, its "*PART" and "*SECTION_" cards and the
// structural material cards of the standard material types.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "entities/properties/prop_store.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "entities/materials/matl_constants.h"
#include "interfaces/deck/deck_text.h"
#include "interfaces/lsdyna/lsdyna_write_messages.h"
#include "interfaces/lsdyna/lsdyna_writer.h"
#include "loads/functions/func_tables.h"

namespace {

// Returns a bare pointer into text owned by the formatter, so use it within the same print call.
// Text that must outlast other formatting goes into a local buffer through Txt_FormatRealTo
// instead.
const char* DynaPartReal(double v) { return Txt_FormatReal(v, 8, 4); }
const char* DynaPartReal10(double v) { return Txt_FormatReal(v, 10, 6); }

// Seeks downwards from ID_MAX, so the first hit is the highest number in use. An empty type gives
// 0, and a caller that adds 1 then starts at 1.
int32_t DynaPartHighest(int32_t type)
{
    const int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    return Id_IsValid(id) ? id : 0;
}

// The title field may fill its array without a terminator, hence strnlen and the explicit end
// mark. The text found must be shorter than 64 characters, as t also has to hold the terminator.
std::string DynaPartTitle(const char* title, size_t size)
{
    char t[64];
    const size_t n = strnlen(title, size);
    std::memcpy(t, title, n);
    t[n] = '\0';
    Deck_CleanText(t);
    return t;
}

bool DynaPartIsLine(int32_t type) { return type == ELEM_ROD || type == ELEM_BAR || type == ELEM_BEAM; }
// The range test leans on the order of the ELEM_ constants: a new type placed between membrane and
// parabolic plane strain counts as a shell unless it is excluded here, as the two bending plates
// are.
bool DynaPartIsShell(int32_t type)
{
    return (type >= ELEM_MEMBRANE && type <= ELEM_PLANE_STRAIN_PARABOLIC && type != ELEM_BENDING_PLATE &&
            type != ELEM_BENDING_PLATE_PARABOLIC) ||
           type == ELEM_AXISYMMETRIC || type == ELEM_AXISYMMETRIC_PARABOLIC;
}

// LS-DYNA "other" material numbers whose cards carry material axes.
bool DynaPartLibraryHasAxes(const MaterialRecord& m)
{
    // These numbers carry axes whatever their settings. Numbers 41 to 50 do so only when
    // intSetting[3] is 1, which the last line tests.
    static constexpr int32_t AXES[] = {2, 21, 22, 23, 26, 33, 34, 36, 40, 54, 55, 59, 86, 126};
    const int32_t n = m.librarySubType;
    if (std::find(std::begin(AXES), std::end(AXES), n) != std::end(AXES)) return true;
    return n >= 41 && n <= 50 && m.intSetting[3] == 1;
}

// Decides between *PART_INERTIA and a plain *PART. Both part writers ask this same question, so a
// rigid material is treated alike in ordinary and combined parts.
bool DynaPartRigidInertia(const MaterialRecord& m)
{
    return m.matlType == MATL_OTHER && m.librarySubType == 20 && m.intSetting[3] == 1;
}

// Writes the cards that follow the part line of *PART_INERTIA, from the 16 values in slots 150 to
// 165. The caller must already have written the keyword, the title and the part line.
void DynaPartInertiaCards(const MaterialRecord& m)
{
    const double* r = m.value;
    OutFile_Printf("%s, %s, %s, %s, %s\n", DynaPartReal10(r[150]), DynaPartReal10(r[151]), DynaPartReal10(r[152]),
                   DynaPartReal10(r[153]), m.intSetting[4] != 0 ? "1" : "0");
    OutFile_Printf("%s, %s, %s, %s, %s, %s\n", DynaPartReal10(r[154]), DynaPartReal10(r[155]), DynaPartReal10(r[156]),
                   DynaPartReal10(r[157]), DynaPartReal10(r[158]), DynaPartReal10(r[159]));
    OutFile_Printf("%s, %s, %s, %s, %s, %s\n", DynaPartReal10(r[160]), DynaPartReal10(r[161]), DynaPartReal10(r[162]),
                   DynaPartReal10(r[163]), DynaPartReal10(r[164]), DynaPartReal10(r[165]));
    // intSetting[4] serves twice: non-zero sets the flag at the end of the first card to 1, and a
    // positive value is also the number in the seventh field here. A setting of 7 gives flag 1 and
    // a last card ending in 7.
    if (m.intSetting[4] > 0) OutFile_Printf(" , , , , , ,%ld\n", static_cast<long>(m.intSetting[4]));
}

// Writes *SECTION_SHELL for a single-material shell. The material pointer is null when the
// property's material could not be read; it matters only for the glass layers below.
void DynaPartShellSection(int32_t id, const PropertyRecord& p, const MaterialRecord* m)
{
    const DynaWriteOptions* o = DynaActiveOptions;
    const int32_t type = p.propType;
    int32_t elform = Dyna_SectionFormulation(id, type);
    const bool membrane = type == ELEM_MEMBRANE || type == ELEM_MEMBRANE_PARABOLIC;
    const bool planeStrain = type == ELEM_PLANE_STRAIN || type == ELEM_PLANE_STRAIN_PARABOLIC;
    const bool axisym = type == ELEM_AXISYMMETRIC || type == ELEM_AXISYMMETRIC_PARABOLIC;
    // No usable formulation was recorded, so the element type picks the default: 5 for membranes,
    // 13 for plane strain, 14 for axisymmetric and 2 for the rest.
    if (elform < 1) elform = membrane ? 5 : planeStrain ? 13 : axisym ? 14 : 2;
    double th[4] = {p.value[0], p.value[1], p.value[2], p.value[3]};
    if (axisym) th[0] = th[1] = th[2] = th[3] = 1.0;
    // Corners left empty take the first corner's thickness: 0.2, 0, 0, 0.3 becomes 0.2, 0.2, 0.2,
    // 0.3. With no first thickness the others are written as they stand.
    if (th[0] > 1e-15)
        for (int32_t k = 1; k < 4; ++k)
            if (th[k] < 1e-15) th[k] = th[0];
    int32_t nip = o->shellIntegrationPoints, irid = 0;
    // Library material 32 brings its own layers. They become an integration rule numbered like the
    // section, and the negative irid on the section card tells LS-DYNA to use that rule rather
    // than a built-in one.
    const bool glass = m != nullptr && m->matlType == MATL_OTHER && m->librarySubType == 32;
    if (glass) {
        nip = m->intSetting[0];
        irid = -id;
        OutFile_Printf("*INTEGRATION_SHELL\n %ld, %ld, 0\n", static_cast<long>(id), static_cast<long>(nip));
        double total = 0;
        for (int32_t k = 0; k < nip && 111 + k < MATL_VALUES; ++k) total += m->value[111 + k];
        // s walks through the thickness from -1 to 1. A layer with fraction f covers 2f of that
        // span, so adding f before and after printing places the point at mid-layer. Thicknesses
        // 1, 2, 1 give fractions 0.25, 0.5, 0.25 and points -0.75, 0, 0.75.
        double s = -1.0;
        for (int32_t k = 0; k < nip && 111 + k < MATL_VALUES; ++k) {
            const double f = total != 0 ? m->value[111 + k] / total : 0.0;
            s += f;
            OutFile_Printf(" %s, %s\n", DynaPartReal(s), DynaPartReal(f));
            s += f;
        }
    }
    // A zero shear factor is written as a blank field, which leaves LS-DYNA to apply its own
    // default.
    char shrf[TXT_RING_CHARS] = " ";
    if (p.value[11] != 0) Txt_FormatRealTo(p.value[11], 8, 4, shrf);
    OutFile_Printf("*SECTION_SHELL\n%ld, %ld, %s, %ld, 3.0, %ld, 0\n%s, %s, %s, %s, 0.0\n", static_cast<long>(id),
                   static_cast<long>(elform), shrf, static_cast<long>(nip), static_cast<long>(irid),
                   DynaPartReal(th[0]), DynaPartReal(th[1]), DynaPartReal(th[2]), DynaPartReal(th[3]));
}

// Whether a beam shape with orientation code o is written as an integrated section.
bool DynaPartShapeIntegrated(int32_t shape, int32_t o, const double* d)
{
    // Dyna_WriteBeamIntegration passes a single flange width and thickness for these profiles, so
    // shapes 9, 10 and 13 qualify only if both flanges agree: D2 with D3, and D4 with D5.
    const bool equalFlanges = std::fabs(d[3] - d[4]) < 1e-8 && std::fabs(d[1] - d[2]) < 1e-8;
    switch (shape) {
    case 1:
    case 2:
    case 5:
    case 6: return true;
    case 3: return o == 0 || o == 2;
    // Orientation codes 0 and 2 both pass for this doubly symmetric case; shapes 10 to 13 pass
    // only unturned, with code 0.
    case 9: return (o == 0 || o == 2) && equalFlanges;
    case 10:
    case 13: return o == 0 && equalFlanges;
    case 11:
    case 12: return o == 0;
    default: return false;
    }
}

// A beam property's material, for the discrete and spot-weld sections.
bool DynaPartBeamMaterial(const PropertyRecord& p, MaterialRecord* m)
{
    // The record is read before its type is tested, so m can be filled even when the answer is
    // false. Test the result before using m.
    return Db_Read(p.material, m) && m->matlType == MATL_OTHER;
}

void DynaPartBeamSection(int32_t id, const PropertyRecord& p)
{
    // The card line is left open after the section number. Each path below has to finish it,
    // starting with a comma and the formulation, or the next keyword would run on into this line.
    OutFile_Printf("*SECTION_BEAM\n %ld", static_cast<long>(id));
    if (p.optionA != 0) Msg_Print(MSGF_ERROR, DYNA_MSG_TAPERED, static_cast<long>(id));
    int32_t elform = Dyna_SectionFormulation(id, p.propType);
    if (elform < 0) elform = 2;
    const double* v = p.value;
    const double* d = &p.value[40];  // D1 .. D6
    const int32_t shape = p.optionB;
    // The orientation code is stored among the real values, so it is rounded, not truncated:
    // 1.9999999 still counts as 2.
    const int32_t o = static_cast<int32_t>(std::lround(p.value[50]));
    // Formulations 2 and 3 work from section properties such as the area, and 6 and up have their
    // own cards. What remains is integrated over the cross-section and needs the shape's
    // dimensions.
    if (shape != 0 && elform != 2 && elform != 3 && elform < 6) {
        if (DynaPartShapeIntegrated(shape, o, d)) {
            Dyna_WriteBeamIntegration(id, elform, p);
            return;
        }
        // A shape with no matching profile is reported and falls back to the resultant formulation
        // 2, which is written at the end from the area and inertias instead of the dimensions.
        Msg_Print(MSGF_ERROR, DYNA_MSG_BEAM_SHAPE, static_cast<long>(id));
        Msg_Print(MSGF_ERROR, DYNA_MSG_RESULTANT_BEAM, static_cast<long>(id));
        elform = 2;
    }
    MaterialRecord m{};
    // Discrete beams take their section fields from the library material, and the layout depends
    // on its number: 66 to 70 share one card and 71 has another. A missing or non-library material
    // leaves n at 0 and ends in the message branch.
    if (elform == 6) {
        const bool beam = DynaPartBeamMaterial(p, &m);
        const int32_t n = beam ? m.librarySubType : 0;
        const double* r = m.value;
        if (n >= 66 && n <= 70) {
            OutFile_Printf(", %ld\n %s, %s, %ld, , , %ld, %ld, %ld\n", static_cast<long>(elform), DynaPartReal(r[110]),
                           DynaPartReal(r[111]), static_cast<long>(m.intSetting[4]), static_cast<long>(m.intSetting[1]),
                           static_cast<long>(m.intSetting[2]), static_cast<long>(m.intSetting[3]));
            CsysRecord c;
            // The number has already gone into the card; this read only checks that the coordinate
            // system exists, so that a dangling reference is reported.
            if (m.intSetting[4] > 0 && !Db_Read(m.intSetting[4], &c))
                Msg_Print(MSGF_ERROR | MSGF_BOX, DYNA_MSG_DISCRETE_CSYS, static_cast<long>(id),
                          static_cast<long>(m.intSetting[4]), static_cast<long>(p.material));
        } else if (n == 71) {
            OutFile_Printf(", %ld\n %s, %s, , %s, %s, %ld, %ld, %ld\n", static_cast<long>(elform), DynaPartReal(r[110]),
                           DynaPartReal(r[111]), DynaPartReal(r[112]), DynaPartReal(r[113]),
                           static_cast<long>(m.intSetting[1]), static_cast<long>(m.intSetting[2]),
                           static_cast<long>(m.intSetting[3]));
        } else {
            Msg_Print(MSGF_ERROR | MSGF_BOX, DYNA_MSG_DISCRETE_OTHER, static_cast<long>(id));
            // Ends the open card line, so that the next keyword still starts on a line of its own.
            OutFile_Printf("\n");
        }
        return;
    }
    // Spot-weld beams read their dimensions from slots 156 to 159 of library material 100. Any
    // other material gives the message and no dimension card.
    if (elform == 9) {
        OutFile_Printf(", %ld\n", static_cast<long>(elform));
        if (DynaPartBeamMaterial(p, &m) && m.librarySubType == 100)
            OutFile_Printf(" %s, %s, %s, %s\n", DynaPartReal(m.value[156]), DynaPartReal(m.value[157]),
                           DynaPartReal(m.value[158]), DynaPartReal(m.value[159]));
        else Msg_Print(MSGF_ERROR | MSGF_BOX, DYNA_MSG_SPOTWELD, static_cast<long>(id));
        return;
    }
    // The second and third property values change places on the card. LS-DYNA has room for one
    // shear area here, so Dyna_ShearArea reduces the two directions to one.
    OutFile_Printf(", %ld\n %s, %s, %s, %s, %s\n", static_cast<long>(elform), DynaPartReal(v[0]), DynaPartReal(v[2]),
                   DynaPartReal(v[1]), DynaPartReal(v[4]), DynaPartReal(Dyna_ShearArea(id, v[5], v[6], v[0])));
}

// Turns a laminate into one section with an integration point per ply, followed by a small part
// and section for each ply. The points refer to those ply parts, and that is how each ply gets its
// own material.
void DynaPartLaminate(int32_t id, const PropertyRecord& p)
{
    DynaWriteOptions* o = DynaActiveOptions;
    int32_t elform = Dyna_SectionFormulation(id, p.propType);
    if (elform < 1) elform = 2;
    struct Ply {
        double thickness, angle;
        int32_t material, part;
    };
    std::vector<Ply> plies;
    double total = 0;
    for (int32_t k = 0; k <= PROP_LAST_PLY; ++k) {
        PropPly ply;
        // Missing plies and plies of zero thickness are dropped before numbering, so they use up
        // neither a part number nor an integration point.
        if (!Prop_Ply(p, k, &ply) || ply.thickness == 0) continue;
        total += ply.thickness;
        // Ply parts draw from the shared counter set by Dyna_InitNumbering, above the highest
        // property number, so they can't clash with parts named after properties.
        plies.push_back({ply.thickness, ply.angle, ply.material, o->nextPartId++});
    }
    const long n = static_cast<long>(plies.size());
    // The negative rule number points to the *INTEGRATION_SHELL written below under the same
    // number. The closing 1 marks a layered composite, which makes LS-DYNA expect the ply angles
    // after the thickness card.
    OutFile_Printf("*SECTION_SHELL\n%ld, %ld,  , %ld, 3.0, %ld, 1\n", static_cast<long>(id), static_cast<long>(elform),
                   n, static_cast<long>(-id));
    OutFile_Printf(" %s, %s, %s, %s\n", DynaPartReal10(total), DynaPartReal10(total), DynaPartReal10(total),
                   DynaPartReal10(total));
    std::string line;
    for (size_t k = 0; k < plies.size(); ++k) {
        char b[TXT_RING_CHARS];
        Txt_FormatRealTo(plies[k].angle, 10, 6, b);
        line += (k % 8 == 0 ? " " : " ,") + std::string(b);
        // Angles go eight to a line. Ten plies give lines of 8 and 2; exactly eight give one line
        // with a single line end, as both conditions meet on the same ply.
        if (k % 8 == 7 || k + 1 == plies.size()) line += "\n";
    }
    OutFile_Write(line.data(), line.size());
    OutFile_Printf("*INTEGRATION_SHELL\n %ld, %ld, 0\n", static_cast<long>(id), n);
    // Points lie at mid-ply, as for glass layers: four equal plies have fraction 0.25 each and
    // points at -0.75, -0.25, 0.25 and 0.75. The third field names the ply's part.
    double s = -1.0;
    for (const Ply& ply : plies) {
        const double f = total != 0 ? ply.thickness / total : 0.0;
        s += f;
        OutFile_Printf(" %s, %s, %ld\n", DynaPartReal10(s), DynaPartReal10(f), static_cast<long>(ply.part));
        s += f;
    }
    for (const Ply& ply : plies) {
        OutFile_Printf("*PART\n TARKO Layered Composite Part from Property %ld\n", static_cast<long>(id));
        // Part and section share one number, so each ply part owns the one-point section printed
        // next.
        OutFile_Printf("%ld, %ld, %ld\n", static_cast<long>(ply.part), static_cast<long>(ply.part),
                       static_cast<long>(ply.material));
        OutFile_Printf("*SECTION_SHELL\n%ld, %ld, , 1, 3.0, 0.0,\n%s, %s, %s, %s, 0\n", static_cast<long>(ply.part),
                       static_cast<long>(elform), DynaPartReal10(ply.thickness), DynaPartReal10(ply.thickness),
                       DynaPartReal10(ply.thickness), DynaPartReal10(ply.thickness));
        MaterialRecord m;
        if (Db_Read(ply.material, &m)) {
            // Damping is filed under the laminate's property number, not the ply part. If several
            // ply materials have a value, the last ply's stays. Dyna_WriteParts skips laminates
            // when it records damping, so this entry is not overwritten there.
            if (m.value[50] != 0) o->scratch.partDamping[id] = m.value[50];
            // Dyna_WriteMaterial looks in this set to choose *MAT_COMPOSITE_DAMAGE over the plain
            // orthotropic card, so the parts must be written before the materials.
            if (m.matlType == MATL_ORTHO_2D || m.matlType == MATL_ORTHO_3D)
                o->scratch.compositePlies.insert(ply.material);
        }
    }
}

}  // namespace

// Completes the *SECTION_BEAM line that DynaPartBeamSection left open, then adds *INTEGRATION_BEAM
// where the profile needs its own rule. Call it only right after that opening, with a shape
// accepted by DynaPartShapeIntegrated.
void Dyna_WriteBeamIntegration(int32_t section, int32_t elform, const PropertyRecord& p)
{
    const double* d = &p.value[40];
    const int32_t shape = p.optionB;
    const int32_t o = static_cast<int32_t>(std::lround(p.value[50]));
    // The orientation code decides which dimension lies along which section axis: codes 0 and 2
    // take d[1] first and d[0] second, other codes the reverse.
    const double a = o != 0 && o != 2 ? d[0] : d[1], b = o != 0 && o != 2 ? d[1] : d[0];
    const double area = p.value[0];
    // The card wants a factor, not an area: a shear area of 3 on an area of 4 gives 0.75. With no
    // area there is nothing to divide by, and the factor is 1.
    const double shear = area != 0 ? Dyna_ShearArea(section, p.value[5], p.value[6], area) / area : 1.0;
    // These defaults, the built-in rule 2 and section type 0, describe a solid rectangle. Type 1
    // is tubular, and type 2 goes with a negative rule number that points to the section's own
    // profile.
    int32_t irid = 2, cst = 0;
    double ts = 0, tt = 0;
    int32_t icst = 0;
    double dims[4] = {0, 0, 0, 0};
    // Used by shape 3, where orientation code 2 makes d[1] and d[2] trade places.
    const double c = o == 2 ? d[2] : d[1], other = o == 2 ? d[1] : d[2];
    switch (shape) {
    case 1: ts = a, tt = b; break;
    case 2:
        irid = -section, cst = 2, ts = a, tt = b, icst = 5, dims[0] = a, dims[1] = d[5], dims[2] = b, dims[3] = d[5];
        break;
    case 3:
        irid = -section, cst = 2, ts = c, tt = d[0], icst = 7, dims[0] = c, dims[1] = 0, dims[2] = d[0],
        dims[3] = other;
        break;
    // A solid round bar is a tube with inner diameter 0.
    case 5: cst = 1, ts = 2 * d[0], tt = 0; break;
    // d[0] is a radius and d[5] the wall, while the card takes diameters: radius 10 with wall 2
    // gives 20 outside and 16 inside.
    case 6: cst = 1, ts = 2 * d[0], tt = 2 * (d[0] - d[5]); break;
    case 9:
    case 10:
    case 12:
        irid = -section, cst = 2, ts = d[1], tt = d[0];
        // Shapes 9, 10 and 12 list their dimensions in the same order and differ only in the
        // profile code: 1, 2 and 4.
        icst = shape == 9 ? 1 : shape == 10 ? 2 : 4;
        dims[0] = d[1], dims[1] = d[3], dims[2] = d[0], dims[3] = d[5];
        break;
    // Like the group above, except that the flange thickness comes from d[4], not d[3].
    case 11:
        irid = -section, cst = 2, ts = d[1], tt = d[0], icst = 3, dims[0] = d[1], dims[1] = d[4], dims[2] = d[0],
        dims[3] = d[5];
        break;
    case 13:
        // The two flanges overlap at the web, so the overall width counts the web once: flanges of
        // 50 and 50 with a web of 5 span 95.
        irid = -section, cst = 2, ts = d[2] + d[1] - d[5], tt = d[0], icst = 6;
        dims[0] = d[2] + d[1] - d[5], dims[1] = d[3], dims[2] = d[0], dims[3] = d[5];
        break;
    default: break;
    }
    OutFile_Printf(", %ld, %s", static_cast<long>(elform), DynaPartReal10(shear));
    OutFile_Printf(", %ld, %ld\n %s, %s, %s, %s\n", static_cast<long>(irid), static_cast<long>(cst), DynaPartReal(ts),
                   DynaPartReal(ts), DynaPartReal(tt), DynaPartReal(tt));
    // The rule takes the section's number, so each section that needs a profile gets one of its
    // own.
    if (irid < 0)
        OutFile_Printf("*INTEGRATION_BEAM\n %ld, 0, 0.0, %ld\n %s, %s, %s, %s\n", static_cast<long>(section),
                       static_cast<long>(icst), DynaPartReal10(dims[0]), DynaPartReal10(dims[1]),
                       DynaPartReal10(dims[2]), DynaPartReal10(dims[3]));
}

// Sets the counters for numbers the writer makes up, then decides which material number each
// property with axes will use. It has to run before parts, combined parts or materials are
// written, since they draw on these counters and tables.
void Dyna_InitNumbering()
{
    DynaWriteOptions* o = DynaActiveOptions;
    DynaScratch& s = o->scratch;
    o->nextMaterialId = DynaPartHighest(DBT_MATERIAL) + 1;
    o->nextPartId = DynaPartHighest(DBT_PROPERTY) + 1;
    o->nextNodeId = DynaPartHighest(DBT_NODE) + 1;
    o->nextSetId = std::max(DynaPartHighest(DBT_CONTACT_SEGMENT) + 1, 1);
    // Coordinate systems 0 to 2 are the built-in ones, so new numbers start at 3 even in a model
    // that has none.
    o->nextCsysId = std::max(DynaPartHighest(DBT_CSYS) + 1, 3);
    for (int32_t id : Db_Ids(DBT_PROPERTY)) {
        PropertyRecord p;
        if (!Db_Read(id, &p)) continue;
        const int32_t t = p.propType;
        if (t == ELEM_LINK || t == ELEM_SPRING || t == ELEM_DOF_SPRING || t == ELEM_GAP || t == ELEM_PLOT_ONLY ||
            (t >= 27 && t <= 30) || (t >= 32 && t <= 34))
            continue;
        MaterialRecord m;
        if (!Db_Read(p.material, &m)) continue;
        // Relies on the orthotropic and anisotropic types being adjacent constants, from
        // MATL_ORTHO_2D to MATL_ANISO_3D.
        const bool ortho = m.matlType >= MATL_ORTHO_2D && m.matlType <= MATL_ANISO_3D;
        if (!ortho && !(m.matlType == MATL_OTHER && DynaPartLibraryHasAxes(m))) continue;
        // LS-DYNA keeps the axes on the material card, so properties can't share one. The first
        // property keeps the material's number and each later one gets a copy: if 7 is the highest
        // material and properties 1 and 2 both use material 3, they get 3 and 8.
        int32_t dynaId = p.material;
        if (s.materialsSeen.count(p.material) == 0) s.materialsSeen.insert(p.material);
        else dynaId = o->nextMaterialId++;
        s.axisList.insert(id);
        DynaAxisRecord a{0, p.material, dynaId, DYNA_AXIS_ELEMENT};
        if (t == ELEM_SOLID || t == ELEM_SOLID_PARABOLIC) {
            CsysRecord c{};
            // Systems 1 and 2 are the built-in cylindrical and spherical ones. Everything else
            // counts as rectangular, including a user system that can't be read.
            const int32_t kind = p.csys >= 3 && Db_Read(p.csys, &c) ? static_cast<int32_t>(c.kind)
                                 : p.csys == 1                      ? CSYS_CYL
                                 : p.csys == 2                      ? CSYS_SPH
                                                                    : CSYS_RECT;
            // A spherical system has no axis kind of its own here, so it is treated like a
            // property with optionA set: the kind is DYNA_AXIS_SOLID and no coordinate system is
            // recorded.
            if (p.optionA != 0 || kind == CSYS_SPH) a.kind = DYNA_AXIS_SOLID;
            else a.kind = kind == CSYS_CYL ? DYNA_AXIS_CYL : DYNA_AXIS_RECT;
            if (a.kind != DYNA_AXIS_SOLID) a.csys = p.csys;
        } else if (!DynaPartIsLine(t)) {
            s.axisList.insert(p.material);
        }
        // The same record is filed twice: by property, for the material number on the part card,
        // and by LS-DYNA number, for the axis card and the extra material copies.
        s.axisByProperty[id] = a;
        s.axisByDynaMaterial[dynaId] = a;
    }
}

// With the option on, linear membrane and plate elements are grouped into one part per material
// instead of per property. It needs nextPartId, so Dyna_InitNumbering comes first, and
// Dyna_WriteParts relies on propertyPart to skip the merged properties.
void Dyna_AssignMaterialParts()
{
    DynaWriteOptions* o = DynaActiveOptions;
    DynaScratch& s = o->scratch;
    if (!o->materialBasedPlateParts) return;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (!Db_Read(id, &e) || (e.elemType != ELEM_MEMBRANE && e.elemType != ELEM_PLATE)) continue;
        // A property seen before already has its part, so its later elements are settled without
        // reading the property again.
        const auto known = s.propertyPart.find(e.property);
        if (known != s.propertyPart.end()) {
            s.elementPart[id] = known->second;
            continue;
        }
        PropertyRecord p;
        if (!Db_Read(e.property, &p)) continue;
        auto it = s.partByMaterial.find(p.material);
        if (it == s.partByMaterial.end())
            it = s.partByMaterial.emplace(p.material, DynaMaterialPart{o->nextPartId++, e.formulation, p.material})
                     .first;
        s.elementPart[id] = it->second.part;
        s.propertyPart[e.property] = it->second.part;
    }
}

// Translates the formulation recorded for a property into the section number for the given type.
// It returns -1 when nothing was recorded or the type has no mapping, and callers then put in
// their own default.
int32_t Dyna_SectionFormulation(int32_t propertyId, int32_t type)
{
    const auto& table = DynaActiveOptions->scratch.propertyFormulation;
    const auto it = table.find(propertyId);
    if (it == table.end()) return -1;
    const int32_t i = Dyna_FormulationIndex(static_cast<uint16_t>(it->second));
    switch (type) {
    case ELEM_MEMBRANE:
    case ELEM_MEMBRANE_PARABOLIC: return i == 1 ? 5 : 9;
    case ELEM_PLATE:
    case ELEM_PLATE_PARABOLIC:
    case ELEM_LAMINATE:
    case ELEM_LAMINATE_PARABOLIC:
        if (i >= 1 && i <= 4) return i;
        // The list runs on after two entries share a number: 5 to 7 become 4 to 6, 8 and 9 become
        // 6 and 7, and 10 is 4 again.
        if (i >= 5 && i <= 7) return i - 1;
        if (i == 8 || i == 9) return i - 2;
        return i == 10 ? 4 : -1;
    case ELEM_PLANE_STRAIN:
    case ELEM_PLANE_STRAIN_PARABOLIC: return i == 2 ? 13 : 12;
    case ELEM_AXISYMMETRIC:
    case ELEM_AXISYMMETRIC_PARABOLIC: return i == 1 ? 14 : 15;
    // 0 is a real result here, from index 13, so a caller must test for -1 and not for values
    // below 1.
    case ELEM_SOLID: return i == 13 ? 0 : i;
    case ELEM_BAR:
    case ELEM_BEAM: return i;
    default: return -1;
    }
}

// Reduces the shear areas of two directions to the single one LS-DYNA accepts. With neither given
// the full area stands in; with one given, that one is used.
double Dyna_ShearArea(int32_t propertyId, double sy, double sz, double area)
{
    if (sy <= 1e-15 && sz <= 1e-15) return area;
    if (sy <= 1e-15) return sz;
    if (sz <= 1e-15) return sy;
    // The early returns guarantee a positive sy for this division. Areas 100 and 100.5 differ by
    // 0.5 percent and give 100; 100 and 120 differ by 20 percent, so the mean 110 is used and
    // reported.
    if (std::fabs((sy - sz) / sy) > 0.01) {
        Msg_Print(MSGF_ERROR, DYNA_MSG_SHEAR_AREAS, static_cast<long>(propertyId));
        return (sy + sz) / 2;
    }
    return sy;
}

// Writes a part and its section for each used property, with the property number serving as both
// part and section number. Along the way it fills partDamping, writtenParts and, through
// laminates, compositePlies.
void Dyna_WriteParts()
{
    DynaWriteOptions* o = DynaActiveOptions;
    DynaScratch& s = o->scratch;
    for (int32_t id : Db_Ids(DBT_PROPERTY)) {
        if (s.usedProperties.count(id) == 0) continue;
        // These properties were merged by material; Dyna_WriteCombinedParts writes their parts.
        if (o->materialBasedPlateParts && s.propertyPart.count(id) != 0) continue;
        PropertyRecord p;
        if (!Db_Read(id, &p)) continue;
        const int32_t t = p.propType;
        int32_t material = p.material;
        MaterialRecord m{};
        const bool hasMaterial = Db_Read(material, &m);
        const bool laminate = t == ELEM_LAMINATE || t == ELEM_LAMINATE_PARABOLIC;
        if (hasMaterial && !laminate && m.value[50] != 0) s.partDamping[id] = m.value[50];
        const auto axis = s.axisByProperty.find(id);
        // The property may have been given its own copy of the material, in which case the part
        // must name the copy's number.
        if (axis != s.axisByProperty.end()) material = axis->second.dynaMaterial;
        const std::string title = DynaPartTitle(p.title, sizeof p.title);
        if (hasMaterial && DynaPartRigidInertia(m)) {
            OutFile_Printf("*PART_INERTIA\n TARKO Property %ld %s\n", static_cast<long>(id), title.c_str());
            OutFile_Printf("%ld, %ld, %ld\n", static_cast<long>(id), static_cast<long>(id),
                           static_cast<long>(material));
            DynaPartInertiaCards(m);
        } else {
            OutFile_Printf("*PART\n TARKO Property %ld %s\n", static_cast<long>(id), title.c_str());
            s.writtenParts.insert(id);
            if (t == ELEM_SPRING) {
                // A spring's stiffness sits on the property, not on a material record, so a fresh
                // number is drawn here and the spring or damper material is written under it just
                // below.
                material = o->nextMaterialId++;
                ++o->springMaterialCount;
            }
            // Replaces any number set earlier. The part card has room for one material only; the
            // plies get theirs through the ply parts.
            if (laminate) material = Prop_PlyShift(p) ? p.material : p.materialSlot[0];
            OutFile_Printf("%ld, %ld, %ld\n", static_cast<long>(id), static_cast<long>(id),
                           static_cast<long>(material));
        }
        if (t == ELEM_SPRING) {
            // One discrete material holds either stiffness or damping. Stiffness wins, and a
            // damping value given besides it is reported and dropped; the damper card is written
            // only when the stiffness is zero.
            if (p.value[0] != 0) {
                OutFile_Printf("*MAT_SPRING_ELASTIC\n %ld, %s\n", static_cast<long>(material),
                               DynaPartReal(p.value[0]));
                if (p.value[1] != 0) {
                    Msg_Print(MSGF_ERROR, DYNA_MSG_SPRING_DAMPER, Shell_EntityTypeName(DBT_PROPERTY),
                              static_cast<long>(id));
                    Msg_Print(MSGF_ERROR, DYNA_MSG_NO_DAMPING, Shell_EntityTypeName(DBT_PROPERTY),
                              static_cast<long>(id));
                }
            } else {
                OutFile_Printf("*MAT_DAMPER_VISCOUS\n %ld, %s\n", static_cast<long>(material),
                               DynaPartReal(p.value[1]));
            }
        }
        switch (t) {
        case ELEM_ROD:
            // Formulation 3 is the truss, which needs just the area.
            OutFile_Printf("*SECTION_BEAM\n %ld, 3\n %s\n", static_cast<long>(id), DynaPartReal(p.value[0]));
            break;
        case ELEM_TUBE:
            // Formulation 5 with section type 1 is a tube. Both diameters are printed twice, once
            // for each end of the beam.
            OutFile_Printf("*SECTION_BEAM\n %ld, 5,0.866, 2, 1.0\n %s, %s, %s, %s\n", static_cast<long>(id),
                           DynaPartReal(p.value[0]), DynaPartReal(p.value[0]), DynaPartReal(p.value[1]),
                           DynaPartReal(p.value[1]));
            break;
        case ELEM_SPRING:
            // The second field tells the two kinds of spring apart: 0 is translational and 1
            // torsional.
            OutFile_Printf("*SECTION_DISCRETE\n %ld, %s\n", static_cast<long>(id), p.optionB != 0 ? "0" : "1");
            break;
        case ELEM_BAR:
        case ELEM_BEAM: DynaPartBeamSection(id, p); break;
        case ELEM_LAMINATE:
        case ELEM_LAMINATE_PARABOLIC: DynaPartLaminate(id, p); break;
        case ELEM_SOLID:
        case ELEM_SOLID_PARABOLIC: {
            // Parabolic solids are looked up as ELEM_SOLID too, because Dyna_SectionFormulation
            // has no entry for them and would return -1.
            int32_t elform = Dyna_SectionFormulation(id, ELEM_SOLID);
            // Tests exactly -1, since 0 is a valid formulation. Properties listed as tetrahedral
            // default to 3, others to 1.
            if (elform == -1) elform = s.tetraProperties.count(id) != 0 ? 3 : 1;
            OutFile_Printf("*SECTION_SOLID\n%ld, %ld\n", static_cast<long>(id), static_cast<long>(elform));
            break;
        }
        default:
            if (DynaPartIsShell(t)) DynaPartShellSection(id, p, hasMaterial ? &m : nullptr);
            break;
        }
    }
}

void Dyna_WriteCombinedParts()
{
    DynaWriteOptions* o = DynaActiveOptions;
    std::vector<DynaMaterialPart> parts;
    for (const auto& [material, part] : o->scratch.partByMaterial) parts.push_back(part);
    // The map is keyed by material, so the parts are copied and sorted to come out in order of
    // part number.
    std::sort(parts.begin(), parts.end(),
              [](const DynaMaterialPart& a, const DynaMaterialPart& b) { return a.part < b.part; });
    for (const DynaMaterialPart& part : parts) {
        MaterialRecord m{};
        const bool has = Db_Read(part.material, &m);
        const long id = part.part;
        if (has && DynaPartRigidInertia(m)) {
            OutFile_Printf("*PART_INERTIA\n TARKO Combined Property\n%ld, %ld, %ld\n", id, id,
                           static_cast<long>(part.material));
            DynaPartInertiaCards(m);
        } else {
            OutFile_Printf("*PART\n TARKO Combined Property\n%ld, %ld, %ld\n", id, id,
                           static_cast<long>(part.material));
        }
        // The element formulation is written as its section formulation, as for ordinary parts.
        int32_t elform = Dyna_FormulationIndex(static_cast<uint16_t>(part.formulation));
        if (elform < 1) elform = 2;
        // The merged properties may have different thicknesses, so the section holds 1 at each
        // corner and no property's own value.
        OutFile_Printf("*SECTION_SHELL\n%ld, %ld, 0.833, %ld, 3.0, 0, 0\n1, 1, 1, 1, 0.0\n", id,
                       static_cast<long>(elform), static_cast<long>(o->shellIntegrationPoints));
        o->scratch.writtenParts.insert(part.part);
        if (has && m.value[50] != 0) o->scratch.partDamping[part.part] = m.value[50];
    }
}

// Writes each material under its own number first, then the copies that Dyna_InitNumbering made.
// An entry whose two numbers agree is the first user of its material and was covered by the first
// loop.
void Dyna_WriteMaterials()
{
    for (int32_t id : Db_Ids(DBT_MATERIAL)) Dyna_WriteMaterial(id, id);
    for (const auto& [dynaId, axis] : DynaActiveOptions->scratch.axisByDynaMaterial)
        if (dynaId != axis.material) Dyna_WriteMaterial(axis.material, dynaId);
}

// Which slots count depends on the material type: an orthotropic material with a function in slot
// 12 alone gives false, because only slots 0 to 8 are examined for it.
bool Dyna_MaterialHasFunctions(const MaterialRecord& m, const MaterialFunctionRecord& f)
{
    auto any = [&f](int32_t from, int32_t to) {
        for (int32_t k = from; k <= to; ++k)
            if (f.function[k] != 0) return true;
        return false;
    };
    switch (m.matlType) {
    case MATL_ISOTROPIC: return f.function[0] != 0 || f.function[3] != 0 || f.function[6] != 0 || m.function[9] != 0;
    case MATL_ORTHO_2D:
    case MATL_ORTHO_3D: return any(0, 8);
    case MATL_ANISO_2D:
    case MATL_ANISO_3D: return any(9, 29);
    default: return false;
    }
}

// Builds a table over temperature from the functions for E, G, nu and expansion in slots 0, 3, 6
// and 36. The temperatures are the points of all four functions merged, so a function is
// interpolated where another one has a point.
void Dyna_WriteElasticPlasticThermal(int32_t materialId, int32_t dynaId, const MaterialRecord& m,
                                     const MaterialFunctionRecord& f)
{
    std::vector<double> temps;
    for (int32_t slot : {0, 3, 6, 36}) {
        const int32_t fn = f.function[slot];
        if (fn == 0) continue;
        FunctionPointRecord p;
        int32_t at = 0;
        while (Db_ReadNext(&at, &p, fn)) temps.push_back(p.x);
    }
    // Sorting must come first, as the next loop compares a temperature only with the last one
    // kept.
    std::sort(temps.begin(), temps.end());
    // Temperatures within 0.1 percent count as one: after 100, a point at 100.05 is dropped and
    // one at 100.2 is kept. The tiny floor keeps the test valid at zero, where repeated zeros
    // still merge.
    std::vector<double> distinct;
    for (double t : temps)
        if (distinct.empty() || std::fabs(t - distinct.back()) > 0.001 * std::max(std::fabs(distinct.back()), 1e-30))
            distinct.push_back(t);
    std::vector<double> es, nus, alphas;
    for (double t : distinct) {
        // The card holds eight temperatures. Since they are sorted, the highest ones are cut off,
        // with a message.
        if (es.size() == 8) {
            Msg_Print(MSGF_ERROR, DYNA_MSG_TOO_MANY_TEMPS, static_cast<long>(materialId), 8L);
            break;
        }
        const float x = static_cast<float>(t);
        double e[3] = {Func_Interpolate(x, m.value[0], f.function[0]), 0, 0};
        double g[3] = {Func_Interpolate(x, m.value[3], f.function[3]), 0, 0};
        double nu[3] = {Func_Interpolate(x, m.value[6], f.function[6]), 0, 0};
        // Fills in whichever of E, G and nu was not given. It runs per temperature, so the derived
        // constant follows the functions of the others.
        Matl_CompleteElastic(e, g, nu);
        // The keyword is printed together with the first temperature, so functions without any
        // points leave no half-written card behind.
        if (es.empty())
            OutFile_Printf("*MAT_ELASTIC_PLASTIC_THERMAL\n %ld, %s\n %s", static_cast<long>(dynaId),
                           DynaPartReal(m.value[49]), DynaPartReal(t));
        else OutFile_Printf(" ,%s", DynaPartReal(t));
        es.push_back(e[0]);
        nus.push_back(nu[0]);
        alphas.push_back(Func_Interpolate(x, m.value[36], f.function[36]));
    }
    if (es.empty()) return;
    OutFile_Printf("\n");
    const int32_t n = static_cast<int32_t>(es.size());
    Dyna_WriteRealRows(es.data(), n, 8, 0);
    Dyna_WriteRealRows(nus.data(), n, 8, 0);
    Dyna_WriteRealRows(alphas.data(), n, 8, 0);
    OutFile_Printf("\n\n");
}

void Dyna_WriteLibraryMaterial(int32_t materialId, int32_t dynaId, int32_t axisSource, const MaterialRecord& m,
                               int32_t useAxisRecord);

// Looks axes up by LS-DYNA number, so each copy of a material finds those of its own property.
// Without a record, or when told not to use one, it falls back to DYNA_AXIS_SOLID with no
// coordinate system.
bool Dyna_WriteMaterialAxes(int32_t, int32_t dynaId, int32_t, bool useAxisRecord, bool dFirst, bool withAopt)
{
    const auto& axes = DynaActiveOptions->scratch.axisByDynaMaterial;
    const auto a = useAxisRecord ? axes.find(dynaId) : axes.end();
    if (a != axes.end()) return Dyna_WriteAxisOption(a->second.kind, a->second.csys, -1, 0, dFirst, withAopt);
    return Dyna_WriteAxisOption(DYNA_AXIS_SOLID, 0, 0, 0, dFirst, withAopt);
}

// Reads the data of materialId but writes it under dynaId, so one material can appear several
// times with different axes. Messages name materialId, the number known in the model.
void Dyna_WriteMaterial(int32_t materialId, int32_t dynaId)
{
    const DynaScratch& s = DynaActiveOptions->scratch;
    MaterialRecord m;
    if (!Db_Read(materialId, &m)) return;
    Dyna_WriteCommentLine(DBT_MATERIAL, materialId, DynaPartTitle(m.title, sizeof m.title).c_str());
    MaterialFunctionRecord f{};
    const bool hasFunctions = Db_ReadAs(DBT_MATERIAL_FUNCTIONS, materialId, &f) && Dyna_MaterialHasFunctions(m, f);
    if (!hasFunctions) f = MaterialFunctionRecord{};
    const double* r = m.value;
    const long lid = dynaId;
    auto axes = [&]() {
        // The axis card ends here, so that no later card or keyword runs on into it.
        if (Dyna_WriteMaterialAxes(materialId, dynaId, -1, true, false, true)) OutFile_Printf("\n");
    };
    switch (m.matlType) {
    case MATL_ISOTROPIC: {
        const int32_t nonlinear = m.intSetting[2];
        if (nonlinear == 0) {
            if (hasFunctions) {
                Dyna_WriteElasticPlasticThermal(materialId, dynaId, m, f);
                return;
            }
            // Working copies, because Matl_CompleteElastic fills in the missing constants while m
            // stays constant. In the check below, E = 200 and nu = 0.25 imply G = 80, so a given G
            // of 77 is reported.
            double e[3] = {r[0], r[1], r[2]}, g[3] = {r[3], r[4], r[5]}, nu[3] = {r[6], r[7], r[8]};
            // The card takes G from E and nu: a G given besides both that differs is not carried.
            if (r[0] != 0.0 && r[3] != 0.0 && r[6] != 0.0 && r[6] > -1.0 &&
                std::fabs(r[3] - r[0] / (2.0 * (1.0 + r[6]))) > 1e-9 * std::fabs(r[3]))
                Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                              "Skipping the shear modulus G of Material %ld: *MAT_ELASTIC takes G = E/2(1+nu) from E "
                              "and nu",
                              static_cast<long>(materialId));
            Matl_CompleteElastic(e, g, nu);
            OutFile_Printf("*MAT_ELASTIC\n%ld, %s, %s, %s\n", lid, DynaPartReal(r[49]), DynaPartReal(e[0]),
                           DynaPartReal(nu[0]));
        } else if (nonlinear == 1 || nonlinear == 2) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, DYNA_MSG_NONLINEAR, static_cast<long>(materialId));
        } else if (nonlinear == 3) {
            const double e = r[0], h = r[84];
            // The material stores the plastic hardening slope h, but LS-DYNA wants the tangent of
            // the total stress-strain curve, E*h/(E+h). E = 200 and h = 50 give 50 / 1.25 = 40.
            const double etan = e != 0 ? h / (h / e + 1) : h;
            double beta = 0;
            const int32_t rule = m.intSetting[3];
            if (rule == 0 && !hasFunctions && s.axisList.count(materialId) == 0) {
                OutFile_Printf("*MAT_ISOTROPIC_ELASTIC_PLASTIC\n%ld, %s, %s, %s, %s, %s\n", lid, DynaPartReal(r[49]),
                               DynaPartReal(r[3]), DynaPartReal(r[85]), DynaPartReal(etan), DynaPartReal(e));
                return;
            }
            if (rule == 1) beta = 1.0;
            else if (rule == 2) beta = 0.5;
            else if (rule != 0) return;
            // This card has no temperature table, so the constant values are written and the
            // message tells the user.
            if (hasFunctions)
                Msg_Print(MSGF_ERROR | MSGF_BOX, DYNA_MSG_THERMAL_DEPENDENCE, static_cast<long>(materialId));
            OutFile_Printf("*MAT_PLASTIC_KINEMATIC\n%ld, %s, %s, %s, %s, %s, %s\n 0, 0,\n ", lid, DynaPartReal(r[49]),
                           DynaPartReal(e), DynaPartReal(r[6]), DynaPartReal(r[85]), DynaPartReal(etan),
                           DynaPartReal(beta));
        }
        break;
    }
    case MATL_ORTHO_2D:
    case MATL_ORTHO_3D: {
        if (hasFunctions) Msg_Print(MSGF_ERROR | MSGF_BOX, DYNA_MSG_THERMAL_DEPENDENCE, static_cast<long>(materialId));
        double nu21 = 0, nu31 = 0, nu32 = 0;
        // The card wants the minor Poisson ratios, which follow from symmetry of the stiffness:
        // nu21 = E2 * nu12 / E1, so 100, 10 and 0.3 give 0.03. A zero modulus rules out the
        // division; the ratios then stay 0 and a message is given.
        if (r[0] != 0 && r[1] != 0 && r[2] != 0) {
            nu21 = r[1] * r[6] / r[0];
            nu31 = r[2] * r[8] / r[0];
            nu32 = r[2] * r[7] / r[1];
        } else {
            Msg_Print(MSGF_ERROR | MSGF_BOX, DYNA_MSG_THERMAL_DEPENDENCE, static_cast<long>(materialId));
        }
        const bool composite = s.compositePlies.count(materialId) != 0;
        OutFile_Printf(composite ? "*MAT_COMPOSITE_DAMAGE\n%ld, %s, %s, %s, %s, %s, %s, %s\n"
                                 : "*MAT_ORTHOTROPIC_ELASTIC\n%ld, %s, %s, %s, %s, %s, %s, %s\n",
                       lid, DynaPartReal(r[49]), DynaPartReal(r[0]), DynaPartReal(r[1]), DynaPartReal(r[2]),
                       DynaPartReal(nu21), DynaPartReal(nu31), DynaPartReal(nu32));
        // The line stays open so that the axis option continues it. The composite card has one
        // more field before that option, written as 0.0.
        OutFile_Printf(composite ? "%s, %s, %s, 0.0," : "%s, %s, %s, ", DynaPartReal(r[3]), DynaPartReal(r[4]),
                       DynaPartReal(r[5]));
        axes();
        if (composite) {
            // A strength of zero means none was given. It is written as a huge limit, so that the
            // ply does not fail at once.
            auto limit = [](double v) { return v == 0 ? "1.0E+20" : DynaPartReal10(v); };
            OutFile_Printf(" %s, %s, %s, %s, 0.0\n", limit(r[56]), limit(r[52]), limit(r[53]), limit(r[55]));
        }
        break;
    }
    case MATL_ANISO_2D:
    case MATL_ANISO_3D:
        if (hasFunctions) Msg_Print(MSGF_ERROR | MSGF_BOX, DYNA_MSG_THERMAL_DEPENDENCE, static_cast<long>(materialId));
        // The 21 constants are stored by rows of the upper triangle, in slots 9 to 29, while the
        // card runs down its columns. Hence the jumps: slots 9, then 10 and 15, then 11, 16 and 20
        // are C11, then C12 and C22, then C13, C23 and C33.
        OutFile_Printf("*MAT_ANISOTROPIC_ELASTIC\n%ld, %s, %s, %s, %s, %s, %s, %s\n", lid, DynaPartReal(r[49]),
                       DynaPartReal(r[9]), DynaPartReal(r[10]), DynaPartReal(r[15]), DynaPartReal(r[11]),
                       DynaPartReal(r[16]), DynaPartReal(r[20]));
        OutFile_Printf("%s, %s, %s, %s, %s, %s, %s, %s\n", DynaPartReal(r[12]), DynaPartReal(r[17]),
                       DynaPartReal(r[21]), DynaPartReal(r[24]), DynaPartReal(r[13]), DynaPartReal(r[18]),
                       DynaPartReal(r[22]), DynaPartReal(r[25]));
        // Seven constants fill this line up to its last field, and the trailing comma lets the
        // axis option follow on the same line.
        OutFile_Printf("%s, %s, %s, %s, %s, %s, %s, ", DynaPartReal(r[27]), DynaPartReal(r[14]), DynaPartReal(r[19]),
                       DynaPartReal(r[23]), DynaPartReal(r[26]), DynaPartReal(r[28]), DynaPartReal(r[29]));
        axes();
        break;
    case MATL_HYPERELASTIC:
        Msg_Print(MSGF_ERROR | MSGF_BOX, DYNA_MSG_HYPERELASTIC, static_cast<long>(materialId));
        break;
    case MATL_OTHER: Dyna_WriteLibraryMaterial(materialId, dynaId, -1, m, 1); break;
    default: break;
    }
}
