// The listener's part model: what one export package holds of a part's exact boundary (faces with
// NURBS surfaces, edge uses with parameter-space curves, user faces with loops, regions with shells
// and face uses), linked by IDs, and the three passes that hand the used faces to a body builder.
#pragma once
#include <memory>
#include <vector>

class lsn_BodyBuilder;

struct lsn_NurbsSurface {
    int kept5 = 0, vertexDim = 0, rational = 0;
    int uVertexCount = 0, uDegree = 0, uKnotCount = 0, vVertexCount = 0, vDegree = 0, vKnotCount = 0;
    bool kept9 = false, kept10 = false, kept17 = false, kept18 = false;
    std::vector<double> uKnots, vKnots, vertices;
};
// A curve in space (dimension 3) or in a surface's parameter space (dimension 2).
struct lsn_NurbsCurve {
    int kept9 = 0, vertexDim = 0, rational = 0, vertexCount = 0, degree = 0, knotCount = 0, kept6 = 0, kept7 = 0;
    std::vector<double> knots, vertices;
};

struct lsn_Face {
    int id = 0;
    int used = 0;
    std::unique_ptr<lsn_NurbsSurface> surface;
};
struct lsn_Vertex {
    int id = 0;
    double point[3] = {0, 0, 0};
};
struct lsn_Edge {
    int id = 0;
    int vertexId[2] = {0, 0};
    lsn_Vertex* vertex[2] = {nullptr, nullptr};
    std::unique_ptr<lsn_NurbsCurve> curve;
};
struct lsn_EdgeUse {
    int id = 0;
    int kept2 = 0;
    std::unique_ptr<lsn_NurbsCurve> curve;
};

// A list whose capacity comes from its record's count. An entity that finds it full is still owned
// here (it may stay open until its end tag) but is never entered: no lookup finds it, no pass visits it.
template <class T> struct lsn_CountedList {
    int capacity = 0;
    std::vector<std::unique_ptr<T>> entries;
    std::vector<std::unique_ptr<T>> dropped;
    T* add()
    {
        auto& to = static_cast<int>(entries.size()) < capacity ? entries : dropped;
        to.push_back(std::make_unique<T>());
        return to.back().get();
    }
    T* find(int id) const
    {
        for (const auto& e : entries)
            if (e->id == id) return e.get();
        return nullptr;
    }
};

struct lsn_Geometry {
    std::unique_ptr<lsn_CountedList<lsn_Face>> faces;
    std::unique_ptr<lsn_CountedList<lsn_Vertex>> vertices;
    std::unique_ptr<lsn_CountedList<lsn_Edge>> edges;
    std::unique_ptr<lsn_CountedList<lsn_EdgeUse>> edgeUses;
};

struct lsn_EdgeRef {
    int edgeId = 0;
    lsn_Edge* edge = nullptr;
};
struct lsn_UserEdge {
    int id = 0;
    std::vector<std::unique_ptr<lsn_EdgeRef>> refs;
};
struct lsn_LoopEdgeUse {
    int edgeId = 0, edgeUseId = 0;
    lsn_Edge* edge = nullptr;
    lsn_EdgeUse* edgeUse = nullptr;
};
struct lsn_Loop {
    int id = 0;
    std::vector<std::unique_ptr<lsn_LoopEdgeUse>> uses;
};
struct lsn_TopoFace {
    int faceId = 0;
    lsn_Face* face = nullptr;
    std::vector<std::unique_ptr<lsn_Loop>> loops;
};
struct lsn_UserFace {
    int id = 0;
    std::vector<std::unique_ptr<lsn_TopoFace>> faces;
};
struct lsn_FaceUse {
    int faceId = 0;
    lsn_Face* face = nullptr;
};
struct lsn_FaceUseList {
    int count = 0;
    std::vector<std::unique_ptr<lsn_FaceUse>> uses;
};
struct lsn_Shell {
    int id = 0, kept2 = 0;
    std::unique_ptr<lsn_FaceUseList> faceUses;
};
struct lsn_Region {
    int id = 0, kind = 0;
    std::vector<std::unique_ptr<lsn_Shell>> shells;
};
struct lsn_Topology {
    std::unique_ptr<lsn_CountedList<lsn_UserEdge>> userEdges;
    std::unique_ptr<lsn_CountedList<lsn_UserFace>> userFaces;
    std::vector<std::unique_ptr<lsn_Region>> regions;
};

struct lsn_PartRep {
    std::unique_ptr<lsn_Geometry> geometry;
    std::unique_ptr<lsn_Topology> topology;
    lsn_Face* findFace(int id) const;
    lsn_Vertex* findVertex(int id) const;
    lsn_Edge* findEdge(int id) const;
    lsn_EdgeUse* findEdgeUse(int id) const;
};
struct lsn_NodeLeaf {
    int nodeKind = 0;
    std::unique_ptr<lsn_PartRep> rep;
};
struct lsn_Part {
    std::unique_ptr<lsn_NodeLeaf> nodeLeaf;
};
struct lsn_Export {
    int version = 0;
    double lengthFactor = 1.0;
    std::unique_ptr<lsn_Part> part;

    void clearUsed();
    void markUsed();
    // Hands every used face with a surface to the builder; trimmed adds the loops' curves.
    void buildFaces(lsn_BodyBuilder* builder, bool trimmed);
};
