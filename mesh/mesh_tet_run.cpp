// One run of the tetrahedral mesher library over a closed shell of triangles.
#include "mesh/mesh_tet_run.h"

#include <sys/sysinfo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/msg/progress.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/surface_record.h"
#include "core/util/fields.h"
#include "core/util/vec_math.h"
#include "entities/elements/elem_midside_project.h"
#include "entities/elements/elem_store.h"
#include "core/db/db_typed.h"
#include "geometry/curve_eval.h"
#include "geometry/surf_definition.h"
#include "geometry/topology.h"
#include "mesh/mesh_messages.h"
#include "mesh/mesh_ui_hooks.h"
#include "core/msg/message_ask.h"
#include "mesh/mesh_tet_abi.h"
#include "mesh/mesh_tet_crossing.h"
#include "mesh/mesh_tet_midside.h"
#include "mesh/mesh_tet_options.h"
#include "platform/lib/library.h"

namespace {

constexpr int32_t MSG_NO_LIBRARY = 10758, MSG_OLD_LIBRARY = 10827, MSG_TET_RUN_LOADING = 10760, MSG_ABORTED = 11081,
                  MSG_LOW_MEMORY = 11053, MSG_RESTART = 11052, MSG_BAD_NODE = 11082, MSG_FINISHING = 10713,
                  MSG_SAVING = 11077, MSG_BAD_COUNTS = 26300, MSG_BAD_TET_NODE = 26301, MSG_STORE_FAILED = 26302,
                  MSG_WRONG_VOLUME = 26304, MSG_FACES_CROSS = 26305, MSG_FACE_CROSSES_ITSELF = 26306, ASK_RETRY = 15147,
                  MSG_OPEN_ON_SURFACE = 26307, MSG_OPEN_ON_SURFACES = 26308, MSG_TRIANGLES_CROSS = 26309, ASK_MEMORY = 15148, TITLE_ALLOCATE = 22150,
                  LABEL_ALLOCATE = 22151;
constexpr double REQUIRED_VERSION = 7.1;
// Library node numbers stay below this, so six edge entries a tetrahedron and the node map fit.
constexpr int32_t MAX_LIBRARY_NODES = 100000000;
constexpr int32_t MAX_TETS = 300000000;
// Relative difference allowed between the tetrahedra's volume and the volume the shells enclose:
// the shell nodes are kept exactly and the inner ones cancel, so only rounding is left.
constexpr double VOLUME_TOLERANCE = 1e-6;

struct MesherLibrary {
    LibHandle handle = nullptr;
    TetVersionEntry version = nullptr;
    TetIoEntry io = nullptr;
    TetMeshEntry mesh = nullptr;
};
MesherLibrary g_tetmesh;
// The crossing triangles the library's last line named (node IDs), if it named any.
struct CrossingLine {
    bool seen = false;
    int32_t nodes[6] = {0, 0, 0, 0, 0, 0};
} g_crossing;
// The edge the library last named as not shared by exactly two triangles (node IDs), if any.
struct OpenEdgeLine {
    bool seen = false;
    int32_t nodes[2] = {0, 0};
} g_openEdge;
const char* g_fileName = TETMESH_LIBRARY_FILE;
char g_path[4096] = "";

void PrintLine(int32_t flags, int32_t, const char* format, ...)
{
    char text[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format ? format : "", args);  // longer lines are cut at 159
    va_end(args);
    Msg_PrintText(flags, 0, "%s", text);
    // The library names crossing triangles by their nodes: kept, so the run can name their faces.
    int32_t* n = g_crossing.nodes;
    if (std::sscanf(text, "Surface triangles of nodes %d, %d, %d and of nodes %d, %d, %d cross", &n[0], &n[1], &n[2],
                    &n[3], &n[4], &n[5]) == 6)
        g_crossing.seen = true;
    int32_t count = 0;
    if (std::sscanf(text, "Surface is not closed: the edge of nodes %d and %d belongs to %d triangles",
                    &g_openEdge.nodes[0], &g_openEdge.nodes[1], &count) == 3)
        g_openEdge.seen = true;
}

// The surface (0 none) of the shell element whose corners are the three nodes.
int32_t SurfaceOfTriangle(int32_t shell, const int32_t nodes[3])
{
    std::array<int32_t, 3> want = {nodes[0], nodes[1], nodes[2]};
    std::sort(want.begin(), want.end());
    for (int32_t id = IdList_Next(DBT_ID_BITS, shell, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, shell, id)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        std::array<int32_t, 3> has = {e.node[0], e.node[1], e.node[2]};
        std::sort(has.begin(), has.end());
        if (has == want) return e.attachTo;
    }
    return 0;
}

// Names the surfaces whose shell triangles have both nodes as corners: the faces whose meshes
// leave that edge open or meet there more than twice (the node IDs alone do not say which face
// to look at, and the face meshes may be gone when the run ends).
void PrintSurfacesAtEdge(int32_t shell, const int32_t nodes[2])
{
    std::vector<int32_t> surfaces;
    for (int32_t id = IdList_Next(DBT_ID_BITS, shell, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, shell, id)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e) || e.attachTo <= 0) continue;
        int found = 0;
        for (int k = 0; k < 3; k++) found += e.node[k] == nodes[0] || e.node[k] == nodes[1];
        if (found == 2) surfaces.push_back(e.attachTo);
    }
    std::sort(surfaces.begin(), surfaces.end());
    surfaces.erase(std::unique(surfaces.begin(), surfaces.end()), surfaces.end());
    if (surfaces.size() == 1) {
        Msg_Print(MSGF_ERROR, MSG_OPEN_ON_SURFACE, static_cast<long>(surfaces[0]));
        return;
    }
    if (surfaces.empty()) return;
    std::string list;
    for (size_t i = 0; i < surfaces.size(); i++)
        list += (i == 0 ? "" : i + 1 == surfaces.size() ? " and " : ", ") + std::to_string(surfaces[i]);
    Msg_Print(MSGF_ERROR, MSG_OPEN_ON_SURFACES, list.c_str());
}

// Names the surfaces whose meshes hold the two crossing triangles (corner node IDs, three each).
void PrintCrossingFaces(int32_t shell, const int32_t nodes[6])
{
    const int32_t a = SurfaceOfTriangle(shell, nodes), b = SurfaceOfTriangle(shell, nodes + 3);
    if (a > 0 && a == b) Msg_Print(MSGF_ERROR, MSG_FACE_CROSSES_ITSELF, static_cast<long>(a));
    else if (a > 0 && b > 0)
        Msg_Print(MSGF_ERROR, MSG_FACES_CROSS, static_cast<long>(std::min(a, b)), static_cast<long>(std::max(a, b)));
}

void PrintNumber(int32_t flags, int32_t number, ...)
{
    const char* format = MsgStr_Find(number);
    char text[160];
    va_list args;
    va_start(args, number);
    if (format) std::vsnprintf(text, sizeof text, format, args);
    else std::snprintf(text, sizeof text, "Message %d", number);
    va_end(args);
    Msg_PrintText(flags, 0, "%s", text);
}

void Unload()
{
    if (g_tetmesh.handle) Lib_Unload(g_tetmesh.handle);
    g_tetmesh = MesherLibrary{};
}

int32_t NextFreeId(int32_t type, int32_t from)
{
    return Db_NextIdStep(1, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, std::max(from, ID_MIN), 1);
}

int32_t FirstUnusedList(int32_t from) { return Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, from); }

bool DeleteRecord(int32_t type, int32_t id)
{
    int32_t key = id;
    return Db_Delete(type, key);
}

struct EdgeKey {
    int32_t lo, hi, tet;
    uint8_t local;
};

struct ShellEdge {
    int32_t lo, hi, surface;
    int32_t faces[2];  // the two triangles' surfaces where they differ
};

// Whether the node is linked to the curve or to one of its end points.
bool NodeOnCurve(int32_t curve, int32_t node)
{
    if (IdList_FindGeomLink(DBT_CURVE, curve, node, false, nullptr, nullptr) > 0) return true;
    int32_t a = 0, b = 0;
    if (!Curve_EndPoints(curve, &a, &b)) return false;
    for (int32_t p : {a, b})
        if (p > 0 && IdList_FindGeomLink(DBT_POINT, p, node, false, nullptr, nullptr) > 0) return true;
    return false;
}

std::vector<int32_t> CurvesOf(int32_t surface)
{
    std::vector<int32_t> out;
    int32_t flag = 0, n = 0, *list = nullptr;
    if (!Surf_GetCurves(surface, &flag, &n, &list)) return out;
    for (int32_t i = 0; i < n; i++)
        if (list[i] != 0) out.push_back(list[i] < 0 ? -list[i] : list[i]);
    Surf_FreeCurves(flag, list);
    std::sort(out.begin(), out.end());
    return out;
}

// The curve two surfaces share that holds both nodes of a shell edge between them (0 for none):
// the midside node of that edge lies on the curve, where both faces' lists reach it.
int32_t SharedCurve(int32_t surfaceA, int32_t surfaceB, int32_t nodeA, int32_t nodeB)
{
    const std::vector<int32_t> a = CurvesOf(surfaceA), b = CurvesOf(surfaceB);
    std::vector<int32_t> both;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
    for (int32_t c : both)
        if (NodeOnCurve(c, nodeA) && NodeOnCurve(c, nodeB)) return c;
    return 0;
}

// The surface of the shell edge between node IDs a < b, walking the sorted edges forward only.
const ShellEdge* FindShellEdge(size_t* cursor, const std::vector<ShellEdge>& edges, int32_t a, int32_t b)
{
    size_t& c = *cursor;
    while (c < edges.size() && edges[c].lo < a) c++;
    while (c < edges.size() && edges[c].lo == a && edges[c].hi < b) c++;
    if (c < edges.size() && edges[c].lo == a && edges[c].hi == b) return &edges[c];
    return nullptr;
}

constexpr int32_t EDGE_ENDS[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
// Records written in one sorted run.
constexpr int32_t STORE_RUN = 4096;

// Shared midside nodes: one sort of the six edge entries of every tetrahedron. Each node made and
// the number of tetrahedra sharing it go to `uses`, in ascending IDs. Written node IDs join
// `written`; links to make afterwards join `links` (surface, node) and, for the midside nodes on
// an edge between two faces, `curveLinks` (curve, node).
bool CreateMidsideNodes(const TetMeshOptions& o, const TetShellArrays& a, int32_t nodes, int32_t tets,
                        const std::vector<double>& coords, const int32_t* tetNodes, std::vector<int32_t>& midside,
                        std::vector<std::pair<int32_t, int32_t>>& uses, std::vector<int32_t>& written,
                        std::vector<std::pair<int32_t, int32_t>>& links,
                        std::vector<std::pair<int32_t, int32_t>>& curveLinks)
{
    Msg_Print(MSGF_HILITE, MSG_ADDING_MIDSIDE);
    if (o.midsideOnSurfaces) Msg_Print(MSGF_HILITE, MSG_MOVING_MIDSIDE);
    const int32_t n = a.nodeCount;
    std::vector<ShellEdge> shellEdges;
    if (a.shellEdges) {
        shellEdges.resize(static_cast<size_t>(a.triangleCount) * 3);
        for (size_t i = 0; i < shellEdges.size(); i++)
            shellEdges[i] = {a.shellEdges[3 * i], a.shellEdges[3 * i + 1], a.shellEdges[3 * i + 2], {0, 0}};
        std::sort(shellEdges.begin(), shellEdges.end(),
                  [](const ShellEdge& x, const ShellEdge& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; });
        // An edge keeps its surface only when both its triangles lie on that surface.
        for (size_t i = 0; i < shellEdges.size();) {
            const bool paired = i + 1 < shellEdges.size() && shellEdges[i].lo == shellEdges[i + 1].lo &&
                                shellEdges[i].hi == shellEdges[i + 1].hi;
            if (paired && shellEdges[i].surface == shellEdges[i + 1].surface) {
                i += 2;
                continue;
            }
            if (paired && shellEdges[i].surface > 0 && shellEdges[i + 1].surface > 0)
                for (size_t j : {i, i + 1}) {
                    shellEdges[j].faces[0] = shellEdges[i].surface;
                    shellEdges[j].faces[1] = shellEdges[i + 1].surface;
                }
            shellEdges[i].surface = 0;
            i++;
        }
    }
    // The edge entries by their lower node (one counting pass), then each node's few by the higher.
    std::vector<EdgeKey> keys(static_cast<size_t>(tets) * 6);
    {
        std::vector<size_t> start(static_cast<size_t>(nodes) + 2, 0);
        for (int32_t t = 0; t < tets; t++)
            for (int32_t e = 0; e < 6; e++)
                start[static_cast<size_t>(
                    std::min(tetNodes[4 * t + EDGE_ENDS[e][0]], tetNodes[4 * t + EDGE_ENDS[e][1]]))]++;
        for (size_t v = 1; v < start.size(); v++) start[v] += start[v - 1];
        for (int32_t t = tets - 1; t >= 0; t--)
            for (int32_t e = 5; e >= 0; e--) {
                const int32_t p = tetNodes[4 * t + EDGE_ENDS[e][0]], q = tetNodes[4 * t + EDGE_ENDS[e][1]];
                keys[--start[static_cast<size_t>(std::min(p, q))]] = {std::min(p, q), std::max(p, q), t,
                                                                     static_cast<uint8_t>(e)};
            }
        for (size_t v = 1; v + 1 < start.size(); v++)
            std::sort(keys.begin() + static_cast<std::ptrdiff_t>(start[v]),
                      keys.begin() + static_cast<std::ptrdiff_t>(start[v + 1]),
                      [](const EdgeKey& x, const EdgeKey& y) { return x.hi < y.hi; });
    }
    // The edges' midside points first (moved onto their faces where asked), one a distinct edge.
    std::vector<TetPoint> at, straight;
    std::vector<int32_t> edgeSurface, edgeCurve, edgeOf(static_cast<size_t>(tets) * 6, 0);
    size_t cursor = 0;
    // The boundary edges whose midside node goes onto a face or a curve: their ends (library
    // nodes) and the two faces of a curve's edge.
    struct Projected {
        size_t unique;
        int32_t lo, hi;
        int32_t faces[2];
    };
    std::vector<Projected> projected;
    for (size_t i = 0; i < keys.size(); i++) {
        const EdgeKey& k = keys[i];
        if (i == 0 || k.lo != keys[i - 1].lo || k.hi != keys[i - 1].hi) {
            double p[3];
            for (int d = 0; d < 3; d++)
                p[d] = 0.5 *
                       (coords[3 * static_cast<size_t>(k.lo - 1) + d] + coords[3 * static_cast<size_t>(k.hi - 1) + d]);
            straight.push_back({p[0], p[1], p[2]});
            int32_t surface = 0, curve = 0;
            if (k.lo <= n && k.hi <= n && !shellEdges.empty()) {
                const int32_t ida = a.nodeMap[k.lo - 1], idb = a.nodeMap[k.hi - 1];
                const ShellEdge* edge = FindShellEdge(&cursor, shellEdges, std::min(ida, idb), std::max(ida, idb));
                surface = edge != nullptr ? edge->surface : 0;
                if (edge != nullptr && surface == 0 && edge->faces[0] != 0)
                    curve = SharedCurve(edge->faces[0], edge->faces[1], ida, idb);
                if ((surface != 0 || curve != 0) && o.midsideOnSurfaces)
                    projected.push_back({at.size(), k.lo, k.hi, {edge->faces[0], edge->faces[1]}});
            }
            at.push_back({p[0], p[1], p[2]});
            edgeSurface.push_back(surface);
            edgeCurve.push_back(curve);
        }
        edgeOf[static_cast<size_t>(k.tet) * 6 + k.local] = static_cast<int32_t>(at.size()) - 1;
    }
    // Then each onto its geometry, face by face and curve by curve: the engine keeps the searches
    // of the few faces it was last asked about, which a walk in node order would make anew for
    // nearly every point of a face with many holes.
    std::stable_sort(projected.begin(), projected.end(), [&](const Projected& x, const Projected& y) {
        const int32_t sx = edgeSurface[x.unique], sy = edgeSurface[y.unique];
        if (sx != sy) return sx < sy;
        return edgeCurve[x.unique] < edgeCurve[y.unique];
    });
    // held[u]: unique edge u's midside node stopped short of its geometry by the limit.
    std::vector<uint8_t> held(at.size(), 0);
    // lengthOf[u]: the length of unique edge u whose midside node goes onto its geometry.
    std::vector<double> lengthOf(at.size(), 0.0);
    for (const Projected& e : projected) {
        const int32_t surface = edgeSurface[e.unique], curve = edgeCurve[e.unique];
        double* p = at[e.unique].data();
        // A midside node inside a face goes onto the face; one on an edge between two faces onto
        // the curve they share.
        const double* fa = &coords[3 * static_cast<size_t>(e.lo - 1)];
        const double* fb = &coords[3 * static_cast<size_t>(e.hi - 1)];
        const double length = std::hypot(fb[0] - fa[0], fb[1] - fa[1], fb[2] - fa[2]);
        lengthOf[e.unique] = length;
        double q[3] = {p[0], p[1], p[2]};
        Mesh_ProjectNodeOnSurface(fa, fb, q, surface != 0 ? DBT_SURFACE : DBT_CURVE, surface != 0 ? surface : curve, 0,
                                  0.0);
        // An edge's curve may be the engine's approximation of where its faces meet (an edge made
        // by splitting a closed face): the point goes on onto both faces in turn, which meet at
        // the edge itself, a little way off the curve. Passes that still move the point by more
        // than a thousandth of the edge's length at the last are sliding where the faces meet at
        // a tangent, and passes that end a hundredth of that length or more from the curve have
        // been drawn off it (on a small body the faces' feet are found only to the kit's absolute
        // tolerance, and can land on a vertex): the curve's own foot stands then.
        if (curve != 0) {
            const double onCurve[3] = {q[0], q[1], q[2]};
            double last = 0;
            for (int32_t pass = 0; pass < 3; pass++) {
                const double before[3] = {q[0], q[1], q[2]};
                for (int32_t f : e.faces)
                    if (f != 0) Mesh_ProjectNodeOnSurface(fa, fb, q, DBT_SURFACE, f, 0, 0.0);
                last = std::hypot(q[0] - before[0], q[1] - before[1], q[2] - before[2]);
                // A pass that leaves the point where it was: the faces hold it (an exact edge), and
                // the passes after would too.
                if (last <= 1e-12 * length) break;
            }
            const double off = std::hypot(q[0] - onCurve[0], q[1] - onCurve[1], q[2] - onCurve[2]);
            if (!(last <= 1e-3 * length) || !(off < 1e-2 * length))
                for (int d = 0; d < 3; d++) q[d] = onCurve[d];
        }
        // The limit holds every bend of the edge, into its elements (onto a concave face) as out
        // of them (onto a convex one), measured once from the chord.
        if (o.limitMidsideDistortion) {
            Mesh_LimitProjection(fa, fb, p, q, 1, o.maxMidsideAngle);
            if (std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]) > 1e-8 * length) held[e.unique] = 1;
        } else {
            for (int d = 0; d < 3; d++) p[d] = q[d];
        }
    }
    // A node moved onto a curved face can fold a thin tetrahedron at the shell inside out (its
    // Jacobian negative): such nodes go back towards their edges until every element is valid.
    const std::vector<TetPoint> placed = at;
    if (o.midsideOnSurfaces) Mesh_KeepTet10Valid(coords, tetNodes, tets, edgeOf, straight, &at);
    long limited = 0, pulled = 0;
    // A node pulled back only by a rounding's width (its chord already lies on the face, and the
    // projection moved it by no more) is still on its geometry: not counted as left short.
    for (size_t u = 0; u < at.size(); u++) {
        const double back = std::hypot(at[u][0] - placed[u][0], at[u][1] - placed[u][1], at[u][2] - placed[u][2]);
        if (back > 1e-9 * lengthOf[u]) pulled++;
        else if (held[u]) limited++;
    }
    if (limited > 0 || pulled > 0)
        Msg_PrintText(MSGF_NEWLINE, 0,
                      "Midside Nodes Left Short of Their Geometry: %ld (the distortion limit), %ld (to keep "
                      "elements valid)",
                      limited, pulled);
    NodeRecord tmpl;
    Ent_InitNewRecord(DBT_NODE, &tmpl);
    int32_t nextId = NextFreeId(DBT_NODE, Db_Header() ? Db_Header()->nextFreeId[DBT_NODE] : 1);
    std::vector<int32_t> ids(at.size(), 0);
    // The nodes go out in runs of ascending IDs, each page of a run found and journalled once.
    std::vector<NodeRecord> run;
    std::vector<int32_t> runIds;
    for (size_t first = 0; first < at.size(); first += STORE_RUN) {
        const size_t count = std::min(static_cast<size_t>(STORE_RUN), at.size() - first);
        run.assign(count, tmpl);
        runIds.clear();
        for (size_t u = first; u < first + count; u++) {
            nextId = NextFreeId(DBT_NODE, nextId);
            if (!Id_IsValid(nextId)) return false;
            NodeRecord& r = run[u - first];
            r.x = at[u][0];
            r.y = at[u][1];
            r.z = at[u][2];
            runIds.push_back(nextId);
            ids[u] = nextId++;
        }
        // What a failed run wrote is rolled back with the rest.
        written.insert(written.end(), runIds.begin(), runIds.end());
        if (!Db_WriteSorted(DBT_NODE, SET_MAIN, static_cast<int32_t>(count), runIds.data(), run.data(),
                            static_cast<int32_t>(sizeof(NodeRecord)), 0))
            return false;
    }
    for (size_t u = 0; u < at.size(); u++) {
        if (edgeSurface[u] != 0) links.push_back({edgeSurface[u], ids[u]});
        else if (edgeCurve[u] != 0) curveLinks.push_back({edgeCurve[u], ids[u]});
    }
    midside.assign(static_cast<size_t>(tets) * 6, 0);
    std::vector<int32_t> sharing(at.size(), 0);
    for (size_t i = 0; i < edgeOf.size(); i++) {
        midside[i] = ids[static_cast<size_t>(edgeOf[i])];
        sharing[static_cast<size_t>(edgeOf[i])]++;
    }
    uses.clear();
    for (size_t u = 0; u < at.size(); u++) uses.push_back({ids[u], sharing[u]});
    return true;
}

// Removes what a failed store wrote, so no half-filled shell remains.
void RollBack(const std::vector<int32_t>& nodes, const std::vector<int32_t>& elements)
{
    for (int32_t id : elements) DeleteRecord(DBT_ELEMENT, id);
    for (int32_t id : nodes) DeleteRecord(DBT_NODE, id);
}

double SignedVolume6(const std::vector<double>& x, int32_t a, int32_t b, int32_t c, int32_t d)
{
    const double* p = &x[3 * static_cast<size_t>(a - 1)];
    double u[3], v[3], w[3];
    for (int k = 0; k < 3; k++) {
        u[k] = x[3 * static_cast<size_t>(b - 1) + k] - p[k];
        v[k] = x[3 * static_cast<size_t>(c - 1) + k] - p[k];
        w[k] = x[3 * static_cast<size_t>(d - 1) + k] - p[k];
    }
    return u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) + u[2] * (v[0] * w[1] - v[1] * w[0]);
}

// Keeps the tetrahedra reached from the material side of the shell triangles without crossing
// one: a void inside the shell is filled by the mesher like any other closed space. The material
// side is the side the triangles' normals point away from once the whole shell encloses a
// positive volume. Leaves the list alone when no tetrahedron touches the shell.
void KeepMaterialSide(const TetShellArrays& a, const std::vector<double>& x, std::vector<int32_t>* tets)
{
    struct FaceKey {
        int32_t v[3];
        int32_t tet;
        int32_t apex;
    };
    const size_t count = tets->size() / 4;
    if (count == 0 || a.triangleCount == 0) return;
    double shellVolume = 0;
    for (int32_t i = 0; i < a.triangleCount; i++) {
        const int32_t* t = a.triangles + 3 * static_cast<size_t>(i);
        const double* p = &x[3 * static_cast<size_t>(t[0] - 1)];
        const double* q = &x[3 * static_cast<size_t>(t[1] - 1)];
        const double* r = &x[3 * static_cast<size_t>(t[2] - 1)];
        shellVolume += p[0] * (q[1] * r[2] - q[2] * r[1]) - p[1] * (q[0] * r[2] - q[2] * r[0]) +
                       p[2] * (q[0] * r[1] - q[1] * r[0]);
    }
    const double sense = shellVolume < 0 ? -1.0 : 1.0;
    std::vector<FaceKey> faces(count * 4);
    static constexpr int32_t F[4][4] = {{0, 1, 2, 3}, {0, 1, 3, 2}, {1, 2, 3, 0}, {0, 2, 3, 1}};
    for (size_t t = 0; t < count; t++)
        for (int f = 0; f < 4; f++) {
            FaceKey& k = faces[4 * t + f];
            for (int j = 0; j < 3; j++) k.v[j] = (*tets)[4 * t + F[f][j]];
            std::sort(k.v, k.v + 3);
            k.tet = static_cast<int32_t>(t);
            k.apex = (*tets)[4 * t + F[f][3]];
        }
    auto less = [](const FaceKey& p, const FaceKey& q) {
        return p.v[0] != q.v[0] ? p.v[0] < q.v[0] : p.v[1] != q.v[1] ? p.v[1] < q.v[1] : p.v[2] < q.v[2];
    };
    auto same = [](const FaceKey& p, const FaceKey& q) {
        return p.v[0] == q.v[0] && p.v[1] == q.v[1] && p.v[2] == q.v[2];
    };
    std::sort(faces.begin(), faces.end(), less);
    std::vector<uint8_t> reached(count, 0);
    std::vector<int32_t> stack;
    for (int32_t i = 0; i < a.triangleCount; i++) {
        const int32_t* t = a.triangles + 3 * static_cast<size_t>(i);
        FaceKey key{{t[0], t[1], t[2]}, 0, 0};
        std::sort(key.v, key.v + 3);
        for (auto it = std::lower_bound(faces.begin(), faces.end(), key, less); it != faces.end() && same(*it, key);
             ++it)
            if (sense * SignedVolume6(x, t[0], t[1], t[2], it->apex) < 0 && !reached[it->tet]) {
                reached[it->tet] = 1;
                stack.push_back(it->tet);
            }
    }
    if (stack.empty()) return;
    std::vector<std::array<int32_t, 3>> shell(static_cast<size_t>(a.triangleCount));
    for (int32_t i = 0; i < a.triangleCount; i++) {
        const int32_t* t = a.triangles + 3 * static_cast<size_t>(i);
        shell[i] = {t[0], t[1], t[2]};
        std::sort(shell[i].begin(), shell[i].end());
    }
    std::sort(shell.begin(), shell.end());
    // Neighbours across inner faces: consecutive equal keys of the sorted face list.
    std::vector<int32_t> across(count * 4, -1);
    for (size_t i = 0; i + 1 < faces.size(); i++) {
        if (!same(faces[i], faces[i + 1])) continue;
        const std::array<int32_t, 3> key{faces[i].v[0], faces[i].v[1], faces[i].v[2]};
        if (std::binary_search(shell.begin(), shell.end(), key)) continue;
        const int32_t p = faces[i].tet, q = faces[i + 1].tet;
        for (int f = 0; f < 4; f++) {
            if (across[4 * static_cast<size_t>(p) + f] < 0) {
                across[4 * static_cast<size_t>(p) + f] = q;
                break;
            }
        }
        for (int f = 0; f < 4; f++) {
            if (across[4 * static_cast<size_t>(q) + f] < 0) {
                across[4 * static_cast<size_t>(q) + f] = p;
                break;
            }
        }
    }
    while (!stack.empty()) {
        const int32_t t = stack.back();
        stack.pop_back();
        for (int f = 0; f < 4; f++) {
            const int32_t n = across[4 * static_cast<size_t>(t) + f];
            if (n >= 0 && !reached[n]) {
                reached[n] = 1;
                stack.push_back(n);
            }
        }
    }
    size_t kept = 0;
    for (size_t t = 0; t < count; t++)
        if (reached[t]) {
            for (int k = 0; k < 4; k++) (*tets)[4 * kept + k] = (*tets)[4 * t + k];
            kept++;
        }
    tets->resize(kept * 4);
}

// True when the shell's triangles hang together across shared edges as one surface: then it
// bounds no void and the mesher's tetrahedra are all material.
bool ShellIsOneSurface(const TetShellArrays& a)
{
    const int32_t n = a.triangleCount;
    if (n <= 0) return true;
    std::vector<int32_t> parent(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; i++) parent[i] = i;
    const auto root = [&](int32_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    std::vector<std::array<int32_t, 3>> edges;
    edges.reserve(static_cast<size_t>(n) * 3);
    for (int32_t i = 0; i < n; i++) {
        const int32_t* t = a.triangles + 3 * static_cast<size_t>(i);
        for (int k = 0; k < 3; k++)
            edges.push_back({std::min(t[k], t[(k + 1) % 3]), std::max(t[k], t[(k + 1) % 3]), i});
    }
    std::sort(edges.begin(), edges.end());
    int32_t groups = n;
    for (size_t i = 1; i < edges.size(); i++) {
        if (edges[i][0] != edges[i - 1][0] || edges[i][1] != edges[i - 1][1]) continue;
        const int32_t p = root(edges[i][2]), q = root(edges[i - 1][2]);
        if (p != q) {
            parent[p] = q;
            groups--;
        }
    }
    return groups == 1;
}

// Six times the volume the shell's triangles enclose, whatever way each triangle runs: the
// triangles are grouped into closed surfaces across shared edges and turned alike within each,
// each surface counts its own volume, and a surface inside an odd number of the others (a void,
// found by its winding number) counts against them. Returns -1 when an edge is not shared by
// exactly two triangles (no volume is enclosed then).
double EnclosedVolume6(const TetShellArrays& a, const std::vector<double>& x)
{
    const int32_t n = a.triangleCount;
    if (n <= 0) return 0;
    struct Edge {
        int32_t lo, hi, tri;
        uint8_t forward;
    };
    std::vector<Edge> edges;
    edges.reserve(static_cast<size_t>(n) * 3);
    for (int32_t i = 0; i < n; i++) {
        const int32_t* t = a.triangles + 3 * static_cast<size_t>(i);
        for (int k = 0; k < 3; k++) {
            const int32_t p = t[k], q = t[(k + 1) % 3];
            edges.push_back({std::min(p, q), std::max(p, q), i, static_cast<uint8_t>(p < q)});
        }
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& u, const Edge& v) { return u.lo != v.lo ? u.lo < v.lo : u.hi < v.hi; });
    // across[3 i + k]: the triangle over edge slot k of triangle i, negated plus one when both run
    // the same way along it.
    std::vector<int32_t> across(static_cast<size_t>(n) * 3, 0);
    std::vector<uint8_t> slot(static_cast<size_t>(n), 0);
    for (size_t i = 0; i < edges.size(); i += 2) {
        if (i + 1 >= edges.size() || edges[i + 1].lo != edges[i].lo || edges[i + 1].hi != edges[i].hi ||
            (i + 2 < edges.size() && edges[i + 2].lo == edges[i].lo && edges[i + 2].hi == edges[i].hi))
            return -1;
        const Edge &u = edges[i], &v = edges[i + 1];
        const int32_t link = u.forward != v.forward ? 1 : -1;
        across[3 * static_cast<size_t>(u.tri) + slot[u.tri]++] = link * (v.tri + 1);
        across[3 * static_cast<size_t>(v.tri) + slot[v.tri]++] = link * (u.tri + 1);
    }
    std::vector<int32_t> surface(static_cast<size_t>(n), -1);
    std::vector<uint8_t> flip(static_cast<size_t>(n), 0);
    std::vector<double> volume;
    std::vector<int32_t> stack;
    const auto P = [&](int32_t node) { return &x[3 * static_cast<size_t>(node - 1)]; };
    const auto Corner = [&](int32_t tri, int k) {
        const int32_t* t = a.triangles + 3 * static_cast<size_t>(tri);
        return flip[tri] && k > 0 ? t[3 - k] : t[k];
    };
    for (int32_t seed = 0; seed < n; seed++) {
        if (surface[seed] >= 0) continue;
        const int32_t id = static_cast<int32_t>(volume.size());
        surface[seed] = id;
        stack.push_back(seed);
        double v = 0;
        while (!stack.empty()) {
            const int32_t t = stack.back();
            stack.pop_back();
            const double *p = P(Corner(t, 0)), *q = P(Corner(t, 1)), *r = P(Corner(t, 2));
            v += p[0] * (q[1] * r[2] - q[2] * r[1]) - p[1] * (q[0] * r[2] - q[2] * r[0]) +
                 p[2] * (q[0] * r[1] - q[1] * r[0]);
            for (int k = 0; k < 3; k++) {
                const int32_t m = across[3 * static_cast<size_t>(t) + k];
                const int32_t o = std::abs(m) - 1;
                if (m == 0 || surface[o] >= 0) continue;
                surface[o] = id;
                flip[o] = m > 0 ? flip[t] : static_cast<uint8_t>(1 - flip[t]);
                stack.push_back(o);
            }
        }
        volume.push_back(v);
    }
    if (volume.size() == 1) return std::fabs(volume[0]);
    // Turned outward, then each surface's winding round a corner of every other.
    for (int32_t t = 0; t < n; t++)
        if (volume[surface[t]] < 0) flip[t] ^= 1;
    std::vector<int32_t> probe(volume.size(), 0);
    for (int32_t t = n - 1; t >= 0; t--) probe[surface[t]] = a.triangles[3 * static_cast<size_t>(t)];
    std::vector<int32_t> depth(volume.size(), 0);
    for (size_t c = 0; c < volume.size(); c++) {
        const double* p = P(probe[c]);
        std::vector<double> winding(volume.size(), 0);
        for (int32_t t = 0; t < n; t++) {
            if (static_cast<size_t>(surface[t]) == c) continue;
            double u[3], v[3], w[3];
            for (int d = 0; d < 3; d++) {
                u[d] = P(Corner(t, 0))[d] - p[d];
                v[d] = P(Corner(t, 1))[d] - p[d];
                w[d] = P(Corner(t, 2))[d] - p[d];
            }
            const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
            const double lv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            const double lw = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
            const double num = u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
                               u[2] * (v[0] * w[1] - v[1] * w[0]);
            const double den = lu * lv * lw + (u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) * lw +
                               (u[0] * w[0] + u[1] * w[1] + u[2] * w[2]) * lv +
                               (v[0] * w[0] + v[1] * w[1] + v[2] * w[2]) * lu;
            winding[surface[t]] += 2.0 * std::atan2(num, den) / (4.0 * M_PI);
        }
        for (size_t k = 0; k < volume.size(); k++)
            if (k != c && std::fabs(winding[k]) > 0.5) depth[c]++;
    }
    double total = 0;
    for (size_t c = 0; c < volume.size(); c++) total += (depth[c] % 2 == 0 ? 1 : -1) * std::fabs(volume[c]);
    return total;
}

void FreeAndNull(void** p)
{
    std::free(*p);
    *p = nullptr;
}

}  // namespace

void Mesh_SetTetMesherFileName(const char* fileName) { g_fileName = fileName ? fileName : TETMESH_LIBRARY_FILE; }

void Mesh_SetTetMesherPath(const char* absolutePath)
{
    std::snprintf(g_path, sizeof g_path, "%s", absolutePath ? absolutePath : "");
}

bool Mesh_LoadTetMesher()
{
    if (g_tetmesh.handle) return true;
    Msg_Print(MSGF_HILITE, MSG_TET_RUN_LOADING);
    char path[4096];
    // Only the program's own folder: a bare name would let the search path choose what runs.
    LibHandle lib = nullptr;
    if (g_path[0] != '\0') lib = Lib_Load(g_path);  // refuses a relative path
    else if (Lib_PathBesideProgram(g_fileName, path, sizeof path)) lib = Lib_Load(path);
    if (!lib) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_LIBRARY);
        return false;
    }
    g_tetmesh.handle = lib;
    LibEntry entries[3] = {nullptr, nullptr, nullptr};
    for (int32_t ordinal = 1; ordinal <= 3; ordinal++) {
        entries[ordinal - 1] = Lib_Entry(lib, ordinal);
        if (!entries[ordinal - 1]) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_MISSING_ENTRY, static_cast<long>(ordinal));
            Unload();
            return false;
        }
    }
    g_tetmesh.version = reinterpret_cast<TetVersionEntry>(entries[0]);
    g_tetmesh.io = reinterpret_cast<TetIoEntry>(entries[1]);
    g_tetmesh.mesh = reinterpret_cast<TetMeshEntry>(entries[2]);
    double version = 0;
    if (!g_tetmesh.version(&version)) {
        Unload();
        return false;
    }
    if (version < REQUIRED_VERSION - 1e-9) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_OLD_LIBRARY, version, REQUIRED_VERSION);
        Unload();
        return false;
    }
    return true;
}

void Mesh_FreeMesherLibraries() { Unload(); }

double Mesh_RoundCoordinate(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%20.6g", value);
    double out = value;
    const char* p = text;
    while (*p == ' ') p++;
    Fld_ParseReal(p, value, &out);
    return out;
}

void Mesh_FreeSurfaceTriangulation(TetShellArrays* a)
{
    FreeAndNull(reinterpret_cast<void**>(&a->xyz));
    FreeAndNull(reinterpret_cast<void**>(&a->exact));
    FreeAndNull(reinterpret_cast<void**>(&a->nodeMap));
    FreeAndNull(reinterpret_cast<void**>(&a->triangles));
    FreeAndNull(reinterpret_cast<void**>(&a->shellEdges));
    a->nodeCount = a->triangleCount = a->nodeCapacity = 0;
}

bool Mesh_BuildSurfaceTriangulation(uint8_t adjustPrecision, int32_t shell, uint8_t midsideNodes, TetShellArrays* out)
{
    *out = TetShellArrays{};
    std::vector<int32_t> elements, nodes;
    for (int32_t id = IdList_Next(DBT_ID_BITS, shell, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, shell, id)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        elements.push_back(id);
        const int32_t corners = e.topology == TOPO_TRIA3 || e.topology == TOPO_TRIA6   ? 3
                                : e.topology == TOPO_QUAD4 || e.topology == TOPO_QUAD8 ? 4
                                                                                       : 0;
        for (int32_t k = 0; k < corners; k++)
            if (e.node[k] != 0) nodes.push_back(e.node[k]);
    }
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    // Only nodes whose records read are in the shell's node list.
    std::vector<int32_t> present;
    std::vector<NodeRecord> records;
    present.reserve(nodes.size());
    for (int32_t id : nodes) {
        NodeRecord n;
        if (id > 0 && Db_Read(id, &n)) {
            present.push_back(id);
            records.push_back(n);
        }
    }
    if (present.size() < 3 || elements.empty()) return false;
    const size_t nn = present.size(), ne = elements.size();
    out->xyz = static_cast<float*>(std::malloc(nn * 3 * sizeof(float)));
    out->exact = static_cast<double*>(std::malloc(nn * 3 * sizeof(double)));
    out->nodeMap = static_cast<int32_t*>(std::malloc(nn * sizeof(int32_t)));
    out->triangles = static_cast<int32_t*>(std::malloc(ne * 3 * sizeof(int32_t)));
    if (midsideNodes) out->shellEdges = static_cast<int32_t*>(std::malloc(ne * 9 * sizeof(int32_t)));
    if (!out->xyz || !out->exact || !out->nodeMap || !out->triangles || (midsideNodes && !out->shellEdges)) {
        Mesh_FreeSurfaceTriangulation(out);
        return false;
    }
    out->nodeCount = out->nodeCapacity = static_cast<int32_t>(nn);
    for (size_t i = 0; i < nn; i++) {
        out->nodeMap[i] = present[i];
        const double c[3] = {records[i].x, records[i].y, records[i].z};
        for (int d = 0; d < 3; d++) {
            const double v = adjustPrecision ? Mesh_RoundCoordinate(c[d]) : c[d];
            out->exact[3 * i + d] = c[d];
            out->xyz[3 * i + d] = static_cast<float>(v);
        }
    }
    auto position = [&](int32_t id) -> int32_t {
        auto it = std::lower_bound(present.begin(), present.end(), id);
        return it != present.end() && *it == id ? static_cast<int32_t>(it - present.begin()) : -1;
    };
    int32_t count = 0;
    for (int32_t id : elements) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        const int32_t* c = e.node;
        if (c[0] <= 0 || c[1] <= 0 || c[2] <= 0) {
            Msg_Print(MSGF_ERROR, MSG_BAD_NODE, static_cast<long>(id));
            continue;
        }
        if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) {
            Msg_Print(MSGF_ERROR, MSG_REPEATED_NODE, static_cast<long>(id));
            continue;
        }
        const int32_t p[3] = {position(c[0]), position(c[1]), position(c[2])};
        if (p[0] < 0 || p[1] < 0 || p[2] < 0) {
            Msg_Print(MSGF_ERROR, MSG_BAD_NODE, static_cast<long>(id));
            continue;
        }
        for (int k = 0; k < 3; k++) out->triangles[3 * count + k] = p[k] + 1;
        if (midsideNodes)
            for (int k = 0; k < 3; k++) {
                const int32_t a = c[k], b = c[(k + 1) % 3];
                int32_t* s = out->shellEdges + 9 * count + 3 * k;
                s[0] = std::min(a, b);
                s[1] = std::max(a, b);
                s[2] = e.attachTo;
            }
        count++;
    }
    out->triangleCount = count;
    return true;
}

int32_t Mesh_CheckTetResult(int32_t expectedInput, int32_t inputNodes, int32_t nodes, int32_t tets,
                            const int32_t* tetNodes, bool print)
{
    if (inputNodes != expectedInput || nodes < inputNodes || nodes > MAX_LIBRARY_NODES || tets < 0 || tets > MAX_TETS ||
        (tets > 0 && !tetNodes)) {
        if (print)
            Msg_Print(MSGF_ERROR, MSG_BAD_COUNTS, static_cast<long>(nodes), static_cast<long>(inputNodes),
                      static_cast<long>(tets));
        return MSG_BAD_COUNTS;
    }
    for (int64_t i = 0; i < static_cast<int64_t>(tets) * 4; i++) {
        const int32_t v = tetNodes[i];
        if (v < 1 || v > nodes) {
            if (print)
                Msg_Print(MSGF_ERROR, MSG_BAD_TET_NODE, static_cast<long>(i / 4 + 1), static_cast<long>(v),
                          static_cast<long>(nodes));
            return MSG_BAD_TET_NODE;
        }
    }
    return 0;
}

void Mesh_StoreTetMesh(int32_t inputNodes, int32_t nodes, int32_t tets, const float* xyz, const int32_t* tetNodes,
                       int32_t, void* context)
{
    auto* ctx = static_cast<TetStoreContext*>(context);
    TetMeshOptions* o = Mesh_TetOptions();
    if (!ctx || !ctx->arrays || !o || ctx->stored) {
        if (ctx) ctx->failed = true;
        return;
    }
    ctx->stored = true;
    TetShellArrays& a = *ctx->arrays;
    if (Mesh_CheckTetResult(a.nodeCount, inputNodes, nodes, tets, tetNodes, true) != 0 || (nodes > 0 && !xyz)) {
        ctx->failed = true;
        return;
    }
    Msg_Print(MSGF_HILITE, MSG_FINISHING);
    // Corners in the order that gives each tetrahedron a positive volume.
    std::vector<int32_t> ordered(tetNodes, tetNodes + static_cast<size_t>(tets) * 4);
    tetNodes = ordered.data();
    // The node map grows to every library node; shell nodes keep their IDs and their records.
    int32_t* map =
        static_cast<int32_t*>(std::realloc(a.nodeMap, static_cast<size_t>(std::max(nodes, 1)) * sizeof(int32_t)));
    if (!map) {
        ctx->failed = true;
        return;
    }
    a.nodeMap = map;
    a.nodeCapacity = nodes;
    o->nodeMap = map;
    std::vector<int32_t> writtenNodes, writtenElements;
    std::vector<std::pair<int32_t, int32_t>> surfaceLinks, curveLinks;
    std::vector<double> coords(static_cast<size_t>(nodes) * 3);
    for (int32_t i = 0; i < a.nodeCount; i++)
        for (int d = 0; d < 3; d++) coords[3 * static_cast<size_t>(i) + d] = a.exact[3 * static_cast<size_t>(i) + d];
    for (int32_t i = a.nodeCount; i < nodes; i++)
        for (int d = 0; d < 3; d++) coords[3 * static_cast<size_t>(i) + d] = xyz[3 * static_cast<size_t>(i) + d];
    for (int32_t t = 0; t < tets; t++) {
        int32_t* c = ordered.data() + 4 * static_cast<size_t>(t);
        if (SignedVolume6(coords, c[0], c[1], c[2], c[3]) < 0) std::swap(c[1], c[2]);
    }
    // Only the material the shell encloses: tetrahedra filling a void are left out.
    if (!ShellIsOneSurface(a)) KeepMaterialSide(a, coords, &ordered);
    tets = static_cast<int32_t>(ordered.size() / 4);
    tetNodes = ordered.data();
    // The tetrahedra fill what the shells enclose, no more (overlapping tetrahedra, a filled void)
    // and no less (a lost region): anything else is refused before a record is written.
    const double enclosed = EnclosedVolume6(a, coords);
    double filled = 0;
    for (int32_t t = 0; t < tets; t++)
        filled += SignedVolume6(coords, tetNodes[4 * t], tetNodes[4 * t + 1], tetNodes[4 * t + 2], tetNodes[4 * t + 3]);
    if (enclosed >= 0 && std::fabs(filled - enclosed) > VOLUME_TOLERANCE * enclosed) {
        Msg_Print(MSGF_ERROR, MSG_WRONG_VOLUME, filled / 6.0, enclosed / 6.0);
        ctx->failed = true;
        return;
    }
    ctx->volume = filled / 6.0;
    std::vector<uint8_t> used(static_cast<size_t>(nodes), 0);
    for (int32_t v : ordered) used[v - 1] = 1;
    NodeRecord tmpl;
    Ent_InitNewRecord(DBT_NODE, &tmpl);
    const ModelHeader* h = Db_Header();
    int32_t nextId = NextFreeId(DBT_NODE, h ? h->nextFreeId[DBT_NODE] : 1);
    bool ok = true;
    // The new inner nodes go out in sorted runs as the elements do.
    {
        std::vector<NodeRecord> run;
        std::vector<int32_t> runIds;
        auto flush = [&]() {
            writtenNodes.insert(writtenNodes.end(), runIds.begin(), runIds.end());
            ok = ok && (runIds.empty() || Db_WriteSorted(DBT_NODE, SET_MAIN, static_cast<int32_t>(runIds.size()),
                                                         runIds.data(), run.data(),
                                                         static_cast<int32_t>(sizeof(NodeRecord)), 0));
            run.clear();
            runIds.clear();
        };
        for (int32_t i = a.nodeCount; ok && i < nodes; i++) {
            map[i] = 0;
            if (!used[i]) continue;
            nextId = NextFreeId(DBT_NODE, nextId);
            if (!Id_IsValid(nextId)) {
                ok = false;
                break;
            }
            tmpl.x = coords[3 * static_cast<size_t>(i)];
            tmpl.y = coords[3 * static_cast<size_t>(i) + 1];
            tmpl.z = coords[3 * static_cast<size_t>(i) + 2];
            run.push_back(tmpl);
            runIds.push_back(nextId);
            map[i] = nextId++;
            if (static_cast<int32_t>(runIds.size()) == STORE_RUN) flush();
        }
        flush();
    }
    const size_t interiorCount = writtenNodes.size();
    std::vector<int32_t> midside;
    std::vector<std::pair<int32_t, int32_t>> midsideUses;
    if (ok && o->midsideNodes)
        ok = CreateMidsideNodes(*o, a, nodes, tets, coords, tetNodes, midside, midsideUses, writtenNodes, surfaceLinks,
                                curveLinks);
    if (ok) Msg_Print(MSGF_HILITE, MSG_SAVING);
    if (ok && o->newElementList == 0) {
        o->newElementList = FirstUnusedList(1);
        IdList_Reserve(DBT_ID_BITS, o->newElementList);
    }
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.property = h ? h->activeId[DBT_PROPERTY] : 0;
    e.elemType = o->midsideNodes ? ELEM_SOLID_PARABOLIC : ELEM_SOLID;
    e.topology = o->midsideNodes ? TOPO_TETRA10 : TOPO_TETRA4;
    e.formulation = Elem_DefaultFormulation(e.elemType);
    e.attachTo = o->solid;
    std::memset(e.node, 0, sizeof e.node);
    std::vector<int32_t> uses(static_cast<size_t>(nodes), 0);
    int32_t elemId = NextFreeId(DBT_ELEMENT, h ? h->nextFreeId[DBT_ELEMENT] : 1);
    static constexpr int32_t CORNER_SLOT[4] = {0, 1, 2, 4};
    static constexpr int32_t MID_SLOT[6] = {8, 9, 10, 12, 13, 14};
    // The elements go out in runs of ascending IDs, each page of a run found and journalled once.
    std::vector<ElementRecord> run;
    std::vector<int32_t> runIds;
    for (int32_t first = 0; ok && first < tets; first += STORE_RUN) {
        const int32_t count = std::min(STORE_RUN, tets - first);
        run.assign(static_cast<size_t>(count), e);
        runIds.clear();
        for (int32_t t = first; ok && t < first + count; t++) {
            ElementRecord& r = run[static_cast<size_t>(t - first)];
            for (int k = 0; k < 4; k++) {
                const int32_t lib = tetNodes[4 * t + k];
                r.node[CORNER_SLOT[k]] = map[lib - 1];
                uses[lib - 1]++;
            }
            if (o->midsideNodes)
                for (int k = 0; k < 6; k++) r.node[MID_SLOT[k]] = midside[static_cast<size_t>(t) * 6 + k];
            elemId = NextFreeId(DBT_ELEMENT, elemId);
            ok = Id_IsValid(elemId);
            if (ok) runIds.push_back(elemId++);
        }
        // What a failed run wrote is rolled back with the rest.
        writtenElements.insert(writtenElements.end(), runIds.begin(), runIds.end());
        ok = ok && Db_WriteSorted(DBT_ELEMENT, SET_MAIN, count, runIds.data(), run.data(),
                                  static_cast<int32_t>(sizeof(ElementRecord)), 0);
    }
    if (!ok) {
        // A failed write leaves nothing of this shell: earlier shells stay as they were.
        RollBack(writtenNodes, writtenElements);
        Msg_Print(MSGF_ERROR, MSG_STORE_FAILED);
        ctx->failed = true;
        return;
    }
    for (int32_t id : writtenElements) IdList_Add(DBT_ID_BITS, o->newElementList, id);
    if (o->solid != 0)
        for (size_t i = 0; i < interiorCount; i++) IdList_AddGeomLink(DBT_SOLID_VOLUME, o->solid, writtenNodes[i]);
    for (auto& [surface, node] : surfaceLinks) IdList_AddGeomLink(DBT_SURFACE, surface, node);
    for (auto& [curve, node] : curveLinks) IdList_AddGeomLink(DBT_CURVE, curve, node);
    if (o->solid != 0) {
        // The midside nodes tied to no face or curve belong to the solid.
        std::vector<int32_t> onGeometry;
        onGeometry.reserve(surfaceLinks.size() + curveLinks.size());
        for (auto& l : surfaceLinks) onGeometry.push_back(l.second);
        for (auto& l : curveLinks) onGeometry.push_back(l.second);
        std::sort(onGeometry.begin(), onGeometry.end());
        for (size_t i = interiorCount; i < writtenNodes.size(); i++)
            if (!std::binary_search(onGeometry.begin(), onGeometry.end(), writtenNodes[i]))
                IdList_AddGeomLink(DBT_SOLID_VOLUME, o->solid, writtenNodes[i]);
    }
    // Reference counts once per property and once per node.
    if (e.property != 0 && !writtenElements.empty())
        Db_AdjustRefCounts(DBT_PROPERTY, SET_MAIN, e.property, e.property, 1, DBT_ELEMENT,
                           static_cast<int32_t>(writtenElements.size()));
    for (int32_t i = 0; i < nodes; i++)
        if (uses[i] > 0) Db_AdjustRefCounts(DBT_NODE, SET_MAIN, map[i], map[i], 1, DBT_ELEMENT, uses[i]);
    for (const auto& [id, count] : midsideUses) Db_AdjustRefCounts(DBT_NODE, SET_MAIN, id, id, 1, DBT_ELEMENT, count);
}

double Mesh_EnclosedVolume(int32_t list)
{
    TetShellArrays a;
    if (!Mesh_BuildSurfaceTriangulation(0, list, 0, &a)) return -1;
    const std::vector<double> x(a.exact, a.exact + 3 * static_cast<size_t>(a.nodeCount));
    const double v = EnclosedVolume6(a, x);
    Mesh_FreeSurfaceTriangulation(&a);
    return v < 0 ? -1 : v / 6.0;
}

bool Mesh_ShellsCross(int32_t list)
{
    const TetMeshOptions* o = Mesh_TetOptions();
    TetShellArrays a;
    if (!Mesh_BuildSurfaceTriangulation(o ? o->adjustNodalPrecision : 0, list, 0, &a)) return false;
    int32_t i = 0, j = 0;
    const bool cross = Mesh_FindCrossingTriangles(a.xyz, a.nodeCount, a.triangles, a.triangleCount, &i, &j);
    if (cross) {
        int32_t nodes[6];
        for (int k = 0; k < 3; k++) {
            nodes[k] = a.nodeMap[a.triangles[3 * static_cast<size_t>(i) + k] - 1];
            nodes[3 + k] = a.nodeMap[a.triangles[3 * static_cast<size_t>(j) + k] - 1];
        }
        Msg_Print(MSGF_ERROR, MSG_TRIANGLES_CROSS, static_cast<long>(nodes[0]), static_cast<long>(nodes[1]),
                  static_cast<long>(nodes[2]), static_cast<long>(nodes[3]), static_cast<long>(nodes[4]),
                  static_cast<long>(nodes[5]));
        PrintCrossingFaces(list, nodes);
    }
    Mesh_FreeSurfaceTriangulation(&a);
    return cross;
}

bool Mesh_RunTetMesher(HWND window, int32_t shell, int32_t* newElementList, double* volume)
{
    TetMeshOptions* o = Mesh_TetOptions();
    if (!o || !Mesh_LoadTetMesher()) return false;
    g_tetmesh.io(PrintLine, PrintNumber, Mesh_StoreTetMesh, Mesh_MesherProgressCallback, Mesh_MesherMemoryCallback);
    g_crossing = CrossingLine{};
    g_openEdge = OpenEdgeLine{};
    TetShellArrays arrays;
    if (!Mesh_BuildSurfaceTriangulation(o->adjustNodalPrecision, shell, o->midsideNodes, &arrays)) {
        Msg_Print(MSGF_ERROR, MSG_TET_FAILED);
        return false;
    }
    o->nodeMap = arrays.nodeMap;
    bool ok = false;
    int32_t restart = 0;
    for (;;) {
        TetStoreContext ctx;
        ctx.arrays = &arrays;
        const int32_t r =
            g_tetmesh.mesh(arrays.nodeCount, arrays.xyz, arrays.triangleCount, arrays.triangles, arrays.nodeMap, &ctx,
                           o->maxElements, o->libraryOption, o->growthRatio, o->detailedStatus, restart);
        o->nodeMap = arrays.nodeMap;
        const bool stored = ctx.stored && !ctx.failed;
        if (stored && volume) *volume = ctx.volume;
        if (r == TETMESH_RESULT_DONE) {
            ok = stored;
        } else if (r == TETMESH_RESULT_LOW_MEMORY) {
            Msg_Print(MSGF_ERROR, MSG_LOW_MEMORY);
            ok = stored;
        } else if (r == TETMESH_RESULT_ABORTED) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ABORTED);
        } else if (r == TETMESH_RESULT_NO_MEMORY && !ctx.stored) {
            if (o->maxElements != 0) {
                if (Msg_Ask(MB_YESNO, ASK_RETRY) == 1) {
                    int32_t value = o->maxElements > 99999999 / 2 ? 99999999 : o->maxElements * 2;
                    if (MeshUi_EnterIntInRange(window, o->maxElements, 99999999, TITLE_ALLOCATE, LABEL_ALLOCATE,
                                               &value)) {
                        o->maxElements = value;
                        continue;
                    }
                }
            } else if (restart < 2) {
                restart++;
                Msg_Print(MSGF_ERROR, MSG_RESTART, static_cast<long>(restart));
                continue;
            }
        }
        // The library's own lines said why; this one marks the run as failed.
        if (r == TETMESH_RESULT_FAILED && g_crossing.seen) PrintCrossingFaces(shell, g_crossing.nodes);
        if (r == TETMESH_RESULT_FAILED && g_openEdge.seen) PrintSurfacesAtEdge(shell, g_openEdge.nodes);
        if (r == TETMESH_RESULT_FAILED || r == TETMESH_RESULT_NO_MEMORY ||
            ((r == TETMESH_RESULT_DONE || r == TETMESH_RESULT_LOW_MEMORY) && !ok))
            Msg_Print(MSGF_ERROR, MSG_TET_FAILED);
        break;
    }
    if (newElementList) *newElementList = o->newElementList;
    Mesh_FreeSurfaceTriangulation(&arrays);
    o->nodeMap = nullptr;
    return ok;
}

void Mesh_LimitProjection(const double a[3], const double b[3], double p[3], const double q[3], uint8_t limit,
                          double limitAngle)
{
    Elem_LimitMidsideMove(a, b, p, q, limit != 0, limitAngle);
}

void Mesh_ProjectNodeOnSurface(const double a[3], const double b[3], double p[3], int32_t geometryType,
                               int32_t geometryId, uint8_t limit, double limitAngle)
{
    Elem_ProjectMidsideNode(a, b, p, geometryType, geometryId, limit != 0, limitAngle);
}

void Mesh_MesherProgressCallback(int32_t value)
{
    if (value == -1) Status_ShowProgress(false, 0);
    else if (value == 0) Status_ShowProgress(true, 4);
    else Status_UpdateProgress(value);
}

void Mesh_MesherMemoryCheck(int32_t* words, int64_t available)
{
    if (!words || *words <= 0) return;
    const int64_t wanted = static_cast<int64_t>(*words) * 4;
    if (available >= wanted) return;
    if (Msg_Ask(MB_YESNO, ASK_MEMORY, static_cast<long>(wanted / 1000000), static_cast<long>(available / 1000000)) == 1)
        *words = static_cast<int32_t>(std::min<int64_t>(available / 4, INT32_MAX));
}

void Mesh_MesherMemoryCallback(int32_t* words)
{
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return;
    const int64_t unit = info.mem_unit ? info.mem_unit : 1;
    const int64_t half = static_cast<int64_t>(info.totalram) * unit / 2;
    const int64_t avail = static_cast<int64_t>(info.freeram + info.bufferram + info.freeswap) * unit;
    Mesh_MesherMemoryCheck(words, std::min(half, avail));
}
