// Transform of vector output into a coordinate system and of plate output into material axes.
#include "results/output_transform.h"

#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/settings.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "entities/elements/elem_check.h"
#include "entities/elements/elem_face_geometry.h"
#include "core/msg/message_ask.h"
#include "core/lists/id_list.h"
#include "core/group_codes.h"
#include "core/model_header.h"
#include "platform/win/win.h"
#include "results/output_change_mark.h"
#include "results/output_cmd_common.h"
#include "results/output_store.h"
#include "results/post_view_internal.h"

namespace {

// Resolves vector output into the directions of a coordinate system and turns plate output into
// material axes, writing the results as new vectors beside their sources. Both paths run set by
// set: records are made first, values are then put entity by entity, and each vector is finished
// last. The vector path goes through TransformOneSet; the plate path goes through
// TransformPlateSets, which makes the vectors of one quantity, finds an angle per element and
// rotates centre and corner values by it. Orientation answers and the cancel flag are shared in
// s_state, so answers last from one plate run to the next until Output_TransformReset.
constexpr double XFORM_DEG = 3.14159265358979323846 / 180.0;

struct PlateQuantity {
    int32_t x, y, xy;
    int32_t cls;  // 0 force, 1 stress, 2 strain
    const char* titles[3];
};
// Row order is part of the result: the row index goes into Out_TransformPlateId, and
// TransformPlateSets picks rows 3 and 4 by number for laminates. Moving a row would change the IDs
// of its vectors, so vectors of an earlier transform would no longer be found for replacement.
const PlateQuantity kQuantities[8] = {
    {7020, 7021, 7023, 1, {"Top Trans. X-Normal Stress", "Top Trans. Y-Normal Stress", "Top Trans. XY-Stress"}},
    {7220, 7221, 7223, 1, {"Mid Trans. X-Normal Stress", "Mid Trans. Y-Normal Stress", "Mid Trans. XY-Stress"}},
    {7420, 7421, 7423, 1, {"Bot Trans. X-Normal Stress", "Bot Trans. Y-Normal Stress", "Bot Trans. XY-Stress"}},
    {7206, 7207, 7208, 0, {"Trans. X-Membrane Force", "Trans. Y-Membrane Force", "Trans. XY-Membrane Force"}},
    {7211, 7212, 7213, 0, {"Trans. X-Bending Moment", "Trans. Y-Bending Moment", "Trans. XY-Bending Moment"}},
    {7065, 7066, 7068, 2, {"Top Trans. X-Normal Strain ", "Top Trans. Y-Normal Strain ", "Top Trans. XY-Strain "}},
    {7265, 7266, 7268, 2, {"Mid Trans. X-Normal Strain ", "Mid Trans. Y-Normal Strain ", "Mid Trans. XY-Strain "}},
    {7465, 7466, 7468, 2, {"Bot Trans. X-Normal Strain ", "Bot Trans. Y-Normal Strain ", "Bot Trans. XY-Strain "}},
};
// These vectors are only looked at, never rotated: a nonzero minimum or maximum in one of them
// makes the plate transform ask before it goes on.
const int32_t kTransverseShear[] = {7025, 7225, 7425, 7009, 7209, 7409, 7070, 7270, 7470};

// The answers are indexed by PlateQuantity::cls and by the result of ShapeClass, so both ranges
// must stay within 3 and 4.
struct TransformState {
    int32_t orientation[3][4];  // 0 not asked yet
    int32_t askClass, askShape;
    bool cancelled;  // the orientation question was answered Cancel
};
TransformState s_state;
// The question of a plate orientation that the command installs; without it the default stays.
void (*s_askOrientation)(int32_t quantityClass, int32_t shape) = nullptr;

bool ReadTransformElement(int32_t id, ElementRecord* e) { return Post_ReadElement(id, e); }
bool NodePosition(int32_t id, double p[3]) { return id > 0 && Post_ReadNodePosition(id, p); }

// The centre of an element: the mean of its corner positions.
bool ElementCentre(int32_t id, double c[3]) { return Elem_Centroid(id, nullptr, &c[0], &c[1], &c[2]); }

// Components (x, y, z) into the system at the entity: nodes at their position, elements at their centre.
bool FromGlobal(int32_t csys, int32_t kind, int32_t id, double v[3], double at[3])
{
    // The position is read before the vector is turned, and is filled on the elemental path too,
    // because TransformOneSet needs it to turn each direction back to global.
    if (kind == OUT_KIND_NODAL) return NodePosition(id, at) && Csys_NodeVectorFromGlobal(csys, id, v);
    if (!ElementCentre(id, at)) return false;
    Csys_VectorFromGlobal(csys, at, v);
    return true;
}

char DirectionLetter(int32_t kind, int32_t k)
{
    // Each row is a system type and k the direction, so type 1 with k = 1 gives T. A type outside
    // 0 to 2 is lettered as XYZ.
    static const char letters[3][4] = {"XYZ", "RTZ", "RTP"};
    return letters[kind >= 0 && kind <= 2 ? kind : 0][k];
}

// Makes twelve vectors: three directions, and for each the three global components of the vector
// along that direction. False means that a vector could not be made or a value not written; a set
// without the source vector or one of its components is skipped with true, so that a run over all
// sets goes on.
bool TransformOneSet(const TransformOptions* o, int32_t set)
{
    OutputVectorRecord source{};
    OutputVectorRecord comp[3];
    if (!Out_ReadVector(set, o->outputVector, &source)) return true;
    for (int32_t j = 0; j < 3; j++)
        if (source.component[j] <= 0 || !Out_ReadVector(set, source.component[j], &comp[j])) return true;
    const int32_t kind = Csys_Type(o->csys);
    OutputVectorRecord dir[3], part[3][3];
    int32_t dirId[3], partId[3][3];
    // Each search starts just past the last ID taken. Where the IDs from n on are free, direction
    // 0 takes n, its parts n+1 to n+3, and direction 1 takes n+4.
    int32_t next = OUT_ID_FIRST_FREE;
    char title[96];
    for (int32_t k = 0; k < 3; k++) {
        dir[k] = source;
        std::snprintf(title, sizeof title, "%c CS %ld %s", DirectionLetter(kind, k), (long)o->csys, source.title);
        OutCmd_SetTitle(dir[k].title, title);
        // The record is a copy and still names the source's data set, so it needs its own before
        // any value is put.
        if (!OutCmd_NewDataSet(&dir[k])) return false;
        // The copied component IDs belong to the source and must not stay in the new vector.
        std::memset(dir[k].component, 0, sizeof dir[k].component);
        dirId[k] = Out_FirstFreeVectorId(set, next);
        if (dirId[k] >= ID_MAX || !Out_WriteVector(set, dirId[k], &dir[k])) return false;
        next = dirId[k] + 1;
        for (int32_t j = 0; j < 3; j++) {
            part[k][j] = comp[j];
            std::snprintf(title, sizeof title, "%c of %c CS %ld %s", "XYZ"[j], DirectionLetter(kind, k),
                          (long)o -> csys, source.title);
            OutCmd_SetTitle(part[k][j].title, title);
            if (!OutCmd_NewDataSet(&part[k][j])) return false;
            partId[k][j] = Out_FirstFreeVectorId(set, next);
            std::memset(part[k][j].component, 0, sizeof part[k][j].component);
            // A part lies along one global axis, so it is its own component in slot j and the
            // other two slots stay 0.
            part[k][j].component[j] = partId[k][j];
            if (partId[k][j] >= ID_MAX || !Out_WriteVector(set, partId[k][j], &part[k][j])) return false;
            next = partId[k][j] + 1;
            dir[k].component[j] = partId[k][j];
        }
        // Written a second time, since the IDs of the parts were not known at the first write.
        if (!Out_WriteVector(set, dirId[k], &dir[k])) return false;
    }
    const int32_t type = source.entityKind == OUT_KIND_ELEMENTAL ? DBT_ELEMENT : DBT_NODE;
    bool ok = true;
    // Walks the model's entities in rising ID order; one that lacks a value in any of the three
    // components gets none in the new vectors.
    for (int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1); ok && !Id_IsNone(id);
         id = Db_NextId(0, type, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        float x, y, z;
        if (!Out_GetValue(comp[0].dataSet, id, &x) || !Out_GetValue(comp[1].dataSet, id, &y) ||
            !Out_GetValue(comp[2].dataSet, id, &z))
            continue;
        double c[3] = {x, y, z}, at[3];
        if (!FromGlobal(o->csys, source.entityKind, id, c, at)) continue;
        for (int32_t k = 0; ok && k < 3; k++) {
            ok = OutCmd_PutValue(dir[k].dataSet, id, c[k]);
            // Only direction k is kept and turned back to global, so the three directions add up
            // to the source vector. Example: (3, 4, 0) in a rectangular system turned 90 degrees
            // about Z is (4, -3, 0); direction 0 goes back as (0, 4, 0) and direction 1 as (3, 0,
            // 0).
            double g[3] = {0, 0, 0};
            g[k] = c[k];
            Csys_VectorToGlobal(o->csys, at, g);
            for (int32_t j = 0; ok && j < 3; j++) ok = OutCmd_PutValue(part[k][j].dataSet, id, g[j]);
        }
    }
    // Every vector made is finished, also after a failed value write.
    for (int32_t k = 0; k < 3; k++) {
        Out_FinishVector(set, dirId[k], true, &dir[k]);
        for (int32_t j = 0; j < 3; j++) Out_FinishVector(set, partId[k][j], true, &part[k][j]);
    }
    return ok;
}

}  // namespace

void Output_RotatePlaneTensor(double angle, double* sx, double* sy, double* sxy)
{
    // Mean, half difference and the doubled angle in radians, as in Mohr's circle. The shear must
    // be tensor shear, so RotateInto halves engineering strain first. Example: (100, 0, 0) turned
    // by 45 degrees gives a = b = 50 and t = 90 degrees, hence (50, 50, -50).
    const double a = (*sx + *sy) / 2, b = (*sx - *sy) / 2, t = 2 * angle * XFORM_DEG;
    // All three results are worked out before any is stored, because each needs the old values.
    const double c = std::cos(t), s = std::sin(t);
    const double x = a + b * c + *sxy * s;
    const double y = a - b * c - *sxy * s;
    const double xy = -b * s + *sxy * c;
    *sx = x;
    *sy = y;
    *sxy = xy;
}

bool Output_TransformVector(const TransformOptions* o)
{
    // With no output set in the model the loop does not run and the result is still true.
    int32_t set = o->allSets ? Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1) : o->outputSet;
    while (!Id_IsNone(set)) {
        Msg_Print(MSGF_HILITE, OUTCMD_MSG_TRANSFORMING, Shell_EntityTypeName(DBT_OUTPUT_SET), (long)set);
        if (!TransformOneSet(o, set)) return false;
        if (!o->allSets) break;
        set = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_NEXT, SET_MAIN, set, 1);
    }
    return true;
}

// ---- plate output

namespace {

// Gives the shape index of the orientation answers, or -1 for an element that is not rotated. Odd
// types must have the linear topology and even ones the parabolic: type 18 with TOPO_QUAD8 gives
// 3, type 17 with the same topology gives -1.
int32_t ShapeClass(const ElementRecord& e)
{
    if (e.elemType < 11 || e.elemType > 24) return -1;
    const bool linear = e.elemType % 2 == 1;
    if (linear && e.topology == TOPO_TRIA3) return 0;
    if (!linear && e.topology == TOPO_TRIA6) return 1;
    if (linear && e.topology == TOPO_QUAD4) return 2;
    if (!linear && e.topology == TOPO_QUAD8) return 3;
    return -1;
}

void Unit(double v[3])
{
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A vector of zero length is left as it is instead of being divided by zero.
    if (l > 0)
        for (int32_t i = 0; i < 3; i++) v[i] /= l;
}

// The angle from the element's current output x axis to its material axis, in degrees.
bool MaterialAngle(const ElementRecord& e, int32_t shape, int32_t orientation, double* theta)
{
    double p[4][3] = {};
    // Shapes 0 and 1 are the triangles; their fourth position stays zero and is not used.
    const int32_t corners = shape < 2 ? 3 : 4;
    for (int32_t k = 0; k < corners; k++)
        if (!NodePosition(e.node[k], p[k])) return false;
    double x[3];
    if (orientation == -2) {
        const int32_t far = shape < 2 ? 2 : 3;
        // Runs from the middle of the side opposite edge 1-2 to the middle of that edge. For a
        // quadrilateral (0,0), (4,0), (4,2), (0,2) this is (4,1) - (0,1) = (4,0). For a triangle
        // the third corner cancels out, which leaves half the first edge.
        for (int32_t i = 0; i < 3; i++) x[i] = (p[1][i] + p[2][i]) / 2 - (p[0][i] + p[far][i]) / 2;
    } else if (orientation == -3 && shape >= 2) {
        double d1[3], d2[3];
        for (int32_t i = 0; i < 3; i++) {
            d1[i] = p[2][i] - p[0][i];
            d2[i] = p[1][i] - p[3][i];
        }
        // The diagonals are brought to unit length before they are averaged; otherwise the longer
        // one would pull the axis away from the bisector.
        Unit(d1);
        Unit(d2);
        for (int32_t i = 0; i < 3; i++) x[i] = (d1[i] + d2[i]) / 2;
    } else {
        // First edge, which also serves triangles whose answer is -3.
        for (int32_t i = 0; i < 3; i++) x[i] = p[1][i] - p[0][i];
    }
    Unit(x);
    double n[3];
    Elem_NormalFromNodes(&e, 0, 1, 2, n);
    double m[3];
    // The material axis is measured from the first edge whichever output orientation was chosen:
    // the second corner is turned about the normal through the first corner, and subtracting that
    // corner leaves a direction.
    Vec_RotateAboutAxis(e.orient[0], p[0], n, p[1], &m[0], &m[1], &m[2]);
    for (int32_t i = 0; i < 3; i++) m[i] -= p[0][i];
    Unit(m);
    double t = Vec_AngleBetween(x, m);
    // The cross product of x and m gives the sign: against the normal, the angle is negative. With
    // x = (1,0,0), m = (0,-1,0) and n = (0,0,1) it is (0,0,-1), so 90 becomes -90. At 0 and 180
    // degrees the product vanishes and has no direction to compare.
    if (std::fabs(t) > 1e-8 && std::fabs(t - 180.0) > 1e-8) {
        double w[3] = {x[1] * m[2] - x[2] * m[1], x[2] * m[0] - x[0] * m[2], x[0] * m[1] - x[1] * m[0]};
        Unit(w);
        if (n[0] * w[0] + n[1] * w[1] + n[2] * w[2] < 0) t = -t;
    }
    *theta = t;
    return true;
}

int32_t AskOrientation(int32_t cls, int32_t shape)
{
    // A reference into s_state: the hook answers through Output_PresetPlateOrientation, which
    // writes this same slot, so the return below sees the answer.
    int32_t& o = s_state.orientation[cls][shape];
    if (o != 0) return o;
    // The default is stored before the hook runs, so a hook that sets nothing leaves it in place
    // and the question does not come again.
    o = shape < 2 ? -1 : -3;
    s_state.askClass = cls;
    s_state.askShape = shape;
    if (s_askOrientation != nullptr) s_askOrientation(cls, shape);
    return o;
}

// The vectors made for one quantity in one set. The corner arrays are indexed by corner, then by
// component (X, Y, XY), and are filled only when corners is true.
struct NewPlateVectors {
    uint8_t sourceAxes;  // the axes the source components are in (OUT_PLATE_AXES_*)
    int32_t id[3];
    OutputVectorRecord rec[3];
    bool corners;
    int32_t cornerSource[4][3];
    int32_t cornerId[4][3];
    OutputVectorRecord cornerRec[4][3];
};

// The trimmed title of a vector record, for comparing.
std::string TitleOf(const char* title)
{
    // The length is bounded by the field, so a title that fills it without a terminator is not
    // read past its end. Trailing blanks are dropped because the strain titles of kQuantities end
    // in one.
    size_t n = strnlen(title, sizeof(OutputVectorRecord::title));
    while (n > 0 && title[n - 1] == ' ') --n;
    return std::string(title, n);
}

// The fixed ID of a new vector made free for it: a vector of the same title there (a transform
// done before) is replaced, a copy kept for a take-back; one of another title refuses the
// transform by name.
bool TakeFixedId(OutChangeMark* mark, int32_t set, int32_t id, const char* title)
{
    OutputVectorRecord old{};
    if (!Out_ReadVector(set, id, &old)) return true;
    if (TitleOf(old.title) != TitleOf(title)) {
        char text[240];
        std::snprintf(text, sizeof text,
                      "Transform refused: vector %ld of output set %ld holds \"%s\", and the transformed \"%s\" "
                      "takes that ID.",
                      (long)id, (long)set, TitleOf(old.title).c_str(), TitleOf(title).c_str());
        Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, text);
        return false;
    }
    // The copy must be taken before the data set and the record are deleted, or a take-back would
    // have nothing to restore.
    Out_KeepVectorAsItWas(mark, set, id);
    if (old.dataSet > 0) Db_DeleteSet(DBT_OUTPUT_DATA, old.dataSet);
    return Db_Delete(DBT_OUTPUT_VECTOR, id, set);
}

bool CreatePlateVectors(OutChangeMark* mark, int32_t set, int32_t qi, const PlateQuantity& q, NewPlateVectors* v)
{
    const int32_t src[3] = {q.x, q.y, q.xy};
    OutputVectorRecord s[3];
    for (int32_t j = 0; j < 3; j++)
        if (!Out_ReadVector(set, src[j], &s[j])) return false;
    // The first corner slot of the X vector decides for all three components whether corner
    // vectors are made.
    v->corners = s[0].component[0] > 0;
    v->sourceAxes = s[0].plateAxes;
    for (int32_t j = 0; j < 3; j++) {
        v->rec[j] = s[j];
        v->rec[j].plateAxes = OUT_PLATE_AXES_MATERIAL;
        OutCmd_SetTitle(v->rec[j].title, q.titles[j]);
        v->id[j] = Out_TransformPlateId(qi, 0, j);
        if (!TakeFixedId(mark, set, v->id[j], v->rec[j].title)) return false;
        if (!OutCmd_NewDataSet(&v->rec[j])) return false;
        std::memset(v->rec[j].component, 0, sizeof v->rec[j].component);
        if (!Out_WriteVector(set, v->id[j], &v->rec[j])) return false;
    }
    if (v->corners) {
        for (int32_t c = 0; c < 4; c++)
            for (int32_t j = 0; j < 3; j++) {
                v->cornerSource[c][j] = s[j].component[c];
                OutputVectorRecord cs{};
                // Without a readable corner vector the centre's record serves as the pattern, so
                // all twelve corner vectors are made.
                if (v->cornerSource[c][j] <= 0 || !Out_ReadVector(set, v->cornerSource[c][j], &cs)) cs = s[j];
                v->cornerRec[c][j] = cs;
                v->cornerRec[c][j].plateAxes = OUT_PLATE_AXES_MATERIAL;
                // Place 0 is the centre, hence c + 1. The XY component of quantity 3 is 990000 +
                // 45 + 0 + 2 = 990047 at the centre and 990050 at the first corner.
                v->cornerId[c][j] = Out_TransformPlateId(qi, c + 1, j);
                if (!TakeFixedId(mark, set, v->cornerId[c][j], v->cornerRec[c][j].title)) return false;
                if (!OutCmd_NewDataSet(&v->cornerRec[c][j])) return false;
                std::memset(v->cornerRec[c][j].component, 0, sizeof v->cornerRec[c][j].component);
                if (!Out_WriteVector(set, v->cornerId[c][j], &v->cornerRec[c][j])) return false;
                v->rec[j].component[c] = v->cornerId[c][j];
            }
        // The centre records were first written without components; now that the corner IDs are
        // known they are written again.
        for (int32_t j = 0; j < 3; j++)
            if (!Out_WriteVector(set, v->id[j], &v->rec[j])) return false;
    }
    return true;
}

bool RotateInto(int32_t set, const int32_t src[3], const int32_t dsOut[3], int32_t elem, double theta, bool strain)
{
    float v[3];
    for (int32_t j = 0; j < 3; j++) {
        const int32_t ds = Out_GetVectorDataSet(set, src[j]);
        // An element that lacks one of the three values is skipped as a success, and nothing is
        // written for it, since a rotation needs the whole tensor. False therefore means a failed
        // write.
        if (ds == 0 || !Out_GetValue(ds, elem, &v[j])) return true;
    }
    double sx = v[0], sy = v[1], sxy = v[2];
    // Engineering shear strain is twice the tensor shear, so it is halved for the rotation and
    // doubled after. Example: (0.001, 0, 0.002) turned by 90 degrees goes in with shear 0.001 and
    // comes out as (0, 0.001, -0.002).
    if (strain) sxy /= 2;
    Output_RotatePlaneTensor(theta, &sx, &sy, &sxy);
    if (strain) sxy *= 2;
    return OutCmd_PutValue(dsOut[0], elem, sx) && OutCmd_PutValue(dsOut[1], elem, sy) &&
           OutCmd_PutValue(dsOut[2], elem, sxy);
}

void FinishPlateVectors(int32_t set, NewPlateVectors* v)
{
    for (int32_t j = 0; j < 3; j++) Out_FinishVector(set, v->id[j], true, &v->rec[j]);
    if (v->corners)
        for (int32_t c = 0; c < 4; c++)
            for (int32_t j = 0; j < 3; j++) Out_FinishVector(set, v->cornerId[c][j], true, &v->cornerRec[c][j]);
}

}  // namespace

void Output_PresetPlateOrientation(int32_t cls, int32_t shape, int32_t orientation)
{
    // A class or shape out of range is ignored. Storing 0 puts the slot back to not asked.
    if (cls >= 0 && cls < 3 && shape >= 0 && shape < 4) s_state.orientation[cls][shape] = orientation;
}

// Forgets all answers and the cancel flag; the installed hook is held outside s_state and stays.
void Output_TransformReset() { s_state = TransformState{}; }

int32_t Output_PlateOrientation(int32_t cls, int32_t shape)
{
    return cls >= 0 && cls < 3 && shape >= 0 && shape < 4 ? s_state.orientation[cls][shape] : 0;
}

void Output_SetOrientationAsk(void (*ask)(int32_t quantityClass, int32_t shape)) { s_askOrientation = ask; }

// The flag is read right after AskOrientation returns and cleared at both ends of
// Output_TransformPlate, so it has effect only when set from within the hook.
void Output_CancelPlateTransform() { s_state.cancelled = true; }

namespace {

// False with declined set means the transverse shear question was declined, the one failure after
// which the caller keeps what was made.
bool TransformPlateSets(OutChangeMark* mark, const std::vector<int32_t>& elements, bool allSets, int32_t outputSet,
                        bool* declined);

}  // namespace

bool Output_TransformPlate(const std::vector<int32_t>& elements, bool plate, bool allSets, int32_t outputSet,
                           int32_t csys)
{
    (void)plate;
    (void)csys;
    if (elements.empty()) return false;
    // One change: a transform cancelled at its orientation question, refused or failed part-way
    // takes back every vector it made. The transverse shear question declined keeps the sets
    // done before it.
    OutChangeMark mark = Out_MarkChange();
    s_state.cancelled = false;
    bool declined = false;
    const bool ok = TransformPlateSets(&mark, elements, allSets, outputSet, &declined);
    if (!ok && !declined) Out_TakeBackChange(mark);
    s_state.cancelled = false;
    return ok;
}

namespace {

bool TransformPlateSets(OutChangeMark* mark, const std::vector<int32_t>& elements, bool allSets, int32_t outputSet,
                        bool* declined)
{
    // Spans all sets: a set without plate output is passed over, and only a run that finds none
    // anywhere ends in the error.
    bool anyOutput = false;
    const bool engineering = Core_Settings().EngrShrStrn;
    int32_t set = allSets ? Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1) : outputSet;
    while (!Id_IsNone(set)) {
        Msg_Print(MSGF_HILITE, OUTCMD_MSG_TRANSFORMING, Shell_EntityTypeName(DBT_OUTPUT_SET), (long)set);
        for (int32_t t : kTransverseShear) {
            OutputVectorRecord r{};
            // A vector whose extremes are both 0 counts as absent. The first one with values
            // brings the question, and the break keeps it to one question per set.
            if (Out_ReadVector(set, t, &r) && (r.maxValue != 0 || r.minValue != 0)) {
                if (Msg_Ask(MB_YESNO | MB_ICONQUESTION, OUTCMD_MSG_TRANSVERSE_SHEAR) != 1) {
                    *declined = true;
                    return false;
                }
                break;
            }
        }
        bool shapes[4] = {}, anyPlanar = false, laminate = false;
        for (int32_t e : elements) {
            ElementRecord rec{};
            if (!ReadTransformElement(e, &rec)) continue;
            if (rec.elemType >= 11 && rec.elemType <= 24) anyPlanar = true;
            // One element of type 21 or 22 in the selection limits the whole run to the membrane
            // forces and bending moments, for the other elements too.
            if (rec.elemType == 21 || rec.elemType == 22) laminate = true;
            const int32_t s = ShapeClass(rec);
            if (s >= 0) shapes[s] = true;
        }
        if (!anyPlanar) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, OUTCMD_MSG_NO_PLANAR);
            return false;
        }
        for (int32_t qi = 0; qi < 8; qi++) {
            if (laminate && qi != 3 && qi != 4) continue;
            const PlateQuantity& q = kQuantities[qi];
            // Presence is judged by the X vector alone; CreatePlateVectors then needs all three
            // and fails without them.
            if (!Out_VectorExists(set, q.x)) continue;
            anyOutput = true;
            NewPlateVectors v{};
            if (!CreatePlateVectors(mark, set, qi, q, &v)) return false;
            const int32_t src[3] = {q.x, q.y, q.xy};
            const int32_t out[3] = {v.rec[0].dataSet, v.rec[1].dataSet, v.rec[2].dataSet};
            bool ok = true;
            // Going shape by shape makes the orientation questions come in a fixed order, whatever
            // the order of the selected elements.
            for (int32_t shape = 0; ok && shape < 4; shape++) {
                if (!shapes[shape]) continue;
                for (int32_t e : elements) {
                    ElementRecord rec{};
                    if (!ReadTransformElement(e, &rec) || ShapeClass(rec) != shape) continue;
                    // Components that say their axes are turned from those; only the element
                    // axes of this program leave the question to the user.
                    double theta = 0;
                    if (v.sourceAxes == OUT_PLATE_AXES_FIRST_EDGE) {
                        if (!MaterialAngle(rec, shape, -1, &theta)) continue;
                    } else if (v.sourceAxes != OUT_PLATE_AXES_MATERIAL) {
                        // Sources already in material axes reach neither branch and keep an angle
                        // of 0, so their values are carried over unturned.
                        const int32_t orientation = AskOrientation(q.cls, shape);
                        // Checked before the angle is used, because a cancelled question still
                        // returns the stored default.
                        if (s_state.cancelled) {
                            ok = false;
                            break;
                        }
                        if (!MaterialAngle(rec, shape, orientation, &theta)) continue;
                    }
                    const bool strain = q.cls == 2 && engineering;
                    ok = RotateInto(set, src, out, e, theta, strain);
                    // A triangle has a fourth corner vector when corners exist, but no values are
                    // put into it.
                    const int32_t corners = shape < 2 ? 3 : 4;
                    for (int32_t c = 0; ok && v.corners && c < corners; c++) {
                        const int32_t cdsOut[3] = {v.cornerRec[c][0].dataSet, v.cornerRec[c][1].dataSet,
                                                   v.cornerRec[c][2].dataSet};
                        ok = RotateInto(set, v.cornerSource[c], cdsOut, e, theta, strain);
                    }
                    if (!ok) break;
                }
            }
            // Runs before the failure return, so vectors of a cancelled or failed quantity are
            // finished too before the caller takes them back.
            FinishPlateVectors(set, &v);
            if (!ok) return false;
        }
        if (!allSets) break;
        set = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_NEXT, SET_MAIN, set, 1);
    }
    if (!anyOutput) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, OUTCMD_MSG_NO_PLATE_OUTPUT);
        return false;
    }
    return true;
}

}  // namespace

// ---- dialogs
