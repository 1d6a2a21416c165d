// Values of a load entry: the zero test, the ID variable and the thermostat kinds.
#include "loads/loads/load_entry_values.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "core/records/variable_record.h"
#include "core/util/expr_eval.h"
#include "loads/kind_range.h"

namespace {

// Answers questions about the values of a load entry and sets the model variable that value texts
// refer to. Load_IsZero reads just the values that count for the kind, with this limit absorbing
// rounding residue.
constexpr double ZERO_LIMIT = 1e-15;

}  // namespace

void Load_SetIdVariable(const char* variableName, int32_t id)
{
    char name[VARIABLE_NAME_CHARS] = "";
    std::snprintf(name, sizeof name, "%s", variableName);
    int32_t key = 0;
    // If no variable key can be had, nothing is written and the caller is not told.
    if (!Expr_VariableId(name, &key)) return;
    VariableRecord v{};
    v.value = id;
    std::snprintf(v.name, sizeof v.name, "%s", name);
    // The definition text is set along with the value so that both state the same ID.
    std::snprintf(v.definition, sizeof v.definition, "%ld", static_cast<long>(id));
    Db_Write(key, &v);
}

bool Load_IsThermostatKind(int32_t k)
{
    for (int32_t t :
         {LOAD_NODAL_HEAT_FLUX, LOAD_ELEM_HEAT_FLUX, LOAD_ELEM_HEAT_GEN, LOAD_POINT_HEAT_FLUX, LOAD_CURVE_HEAT_FLUX,
          LOAD_CURVE_HEAT_FLUX_PER_LENGTH, LOAD_CURVE_HEAT_FLUX_PER_NODE, LOAD_CURVE_ELEM_HEAT_FLUX,
          LOAD_CURVE_ELEM_HEAT_GEN, LOAD_SURFACE_HEAT_FLUX, LOAD_SURFACE_HEAT_FLUX_PER_AREA,
          LOAD_SURFACE_HEAT_FLUX_PER_NODE, LOAD_SURFACE_ELEM_HEAT_FLUX, LOAD_SURFACE_ELEM_HEAT_GEN})
        if (t == k) return true;
    return false;
}

bool Load_IsZero(const GeometryLoadRecord* g)
{
    const LoadRecord& r = g->load;
    const int32_t k = r.kind;
    auto nz = [](double v) { return std::fabs(v) > ZERO_LIMIT; };
    if (KindIn(k, LOAD_FORCE, LOAD_ROT_ACCELERATION) || KindIn(k, LOAD_POINT_FORCE, LOAD_POINT_ROT_ACCELERATION) ||
        KindIn(k, LOAD_CURVE_FORCE, LOAD_CURVE_ROT_ACCELERATION) ||
        KindIn(k, LOAD_SURFACE_FORCE, LOAD_SURFACE_ROT_ACCELERATION)) {
        // With a direction method value[0] is the magnitude and the other values do not count.
        if (g->dirMethod != LOAD_DIR_COMPONENTS) return !nz(r.value[0]);
        // A component that is switched off is ignored: values 0, 5, 0 with only X on count as
        // zero.
        for (int32_t i = 0; i < 3; ++i)
            if (LoadRec_ComponentOn(r, i) && nz(r.value[i])) return false;
        return true;
    }
    // Either of the two values is enough to make a distributed load count.
    if (k == LOAD_DISTRIBUTED) return !nz(r.value[1]) && !nz(r.value[0]);
    if (k == LOAD_PRESSURE || KindIn(k, LOAD_ELEM_HEAT_FLUX, LOAD_ELEM_HEAT_GEN) || k == LOAD_CURVE_PRESSURE ||
        KindIn(k, LOAD_CURVE_ELEM_HEAT_FLUX, LOAD_CURVE_ELEM_HEAT_GEN) || k == LOAD_SURFACE_PRESSURE ||
        KindIn(k, LOAD_SURFACE_ELEM_HEAT_FLUX, LOAD_SURFACE_ELEM_HEAT_GEN))
        return !nz(r.value[0]);
    // Kinds not listed above are never reported as zero, whatever their values.
    return false;
}
