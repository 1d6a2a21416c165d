// Primitive records: NURBS curves and surfaces, polylines, text, markers, symbols and polygons.
#include "listener/records/record_defs.h"

namespace {

// A count of points times the values per point, with any factor of 0 or less giving none. The
// product of three ints can pass 64 bits; it then saturates, which no stream can hold anyway.
int64_t Values(int64_t a, int64_t b, int64_t c = 1)
{
    if (a <= 0 || b <= 0 || c <= 0) return 0;
    int64_t ab = a * b;  // both below 2^31
    if (ab > INT64_MAX / c) return INT64_MAX;
    return ab * c;
}

// Curve: after 13 ints and 3 doubles, vertexCount x vertexDim vertex values, then the knots.
void ReadCurveArrays(csr_RqlRecord* rec, csr_util_RqlReader* rd, int* err)
{
    rec->readArray(RQL_V_DOUBLES, Values(rec->intAt(RQL_NRCURV_VERTEXCOUNT), rec->intAt(RQL_NRCURV_VERTEXDIM)), 1, rd,
                   err);
    if (!*err) rec->readArray(RQL_V_DOUBLES, rec->intAt(RQL_NRCURV_KNOTCOUNT), 1, rd, err);
}

// Surface: after 13 ints, the u knots, the v fields and knots, then the vertices, u fastest.
void ReadSurfaceArrays(csr_RqlRecord* rec, csr_util_RqlReader* rd, int* err)
{
    rec->readArray(RQL_V_DOUBLES, rec->intAt(RQL_NRSURF_UKNOTCOUNT), 1, rd, err);
    for (int k = 0; k < 8 && !*err; ++k) rec->readInt(rd, err);
    if (!*err) rec->readArray(RQL_V_DOUBLES, rec->intAt(RQL_NRSURF_VKNOTCOUNT), 1, rd, err);
    if (!*err)
        rec->readArray(RQL_V_DOUBLES,
                       Values(rec->intAt(RQL_NRSURF_UVERTEXCOUNT), rec->intAt(RQL_NRSURF_VVERTEXCOUNT),
                              rec->intAt(RQL_NRSURF_VERTEXDIM)),
                       1, rd, err);
}

// Polygon: count (value 0), flags (value 1), the first block, then one block per bit 0x8, 0x10,
// 0x20 that is set; a clear bit leaves its block empty.
void ReadPolygonBlocks(csr_RqlRecord* rec, csr_util_RqlReader* rd, int* err)
{
    int count = rec->intAt(0);
    int flags = rec->intAt(1);
    rec->readArray(RQL_V_FLOATS, count, 3, rd, err);
    for (int bit : {0x8, 0x10, 0x20}) {
        if (*err) return;
        if (flags & bit) rec->readArray(RQL_V_FLOATS, count, 3, rd, err);
        else rec->addEmpty(RQL_V_FLOATS);
    }
}

// Symbol: string, float x3, int (value 4); a first triple when the int is not 0, a second when 2.
void ReadSymbolTriples(csr_RqlRecord* rec, csr_util_RqlReader* rd, int* err)
{
    int which = rec->intAt(4);
    int floats = which == 0 ? 0 : which == 2 ? 6 : 3;
    for (int k = 0; k < floats && !*err; ++k) rec->readFloat(rd, err);
}

const char* POLYLINE_NAME = "csr_prim_PrimPolyline::readData";

const RqlClassDesc PRIM_CLASSES[] = {
    RQL_GROUP(csr_prim_Expand2dText, "Ex2dTx", 3201),
    RQL_GROUP(csr_prim_ExpandCs, "ExCs", 3203),
    RQL_GROUP(csr_prim_ExpandMk, "ExMk", 3205),
    RQL_GROUP(csr_prim_ExpandSym, "ExSym", 3207),
    RQL_REC(csr_prim_Prim2dPolyline, "Pm2dPl", 3301, "[f2]"),
    RQL_REC(csr_prim_Prim2dText, "Pm2dTx", 3303, "s f6 i f i"),
    RQL_REC(csr_prim_PrimAbsMarker, "PmMk", 3305, "f3"),
    RQL_BASED(csr_prim_PrimAbsPolyline, "PmPl", 3307, "[f3]", POLYLINE_NAME, nullptr),
    RQL_REC(csr_prim_PrimArrow, "PmAr", 3309, "f6"),
    RQL_REC(csr_prim_PrimCoordSys, "PmCs", 3311, "f9 i4 s"),
    RQL_HOOKED(csr_prim_PrimPolygon, "PmPolygon", 3313, "csr_prim_PrimPolygon::csr_prim_PrimPolygon", "i2 H",
               ReadPolygonBlocks),
    RQL_GROUP(csr_prim_PrimSpline, "PmSpline", 3315),
    RQL_HOOKED(csr_prim_PrimSymbol, "PmExtSym", 3317, "csr_prim_PrimSymbol::csr_prim_PrimSymbol", "s f3 i H",
               ReadSymbolTriples),
    {"csr_prim_PrimNurbsCurve", "<NRCurv>", "</NRCurv>", 3319, 3319, 3320,
     "csr_prim_PrimNurbsCurve::csr_prim_PrimNurbsCurve", "i13 d3 H", true, false, nullptr, nullptr, ReadCurveArrays,
     nullptr},
    {"csr_prim_PrimNurbsSurface", "<NRSurf>", "</NRSurf>", 3321, 3321, 3322, "::csr_prim_PrimNurbsSurface", "i13 H",
     true, false, nullptr, nullptr, ReadSurfaceArrays, nullptr},
};

}  // namespace

RqlClassList Rql_PrimClasses()
{
    return {PRIM_CLASSES, static_cast<int>(sizeof PRIM_CLASSES / sizeof PRIM_CLASSES[0])};
}
