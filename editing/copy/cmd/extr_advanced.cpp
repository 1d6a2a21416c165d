// The advanced extrusion of elements and curves: repeated steps, each shifting the swept copy by
// an offset, then extruding along a vector (its own length, a distance or to a picked location)
// with biased spacing, or following a curve through its own mesh points; each step starts where
// the last one ended. Reached from the options dialog's "Advanced >>" button.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/sweep_records.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "editing/copy/cmd/copy_extrude.h"
#include "editing/copy/copy_messages.h"
#include "editing/copy/copy_workers.h"
#include "editing/copy/extr_layers.h"
#include "editing/delete/del_delete.h"
#include "entities/elements/elem_types.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "input/locate_dialog.h"
#include "core/msg/message_ask.h"
#include "input/vector_dialog.h"
#include "mesh/mesh_geom_cmds.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_caches.h"
#include "views/view_redraw.h"

namespace {

// Sweeps the selected elements or curves in steps, one for every OK in the options dialog, until
// the dialog is cancelled. A step settles its path, gathers the nodes to sweep, has LayerShifts
// turn the path into one translation per node layer, copies the nodes layer by layer and then
// builds the elements between the layers. The dialog procedure and the step loop share the
// ExtrudeOptions behind g_adv. At the end of a step the loop writes the reached position back into
// these options, which makes the next step continue there.
constexpr int32_t IDD_ADVANCED = 371;
constexpr int32_t IDC_ADVANCED_USE_CURRENT = 14001, IDC_ADVANCED_MATCH = 14002, IDC_ADVANCED_PROPERTY = 19507,
                  IDC_ADVANCED_NEW_PROPERTY = 12004, IDC_ADVANCED_OFFSET = 12001, IDC_RESET_OFFSET = 12005,
                  IDC_ALONG = 12002, IDC_FOLLOW = 12003, IDC_VECTOR_LENGTH = 14101, IDC_TO_LOCATION = 14102,
                  IDC_DISTANCE_MODE = 14103, IDC_ADVANCED_DISTANCE = 10501, IDC_ELEMENTS = 11002, IDC_BIAS = 10502,
                  IDC_OFFSET_TEXT = 30000, IDC_ALONG_TEXT = 30001, IDC_GROUP = 16002, IDC_LABEL_ELEMENTS = 17001,
                  IDC_LABEL_BIAS = 17002;
constexpr int32_t TITLE_ADVANCED_OFFSET = 22348, TITLE_FOLLOW = 22350, TITLE_LOCATION = 22351, MSG_BEHIND = 11137,
                  ASK_DELETE_SOURCE = 15154;
// This set holds the nodes of the meshed curves in order, under keys that count up from 1.
constexpr int32_t CURVE_ORDER_SET = 99999899;
// The caller's selection is expected in the first list; the second is filled here with the nodes
// to sweep.
constexpr int32_t L_ADVANCED_SEL = 1, L_ADVANCED_NODES = 2;

// Points to the caller's options while Extr_AdvancedExtrusion runs and is null otherwise, which is
// why the dialog functions test it before use.
ExtrudeOptions* g_adv = nullptr;

bool IsAdvancedOptionChecked(HWND dlg, int32_t id) { return Win_IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

double Length(const double v[3]) { return Vec_Length(v[0], v[1], v[2]); }

// Each component is copied out before the next one is formatted, so the text does not depend on a
// Txt_FormatReal result outliving a further call.
void FormatVector(const double v[3], char* out, size_t size)
{
    char a[40], b[40], c[40];
    std::snprintf(a, sizeof a, "%s", Txt_FormatReal(v[0], 12, 6));
    std::snprintf(b, sizeof b, "%s", Txt_FormatReal(v[1], 12, 6));
    std::snprintf(c, sizeof c, "%s", Txt_FormatReal(v[2], 12, 6));
    std::snprintf(out, size, "%s, %s, %s", a, b, c);
}

// A vector asked with its length preset to the current one's (1.0 when that is too small).
bool AskVector(HWND dlg, int32_t title, double base[3], double vector[3])
{
    // The vector is split into length and direction for the dialog and multiplied together again
    // afterwards: (3, 0, 4) is shown as length 5 along (0.6, 0, 0.8).
    double length = Length(vector);
    double direction[3] = {1, 0, 0};
    // A vector of almost no length has no usable direction, so x with length 1 is proposed and the
    // division is avoided.
    if (length < 1e-15) length = 1.0;
    else
        for (int k = 0; k < 3; ++k) direction[k] = vector[k] / Length(vector);
    // The dialog works on copies, so a cancelled question leaves the caller's base and vector as
    // they were.
    double b[3] = {base[0], base[1], base[2]};
    // The options dialog is hidden while the vector is asked and must come back on both outcomes,
    // hence the result is tested only after it is shown again.
    Win_ShowWindow(dlg, SW_HIDE);
    const bool ok = Dlg_DefineVector(dlg, title, false, &length, b, direction);
    Win_ShowWindow(dlg, SW_SHOW);
    if (!ok) return false;
    for (int k = 0; k < 3; ++k) base[k] = b[k], vector[k] = direction[k] * length;
    return true;
}

// The layer translations of one step into L (L[u - 1] for layer u); false when a division point of
// the followed curve cannot be made or the curve cannot be read.
bool LayerShifts(const ExtrudeOptions& o, int32_t nodeList, std::vector<std::array<double, 3>>* L)
{
    // The result has one entry more than there are layers of elements, because both ends of the
    // path carry nodes. Entry 0 is the plain offset, and the last entry is where the step ends.
    L->clear();
    if (o.followCurve > 0) {
        CurveRecord c{};
        BsplineRecord b{};
        if (!Curve_ReadById(o.followCurve, &c, &b)) return false;
        int32_t n = 0, centre = 0, kind = 0;
        double bias = 1.0, *params = nullptr;
        // Curve_MeshDivisions may hand over an allocated params array. Each exit after this call
        // has to release it with Curve_FreeDivisions.
        Curve_MeshDivisions(o.followCurve, &c, &b, false, &n, &bias, &centre, &kind, &params);
        // Fewer than two points leave no room for a layer between them.
        if (n < 2) {
            Curve_FreeDivisions(&params);
            return false;
        }
        std::vector<std::array<double, 3>> points(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i)
            if (!Curve_DivisionPoint(&c, &b, i, n, bias, centre, kind, params, points[static_cast<size_t>(i)].data())) {
                Curve_FreeDivisions(&params);
                return false;
            }
        Curve_FreeDivisions(&params);
        // Walk from the curve's end nearest the swept nodes.
        double toStart = 1e300, toEnd = 1e300;
        // Both ends of the curve are compared by their smallest distance to any swept node. Nodes
        // that cannot be read are skipped, and on a tie the curve keeps its own direction.
        for (int32_t id = IdList_Next(DBT_ID_BITS, nodeList, -1); !Id_IsNone(id);
             id = IdList_Next(DBT_ID_BITS, nodeList, id)) {
            NodeRecord node{};
            int32_t key = id;
            if (!Db_Read(key, &node)) continue;
            const double at[3] = {node.x, node.y, node.z};
            auto dist = [&](const std::array<double, 3>& p) {
                return std::hypot(p[0] - at[0], p[1] - at[1], p[2] - at[2]);
            };
            toStart = std::min(toStart, dist(points.front()));
            toEnd = std::min(toEnd, dist(points.back()));
        }
        if (toEnd < toStart) std::reverse(points.begin(), points.end());
        // Only the shape of the curve counts, not its place: the first point is subtracted from
        // all of them. Points at x = 10, 12 and 15 with an offset of (0, 1, 0) give (0, 1, 0), (2,
        // 1, 0) and (5, 1, 0).
        for (const auto& p : points)
            L->push_back({p[0] - points[0][0] + o.offsetVector[0], p[1] - points[0][1] + o.offsetVector[1],
                          p[2] - points[0][2] + o.offsetVector[2]});
        return true;
    }
    const int32_t N = o.layers;
    for (int32_t i = 0; i <= N; ++i) {
        // The ends are set to exactly 0 and 1, so rounding in the bias formula cannot shift them;
        // N layers need N + 1 points. With t = 0.5, along (10, 0, 0) and offset (0, 2, 0) the
        // layer moves by (5, 2, 0).
        const double t = i == 0 ? 0.0 : i == N ? 1.0 : Curve_BiasedParam(i, N + 1, o.bias, 0, 0, nullptr);
        L->push_back({t * o.alongVector[0] + o.offsetVector[0], t * o.alongVector[1] + o.offsetVector[1],
                      t * o.alongVector[2] + o.offsetVector[2]});
    }
    return true;
}

// Copies the swept nodes by a translation into a layer map.
bool CopyBy(int32_t nodeList, const double shift[3], bool useCurrent, int32_t map)
{
    const double origin[3] = {0, 0, 0};
    return Copy_CopyPointsOrNodes(DBT_NODE, nodeList, origin, shift, 1.0, useCurrent, map, 1);
}

}  // namespace

// Must be called after each change of offset, vector or curve, since it also decides whether OK is
// available: a step needs either a followed curve or a vector of some length.
void Extr_ShowAdvancedVectors(HWND dlg)
{
    const ExtrudeOptions* o = g_adv;
    if (o == nullptr) return;
    char text[160];
    if (Length(o->offsetVector) < 1e-15) std::snprintf(text, sizeof text, "No Offset");
    else FormatVector(o->offsetVector, text, sizeof text);
    Win_SetDlgItemText(dlg, IDC_OFFSET_TEXT, text);
    bool ok = true;
    // A followed curve takes precedence over a vector that is still stored, as it does in
    // LayerShifts.
    if (o->followCurve > 0) {
        std::snprintf(text, sizeof text, "%s %ld", "Curve", static_cast<long>(o->followCurve));
    } else if (Length(o->alongVector) >= 1e-15) {
        FormatVector(o->alongVector, text, sizeof text);
    } else {
        std::snprintf(text, sizeof text, "Must Specify");
        ok = false;
    }
    Win_SetDlgItemText(dlg, IDC_ALONG_TEXT, text);
    Dlg_Enable(dlg, IDOK, ok);
}

// The group is meant for vectors only, because a followed curve brings its own divisions and bias.
// The distance field additionally needs its own mode to be chosen.
void Extr_EnableDistanceGroup(HWND dlg, bool enable)
{
    for (int32_t id : {IDC_GROUP, IDC_VECTOR_LENGTH, IDC_TO_LOCATION, IDC_DISTANCE_MODE, IDC_LABEL_ELEMENTS,
                       IDC_ELEMENTS, IDC_LABEL_BIAS, IDC_BIAS})
        Dlg_Enable(dlg, id, enable);
    Dlg_Enable(dlg, IDC_ADVANCED_DISTANCE, enable && IsAdvancedOptionChecked(dlg, IDC_DISTANCE_MODE));
}

// Offset, vector and curve go into the options as soon as they are picked. The property, mode,
// distance, element count and bias are taken over only by an OK that finds all of them valid.
intptr_t Extr_AdvancedDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    ExtrudeOptions* o = g_adv;
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        if (o == nullptr) return 1;
        Win_CheckDlgButton(dlg, o->useCurrent ? IDC_ADVANCED_USE_CURRENT : IDC_ADVANCED_MATCH, BST_CHECKED);
        if (o->kind == DBT_CURVE) {
            Dlg_Enable(dlg, IDC_ADVANCED_USE_CURRENT, false);
            Dlg_Enable(dlg, IDC_ADVANCED_MATCH, false);
        }
        Dlg_FillEntityCombo(dlg, IDC_ADVANCED_PROPERTY, DBT_PROPERTY);
        if (o->property > 0) Dlg_SetInt(dlg, IDC_ADVANCED_PROPERTY, o->property);
        // The three mode buttons have consecutive IDs, so the mode is an offset from the first:
        // mode 2 checks 14103. The clamp keeps a stored value outside 0 to 2 from addressing
        // another control.
        Win_CheckDlgButton(dlg, IDC_VECTOR_LENGTH + std::clamp(o->distanceMode, 0, 2), BST_CHECKED);
        Dlg_SetReal(dlg, IDC_ADVANCED_DISTANCE, o->distance, 10, 7);
        Dlg_SetInt(dlg, IDC_ELEMENTS, o->layers > 0 ? o->layers : 1);
        Dlg_SetReal(dlg, IDC_BIAS, o->bias, 10, 7);
        Dlg_Enable(dlg, IDC_FOLLOW, Db_Header()->recordCount[DBT_CURVE] > 0);
        Extr_EnableDistanceGroup(dlg, o->followCurve == 0);
        Extr_ShowAdvancedVectors(dlg);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (o == nullptr) return 1;
        if (id == IDC_ADVANCED_OFFSET) {
            AskVector(dlg, TITLE_ADVANCED_OFFSET, o->offsetBase, o->offsetVector);
            Extr_ShowAdvancedVectors(dlg);
        } else if (id == IDC_ADVANCED_NEW_PROPERTY) {
            Extr_NewProperty(dlg, IDC_ADVANCED_PROPERTY);
        } else if (id == IDC_RESET_OFFSET) {
            std::memset(o->offsetBase, 0, sizeof o->offsetBase);
            std::memset(o->offsetVector, 0, sizeof o->offsetVector);
            Extr_ShowAdvancedVectors(dlg);
        } else if (id == IDC_ALONG) {
            // Choosing a vector drops the followed curve, and only a confirmed vector does so;
            // after a cancel the earlier path stays in force.
            if (AskVector(dlg, TITLE_EXTRUDE_VECTOR, o->alongBase, o->alongVector)) {
                o->followCurve = 0;
                Extr_EnableDistanceGroup(dlg, true);
            }
            Extr_ShowAdvancedVectors(dlg);
        } else if (id == IDC_FOLLOW) {
            const int32_t curve = Dlg_SelectEntity(dlg, DBT_CURVE, TITLE_FOLLOW, 0, o->followCurve, 0);
            // A cancelled or empty choice keeps the current path. The vector is not cleared, but
            // it is ignored while followCurve is above 0.
            if (curve > 0) {
                o->followCurve = curve;
                Extr_EnableDistanceGroup(dlg, false);
            }
            Extr_ShowAdvancedVectors(dlg);
        } else if (id == IDC_VECTOR_LENGTH || id == IDC_TO_LOCATION || id == IDC_DISTANCE_MODE) {
            Dlg_Enable(dlg, IDC_ADVANCED_DISTANCE,
                       IsAdvancedOptionChecked(dlg, IDC_DISTANCE_MODE) && o->followCurve == 0);
        } else if (id == IDOK) {
            char text[64] = {};
            Dlg_GetText(dlg, IDC_ADVANCED_PROPERTY, text, sizeof text);
            // atoi stops at the first character that is not a digit, so text following the ID does
            // no harm. Text that does not start with a number gives 0 and is refused below.
            const int32_t property = std::atoi(text);
            PropertyRecord p{};
            int32_t key = property;
            // The property has to exist, and the element type in the low byte of propType must
            // have the topology that the swept source requires.
            if (property <= 0 || !Db_Read(key, &p) || Elem_DefaultTopology(p.propType & 0xff) != o->requiredClass) {
                Msg_Print(0x140, MSG_EXTRUDE_BAD_PROPERTY);
                Dlg_FocusField(dlg, IDC_ADVANCED_PROPERTY, 0);
                return 1;
            }
            // With a followed curve these fields are disabled and are not read, so the stored
            // values remain for a later step along a vector.
            if (o->followCurve == 0) {
                int32_t mode = IsAdvancedOptionChecked(dlg, IDC_TO_LOCATION)     ? 1
                               : IsAdvancedOptionChecked(dlg, IDC_DISTANCE_MODE) ? 2
                                                                                 : 0;
                // The fields are read into locals first. If the bias is refused, a distance and
                // element count that were already read do not reach the options.
                double distance = o->distance, bias = o->bias;
                int32_t layers = 1;
                if (mode == 2 && !Dlg_GetRealInRange(1e-15, 9.99e30, dlg, IDC_ADVANCED_DISTANCE, &distance)) return 1;
                if (!Dlg_GetIntInRange(1, ID_MAX, dlg, IDC_ELEMENTS, &layers)) return 1;
                if (!Dlg_GetRealInRange(1e-15, 100, dlg, IDC_BIAS, &bias)) return 1;
                o->distanceMode = mode, o->distance = distance, o->layers = layers, o->bias = bias;
            }
            o->useCurrent = IsAdvancedOptionChecked(dlg, IDC_ADVANCED_USE_CURRENT);
            o->property = property;
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// A parabolic element source also needs halfList, the nodes that get a copy halfway between two
// layers. For curves neither the flag nor the list is used.
bool Extr_AdvancedExtrusion(HWND parent, ExtrudeOptions* o, bool parabolic, int32_t halfList)
{
    g_adv = o;
    // The destructor clears g_adv on each of the many returns below, so the pointer cannot outlive
    // the caller's options.
    struct Scope {
        ~Scope() { g_adv = nullptr; }
    } scope;
    const bool curves = o->kind == DBT_CURVE;
    int32_t steps = 0;
    std::vector<IdOrderEntryRecord> order;  // the curves' meshed nodes, in order
    double firstBase[3] = {0, 0, 0};
    bool haveBase = false;
    while (Dlg_Modal(parent, IDD_ADVANCED, Extr_AdvancedDlgProc) == IDOK) {
        // The base of the first confirmed step is kept, because the positions reached later are
        // measured from it and not from the previous step.
        if (!haveBase) std::memcpy(firstBase, o->alongBase, sizeof firstBase), haveBase = true;
        // 1. The along vector of this step.
        if (o->followCurve == 0 && o->distanceMode == 1) {
            for (;;) {
                double at[3];
                std::memcpy(at, Db_Header()->lastPosition, sizeof at);
                int32_t unused = 0;
                if (!Dlg_Locate(parent, 0, TITLE_LOCATION, &at[0], &at[1], &at[2], &unused)) return false;
                const double tip[3] = {o->alongBase[0] + o->alongVector[0], o->alongBase[1] + o->alongVector[1],
                                       o->alongBase[2] + o->alongVector[2]};
                double p[3];
                // The picked location is projected onto the line of the vector, and the projection
                // sets the new length. From base (0, 0, 0) along x, a pick at (5, 3, 0) gives the
                // vector (5, 0, 0).
                Vec_ProjectOnLine(at, o->alongBase, tip, p);
                const double d[3] = {p[0] - o->alongBase[0], p[1] - o->alongBase[1], p[2] - o->alongBase[2]};
                // A negative dot product means the projection lies behind the base, which would
                // turn the extrusion round. The location is then asked again.
                if (d[0] * o->alongVector[0] + d[1] * o->alongVector[1] + d[2] * o->alongVector[2] < 0) {
                    Msg_Print(0x140, MSG_BEHIND);
                    continue;
                }
                std::memcpy(o->alongVector, d, sizeof d);
                break;
            }
        } else if (o->followCurve == 0 && o->distanceMode == 2 && Length(o->alongVector) > 0) {
            // The length is taken before the loop because the loop overwrites the components it
            // was computed from. (3, 0, 4) with distance 10 becomes (6, 0, 8). A zero vector is
            // kept out by the condition above.
            const double len = Length(o->alongVector);
            for (double& c : o->alongVector) c = c / len * o->distance;
        }
        // 2. The nodes to sweep. Curves are meshed once: their nodes are the pattern every step
        // copies (the layers start at the offset), and go again at the end.
        if (curves) {
            if (order.empty()) {
                Db_DeleteSet(DBT_ID_BITS, L_ADVANCED_NODES);
                if (!Mesh_CurvesCmd(parent, DBT_ID_BITS, L_ADVANCED_SEL, CURVE_ORDER_SET, 0)) return false;
                IdOrderEntryRecord r{};
                // The entries are read until the first missing key, so the order has to be
                // numbered from 1 without gaps.
                for (int32_t key = 1;; ++key) {
                    int32_t k = key;
                    if (!Db_Read(k, &r, CURVE_ORDER_SET)) break;
                    order.push_back(r);
                    if (!IdList_Add(DBT_ID_BITS, L_ADVANCED_NODES, r.entity)) return false;
                }
                if (order.empty()) return false;
            }
            // The order is written back from memory before each step, so the element builder finds
            // the complete pattern whatever the previous step did to the set.
            for (size_t i = 0; i < order.size(); ++i) {
                int32_t key = static_cast<int32_t>(i + 1);
                if (!Db_Write(key, &order[i], CURVE_ORDER_SET)) return false;
            }
        } else {
            Db_DeleteSet(DBT_ID_BITS, L_ADVANCED_NODES);
            for (int32_t id = IdList_Next(DBT_ID_BITS, L_ADVANCED_SEL, -1); !Id_IsNone(id);
                 id = IdList_Next(DBT_ID_BITS, L_ADVANCED_SEL, id)) {
                ElementRecord e{};
                int32_t key = id;
                if (!Db_Read(key, &e)) return false;
                // Empty node slots hold 0 and are skipped. A node shared by neighbouring elements
                // is offered repeatedly but takes only one place in the list, so it is copied once
                // per layer.
                for (int32_t n : e.node)
                    if (n > 0 && !IdList_Add(DBT_ID_BITS, L_ADVANCED_NODES, n)) return false;
            }
        }
        // 3. The layer translations, kept as records of the step.
        std::vector<std::array<double, 3>> L;
        if (!LayerShifts(*o, L_ADVANCED_NODES, &L)) return false;
        // The old set goes first: after a step with five layers, a step with three would otherwise
        // leave the records of the surplus layers behind.
        Db_DeleteSet(DBT_SWEEP_VECTOR, SWEEP_LAYER_SET);
        for (size_t u = 0; u < L.size(); ++u) {
            LayerShiftRecord r{};
            std::memcpy(r.shift, L[u].data(), sizeof r.shift);
            int32_t key = static_cast<int32_t>(u + 1);
            if (!Db_Write(key, &r, SWEEP_LAYER_SET)) return false;
        }
        // The count comes from the translations and not from o->layers, which does not apply to a
        // followed curve. Five curve points, for instance, give N = 4.
        const int32_t N = static_cast<int32_t>(L.size()) - 1;
        // 4. The property becomes the active one.
        PropertyRecord p{};
        int32_t pk = o->property;
        if (Db_Read(pk, &p)) {
            Db_Header()->activeId[DBT_PROPERTY] = o->property;
            Db_Header()->defaultSubKind[DBT_ELEMENT] = static_cast<uint8_t>(p.propType & 0xff);
        }
        // 5. The node layers (half layers first for parabolic sources), then the elements.
        for (int32_t u = 1; u <= N + 1; ++u) {
            if (parabolic && !curves && u > 1) {
                // The half layer lies at the mean of its two neighbouring translations, which is
                // the middle of the straight chord even when the path is curved.
                const double mid[3] = {(L[u - 2][0] + L[u - 1][0]) / 2, (L[u - 2][1] + L[u - 1][1]) / 2,
                                       (L[u - 2][2] + L[u - 1][2]) / 2};
                if (!CopyBy(halfList, mid, o->useCurrent, N + u)) return false;
            }
            if (!CopyBy(L_ADVANCED_NODES, L[static_cast<size_t>(u - 1)].data(), o->useCurrent, u)) return false;
        }
        Db_BuildDirectIndex(DBT_NODE);
        if (curves) Extr_MakeCurveElements(true, CURVE_ORDER_SET, false, 0, N, o->property);
        else Extr_MakeElementLayers(true, false, 0, DBT_ID_BITS, L_ADVANCED_SEL, o->useCurrent, N, o->property);
        steps++;
        // 6. The next step starts where this one ended.
        std::memcpy(o->offsetVector, L.back().data(), sizeof o->offsetVector);
        // Adding the total shift to the first base avoids counting earlier steps twice. From base
        // x = 1 with two steps of 10, the shifts are 10 and 20 and the bases 11 and 21.
        for (int k = 0; k < 3; ++k) o->alongBase[k] = firstBase[k] + L.back()[k];
        View_InvalidateAllCaches(false, true, true, true, true, true);
        View_Regenerate();
    }
    // The source elements are offered for deletion only if at least one step was made, and the
    // preselected answer is the second button, No.
    if (steps > 0 && !curves && Msg_Ask(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, ASK_DELETE_SOURCE) == 1)
        Del_DeleteSelected(DBT_ELEMENT, DBT_ID_BITS, L_ADVANCED_SEL, 0, false, false);
    // The curves' pattern nodes serve no element.
    if (curves && !order.empty()) Del_DeleteSelected(DBT_NODE, DBT_ID_BITS, L_ADVANCED_NODES, 0, false, false);
    Db_DeleteAllSets(DBT_ID_ORDER);
    return false;
}
