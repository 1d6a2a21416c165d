// Copy, linear combination and envelope of output vectors and sets.
#include "results/output_combine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <cctype>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/settings.h"
#include "core/shell.h"
#include "core/msg/message_ask.h"
#include "platform/win/win.h"
#include "results/output_cleanup.h"
#include "results/output_cmd_common.h"
#include "results/output_ids.h"
#include "results/output_store.h"

namespace {

constexpr int32_t PLY_FIRST = 7000, PLY_LAST = 49999, PLY_SPAN = 200;

// The mark of the command whose pass runs: the older vectors it changes are kept as they were.
OutChangeMark* s_change = nullptr;

const char* SetTitleOfMode(int32_t mode)
{
    return mode == OUT_COMBINE_COPY ? "COPY" : mode == OUT_COMBINE_LINEAR ? "LINEAR COMBINATION" : "ENVELOPE";
}

bool IsEnvelope(int32_t op) { return op >= OUT_OP_MAX && op <= OUT_OP_ABSMAX; }

// The rule of the operation: whether s replaces t, and the new t.
bool Apply(int32_t op, double factor, double s, bool found, double t, double* out)
{
    switch (op) {
    case OUT_OP_OVERWRITE: *out = s; return true;
    case OUT_OP_SKIP: *out = found ? t : s; return !found;
    case OUT_OP_LINEAR: *out = s * factor + (found ? t : 0.0); return true;
    case OUT_OP_MAX:
        if (!found || s > t) {
            *out = s;
            return true;
        }
        break;
    case OUT_OP_MIN:
        if (!found || s < t) {
            *out = s;
            return true;
        }
        break;
    case OUT_OP_ABSMAX:
        if (!found || std::fabs(t) < std::fabs(s)) {
            *out = s;
            return true;
        }
        break;
    default: break;
    }
    *out = t;
    return false;
}

bool CombineValues(int32_t op, double factor, int32_t sourceDs, int32_t targetDs, int32_t summaryDs, int32_t sourceSet)
{
    int32_t id = 0;
    float s = 0;
    while (Out_NextValue(sourceDs, &id, &s)) {
        float t = 0;
        const bool found = Out_GetValue(targetDs, id, &t);
        double result = 0;
        const bool took = Apply(op, factor, s, found, found ? t : 0.0, &result);
        if (!OutCmd_PutValue(targetDs, id, result)) return false;
        if (summaryDs != 0 && took && IsEnvelope(op) && !OutCmd_PutValue(summaryDs, id, sourceSet)) return false;
    }
    return true;
}

// The quantity a title names where readers once kept two under one ID: 1 von Mises, 2 the
// octahedral shear, 0 neither.
int32_t TitleQuantity(const char* title)
{
    char low[sizeof(OutputVectorRecord::title) + 1] = {};
    for (size_t i = 0; i < sizeof(OutputVectorRecord::title) && title[i] != 0; i++)
        low[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
    if (std::strstr(low, "octshear") || std::strstr(low, "octahedral")) return 2;
    if (std::strstr(low, "vonmises") || std::strstr(low, "von mises")) return 1;
    return 0;
}

const char* QuantityName(int32_t q) { return q == 1 ? "the von Mises stress" : "the octahedral shear stress"; }

// Whether the source vector means what the target vector of the same ID means; when not, the
// refusal is said once, naming both.
bool SameMeaning(int32_t mode, int32_t sourceVector, int32_t targetVector, int32_t sourceSet, const OutputVectorRecord& source,
                 int32_t targetSet, const OutputVectorRecord& target)
{
    const char* a = nullptr;
    const char* b = nullptr;
    char ta[160], tb[160];
    const int32_t qa = TitleQuantity(source.title), qb = TitleQuantity(target.title);
    if (qa != 0 && qb != 0 && qa != qb) {
        a = QuantityName(qa);
        b = QuantityName(qb);
    } else if (Out_IsPlateAxesVector(sourceVector) && source.plateAxes != target.plateAxes) {
        std::snprintf(ta, sizeof ta, "plate components in %s", Out_PlateAxesName(source.plateAxes));
        std::snprintf(tb, sizeof tb, "plate components in %s", Out_PlateAxesName(target.plateAxes));
        a = ta;
        b = tb;
    }
    // A vector of a command or a table (IDs from 300000 within their million) means what its
    // title, output type and entity kind say; so does any vector for its type and kind.
    char qa_[64], qb_[64];
    if (a == nullptr && (source.outputType != target.outputType || source.entityKind != target.entityKind)) {
        std::snprintf(qa_, sizeof qa_, "output of type %ld on %s", (long)source.outputType,
                      source.entityKind == OUT_KIND_ELEMENTAL ? "elements" : "nodes");
        std::snprintf(qb_, sizeof qb_, "output of type %ld on %s", (long)target.outputType,
                      target.entityKind == OUT_KIND_ELEMENTAL ? "elements" : "nodes");
        a = qa_;
        b = qb_;
    }
    if (a == nullptr && Out_VectorClass(sourceVector) >= OUT_ID_FIRST_FREE &&
        Out_VectorClass(targetVector) >= OUT_ID_FIRST_FREE) {
        auto trimmed = [](const char* t, char* out, size_t size) {
            size_t n = strnlen(t, sizeof(OutputVectorRecord::title));
            while (n > 0 && t[n - 1] == ' ') --n;
            std::snprintf(out, size, "\"%.*s\"", static_cast<int>(n), t);
        };
        trimmed(source.title, qa_, sizeof qa_);
        trimmed(target.title, qb_, sizeof qb_);
        if (std::strcmp(qa_, qb_) != 0) {
            a = qa_;
            b = qb_;
        }
    }
    if (a == nullptr) return true;
    char text[480];
    std::snprintf(text, sizeof text,
                  "%s refused: vector %ld of output set %ld holds %s, and vector %ld of output set %ld holds %s.",
                  mode == OUT_COMBINE_ENVELOPE ? "Envelope" : mode == OUT_COMBINE_LINEAR ? "Linear combination" : "Copy",
                  (long)sourceVector, (long)sourceSet, a, (long)targetVector, (long)targetSet, b);
    Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, text);
    return false;
}

// Every vector of the source set (or the one vector) against the vector it would go into.
bool PassMeansTheSame(const CombineOptions* o)
{
    if (!Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, o->targetSet)) return true;
    auto check = [&](int32_t from, int32_t into) {
        OutputVectorRecord s{}, t{};
        if (!Out_ReadVector(o->sourceSet, from, &s) || !Out_ReadVector(o->targetSet, into, &t)) return true;
        // A whole set's derived vectors are not summed but rebuilt from the sum.
        if (o->mode == OUT_COMBINE_LINEAR && o->entireSet && (s.calc || Out_IsOctahedralShear(from, nullptr)))
            return true;
        return SameMeaning(o->mode, from, into, o->sourceSet, s, o->targetSet, t);
    };
    if (!o->entireSet) return o->targetVector == 0 || check(o->sourceVector, o->targetVector);
    for (int32_t v = Out_FirstVectorFrom(o->sourceSet, ID_MIN); !Id_IsNone(v); v = Out_FirstVectorFrom(o->sourceSet, v + 1))
        if (!check(v, v)) return false;
    return true;
}

// Whether a vector ID holds the principal angle of a plate layer's or ply's stresses (offset 29
// of its layer block) or strains (offset 74), at the centre or a corner.
bool IsPlatePrincipalAngle(int32_t vectorId)
{
    const int32_t c = Out_VectorClass(vectorId);
    int32_t offset = -1;
    if (c >= OUT_PLATE_LAYER_FIRST && c < OUT_PLATE_LAYER_FIRST + OUT_PLATE_LAYER_SPAN * (OUT_PLATE_PLIES + 2))
        offset = (c - OUT_PLATE_LAYER_FIRST) % OUT_PLATE_LAYER_SPAN;
    else if (c >= Out_PlateCornerLayerBase(1, -2) && c < Out_PlateCornerLayerBase(5, -2))
        offset = (c - Out_PlateCornerLayerBase(1, -2)) % 50000 % OUT_PLATE_LAYER_SPAN;
    return offset == 29 || offset == 74;
}

// The angle in degrees from the X axis to the major principal direction of plane components, as
// the solver prints it (the XY value taken as the shear of the tensor, as the principal values are).
double PlatePrincipalAngle(double x, double y, double xy)
{
    if (x == y && xy == 0.0) return 0.0;
    return 0.5 * std::atan2(2.0 * xy, x - y) * 180.0 / M_PI;
}

}  // namespace

bool Output_CombineOneVector(bool components, int32_t operation, double factor, int32_t sourceSet, int32_t sourceVector,
                             int32_t targetSet, int32_t targetVector, int32_t summarySet)
{
    OutputVectorRecord source{};
    if (!Out_ReadVector(sourceSet, sourceVector, &source)) return false;
    OutputVectorRecord target{};
    OutputVectorRecord summary{};
    const bool existing = Out_ReadVector(targetSet, targetVector, &target);
    if (existing) Out_KeepVectorAsItWas(s_change, targetSet, targetVector);
    if (summarySet > 0) Out_KeepVectorAsItWas(s_change, summarySet, targetVector);
    bool summaryNew = false;
    if (!existing) {
        target = source;
        if (!OutCmd_NewDataSet(&target)) return false;
    }
    if (summarySet > 0 && !Out_ReadVector(summarySet, targetVector, &summary)) {
        summary = source;
        if (!OutCmd_NewDataSet(&summary)) return false;
        summaryNew = true;
    }
    if (!CombineValues(operation, factor, source.dataSet, target.dataSet, summarySet > 0 ? summary.dataSet : 0,
                       sourceSet))
        return false;
    const bool endPair = source.compLayout == COMP_LAYOUT_END_PAIR || source.compLayout == COMP_LAYOUT_END_PAIR_KEEP;
    if (!(IsEnvelope(operation) && endPair)) {
        int32_t nextFree = targetVector;
        for (int32_t k = 0; k < 20; k++) {
            const int32_t c = source.component[k];
            if (c <= 0) continue;
            if (!existing) {
                if (c == sourceVector) {
                    target.component[k] = targetVector;
                } else if (components) {
                    nextFree = Out_FirstFreeVectorId(targetSet, nextFree + 1);
                    if (nextFree >= ID_MAX) return false;
                    target.component[k] = nextFree;
                    if (!Output_CombineOneVector(false, operation, factor, sourceSet, c, targetSet, nextFree,
                                                 summarySet))
                        return false;
                }
            } else if (components && c != sourceVector && target.component[k] > 0) {
                if (!Output_CombineOneVector(false, operation, factor, sourceSet, c, targetSet, target.component[k],
                                             summarySet))
                    return false;
            }
        }
    }
    if (!Out_FinishVector(targetSet, targetVector, true, &target)) return false;
    if (summarySet > 0) {
        if (summaryNew) std::memcpy(summary.component, target.component, sizeof summary.component);
        if (!Out_FinishVector(summarySet, targetVector, true, &summary)) return false;
    }
    return true;
}

namespace {

bool CombinePass(CombineOptions* o);

}  // namespace

bool Output_CombineVectors(CombineOptions* o)
{
    if (o->passes == 0) {
        o->change = Out_MarkChange();
        o->askedTarget = o->targetSet;
        o->refused = 0;
    }
    s_change = &o->change;
    const int32_t passesBefore = o->passes;
    o->declined = 0;
    const bool ok = CombinePass(o);
    s_change = nullptr;
    // A pass that did not go through whole (refused, or a write that failed) takes the command
    // back: nothing it made stays, and the IDs it took are free again. A pass the user declined
    // leaves the passes before it; declined first, it leaves nothing either.
    if (!ok && (!o->declined || passesBefore == 0)) {
        o->refused = o->declined ? 0 : 1;
        Out_TakeBackChange(o->change);
        o->passes = 0;
        o->targetSet = o->askedTarget;
        o->targetVector = 0;
        o->summarySet = 0;
        o->derivedPassed.clear();
    }
    return ok;
}

namespace {

bool CombinePass(CombineOptions* o)
{
    if (o->targetSet != 0 && !PassMeansTheSame(o)) {
        o->refused = 1;
        return false;
    }
    if (o->passes == 0) {
        if (o->targetSet == 0) o->targetSet = OutCmd_FreeSetId(ID_MIN);
        if (o->targetSet == 0) return false;
        if (o->setInfo && o->mode == OUT_COMBINE_ENVELOPE) {
            o->summarySet = OutCmd_FreeSetId(o->targetSet + 1);
            if (o->summarySet == 0) return false;
        } else {
            o->summarySet = 0;
        }
        if (!Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, o->targetSet)) {
            if (!OutCmd_CreateSetLike(o->targetSet, o->sourceSet, SetTitleOfMode(o->mode))) return false;
        }
        if (o->summarySet > 0 && !Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, o->summarySet)) {
            if (!OutCmd_CreateSetLike(o->summarySet, o->sourceSet, "ENVELOPE SET SUMMARY")) return false;
        }
        Msg_Print(MSGF_HILITE, OUTCMD_MSG_COPYING, Shell_EntityTypeName(DBT_OUTPUT_SET), (long)o->targetSet);
    }
    bool ok = true;
    const bool envelope = IsEnvelope(o->operation);
    if (o->entireSet) {
        if (envelope && o->plySummary) {
            for (int32_t f = 0; f < PLY_SPAN && ok; f++)
                for (int32_t v = PLY_FIRST + f; v <= PLY_LAST && ok; v += PLY_SPAN)
                    if (Out_VectorExists(o->sourceSet, v))
                        ok = Output_CombineOneVector(true, o->operation, o->factor, o->sourceSet, v, o->targetSet, v,
                                                     o->summarySet);
        } else {
            for (int32_t v = Out_FirstVectorFrom(o->sourceSet, ID_MIN); ok && !Id_IsNone(v);
                 v = Out_FirstVectorFrom(o->sourceSet, v + 1)) {
                if (o->mode == OUT_COMBINE_LINEAR) {
                    OutputVectorRecord r{};
                    if (Out_ReadVector(o->sourceSet, v, &r) && (r.calc || Out_IsOctahedralShear(v, nullptr))) {
                        if (std::find(o->derivedPassed.begin(), o->derivedPassed.end(), v) == o->derivedPassed.end())
                            o->derivedPassed.push_back(v);
                        continue;
                    }
                }
                ok = Output_CombineOneVector(false, o->operation, o->factor, o->sourceSet, v, o->targetSet, v,
                                             o->summarySet);
            }
        }
    } else {
        OutputVectorRecord r{};
        if (!Out_ReadVector(o->sourceSet, o->sourceVector, &r)) {
            o->passes++;
            return true;
        }
        if (o->mode == OUT_COMBINE_LINEAR && r.calc &&
            Msg_Ask(MB_YESNO | MB_ICONQUESTION, OUTCMD_MSG_NOT_LINEAR, (long)o->sourceVector) != 1) {
            o->declined = 1;
            return false;
        }
        if (o->passes == 0 || o->targetVector == 0) {
            o->targetVector = Out_FirstFreeVectorId(o->targetSet, OUT_ID_FIRST_FREE);
            if (o->targetVector >= ID_MAX) return false;
            Msg_Print(MSGF_HILITE, OUTCMD_MSG_COPYING, Shell_EntityTypeName(DBT_OUTPUT_VECTOR), (long)o->targetVector);
        }
        if (envelope && o->plySummary) {
            for (int32_t v = (o->sourceVector - PLY_FIRST) % PLY_SPAN + PLY_FIRST; v <= PLY_LAST && ok; v += PLY_SPAN)
                if (Out_VectorExists(o->sourceSet, v))
                    ok = Output_CombineOneVector(true, o->operation, o->factor, o->sourceSet, v, o->targetSet,
                                                 o->targetVector, 0);
        } else {
            ok = Output_CombineOneVector(true, o->operation, o->factor, o->sourceSet, o->sourceVector, o->targetSet,
                                         o->targetVector, 0);
        }
    }
    o->passes++;
    return ok;
}

}  // namespace

bool Output_CombineClose(const CombineOptions* o)
{
    if (o->mode != OUT_COMBINE_LINEAR || !o->entireSet || o->targetSet <= 0) return true;
    if (!Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, o->targetSet)) return true;
    bool& principal = Core_Settings().ComputePrinStress;
    const bool old = principal;
    principal = true;
    bool ok = Out_RunCleanup(o->targetSet, true, true, true);
    principal = old;
    // The octahedral shear of the combined components: a fixed multiple of their von Mises value,
    // which the clean-up rebuilt.
    for (int32_t v : o->derivedPassed) {
        int32_t vonMises = 0;
        if (!ok || !Out_IsOctahedralShear(v, &vonMises) || Out_VectorExists(o->targetSet, v)) continue;
        OutputVectorRecord from{}, like{};
        if (!Out_ReadVector(o->targetSet, vonMises, &from) || !Out_ReadVector(o->sourceSet, v, &like)) continue;
        OutputVectorRecord made = like;
        std::memset(made.component, 0, sizeof made.component);
        if (!OutCmd_NewDataSet(&made)) {
            ok = false;
            break;
        }
        int32_t id = 0;
        float value = 0;
        while (ok && Out_NextValue(from.dataSet, &id, &value))
            ok = OutCmd_PutValue(made.dataSet, id, std::sqrt(2.0) / 3.0 * value);
        ok = Out_FinishVector(o->targetSet, v, true, &made) && ok;
    }
    // The principal angles of plate stresses and strains, from the combined X, Y and XY of their
    // layer (offsets 29 and 74 of a layer block, nine, eight and six IDs above the components).
    for (int32_t v : o->derivedPassed) {
        if (!ok || Out_VectorExists(o->targetSet, v) || !IsPlatePrincipalAngle(v)) continue;
        OutputVectorRecord x{}, y{}, xy{}, like{};
        if (!Out_ReadVector(o->targetSet, v - 9, &x) || !Out_ReadVector(o->targetSet, v - 8, &y) ||
            !Out_ReadVector(o->targetSet, v - 6, &xy) || !Out_ReadVector(o->sourceSet, v, &like))
            continue;
        OutputVectorRecord made = like;
        std::memset(made.component, 0, sizeof made.component);
        if (!OutCmd_NewDataSet(&made)) {
            ok = false;
            break;
        }
        int32_t id = 0;
        float vx = 0;
        while (ok && Out_NextValue(x.dataSet, &id, &vx)) {
            float vy = 0, vxy = 0;
            if (!Out_GetValue(y.dataSet, id, &vy) || !Out_GetValue(xy.dataSet, id, &vxy)) continue;
            ok = OutCmd_PutValue(made.dataSet, id, PlatePrincipalAngle(vx, vy, vxy));
        }
        ok = Out_FinishVector(o->targetSet, v, true, &made) && ok;
    }
    // The plate fibre distances are the plates' own, the same in every set, and do not combine:
    // carried as the source holds them.
    for (int32_t v : o->derivedPassed) {
        if (!ok || Out_VectorExists(o->targetSet, v) || (v != 6043 && v != 6044)) continue;
        OutputVectorRecord like{};
        if (!Out_ReadVector(o->sourceSet, v, &like)) continue;
        OutputVectorRecord made = like;
        std::memset(made.component, 0, sizeof made.component);
        if (!OutCmd_NewDataSet(&made)) {
            ok = false;
            break;
        }
        int32_t id = 0;
        float value = 0;
        while (ok && Out_NextValue(like.dataSet, &id, &value)) ok = OutCmd_PutValue(made.dataSet, id, value);
        ok = Out_FinishVector(o->targetSet, v, true, &made) && ok;
    }
    // A vector rebuilt under the ID of a source's vector keeps the source's title: one ID, one
    // title in the sets and their combination.
    for (int32_t v : o->derivedPassed) {
        OutputVectorRecord mine{}, like{};
        if (!ok || !Out_ReadVector(o->targetSet, v, &mine) || !Out_ReadVector(o->sourceSet, v, &like)) continue;
        if (std::memcmp(mine.title, like.title, sizeof mine.title) == 0) continue;
        std::memcpy(mine.title, like.title, sizeof mine.title);
        ok = Out_WriteVector(o->targetSet, v, &mine);
    }
    // Derived vectors of the sources that the clean-up could not rebuild from the combined
    // components (calculated vectors and the like) have no meaning in a sum of sets and are not
    // in it: named once, with their count and every ID.
    int32_t lost = 0;
    std::string ids;
    for (int32_t v : o->derivedPassed) {
        if (Out_VectorExists(o->targetSet, v)) continue;
        ids += (lost++ == 0 ? "" : ", ") + std::to_string(v);
    }
    if (lost > 0) {
        const std::string text = "Linear combination: " + std::to_string(lost) +
                                 " derived vector(s) of the source sets could not be rebuilt and are not in output "
                                 "set " +
                                 std::to_string(o->targetSet) + " (vector(s) " + ids + ").";
        Msg_Print(MSGF_WARNING, MSG_PLAIN_TEXT, text.c_str());
    }
    return ok;
}
