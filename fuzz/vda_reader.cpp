// Fuzz target: the VDA-FS reader over arbitrary text. Inputs are capped so one read stays well
// under a second; every read must end without reading past a buffer, and a model it returns
// must hold only references the reader checked.
#include <cstddef>
#include <cstdint>
#include <string>

#include "frontends/vdaconv/vda_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536) return 0;
    VdaModel m;
    std::string where;
    if (Vda_Parse(reinterpret_cast<const char*>(data), size, &m, &where) != VDA_OK) return 0;
    for (const VdaCons& c : m.cons) {
        if (c.surf < 0 || c.surf >= static_cast<int32_t>(m.surfs.size())) __builtin_trap();
        double uv[2];
        Vda_EvalCurve(c.uv, c.s1, uv);
    }
    for (const VdaFace& f : m.faces)
        for (const auto& loop : f.loops)
            for (const VdaTrim& t : loop)
                if (t.cons < 0 || t.cons >= static_cast<int32_t>(m.cons.size())) __builtin_trap();
    for (const VdaCurve& c : m.curves) {
        double xyz[3];
        Vda_EvalCurve(c, c.pars.front(), xyz);
    }
    return 0;
}
