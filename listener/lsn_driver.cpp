// The listener's adapter: begin handlers that create part-model entities from records, end handlers
// that close them, and the build at </ExportPkg>.
#include "listener/lsn_driver.h"

#include <cstdio>
#include <fstream>

#include "listener/lsn_body_builder.h"
#include "listener/reader/client_reader.h"
#include "listener/reader/rql_event.h"
#include "listener/reader/rql_reader.h"
#include "listener/records/record_defs.h"

// The classes the adapter hands to its base; each is a begin number that begin() switches on,
// except 2025, which has no case there and opens nothing. A new class needs an entry here, a case
// in begin() and one in the handler that begin() calls.
const int LSN_CLASSES[LSN_CLASS_COUNT] = {3601, 3101, 2901, 2001, 2003, 2005, 2007, 3321, 2043,
                                          2009, 2011, 3319, 2013, 2015, 2017, 2037, 2039, 2041,
                                          2027, 2029, 2031, 2033, 2035, 2019, 2021, 2023, 2025};
const char* const LSN_PROGRAM_NAME = "TARKO RQL Listener V8.0.1";

namespace {

constexpr int ANSWER_TAKE = 0;
constexpr int ANSWER_REFUSE = 1;

// Gives the entity its own numbers, so these arrays don't point back into the record once the
// handler returns. A null array or a count of 0 or less gives an empty vector.
std::vector<double> Copy(const double* p, int n)
{
    return p != nullptr && n > 0 ? std::vector<double>(p, p + n) : std::vector<double>();
}

// Serves both the 3D curve of an edge and the 2D curve of an edge use; the caller has checked the
// dimension, which isn't kept here.
std::unique_ptr<lsn_NurbsCurve> MakeCurve(const csr_RqlRecord* r)
{
    auto c = std::make_unique<lsn_NurbsCurve>();
    c->kept9 = r->intAt(8);
    c->vertexDim = r->intAt(RQL_NRCURV_VERTEXDIM);
    c->rational = r->intAt(RQL_NRCURV_RATIONAL);
    c->vertexCount = r->intAt(RQL_NRCURV_VERTEXCOUNT);
    c->degree = r->intAt(RQL_NRCURV_DEGREE);
    c->knotCount = r->intAt(RQL_NRCURV_KNOTCOUNT);
    c->knots = Copy(r->doublesAt(RQL_NRCURV_KNOTS), r->countAt(RQL_NRCURV_KNOTS));
    c->kept7 = r->intAt(6);
    c->kept6 = r->intAt(5);
    c->vertices = Copy(r->doublesAt(RQL_NRCURV_VERTICES), r->countAt(RQL_NRCURV_VERTICES));
    return c;
}

std::unique_ptr<lsn_NurbsSurface> MakeSurface(const csr_RqlRecord* r)
{
    auto s = std::make_unique<lsn_NurbsSurface>();
    s->kept5 = r->intAt(4);
    s->vertexDim = r->intAt(RQL_NRSURF_VERTEXDIM);
    s->rational = r->intAt(RQL_NRSURF_RATIONAL) == 1;
    s->uVertexCount = r->intAt(RQL_NRSURF_UVERTEXCOUNT);
    s->uDegree = r->intAt(RQL_NRSURF_UDEGREE);
    s->uKnotCount = r->intAt(RQL_NRSURF_UKNOTCOUNT);
    s->uKnots = Copy(r->doublesAt(RQL_NRSURF_UKNOTS), r->countAt(RQL_NRSURF_UKNOTS));
    s->kept10 = r->intAt(9) == 1;
    s->kept9 = r->intAt(8) == 1;
    s->vVertexCount = r->intAt(RQL_NRSURF_VVERTEXCOUNT);
    s->vDegree = r->intAt(RQL_NRSURF_VDEGREE);
    s->vKnotCount = r->intAt(RQL_NRSURF_VKNOTCOUNT);
    s->vKnots = Copy(r->doublesAt(RQL_NRSURF_VKNOTS), r->countAt(RQL_NRSURF_VKNOTS));
    s->kept18 = r->intAt(18) == 1;
    s->kept17 = r->intAt(17) == 1;
    s->vertices = Copy(r->doublesAt(RQL_NRSURF_VERTICES), r->countAt(RQL_NRSURF_VERTICES));
    return s;
}

template <class T> std::unique_ptr<lsn_CountedList<T>> MakeList(int capacity)
{
    auto l = std::make_unique<lsn_CountedList<T>>();
    // The capacity is what the caller announces, so a negative number is brought up to 0; the
    // entities themselves come through add().
    l->capacity = capacity > 0 ? capacity : 0;
    return l;
}

}  // namespace

// runBuild() divides the stream's length factor by scale, so it must not be 0.
lsn_ModelAdapter::lsn_ModelAdapter(lsn_BodyBuilder* builder, int trimmed, double scale, const int* classes, int count)
    : csr_v801_RqlAdapter(0, 0, 0, 1, 1, classes, count), m_builder(builder), m_trimmed(trimmed), m_scale(scale)
{}

lsn_ModelAdapter::~lsn_ModelAdapter() = default;

// Makes the entity the innermost open one. m_open doesn't own it, since the model tree under
// m_root does, and the kind is the only record of the pointer's type: a handler must test inside()
// for the right kind before it casts top().
int lsn_ModelAdapter::push(Kind kind, void* entity)
{
    m_open.push_back({kind, entity});
    return ANSWER_TAKE;
}

// The package, its part, node leaf and representation, and the representation's geometry and topology.
int lsn_ModelAdapter::beginStructure(int callback, const csr_RqlRecord* r)
{
    switch (callback) {
    case 3601: {
        const int version = r->intAt(2);
        // One export package a stream: a second one, nested or not, is refused.
        if (m_root || !m_open.empty() || (version != 14 && version != 15)) return ANSWER_REFUSE;
        m_root = std::make_unique<lsn_Export>();
        m_root->version = version;
        m_root->lengthFactor = r->doubleAt(18);
        return push(K_EXPORT, m_root.get());
    }
    case 3101:
        if (!inside(K_EXPORT)) return ANSWER_REFUSE;
        // The first part stays and a second is refused without being pushed. A node leaf below it
        // would then meet the export package as the innermost entity, fail its own inside() test
        // and be refused as well.
        if (m_root->part) {
            std::fprintf(Rql_Out(), "Part package not built: the export package builds its first part only\n");
            return ANSWER_REFUSE;
        }
        m_root->part = std::make_unique<lsn_Part>();
        return push(K_PART, m_root->part.get());
    case 2901: {
        auto* part = inside(K_PART) ? static_cast<lsn_Part*>(top()) : nullptr;
        // Only the first node leaf of kind 2 in the part is taken; a leaf of another kind leaves
        // the place free for a later one.
        if (part == nullptr || part->nodeLeaf || r->intAt(0) != 2) return ANSWER_REFUSE;
        part->nodeLeaf = std::make_unique<lsn_NodeLeaf>();
        part->nodeLeaf->nodeKind = 2;
        return push(K_NODELEAF, part->nodeLeaf.get());
    }
    case 2001: {
        auto* leaf = inside(K_NODELEAF) ? static_cast<lsn_NodeLeaf*>(top()) : nullptr;
        if (leaf == nullptr || leaf->rep) return ANSWER_REFUSE;
        leaf->rep = std::make_unique<lsn_PartRep>();
        // A shortcut to the open representation for the ID lookups in the geometry and topology
        // handlers. Those handlers pass their inside() tests only below K_REP, so m_rep is set
        // whenever they use it.
        m_rep = leaf->rep.get();
        return push(K_REP, m_rep);
    }
    case 2003:
        if (!inside(K_REP)) return ANSWER_REFUSE;
        m_rep->geometry = std::make_unique<lsn_Geometry>();
        return push(K_GEOM, m_rep->geometry.get());
    case 2017:
        if (!inside(K_REP)) return ANSWER_REFUSE;
        m_rep->topology = std::make_unique<lsn_Topology>();
        return push(K_TOPO, m_rep->topology.get());
    default: return ANSWER_TAKE;
    }
}

// The geometry's lists: faces and their surfaces, vertices, edges and their curves, edge uses.
int lsn_ModelAdapter::beginGeometry(int callback, const csr_RqlRecord* r)
{
    switch (callback) {
    case 2005: {
        if (!inside(K_GEOM)) return ANSWER_REFUSE;
        auto* g = static_cast<lsn_Geometry*>(top());
        g->faces = MakeList<lsn_Face>(r->intAt(0));
        return push(K_FACES, g->faces.get());
    }
    case 2007: {
        if (!inside(K_FACES)) return ANSWER_REFUSE;
        lsn_Face* f = static_cast<lsn_CountedList<lsn_Face>*>(top())->add();
        f->id = r->intAt(0);
        return push(K_FACE, f);
    }
    case 3321: {
        if (!inside(K_FACE) || r->intAt(RQL_NRSURF_DIMENSION) != 3) return ANSWER_REFUSE;
        auto* f = static_cast<lsn_Face*>(top());
        f->surface = MakeSurface(r);
        return push(K_SURF, f->surface.get());
    }
    case 2043: {
        if (!inside(K_GEOM)) return ANSWER_REFUSE;
        auto* g = static_cast<lsn_Geometry*>(top());
        // The vertices come as the elements of one record and have no begin handler of their own.
        // A null element is skipped, so the list can hold fewer than n.
        const int n = r->elementCount(0);
        g->vertices = MakeList<lsn_Vertex>(n);
        for (int k = 0; k < n; ++k) {
            const csr_RqlRecord* e = r->elementAt(0, k);
            if (e == nullptr) continue;
            lsn_Vertex* v = g->vertices->add();
            v->id = e->intAt(0);
            for (int i = 0; i < 3; ++i) v->point[i] = e->doubleAt(1 + i);
        }
        return push(K_VERTICES, g->vertices.get());
    }
    case 2009: {
        if (!inside(K_GEOM)) return ANSWER_REFUSE;
        auto* g = static_cast<lsn_Geometry*>(top());
        g->edges = MakeList<lsn_Edge>(r->intAt(0));
        return push(K_EDGES, g->edges.get());
    }
    case 2011: {
        if (!inside(K_EDGES)) return ANSWER_REFUSE;
        lsn_Edge* e = static_cast<lsn_CountedList<lsn_Edge>*>(top())->add();
        e->id = r->intAt(0);
        for (int i = 0; i < 2; ++i) {
            e->vertexId[i] = r->intAt(1 + i);
            // The lookup runs as the edge arrives, so it can find only vertices read before it:
            // the stream must give the vertex list ahead of the edges.
            e->vertex[i] = m_rep->findVertex(e->vertexId[i]);
        }
        return push(K_EDGE, e);
    }
    case 3319: {
        // One class carries two things, told apart by the dimension and the open entity: 3 under
        // an edge is its curve in space, 2 under an edge use is its trimming curve in a surface's
        // parameters. A 2D curve under an edge is refused.
        const int dim = r->intAt(RQL_NRCURV_DIMENSION);
        if (dim == 3 && inside(K_EDGE)) {
            auto* e = static_cast<lsn_Edge*>(top());
            e->curve = MakeCurve(r);
            return push(K_CURVE, e->curve.get());
        }
        if (dim == 2 && inside(K_EDGEUSE)) {
            auto* u = static_cast<lsn_EdgeUse*>(top());
            u->curve = MakeCurve(r);
            return push(K_PCURVE, u->curve.get());
        }
        return ANSWER_REFUSE;
    }
    case 2013: {
        if (!inside(K_GEOM)) return ANSWER_REFUSE;
        auto* g = static_cast<lsn_Geometry*>(top());
        g->edgeUses = MakeList<lsn_EdgeUse>(r->intAt(0));
        return push(K_EDGEUSES, g->edgeUses.get());
    }
    case 2015: {
        if (!inside(K_EDGEUSES)) return ANSWER_REFUSE;
        lsn_EdgeUse* u = static_cast<lsn_CountedList<lsn_EdgeUse>*>(top())->add();
        u->id = r->intAt(0);
        u->kept2 = r->intAt(1);
        return push(K_EDGEUSE, u);
    }
    default: return ANSWER_TAKE;
    }
}

// The topology's lists: user edges, user faces with their faces, loops and edge uses, regions and shells.
int lsn_ModelAdapter::beginTopology(int callback, const csr_RqlRecord* r)
{
    switch (callback) {
    case 2037: {
        if (!inside(K_TOPO)) return ANSWER_REFUSE;
        auto* t = static_cast<lsn_Topology*>(top());
        t->userEdges = MakeList<lsn_UserEdge>(r->intAt(0));
        return push(K_UEDGES, t->userEdges.get());
    }
    case 2039: {
        if (!inside(K_UEDGES)) return ANSWER_REFUSE;
        lsn_UserEdge* u = static_cast<lsn_CountedList<lsn_UserEdge>*>(top())->add();
        u->id = r->intAt(0);
        return push(K_UEDGE, u);
    }
    case 2041: {
        if (!inside(K_UEDGE)) return ANSWER_REFUSE;
        auto* u = static_cast<lsn_UserEdge*>(top());
        // Each reference is allocated on its own, so the pointer pushed on m_open stays valid when
        // refs grows. The loops, regions and shells below rely on the same.
        u->refs.push_back(std::make_unique<lsn_EdgeRef>());
        u->refs.back()->edgeId = r->intAt(0);
        // Topology names geometry by ID and is resolved at once, so the geometry must come before
        // the topology in the stream.
        u->refs.back()->edge = m_rep->findEdge(r->intAt(0));
        return push(K_EDGEREF, u->refs.back().get());
    }
    case 2027: {
        if (!inside(K_TOPO)) return ANSWER_REFUSE;
        auto* t = static_cast<lsn_Topology*>(top());
        t->userFaces = MakeList<lsn_UserFace>(r->intAt(0));
        return push(K_UFACES, t->userFaces.get());
    }
    case 2029: {
        if (!inside(K_UFACES)) return ANSWER_REFUSE;
        lsn_UserFace* u = static_cast<lsn_CountedList<lsn_UserFace>*>(top())->add();
        u->id = r->intAt(0);
        return push(K_UFACE, u);
    }
    case 2031: {
        if (!inside(K_UFACE)) return ANSWER_REFUSE;
        auto* u = static_cast<lsn_UserFace*>(top());
        u->faces.push_back(std::make_unique<lsn_TopoFace>());
        lsn_TopoFace* t = u->faces.back().get();
        t->faceId = r->intAt(0);
        t->face = m_rep->findFace(t->faceId);
        return push(K_TFACE, t);
    }
    case 2033: {
        if (!inside(K_TFACE)) return ANSWER_REFUSE;
        auto* t = static_cast<lsn_TopoFace*>(top());
        t->loops.push_back(std::make_unique<lsn_Loop>());
        t->loops.back()->id = r->intAt(0);
        return push(K_LOOP, t->loops.back().get());
    }
    case 2035: {
        if (!inside(K_LOOP)) return ANSWER_REFUSE;
        auto* l = static_cast<lsn_Loop*>(top());
        l->uses.push_back(std::make_unique<lsn_LoopEdgeUse>());
        lsn_LoopEdgeUse* u = l->uses.back().get();
        // Field 0 names the edge use, which has the trimming curve, and field 4 the edge, which
        // has the curve in space.
        u->edgeUseId = r->intAt(0);
        u->edgeId = r->intAt(4);
        u->edge = m_rep->findEdge(u->edgeId);
        u->edgeUse = m_rep->findEdgeUse(u->edgeUseId);
        return push(K_LOOPUSE, u);
    }
    case 2019: {
        if (!inside(K_TOPO)) return ANSWER_REFUSE;
        auto* t = static_cast<lsn_Topology*>(top());
        t->regions.push_back(std::make_unique<lsn_Region>());
        t->regions.back()->id = r->intAt(0);
        t->regions.back()->kind = r->intAt(1);
        return push(K_REGION, t->regions.back().get());
    }
    case 2021: {
        if (!inside(K_REGION)) return ANSWER_REFUSE;
        auto* g = static_cast<lsn_Region*>(top());
        g->shells.push_back(std::make_unique<lsn_Shell>());
        g->shells.back()->id = r->intAt(0);
        g->shells.back()->kept2 = r->intAt(1);
        return push(K_SHELL, g->shells.back().get());
    }
    case 2023: {
        if (!inside(K_SHELL)) return ANSWER_REFUSE;
        auto* s = static_cast<lsn_Shell*>(top());
        s->faceUses = std::make_unique<lsn_FaceUseList>();
        const int n = r->elementCount(0);
        // count keeps the announced number even when null elements are skipped below, so it can be
        // larger than the size of uses.
        s->faceUses->count = n;
        for (int k = 0; k < n; ++k) {
            const csr_RqlRecord* e = r->elementAt(0, k);
            if (e == nullptr) continue;
            s->faceUses->uses.push_back(std::make_unique<lsn_FaceUse>());
            s->faceUses->uses.back()->faceId = e->intAt(2);
            s->faceUses->uses.back()->face = m_rep->findFace(e->intAt(2));
        }
        return push(K_FACEUSES, s->faceUses.get());
    }
    default: return ANSWER_TAKE;
    }
}

int lsn_ModelAdapter::begin(int callback, csr_RqlEvent* ev)
{
    // The cast has no check, so only classes that are delivered as csr_RqlRecord may be listed in
    // LSN_CLASSES.
    const auto* r = static_cast<const csr_RqlRecord*>(ev);
    switch (callback) {
    case 3601:
    case 3101:
    case 2901:
    case 2001:
    case 2003:
    case 2017: return beginStructure(callback, r);
    case 2005:
    case 2007:
    case 3321:
    case 2043:
    case 2009:
    case 2011:
    case 3319:
    case 2013:
    case 2015: return beginGeometry(callback, r);
    case 2037:
    case 2039:
    case 2041:
    case 2027:
    case 2029:
    case 2031:
    case 2033:
    case 2035:
    case 2019:
    case 2021:
    case 2023: return beginTopology(callback, r);
    default: return ANSWER_TAKE;
    }
}

// Closes what begin() opened. An end tag whose entity was refused finds another kind innermost and
// pops nothing: after a refused second part, 3102 arrives while K_EXPORT is open and is ignored,
// so m_open stays in step with what was taken.
int lsn_ModelAdapter::end(int callback)
{
    static const struct {
        int callback;
        Kind kind;
    } ENDS[] = {{3602, K_EXPORT}, {3102, K_PART},     {2902, K_NODELEAF}, {2002, K_REP},      {2004, K_GEOM},
                {2056, K_FACES},  {2008, K_FACE},     {3322, K_SURF},     {2044, K_VERTICES}, {2010, K_EDGES},
                {2012, K_EDGE},   {2014, K_EDGEUSES}, {2016, K_EDGEUSE},  {2018, K_TOPO},     {2038, K_UEDGES},
                {2040, K_UEDGE},  {2042, K_EDGEREF},  {2028, K_UFACES},   {2030, K_UFACE},    {2032, K_TFACE},
                {2034, K_LOOP},   {2036, K_LOOPUSE},  {2020, K_REGION},   {2022, K_SHELL},    {2024, K_FACEUSES}};
    // Curves of both kinds end with the same number, so they can't be in the table, which gives
    // one kind to a number.
    if (callback == 3320) {
        if (inside(K_CURVE) || inside(K_PCURVE)) m_open.pop_back();
        return 0;
    }
    for (const auto& e : ENDS) {
        if (e.callback != callback) continue;
        // An end tag closes the innermost entity only when it is that entity's own.
        if (inside(e.kind)) {
            m_open.pop_back();
            // Cleared with its entity, so that no later lookup goes to a representation that is no
            // longer open.
            if (e.kind == K_REP) m_rep = nullptr;
            // The build runs inside the reader's pass, as the export package closes; a stream cut
            // off before that tag leaves m_built false.
            if (e.kind == K_EXPORT) runBuild();
        }
        return 0;
    }
    return 0;
}

void lsn_ModelAdapter::runBuild()
{
    if (!m_root || m_built) return;
    // Set before the work, so it says that the build was started, not that it gave faces.
    m_built = true;
    // The builder gets a ratio: a stream factor of 0.0254 and a scale of 0.001 give 25.4.
    m_builder->setScale(m_root->lengthFactor / m_scale);
    m_builder->setTolerance(1e-5);
    // Only a message: the steps below still run on what the model holds.
    if (!m_root->part || !m_root->part->nodeLeaf || !m_root->part->nodeLeaf->rep)
        std::fprintf(Rql_Out(),
                     "Part package not built: no precise representation under a node-leaf package of kind 2\n");
    m_root->clearUsed();
    m_root->markUsed();
    m_root->buildFaces(m_builder, m_trimmed != 0);
}

// Reads the stream once and lets the adapter build on the way. The result is LSN_CONVERT_OK only
// if the file opened, the reader set no error and the build was started. The builder is used
// through a plain pointer and must last for the whole call.
int lsn_ConvertStream(const char* path, lsn_BodyBuilder* builder, int trimmed, double scale)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(Rql_Out(), "Internal Error %d in %s\n", 1, LSN_PROGRAM_NAME);
        return LSN_CONVERT_FAILED;
    }
    auto adapter = std::make_unique<lsn_ModelAdapter>(builder, trimmed, scale, LSN_CLASSES, LSN_CLASS_COUNT);
    // The list holds a plain pointer; the adapter is declared before the reader, so it outlives
    // it.
    csr_Listener* list[1] = {adapter.get()};
    int err = 0;
    int status = LSN_CONVERT_OK;
    {
        // The inner block destroys the reader before err and the adapter are examined. The
        // constructor can set err too, and after an error there the stream isn't read.
        csr_ClientSideReader reader(&in, 20000, 1, list, 0, 0, 0, 0, 1, 1, &err);
        if (err == 0) reader.readStream(&err);
    }
    if (err != 0) {
        std::fprintf(Rql_Out(), "Internal Error %d in %s\n", 1, LSN_PROGRAM_NAME);
        status = LSN_CONVERT_FAILED;
    } else if (!adapter->built()) {
        // The reader reported no error, but the export package was refused, absent or never
        // closed; this case fails without a message here.
        status = LSN_CONVERT_FAILED;
    }
    std::fflush(Rql_Out());
    return status;
}
