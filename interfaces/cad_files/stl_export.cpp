// STL export: face 1 of the selected planar elements, or the free faces of the selection when it
// holds solid elements, as ASCII facets with unit normals ("solid TARKO", LF line ends).
#include "interfaces/cad_files/stl_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/free_edge_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/file_output.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "entities/elements/elem_faces.h"
#include "entities/elements/elem_free_tables.h"

namespace {

// Facets of a face by positions in its node list (corners first, then midside nodes).
struct FaceFacets {
    int32_t count;
    int8_t corner[6][3];
};
const FaceFacets TRIA3_FACETS = {1, {{0, 1, 2}}};
const FaceFacets TRIA6_FACETS = {4, {{0, 3, 5}, {3, 1, 4}, {3, 4, 5}, {5, 4, 2}}};
const FaceFacets QUAD4_FACETS = {2, {{0, 1, 2}, {0, 2, 3}}};
const FaceFacets QUAD8_FACETS = {6, {{0, 4, 7}, {4, 5, 7}, {4, 1, 5}, {7, 6, 3}, {7, 5, 6}, {5, 2, 6}}};

FILE* s_out;

bool ReadExportNode(int32_t id, double p[3])
{
    NodeRecord n;
    if (id <= 0 || !Db_Read(id, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

void WriteFacet(int32_t a, int32_t b, int32_t c)
{
    double pa[3], pb[3], pc[3];
    if (!ReadExportNode(a, pa) || !ReadExportNode(b, pb) || !ReadExportNode(c, pc)) return;
    const double u[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
    const double v[3] = {pc[0] - pa[0], pc[1] - pa[1], pc[2] - pa[2]};
    double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (double& x : n) x = len > 0 ? x / len : 0.0;
    Txt_ResetRing();
    fprintf(s_out, "  facet normal %s %s %s\n", Txt_FormatExp(n[0], 16, 8), Txt_FormatExp(n[1], 16, 8),
            Txt_FormatExp(n[2], 16, 8));
    fputs("     outer loop\n", s_out);
    for (const double* p : {pa, pb, pc}) {
        Txt_ResetRing();
        fprintf(s_out, "        vertex %s %s %s\n", Txt_FormatExp(p[0], 16, 8), Txt_FormatExp(p[1], 16, 8),
                Txt_FormatExp(p[2], 16, 8));
    }
    fputs("     endloop\n", s_out);
    fputs("  endfacet\n", s_out);
}

// outward: the solid face tables circulate into the element, so free faces are written reversed
// to make their facets face out of the solid, as the format expects.
void WriteElementFace(int32_t elementId, int32_t face, bool outward)
{
    ElementRecord e;
    int32_t key = elementId;
    if (!Db_Read(key, &e)) return;
    int32_t nodes[ELEM_FACE_NODES];
    uint8_t edge = 0, triangle = 0, midside = 0;
    if (!Gdi_ElementFaceNodes(e, face, nodes, 0, 0, &edge, &triangle, &midside)) return;
    const FaceFacets& f = triangle ? (midside ? TRIA6_FACETS : TRIA3_FACETS) : (midside ? QUAD8_FACETS : QUAD4_FACETS);
    const int32_t used = triangle ? (midside ? 6 : 3) : (midside ? 8 : 4);
    // A face with a missing node is not written: no facet of nothing.
    for (int32_t k = 0; k < used; k++)
        if (nodes[k] <= 0) return;
    for (int32_t k = 0; k < f.count; k++) {
        const int32_t a = nodes[f.corner[k][0]], b = nodes[f.corner[k][1]], c = nodes[f.corner[k][2]];
        if (outward) WriteFacet(a, c, b);
        else WriteFacet(a, b, c);
    }
}

bool IsSolidType(int32_t type) { return type == ELEM_SOLID || type == ELEM_SOLID_PARABOLIC; }
bool IsFacetType(int32_t type) { return (type >= 11 && type <= 24) || type == ELEM_PLOT_PLANAR; }

}  // namespace

bool Stl_WriteFile(const char* path, int32_t elementList, bool append)
{
    // A new file replaces the old one only once written whole (a device is written in place); an
    // append extends the file where it is.
    FileOutput out;
    int32_t err = 0;
    char why[128] = "";
    if (!FileOut_Begin(&out, path, FILEOUT_STREAM | (append ? FILEOUT_APPEND : 0), &err, why, sizeof why)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, why[0] ? why : strerror(err ? err : EIO));
        return false;
    }
    s_out = out.stream;
    fputs("solid TARKO\n", s_out);
    bool solid = false;
    for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); Id_IsValid(id) && !solid;
         id = IdList_Next(DBT_ID_BITS, elementList, id)) {
        ElementRecord e;
        int32_t key = id;
        if (Db_Read(key, &e)) solid = IsSolidType(e.elemType);
    }
    if (solid) {
        const int32_t table = Db_NextSet(1, DBT_FREE_FACE, DB_SEEK_AT_OR_AFTER, 1);
        if (ElemFree_BuildFaces(elementList, table) >= 0) {
            for (int32_t id : Db_Ids(DBT_FREE_FACE, table)) {
                FreeFaceRecord r;
                int32_t key = id;
                if (Db_Read(key, &r, table)) WriteElementFace(r.element, r.face, true);
            }
        }
        Db_DeleteSet(DBT_FREE_FACE, table);
    } else {
        for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); Id_IsValid(id);
             id = IdList_Next(DBT_ID_BITS, elementList, id)) {
            ElementRecord e;
            int32_t key = id;
            if (Db_Read(key, &e) && IsFacetType(e.elemType)) WriteElementFace(id, 1, false);
        }
    }
    fputs("endsolid TARKO\n", s_out);
    // A failed write leaves its reason in errno; the flush at the close names it again when the
    // bytes still wait in the buffer.
    const bool writeFailed = ferror(s_out) != 0;
    const int writeErr = errno;
    s_out = nullptr;
    const bool finished = FileOut_Finish(&out, &err);
    if (writeFailed || !finished) {
        const int why = err != 0 && err != EIO ? err : writeFailed && writeErr != 0 ? writeErr : EIO;
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, strerror(why));
        return false;
    }
    return true;
}
