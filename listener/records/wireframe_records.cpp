// Precise and tessellated wireframe records; the tessellated curve sits on the polyline base.
#include "listener/records/record_defs.h"

namespace {

// Holds two constant class tables, precise and tessellated wireframe, each handed to the class
// index by its own function. The PrWfCvCv row is written out because its end callback is 0, where
// RQL_REC would give 4204.
const RqlClassDesc PWF[] = {
    RQL_GROUP(csr_nl_pwf_PWf, "PrWf", 4101),
    RQL_REC(csr_nl_pwf_PWfCurves, "PrWfCv", 4201, "i"),
    {"csr_nl_pwf_PWfCurve", "<PrWfCvCv>", "</PrWfCvCv>", 4203, 4203, 0, "csr_nl_pwf_PWfCurve::csr_nl_pwf_PWfCurve",
     "i4 f", true, true, nullptr, nullptr, nullptr, nullptr},
    RQL_REC(csr_nl_pwf_PWfSections, "PrWfSc", 4301, "i"),
    RQL_REC(csr_nl_pwf_PWfSection, "PrWfScSc", 4303, "i4 f"),
    RQL_REC(csr_nl_pwf_PWfSectionLoop, "PrWfScLp", 4305, "i2"),
    RQL_REC(csr_nl_pwf_PWfSectionLoopCu, "PrWfScLpCu", 4307, "i3 d2"),
    RQL_GROUP(csr_nl_pwf_PWfSectionLoopCuSpline, "PrWfScLpCuSp", 4309),
};

// The polyline curve has no field program of its own: its fields come from the base program, and
// errors there carry the base's name.
const RqlClassDesc TWF[] = {
    RQL_GROUP(csr_nl_twf_TWf, "TsWf", 2601),
    RQL_REC(csr_nl_twf_TWfCurves, "TsWfCv", 2701, "i"),
    RQL_REC(csr_nl_twf_TWfCurve, "TsWfCvCv", 2703, "i2"),
    RQL_BASED(csr_nl_twf_TWfCurvePolyline, "TsWfCvCvPl", 2705, "[f3]", "csr_prim_PrimPolyline::readData", nullptr),
    RQL_REC(csr_nl_twf_TWfPoints, "TsWfPt", 2801, "i"),
    RQL_REC(csr_nl_twf_TWfPoint, "TsWfPtPt", 2803, "i4 f3"),
};

}  // namespace

// Each table is counted by its own array size, so rows can be added independently.
RqlClassList Rql_PwfClasses() { return {PWF, static_cast<int>(sizeof PWF / sizeof PWF[0])}; }

RqlClassList Rql_TwfClasses() { return {TWF, static_cast<int>(sizeof TWF / sizeof TWF[0])}; }
