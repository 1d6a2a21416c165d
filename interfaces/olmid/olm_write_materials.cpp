// The Olmid materials: every (model material, material kind) pair that the elements need becomes
// one Olmid material with its number on the element entries; gap elements get a material of their
// own for the friction of their property; the property cards with temperature tables.
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "core/analysis_codes.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "entities/materials/matl_constants.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/olmid/olm_messages.h"
#include "interfaces/olmid/olmid_writer.h"

namespace {

// Gives element entries their material numbers first and writes the property cards for those
// numbers afterwards. Olm_NumberMaterials must run before Olm_WriteMaterials, because the second
// walks the maps that the first fills. A kind is chosen for each element from its type, its shape,
// the analysis and the material type, and that kind later selects the card tables. OlmCards goes
// through a table and hands each card to Olm_WriteMaterialProperty, which writes a constant or a
// temperature table. The maps are shared state of this code, and g_OlmWriter must be set before
// either step.
constexpr int32_t OLM_KIND_GAP = 7;

struct OlmMaterialEntry {
    int32_t material;  // model material, or for a gap the gap material ID
    int32_t kind;
};

// The numbering of the running translation.
std::map<std::pair<int32_t, int32_t>, int32_t> s_olmPairs;  // (material, kind) -> Olmid number
std::map<int32_t, OlmMaterialEntry> s_olmMaterials;         // Olmid number -> pair
// Gap IDs match no model material, so Olm_WriteMaterials needs this map to get back to the
// property that holds the friction value.
std::map<int32_t, int32_t> s_olmGapProperty;                // gap material ID -> gap property

// Returns -1 when the element gets no Olmid material. *material may already be set by then, so a
// caller must test the kind before using it.
int32_t OlmKindFor(const ElementRecord& e, int32_t* material)
{
    const OlmidWriterState* s = g_OlmWriter;
    const bool heat = s->analysisType == ATYPE_SS_HEAT || s->analysisType == ATYPE_TRANSIENT_HEAT;
    PropertyRecord p;
    if (e.property <= 0 || !Db_Read(e.property, &p)) return -1;
    *material = p.material;
    if (e.elemType == ELEM_GAP) return OLM_KIND_GAP;
    MaterialRecord m;
    const bool planar = e.elemType == ELEM_PLANE_STRAIN || e.elemType == ELEM_PLANE_STRAIN_PARABOLIC ||
                        e.elemType == ELEM_AXISYMMETRIC || e.elemType == ELEM_AXISYMMETRIC_PARABOLIC;
    // In heat analysis the planar kind follows the shape and not the material: quadrilaterals get
    // 0, other shapes 1. A material type that does not fit is reported only when the cards are
    // written.
    if (heat && planar) return e.topology == TOPO_QUAD4 || e.topology == TOPO_QUAD8 ? 0 : 1;
    const bool plate = e.elemType == ELEM_MEMBRANE || e.elemType == ELEM_BENDING_PLATE || e.elemType == ELEM_PLATE;
    switch (e.elemType) {
    case ELEM_ROD:
    case ELEM_BAR:
    case ELEM_TUBE:
    case ELEM_BEAM:
    case ELEM_CURVED_TUBE: return 0;
    default: break;
    }
    if (plate && heat) return 0;
    if (p.material <= 0 || !Db_Read(p.material, &m) || m.matlType > 4 || m.matlType < 0) return -1;
    const int32_t t = m.matlType;
    // Types 1 and 2 form one class, 3 and 4 another. A material of type 2 thus gives kind 3 on a
    // plate, 1 on a planar element and 5 on a solid in a structural analysis.
    const int32_t cls = t == 0 ? 0 : t <= 2 ? 1 : 2;
    if (plate) return cls == 0 ? 0 : cls == 1 ? 3 : 4;
    if (planar) return cls == 0 ? 0 : cls == 1 ? 1 : 2;
    if (e.elemType == ELEM_SOLID || e.elemType == ELEM_SOLID_PARABOLIC) {
        if (heat) return t != 0 ? 5 : 0;
        return cls == 0 ? 0 : cls == 1 ? 5 : 6;
    }
    return -1;
}

// A gap material ID for the gap property: the one it has, or the next ID no model material uses.
int32_t OlmGapMaterial(int32_t property)
{
    OlmidWriterState* s = g_OlmWriter;
    for (const auto& g : s_olmGapProperty)
        if (g.second == property) return g.first;
    // Starts after the last ID given, so two gap properties cannot get the same one. With model
    // materials 1, 2 and 4 the first gap property gets 3 and the next gets 5.
    int32_t id = s->lastGapMaterial + 1;
    while (Db_RecordExists(DBT_MATERIAL, SET_MAIN, id)) ++id;
    s->lastGapMaterial = id;
    s_olmGapProperty[id] = property;
    return id;
}

struct OlmCard {
    const char* name;
    int32_t value;  // material value index; -1 HF (0, no function), 50 halved for KDAM
    bool skip;
};

void OlmCards(int32_t n, const MaterialRecord& m, const MaterialFunctionRecord* f, const OlmCard* cards, size_t count)
{
    for (size_t k = 0; k < count; ++k) {
        const OlmCard& c = cards[k];
        // The halving comes before any function is applied, so a temperature table is halved too:
        // a stored 0.04 goes out as 0.02 times each function value.
        const double value = c.value == 50 ? m.value[50] / 2 : m.value[c.value];
        Olm_WriteMaterialProperty(n, c.name, value, f != nullptr ? f->function[c.value] : 0, c.skip);
    }
}

// Shared by kinds 1, 2, 4 and 5. The tables of kinds 0, 3 and 6 have their own ALPX, DENS and KDAM
// cards, so adding this tail there would write them twice.
const OlmCard OLM_TAIL_ORTHO[] = {
    {"ALPX", 36, true}, {"ALPY", 39, true}, {"ALPZ", 41, true}, {"DENS", 49, true}, {"KDAM", 50, true}};
const OlmCard OLM_KIND0[] = {
    {"EX", 0, false}, {"NUXY", 6, false}, {"DENS", 49, true}, {"ALPX", 36, true}, {"KDAM", 50, true}};
const OlmCard OLM_KIND1[] = {{"EX", 0, false},   {"EY", 1, false},   {"EZ", 2, false}, {"NUXY", 6, false},
                             {"NUYZ", 7, false}, {"NUXZ", 8, false}, {"GXY", 3, false}};
// Values 9 to 29 are the upper triangle of a symmetric 6 by 6 matrix, row by row: row 1 is 9 to
// 14, row 2 starts at 15, row 3 at 20, row 4 at 24. This table takes the first four rows and
// columns.
const OlmCard OLM_KIND2[] = {{"E11", 9, false},  {"E22", 15, false}, {"E33", 20, false}, {"E44", 24, false},
                             {"E12", 10, false}, {"E13", 11, false}, {"E23", 16, false}, {"E14", 12, false},
                             {"E24", 17, false}, {"E34", 21, false}};
const OlmCard OLM_KIND3[] = {{"EX", 0, false},   {"EY", 1, false},   {"NUXY", 6, false}, {"GXY", 3, false},
                             {"ALPX", 36, true}, {"ALPY", 39, true}, {"DENS", 49, true}, {"KDAM", 50, true}};
// The same triangle split into 3 by 3 blocks: A is rows and columns 1 to 3, B is rows 1 to 3
// against columns 4 to 6, D is rows and columns 4 to 6. B22 is therefore row 2, column 5, which is
// value 18.
const OlmCard OLM_KIND4[] = {{"A11", 9, false},  {"A12", 10, false}, {"A13", 11, false}, {"A22", 15, false},
                             {"A23", 16, false}, {"A33", 20, false}, {"B11", 12, false}, {"B12", 13, false},
                             {"B13", 14, false}, {"B22", 18, false}, {"B23", 19, false}, {"B33", 23, false},
                             {"D11", 24, false}, {"D12", 25, false}, {"D13", 26, false}, {"D22", 27, false},
                             {"D23", 28, false}, {"D33", 29, false}};
const OlmCard OLM_KIND5[] = {{"EX", 0, false},   {"EY", 1, false},   {"EZ", 2, false},
                             {"NUXY", 6, false}, {"NUYZ", 7, false}, {"NUXZ", 8, false},
                             {"GXY", 3, false},  {"GYZ", 4, false},  {"GXZ", 5, false}};
const OlmCard OLM_KIND6[] = {
    {"E11", 9, false},  {"E12", 10, false}, {"E13", 11, false}, {"E14", 12, false}, {"E15", 13, false},
    {"E16", 14, false}, {"E22", 15, false}, {"E23", 16, false}, {"E24", 17, false}, {"E25", 18, false},
    {"E26", 19, false}, {"E33", 20, false}, {"E34", 21, false}, {"E35", 22, false}, {"E36", 23, false},
    {"E44", 24, false}, {"E45", 25, false}, {"E46", 26, false}, {"E55", 27, false}, {"E56", 28, false},
    {"E66", 29, false}, {"ALPX", 36, true}, {"ALPY", 39, true}, {"ALPZ", 41, true}, {"ALXY", 37, true},
    {"ALYZ", 40, true}, {"ALZX", 38, true}, {"DENS", 49, true}, {"KDAM", 50, true}};
const OlmCard OLM_HEAT_HEAD[] = {{"DENS", 49, true}, {"CP", 48, true}};
const OlmCard OLM_HEAT_ISO[] = {{"KXX", 42, false}};
const OlmCard OLM_HEAT_ORTHO[] = {{"KXX", 42, false}, {"KYY", 45, false}, {"KZZ", 47, false}};
const OlmCard OLM_HEAT_ANISO[] = {{"KXX", 42, false}, {"KYY", 45, false}, {"KZZ", 47, false},
                                  {"KXY", 43, false}, {"KYZ", 46, false}, {"KZX", 44, false}};

#define OLM_CARDS(table) table, std::size(table)

}  // namespace

void Olm_NumberMaterials()
{
    OlmidWriterState* s = g_OlmWriter;
    s_olmPairs.clear();
    s_olmMaterials.clear();
    s_olmGapProperty.clear();
    s->lastGapMaterial = 0;
    int32_t next = 1;
    ElementRecord e;
    for (int32_t id : Olm_EntryElements()) {
        OlmElementEntry* entry = Olm_FindEntry(id);
        if (entry == nullptr || !Db_Read(id, &e)) continue;
        int32_t material = 0;
        const int32_t kind = OlmKindFor(e, &material);
        if (kind < 0) continue;
        // The gap ID replaces the property's material before the key is built, so gaps share a
        // number only when they share a property.
        if (kind == OLM_KIND_GAP) material = OlmGapMaterial(e.property);
        const auto key = std::make_pair(material, kind);
        auto it = s_olmPairs.find(key);
        // Numbers follow the order in which pairs first appear. Material 5 of type 2, used by a
        // solid and then by a plate, makes the pairs (5, 5) and (5, 3), so it gets two numbers and
        // is written twice.
        if (it == s_olmPairs.end()) {
            it = s_olmPairs.emplace(key, next).first;
            s_olmMaterials[next] = OlmMaterialEntry{material, kind};
            ++next;
        }
        entry->material = it->second;
    }
    // Only the lookup by pair is finished with; the other two maps must last until
    // Olm_WriteMaterials.
    s_olmPairs.clear();
}

// The label and number are written without a newline, so each way out after them has to end the
// line itself.
void Olm_WriteMaterialProperty(int32_t n, const char* name, double v, int32_t function, bool skipZero)
{
    // Only the base value is tested. Function values multiply it, so a zero base would give a
    // table of zeros anyway.
    if (skipZero && std::fabs(v) < 1e-15) return;
    OutFile_Printf("  %4s            %3ld", name, (long)n);
    FunctionRecord f;
    if (function <= 0) {
        OutFile_Printf("%12s\n", Txt_FormatReal(v, 12, 8));
        return;
    }
    if (!Db_Read(function, &f)) {
        OutFile_Printf("\n");
        return;
    }
    if (f.funcType != 2) {
        OutFile_Printf("%12s\n", Txt_FormatReal(v, 12, 8));
        Msg_Print(MSGF_ERROR, OLM_MSG_NOT_TEMPERATURE, (long)n);
        return;
    }
    g_OlmWriter->tempDependent = 1;
    std::vector<FunctionPointRecord> points;
    FunctionPointRecord pt;
    for (int32_t id : Db_Ids(DBT_FUNCTION_POINT, function))
        if (Db_Read(id, &pt, function)) points.push_back(pt);
    for (size_t k = 0; k < points.size(); ++k) {
        // The function value scales the base and goes before its temperature: base 200 with the
        // point (50, 0.9) writes 180, then 50.
        OutFile_Printf("%12s%12s", Txt_FormatReal(v * points[k].y, 12, 8), Txt_FormatReal(points[k].x, 12, 8));
        // Three pairs fill a line, and the plus sign appears only where more follow: four points
        // give a continued line and a second with one pair, three points a single line without the
        // sign.
        if (k % 3 == 2) OutFile_Printf(k + 1 < points.size() ? "       +\n" : "\n");
        else if (k + 1 == points.size()) OutFile_Printf("\n");
    }
    if (points.empty()) OutFile_Printf("\n");
}

void Olm_WriteMaterials()
{
    const OlmidWriterState* s = g_OlmWriter;
    const bool heat = s->analysisType == ATYPE_SS_HEAT || s->analysisType == ATYPE_TRANSIENT_HEAT;
    const char* word = Shell_EntityTypeName(DBT_MATERIAL);
    Olm_WriteSeriesLine("6.0 Material Property Definition");
    long written = 0;
    for (const auto& item : s_olmMaterials) {
        const int32_t n = item.first;
        const OlmMaterialEntry& me = item.second;
        MaterialRecord m;
        // The read fails for a gap ID, which gets its MU card outside heat analysis, and for an
        // element material that cannot be read, which gets no card. Neither adds to the count in
        // the closing message.
        if (!Db_Read(me.material, &m)) {
            PropertyRecord gap;
            const auto g = s_olmGapProperty.find(me.material);
            if (!heat && me.kind == OLM_KIND_GAP && g != s_olmGapProperty.end() && Db_Read(g->second, &gap))
                Olm_WriteMaterialProperty(n, "MU", gap.value[4], 0, false);
            continue;
        }
        MaterialFunctionRecord functions;
        const bool haveFunctions = Db_Read(me.material, &functions);
        const MaterialFunctionRecord* f = haveFunctions ? &functions : nullptr;
        Olm_WriteEntityComment(DBT_MATERIAL, me.material, m.title);
        ++written;
        const int32_t t = m.matlType;
        const long id = me.material;
        if (heat) {
            OlmCards(n, m, f, OLM_CARDS(OLM_HEAT_HEAD));
            Olm_WriteMaterialProperty(n, "HF", 0.0, 0, false);
            if (me.kind == 0) {
                if (t != 0) Msg_Print(MSGF_ERROR, OLM_MSG_AS_ISOTROPIC, word, id);
                OlmCards(n, m, f, OLM_CARDS(OLM_HEAT_ISO));
            } else if (me.kind == 1 || me.kind == 2) {
                if (t == 0) Msg_Print(MSGF_ERROR, OLM_MSG_TO_ORTHOTROPIC, word, id, 2);
                OlmCards(n, m, f, OLM_CARDS(OLM_HEAT_ORTHO));
            } else {
                if (t == 0) Msg_Print(MSGF_ERROR, OLM_MSG_TO_ORTHOTROPIC, word, id, 3);
                OlmCards(n, m, f, OLM_CARDS(OLM_HEAT_ANISO));
            }
            // Heat analysis uses some of the same kind numbers with other tables, so it must not
            // reach the structural switch.
            continue;
        }
        switch (me.kind) {
        case 0: {
            if (t != 0) Msg_Print(MSGF_ERROR, OLM_MSG_AS_ISOTROPIC, word, id);
            double e3[3] = {m.value[0], 0, 0}, g3[3] = {m.value[3], 0, 0}, nu3[3] = {m.value[6], 0, 0};
            // The card takes G from E and nu: a G given besides both that differs is not carried.
            if (m.value[0] != 0.0 && m.value[3] != 0.0 && m.value[6] != 0.0) {
                // E = 200 and nu = 0.25 give 80, so a G of 80 passes and one of 75 is reported.
                // The check needs the values as given and so comes before the completed ones are
                // put back into m.
                const double derived = m.value[0] / (2.0 * (1.0 + m.value[6]));
                if (std::fabs(m.value[3] - derived) > 1e-6 * std::fabs(derived))
                    Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                                  "Skipping the shear modulus G of Material %ld: the card takes G = E/2(1+nu) = %s "
                                  "from E and nu, not the G given (%s)",
                                  id, Txt_FormatReal(derived, 12, 6), Txt_FormatReal(m.value[3], 12, 6));
            }
            Matl_CompleteElastic(e3, g3, nu3);
            m.value[0] = e3[0];
            m.value[3] = g3[0];
            m.value[6] = nu3[0];
            OlmCards(n, m, f, OLM_CARDS(OLM_KIND0));
            break;
        }
        case 1:
            // Types 1 and 2 share this kind, so type 1 arrives here too; it is reported and still
            // written. The cases below treat the other type of their class in the same way.
            if (t != 2) Msg_Print(MSGF_ERROR, OLM_MSG_TO_ORTHOTROPIC, word, id, 3);
            OlmCards(n, m, f, OLM_CARDS(OLM_KIND1));
            OlmCards(n, m, f, OLM_CARDS(OLM_TAIL_ORTHO));
            break;
        case 2:
            if (t != 4) Msg_Print(MSGF_ERROR, OLM_MSG_TO_ANISOTROPIC, word, id, 3);
            OlmCards(n, m, f, OLM_CARDS(OLM_KIND2));
            OlmCards(n, m, f, OLM_CARDS(OLM_TAIL_ORTHO));
            break;
        case 3:
            if (t != 1) Msg_Print(MSGF_ERROR, OLM_MSG_TO_ORTHOTROPIC, word, id, 2);
            OlmCards(n, m, f, OLM_CARDS(OLM_KIND3));
            break;
        case 4:
            if (t != 4) Msg_Print(MSGF_ERROR, OLM_MSG_TO_ANISOTROPIC, word, id, 3);
            OlmCards(n, m, f, OLM_CARDS(OLM_KIND4));
            OlmCards(n, m, f, OLM_CARDS(OLM_TAIL_ORTHO));
            break;
        case 5:
            if (t != 2) Msg_Print(MSGF_ERROR, OLM_MSG_TO_ORTHOTROPIC, word, id, 3);
            OlmCards(n, m, f, OLM_CARDS(OLM_KIND5));
            OlmCards(n, m, f, OLM_CARDS(OLM_TAIL_ORTHO));
            break;
        case 6:
            if (t != 4) Msg_Print(MSGF_ERROR, OLM_MSG_TO_ANISOTROPIC, word, id, 3);
            OlmCards(n, m, f, OLM_CARDS(OLM_KIND6));
            break;
        default: break;
        }
    }
    Olm_WriteEnd();
    // The numbers are used up here: another call without new numbering would write the heading but
    // no cards.
    s_olmMaterials.clear();
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, written, word);
}
