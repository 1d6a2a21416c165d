// Tessellated representation: isolines, polygons with their fans and strips, user edges, vertices.
#include "listener/records/record_defs.h"

namespace {

// Count (value 0) and flag (value 1), then the first block; the second block is one shared value
// when the flag is 1, else count values of its own.
void ReadFanOrStrip(csr_RqlRecord* rec, csr_util_RqlReader* rd, int* err)
{
    int count = rec->intAt(0);
    rec->readArray(RQL_V_INTS, count, 1, rd, err);
    if (*err) return;
    if (rec->intAt(1) == 1) rec->readSharedInts(count, rd, err);
    else rec->readArray(RQL_V_INTS, count, 1, rd, err);
}

const RqlClassDesc TTREP_VERTEX =
    RQL_ELEMENT(csr_nl_ttrep_TTrepVertex, -1, -1, -1, "csr_nl_ttrep_TTrepVertex::csr_nl_ttrep_TTrepVertex", "i2");

const RqlClassDesc TTREP_CLASSES[] = {
    RQL_GROUP(csr_nl_ttrep_TTrep, "TsTr", 2101),
    RQL_REC(csr_nl_ttrep_TTrepIsolines, "TsFaIso", 2201, "i2"),
    RQL_REC(csr_nl_ttrep_TTrepIsolinesUserFace, "IsoUf", 2203, "i2"),
    RQL_REC(csr_nl_ttrep_TTrepIsolinesFace, "IsoFa", 2205, "i"),
    RQL_REC(csr_nl_ttrep_TTrepIsoline, "Iso", 2207, "i"),
    RQL_REC(csr_nl_ttrep_TTrepIsolinePolyline, "IsoPl", 2209, "[i]"),
    RQL_REC(csr_nl_ttrep_TTrepPolygons, "TsPg", 2301, "i2"),
    RQL_REC(csr_nl_ttrep_TTrepPolygonsUserFace, "TsUf", 2303, "i2"),
    RQL_REC(csr_nl_ttrep_TTrepPolygonsFace, "TsFa", 2305, "i2"),
    RQL_HOOKED(csr_nl_ttrep_TTrepTriFan, "FaFn", 2307, "csr_nl_ttrep_TTrepTriFan::csr_nl_ttrep_TTrepTriFan", "i2 H",
               ReadFanOrStrip),
    RQL_HOOKED(csr_nl_ttrep_TTrepTriStrip, "FaSt", 2309, "csr_nl_ttrep_TTrepTriStrip::csr_nl_ttrep_TTrepTriStrip",
               "i2 H", ReadFanOrStrip),
    RQL_REC(csr_nl_ttrep_TTrepUserEdges, "TsUEdges", 2401, "i2"),
    RQL_REC(csr_nl_ttrep_TTrepUserEdge, "TsUe", 2403, "i d i"),
    RQL_REC(csr_nl_ttrep_TTrepEdge, "TsEd", 2405, "i"),
    RQL_REC(csr_nl_ttrep_TTrepUserEdgePolyline, "TsEdPl", 2407, "[i]"),
    RQL_WITH_ELEMENTS(csr_nl_ttrep_TTrepVertices, "TsTrVt", 2501, "E", TTREP_VERTEX),
};

}  // namespace

RqlClassList Rql_TtrepClasses()
{
    return {TTREP_CLASSES, static_cast<int>(sizeof TTREP_CLASSES / sizeof TTREP_CLASSES[0])};
}
