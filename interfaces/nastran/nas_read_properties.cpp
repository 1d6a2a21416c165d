// Property cards of the bulk-data reader: bars and beams (with beam stations and taper), curved
// beams, rods, tubes, gaps, shear panels, the plate and membrane families, laminates with their
// plies, spring and damper properties and solids. Cards that hold two or more properties store each.
#include <cmath>
#include <cstring>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/util/fields.h"
#include "interfaces/nastran/nas_read_internal.h"

namespace {

// One field of a card line to one value slot.
struct FieldSlot {
    int8_t field;
    int8_t slot;
};

const FieldSlot PBAR_LINE1[] = {{4, 0}, {5, 1}, {6, 2}, {7, 4}, {8, 7}};
const FieldSlot PBEAM_LINE1[] = {{4, 0}, {5, 1}, {6, 2}, {7, 3}, {8, 4}, {9, 7}};
const FieldSlot PBEND_LINE1[] = {{4, 0}, {5, 1}, {6, 2}, {7, 4}, {8, 17}};
const FieldSlot PROD_LINE1[] = {{4, 0}, {5, 4}, {6, 5}, {7, 7}};
const FieldSlot PGAP_LINE1[] = {{3, 0}, {4, 6}, {5, 1}, {6, 2}, {7, 3}, {8, 4}, {9, 5}};
const FieldSlot PGAP_LINE2[] = {{2, 11}, {3, 12}, {4, 13}};
const FieldSlot STRESS_POINTS[] = {{2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 5}, {8, 6}, {9, 7}};

constexpr int32_t NSM_SLOT = 7;
constexpr int32_t BEAM_B = 20;  // end-B values start here (A, I1, I2, I12, J, _, _, NSM)
constexpr double SAME = 1e-15;

template <size_t N> void ReadPropertySlots(PropertyRecord* p, const FieldSlot (&map)[N], int32_t offset = 0)
{
    for (const FieldSlot& f : map) p->value[f.slot + offset] = Bulk_FieldReal(f.field, 0.0);
}

struct Reading {
    PropertyRecord rec;
    int32_t id;
    int32_t set;
    double mass;  // PARAM,WTMASS factor
};

void BeginProperty(Reading* r, int32_t type)
{
    Ent_InitRecord(DBT_PROPERTY, &r->rec);
    r->rec.propType = type;
    r->id = Bulk_FieldIntOr(2, -1);
    // Field 3 is the material of most property cards; of the others (a stiffness, an offset) the
    // readers take it as they need, so a real here is no fault, where a text that is no number is.
    // A blank inside digits ("2 0") is no number to the solver: named, never read as a real.
    int32_t material = -1;
    double real = 0.0;
    if (Bulk_FieldInt(3, -1, &material)) r->rec.material = material;
    else if (Fld_ParseReal(Bulk_Field(3), 0.0, &real) && !Bulk_FieldInnerBlank(3, true)) r->rec.material = 0;
    else r->rec.material = Bulk_FieldIntOr(3, -1);
}

// Stores the property; false (the read stops) when the ID is unusable or the write fails.
bool StoreProperty(Reading* r, int32_t* storedId = nullptr)
{
    BulkReaderState* s = Bulk_State();
    if (Bulk_CardSkipped()) return false;  // the read goes on with the next card
    bool ok = r->id >= ID_MIN && r->id <= ID_MAX && Bulk_StoreProperty(r->id, &r->rec, r->set, storedId);
    s->continueRead = ok ? 1 : 0;
    if (ok) ++s->nProperties;
    return ok;
}

// A second property of the same card: ID, material, thickness and NSM from four fields.
void Second(Reading* r, int32_t type, int32_t first)
{
    Ent_InitRecord(DBT_PROPERTY, &r->rec);
    r->rec.propType = type;
    r->id = Bulk_FieldIntOr(first, -1);
    r->rec.material = Bulk_FieldIntOr(first + 1, -1);
    r->rec.value[0] = Bulk_FieldReal(first + 2, 0.0);
    r->rec.value[NSM_SLOT] = Bulk_FieldReal(first + 3, 0.0) * r->mass;
}

void ReadPbar(Reading* r)
{
    BulkReaderState* s = Bulk_State();
    PropertyRecord& p = r->rec;
    ReadPropertySlots(&p, PBAR_LINE1);
    p.value[NSM_SLOT] *= r->mass;
    if (Bulk_ReadContinuation(s->line)) {
        ReadPropertySlots(&p, STRESS_POINTS, 8);
        if (Bulk_ReadContinuation(s->line)) {
            p.value[5] = Bulk_FieldReal(2, 0.0) * p.value[0];
            p.value[6] = Bulk_FieldReal(3, 0.0) * p.value[0];
            p.value[3] = Bulk_FieldReal(4, 0.0);
        }
    }
    StoreProperty(r);
}

bool StationLine() { return Bulk_FieldHolds(2, "YES") || Bulk_FieldHolds(2, "NO"); }

void ReadPbeam(Reading* r)
{
    BulkReaderState* s = Bulk_State();
    PropertyRecord& p = r->rec;
    double* v = p.value;
    ReadPropertySlots(&p, PBEAM_LINE1);
    v[NSM_SLOT] *= r->mass;
    v[5] = v[6] = v[0];
    if (!Bulk_ReadContinuation(s->line)) {
        StoreProperty(r);
        return;
    }
    bool more = true;
    if (!StationLine()) {
        ReadPropertySlots(&p, STRESS_POINTS, 8);
        more = Bulk_ReadContinuation(s->line);
    }
    while (more && StationLine()) {
        const bool yes = Bulk_FieldHolds(2, "YES") && !Bulk_FieldHolds(2, "YESA");
        const bool yesA = Bulk_FieldHolds(2, "YESA");
        const bool endB = std::fabs(Bulk_FieldReal(3, 0.0) - 1.0) < SAME;
        if (endB) {
            const int32_t slots[6] = {0, 1, 2, 3, 4, NSM_SLOT};
            bool same = true;
            for (int32_t k = 0; k < 6; ++k) {
                const double a = v[slots[k]];
                const double b = Bulk_FieldEmpty(4 + k) ? a : Bulk_FieldReal(4 + k, 0.0) * (k == 5 ? r->mass : 1.0);
                v[BEAM_B + slots[k]] = b;
                same = same && b == a;
            }
            if (same && std::strcmp(Bulk_Field(2), "YES") != 0) {
                for (int32_t k : slots) v[BEAM_B + k] = 0.0;
            } else {
                p.optionA = 1;
            }
        }
        if (yes) {
            // The station's stress points must follow; without them the property is not stored,
            // and said so.
            if (!Bulk_ReadContinuation(s->line)) {
                char text[120];
                std::snprintf(text, sizeof text,
                              "PBEAM %ld: the stress points of a station with SO = YES are missing. Property not read.",
                              1L * r->id);
                Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, text);
                return;
            }
            if (endB) ReadPropertySlots(&p, STRESS_POINTS, 28);
        } else if (yesA) {
            for (int32_t k = 0; k < 8; ++k) v[28 + k] = v[8 + k];
        }
        more = Bulk_ReadContinuation(s->line);
    }
    if (more) {
        v[5] = Bulk_FieldReal(2, 1.0) * v[0];
        v[6] = Bulk_FieldReal(3, 1.0) * v[0];
        v[18] = Bulk_FieldReal(8, 0.0);
        v[38] = Bulk_FieldReal(9, 0.0);
        if (Bulk_ReadContinuation(s->line)) {
            v[16] = Bulk_FieldReal(6, 0.0);
            v[17] = Bulk_FieldReal(7, 0.0);
            v[36] = Bulk_FieldReal(8, 0.0);
            v[37] = Bulk_FieldReal(9, 0.0);
        }
    }
    StoreProperty(r);
}

void ReadPbend(Reading* r)
{
    BulkReaderState* s = Bulk_State();
    PropertyRecord& p = r->rec;
    const char* form = Bulk_Field(4);
    if (std::strcmp(form, "1") == 0 || std::strcmp(form, "2") == 0 || std::strcmp(form, "3") == 0) {
        p.propType = ELEM_CURVED_TUBE;
        const double rm = Bulk_FieldReal(5, 0.0), t = Bulk_FieldReal(6, 0.0);
        p.value[0] = 2.0 * (rm + t / 2.0);
        p.value[1] = 2.0 * (rm - t / 2.0);
        p.value[17] = Bulk_FieldReal(8, 0.0);
        if (Bulk_ReadContinuation(s->line)) p.value[NSM_SLOT] = Bulk_FieldReal(4, 0.0) * r->mass;
    } else {
        ReadPropertySlots(&p, PBEND_LINE1);
        if (Bulk_ReadContinuation(s->line)) {
            ReadPropertySlots(&p, STRESS_POINTS, 8);
            if (Bulk_ReadContinuation(s->line)) {
                p.value[5] = Bulk_FieldReal(2, 0.0) * p.value[0];
                p.value[6] = Bulk_FieldReal(3, 0.0) * p.value[0];
                p.value[NSM_SLOT] = Bulk_FieldReal(4, 0.0) * r->mass;
            }
        }
    }
    StoreProperty(r);
}

void ReadShear(Reading* r)
{
    PropertyRecord& p = r->rec;
    const int32_t code = Bulk_State()->programCode;
    p.value[0] = Bulk_FieldReal(4, 0.0);
    p.value[NSM_SLOT] = Bulk_FieldReal(5, 0.0) * r->mass;
    const bool two = (code == PROG_COSMIC_NASTRAN || code == PROG_JEL_NASTRAN) && !Bulk_FieldEmpty(6) &&
                     std::strchr(Bulk_Field(6), '.') == nullptr;
    if (!two) {
        p.value[8] = Bulk_FieldReal(6, 0.0);
        p.value[9] = Bulk_FieldReal(7, 0.0);
        StoreProperty(r);
        return;
    }
    if (!StoreProperty(r)) return;
    Second(r, ELEM_SHEAR, 6);
    StoreProperty(r);
}

void ReadPlate(Reading* r, int32_t subKind, bool pshell)
{
    BulkReaderState* s = Bulk_State();
    PropertyRecord& p = r->rec;
    double* v = p.value;
    v[0] = Bulk_FieldReal(4, 0.0);
    if (subKind == 2 || subKind == 3) {
        if (subKind == 3) p.propType = ELEM_MEMBRANE;
        v[NSM_SLOT] = Bulk_FieldReal(5, 0.0) * r->mass;
        if (Bulk_FieldEmpty(6)) {
            StoreProperty(r);
            return;
        }
        if (!StoreProperty(r)) return;
        Second(r, p.propType, 6);
        StoreProperty(r);
        return;
    }
    if (subKind == 4) {
        p.propType = ELEM_BENDING_PLATE;
        p.material = Bulk_FieldIntOr(3, 0);
        const double i12 = 12.0 * Bulk_FieldReal(4, 0.0);
        v[0] = i12 < 0.0 ? -std::cbrt(std::fabs(i12)) : std::cbrt(i12);
        v[NSM_SLOT] = Bulk_FieldReal(7, 0.0) * r->mass;
        v[9] = Bulk_FieldReal(8, -v[0] / 2.0);
        v[8] = Bulk_FieldReal(9, v[0] / 2.0);
        StoreProperty(r);
        return;
    }
    // The materials are IDs: a field that holds no number (a letter, a control byte) is no blank,
    // which would make the plate a membrane or a bending plate; the card is not read.
    int32_t mid1 = 0;
    double real = 0.0;
    if (!Bulk_FieldInt(3, 0, &mid1) && !Fld_ParseReal(Bulk_Field(3), 0.0, &real)) Bulk_NoteBadNumber(3);
    const int32_t mid2 = Bulk_FieldIdOr(5, 0);
    if (pshell && mid2 > 0) v[10] = Bulk_FieldReal(6, 0.0);
    const int32_t mid3 = Bulk_FieldIdOr(7, 0);
    if (pshell && mid2 > 0 && mid3 > 0) v[11] = Bulk_FieldReal(8, 0.0);
    v[NSM_SLOT] = Bulk_FieldReal(9, 0.0) * r->mass;
    int32_t mid4 = 0;
    if (Bulk_ReadContinuation(s->line)) {
        v[9] = Bulk_FieldReal(2, -v[0] / 2.0);
        v[8] = Bulk_FieldReal(3, v[0] / 2.0);
        if (pshell) mid4 = Bulk_FieldIdOr(4, 0);
        if (pshell && s->programCode == PROG_COSMIC_NASTRAN && !Bulk_FieldEmpty(5))
            s->propertyAngles[r->id] = {static_cast<uint8_t>(std::strchr(Bulk_Field(5), '.') ? 1 : 0),
                                        Bulk_FieldReal(5, 0.0)};
    }
    if (mid2 == -1) {
        p.propType = ELEM_PLANE_STRAIN;
    } else if (mid2 < 1) {
        p.propType = ELEM_MEMBRANE;
    } else if (p.material < 1) {
        p.propType = ELEM_BENDING_PLATE;
        p.material = mid2;
    } else {
        p.materialSlot[0] = mid2;
        p.materialSlot[1] = mid3 == 0 ? -1 : mid3;
        p.materialSlot[2] = mid4;
    }
    StoreProperty(r);
}

// The first line of the laminate cards: Z0, NSM, SB, failure theory and LAM (LOPT); TREF and GE
// in fields 7 and 8 of PCOMP (single, the COSMIC dialect's PCOMP1 and PCOMP2 hold the material and
// ply thickness there).
void ReadLaminateHeader(Reading* r, bool single)
{
    PropertyRecord& p = r->rec;
    double* v = p.value;
    p.material = 0;  // field 3 is Z0; the plies name the materials
    v[0] = Bulk_FieldReal(3, 0.0);
    v[1] = Bulk_FieldReal(4, 0.0) * r->mass;
    v[2] = Bulk_FieldReal(5, 0.0);
    static const char* const THEORIES[] = {"HILL", "HOFF", "TSAI", "STRN"};
    for (int32_t k = 0; k < 4; ++k)
        if (Bulk_FieldHolds(6, THEORIES[k])) p.optionA = static_cast<uint8_t>(k + 1);
    if (!single) {
        v[3] = Bulk_FieldReal(7, 0.0);
        v[4] = Bulk_FieldReal(8, 0.0);
    }
    if (Bulk_FieldHolds(9, "SYM")) p.optionB = 1;
}

// Ply ply (from 1) of laminate r; a ply past the record's room is counted, not stored (named by
// ReportLostPlies once the card's plies are all counted). True: the card's plies read on.
bool StorePly(Reading* r, int32_t ply, int32_t mid, double t, double angle)
{
    if (ply > PROP_MATERIAL_SLOTS) return true;
    r->rec.materialSlot[ply - 1] = mid;
    r->rec.value[8 + 2 * ply] = t;
    r->rec.value[9 + 2 * ply] = angle;
    return true;
}

// The plies of laminate r beyond the record's room (plies counted in all), named with their count.
void ReportLostPlies(const Reading* r, int32_t plies)
{
    if (plies <= PROP_MATERIAL_SLOTS) return;
    Msg_PrintText(MSGF_ERROR | MSGF_LOSS | MSGF_NEWLINE, 0,
                  "Too Many Plys for Laminate %ld: %ld of its %ld plies not kept (a laminate holds %ld)", 1L * r->id,
                  1L * (plies - PROP_MATERIAL_SLOTS), 1L * plies, 1L * PROP_MATERIAL_SLOTS);
}

void ReadPcomp(Reading* r)
{
    BulkReaderState* s = Bulk_State();
    ReadLaminateHeader(r, false);
    int32_t mid = 0;
    double t = 0.0, angle = 0.0;
    // Every continuation holds two ply slots; a slot whose material, thickness and angle are all
    // blank holds no ply (writers that put one ply on a line leave the second slot so), and the
    // plies of later lines still belong to the card. Blank fields of a ply repeat the one before.
    int32_t ply = 0;
    bool room = true;
    while (Bulk_ReadContinuation(s->line)) {
        for (int32_t f = 2; f <= 6 && room; f += 4) {
            if (Bulk_FieldEmpty(f) && Bulk_FieldEmpty(f + 1) && Bulk_FieldEmpty(f + 2)) continue;
            mid = Bulk_FieldIntOr(f, mid);
            t = Bulk_FieldReal(f + 1, t);
            angle = Bulk_FieldReal(f + 2, angle);
            room = StorePly(r, ++ply, mid, t, angle);
        }
    }
    ReportLostPlies(r, ply);
    StoreProperty(r);
}

// PCOMPG: the header of PCOMP, then one ply a line (global ply ID, material, thickness, angle,
// stress output); a blank material or thickness repeats the ply's before. The plies are kept as a
// PCOMP's: their global ply IDs are named as not kept.
void ReadPcompg(Reading* r)
{
    BulkReaderState* s = Bulk_State();
    ReadLaminateHeader(r, false);
    int32_t mid = 0, ply = 0;
    double t = 0.0;
    bool room = true;
    while (Bulk_ReadContinuation(s->line)) {
        if (!room || (Bulk_FieldEmpty(2) && Bulk_FieldEmpty(3) && Bulk_FieldEmpty(4) && Bulk_FieldEmpty(5))) continue;
        mid = Bulk_FieldIntOr(3, mid);
        t = Bulk_FieldReal(4, t);
        room = StorePly(r, ++ply, mid, t, Bulk_FieldReal(5, 0.0));
    }
    ReportLostPlies(r, ply);
    Bulk_NoteNotKept("PCOMPG card(s) read as PCOMP: their global ply IDs are not kept");
    StoreProperty(r);
}

// PCOMP1 and PCOMP2 of the COSMIC dialect: every ply has the material of field 7; PCOMP1 gives
// the thickness of every ply in field 8 and the ply angles in fields 2 to 9 of its continuations,
// PCOMP2 a thickness and an angle for each ply, four plies to a continuation. Every continuation is
// read: a field (PCOMP1) or pair (PCOMP2) left blank holds no ply, and later lines still do.
void ReadSingleMaterialLaminate(Reading* r, bool pairs)
{
    BulkReaderState* s = Bulk_State();
    ReadLaminateHeader(r, true);
    const int32_t mid = Bulk_FieldIntOr(7, 0);
    const double thickness = Bulk_FieldReal(8, 0.0);
    int32_t ply = 0;
    bool room = true;
    while (Bulk_ReadContinuation(s->line)) {
        for (int32_t f = 2; f <= 9 && room; f += pairs ? 2 : 1) {
            if (pairs) {
                if (Bulk_FieldEmpty(f) && Bulk_FieldEmpty(f + 1)) continue;
                room = StorePly(r, ++ply, mid, Bulk_FieldReal(f, 0.0), Bulk_FieldReal(f + 1, 0.0));
            } else if (!Bulk_FieldEmpty(f)) {
                room = StorePly(r, ++ply, mid, thickness, Bulk_FieldReal(f, 0.0));
            }
        }
    }
    ReportLostPlies(r, ply);
    StoreProperty(r);
}

void ReadSpringOrDamper(Reading* r, int32_t subKind)
{
    PropertyRecord& p = r->rec;
    p.material = 0;
    if (subKind == 0) {
        p.value[0] = Bulk_FieldReal(3, 0.0);
        p.value[1] = Bulk_FieldReal(4, 0.0);
        if (Bulk_FieldEmpty(6)) {
            StoreProperty(r);
            return;
        }
        if (!StoreProperty(r)) return;
        Ent_InitRecord(DBT_PROPERTY, &p);
        p.propType = ELEM_DOF_SPRING;
        r->id = Bulk_FieldIntOr(6, -1);
        p.value[0] = Bulk_FieldReal(7, 0.0);
        p.value[1] = Bulk_FieldReal(8, 0.0);
        StoreProperty(r);
        return;
    }
    p.value[1] = Bulk_FieldReal(3, 0.0);
    for (int32_t f : {4, 6, 8}) {
        if (Bulk_FieldEmpty(f)) continue;
        if (!StoreProperty(r)) return;
        Ent_InitRecord(DBT_PROPERTY, &p);
        p.propType = ELEM_DOF_SPRING;
        r->id = Bulk_FieldIntOr(f, -1);
        p.value[1] = Bulk_FieldReal(f + 1, 0.0);
    }
    StoreProperty(r);
}

void ReadSolidProperty(Reading* r, int32_t subKind)
{
    PropertyRecord& p = r->rec;
    if (subKind == 0) {
        const int32_t cordm = Bulk_FieldIntOr(4, -1);
        p.csys = cordm < 0 ? 0 : cordm;
        p.optionA = cordm < 0 ? 1 : 0;
        p.value[0] = Bulk_FieldIntOr(5, 0);
        int32_t stored = 0;
        if (!StoreProperty(r, &stored)) return;
        // The deck's own system 1 or 2 is given a new ID once pass 1 ends: the property follows it.
        if (cordm == 1 || cordm == 2) Bulk_State()->pendingPropertyCsys.push_back(stored);
        if (Bulk_LacksDeckCsys(cordm)) Bulk_NoteNamesLacked(cordm, DBT_PROPERTY, 0, stored);
        return;
    }
    StoreProperty(r);
}

}  // namespace

void Bulk_ReadPropertyCard(int32_t elemType, int32_t subKind, int32_t propertySet)
{
    BulkReaderState* s = Bulk_State();
    Reading r{};
    r.set = propertySet;
    r.mass = s->massFactor;
    BeginProperty(&r, elemType);
    PropertyRecord& p = r.rec;
    switch (elemType) {
    case ELEM_BAR:
    case ELEM_BEAM:
        if (subKind == 1) {
            const int32_t deckId = r.id;
            const bool shaped = Bulk_ReadBeamShapeFields(deckId, &p);
            int32_t stored = 0;
            if (StoreProperty(&r, &stored) && shaped) s->shapeProperties.insert(stored);
        } else if (elemType == ELEM_BAR) {
            ReadPbar(&r);
        } else {
            ReadPbeam(&r);
        }
        break;
    case ELEM_CURVED_BEAM: ReadPbend(&r); break;
    case ELEM_ROD:
        ReadPropertySlots(&p, PROD_LINE1);
        p.value[NSM_SLOT] *= r.mass;
        StoreProperty(&r);
        break;
    case ELEM_TUBE: {
        const double od = Bulk_FieldReal(4, 0.0);
        p.value[0] = od;
        p.value[1] = od - 2.0 * Bulk_FieldReal(5, 0.0);
        p.value[NSM_SLOT] = Bulk_FieldReal(6, 0.0) * r.mass;
        StoreProperty(&r);
        break;
    }
    case ELEM_GAP:
        p.material = 0;
        ReadPropertySlots(&p, PGAP_LINE1);
        if (Bulk_ReadContinuation(s->line)) ReadPropertySlots(&p, PGAP_LINE2);
        StoreProperty(&r);
        break;
    case ELEM_SHEAR: ReadShear(&r); break;
    case ELEM_PLATE: ReadPlate(&r, subKind, propertySet == 520); break;
    case ELEM_AXISYMMETRIC:
        s->planeStrain = 1;
        StoreProperty(&r);
        break;
    case ELEM_LAMINATE:
        if (subKind == 0) ReadPcomp(&r);
        else if (subKind == 3) ReadPcompg(&r);
        else ReadSingleMaterialLaminate(&r, subKind == 2);
        break;
    case ELEM_DOF_SPRING: ReadSpringOrDamper(&r, subKind); break;
    case ELEM_SOLID: ReadSolidProperty(&r, subKind); break;
    default: StoreProperty(&r); break;
    }
}
