// Variable plate thickness and offset.
#include "editing/modify/mod_variable_thickness.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/element_ops_records.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/variable_record.h"
#include "core/shell.h"
#include "editing/modify/mod_update_frame.h"
#include "editing/update/update_refs.h"
#include "entities/elements/elem_check.h"
#include "platform/win/win.h"
#include "core/util/expr_eval.h"

namespace {

// Gives selected plates a thickness per corner, or planar elements an offset, from a linear field
// between two nodes or an equation of an ID. Offsets go straight into the element records.
// Thicknesses take two steps: Mod_ApplyVariableThickness writes corner records to set 1, with the
// element's property in value[0] and the corners in value[1] to value[4], and
// Mod_ExpandVariableThickness turns them into properties. The corner thickness sets are working
// storage, and the expansion deletes all of them at its end.
constexpr int32_t MSG_EXPANDING = 10881, MSG_UPDATED_CREATED = 10859;

// The value a position or an ID gets from the parameters.
struct ThicknessField {
    const VariableThicknessParams& p;
    // Filled in for the line between two nodes: dir is a unit vector, and slope is the change of
    // value per unit of length.
    double from[3] = {0, 0, 0}, dir[3] = {0, 0, 0}, length = 0, slope = 0;

    bool ForId(int32_t id, double* value) const
    {
        char text[161];
        std::snprintf(text, sizeof text, "%s", p.equation);
        *value = 0;
        // Each call overwrites the stored variable with id, which has to happen before the
        // equation is evaluated. An equation that fails or gives infinity or NaN yields false.
        return Mod_SetThicknessVariable(p.variable, id) && Expr_Evaluate(text, value) && std::isfinite(*value);
    }
};

// Rounds to a multiple of tolerance, a half going down: at 0.1, 0.26 leaves r = 0.06 and becomes
// 0.3, while 0.24 leaves 0.04 and becomes 0.2. tolerance must not be zero, as fmod would give NaN.
double RoundToGrid(double v, double tolerance)
{
    const double r = std::fmod(v, tolerance);
    return 2 * r > tolerance ? v - r + tolerance : v - r;
}

// minimum is tested first and wins if the limits cross. With both limits at their default of 0 any
// finite value comes out 0, so a maximum has to be set.
double Clamp(double v, const VariableThicknessParams& p, double minimum)
{
    if (v <= minimum) return minimum;
    if (v >= p.maximum) return p.maximum;
    return v;
}

// Called for the references a copied property holds, since the copy is a further user of the same
// records. Built-in coordinate systems are not counted.
void RaiseProperty(void*, int32_t type, int32_t id, int32_t kind, bool)
{
    if (type == DBT_CSYS && id < CSYS_FIRST_USER) return;
    if (Id_IsValid(id)) Db_AdjustRefCounts(type, SET_MAIN, id, id, 1, kind, 1);
}

}  // namespace

bool Mod_SetThicknessVariable(const char* name, double value)
{
    VariableRecord v{};
    std::snprintf(v.name, sizeof v.name, "%s", name);
    char key[VARIABLE_NAME_CHARS];
    std::snprintf(key, sizeof key, "%s", name);
    int32_t id = 0;
    if (!Expr_VariableId(key, &id)) return false;
    v.value = value;
    // 17 significant digits let the text read back as the same double.
    std::snprintf(v.definition, sizeof v.definition, "%.17g", value);
    return Db_Write(id, &v);
}

void Mod_ExpandVariableThickness(int32_t set, double tolerance)
{
    Msg_Print(MSGF_HILITE, MSG_EXPANDING);
    Db_DeleteSetsAfter(DBT_CORNER_THICKNESS, set);
    // The combinations made so far for each former property, in a free scratch set of their own
    // (a set number formed from the property ID could pass the highest set number).
    std::map<int32_t, int32_t> combinations;
    int32_t updated = 0, created = 0;
    for (int32_t el : Db_Ids(DBT_CORNER_THICKNESS, set)) {
        CornerThicknessRecord c;
        int32_t key = el;
        if (!Db_Read(key, &c, set)) continue;
        const int32_t p = static_cast<int32_t>(c.value[0]);
        ElementRecord e;
        if (p <= 0 || !Mod_ReadRecord(DBT_ELEMENT, el, &e, sizeof e)) continue;
        auto found = combinations.find(p);
        if (found == combinations.end()) {
            const int32_t free = Db_NextSet(1, DBT_CORNER_THICKNESS, DB_SEEK_AT_OR_AFTER, set + 1);
            if (Id_IsNone(free)) continue;
            found = combinations.emplace(p, free).first;
        }
        const int32_t comboSet = found->second;
        int32_t target = 0, last = 0;
        for (int32_t k : Db_Ids(DBT_CORNER_THICKNESS, comboSet)) {
            last = k;
            CornerThicknessRecord r;
            int32_t rk = k;
            if (target != 0 || !Db_Read(rk, &r, comboSet)) continue;
            bool same = true;
            // value[0] is left out of the comparison because it holds the former property in c but
            // the new property in r.
            for (int i = 1; i <= 4; ++i) same = same && std::fabs(r.value[i] - c.value[i]) <= tolerance;
            if (same) target = static_cast<int32_t>(r.value[0]);
        }
        if (target == 0) {
            PropertyRecord prop;
            ModelHeader* h = Db_Header();
            const int32_t from = Id_IsValid(h->nextFreeId[DBT_PROPERTY]) ? h->nextFreeId[DBT_PROPERTY] : ID_MIN;
            target = Db_NextId(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, from, 1);
            if (Id_IsNone(target) || !Mod_ReadRecord(DBT_PROPERTY, p, &prop, sizeof prop)) continue;
            CornerThicknessRecord made = c;
            made.value[0] = target;
            int32_t mk = last + 1;
            Db_Write(mk, &made, comboSet);
            // The copy starts with no users; the element is counted by Mod_MoveReference below.
            prop.refCount[0] = 0;
            prop.refCount[1] = 0;
            for (int i = 0; i < 4; ++i) prop.value[i] = c.value[i + 1];
            prop.value[8] = prop.value[9] = 0;
            Mod_WriteRecord(DBT_PROPERTY, target, &prop, sizeof prop);
            Model_ForEachPropertyReference(prop, RaiseProperty, nullptr);
            ++created;
        }
        Mod_MoveReference(DBT_PROPERTY, e.property, target, DBT_ELEMENT);
        e.property = target;
        Mod_WriteRecord(DBT_ELEMENT, el, &e, sizeof e);
        ++updated;
    }
    Db_DeleteAllSets(DBT_CORNER_THICKNESS);
    char elem[64];
    std::snprintf(elem, sizeof elem, "%s", Shell_EntityTypeName(DBT_ELEMENT));
    Msg_Print(MSGF_HILITE, MSG_UPDATED_CREATED, static_cast<long>(updated), elem, static_cast<long>(created),
              Shell_EntityTypeName(DBT_PROPERTY));
}

bool Mod_ApplyVariableThickness(const VariableThicknessParams& p)
{
    ThicknessField field{p};
    if (p.betweenNodes) {
        double to[3];
        if (!Mod_NodePosition(p.fromNode, field.from) || !Mod_NodePosition(p.toNode, to)) return false;
        double d[3] = {to[0] - field.from[0], to[1] - field.from[1], to[2] - field.from[2]};
        field.length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        if (field.length < 1e-15) {
            Msg_Print(MSGF_ERROR, MSG_LOCATIONS_COINCIDENT);
            return false;
        }
        for (int i = 0; i < 3; ++i) field.dir[i] = d[i] / field.length;
        field.slope = (p.toValue - p.fromValue) / field.length;
    }
    auto valueAt = [&](const double x[3], int32_t id, double* v) {
        if (!p.betweenNodes) return field.ForId(id, v);
        double t = 0;
        // Projects the point onto the line. From (0, 0, 0) to (10, 0, 0) with values 1 to 2, a
        // node at (5, 3, 0) has t = 5 and gets 1.5. At x = 20 it gets 3, so the field runs on
        // beyond the end nodes until Clamp limits it.
        for (int i = 0; i < 3; ++i) t += (x[i] - field.from[i]) * field.dir[i];
        *v = t * field.slope + p.fromValue;  // the signed distance of the foot times the slope
        return true;
    };
    const std::vector<int32_t> ids = Mod_ListMembers(MOD_SELECTION);
    if (p.thickness) {
        // Records left in set 1 would otherwise be expanded along with the new ones.
        Db_DeleteSet(DBT_CORNER_THICKNESS, 1);
        const double minimum = p.minimum;
        for (int32_t id : ids) {
            ElementRecord e;
            if (!Mod_ReadRecord(DBT_ELEMENT, id, &e, sizeof e)) continue;
            if (e.elemType != ELEM_PLATE && e.elemType != ELEM_PLATE_PARABOLIC) continue;
            CornerThicknessRecord c{};
            c.value[0] = e.property;
            bool got[4] = {false, false, false, false};
            double sum = 0;
            int32_t n = 0;
            for (int32_t k = 0; k < 4; ++k) {
                double x[3];
                if (e.node[k] == 0 || !Mod_NodePosition(e.node[k], x)) continue;
                double v = 0;
                if (!valueAt(x, e.node[k], &v)) continue;
                c.value[k + 1] = v;
                got[k] = true;
                sum += v;
                ++n;
            }
            for (int32_t k = 0; k < 4; ++k) {
                // A corner without a node or a value keeps 0 and is neither averaged nor clamped.
                if (!got[k]) continue;
                if (p.average && !p.betweenNodes && n > 0) c.value[k + 1] = sum / n;
                c.value[k + 1] = Clamp(RoundToGrid(c.value[k + 1], p.tolerance), p, minimum);
            }
            int32_t key = id;
            if (!Db_Write(key, &c, 1)) break;
        }
        // Corner values are rounded to a grid of p.tolerance and the match test is <=, so the
        // limit is set just below one step to keep neighbouring grid values apart.
        Mod_ExpandVariableThickness(1, p.tolerance - 1e-15);
        return true;
    }
    for (int32_t id : ids) {
        ElementRecord e;
        if (!Mod_ReadRecord(DBT_ELEMENT, id, &e, sizeof e)) continue;
        if (e.elemType < ELEM_MEMBRANE || e.elemType > ELEM_LAMINATE_PARABOLIC) continue;
        double offset = 0, x[3];
        if (p.betweenNodes) {
            if (!Elem_Centroid(id, &e, &x[0], &x[1], &x[2])) continue;
            valueAt(x, id, &offset);
        } else if (!field.ForId(id, &offset)) {
            continue;
        }
        if (std::fabs(offset) > 1e-15) {
            // The magnitude is rounded and the sign put back, so at 0.1 both 0.26 and -0.26 move
            // away from zero, to 0.3 and -0.3, before the limits apply.
            const double mag = std::fabs(offset), r = std::fmod(mag, p.tolerance);
            const double rounded = 2 * r > p.tolerance ? mag + (p.tolerance - r) : mag - r;
            offset = Clamp(offset < 0 ? -rounded : rounded, p, p.minimum);
        } else {
            offset = 0;
        }
        e.offsetA[0] = offset;
        Mod_WriteRecord(DBT_ELEMENT, id, &e, sizeof e);
    }
    return true;
}
