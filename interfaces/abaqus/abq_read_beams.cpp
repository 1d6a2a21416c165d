// *BEAM SECTION and *BEAM GENERAL SECTION: standard shapes into the model's cross-section shapes
// and dimensions, pipes and elbows into tubes, general sections into section constants with a
// material of their own; the sub-keywords of general sections (section points, centroid, shear
// centre). Also *ORIENTATION, whose definitions the completion steps turn into systems and angles.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/util/fields.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "entities/properties/prop_store.h"
#include "interfaces/abaqus/abq_read_internal.h"

namespace {

enum : int32_t { SEC_NONE, SEC_STANDARD, SEC_PIPE, SEC_ELBOW, SEC_GENERAL, SEC_NONLINEAR, SEC_UNSUPPORTED };

struct Shape {
    char letter;
    uint8_t code;
    int32_t columns;
};
const Shape SHAPES[] = {{'R', 1, 2}, {'B', 2, 6}, {'T', 3, 4}, {'C', 5, 1}, {'H', 8, 2}, {'I', 9, 7}, {'L', 11, 4}};

}  // namespace

int32_t Abq_BeamSubKeyword(const char* keyword)
{
    if (std::strstr(keyword, "*SECTIONPO")) return 1;
    if (std::strstr(keyword, "*CEN")) return 2;
    if (std::strstr(keyword, "*SHEARC")) return 3;
    if (std::strstr(keyword, "*TRANSV")) return 4;
    return 0;
}

namespace {

void StandardDimensions(PropertyRecord* p, uint8_t code, int32_t id)
{
    double* d = &p->value[40];  // D1 .. D6
    if (Abq_LineHoldsNoNumber(0, 6)) return;  // the line is named; the section keeps no dimensions
    auto f = [](int32_t i, double def) { return Abq_FieldReal(i, def); };
    switch (code) {
    case 1: d[1] = f(0, 1.0), d[0] = f(1, 1.0); break;
    case 2: {
        d[0] = f(0, 1.0), d[1] = f(1, 1.0), d[5] = f(2, 0.5);
        for (int32_t k = 3; k < 6; ++k)
            if (std::fabs(f(k, 0.5) - d[5]) > 1e-8) {
                Msg_Print(MSGF_ERROR, ABQ_MSG_BOX_WALLS, 1L * id);
                break;
            }
        break;
    }
    case 3: d[2] = f(0, 1.0), d[0] = f(1, 1.0), d[1] = f(2, 1.0); break;
    case 5: d[0] = f(0, 1.0); break;
    case 8: d[0] = f(0, 1.0), d[5] = f(1, 0.2); break;
    case 9:
        d[0] = f(1, 1.0), d[2] = f(2, 1.0), d[1] = f(3, 1.0), d[4] = f(4, 1.0), d[3] = f(5, 1.0), d[5] = f(6, 1.0);
        break;
    case 11: d[1] = f(0, 1.0), d[0] = f(1, 1.0), d[5] = f(2, 0.5), d[4] = f(3, 0.5); break;
    default: break;
    }
}

}  // namespace

bool Abq_PrescanGeneralBeam()
{
    for (int32_t i = 1; i < Abq_FieldCount(); ++i)
        if (Abq_ParamIs(Abq_Field(i), "ELSET"))
            return Abq_RegisterName(ABQ_NAMES_BEAM_MATERIAL, Abq_ParamValue(Abq_Field(i)));
    return false;
}

namespace {

// The working state of one *BEAM SECTION or *BEAM GENERAL SECTION while it is read.
struct BeamSection {
    PropertyRecord p;
    std::array<double, 6> data{0, 0, -1, 0, 0, 0};
    int32_t id = -1, materialId = -1;
    uint8_t seen = 0;
    char elset[FLD_FIELD_CHARS] = "";
    double density = 0.0, poisson = 0.0, zero = 0.0;
    bool zeroGiven = false;
    bool general = false;
    int32_t kind = SEC_NONE;
    const Shape* shape = nullptr;
};

void ReadSectionShape(BeamSection* s, const char* f)
{
    const char letter = Abq_ParamValue(f)[0];
    s->kind = SEC_UNSUPPORTED;
    for (const Shape& shape : SHAPES)
        if (shape.letter == letter) s->shape = &shape, s->kind = SEC_STANDARD;
    if (letter == 'I' || letter == 'T') Msg_Print(MSGF_ERROR, ABQ_MSG_SHAPE_OFFSET, 1L * s->id);
    if (letter == 'P') s->kind = SEC_PIPE, s->p.propType = ELEM_TUBE;
    if (letter == 'E') s->kind = SEC_ELBOW, s->p.propType = ELEM_CURVED_TUBE;
    if (letter == 'G') s->kind = SEC_GENERAL;
    if (letter == 'N') s->kind = SEC_NONLINEAR;
}

void ReadSectionParameters(BeamSection* s)
{
    for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
        const char* f = Abq_Field(i);
        if (Abq_ParamIs(f, "ELSET")) {
            const char* name = nullptr;
            s->id = Abq_SectionElset(i, &s->p, &name, &s->seen);
            std::snprintf(s->elset, sizeof s->elset, "%s", name);
        } else if (Abq_ParamIs(f, "MATE")) {
            s->p.material = Abq_FindName(ABQ_NAMES_MATERIAL, Abq_ParamValue(f));
            s->general = false;
        } else if (Abq_ParamIs(f, "DENS")) {
            s->density = std::atof(Abq_ParamValue(f));
        } else if (Abq_ParamIs(f, "POIS")) {
            s->poisson = std::atof(Abq_ParamValue(f));
        } else if (Abq_ParamIs(f, "ZERO")) {
            s->zero = std::atof(Abq_ParamValue(f));
            s->zeroGiven = true;
        } else if (Abq_ParamIs(f, "SECT")) {
            ReadSectionShape(s, f);
        } else if ((Abq_ParamIs(f, "OFFSET1") || Abq_ParamIs(f, "OFFSET2")) && std::atof(Abq_ParamValue(f)) != 0.0) {
            // The section's offset from its nodes, in parts of its height or width: not kept, the
            // beams stand on their nodes.
            ++Abq_Reader()->keywordSkips[std::string("*BEAMSECTION, ") + (Abq_ParamIs(f, "OFFSET1") ? "OFFSET1" : "OFFSET2")];
        }
    }
}

bool ReadDirectionLine(BeamSection* s, int32_t* got);

// Pipes and elbows: outer and inner diameter; an elbow also its bend radius and a line with the
// bend's direction data.
bool ReadTubeSection(BeamSection* s, AbqInputReader* r)
{
    Abq_DataColumns({10, 10, 10});
    const bool damaged = Abq_LineHoldsNoNumber(0, 2);  // named; the tube keeps no dimensions
    const double radius = damaged ? 0.0 : Abq_FieldReal(0, 0.0), wall = damaged ? 0.0 : Abq_FieldReal(1, 0.0);
    s->p.value[0] = 2.0 * radius;
    s->p.value[1] = 2.0 * radius - 2.0 * wall;
    if (s->kind == SEC_PIPE) {
        // The first direction of the section, which beams of a pipe section take as theirs.
        int32_t got = 1;
        if (!ReadDirectionLine(s, &got)) return false;
        if (got == 0) r->linePending = 1;
        r->sectionData[s->id] = s->data;
        return Abq_WriteProperty(s->id, &s->p);
    }
    s->p.value[17] = Abq_FieldReal(2, 0.0);
    int32_t got = Abq_NextDataLine();
    if (got > 0) {
        Abq_DataColumns({10, 10, 10});
        s->data = {Abq_FieldReal(0, 0.0), Abq_FieldReal(1, 0.0), Abq_FieldReal(2, 0.0), 0, 0, 0};
        r->sectionData[s->id] = s->data;
        got = Abq_NextDataLine();
    }
    if (got < 0) return false;
    return Abq_WriteProperty(s->id, &s->p);
}

void ReadStandardShape(BeamSection* s, AbqInputReader* r)
{
    s->p.optionB = s->shape->code;
    std::initializer_list<int32_t> widths = {10, 10, 10, 10, 10, 10, 10};
    Abq_SetColumns(widths);
    if (!r->freeFormat) Abq_SplitColumns(r->line, s->shape->columns);
    StandardDimensions(&s->p, s->shape->code, s->id);
    r->standardBeams.insert(s->id);
}

void ReadSectionConstants(PropertyRecord* p)
{
    Abq_DataColumns({10, 10, 10, 10, 10});
    if (Abq_LineHoldsNoNumber(0, 4)) return;  // the line is named; the section keeps no constants
    p->value[0] = Abq_FieldReal(0, 0.0);
    p->value[2] = Abq_FieldReal(1, 0.0);
    p->value[3] = Abq_FieldReal(2, 0.0);
    p->value[1] = Abq_FieldReal(3, 0.0);
    p->value[4] = Abq_FieldReal(4, 0.0);
}

// An unsupported shape is reported and its dimension lines skipped; true when the section ends there.
bool SkipUnsupportedShape(int32_t id, int32_t* got)
{
    Msg_Print(MSGF_ERROR, ABQ_MSG_ARBITRARY_BEAM, 1L * id);
    Abq_DataColumns({5});
    const int32_t lines = Abq_FieldInt(0, 1);
    for (int32_t k = 1; k<lines&& * got> 0; ++k) *got = Abq_NextDataLine();
    return *got == 0;
}

// The direction line; false when reading fails.
bool ReadDirectionLine(BeamSection* s, int32_t* got)
{
    *got = *got > 0 ? Abq_NextDataLine() : *got;
    if (*got < 0) return false;
    if (*got > 0) {
        Abq_DataColumns({10, 10, 10});
        s->data[0] = Abq_FieldReal(0, 0.0), s->data[1] = Abq_FieldReal(1, 0.0), s->data[2] = Abq_FieldReal(2, 0.0);
        *got = Abq_NextDataLine();
    }
    return true;
}

using TemperatureRows = std::vector<std::array<double, 4>>;

// The section's own elastic data: E, G, expansion (and the reference temperature). Further lines are
// further temperatures, returned as rows of E, G, expansion and temperature.
TemperatureRows ReadSectionElastic(const BeamSection& s, MaterialRecord* m, int32_t* got)
{
    Ent_InitRecord(DBT_MATERIAL, m);
    std::snprintf(m->title, sizeof m->title, "%.25s", s.elset);
    Abq_DataColumns({10, 10, 10, 10});
    m->value[0] = Abq_FieldReal(0, 0.0);
    m->value[3] = Abq_FieldReal(1, 0.0);
    m->value[36] = Abq_FieldReal(2, 0.0);
    m->value[6] = s.poisson;
    m->value[49] = s.density;
    m->value[51] = s.zeroGiven ? s.zero : Abq_FieldReal(3, 0.0);
    TemperatureRows rows{{m->value[0], m->value[3], m->value[36], Abq_FieldReal(3, 0.0)}};
    while ((*got = Abq_NextDataLine()) > 0) {
        Abq_DataColumns({10, 10, 10, 10});
        rows.push_back({Abq_FieldReal(0, 0.0), Abq_FieldReal(1, 0.0), Abq_FieldReal(2, 0.0), Abq_FieldReal(3, 0.0)});
    }
    return rows;
}

// E, G and the expansion as functions of temperature, each slot of the material marked as such.
void WriteTemperatureFunctions(AbqInputReader* r, int32_t materialId, const TemperatureRows& rows, MaterialRecord* m,
                               MaterialFunctionRecord* functions)
{
    const int32_t slots[3] = {0, 3, 36};
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t fid = r->nextFunctionId + k;
        FunctionRecord fr;
        Ent_InitRecord(DBT_FUNCTION, &fr);
        fr.funcType = FUNC_VS_TEMPERATURE;
        std::snprintf(fr.title, sizeof fr.title, "Temp Depend Mat %ld", 1L * materialId);
        int32_t key = fid;
        bool ok = Db_Write(key, &fr);
        for (size_t row = 0; ok && row < rows.size(); ++row) {
            FunctionPointRecord point{rows[row][3], rows[row][k]};
            int32_t pointId = static_cast<int32_t>(row) + 1;
            ok = Db_Write(pointId, &point, fid);
        }
        if (!ok) r->goOn = 0;
        functions->function[slots[k]] = fid;
        m->value[slots[k]] = 1.0;
    }
    r->nextFunctionId += 3;
}

void StoreSectionMaterial(BeamSection* s, AbqInputReader* r, MaterialRecord* m, const MaterialFunctionRecord& functions,
                          bool withFunctions)
{
    int32_t key = s->materialId;
    if (Db_Write(key, m)) {
        ++r->materialCount;
        ++r->sectionMaterialCount;
        s->p.material = s->materialId;
        if (withFunctions) {
            MaterialFunctionRecord record = functions;  // the store takes a writable buffer
            Db_Write(key, &record);
        }
    } else {
        r->goOn = 0;
    }
}

void ReadSectionMaterial(BeamSection* s, AbqInputReader* r, int32_t* got)
{
    MaterialRecord m;
    const TemperatureRows rows = ReadSectionElastic(*s, &m, got);
    MaterialFunctionRecord functions{};
    if (rows.size() > 1) WriteTemperatureFunctions(r, s->materialId, rows, &m, &functions);
    StoreSectionMaterial(s, r, &m, functions, rows.size() > 1);
}

// A recovery point counts when either coordinate is not zero.
bool PointGiven(const PropertyRecord& p, int32_t k)
{
    return std::fabs(p.value[8 + 2 * k]) > 1e-15 || std::fabs(p.value[9 + 2 * k]) > 1e-15;
}

// *SECTION POINTS: up to four pairs of coordinates. While the fourth is not known, each further
// line goes on after the last point given; points still missing when the sub-keyword ends are
// completed by symmetry about the section axes.
void ReadSectionPoints(PropertyRecord* p, int32_t* got)
{
    Abq_DataColumns({10, 10, 10, 10, 10, 10, 10, 10});
    for (int32_t k = 0; k < 8; ++k) p->value[8 + k] = Abq_FieldReal(k, 0.0);
    while (!PointGiven(*p, 3) && (*got = Abq_NextDataLine()) > 0) {
        int32_t next = 3;
        while (next > 0 && !PointGiven(*p, next - 1)) --next;
        const int32_t values = 2 * (4 - next);
        Abq_DataColumns({10, 10, 10, 10, 10, 10, 10, 10});
        for (int32_t k = 0; k < values; ++k) p->value[8 + 2 * next + k] = Abq_FieldReal(k, 0.0);
    }
    if (!PointGiven(*p, 3)) Prop_CompleteValues(p);
    else *got = Abq_NextDataLine();
}

// Centroid and section points are taken relative to the shear centre.
void MoveToShearCentre(PropertyRecord* p, double sx, double sy)
{
    p->value[16] -= sx, p->value[36] -= sx;
    p->value[17] -= sy, p->value[37] -= sy;
    for (int32_t k = 0; k < 4; ++k) p->value[8 + 2 * k] += p->value[16], p->value[9 + 2 * k] += p->value[17];
}

// The sub-keywords of the general section. The shear centre is where the section stands off its
// nodes: it becomes the offset (along the beam's y and z) of the elements of the section.
void ReadGeneralSubKeywords(PropertyRecord* p, std::array<double, 6>* data, AbqInputReader* r, int32_t* got)
{
    double sx = 0.0, sy = 0.0;
    bool moved = false;
    for (int32_t sub = Abq_BeamSubKeyword(Abq_Field(0)); sub != 0 && *got == 0;
         sub = Abq_BeamSubKeyword(Abq_Field(0))) {
        r->linePending = 0;
        *got = Abq_NextDataLine();
        if (*got <= 0) break;
        if (sub == 1) {
            ReadSectionPoints(p, got);
            continue;
        }
        Abq_DataColumns({10, 10});
        if (sub == 2) {
            p->value[16] = p->value[36] = Abq_FieldReal(0, 0.0);
            p->value[17] = p->value[37] = Abq_FieldReal(1, 0.0);
            moved = true;
        } else if (sub == 3) {
            sx = Abq_FieldReal(0, 0.0);
            sy = Abq_FieldReal(1, 0.0);
            moved = true;
        }
        *got = Abq_NextDataLine();
    }
    if (moved) MoveToShearCentre(p, sx, sy);
    (*data)[3] = 0.0;
    (*data)[4] = sx;
    (*data)[5] = sy;
}

bool WriteBeamSection(BeamSection* s, AbqInputReader* r)
{
    r->sectionData[s->id] = s->data;
    return Abq_WriteProperty(s->id, &s->p);
}

}  // namespace

bool Abq_ReadBeamSection(bool general)
{
    AbqInputReader* r = Abq_Reader();
    BeamSection s;
    Ent_InitRecord(DBT_PROPERTY, &s.p);
    s.p.propType = ELEM_BEAM;
    s.general = general;
    ReadSectionParameters(&s);
    if (s.general && s.seen) s.materialId = Abq_FindName(ABQ_NAMES_BEAM_MATERIAL, s.elset);
    if (!s.seen) return false;
    int32_t got = Abq_NextDataLine();
    if (got < 0) return false;
    if (got == 0) return true;
    if (s.kind == SEC_PIPE || s.kind == SEC_ELBOW) return ReadTubeSection(&s, r);
    if (s.kind == SEC_STANDARD) ReadStandardShape(&s, r);
    else if (s.kind == SEC_GENERAL || s.kind == SEC_NONLINEAR) ReadSectionConstants(&s.p);
    else if (SkipUnsupportedShape(s.id, &got)) return WriteBeamSection(&s, r);
    if (!ReadDirectionLine(&s, &got)) return false;
    if (s.general && s.kind != SEC_NONLINEAR && s.materialId >= 1 && got > 0) ReadSectionMaterial(&s, r, &got);
    if (s.kind == SEC_GENERAL && got == 0) ReadGeneralSubKeywords(&s.p, &s.data, r, &got);
    if (got == 0) r->linePending = 1;
    return WriteBeamSection(&s, r);
}

bool Abq_ReadOrientation(int32_t pass)
{
    AbqInputReader* r = Abq_Reader();
    if (pass != 0) return true;
    for (;;) {
        AbqOrientation o{};
        o.axis = 1;
        for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
            const char* f = Abq_Field(i);
            const char v = Abq_ParamValue(f)[0];
            if (Abq_ParamIs(f, "NA")) {
                if (!Abq_RegisterName(ABQ_NAMES_ORIENTATION, Abq_ParamValue(f))) return false;
            } else if (Abq_ParamIs(f, "DE")) {
                o.definition = v == 'N' ? 1 : (v == 'O' ? 2 : 0);
            } else if (Abq_ParamIs(f, "SY")) {
                o.system = v == 'C' ? 1 : (v == 'S' ? 2 : (v == 'Z' ? 3 : 0));
            }
        }
        int32_t got = Abq_NextDataLine();
        if (got <= 0) return true;
        if (o.definition == 1 || o.definition == 2) {
            Abq_DataColumns({5, 5});
            o.a[0] = Abq_FieldInt(0, 0);
            o.a[1] = Abq_FieldInt(1, 0);
        } else {
            Abq_DataColumns({10, 10, 10, 10, 10, 10});
            for (int32_t k = 0; k < 3; ++k) o.a[k] = Abq_FieldReal(k, 0.0), o.b[k] = Abq_FieldReal(3 + k, 0.0);
        }
        got = Abq_NextDataLine();
        if (got > 0) {
            Abq_DataColumns({5, 10});
            o.axis = Abq_FieldInt(0, 1);
            o.angle = Abq_FieldReal(1, 0.0);
        }
        // Numbered as the name table numbers its names.
        const int32_t number = static_cast<int32_t>(r->orientations.size()) + 1;
        r->orientations[number] = o;
        if (got > 0) got = Abq_NextDataLine();
        if (got != 0 || !Abq_KeywordIs(Abq_Field(0), "*ORI", false)) return true;
        r->linePending = 0;
    }
}
