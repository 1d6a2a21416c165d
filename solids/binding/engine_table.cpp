// Registry of the solid engines' entry tables and the current engine.
#include "solids/binding/engine_table.h"

#include "solids/binding/solid_bodies.h"

namespace {
struct SolidEngineState {
    const SolidEngine* tables[KERNEL_ENGINES];
};
SolidEngineState s_engines;
}  // namespace

void Kernel_RegisterEngine(int32_t engine, const SolidEngine* entries)
{
    if (engine < 0 || engine >= KERNEL_ENGINES) return;
    s_engines.tables[engine] = entries;
}

const SolidEngine* Kernel_Current()
{
    const int32_t e = Kernel_Selected();
    if (e < 0 || e >= KERNEL_ENGINES) return nullptr;
    return s_engines.tables[e];
}

bool Kernel_EngineLoaded(int32_t engine) { return Kernel_EngineTable(engine) != nullptr; }

const SolidEngine* Kernel_EngineTable(int32_t engine)
{
    if (engine < 0 || engine >= KERNEL_ENGINES) return nullptr;
    return s_engines.tables[engine];
}

bool Kernel_CurveToBSpline(const CurveRecord* curve, const BsplineRecord* bspline, double* t0, double* t1, double scale,
                           int32_t* handle)
{
    const SolidEngine* e = Kernel_Current();
    if (e == nullptr || e->curveToBSpline == nullptr) return false;
    double a = *t0, b = *t1;
    int32_t h = 0;
    if (!e->curveToBSpline(curve, bspline, &a, &b, scale, &h)) return false;
    *t0 = a;
    *t1 = b;
    *handle = h;
    return true;
}

bool Kernel_CurveToUVBSpline(const CurveRecord* curve, const BsplineRecord* bspline, double* t0, double* t1,
                             int32_t* handle)
{
    const SolidEngine* e = Kernel_Current();
    if (e == nullptr || e->curveToUVBSpline == nullptr) return false;
    double a = *t0, b = *t1;
    int32_t h = 0;
    if (!e->curveToUVBSpline(curve, bspline, &a, &b, &h)) return false;
    *t0 = a;
    *t1 = b;
    *handle = h;
    return true;
}

void Kernel_ResetEngines()
{
    for (auto& t : s_engines.tables) t = nullptr;
    Kernel_Select(-1);
    Kernel_SetGeometrySwitch(true);
}
