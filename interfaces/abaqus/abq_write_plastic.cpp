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

bool Abq_WritePlasticity(const MaterialRecord& m)
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    const int32_t ssId = m.function[ABQM_SLOT_STRESS_STRAIN], ydId = m.function[ABQM_SLOT_YIELD];
    int32_t ssType = -1, ydType = -1;
    std::vector<FunctionPointRecord> ss, yd;
    const bool ssRead = ssId != 0 && Abq_ReadFunction(ssId, &ssType, &ss);
    const bool ydRead = ydId != 0 && Abq_ReadFunction(ydId, &ydType, &yd);
    // 1. Function types.
    if (ssId != 0 && ydId != 0) {
        if (ssRead && ydRead) {
            const bool ok = Curve(ssType) || (ssType == FUNC_FUNCTION_VS_TEMP && ydType == FUNC_VS_TEMPERATURE) ||
                            (ssType == FUNC_FUNCTION_VS_STRAIN_RATE &&
                             (ydType == FUNC_VS_TEMPERATURE || ydType == FUNC_VS_STRAIN_RATE ||
                              ydType == FUNC_FUNCTION_VS_STRAIN_RATE));
            if (!ok) return false;
        }
    } else if (ydId != 0) {
        if (ydRead && ydType != FUNC_VS_TEMPERATURE && ydType != FUNC_VS_STRAIN_RATE &&
            ydType != FUNC_FUNCTION_VS_STRAIN_RATE)
            return false;
    } else if (ssId != 0) {
        if (ssRead && !Curve(ssType) && ssType != FUNC_FUNCTION_VS_TEMP && ssType != FUNC_FUNCTION_VS_STRAIN_RATE)
            return false;
    }
    // 2. Keyword by criterion.
    const double* v = m.value;
    const double y0 = v[ABQM_V_YIELD], beta = v[ABQM_V_FRICTION], psi = v[ABQM_V_DILATION],
                 kRatio = v[ABQM_V_FLOW_RATIO];
    const int32_t criterion = m.intSetting[ABQM_SET_CRITERION];
    const int32_t hardening = m.intSetting[ABQM_SET_HARDENING];
    const bool mohr = criterion == 2;
    const bool kinematic = !mohr && criterion != 3 && hardening == 1;
    Header h{};
    if (criterion == 3) {
        OutFile_Printf("*DRUCKER PRAGER\n%10s,%10s", PlasticReal(beta), PlasticReal(kRatio));
        OutFile_Printf(",%10s\n", PlasticReal(psi != 0 ? psi : beta));
        if (ssId == 0) {
            OutFile_Printf("*DRUCKER PRAGER HARDENING, TYPE = SHEAR\n%10s, 0.0\n", PlasticReal(y0));
            return true;
        }
        const int32_t dp = m.intSetting[ABQM_SET_DP_HARDENING];
        h = {o->pre54Format ? "YIELD" : "DRUCKER PRAGER HARDENING", "TYPE",
             dp == 1   ? "COMPRESSION"
             : dp == 2 ? "TENSION"
                       : "SHEAR"};
    } else if (mohr) {
        OutFile_Printf("*MOHR COULOMB\n%10s", PlasticReal(beta));
        OutFile_Printf(",%10s\n", PlasticReal(psi != 0 ? psi : beta));
        if (ssId == 0) {
            OutFile_Printf("*MOHR COULOMB HARDENING\n%10s, 0.0\n", PlasticReal(y0));
            return true;
        }
        h = {"MOHR COULOMB HARDENING", nullptr, nullptr};
    } else {
        h = {"PLASTIC", "HARDENING", hardening == 1 ? "KINEMATIC" : hardening == 2 ? "COMBINED" : "ISOTROPIC"};
    }
    const double e = v[0];
    // 3. From the stress-strain function.
    if (ssId != 0) {
        if (!ssRead) return true;
        if (Curve(ssType)) {
            h.Write();
            double y = RaiseYield(y0);
            OutFile_Printf("%10s,       0.0\n", PlasticReal(y));
            CurvePoints(e, ss, ssType, &y, kinematic, ssId, false, 0);
            return true;
        }
        if (ssType == FUNC_FUNCTION_VS_TEMP) {
            h.Write();
            for (const FunctionPointRecord& p : ss) {
                double y = Func_Interpolate(static_cast<float>(p.x), y0, ydId);
                OutFile_Printf("%10s,       0.0,%10s\n", PlasticReal(y), PlasticReal(p.x));
                int32_t ct = 0;
                std::vector<FunctionPointRecord> curve;
                const int32_t cid = Nearest(p.y);
                if (!Abq_ReadFunction(cid, &ct, &curve)) continue;
                CurvePoints(e, curve, ct, &y, kinematic, cid, true, p.x);
            }
            return true;
        }
        if (ssType == FUNC_FUNCTION_VS_STRAIN_RATE) {
            if (kinematic) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_KINEMATIC_RATE);
                return false;
            }
            if (mohr) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_MOHR_RATE);
                return false;
            }
            for (const FunctionPointRecord& p : ss) {
                const double r = p.x;
                double yRate = Func_Interpolate(static_cast<float>(r), y0, ydId);
                if (yRate == 0) yRate = 9e-16;
                h.WriteRate(r);
                int32_t ct = 0;
                std::vector<FunctionPointRecord> curve;
                const int32_t cid = Nearest(p.y);
                if (!Abq_ReadFunction(cid, &ct, &curve)) continue;
                if (Curve(ct)) {
                    double y = yRate;
                    OutFile_Printf("%10s,       0.0\n", PlasticReal(y));
                    CurvePoints(e, curve, ct, &y, false, cid, false, 0);
                } else if (ct == FUNC_FUNCTION_VS_TEMP) {
                    for (const FunctionPointRecord& q : curve) {
                        const double t = q.x;
                        double y = yRate;
                        if (ydRead) {
                            if (ydType == FUNC_VS_TEMPERATURE) {
                                y = Func_Interpolate(static_cast<float>(t), y0, ydId);
                            } else if (ydType == FUNC_VS_STRAIN_RATE) {
                                y = Func_Interpolate(static_cast<float>(r), y0, ydId);
                            } else if (ydType == FUNC_FUNCTION_VS_STRAIN_RATE && !yd.empty()) {
                                // The two rates that bracket r, each with its yield function of temperature.
                                size_t hi = 0;
                                while (hi < yd.size() && yd[hi].x < r) ++hi;
                                if (hi == 0 || hi >= yd.size()) {
                                    const FunctionPointRecord& n = hi == 0 ? yd.front() : yd.back();
                                    y = Func_Interpolate(static_cast<float>(t), y0, Nearest(n.y));
                                } else {
                                    const FunctionPointRecord& a = yd[hi - 1];
                                    const FunctionPointRecord& b = yd[hi];
                                    const double y1 = Func_Interpolate(static_cast<float>(t), y0, Nearest(a.y));
                                    const double y2 = Func_Interpolate(static_cast<float>(t), y0, Nearest(b.y));
                                    y = b.x != a.x ? y1 + (y2 - y1) * (r - a.x) / (b.x - a.x) : y1;
                                }
                            }
                        }
                        y = RaiseYield(y);
                        OutFile_Printf("%10s,       0.0,%10s\n", PlasticReal(y), PlasticReal(t));
                        int32_t it = 0;
                        std::vector<FunctionPointRecord> inner;
                        const int32_t iid = Nearest(q.y);
                        if (!Abq_ReadFunction(iid, &it, &inner)) continue;
                        CurvePoints(e, inner, it, &y, false, iid, true, t);
                    }
                }
            }
            return true;
        }
        return true;
    }
    // 4. Without a stress-strain function (von Mises).
    if (kinematic) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_KINEMATIC_NO_FUNCTION);
        return false;
    }
    if (ydId == 0) {
        h.Write();
        OutFile_Printf("%10s,       0.0\n", PlasticReal(y0));
        return true;
    }
    if (!ydRead) return true;
    if (ydType == FUNC_VS_TEMPERATURE) {
        h.Write();
        OutFile_Printf("%10s,       0.0\n", PlasticReal(y0));
        for (const FunctionPointRecord& p : yd)
            OutFile_Printf("%10s,       0.0,%10s\n", PlasticReal(y0 * p.y), PlasticReal(p.x));
        return true;
    }
    if (ydType == FUNC_VS_STRAIN_RATE) {
        for (const FunctionPointRecord& p : yd) {
            h.WriteRate(p.x);
            OutFile_Printf("%10s,       0.0\n", PlasticReal(y0 * p.y));
        }
        return true;
    }
    return false;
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
