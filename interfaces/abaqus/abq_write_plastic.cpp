// Plasticity and creep of a material in the ABAQUS deck: *PLASTIC with isotropic, kinematic or
// combined hardening, *DRUCKER PRAGER and *MOHR COULOMB with their hardening blocks, from the
// material's yield data and stress-strain functions (plain, by temperature, by strain rate), and
// the empirical creep laws as *CREEP.
#include <cmath>
#include <cstdint>

#include "core/msg/message_output.h"
#include "core/records/material_record.h"
#include "core/util/deck_output.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "interfaces/abaqus/abq_material_slots.h"
#include "interfaces/abaqus/abq_write_internal.h"
#include "loads/functions/func_tables.h"

namespace {

constexpr int32_t MSG_KINEMATIC_POINTS = 10878;
constexpr int32_t MSG_KINEMATIC_RATE = 10880;
constexpr int32_t MSG_MOHR_RATE = 13511;
constexpr int32_t MSG_KINEMATIC_NO_FUNCTION = 10877;
constexpr int32_t MSG_CREEP_AB = 10901;
constexpr int32_t MSG_CREEP_D = 10902;
constexpr int32_t MSG_CREEP_K_FORM = 10903;
constexpr int32_t MSG_CREEP_SKIPPED = 10904;

const char* PlasticReal(double v) { return Abq_Real(v); }

int32_t Nearest(double y) { return static_cast<int32_t>(std::lround(y)); }

bool Curve(int32_t type)
{
    return type == FUNC_VS_STRESS || type == FUNC_STRESS_VS_STRAIN || type == FUNC_STRESS_VS_PLASTIC_STRAIN;
}

struct Header {
    const char* keyword;
    const char* parameter;  // null: no parameter
    const char* value;
    void Write() const
    {
        if (parameter == nullptr) OutFile_Printf("*%s\n", keyword);
        else OutFile_Printf("*%s, %s = %s\n", keyword, parameter, value);
    }
    void WriteRate(double rate) const
    {
        // A rate line always names a parameter; Mohr-Coulomb never reaches it.
        OutFile_Printf("*%s, %s = %s, RATE = %s\n", keyword, parameter != nullptr ? parameter : "",
                       value != nullptr ? value : "", PlasticReal(rate));
    }
};

// The points of one curve above yield; with kinematic hardening only the first one, each further
// one reported. withT: a third column with the temperature.
void CurvePoints(double e, const std::vector<FunctionPointRecord>& pts, int32_t type, double* yield, bool kinematic,
                 int32_t curveId, bool withT, double t)
{
    bool written = false;
    for (const FunctionPointRecord& p : pts) {
        double s = 0, ep = 0;
        if (!Abq_PlasticPoint(e, p.x, p.y, yield, type, &s, &ep)) continue;
        if (kinematic && written) {
            Msg_Print(MSGF_ERROR, MSG_KINEMATIC_POINTS, static_cast<long>(curveId));
            continue;
        }
        if (withT) OutFile_Printf("%10s,%10s,%10s\n", PlasticReal(s), PlasticReal(ep), PlasticReal(t));
        else OutFile_Printf("%10s, %10s\n", PlasticReal(s), PlasticReal(ep));
        written = true;
    }
}

double RaiseYield(double y) { return y < 1e-15 ? 9e-16 : y; }

}  // namespace

bool Abq_PlasticPoint(double e, double x, double y, double* yield, int32_t funcType, double* stress,
                      double* plasticStrain)
{
    *stress = funcType == FUNC_VS_STRESS ? x : y;
    if (funcType == FUNC_VS_STRESS || funcType == FUNC_STRESS_VS_STRAIN) {
        const double strain = funcType == FUNC_VS_STRESS ? y : x;
        const double s = funcType == FUNC_VS_STRESS ? x : y;
        if (e > 1e-15) {
            *plasticStrain = strain - s / e;
            if (*plasticStrain < 1e-15) *plasticStrain = 0;
        } else {
            *plasticStrain = strain;
        }
    } else {
        *plasticStrain = x;
    }
    if (*yield < 1e-15) *yield = 9e-16;
    return (*stress - *yield) / *yield > 1e-8 && *plasticStrain > 1e-15;
}

namespace {

// The functions a material's plasticity is written from, read once.
struct PlasticData {
    int32_t ssId = 0, ydId = 0;
    int32_t ssType = -1, ydType = -1;
    std::vector<FunctionPointRecord> ss, yd;
    bool ssRead = false, ydRead = false;
    double e = 0.0, y0 = 0.0;
    bool mohr = false, kinematic = false;
    Header h{};
};

// Whether the stress-strain and yield functions are of types that can be combined.
bool FunctionTypesFit(const PlasticData& d)
{
    if (d.ssId != 0 && d.ydId != 0) {
        if (d.ssRead && d.ydRead) {
            return Curve(d.ssType) || (d.ssType == FUNC_FUNCTION_VS_TEMP && d.ydType == FUNC_VS_TEMPERATURE) ||
                   (d.ssType == FUNC_FUNCTION_VS_STRAIN_RATE &&
                    (d.ydType == FUNC_VS_TEMPERATURE || d.ydType == FUNC_VS_STRAIN_RATE ||
                     d.ydType == FUNC_FUNCTION_VS_STRAIN_RATE));
        }
    } else if (d.ydId != 0) {
        if (d.ydRead && d.ydType != FUNC_VS_TEMPERATURE && d.ydType != FUNC_VS_STRAIN_RATE &&
            d.ydType != FUNC_FUNCTION_VS_STRAIN_RATE)
            return false;
    } else if (d.ssId != 0) {
        if (d.ssRead && !Curve(d.ssType) && d.ssType != FUNC_FUNCTION_VS_TEMP &&
            d.ssType != FUNC_FUNCTION_VS_STRAIN_RATE)
            return false;
    }
    return true;
}

// The keyword by criterion, into d->h. Drucker-Prager and Mohr-Coulomb are written whole here when
// there is no stress-strain function: true then, nothing more follows.
bool WriteYieldCriterion(const MaterialRecord& m, const AbqWriteOptions* o, PlasticData* d)
{
    const double* v = m.value;
    const double beta = v[ABQM_V_FRICTION], psi = v[ABQM_V_DILATION], kRatio = v[ABQM_V_FLOW_RATIO];
    const int32_t criterion = m.intSetting[ABQM_SET_CRITERION];
    const int32_t hardening = m.intSetting[ABQM_SET_HARDENING];
    if (criterion == 3) {
        OutFile_Printf("*DRUCKER PRAGER\n%10s,%10s", PlasticReal(beta), PlasticReal(kRatio));
        OutFile_Printf(",%10s\n", PlasticReal(psi != 0 ? psi : beta));
        if (d->ssId == 0) {
            OutFile_Printf("*DRUCKER PRAGER HARDENING, TYPE = SHEAR\n%10s, 0.0\n", PlasticReal(d->y0));
            return true;
        }
        const int32_t dp = m.intSetting[ABQM_SET_DP_HARDENING];
        d->h = {o->pre54Format ? "YIELD" : "DRUCKER PRAGER HARDENING", "TYPE",
                dp == 1   ? "COMPRESSION"
                : dp == 2 ? "TENSION"
                          : "SHEAR"};
    } else if (d->mohr) {
        OutFile_Printf("*MOHR COULOMB\n%10s", PlasticReal(beta));
        OutFile_Printf(",%10s\n", PlasticReal(psi != 0 ? psi : beta));
        if (d->ssId == 0) {
            OutFile_Printf("*MOHR COULOMB HARDENING\n%10s, 0.0\n", PlasticReal(d->y0));
            return true;
        }
        d->h = {"MOHR COULOMB HARDENING", nullptr, nullptr};
    } else {
        d->h = {"PLASTIC", "HARDENING", hardening == 1 ? "KINEMATIC" : hardening == 2 ? "COMBINED" : "ISOTROPIC"};
    }
    return false;
}

void WriteCurveHardening(const PlasticData& d)
{
    d.h.Write();
    double y = RaiseYield(d.y0);
    OutFile_Printf("%10s,       0.0\n", PlasticReal(y));
    CurvePoints(d.e, d.ss, d.ssType, &y, d.kinematic, d.ssId, false, 0);
}

// One curve per temperature, each starting at the yield stress at that temperature.
void WriteTemperatureHardening(const PlasticData& d)
{
    d.h.Write();
    for (const FunctionPointRecord& p : d.ss) {
        double y = Func_Interpolate(static_cast<float>(p.x), d.y0, d.ydId);
        OutFile_Printf("%10s,       0.0,%10s\n", PlasticReal(y), PlasticReal(p.x));
        int32_t ct = 0;
        std::vector<FunctionPointRecord> curve;
        const int32_t cid = Nearest(p.y);
        if (!Abq_ReadFunction(cid, &ct, &curve)) continue;
        CurvePoints(d.e, curve, ct, &y, d.kinematic, cid, true, p.x);
    }
}

// The yield stress at rate r and temperature t from a yield function of rate whose points name
// yield functions of temperature.
double YieldAtRateAndTemperature(const PlasticData& d, double r, double t)
{
    const std::vector<FunctionPointRecord>& yd = d.yd;
    // The two rates that bracket r, each with its yield function of temperature.
    size_t hi = 0;
    while (hi < yd.size() && yd[hi].x < r) ++hi;
    if (hi == 0 || hi >= yd.size()) {
        const FunctionPointRecord& n = hi == 0 ? yd.front() : yd.back();
        return Func_Interpolate(static_cast<float>(t), d.y0, Nearest(n.y));
    }
    const FunctionPointRecord& a = yd[hi - 1];
    const FunctionPointRecord& b = yd[hi];
    const double y1 = Func_Interpolate(static_cast<float>(t), d.y0, Nearest(a.y));
    const double y2 = Func_Interpolate(static_cast<float>(t), d.y0, Nearest(b.y));
    return b.x != a.x ? y1 + (y2 - y1) * (r - a.x) / (b.x - a.x) : y1;
}

// At rate r, one curve per temperature of the function of temperature `curve`.
void WriteRateTemperatureCurves(const PlasticData& d, double r, double yRate,
                                const std::vector<FunctionPointRecord>& curve)
{
    for (const FunctionPointRecord& q : curve) {
        const double t = q.x;
        double y = yRate;
        if (d.ydRead) {
            if (d.ydType == FUNC_VS_TEMPERATURE) {
                y = Func_Interpolate(static_cast<float>(t), d.y0, d.ydId);
            } else if (d.ydType == FUNC_VS_STRAIN_RATE) {
                y = Func_Interpolate(static_cast<float>(r), d.y0, d.ydId);
            } else if (d.ydType == FUNC_FUNCTION_VS_STRAIN_RATE && !d.yd.empty()) {
                y = YieldAtRateAndTemperature(d, r, t);
            }
        }
        y = RaiseYield(y);
        OutFile_Printf("%10s,       0.0,%10s\n", PlasticReal(y), PlasticReal(t));
        int32_t it = 0;
        std::vector<FunctionPointRecord> inner;
        const int32_t iid = Nearest(q.y);
        if (!Abq_ReadFunction(iid, &it, &inner)) continue;
        CurvePoints(d.e, inner, it, &y, false, iid, true, t);
    }
}

// One block per strain rate; neither kinematic hardening nor Mohr-Coulomb takes rates.
bool WriteRateHardening(const PlasticData& d)
{
    if (d.kinematic) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_KINEMATIC_RATE);
        return false;
    }
    if (d.mohr) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_MOHR_RATE);
        return false;
    }
    for (const FunctionPointRecord& p : d.ss) {
        const double r = p.x;
        double yRate = Func_Interpolate(static_cast<float>(r), d.y0, d.ydId);
        if (yRate == 0) yRate = 9e-16;
        d.h.WriteRate(r);
        int32_t ct = 0;
        std::vector<FunctionPointRecord> curve;
        const int32_t cid = Nearest(p.y);
        if (!Abq_ReadFunction(cid, &ct, &curve)) continue;
        if (Curve(ct)) {
            double y = yRate;
            OutFile_Printf("%10s,       0.0\n", PlasticReal(y));
            CurvePoints(d.e, curve, ct, &y, false, cid, false, 0);
        } else if (ct == FUNC_FUNCTION_VS_TEMP) {
            WriteRateTemperatureCurves(d, r, yRate, curve);
        }
    }
    return true;
}

bool WriteFromStressStrain(const PlasticData& d)
{
    if (!d.ssRead) return true;
    if (Curve(d.ssType)) {
        WriteCurveHardening(d);
        return true;
    }
    if (d.ssType == FUNC_FUNCTION_VS_TEMP) {
        WriteTemperatureHardening(d);
        return true;
    }
    if (d.ssType == FUNC_FUNCTION_VS_STRAIN_RATE) return WriteRateHardening(d);
    return true;
}

// Without a stress-strain function (von Mises): the yield stress alone, scaled by temperature or rate.
bool WriteFromYieldData(const PlasticData& d)
{
    if (d.kinematic) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_KINEMATIC_NO_FUNCTION);
        return false;
    }
    if (d.ydId == 0) {
        d.h.Write();
        OutFile_Printf("%10s,       0.0\n", PlasticReal(d.y0));
        return true;
    }
    if (!d.ydRead) return true;
    if (d.ydType == FUNC_VS_TEMPERATURE) {
        d.h.Write();
        OutFile_Printf("%10s,       0.0\n", PlasticReal(d.y0));
        for (const FunctionPointRecord& p : d.yd)
            OutFile_Printf("%10s,       0.0,%10s\n", PlasticReal(d.y0 * p.y), PlasticReal(p.x));
        return true;
    }
    if (d.ydType == FUNC_VS_STRAIN_RATE) {
        for (const FunctionPointRecord& p : d.yd) {
            d.h.WriteRate(p.x);
            OutFile_Printf("%10s,       0.0\n", PlasticReal(d.y0 * p.y));
        }
        return true;
    }
    return false;
}

}  // namespace

bool Abq_WritePlasticity(const MaterialRecord& m)
{
    PlasticData d;
    d.ssId = m.function[ABQM_SLOT_STRESS_STRAIN];
    d.ydId = m.function[ABQM_SLOT_YIELD];
    d.ssRead = d.ssId != 0 && Abq_ReadFunction(d.ssId, &d.ssType, &d.ss);
    d.ydRead = d.ydId != 0 && Abq_ReadFunction(d.ydId, &d.ydType, &d.yd);
    if (!FunctionTypesFit(d)) return false;
    const int32_t criterion = m.intSetting[ABQM_SET_CRITERION];
    d.y0 = m.value[ABQM_V_YIELD];
    d.mohr = criterion == 2;
    d.kinematic = !d.mohr && criterion != 3 && m.intSetting[ABQM_SET_HARDENING] == 1;
    if (WriteYieldCriterion(m, ActiveWriterOptions, &d)) return true;
    d.e = m.value[0];
    if (d.ssId != 0) return WriteFromStressStrain(d);
    return WriteFromYieldData(d);
}

bool Abq_WriteCreep(const MaterialRecord& m)
{
    const double* c = &m.value[ABQM_V_CREEP_A];
    const double a = c[0], b = c[1], cc = c[2], d = c[3], e = c[4], f = c[5], g = c[6];
    if (m.intSetting[ABQM_SET_CREEP_LAW] == 0) {
        if (a < 0 || b < 0) {
            Msg_Print(MSGF_ERROR, MSG_CREEP_AB);
            return false;
        }
        if (d < -1 || d > 0) {
            Msg_Print(MSGF_ERROR, MSG_CREEP_D);
            return false;
        }
        OutFile_Printf("*CREEP, LAW=TIME\n%10s,%10s,%10s\n", PlasticReal(a), PlasticReal(b), PlasticReal(d));
        return true;
    }
    if (m.intSetting[ABQM_SET_CREEP_K_FORM] == 1) {
        Msg_Print(MSGF_ERROR, MSG_CREEP_K_FORM);
        return false;
    }
    if (a != 0 || b != 0 || cc != 0 || d != 0) Msg_Print(MSGF_WARNING, MSG_CREEP_SKIPPED);
    OutFile_Printf("*CREEP, LAW=HYPERB\n%10s,%10s,%10s\n", PlasticReal(e), PlasticReal(f), PlasticReal(g));
    return true;
}
