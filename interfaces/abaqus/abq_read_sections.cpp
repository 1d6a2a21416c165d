// The section keywords other than beams: *SHELL (GENERAL) SECTION with composite plies,
// *MEMBRANE SECTION, *SOLID SECTION, *SPRING, *DASHPOT, *MASS, *ROTARY INERTIA, *GAP, and the
// thickness per node of *NODAL THICKNESS. Each section becomes the property of its element set.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "interfaces/abaqus/abq_read_internal.h"

namespace {

// Index of the node list within a group's listSet.
constexpr int32_t ABQ_SECTION_LIST_NODES = 7;

struct SectionStart {
    int32_t id = -1;
    // Tells whether ELSET= was met; the readers test this, not the id.
    uint8_t seen = 0;
    const char* name = nullptr;
};

// Ply material and place of a laminate's ply k (from 1).
void SetPly(PropertyRecord* p, int32_t k, double thickness, int32_t material, double angle)
{
    // Ply k uses values 8 + 2k and 9 + 2k, so ply 1 has 10 and 11 and ply 2 has 12 and 13. A ply
    // that would pass either array is left out.
    if (k < 1 || 9 + 2 * k >= PROP_VALUES || k > PROP_MATERIAL_SLOTS) return;
    p->materialSlot[k - 1] = material;
    p->value[8 + 2 * k] = thickness;
    p->value[9 + 2 * k] = angle;
}

// After a section's data: 1 repeat with the keyword now current, 0 done.
bool RepeatFamily(int32_t got, const char* family, bool exact)
{
    AbqInputReader* r = Abq_Reader();
    if (got != 0) return false;  // a data line (passed over by the driver) or the end
    if (!r->goOn || !Abq_KeywordIs(Abq_Field(0), family, exact)) return false;
    // Clearing the pending mark consumes the keyword line, while its fields remain current for the
    // caller's next turn to read parameters from. A keyword of another family stays pending for
    // the driver.
    r->linePending = 0;
    return true;
}

void NoteNodalThickness(int32_t propertyId)
{
    AbqInputReader* r = Abq_Reader();
    // Abq_ReadNodalThickness stores thicknesses only when nodalThicknessUsed is set; otherwise it
    // just counts the lines.
    r->nodalThicknessProps.insert(propertyId);
    r->nodalThicknessUsed = 1;
    r->passCount = 3;
}

// The keyword line of a section that takes ELSET= and ORIENTATION= only; false without ELSET=.
bool StartElsetSection(PropertyRecord* p, SectionStart* s)
{
    Ent_InitRecord(DBT_PROPERTY, p);
    // The orientation is held back until the loop ends because ORIENTATION= may stand before
    // ELSET=, when the id is not yet known.
    char orientation[FLD_FIELD_CHARS] = "";
    for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
        const char* f = Abq_Field(i);
        if (Abq_ParamIs(f, "ELSET")) s->id = Abq_SectionElset(i, p, &s->name, &s->seen);
        else if (Abq_ParamIs(f, "ORIE")) std::snprintf(orientation, sizeof orientation, "%s", Abq_ParamValue(f));
    }
    if (!s->seen) return false;
    if (orientation[0]) Abq_NoteSectionOrientation(s->id, orientation);
    return true;
}

}  // namespace

bool Abq_WriteProperty(int32_t id, PropertyRecord* p)
{
    AbqInputReader* r = Abq_Reader();
    int32_t key = id;
    if (!Id_IsNone(id) && Db_Write(key, p)) {
        ++r->propertyCount;
        return true;
    }
    // The section readers here ignore the return value. They stop because RepeatFamily sees goOn
    // at 0 and refuses another turn.
    r->goOn = 0;
    return false;
}

bool Abq_ReadShellSection(bool general)
{
    AbqInputReader* r = Abq_Reader();
    // One turn per section keyword. Parameters are read from the current fields, then the data
    // lines, then the property is written, and a directly following *SHELL keyword starts the next
    // turn with a fresh record.
    for (;;) {
        PropertyRecord p;
        Ent_InitRecord(DBT_PROPERTY, &p);
        SectionStart s;
        bool composite = false, nodal = false;
        double offset = 0.0;
        const char* orientation = nullptr;
        char orientationName[FLD_FIELD_CHARS] = "";
        for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
            const char* f = Abq_Field(i);
            if (Abq_ParamIs(f, "ELSET")) {
                s.id = Abq_SectionElset(i, &p, &s.name, &s.seen);
            } else if (Abq_ParamIs(f, "MATER")) {
                p.material = Abq_FindName(ABQ_NAMES_MATERIAL, Abq_ParamValue(f));
                // A material, plies or a user section take the keyword out of the general form, so
                // a *SHELL GENERAL SECTION with MATERIAL= is read as an ordinary plate with a
                // thickness.
                general = false;
            } else if (Abq_ParamIs(f, "COMP")) {
                composite = true;
                // The materials of a laminate belong to its plies, which SetPly fills in.
                p.material = 0;
                general = false;
            } else if (Abq_ParamIs(f, "USER")) {
                general = false;
            } else if (Abq_ParamIs(f, "OFF")) {
                const char* v = Abq_ParamValue(f);
                double x = 0.0;
                // The offset is a fraction of the thickness with its sign reversed from the input:
                // SPOS becomes -0.5, SNEG 0.5, and a number x becomes -x.
                if (Abq_ParamIs(v, "SPO")) offset = -0.5;
                else if (Abq_ParamIs(v, "SNE")) offset = 0.5;
                else if (Fld_ParseReal(v, 0.0, &x)) offset = -x;
            } else if (Abq_ParamIs(f, "ORIE")) {
                std::snprintf(orientationName, sizeof orientationName, "%s", Abq_ParamValue(f));
                orientation = orientationName;
            } else if (Abq_ParamIs(f, "NODAL")) {
                nodal = true;
            }
        }
        if (!s.seen) return false;
        // Done after the loop because the section id may come later on the line than the
        // orientation.
        if (orientation) Abq_NoteSectionOrientation(s.id, orientation);
        if (nodal) NoteNodalThickness(s.id);
        int32_t got = Abq_NextDataLine();
        // The next keyword at once: a plate of no thickness, which CalculiX refuses (the
        // thickness line lost). A section of nodal thicknesses needs none.
        if (got == 0 && !nodal) Abq_NoteDamagedLine(ABQ_SECTION_NO_THICKNESS);
        if (got < 0) return false;
        // Records that got already describes what follows the section's data, so that no further
        // line is fetched after the write.
        bool stopped = got == 0;
        if (got > 0) {
            if (general) {
                p.propType = ELEM_PLATE;
                Abq_DataColumns({10});
                if (!Abq_LineHoldsNoNumber(0, 0)) p.value[0] = Abq_FieldReal(0, 0.0);
                Msg_Print(MSGF_ERROR, ABQ_MSG_GENERAL_SHELL, 1L * s.id);
            } else if (composite) {
                p.propType = ELEM_LAMINATE;
                // A ply that names no orientation lies as the last ply before it that named one
                // (the section's axes until one does), as CalculiX lays it.
                int32_t carried = 0;
                // Runs until a keyword or the end of input. The ply number advances only for lines
                // with numbers, because the decrement below cancels the loop's increment and keeps
                // the plies without gaps.
                for (int32_t k = 1; got > 0; ++k) {
                    Abq_DataColumns({10, 5, 5, 10});
                    if (Abq_LineHoldsNoNumber(0, 1)) {
                        got = Abq_NextDataLine();
                        --k;
                        continue;
                    }
                    const double thickness = Abq_FieldReal(0, 0.0);
                    const int32_t material = Abq_FindName(ABQ_NAMES_MATERIAL, Abq_Field(2));
                    double angle = 0.0;
                    const char* o = Abq_Field(3);
                    const bool blank = o[std::strspn(o, " \t")] == '\0';
                    // With orientations A, blank, 45, blank, plies 1, 2 and 4 lie as A and ply 3
                    // at 45 degrees, since a numeric angle leaves carried unchanged.
                    if (blank && carried >= 1) {
                        r->plyOrientation[{s.id, k}] = carried;
                        // The angle 400.0 goes together with an entry in plyOrientation, both here
                        // and for a named orientation below, so the two must be set together.
                        angle = 400.0;
                    } else if (!Fld_ParseReal(o, 0.0, &angle)) {
                        // The text was no number, so it is looked up as an orientation name. If
                        // the name is unknown the ply keeps angle 0 and carried still refers to
                        // the earlier orientation.
                        angle = 0.0;
                        const int32_t number = Abq_FindName(ABQ_NAMES_ORIENTATION, o);
                        if (number >= 1) {
                            r->plyOrientation[{s.id, k}] = number;
                            carried = number;
                            angle = 400.0;
                        }
                    }
                    SetPly(&p, k, thickness, material, angle);
                    got = Abq_NextDataLine();
                }
                // The ply loop has already read past its last line.
                stopped = true;
            } else {
                p.propType = ELEM_PLATE;
                Abq_DataColumns({10});
                if (!Abq_LineHoldsNoNumber(0, 0)) p.value[0] = Abq_FieldReal(0, 0.0);
            }
            // An entry is made only when the offset comes to a real distance. With SPOS and
            // thickness 2, d[4] becomes -0.5 * 2 = -1.
            if (offset != 0.0 && offset * p.value[0] != 0.0) {
                std::array<double, 6> d{};
                d[4] = offset * p.value[0];
                r->sectionData[s.id] = d;
            }
        }
        Abq_WriteProperty(s.id, &p);
        // A plate has used just one data line, so the line after it must be fetched before testing
        // for a repeat.
        if (!stopped) got = Abq_NextDataLine();
        if (got < 0 || !RepeatFamily(got, "*SHELL", false)) return true;
        // The *SHELL prefix covers both section keywords, and general may have been cleared by the
        // parameters of the last turn, so it is worked out anew.
        general = Abq_KeywordIs(Abq_Field(0), "*SHELLGE", false);
    }
}

bool Abq_ReadMembraneSection()
{
    AbqInputReader* r = Abq_Reader();
    for (;;) {
        PropertyRecord p;
        Ent_InitRecord(DBT_PROPERTY, &p);
        SectionStart s;
        bool nodal = false;
        char orientation[FLD_FIELD_CHARS] = "";
        for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
            const char* f = Abq_Field(i);
            if (Abq_ParamIs(f, "ELSET")) s.id = Abq_SectionElset(i, &p, &s.name, &s.seen);
            else if (Abq_ParamIs(f, "MATE")) p.material = Abq_FindName(ABQ_NAMES_MATERIAL, Abq_ParamValue(f));
            else if (Abq_ParamIs(f, "ORIE")) std::snprintf(orientation, sizeof orientation, "%s", Abq_ParamValue(f));
            else if (Abq_ParamIs(f, "NOD")) nodal = true, p.value[0] = 1.0;
        }
        if (!s.seen) return false;
        if (orientation[0]) Abq_NoteSectionOrientation(s.id, orientation);
        if (nodal) NoteNodalThickness(s.id);
        p.propType = ELEM_MEMBRANE;
        int32_t got = Abq_NextDataLine();
        if (got == 0 && !nodal) Abq_NoteDamagedLine(ABQ_SECTION_NO_THICKNESS);
        if (got > 0) {
            Abq_DataColumns({10});
            if (!Abq_LineHoldsNoNumber(0, 0)) p.value[0] = Abq_FieldReal(0, 0.0);
        }
        // The property is written even if the input ended after the keyword line, and only then is
        // the end looked at.
        Abq_WriteProperty(s.id, &p);
        // When got is 0 the next keyword is already current, so another line is fetched only after
        // a data line.
        if (got > 0) got = Abq_NextDataLine();
        if (got < 0 || !RepeatFamily(got, "*MEM", false)) return true;
        (void)r;
    }
}

bool Abq_ReadSolidSection()
{
    for (;;) {
        PropertyRecord p;
        Ent_InitRecord(DBT_PROPERTY, &p);
        SectionStart s;
        p.optionA = 1;  // the material axes follow no element coordinate system
        char orientation[FLD_FIELD_CHARS] = "";
        for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
            const char* f = Abq_Field(i);
            if (Abq_ParamIs(f, "ELSET")) {
                s.id = Abq_SectionElset(i, &p, &s.name, &s.seen);
            } else if (Abq_ParamIs(f, "MATE")) {
                p.material = Abq_FindName(ABQ_NAMES_MATERIAL, Abq_ParamValue(f));
            } else if (Abq_ParamIs(f, "COMP")) {
                Msg_Print(MSGF_ERROR, ABQ_MSG_SOLID_COMPOSITE, 1L * s.id);
                return false;
            } else if (Abq_ParamIs(f, "ORIE")) {
                std::snprintf(orientation, sizeof orientation, "%s", Abq_ParamValue(f));
                // Naming an orientation clears the option set above; the orientation itself is
                // noted after the loop, once the set is known.
                p.optionA = 0;
            }
        }
        if (!s.seen) return false;
        if (orientation[0]) Abq_NoteSectionOrientation(s.id, orientation);
        int32_t got = Abq_NextDataLine();
        // The presence of a data line decides the type: with one the section is plane strain with
        // a thickness, without one it is a solid.
        if (got > 0) {
            p.propType = ELEM_PLANE_STRAIN;
            Abq_DataColumns({10});
            p.value[0] = Abq_LineHoldsNoNumber(0, 0) ? 1.0 : Abq_FieldReal(0, 1.0);
            // Catches zero and negative thicknesses as well as tiny ones, and gives them the unit
            // thickness used for a line without a number.
            if (p.value[0] < 1e-15) p.value[0] = 1.0;
        } else {
            p.propType = ELEM_SOLID;
        }
        Abq_WriteProperty(s.id, &p);
        if (got > 0) got = Abq_NextDataLine();
        if (got < 0 || !RepeatFamily(got, "*SOLI", false)) return true;
    }
}

// A kind of 1 stores the coefficient as a spring's, other kinds as a dashpot's. The first data
// line names the degrees of freedom, the second holds the coefficient.
bool Abq_ReadSpring(int32_t kind)
{
    for (;;) {
        PropertyRecord p;
        SectionStart s;
        if (!StartElsetSection(&p, &s)) return false;
        // The degree-of-freedom line may be blank for a spring that acts along its own axis. It
        // must still count as the first line, or the coefficient line would be read in its place,
        // so the flag is raised for this one read only.
        Abq_Reader()->blankLineIsData = 1;
        int32_t got = Abq_NextDataLine();
        Abq_Reader()->blankLineIsData = 0;
        if (got < 0) return false;
        if (got > 0) {
            Abq_DataColumns({5, 5});
            // A line without numbers and a first degree of freedom of 0 both lead to the axial
            // spring.
            const int32_t dofA = Abq_LineHoldsNoNumber(0, 1) ? 0 : Abq_FieldInt(0, 0);
            if (dofA != 0) {
                p.propType = ELEM_DOF_SPRING;
                p.optionC = static_cast<uint8_t>(dofA);
                p.optionD = static_cast<uint8_t>(Abq_FieldInt(1, 0));
            } else {
                p.propType = ELEM_SPRING;
                p.optionB = 1;  // translational
            }
            got = Abq_NextDataLine();
            if (got > 0) {
                Abq_DataColumns({10, 10});
                // The coefficient goes to value 0 for a spring and to value 1 for a dashpot.
                if (!Abq_LineHoldsNoNumber(0, 0)) p.value[kind == 1 ? 0 : 1] = Abq_FieldReal(0, 0.0);
            }
        }
        Abq_WriteProperty(s.id, &p);
        if (got > 0) got = Abq_NextDataLine();
        if (got < 0 || !RepeatFamily(got, "*SPR", false)) return true;
        // Only *SPRING keywords repeat here, so after a dashpot section the next turn has to store
        // stiffness.
        kind = 1;
    }
}

// A kind of 1 is a mass with a single number; other kinds read the six entries of a rotary inertia
// tensor.
bool Abq_ReadMass(int32_t kind)
{
    for (;;) {
        PropertyRecord p;
        SectionStart s;
        if (!StartElsetSection(&p, &s)) return false;
        p.propType = ELEM_MASS;
        int32_t got = Abq_NextDataLine();
        if (got > 0) Abq_DataColumns({10, 10, 10, 10, 10, 10});
        if (got > 0 && !Abq_LineHoldsNoNumber(0, 5)) {
            if (kind == 1) {
                // One scalar mass acts alike in the three directions, so the three slots get the
                // same number.
                p.value[7] = p.value[11] = p.value[12] = Abq_FieldReal(0, 0.0);
            } else {
                // The tensor's entries; the model holds the products as the integrals (negated).
                p.value[1] = Abq_FieldReal(0, 0.0);
                // The slots follow the lower triangle row by row: the diagonal entries sit in 1, 3
                // and 6, the products in 2, 4 and 5.
                p.value[3] = Abq_FieldReal(1, 0.0);
                p.value[6] = Abq_FieldReal(2, 0.0);
                const int32_t slots[3] = {2, 4, 5};
                for (int32_t k = 0; k < 3; ++k) {
                    const double entry = Abq_FieldReal(3 + k, 0.0);
                    // Zero is handled apart because negating it would store -0.0. An entry of 3 is
                    // stored as -3.
                    p.value[slots[k]] = entry == 0.0 ? 0.0 : -entry;
                }
            }
        }
        Abq_WriteProperty(s.id, &p);
        if (got > 0) got = Abq_NextDataLine();
        if (got < 0 || !RepeatFamily(got, "*MASS", true)) return true;
        // The repeat test accepts *MASS only, so a turn that follows a rotary inertia must read a
        // mass.
        kind = 1;
    }
}

bool Abq_ReadGap()
{
    AbqInputReader* r = Abq_Reader();
    for (;;) {
        PropertyRecord p;
        Ent_InitRecord(DBT_PROPERTY, &p);
        SectionStart s;
        for (int32_t i = 1; i < Abq_FieldCount(); ++i)
            if (Abq_ParamIs(Abq_Field(i), "ELSET")) s.id = Abq_SectionElset(i, &p, &s.name, &s.seen);
        if (!s.seen) return false;
        p.propType = ELEM_GAP;
        int32_t got = Abq_NextDataLine();
        if (got > 0) Abq_DataColumns({10, 10, 10, 10, 10, 10, 10});
        if (got > 0 && !Abq_LineHoldsNoNumber(0, 6)) {
            p.value[0] = Abq_FieldReal(0, 0.0);
            std::array<double, 6> d{};
            // Fields 1 to 3, the gap direction, are kept twice: in the property's values 7 to 9
            // and in sectionData. The last three entries of d stay zero.
            for (int32_t k = 0; k < 3; ++k) d[k] = p.value[7 + k] = Abq_FieldReal(1 + k, 0.0);
            // The gap's stiffness when closed and the force parameter of its open side (the sixth
            // and seventh fields), written back as read.
            p.value[1] = Abq_FieldReal(5, 0.0);
            p.value[2] = Abq_FieldReal(6, 0.0);
            // Made only for a line with numbers, so a gap without data has no sectionData entry.
            // Shell offsets share this map but use d[4].
            r->sectionData[s.id] = d;
        }
        Abq_WriteProperty(s.id, &p);
        if (got > 0) got = Abq_NextDataLine();
        if (got < 0 || !RepeatFamily(got, "*GAP", true)) return true;
    }
}

bool Abq_ReadNodalThickness()
{
    AbqInputReader* r = Abq_Reader();
    if (!r->nodalThicknessUsed) {
        // No section asks for nodal thicknesses (its NODAL THICKNESS parameter): every element
        // keeps its section's thickness, and the lines are named as not used.
        long lines = 0;
        // Directly following *NODAL THICKNESS keywords are taken together, so blocks of 3 and 2
        // lines give one message with the count 5.
        for (;;) {
            int32_t got;
            while ((got = Abq_NextDataLine()) > 0) ++lines;
            if (got < 0 || !RepeatFamily(got, "*NODALTH", false)) break;
        }
        if (lines > 0) Msg_Print(MSGF_ERROR, ABQ_MSG_NODAL_THICKNESS_UNUSED, lines);
        return true;
    }
    for (;;) {
        // Checked again for each repeated keyword, before its data lines are read; a generated
        // range is refused, not expanded.
        for (int32_t i = 1; i < Abq_FieldCount(); ++i)
            if (Abq_ParamIs(Abq_Field(i), "GEN")) {
                Msg_Print(MSGF_ERROR, ABQ_MSG_NODAL_GENERATE);
                return false;
            }
        int32_t got;
        while ((got = Abq_NextDataLine()) > 0) {
            Abq_DataColumns({5, 10});
            const double t = Abq_FieldReal(1, 1.0);
            char text[FLD_FIELD_CHARS];
            // Copies the full FLD_FIELD_CHARS bytes, so the field must lie in storage at least
            // that long. The field itself is read again below as a set name.
            std::memcpy(text, Abq_Field(0), sizeof text);
            int32_t node = 0;
            if (Fld_ParseInt(text, 0, &node)) {
                // A number is a node label, and one below 1 is passed over without being tried as
                // a set name.
                if (node > 0) r->nodalThickness[node] = t;
                continue;
            }
            GroupRecord g;
            int32_t key = Abq_FindName(ABQ_NAMES_NSET, Abq_Field(0));
            // An unknown set, or one whose record cannot be read, skips just this line.
            if (key < 1 || !Db_Read(key, &g)) continue;
            if (g.listSet[ABQ_SECTION_LIST_NODES] <= 0) continue;
            // The walk starts from -1 and ends at the none id. Nodes named on more than one line
            // keep the thickness of the last, since each assignment overwrites the earlier entry.
            for (int32_t n = IdList_Next(DBT_GROUP_LIST, g.listSet[ABQ_SECTION_LIST_NODES], -1); !Id_IsNone(n);
                 n = IdList_Next(DBT_GROUP_LIST, g.listSet[ABQ_SECTION_LIST_NODES], n))
                r->nodalThickness[n] = t;
        }
        if (got < 0) return false;
        if (!RepeatFamily(got, "*NODALTH", false)) return true;
    }
}
