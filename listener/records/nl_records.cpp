// Node-leaf package and the precise representation: geometry (faces, vertices, edges, edge uses)
// and topology (user edges and faces, loops, edge uses, regions, shells, face uses).
#include "listener/records/record_defs.h"

namespace {

const RqlClassDesc NL_VERTEX = RQL_ELEMENT(csr_nl_ptrep_GVertexInstance, 2045, 2045, 2045,
                                           "csr_nl_ptrep_GVertexInstance::csr_nl_ptrep_GVertexInstance", "i d3");
const RqlClassDesc FACE_USE =
    RQL_ELEMENT(csr_nl_ptrep_TFaceUseInstance, 2025, 2025, 2026, "::csr_nl_ptrep_TFaceUseInstance", "i4");

const RqlClassDesc NL_CLASSES[] = {
    RQL_REC_N(csr_nl_NodeLeafData, "NlPkg", 2901, "::csr_nl_NodeLeafData", "i s i3 s d5 f6 i X X X"),
    RQL_REC(csr_nl_ptrep_PTrep, "PrTr", 2001, "i2"),
    RQL_GROUP(csr_nl_ptrep_Geometry, "Geom", 2003),
    {"csr_nl_ptrep_GFaces", "<GFaces>", "</GFaces>", 2005, 2005, 2056, "csr_nl_ptrep_GFaces::csr_nl_ptrep_GFaces", "i",
     true, true, nullptr, nullptr, nullptr, nullptr},
    RQL_REC(csr_nl_ptrep_GFace, "GFa", 2007, "i8"),
    RQL_WITH_ELEMENTS(csr_nl_ptrep_GVertices, "GVertices", 2043, "E", NL_VERTEX),
    NL_VERTEX,
    RQL_REC(csr_nl_ptrep_GEdges, "GEdges", 2009, "i"),
    RQL_REC(csr_nl_ptrep_GEdge, "GEd", 2011, "i3 f i3"),
    RQL_REC(csr_nl_ptrep_GEdgeUses, "GEdgeUses", 2013, "i"),
    RQL_REC(csr_nl_ptrep_GEdgeUse, "GEu", 2015, "i2"),
    RQL_GROUP(csr_nl_ptrep_Topology, "Topo", 2017),
    RQL_REC(csr_nl_ptrep_TUserEdges, "TUEdges", 2037, "i"),
    RQL_REC(csr_nl_ptrep_TUserEdge, "TUe", 2039, "i"),
    RQL_REC(csr_nl_ptrep_TEdge, "TEd", 2041, "i"),
    RQL_REC(csr_nl_ptrep_TUserFaces, "TUFaces", 2027, "i"),
    RQL_REC(csr_nl_ptrep_TUserFace, "TUf", 2029, "i"),
    RQL_REC(csr_nl_ptrep_TFace, "TFa", 2031, "i b"),
    RQL_REC(csr_nl_ptrep_TLoop, "TLp", 2033, "i2"),
    RQL_REC(csr_nl_ptrep_TEdgeUse, "TEu", 2035, "i6"),
    RQL_REC(csr_nl_ptrep_TRegion, "TRe", 2019, "i2"),
    RQL_REC(csr_nl_ptrep_TShell, "TSh", 2021, "i3"),
    RQL_WITH_ELEMENTS(csr_nl_ptrep_TFaceUses, "TFaceUses", 2023, "E", FACE_USE),
    FACE_USE,
};

}  // namespace

RqlClassList Rql_NlClasses() { return {NL_CLASSES, static_cast<int>(sizeof NL_CLASSES / sizeof NL_CLASSES[0])}; }
