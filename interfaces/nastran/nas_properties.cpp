// Property cards of the bulk data (PROD, PBAR, PBEAM, PTUBE, PGAP, PVISC, PELAS, PSHEAR, PSHELL,
// PCOMP, PSOLID/PIHEX, PLSOLID, PLPLANE), and the note of how each non-isotropic material they
// name must be written.
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <set>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "entities/properties/prop_store.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/nastran_writer.h"

namespace {

// Turns property records into the cards their element types call for, in the form the target
// program accepts. For each property it can read, the main loop first notes in which form the
// materials must be written, then picks a writer by type. That writer fills its card field by
// field in strict order, with blanks holding the unused places, or reports the property instead.
// The writer state supplies the program and takes back flags raised on the way, and the list of
// properties used by parabolic bricks is gathered at most once per deck.
void NoteOne(int32_t materialId, int32_t propType)
{
    MaterialRecord m;
    int32_t key = materialId;
    if (materialId <= 0 || !Db_Read(key, &m)) return;
    const int32_t type = m.matlType;
    // Materials of other types involve no choice of form and get no note. The test relies on the
    // order of the MATL_ constants.
    if (type < MATL_ORTHO_2D || type > MATL_ANISO_3D) return;
    int32_t written = 0, msg = 0, seen = 0;
    // The earlier note is loaded first because the first property to name a material fixes its
    // written form. A later one can agree with it or turn msg into 1 for a conflict, but it does
    // not change the form.
    Nas_MaterialUse(materialId, &written, &msg, &seen);
    // Types outside the range from membrane to parabolic solid, such as bars, take the material as
    // isotropic: msg is 2 on first use and 1 when an earlier property fixed another form.
    if (propType < ELEM_MEMBRANE || propType > ELEM_SOLID_PARABOLIC) {
        if (!seen) {
            written = MATL_ISOTROPIC;
            msg = 2;
            seen = 1;
        } else if (written != MATL_ISOTROPIC) {
            msg = 1;
        }
    } else if (propType <= ELEM_LAMINATE_PARABOLIC) {
        // Plane properties need a 2-D form. An ORTHO_3D material first named by a plate is noted
        // as ORTHO_2D with msg 6; a solid that names it later wants ANISO_3D, so the form stays
        // ORTHO_2D and msg becomes 1.
        int32_t target = type;
        int32_t code = 0;
        if (type == MATL_ORTHO_3D) {
            target = MATL_ORTHO_2D;
            code = 6;
        } else if (type == MATL_ANISO_3D) {
            target = MATL_ANISO_2D;
            code = 5;
        }
        if (!seen) {
            written = target;
            msg = code;
            seen = 1;
        } else if (written != target) {
            msg = 1;
        }
    } else {
        // Of the types left, those up to ELEM_AXISYMMETRIC_PARABOLIC want ORTHO_3D and the solids
        // want ANISO_3D. An ORTHO_3D material first named by a solid is noted as ANISO_3D with msg
        // 3; one that already has the wanted type gets 0.
        const bool axi = propType <= ELEM_AXISYMMETRIC_PARABOLIC;
        const int32_t target = axi ? MATL_ORTHO_3D : MATL_ANISO_3D;
        if (!seen) {
            written = target;
            seen = 1;
            msg = type == target ? 0 : (axi ? 4 : 3);
        } else if (written != target) {
            msg = 1;
        }
    }
    Nas_SetMaterialUse(materialId, written, msg, seen);
}

bool MaterialExists(int32_t id) { return id > 0 && Db_RecordExists(DBT_MATERIAL, SET_MAIN, id); }

// A material field: a material the model lacks is reported and the field left blank.
void MaterialField(NasCard* c, int32_t mid, int32_t pid)
{
    if (mid > 0 && !MaterialExists(mid)) {
        Msg_Print(MSGF_ERROR, NAS_MSG_MISSING_MATERIAL, static_cast<long>(mid), Shell_EntityTypeName(DBT_PROPERTY),
                  static_cast<long>(pid));
        // The blank holds the place of the field, so those after it stay in their columns.
        NasCard_Blank(c);
        return;
    }
    NasCard_Opt(c, mid);
}

void PropertyNotSupported(int32_t pid)
{
    Msg_Print(MSGF_ERROR, MSG_NOT_SUPPORTED, Shell_EntityTypeName(DBT_PROPERTY), static_cast<long>(pid));
}

// K1 or K2 of a bar: the shear area over A, blank unless both are above 1e-15 in size.
void ShearFactor(NasCard* c, double area, double a, bool needArea)
{
    // A shear area of 0.5 on A 2 gives 0.25. A near-zero A leaves the field blank in both modes
    // and so avoids the division. With needArea false the shear area is not tested, and a zero one
    // is written as 0.
    if (std::fabs(a) > 1e-15 && (!needArea || std::fabs(area) > 1e-15)) NasCard_Real(c, area / a);
    else NasCard_Blank(c);
}

// Two coordinates for each of four stress points, which fill one line of eight fields exactly. The
// pointer must have eight values behind it.
void WriteBarStressPoints(NasCard* c, const double* v)
{
    for (int32_t k = 0; k < 8; ++k) NasCard_Real(c, v[k]);
}

// The stored order is not that of the card: v[4], the torsion constant, follows the two inertias,
// and v[3], the product of inertia, waits for the end of the last line. The blank after v[7]
// completes the first line, so the stress points start on the second.
void WritePbar(NasCard* c, const PropertyRecord& p, int32_t pid)
{
    const double* v = p.value;
    NasCard_Begin(c, "PBAR", DBT_PROPERTY, pid);
    NasCard_Line(c, 0, "P1", "PR");
    NasCard_Line(c, 1, "P2", "PA");
    NasCard_Int(c, pid);
    MaterialField(c, p.material, pid);
    NasCard_Real(c, v[0]);
    NasCard_Real(c, v[1]);
    NasCard_Real(c, v[2]);
    NasCard_Real(c, v[4]);
    NasCard_Real(c, v[7]);
    NasCard_Blank(c);
    WriteBarStressPoints(c, v + 8);
    ShearFactor(c, v[5], v[0], true);
    ShearFactor(c, v[6], v[0], true);
    NasCard_Real(c, v[3]);
    NasCard_Write(c);
}

void WritePbeam(NasCard* c, const PropertyRecord& p, int32_t pid)
{
    NastranWriterState* s = Nas_State();
    const double* v = p.value;
    const bool tapered = p.optionA != 0;
    NasCard_Begin(c, "PBEAM", DBT_PROPERTY, pid);
    NasCard_Line(c, 0, "P1", "PR");
    NasCard_Line(c, 1, "P2", "PA");
    NasCard_Line(c, 2, "P3", tapered ? "PB" : "PC");
    // The names given here must match the lines filled below, eight fields each. A taper adds a
    // line for the stress points of end B, which moves the shear line from index 3 to 4 and the
    // offset line, if there is one, from 4 to 5.
    int32_t line = 3;
    if (tapered) NasCard_Line(c, line++, "P4", "PC");
    const bool offsets = v[16] != 0.0 || v[17] != 0.0 || v[36] != 0.0 || v[37] != 0.0;
    NasCard_Line(c, line, "P5", offsets ? "PD" : nullptr);
    if (offsets) NasCard_Line(c, line + 1, "P6", nullptr);
    NasCard_Int(c, pid);
    MaterialField(c, p.material, pid);
    NasCard_Real(c, v[0]);
    NasCard_Real(c, v[1]);
    NasCard_Real(c, v[2]);
    NasCard_Real(c, v[3]);
    NasCard_Real(c, v[4]);
    NasCard_Real(c, v[7]);
    WriteBarStressPoints(c, v + 8);
    // YESA tells the program to use the stress points of end A at end B, so a constant beam leaves
    // out the second set. YES makes the line of end B's own points necessary.
    NasCard_Text(c, tapered ? "YES" : "YESA");
    NasCard_Real(c, 1.0);
    // End B's values sit twenty slots after those of end A. Slots 25 and 26, its shear areas, are
    // left out because this line has no field for them.
    for (int32_t k : {20, 21, 22, 23, 24, 27}) NasCard_RealZ(c, v[k]);
    if (tapered) {
        WriteBarStressPoints(c, v + 28);
        // The card has one pair of shear factors, taken from end A. An end B area that is set and
        // differs, such as 0.4 against 0.5, is reported; the break limits this to one message per
        // property.
        for (int32_t k = 0; k < 2; ++k)
            if (std::fabs(v[25 + k]) > 1e-15 && std::fabs(v[25 + k] - v[5 + k]) > 1e-8) {
                Msg_Print(MSGF_ERROR, NAS_MSG_BEAM_SHEAR_B, static_cast<long>(pid));
                break;
            }
    }
    // Raises a flag in the shared writer state when either end has a warping value. Nothing here
    // lowers it again.
    if (v[18] != 0.0 || v[38] != 0.0) s->beamWarping = 1;
    // Passing false makes a zero shear area go out as 0, where PBAR leaves the field blank.
    ShearFactor(c, v[5], v[0], false);
    ShearFactor(c, v[6], v[0], false);
    NasCard_Blank(c, 4);
    NasCard_RealZ(c, v[18]);
    NasCard_RealZ(c, v[38]);
    // The same test named this line above. Four blanks push the offsets of ends A and B into its
    // last four fields.
    if (offsets) {
        NasCard_Blank(c, 4);
        NasCard_Real(c, v[16]);
        NasCard_Real(c, v[17]);
        NasCard_Real(c, v[36]);
        NasCard_Real(c, v[37]);
    }
    NasCard_Write(c);
}

// PSHELL of membranes, bending plates, plates and plane strain elements.
void WritePshell(NasCard* c, const PropertyRecord& p, int32_t pid, int32_t type)
{
    const double* v = p.value;
    const int32_t mid = p.material;
    const bool plate = type == ELEM_PLATE || type == ELEM_PLATE_PARABOLIC;
    const bool bending = type == ELEM_BENDING_PLATE || type == ELEM_BENDING_PLATE_PARABOLIC;
    const bool strain = type == ELEM_PLANE_STRAIN || type == ELEM_PLANE_STRAIN_PARABOLIC;
    // A slot of -1 means no material, 0 the property's own, and another value is a material id.
    // With mid 7, slots of 0, -1 and 9 give 7, 0 and 9.
    auto sub = [&](int32_t slot) { return slot == -1 ? 0 : (slot == 0 ? mid : slot); };
    // The last slot is read differently: here -1 stands for the property's own material and 0 for
    // none. Types other than plates have no such material.
    const int32_t mid4 = plate ? (p.materialSlot[2] == -1 ? mid : p.materialSlot[2]) : 0;
    const bool second = v[8] != 0.0 || v[9] != 0.0 || mid4 != 0;
    NasCard_Begin(c, "PSHELL", DBT_PROPERTY, pid);
    NasCard_Line(c, 0, "P1", "PR");
    NasCard_Int(c, pid);
    // A pure bending plate has no membrane material, so the first material field stays blank and
    // the material goes into the bending field after the thickness.
    if (bending) NasCard_Blank(c);
    else MaterialField(c, mid, pid);
    NasCard_Real(c, v[0]);
    if (bending) {
        MaterialField(c, mid, pid);
        NasCard_RealZ(c, v[10]);
    } else if (strain) {
        // A bending material of -1 is the card's mark for plane strain.
        NasCard_Int(c, -1);
        NasCard_Blank(c);
    } else if (plate) {
        MaterialField(c, sub(p.materialSlot[0]), pid);
        NasCard_RealZ(c, v[10]);
    } else {
        NasCard_Blank(c, 2);
    }
    if (plate) {
        MaterialField(c, sub(p.materialSlot[1]), pid);
        NasCard_RealZ(c, v[11]);
    } else {
        NasCard_Blank(c, 2);
    }
    NasCard_Real(c, v[7]);
    // The line goes out when a fibre distance or the coupling material is set; otherwise the card
    // ends with the nonstructural mass.
    if (second) {
        // Z1 is the bottom fibre (slot 9), Z2 the top fibre (slot 8), as the reader stores them.
        NasCard_Real(c, v[9]);
        NasCard_Real(c, v[8]);
        MaterialField(c, mid4, pid);
    }
    NasCard_Write(c);
}

void WritePcomp(NasCard* c, const PropertyRecord& p, int32_t pid)
{
    NastranWriterState* s = Nas_State();
    const double* v = p.value;
    static const char* const THEORY[] = {"", "HILL", "HOFF", "TSAI", ""};
    // Choices above 4 fall back to 0 and an empty field. Choice 4 is spelled to suit the program,
    // so its entry in the table is not used.
    const int32_t ft = p.optionA <= 4 ? p.optionA : 0;
    const char* theory = ft == 4 ? (s->programCode == PROG_KZW_NASTRAN ? "STRN" : "STRAIN") : THEORY[ft];
    s->propStrainOutput = 1;
    // A COSMIC laminate whose plies share one material is its PCOMP2, and its PCOMP1 where they
    // share their thickness too: the material (and that thickness) in fields 7 and 8, then the
    // plies' thicknesses and angles (the angles alone).
    PropPly first{}, ply{};
    int32_t count = 0;
    bool oneMaterial = true, oneThickness = true;
    for (int32_t k = 0; k <= PROP_LAST_PLY; ++k) {
        if (!Prop_Ply(p, k, &ply)) continue;
        // Empty ply slots are skipped, so first is the first ply present and not necessarily slot
        // 0. Thicknesses are compared exactly, and the smallest difference rules out PCOMP1.
        if (count++ == 0) {
            first = ply;
            continue;
        }
        oneMaterial = oneMaterial && ply.material == first.material;
        oneThickness = oneThickness && ply.thickness == first.thickness;
    }
    const bool cosmic = s->programCode == PROG_COSMIC_NASTRAN;
    // For COSMIC, three plies of material 5 at 0.1 give PCOMP1, thicknesses of 0.1 and 0.2 give
    // PCOMP2, and a second material gives PCOMP. The count test keeps a laminate without plies on
    // PCOMP, as first would describe no ply.
    const bool single = cosmic && count > 0 && oneMaterial;
    const bool pcomp1 = single && oneThickness;
    NasCard_Begin(c, pcomp1 ? "PCOMP1" : (single ? "PCOMP2" : "PCOMP"), DBT_PROPERTY, pid);
    NasCard_Int(c, pid);
    if (std::fabs(v[0]) > 1e-15) NasCard_Real(c, v[0]);
    else NasCard_Blank(c);
    NasCard_Real(c, v[1]);
    if (std::fabs(v[2]) > 1e-15) NasCard_Real(c, v[2]);
    else NasCard_Blank(c);
    NasCard_Text(c, theory);
    if (single) {
        MaterialField(c, first.material, pid);
        if (pcomp1) NasCard_Real(c, first.thickness);
        else NasCard_Blank(c);
    } else if (cosmic) {
        // The dialect's PCOMP has no reference temperature or damping.
        NasCard_Blank(c, 2);
    } else {
        NasCard_RealZ(c, v[3]);
        NasCard_RealZ(c, v[4]);
    }
    NasCard_Text(c, p.optionB ? "SYM" : "");
    if (single) {
        for (int32_t k = 0; k <= PROP_LAST_PLY; ++k) {
            if (!Prop_Ply(p, k, &ply)) continue;
            // Written even when zero: a blank ends the plies.
            if (!pcomp1) NasCard_Real(c, ply.thickness);
            NasCard_Real(c, ply.angle);
        }
        NasCard_Write(c);
        return;
    }
    for (int32_t k = 0; k <= PROP_LAST_PLY; ++k) {
        if (!Prop_Ply(p, k, &ply)) continue;
        // Each ply takes four fields, so two plies fill a line. The closing YES asks for the
        // output of that ply.
        MaterialField(c, ply.material, pid);
        NasCard_RealZ(c, ply.thickness);
        NasCard_Real(c, ply.angle);
        NasCard_Text(c, "YES");
    }
    NasCard_Write(c);
}

void WriteSolidProperty(NasCard* c, const PropertyRecord& p, int32_t pid)
{
    const NastranWriterState* s = Nas_State();
    const int32_t code = s->programCode;
    const bool hyper = (code == PROG_KZW_NASTRAN || code == PROG_JEL_NASTRAN) && Nas_IsHyperelastic(DBT_PROPERTY, pid);
    NasCard_Begin(c, hyper ? "PLSOLID" : (code == PROG_COSMIC_NASTRAN ? "PIHEX" : "PSOLID"), DBT_PROPERTY, pid);
    NasCard_Int(c, pid);
    MaterialField(c, p.material, pid);
    // The hyperelastic card ends after the material, so the axes and the integration value do not
    // apply to it.
    if (hyper) {
        NasCard_Write(c);
        return;
    }
    const double in = p.value[0];
    if (code == PROG_COSMIC_NASTRAN) {
        // PIHEX: CID blank or a system of 0 or more, NIP 2, 3, 4 or blank (the element's own default).
        if (p.optionA || p.csys <= 0) NasCard_Blank(c);
        else NasCard_Int(c, p.csys);
        // std::lround has no dependable result for an infinity or a NaN, so these become 0, which
        // fails the range test. A value of 2.6 goes out as 3; 5 is left off, and as the last field
        // it needs no blank.
        const long nip = std::isfinite(in) ? std::lround(in) : 0;
        if (nip >= 2 && nip <= 4) NasCard_Int(c, nip);
        NasCard_Write(c);
        return;
    }
    // On PSOLID -1 selects the element's own axes in place of a coordinate system.
    NasCard_Int(c, p.optionA ? -1 : p.csys);
    // GENESIS gets no integration value at all, KZW and JEL get a blank for 0, and the remaining
    // programs get the 0 itself.
    const bool blankIn =
        code == PROG_GENESIS || ((code == PROG_KZW_NASTRAN || code == PROG_JEL_NASTRAN) && std::fabs(in) < 1e-8);
    if (blankIn || !std::isfinite(in)) NasCard_Blank(c);
    else NasCard_Int(c, static_cast<int64_t>(std::lround(in)));
    NasCard_Write(c);
}

void WriteRodProperty(NasCard* c, PropertyRecord& p, int32_t pid)
{
    const double* v = p.value;
    Nas_WriteEntityComment(DBT_PROPERTY, pid, p.title);
    NasCard_Begin(c, "PROD", DBT_PROPERTY, pid);
    NasCard_Int(c, pid);
    MaterialField(c, p.material, pid);
    NasCard_Real(c, v[0]);
    // GENESIS gets neither the torsion constant nor the stress coefficient. The two blanks keep
    // the nonstructural mass in its field.
    if (Nas_State()->programCode == PROG_GENESIS) {
        NasCard_Blank(c, 2);
    } else {
        NasCard_Real(c, v[4]);
        NasCard_Real(c, v[5]);
    }
    NasCard_Real(c, v[7]);
    NasCard_Write(c);
    // The card has no field for v[8], so a nonzero value is reported once the rest has been
    // written.
    if (v[8] != 0.0) Msg_Print(MSGF_ERROR, NAS_MSG_CABLE_TENSION);
}

void WriteTubeProperty(NasCard* c, PropertyRecord& p, int32_t pid)
{
    const NastranWriterState* s = Nas_State();
    const double* v = p.value;
    // This return comes ahead of the entity comment, so a skipped tube leaves no title in the deck
    // without its card.
    if (s->programCode == PROG_KZW_NASTRAN && s->heatTransfer && v[0] == 0.0 && v[1] == 0.0) {
        Msg_Print(MSGF_HILITE, NAS_MSG_TUBE_SKIPPED, Shell_EntityTypeName(DBT_PROPERTY), static_cast<long>(pid));
        return;
    }
    Nas_WriteEntityComment(DBT_PROPERTY, pid, p.title);
    NasCard_Begin(c, "PTUBE", DBT_PROPERTY, pid);
    NasCard_Int(c, pid);
    MaterialField(c, p.material, pid);
    NasCard_Real(c, v[0]);
    // The record holds outer and inner diameter, but the card wants the wall thickness: 60 and 50
    // give 5.
    NasCard_Real(c, (v[0] - v[1]) / 2.0);
    NasCard_Real(c, v[7]);
    NasCard_Write(c);
}

void WriteBendProperty(NasCard* c, PropertyRecord& p, int32_t pid, int32_t type)
{
    const int32_t code = Nas_State()->programCode;
    const double* v = p.value;
    if (code == PROG_VYR_NASTRAN || code == PROG_COSMIC_NASTRAN) {
        PropertyNotSupported(pid);
        return;
    }
    Nas_WriteEntityComment(DBT_PROPERTY, pid, p.title);
    NasCard_Begin(c, "PBEND", DBT_PROPERTY, pid);
    NasCard_Line(c, 0, "P1", "PR");
    NasCard_Line(c, 1, "P2", "PA");
    NasCard_Int(c, pid);
    MaterialField(c, p.material, pid);
    if (type == ELEM_CURVED_TUBE) {
        // Pipe form: FSI 1, mean radius, wall thickness, pressure (none), bend radius, THETAB
        // (none); the second line opens with NSM, as the pipe form of the card has it.
        NasCard_Int(c, 1);
        // Two diameters become a mean radius and a wall thickness: 60 and 50 give 27.5 and 5.
        NasCard_Real(c, (v[0] + v[1]) / 4.0);
        NasCard_Real(c, (v[0] - v[1]) / 2.0);
        NasCard_Blank(c);
        NasCard_Real(c, v[17]);
        NasCard_Blank(c);
        NasCard_Real(c, v[7]);
    } else {
        // In the general form the bend radius v[17] follows the torsion constant. The product of
        // inertia v[3] has no place on this card, unlike on PBAR and PBEAM.
        NasCard_Real(c, v[0]);
        NasCard_Real(c, v[1]);
        NasCard_Real(c, v[2]);
        NasCard_Real(c, v[4]);
        NasCard_Real(c, v[17]);
        NasCard_Blank(c);
        WriteBarStressPoints(c, v + 8);
        ShearFactor(c, v[5], v[0], false);
        ShearFactor(c, v[6], v[0], false);
        NasCard_Real(c, v[7]);
    }
    NasCard_Write(c);
}

void WriteGapProperty(NasCard* c, PropertyRecord& p, int32_t pid)
{
    const int32_t code = Nas_State()->programCode;
    const double* v = p.value;
    if (code == PROG_COSMIC_NASTRAN) {
        PropertyNotSupported(pid);
        return;
    }
    Nas_WriteEntityComment(DBT_PROPERTY, pid, p.title);
    NasCard_Begin(c, "PGAP", DBT_PROPERTY, pid);
    NasCard_Line(c, 0, "P1", nullptr);
    NasCard_Line(c, 1, "P2", nullptr);
    NasCard_Int(c, pid);
    // The card's order differs from the stored one: slot 6, the preload, goes second, straight
    // after the initial opening in slot 0.
    for (int32_t k : {0, 6, 1, 2, 3, 4, 5}) NasCard_Real(c, v[k]);
    // Only KZW gets the three further fields; for the other programs the card ends here.
    if (code == PROG_KZW_NASTRAN) {
        NasCard_RealZ(c, v[11]);
        NasCard_RealZ(c, v[12]);
        NasCard_RealZ(c, v[13]);
    }
    NasCard_Write(c);
}

// A spring property with no stiffness is a viscous damper.
void WriteDamperProperty(NasCard* c, const PropertyRecord& p, int32_t pid)
{
    const double* v = p.value;
    NasCard_Begin(c, "PVISC", DBT_PROPERTY, pid);
    NasCard_Int(c, pid);
    // The card has an extension coefficient followed by a rotation coefficient. optionB picks the
    // first; otherwise a blank moves the value to the second.
    if (p.optionB) {
        NasCard_Real(c, v[1]);
    } else {
        NasCard_Blank(c);
        NasCard_Real(c, v[1]);
    }
    NasCard_Write(c);
}

void WriteDofSpringProperty(NasCard* c, const PropertyRecord& p, int32_t pid)
{
    const double* v = p.value;
    const bool genesis = Nas_State()->programCode == PROG_GENESIS;
    // A damper alone goes out as a CDAMP2 of its own value.
    if (!genesis && v[0] == 0.0) return;
    // With zero stiffness only GENESIS gets this far, and its card then carries the 0. Its damping
    // goes into a message instead of a field.
    NasCard_Begin(c, "PELAS", DBT_PROPERTY, pid);
    NasCard_Int(c, pid);
    NasCard_Real(c, v[0]);
    if (!genesis && v[1] != 0.0) NasCard_Real(c, v[1]);
    NasCard_Write(c);
    if (genesis && v[1] != 0.0)
        Msg_Print(MSGF_ERROR, NAS_MSG_DAMPING_UNSUPPORTED, Shell_EntityTypeName(DBT_PROPERTY), static_cast<long>(pid));
}

void WriteShearProperty(NasCard* c, PropertyRecord& p, int32_t pid)
{
    const double* v = p.value;
    Nas_WriteEntityComment(DBT_PROPERTY, pid, p.title);
    NasCard_Begin(c, "PSHEAR", DBT_PROPERTY, pid);
    NasCard_Int(c, pid);
    MaterialField(c, p.material, pid);
    NasCard_Real(c, v[0]);
    NasCard_Real(c, v[7]);
    // COSMIC's card ends at the nonstructural mass, so the two effectiveness factors are left off.
    if (Nas_State()->programCode != PROG_COSMIC_NASTRAN) {
        NasCard_Real(c, v[8]);
        NasCard_Real(c, v[9]);
    }
    NasCard_Write(c);
}

// A hyperelastic plane property gets the PLPLANE card on the programs that have it; false when
// the property is not written that way.
bool WriteHyperelasticPlaneProperty(NasCard* c, const PropertyRecord& p, int32_t pid)
{
    const int32_t code = Nas_State()->programCode;
    // Nothing has been written when this returns false, so the caller is free to write another
    // card for the property.
    if ((code != PROG_KZW_NASTRAN && code != PROG_JEL_NASTRAN) || !Nas_IsHyperelastic(DBT_PROPERTY, pid)) return false;
    NasCard_Begin(c, "PLPLANE", DBT_PROPERTY, pid);
    NasCard_Int(c, pid);
    MaterialField(c, p.material, pid);
    NasCard_Write(c);
    return true;
}

void WritePlaneStrainProperty(NasCard* c, PropertyRecord& p, int32_t pid, int32_t type)
{
    const int32_t code = Nas_State()->programCode;
    if (code == PROG_VYR_NASTRAN || code == PROG_COSMIC_NASTRAN) {
        PropertyNotSupported(pid);
        return;
    }
    // Tried ahead of the isotropy test, so a hyperelastic property that gets its own card is not
    // reported as having the wrong material.
    if (WriteHyperelasticPlaneProperty(c, p, pid)) return;
    MaterialRecord m;
    // A material other than isotropic draws an error message, but the card is still written with
    // it.
    int32_t key = p.material;
    if (p.material > 0 && Db_Read(key, &m) && m.matlType != MATL_ISOTROPIC)
        Msg_Print(MSGF_ERROR, NAS_MSG_PLANE_STRAIN_MATL, static_cast<long>(pid));
    Nas_WriteEntityComment(DBT_PROPERTY, pid, p.title);
    WritePshell(c, p, pid, type);
}

void WriteSlideLineProperty(NasCard* c, const PropertyRecord& p, int32_t pid)
{
    const int32_t code = Nas_State()->programCode;
    const double* v = p.value;
    if (code != PROG_KZW_NASTRAN && code != PROG_JEL_NASTRAN) return;
    // A slide line with neither stick stiffness nor friction needs no card. The property type is
    // accepted all the same.
    if (v[1] != 0.0 || v[4] != 0.0) {
        // Friction card: ID, stick stiffness, a field left blank by the card, then the
        // coefficient of friction.
        NasCard_Begin(c, "BFRIC", DBT_PROPERTY, pid);
        NasCard_Int(c, pid);
        NasCard_RealZ(c, v[1]);
        NasCard_Blank(c);
        NasCard_Real(c, v[4]);
        NasCard_Write(c);
    }
}

// The properties of parabolic bricks, gathered once per deck (empty: not yet gathered).
std::set<int32_t> g_brick20Props;
// The flag is needed besides the set because a model without parabolic bricks leaves the set
// empty; judged by the set alone, each lookup would read all the elements again.
bool g_brick20Gathered = false;

bool UsedByParabolicBrick(int32_t pid)
{
    // The scan waits for the first question, so a deck that never asks does not pay for it.
    if (!g_brick20Gathered) {
        g_brick20Gathered = true;
        for (int32_t id : Db_Ids(DBT_ELEMENT)) {
            ElementRecord e;
            int32_t key = id;
            if (Db_Read(key, &e) && e.topology == TOPO_BRICK20) g_brick20Props.insert(e.property);
        }
    }
    return g_brick20Props.count(pid) != 0;
}

// Writes the card of one property; false when its type has no card (not counted).
bool WriteOne(NasCard* c, PropertyRecord& p, int32_t pid)
{
    const NastranWriterState* s = Nas_State();
    const int32_t code = s->programCode;
    // Only the low byte of propType is the element type; the higher bits must be masked off before
    // it is compared or switched on.
    const int32_t type = p.propType & 0xff;
    // A line section without values (its shape or dimensions refused on reading, or never given)
    // would go out as a card of zero area and inertias: named instead, and not counted.
    const double* v = p.value;
    const bool noArea = type == ELEM_ROD && v[0] == 0.0;
    // All four values must be zero. A bar with a zero area but a nonzero inertia still gets its
    // card.
    const bool noSection = (type == ELEM_BAR || type == ELEM_BEAM) && v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0 && v[4] == 0.0;
    if (noArea || noSection) {
        Msg_PrintText(MSGF_ERROR | MSGF_LOSS | MSGF_NEWLINE, 0, "%s %ld holds no section values (%s are 0): not written",
                      Shell_EntityTypeName(DBT_PROPERTY), static_cast<long>(pid),
                      noArea ? "its area" : "its area and inertias");
        return false;
    }
    switch (type) {
    case ELEM_ROD: WriteRodProperty(c, p, pid); return true;
    case ELEM_BAR:
        Nas_WriteEntityComment(DBT_PROPERTY, pid, p.title);
        WritePbar(c, p, pid);
        return true;
    case ELEM_BEAM:
        Nas_WriteEntityComment(DBT_PROPERTY, pid, p.title);
        // These two programs get a beam as a PBAR, which has one section, so only the values of
        // end A go out.
        if (code == PROG_COSMIC_NASTRAN || code == PROG_GENESIS) WritePbar(c, p, pid);
        else WritePbeam(c, p, pid);
        return true;
    case ELEM_TUBE: WriteTubeProperty(c, p, pid); return true;
    case ELEM_CURVED_TUBE:
    case ELEM_CURVED_BEAM: WriteBendProperty(c, p, pid, type); return true;
    case ELEM_GAP: WriteGapProperty(c, p, pid); return true;
    case ELEM_SPRING:
        // A spring with stiffness gets no property card here and is not counted; one without is
        // written as a damper.
        if (p.value[0] != 0.0) return false;
        WriteDamperProperty(c, p, pid);
        return true;
    case ELEM_DOF_SPRING: WriteDofSpringProperty(c, p, pid); return true;
    case ELEM_SHEAR:
    case ELEM_SHEAR_PARABOLIC: WriteShearProperty(c, p, pid); return true;
    case ELEM_MEMBRANE:
    case ELEM_MEMBRANE_PARABOLIC:
    case ELEM_BENDING_PLATE:
    case ELEM_BENDING_PLATE_PARABOLIC:
    case ELEM_PLATE:
    case ELEM_PLATE_PARABOLIC:
        Nas_WriteEntityComment(DBT_PROPERTY, pid, p.title);
        // True means the property has been dealt with, and a PSHELL after it would be a second
        // card with the same id. Only the linear plate is offered to this call.
        if (type == ELEM_PLATE && Nas_WriteBucklingPlateProperty(c, p, pid)) return true;
        WritePshell(c, p, pid, type);
        return true;
    case ELEM_PLANE_STRAIN:
    case ELEM_PLANE_STRAIN_PARABOLIC: WritePlaneStrainProperty(c, p, pid, type); return true;
    case ELEM_LAMINATE:
    case ELEM_LAMINATE_PARABOLIC:
        Nas_WriteEntityComment(DBT_PROPERTY, pid, p.title);
        WritePcomp(c, p, pid);
        return true;
    case ELEM_AXISYMMETRIC:
    // These types have no card besides the hyperelastic one, so otherwise the property is passed
    // over and not counted.
    case ELEM_AXISYMMETRIC_PARABOLIC: return WriteHyperelasticPlaneProperty(c, p, pid);
    case ELEM_SOLID:
    case ELEM_SOLID_PARABOLIC:
        // COSMIC's linear solid forms name their material; its only parabolic brick, CIHEX2,
        // names a PIHEX whichever form is chosen.
        if (code == PROG_COSMIC_NASTRAN && s->cosmicSolidType != 2 && !UsedByParabolicBrick(pid)) return true;
        Nas_WriteEntityComment(DBT_PROPERTY, pid, p.title);
        WriteSolidProperty(c, p, pid);
        return true;
    case ELEM_SLIDE_LINE: WriteSlideLineProperty(c, p, pid); return true;
    default: return false;
    }
}

}  // namespace

// Notes the materials a property names so that their written form can be settled. The types that
// return at once contribute none.
void Nas_NoteMaterialUse(int32_t propertyId, const PropertyRecord* p)
{
    (void)propertyId;
    const int32_t type = p->propType & 0xff;
    switch (type) {
    case ELEM_SPRING:
    case ELEM_DOF_SPRING:
    case ELEM_GAP:
    case ELEM_PLOT_ONLY:
    case ELEM_MASS_MATRIX:
    case ELEM_RIGID:
    case ELEM_STIFFNESS_MATRIX:
    case ELEM_PLOT_PLANAR:
    case ELEM_SLIDE_LINE:
    case ELEM_LINK:
    case ELEM_MASS:
    case ELEM_CONTACT_PAIR: return;
    case ELEM_LAMINATE:
    case ELEM_LAMINATE_PARABOLIC: {
        PropPly ply;
        // A laminate takes its materials from its plies, so p->material is not noted. Each ply
        // counts as a separate use, but plies of one material agree with each other and raise no
        // conflict.
        for (int32_t k = 0; k <= PROP_LAST_PLY; ++k)
            if (Prop_Ply(*p, k, &ply)) NoteOne(ply.material, type);
        return;
    }
    default: NoteOne(p->material, type);
    }
}

void Nas_WriteProperties()
{
    NastranWriterState* s = Nas_State();
    if (!s) return;
    Nas_SetFieldMode(NAS_CLASS_PROPERTY);
    // Static storage keeps the card buffer off the stack. One buffer serves all the properties, as
    // each card opens with NasCard_Begin.
    static NasCard card;
    long count = 0;
    // Emptied before the loop and again after it, because elements may change between decks and an
    // old list would then misjudge the solids.
    g_brick20Props.clear();
    g_brick20Gathered = false;
    for (int32_t id : Db_Ids(DBT_PROPERTY)) {
        PropertyRecord p;
        int32_t key = id;
        if (!Db_Read(key, &p)) continue;
        // Done whatever WriteOne returns, so a property that gets no card still has a say in the
        // form of its material.
        Nas_NoteMaterialUse(id, &p);
        if (WriteOne(&card, p, id)) ++count;
    }
    g_brick20Props.clear();
    g_brick20Gathered = false;
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, count, Shell_EntityTypeName(DBT_PROPERTY));
}
