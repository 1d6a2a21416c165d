// Real constants: which real-constant number an element selects, and the R, RMODIF and RSIZE cards
// of each number written once per deck from the element's property.
#include <cmath>
#include <initializer_list>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "entities/properties/prop_store.h"
#include "interfaces/ansys/ans_write_internal.h"

namespace {

struct Variant {
    double angle;
    int32_t property, kind, formulation;
};

struct AnsRealsModule {
    std::map<int32_t, Variant> variants;                 // by real-constant number
    std::map<int32_t, std::vector<double>> beamOffsets;  // by property
    std::map<int32_t, int32_t> typeChange;               // real number -> number for another kind
    std::set<int32_t> written;
    std::set<int32_t> refused;  // properties whose elements are left out (reported once)
};
AnsRealsModule g_ansReals;

const char* PropName() { return Shell_EntityTypeName(DBT_PROPERTY); }

int32_t NextFreeReal() { return Ans_NextFreeReal(); }

bool FindVariant(int32_t propertyId, int32_t kind, int32_t formulation, int32_t* number)
{
    const AnsysWriterState* s = AnsysActiveWriter;
    for (const auto& [n, v] : g_ansReals.variants)
        if (std::fabs(v.angle - s->materialAngle) <= 1e-8 && v.property == propertyId && v.kind == kind &&
            v.formulation == formulation) {
            *number = n;
            return true;
        }
    return false;
}

void Rmodif(long n, int position, std::initializer_list<double> values)
{
    OutFile_Printf("RMODIF,%ld,%i", n, position);
    for (double v : values) OutFile_Printf(",%s", Ans_Real(v));
    OutFile_Printf("\n");
}

void NsmSkipped(long n) { Msg_Print(MSGF_ERROR, MSG_NSM_SKIPPED, PropName(), n); }

double Quotient(double a, double b) { return b != 0.0 ? a / b : 0.0; }

void WriteBar(const PropertyRecord& p, long n)
{
    const AnsysWriterState* s = AnsysActiveWriter;
    if (s->heatTransfer) {
        OutFile_Printf("R,%ld,%s\n", n, Ans_Real(p.value[0]));
        return;
    }
    if (p.value[3] != 0.0) Msg_Print(MSGF_ERROR, ANS_MSG_SKIP_I12, PropName(), n);
    Ans_WriteRsize(10);
    double zMaxA, zMinA, yMinA, yMaxA, zMaxB, zMinB, yMinB, yMaxB;
    Ans_GetBeamFiberDistances(&p, 1, &zMaxA, &zMinA, &yMinA, &yMaxA, &zMaxB, &zMinB, &yMinB, &yMaxB);
    OutFile_Printf("R,%ld,%s,%s,%s,%s,%s\n", n, Ans_Real(p.value[0]), Ans_Real(p.value[1]), Ans_Real(p.value[2]),
                   Ans_Real(2 * std::max(zMaxA, zMinA)), Ans_Real(2 * std::max(yMaxA, yMinA)));
    OutFile_Printf("RMODIF,%ld,%i,%s,%s,%s,%s\n", n, 7, Ans_Real(0.0), Ans_Real(p.value[4]),
                   Ans_Real(Quotient(p.value[0], p.value[5])), Ans_Real(Quotient(p.value[0], p.value[6])));
    if (s->revision == 5 && p.value[7] != 0.0) Rmodif(n, 12, {p.value[7]});
    else if (s->revision == 4 && p.value[7] != 0.0) NsmSkipped(n);
}

void WriteBeam(const PropertyRecord& p, long n, int32_t elementId)
{
    const AnsysWriterState* s = AnsysActiveWriter;
    if (s->heatTransfer) {
        OutFile_Printf("R,%ld,%s\n", n, Ans_Real(p.value[0]));
        return;
    }
    const double* v = p.value;
    const bool tapered = p.optionA != 0;
    double zMaxA, zMinA, yMinA, yMaxA, zMaxB, zMinB, yMinB, yMaxB;
    Ans_GetBeamFiberDistances(&p, 1, &zMaxA, &zMinA, &yMinA, &yMaxA, &zMaxB, &zMinB, &yMinB, &yMaxB);
    if (v[3] != 0.0) Msg_Print(MSGF_ERROR, ANS_MSG_SKIP_I12, PropName(), n);
    Ans_WriteRsize(52);
    if (tapered && ((std::fabs(v[25]) > 1e-15 && std::fabs(v[25] - v[5]) > 1e-15) ||
                    (std::fabs(v[26]) > 1e-15 && std::fabs(v[26] - v[6]) > 1e-15)))
        Msg_Print(MSGF_ERROR, ANS_MSG_TAPER_SHEAR, n);
    OutFile_Printf("R,%ld,%s,%s,%s,%s,%s,%s\n", n, Ans_Real(v[0]), Ans_Real(v[1]), Ans_Real(v[2]), Ans_Real(zMinA),
                   Ans_Real(yMinA), Ans_Real(v[4]));
    if (tapered) {
        Ans_WriteRsize(12);
        Rmodif(n, 7, {v[20], v[21], v[22], zMinB, yMinB, v[24]});
    }
    const double* o = s->beamOffsets;
    const double y0A = v[16], z0A = v[17], y0B = tapered ? v[36] : v[16], z0B = tapered ? v[37] : v[17];
    bool anyOffset = y0A != 0.0 || z0A != 0.0 || y0B != 0.0 || z0B != 0.0;
    for (int k = 0; k < 6; ++k) anyOffset = anyOffset || o[k] != 0.0;
    if (anyOffset) {
        Ans_WriteRsize(18);
        Rmodif(n, 13, {o[0], o[1] + y0A, o[2] + z0A, o[3], o[4] + y0B, o[5] + z0B});
    }
    if (v[5] != 0.0 || v[6] != 0.0) Rmodif(n, 19, {Quotient(v[0], v[5]), Quotient(v[0], v[6])});
    OutFile_Printf("RMODIF,%ld,%i,%s,%s", n, 21, Ans_Real(zMaxA), Ans_Real(yMaxA));
    if (tapered) OutFile_Printf(",%s,%s\n", Ans_Real(zMaxB), Ans_Real(yMaxB));
    else OutFile_Printf("\n");
    if (y0A != 0.0 || z0A != 0.0 || y0B != 0.0 || z0B != 0.0) Rmodif(n, 31, {-z0A, -y0A, -z0B, -y0B});
    Rmodif(n, 37, {v[8] - y0A, v[9] - z0A, v[10] - y0A, v[11] - z0A});
    Rmodif(n, 41, {v[12] - y0A, v[13] - z0A, v[14] - y0A, v[15] - z0A});
    if (tapered) {
        Rmodif(n, 45, {v[28] - y0B, v[29] - z0B, v[30] - y0B, v[31] - z0B});
        Rmodif(n, 49, {v[32] - y0B, v[33] - z0B, v[34] - y0B, v[35] - z0B});
    }
    if (s->revision == 5) {
        if (v[7] != 0.0) Rmodif(n, 55, {v[7]});
        if (tapered && std::fabs(v[27]) > 1e-15 && std::fabs(v[27] - v[7]) > 1e-15)
            Msg_Print(MSGF_ERROR, ANS_MSG_TAPER_NSM, static_cast<long>(elementId));
    } else if (v[7] != 0.0) {
        NsmSkipped(n);
    }
}

void WriteShell(const PropertyRecord& p, long n, int32_t type, int32_t elementId, int32_t formulation)
{
    const AnsysWriterState* s = AnsysActiveWriter;
    const double* v = p.value;
    OutFile_Printf("R,%ld,%s", n, Ans_Real(v[0]));
    if ((type == 17 || type == 18) && (v[1] != 0.0 || v[2] != 0.0 || v[3] != 0.0))
        OutFile_Printf(",%s,%s,%s", Ans_Real(v[1]), Ans_Real(v[2]), Ans_Real(v[3]));
    OutFile_Printf("\n");
    const bool options = (formulation & (ANS_FORM_STANDARD | ANS_FORM_REDUCED)) != 0;
    const bool nonlinear = Ans_UsesNonlinearMaterial(elementId);
    if (s->materialAngleGiven && type != 11)
        Rmodif(n, options || nonlinear || s->heatTransfer ? 5 : 6, {s->materialAngle});
    if (type == 17 && v[10] != 0.0 && !s->heatTransfer && !nonlinear) Rmodif(n, 7, {v[10]});
    if (v[7] != 0.0 && !s->heatTransfer) {
        int position = 19;
        if (type == 11) position = 3;
        else if (type == 18) position = 6;
        else if (type == 17) position = options ? 6 : nonlinear ? 8 : 19;
        Rmodif(n, position, {v[7]});
    }
}

void WriteLaminate(const PropertyRecord& p, long n, int32_t type, int32_t propertyId)
{
    AnsysWriterState* s = AnsysActiveWriter;
    int32_t count = 0, materials[PROP_MATERIAL_SLOTS], plies[PROP_MATERIAL_SLOTS];
    if (!Ans_PlyTable(propertyId, &count, materials, plies)) count = Ans_LaminatePlies(propertyId, p, materials, plies);
    auto thickness = [&](int32_t i) { return i * 2 + 8 < PROP_VALUES ? p.value[8 + 2 * i] : 0.0; };
    auto angle = [&](int32_t i) {
        const double a = i * 2 + 9 < PROP_VALUES ? p.value[9 + 2 * i] : 0.0;
        return s->materialAngleGiven ? a + s->materialAngle : a;
    };
    if (type == ELEM_LAMINATE) {
        Ans_WriteRsize(270);
        OutFile_Printf("R,%ld\n", n);
        for (int32_t q = 0; q < count; ++q)
            OutFile_Printf("RMODIF,%ld,%ld,%s,%ld,%s\n", n, static_cast<long>(3 * (q + 1) - 2),
                           Ans_Real(thickness(plies[q])), static_cast<long>(materials[q]), Ans_Real(angle(plies[q])));
        if (p.value[1] != 0.0) NsmSkipped(n);
        if (p.optionB) Msg_Print(MSGF_ERROR, MSG_SYMMETRIC_LAMINATE, PropName(), n);
        return;
    }
    if (s->restrictedForm) return;
    Ans_WriteRsize(s->laminateElement == 99 ? 282 : 540);
    if (s->laminateElement == 91) {
        OutFile_Printf("R,%ld\n", n);
        for (int32_t q = 0; q < count; ++q)
            OutFile_Printf("RMODIF,%ld,%ld,%ld,%s,%s\n", n, static_cast<long>(6 * (q + 1) - 5),
                           static_cast<long>(materials[q]), Ans_Real(angle(plies[q])), Ans_Real(thickness(plies[q])));
        if (p.optionB) Msg_Print(MSGF_ERROR, MSG_SYMMETRIC_LAMINATE, PropName(), n);
        return;
    }
    const long plyCount = p.optionB ? 2L * count : count;
    OutFile_Printf("R,%ld,%ld,%ld\n", n, plyCount, p.optionB ? 1L : 0L);
    for (int32_t q = 0; q < count; ++q)
        OutFile_Printf("RMODIF,%ld,%ld,%ld,%s,%s\n", n, static_cast<long>(3 * (q + 1) + 10),
                       static_cast<long>(materials[q]), Ans_Real(angle(plies[q])), Ans_Real(thickness(plies[q])));
}

bool WriteMass(const PropertyRecord& p, long n, int32_t elementId)
{
    const AnsysWriterState* s = AnsysActiveWriter;
    const double* v = p.value;
    if (s->revision == 4 && p.csys >= 3 &&
        !(v[1] == 0.0 && v[3] == 0.0 && v[6] == 0.0 && v[7] == v[11] && v[7] == v[12])) {
        Msg_Print(MSGF_ERROR, ANS_MSG_MASS_NOT_GLOBAL, static_cast<long>(elementId));
        return false;
    }
    if (v[8] != 0.0 || v[9] != 0.0 || v[10] != 0.0)
        Msg_Print(MSGF_ERROR, ANS_MSG_MASS_OFFSETS, static_cast<long>(elementId));
    if (v[2] != 0.0 || v[4] != 0.0 || v[5] != 0.0)
        Msg_Print(MSGF_ERROR, ANS_MSG_MASS_PRODUCTS, static_cast<long>(elementId));
    OutFile_Printf("R,%ld,%s,%s,%s,%s,%s,%s\n", n, Ans_Real(v[7]), Ans_Real(v[11]), Ans_Real(v[12]), Ans_Real(v[1]),
                   Ans_Real(v[3]), Ans_Real(v[6]));
    return true;
}

void WriteMatrix(const PropertyRecord& p, long n, bool stiffness)
{
    if (AnsysActiveWriter->restrictedForm) return;
    Ans_WriteRsize(78);
    auto k = [&](int r, int c) { return p.value[(std::min(r, c) - 1) * 6 + (std::max(r, c) - 1)]; };
    int term = 0;
    for (int i = 1; i <= 12; ++i)
        for (int j = i; j <= 12; ++j) {
            if (term % 6 == 0) {
                if (term == 0) OutFile_Printf("R,%ld", n);
                else OutFile_Printf("RMODIF,%ld,%i", n, term + 1);
            }
            double value;
            if (stiffness) {
                value = k(i > 6 ? i - 6 : i, j > 6 ? j - 6 : j);
                if (i <= 6 && j > 6) value = -value;
            } else {
                value = i <= 6 && j <= 6 ? k(i, j) : 0.0;
            }
            OutFile_Printf(",%s", Ans_Real(value));
            if (++term % 6 == 0) OutFile_Printf("\n");
        }
}

void WriteGap(const PropertyRecord& p, long n)
{
    AnsysWriterState* s = AnsysActiveWriter;
    const double* v = p.value;
    if (v[4] != 0.0) {
        int32_t m = s->nextExtraMaterial > 0 ? s->nextExtraMaterial : 1;
        while (m < ID_MAX && Db_RecordExists(DBT_MATERIAL, SET_MAIN, m)) ++m;
        s->nextExtraMaterial = m + 1;
        if (v[5] != v[4]) Msg_Print(MSGF_ERROR, ANS_MSG_GAP_FRICTION, PropName(), n);
        OutFile_Printf("MU,%ld,%s\n", static_cast<long>(m), Ans_Real(v[4]));
        OutFile_Printf("MAT,%ld\n", static_cast<long>(m));
        s->currentReal = -1;
    }
    if (v[2] != 0.0) Msg_Print(MSGF_ERROR, ANS_MSG_GAP_TENSION, PropName(), n);
    OutFile_Printf("R,%ld,%s,%s,,%s\n", n, Ans_Real(v[1]), Ans_Real(v[0]), Ans_Real(v[3]));
}

bool WriteCards(const PropertyRecord& p, int32_t propertyId, long n, int32_t type, int32_t elementId,
                int32_t formulation)
{
    const double* v = p.value;
    switch (type) {
    case 1:
        if (v[7] != 0.0) NsmSkipped(n);
        if (v[4] != 0.0) Msg_Print(MSGF_ERROR, MSG_TORSION_SKIPPED, PropName(), n);
        OutFile_Printf("R,%ld,%s\n", n, Ans_Real(v[0]));
        return true;
    case 2: WriteBar(p, n); return true;
    case 3:
        if (v[7] != 0.0) NsmSkipped(n);
        OutFile_Printf("R,%ld,%s,%s\n", n, Ans_Real(v[0]), Ans_Real((v[0] - v[1]) / 2));
        return true;
    case 5: WriteBeam(p, n, elementId); return true;
    case 11:
    case 13:
    case 15:
    case 17:
    case 18: WriteShell(p, n, type, elementId, formulation); return true;
    case 19:
    case 20:
        OutFile_Printf("R,%ld,%s\n", n, Ans_Real(v[0]));
        if (v[7] != 0.0) NsmSkipped(n);
        return true;
    case 21:
    case 22: WriteLaminate(p, n, type, propertyId); return true;
    case 27: return WriteMass(p, n, elementId);
    case 28: WriteMatrix(p, n, false); return true;
    case 30: WriteMatrix(p, n, true); return true;
    case 6:
    case 7: OutFile_Printf("R,%ld,%s,%s\n", n, Ans_Real(v[0]), Ans_Real(v[1])); return true;
    case 9: WriteGap(p, n); return true;
    case 31:
        if (v[7] != 0.0) NsmSkipped(n);
        OutFile_Printf("R,%ld,%s,%s,%s\n", n, Ans_Real(v[0]), Ans_Real((v[0] - v[1]) / 2), Ans_Real(v[17]));
        return true;
    default: return true;
    }
}

bool ShellVariantType(int32_t t) { return (t >= 13 && t <= 18) || t == 21 || t == 22; }

}  // namespace

void Ans_ClearRealTables() { g_ansReals = AnsRealsModule{}; }

void Ans_WriteRsize(int32_t size)
{
    AnsysWriterState* s = AnsysActiveWriter;
    if (s->revision != 4 || size <= s->rsizeWritten) return;
    OutFile_Printf("RSIZE,%i\n", size);
    s->rsizeWritten = size;
}

int32_t Ans_NextFreeReal()
{
    AnsysWriterState* s = AnsysActiveWriter;
    int32_t id = s->lastExtraReal + 1;
    while (id < ID_MAX && Db_RecordExists(DBT_PROPERTY, SET_MAIN, id)) ++id;
    s->lastExtraReal = id;
    return id;
}

bool Ans_WriteRealConstants(int32_t propertyId, int32_t kind, int32_t elementId, int32_t* variant, int32_t formulation)
{
    AnsysWriterState* s = AnsysActiveWriter;
    *variant = 0;
    PropertyRecord p;
    if (g_ansReals.refused.count(propertyId) != 0 || !Ans_ReadProperty(propertyId, &p)) return false;
    auto refuse = [&](int32_t message) {
        Msg_Print(MSGF_ERROR, message, PropName(), static_cast<long>(propertyId));
        g_ansReals.refused.insert(propertyId);
        return false;
    };
    for (double v : p.value)
        if (!std::isfinite(v)) return refuse(ANS_MSG_PROPERTY_UNREADABLE);
    s->newRealAllocated = 0;
    int32_t n = propertyId;
    const int32_t type = p.propType & 0xff;
    if (type == ELEM_LAMINATE || type == ELEM_LAMINATE_PARABOLIC) {
        // A laminate without thickness has no section: its elements are left out.
        if (!(Prop_LaminateThickness(p) > 0.0)) return refuse(ANS_MSG_LAMINATE_THICKNESS);
    }
    if (s->currentEsys != 0 && type != 25 && type != 26) {
        OutFile_Printf("%s,%ld\n", "ESYS", 0L);
        s->currentEsys = 0;
    }
    auto storeVariant = [&](int32_t number) {
        g_ansReals.variants[number] = {s->materialAngle, propertyId, kind, formulation};
    };
    const bool hasVariant = g_ansReals.variants.count(propertyId) != 0;
    if (s->materialAngleGiven || hasVariant) {
        if (ShellVariantType(type)) {
            int32_t taken = 0;
            if (hasVariant || kind != type) {
                int32_t found;
                if (FindVariant(propertyId, kind, formulation, &found)) {
                    *variant = found;
                    return true;
                }
                taken = NextFreeReal();
                s->newRealAllocated = 1;
            }
            storeVariant(taken != 0 ? taken : propertyId);
            if (taken != 0) n = taken;
        }
    } else if ((type == 17 || type == 18) && kind != type) {
        int32_t found;
        if (FindVariant(propertyId, kind, formulation, &found)) {
            *variant = found;
            return true;
        }
        n = NextFreeReal();
        s->newRealAllocated = 1;
        storeVariant(n);
    }
    if (type == 5) {
        auto it = g_ansReals.beamOffsets.find(propertyId);
        if (it != g_ansReals.beamOffsets.end()) {
            bool same = true;
            for (int k = 0; k < 6; ++k) same = same && std::fabs(it->second[k] - s->beamOffsets[k]) <= 1e-15;
            if (same) return true;
            n = NextFreeReal();
            s->newRealAllocated = 1;
        } else {
            g_ansReals.beamOffsets[propertyId] = std::vector<double>(s->beamOffsets, s->beamOffsets + 6);
        }
    }
    if (type == 2 && kind == 5) {
        n = NextFreeReal();
        s->newRealAllocated = 1;
    }
    int32_t cardType = type;
    // A linear and a parabolic solid hold the same values: a parabolic solid of a linear
    // solid's property takes the property's own number (the reader keeps it).
    const auto solid = [](int32_t t) { return t == ELEM_SOLID || t == ELEM_SOLID_PARABOLIC; };
    if (kind != type && !(solid(kind) && solid(type))) {
        auto it = g_ansReals.typeChange.find(n);
        if (it != g_ansReals.typeChange.end() && !s->newRealAllocated) {
            *variant = it->second;
            return true;
        }
        if (!s->newRealAllocated) NextFreeReal();
        g_ansReals.typeChange[n] = s->lastExtraReal;
        cardType = kind;
        n = s->lastExtraReal;
        *variant = n;
    }
    if (g_ansReals.written.count(n) != 0) return true;
    g_ansReals.written.insert(n);
    if (ShellVariantType(type) && g_ansReals.variants.count(n) == 0) storeVariant(n);
    Ans_WriteEntityComment(DBT_PROPERTY, n, p.title);
    return WriteCards(p, propertyId, n, cardType, elementId, formulation);
}
