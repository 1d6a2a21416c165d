// The VRML writers: header, background, material, the solids' facet coordinates, normals and
// faces, the mesh's node coordinates, contour texture and elements, and the material indices.
// Indices always name points actually written: a vertex or node that cannot be read is left out
// and so is every face that names it.
#include "interfaces/cad_files/vrml_export.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/post_display_tables.h"
#include "core/records/surface_record.h"
#include "core/records/view_record.h"
#include "core/records/free_edge_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "entities/elements/elem_faces.h"
#include "core/records/surface_facet_record.h"
#include "entities/elements/elem_free_tables.h"
#include "core/util/color_words.h"

namespace {

// Writes one VRML 1.0 scene as text, with a single VrmlRun carrying what the writers share.
// Vrml_WriteFile puts out the header, background and material, then takes either the solids path
// or the mesh path. On both paths the coordinate writer must run first: it numbers the points as
// it writes them, and the later writers turn database IDs into those numbers and skip a face with
// an unknown one. Each face or line written also queues its colour, and WriteMaterialIndex flushes
// the queue at the end of the set. Colours, deformed positions and contour limits come through the
// hooks held here.
VrmlViewHooks g_vrmlView{};

// The view ID serves as the set number of the contour records and of the view's free-face table.
int32_t DrawnViewId(const ViewDrawState* ds) { return g_vrmlView.viewId ? g_vrmlView.viewId(ds) : 0; }

// PALETTE_COLORS is both the length of the diffuseColor list and the modulus of each material
// index, so an index stays within 0 to 149.
enum : int32_t { VRML_SURFACE_LIST = 3, PALETTE_COLORS = 150 };

// What one write keeps between its writers.
struct VrmlRun {
    // Points at the caller's options, so a run must not outlive the Vrml_WriteFile call that made
    // it.
    const VrmlExportOptions* o;
    // Solids: every vertex written (position, normal) and, per surface, vertex ID -> written index.
    std::vector<double> facetVertex;
    // The inner vector is addressed by vertex ID, and -1 marks a vertex that was not written. A
    // surface whose head could not be read has no entry.
    std::unordered_map<int32_t, std::vector<int32_t>> surfaceIndex;
    // Mesh: the nodes written, in order, and node ID -> index.
    std::vector<int32_t> nodes;
    std::unordered_map<int32_t, int32_t> nodeIndex;
    // Colour words in the order the faces were written, because a face and its material index are
    // matched by position alone.
    std::vector<uint16_t> materials;
};

// Values smaller than 1e-15 in magnitude, negative zero included, are written as plain 0.
const char* Real(double v) { return Txt_FormatReal(std::fabs(v) < 1e-15 ? 0.0 : v, 10, 7); }

void Triple(const char* format, double a, double b, double c)
{
    // The reset has to come before the Real calls, since all three texts must still be intact when
    // the printf reads them.
    Txt_ResetRing();
    OutFile_Printf(format, Real(a), Real(b), Real(c));
}

// Gives the components as 0 to 1. Red is in the low byte of the hook's value: 0x0000FF gives 255,
// 0, 0 and so 1, 0, 0.
void Rgb(const VrmlRun& r, uint16_t word, double rgb[3])
{
    uint8_t c[3] = {0, 0, 0};
    uint32_t v = 0;
    if (r.o->ds && g_vrmlView.rgb && g_vrmlView.rgb(r.o->ds, word, &v)) {
        c[0] = v & 0xFF;
        c[1] = (v >> 8) & 0xFF;
        c[2] = (v >> 16) & 0xFF;
    } else {
        // Without a view, a hook or a palette, the low byte of the word picks a default colour:
        // 200 becomes 200 % 150 = 50.
        Color_DefaultRgb((word & 0xFF) % PALETTE_COLORS, &c[0], &c[1], &c[2]);
    }
    for (int k = 0; k < 3; k++) rgb[k] = c[k] / 255.0;
}

void AddMaterialIndex(VrmlRun& r, uint16_t word)
{
    // With one colour no index list is written, so nothing is queued.
    if (!r.o->singleColor) r.materials.push_back(word);
}

void WriteMaterialIndex(VrmlRun& r)
{
    if (r.o->singleColor) return;
    OutFile_Printf("      materialIndex [\n");
    std::string line;
    for (size_t k = 0; k < r.materials.size(); k++) {
        // Five indices go on a line. For k = 5 the comma comes first, then the line break, then
        // the indent, so the separator ends the old line.
        if (k > 0) line += ", ";
        if (k > 0 && k % 5 == 0) line += "\n";
        if (k % 5 == 0) line += "          ";
        // Must reduce the word just as the default palette lookup does, because entry i of the
        // diffuseColor list is the colour of word i. Bits above the low byte do not affect the
        // index.
        line += std::to_string((r.materials[k] & 0xFF) % PALETTE_COLORS);
    }
    OutFile_Write(line.data(), line.size());
    OutFile_Printf("\n      ]\n");
    // The mesh path uses this queue twice. Without the clear, the line set would begin with the
    // colours of the faces.
    r.materials.clear();
}

void WriteBackground(const VrmlRun& r)
{
    double c[3];
    Rgb(r, r.o->backgroundColor, c);
    OutFile_Printf("    \tDEF BackgroundColor Info {\n");
    Txt_ResetRing();
    OutFile_Printf("      string \"%s %s %s\"\n", Real(c[0]), Real(c[1]), Real(c[2]));
    OutFile_Printf("      }\n");
    OutFile_Printf("\n");
}

void WriteMaterial(const VrmlRun& r)
{
    OutFile_Printf("    Material {\n");
    double c[3];
    if (r.o->singleColor) {
        Rgb(r, r.o->singleColorWord, c);
        Triple("      diffuseColor %s %s %s\n", c[0], c[1], c[2]);
    } else {
        OutFile_Printf("      diffuseColor [\n");
        // The loop order defines the material indices: entry i must be the colour of word i, and
        // all 150 are written whether used or not.
        for (int32_t i = 0; i < PALETTE_COLORS; i++) {
            Rgb(r, uint16_t(i), c);
            Triple("          %s %s %s,\n", c[0], c[1], c[2]);
        }
        OutFile_Printf("      ]\n");
    }
    OutFile_Printf("    }\n");
    if (!r.o->singleColor) OutFile_Printf("    MaterialBinding { value PER_FACE_INDEXED }\n");
}

// ---- solids ----

bool ReadHead(int32_t surface, int32_t head[4])
{
    // Record 1 of a surface's facet set is its head. head[0] is one past the last triangle record,
    // and a positive head[1] is the last vertex ID to take.
    int32_t one = 1;
    memset(head, 0, 16);
    return Db_ReadBytes(DBT_SURFACE_FACET, one, head, 16, surface);
}

void WriteFacetCoords(VrmlRun& r)
{
    OutFile_Printf("    Coordinate3 {\n");
    OutFile_Printf("      point [\n");
    for (int32_t s = IdList_Next(DBT_ID_BITS, VRML_SURFACE_LIST, -1); Id_IsValid(s);
         s = IdList_Next(DBT_ID_BITS, VRML_SURFACE_LIST, s)) {
        int32_t head[4];
        if (!ReadHead(s, head)) continue;
        // Creates the entry even if no vertex follows, so its presence means only that the head
        // was readable.
        std::vector<int32_t>& index = r.surfaceIndex[s];
        for (int32_t v = Db_NextId(0, DBT_SURFACE_GRID_POINT, DB_SEEK_AT_OR_AFTER, s, 1, 1); Id_IsValid(v);
             v = Db_NextId(0, DBT_SURFACE_GRID_POINT, DB_SEEK_NEXT, s, v, 1)) {
            // A head[1] of 0 or less sets no limit, and the surface's grid points are then taken
            // to the end.
            if (head[1] > 0 && v > head[1]) break;
            double p[6];
            int32_t key = v;
            if (!Db_ReadBytes(DBT_SURFACE_GRID_POINT, key, p, sizeof p, s)) continue;
            // IDs may have gaps. The new places are filled with -1, so a skipped vertex reads as
            // not written.
            if (index.size() <= size_t(v)) index.resize(size_t(v) + 1, -1);
            // Taken before the insert: 12 doubles already stored means two vertices, so this one
            // gets index 2. The count runs on across surfaces, since they share one point list.
            index[v] = int32_t(r.facetVertex.size() / 6);
            // Six doubles per vertex, position then normal. The normals are kept for
            // WriteFacetNormals.
            r.facetVertex.insert(r.facetVertex.end(), p, p + 6);
            Triple("      %s %s %s,\n", p[0], p[1], p[2]);
        }
    }
    OutFile_Printf("      ]\n");
    OutFile_Printf("    }\n");
}

void WriteFacetNormals(const VrmlRun& r)
{
    OutFile_Printf("    Normal {\n");
    OutFile_Printf("      vector [\n");
    // One normal per written point, in the same order as the points. Writing the bound as k + 5 <
    // size avoids an unsigned underflow when no vertex was stored.
    for (size_t k = 0; k + 5 < r.facetVertex.size(); k += 6)
        Triple("      %s %s %s,\n", r.facetVertex[k + 3], r.facetVertex[k + 4], r.facetVertex[k + 5]);
    OutFile_Printf("      ]\n");
    OutFile_Printf("    }\n");
    OutFile_Printf("    NormalBinding { value PER_VERTEX }\n");
}

void WriteFacetFaces(VrmlRun& r)
{
    OutFile_Printf("    IndexedFaceSet {\n");
    OutFile_Printf("      coordIndex [\n");
    for (int32_t s = IdList_Next(DBT_ID_BITS, VRML_SURFACE_LIST, -1); Id_IsValid(s);
         s = IdList_Next(DBT_ID_BITS, VRML_SURFACE_LIST, s)) {
        SurfaceRecord surface;
        int32_t key = s, head[4];
        auto it = r.surfaceIndex.find(s);
        if (it == r.surfaceIndex.end() || !ReadHead(s, head) || !Db_Read(key, &surface)) continue;
        const std::vector<int32_t>& index = it->second;
        // Triangles start at record 2, after the head. With head[0] = 5, records 2, 3 and 4 are
        // read.
        for (int32_t t = 2; t < head[0]; t++) {
            int32_t tri[4];
            int32_t tk = t;
            if (!Db_ReadBytes(DBT_SURFACE_FACET, tk, tri, sizeof tri, s)) continue;
            int32_t out[3];
            bool ok = true;
            for (int k = 0; k < 3 && ok; k++) {
                // The order of the tests matters: the ID must be positive and inside the vector
                // before it is used as a subscript. A failure ends the loop with out partly
                // filled, and the triangle is then dropped.
                ok = tri[k] > 0 && size_t(tri[k]) < index.size() && index[tri[k]] >= 0;
                if (ok) out[k] = index[tri[k]];
            }
            if (!ok) continue;
            OutFile_Printf("      %ld, %ld, %ld, -1,\n", long(out[0]), long(out[1]), long(out[2]));
            // Queued only after the triangle is written, so dropped ones do not shift the colours
            // of those that follow.
            AddMaterialIndex(r, surface.color);
        }
    }
    OutFile_Printf("      ]\n");
    WriteMaterialIndex(r);
    OutFile_Printf("    }\n");
}

// ---- mesh ----

void WriteNodeCoords(VrmlRun& r)
{
    OutFile_Printf("    Coordinate3 {\n");
    OutFile_Printf("      point [\n");
    for (int32_t id : Db_Ids(DBT_NODE)) {
        NodeRecord n;
        int32_t key = id;
        if (!Db_Read(key, &n)) continue;
        double p[3] = {n.x, n.y, n.z};
        // p starts as the model position and keeps it when deformation is off or there is no view
        // or hook.
        if (r.o->deformed && r.o->ds && g_vrmlView.deformedPosition)
            g_vrmlView.deformedPosition(r.o->ds, id, &p[0], &p[1], &p[2]);
        // The index is the list size before the push, so the first node gets 0. An unreadable node
        // takes no number and leaves no gap.
        r.nodeIndex[id] = int32_t(r.nodes.size());
        r.nodes.push_back(id);
        Triple("      %s %s %s,\n", p[0], p[1], p[2]);
    }
    OutFile_Printf("      ]\n");
    OutFile_Printf("    }\n");
}

// Writes only the reference to the image, under a fixed name; the image itself is not produced
// here.
void WriteTexture()
{
    OutFile_Printf("    Texture2 {\n");
    OutFile_Printf("       filename \"zubvrml.jpg\"\n");
    OutFile_Printf("       wrapS CLAMP\n");
    OutFile_Printf("       wrapT CLAMP\n");
    OutFile_Printf("    }\n");
}

// Goes through r.nodes in order, so a node's texture coordinate has the same index as its point.
// WriteElements relies on this when it repeats the face indices as texture indices.
void WriteTextureCoords(const VrmlRun& r)
{
    OutFile_Printf("    TextureCoordinate2 {\n");
    OutFile_Printf("      point [\n");
    const ViewRecord* view = r.o->ds && g_vrmlView.view ? g_vrmlView.view(r.o->ds) : nullptr;
    // Contour levels 0 and 11 are the ends of the texture. With low = 10 and high = 30, a value of
    // 15 maps to 5 / 20 = 0.25.
    const double low = view ? view->contour_level_values[0] : 0.0;
    const double high = view ? view->contour_level_values[11] : 0.0;
    for (int32_t id : r.nodes) {
        float v = 0;
        if (r.o->ds) {
            // At least 4 bytes, so that the float copied from the start of the record fits. A node
            // with no contour record keeps the value 0 and still gets a coordinate, which keeps
            // the indices aligned.
            std::vector<unsigned char> rec(size_t(std::max<int32_t>(Db_RecordSize(DBT_POST_CONTOUR), 4)), 0);
            int32_t key = id;
            if (Db_ReadBytes(DBT_POST_CONTOUR, key, rec.data(), DB_ALL_RECORD, DrawnViewId(r.o->ds)))
                memcpy(&v, rec.data(), sizeof v);
        }
        // A range of zero width maps every value to the start of the texture.
        double s = high != low ? (v - low) / (high - low) : 0.0;
        // The negated test also turns a NaN into 0, which s < 0 would let through.
        if (!(s >= 0)) s = 0;
        if (s > 1) s = 1;
        Txt_ResetRing();
        OutFile_Printf("        %s %s,\n", Real(s), Real(0));
    }
    OutFile_Printf("      ]\n");
    OutFile_Printf("    }\n");
}

bool IsSolidTopology(int32_t t)
{
    return t == TOPO_TETRA4 || t == TOPO_TETRA10 || t == TOPO_WEDGE6 || t == TOPO_WEDGE15 || t == TOPO_BRICK8 ||
           t == TOPO_BRICK20;
}

// The indices of nodes, or false when one of them was not written.
bool Indices(const VrmlRun& r, const int32_t* ids, int32_t count, long* out)
{
    for (int32_t k = 0; k < count; k++) {
        auto it = r.nodeIndex.find(ids[k]);
        if (it == r.nodeIndex.end()) return false;
        out[k] = it->second;
    }
    return true;
}

// Any count other than 2 or 3 is written as four indices, so callers must pass 2 to 4 filled
// entries. The -1 ends the face or line.
void WriteIndexLine(const long* idx, int32_t count)
{
    if (count == 2) OutFile_Printf("      %ld, %ld, -1,\n", idx[0], idx[1]);
    else if (count == 3) OutFile_Printf("      %ld, %ld, %ld, -1,\n", idx[0], idx[1], idx[2]);
    else OutFile_Printf("      %ld, %ld, %ld, %ld, -1,\n", idx[0], idx[1], idx[2], idx[3]);
}

void WriteElements(VrmlRun& r)
{
    // A first look at the model, so that a face set or line set is opened only when an element of
    // a fitting type exists.
    bool lines = false, planar = false, solid = false;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (!Db_Read(id, &e)) continue;
        // Only the low byte holds the type number compared here; higher bits are masked off.
        const int32_t t = e.elemType & 0xFF;
        if ((t >= 1 && t <= 10) || t == 30 || t == 31) lines = true;
        else if ((t >= 11 && t <= 24) || t == 32) planar = true;
        else if (t == 25 || t == 26) solid = true;
    }
    // The free faces: the view's table (built when empty), or a scratch table without a view.
    int32_t faceSet = 0;
    bool scratchFaces = false, facesOk = false;
    if (solid) {
        faceSet = r.o->ds ? DrawnViewId(r.o->ds) : Db_NextSet(1, DBT_FREE_FACE, DB_SEEK_AT_OR_AFTER, 1);
        scratchFaces = r.o->ds == nullptr;
        facesOk = true;
        // A table that already has faces is used as it stands; only an empty one is built.
        if (Id_IsNone(Db_NextId(0, DBT_FREE_FACE, DB_SEEK_AT_OR_AFTER, faceSet, 1, 1))) {
            const int32_t all = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
            facesOk = IdList_AddAllOfType(DBT_ID_BITS, all, DBT_ELEMENT) && ElemFree_BuildFaces(all, faceSet) >= 0;
            // The temporary element list goes whether or not the build succeeded.
            Db_DeleteSet(DBT_ID_BITS, all);
            // Removes what a failed build may have left, since a table with any face in it would
            // pass the emptiness test above on the next export.
            if (!facesOk) Db_DeleteSet(DBT_FREE_FACE, faceSet);
        }
    }
    if (planar || solid) {
        OutFile_Printf("    IndexedFaceSet {\n");
        // Both passes must accept the same faces in the same order, as texture indices are matched
        // to coordinate indices by position. Colours are queued in the first pass only: three
        // faces need three entries, not six.
        for (int pass = 0; pass < (r.o->contour ? 2 : 1); pass++) {
            OutFile_Printf(pass == 0 ? "      coordIndex [\n" : "      textureCoordIndex [\n");
            for (int32_t id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); planar && Id_IsValid(id);
                 id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
                ElementRecord e;
                if (!Db_Read(id, &e)) continue;
                const int32_t t = e.elemType & 0xFF;
                if (!((t >= 11 && t <= 24) || t == 32)) continue;
                int32_t count = 0;
                // Only the first 3 or 4 entries of e.node are used, so TRIA6 and QUAD8 are written
                // like TRIA3 and QUAD4. Other topologies keep count 0 and are skipped.
                if (e.topology == TOPO_TRIA3 || e.topology == TOPO_TRIA6) count = 3;
                else if (e.topology == TOPO_QUAD4 || e.topology == TOPO_QUAD8) count = 4;
                long idx[4];
                if (count == 0 || !Indices(r, e.node, count, idx)) continue;
                WriteIndexLine(idx, count);
                if (pass == 0) AddMaterialIndex(r, e.color);
            }
            // When the table is missing or its build failed, the start value ends the loop at once
            // and only planar elements are written.
            for (int32_t f = facesOk ? Db_NextId(0, DBT_FREE_FACE, DB_SEEK_AT_OR_AFTER, faceSet, 1, 1) : ID_NONE_UP;
                 Id_IsValid(f); f = Db_NextId(0, DBT_FREE_FACE, DB_SEEK_NEXT, faceSet, f, 1)) {
                FreeFaceRecord ff;
                int32_t key = f;
                ElementRecord e;
                if (!Db_Read(key, &ff, faceSet) || !Db_Read(ff.element, &e) || !IsSolidTopology(e.topology)) continue;
                int32_t faces = 0;
                bool midside = false;
                const ElemFaceEntry* table = Elem_FaceTable(e.topology, &faces, &midside);
                // Face numbers count from 1 and the table from 0. With faces = 6, face 6 reads
                // table[5] and face 7 is skipped.
                if (!table || ff.face < 1 || ff.face > faces) continue;
                const ElemFaceEntry& fe = table[ff.face - 1];
                const int32_t count = fe.triangle ? 3 : 4;
                int32_t ids[4];
                // slot gives the position in the element's node list of each corner of the face.
                for (int32_t k = 0; k < count; k++) ids[k] = e.node[fe.slot[k]];
                long idx[4];
                if (!Indices(r, ids, count, idx)) continue;
                WriteIndexLine(idx, count);
                if (pass == 0) AddMaterialIndex(r, e.color);
            }
            OutFile_Printf("      ]\n");
        }
        WriteMaterialIndex(r);
        OutFile_Printf("    }\n");
    }
    // Must wait until both passes have read the table. A view's own table is kept, even when it
    // was built here.
    if (scratchFaces) Db_DeleteSet(DBT_FREE_FACE, faceSet);
    if (lines) {
        OutFile_Printf("    IndexedLineSet {\n");
        OutFile_Printf("      coordIndex [\n");
        for (int32_t id : Db_Ids(DBT_ELEMENT)) {
            ElementRecord e;
            long idx[2];
            // The topology is tested before the lookup, so just the two end nodes are needed; a
            // line with an unwritten end is skipped.
            if (!Db_Read(id, &e) || e.topology != TOPO_LINE2 || !Indices(r, e.node, 2, idx)) continue;
            const int32_t t = e.elemType & 0xFF;
            if (!((t >= 1 && t <= 10) || t == 30 || t == 31)) continue;
            WriteIndexLine(idx, 2);
            AddMaterialIndex(r, e.color);
        }
        OutFile_Printf("      ]\n");
        WriteMaterialIndex(r);
        OutFile_Printf("    }\n");
    }
}

}  // namespace

bool Vrml_WriteFile(const char* path, const VrmlExportOptions& options)
{
    // Always a new file: appended VRML is not a valid scene.
    if (!OutFile_Open(path, false)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, OutFile_ErrorText());
        return false;
    }
    VrmlRun r;
    r.o = &options;
    OutFile_Printf("#VRML V1.0 ascii\n");
    OutFile_Printf("Separator {\n");
    OutFile_Printf("  Info {\n");
    OutFile_Printf("    string \"Written by %s Version %4.2lf \" \n", Shell_Caption(), 7.1);
    OutFile_Printf("  }\n");
    OutFile_Printf("\n");
    if (options.background) WriteBackground(r);
    WriteMaterial(r);
    if (options.solids) {
        OutFile_Printf("  DEF TARKO_Solid Separator {\n");
        WriteFacetCoords(r);
        WriteFacetNormals(r);
        WriteFacetFaces(r);
    } else {
        OutFile_Printf("  DEF TARKO_Mesh Separator {\n");
        WriteNodeCoords(r);
        if (options.contour) {
            WriteTexture();
            WriteTextureCoords(r);
        }
        WriteElements(r);
    }
    OutFile_Printf("  }\n");
    OutFile_Printf("}\n");
    // The first failed write's reason, else the close's (the flush of what was still buffered).
    const int32_t writeErr = OutFile_Error();
    // Cleared so that an older errno is not reported as the reason for a failed close.
    errno = 0;
    // Closes the file even after a failed write, and a failed close alone is enough to make the
    // export fail.
    const bool closed = OutFile_Close() == 0;
    const int32_t closeErr = errno;
    if (writeErr != 0 || !closed) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path,
                  strerror(writeErr != 0 ? writeErr : closeErr != 0 ? closeErr : EIO));
        return false;
    }
    return true;
}

// Null members leave the installed hook in place, so hooks can be installed in several calls but
// not removed by passing null.
void Vrml_InstallViewHooks(const VrmlViewHooks& hooks)
{
    if (hooks.rgb) g_vrmlView.rgb = hooks.rgb;
    if (hooks.deformedPosition) g_vrmlView.deformedPosition = hooks.deformedPosition;
    if (hooks.view) g_vrmlView.view = hooks.view;
    if (hooks.viewId) g_vrmlView.viewId = hooks.viewId;
}
