// The geometry library layer's session: handle table, attribute maps, entity queries and roll-back marks.
#include <Standard_Failure.hxx>
#include <Standard_Version.hxx>
#include <TopAbs.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <map>

#include "platform/occ/occ_internal.h"

namespace {
// Holds the state that a start or an end wipes as a whole. Only tables is copied into a mark and
// restored from it; owners and the two counters stay as they are on a roll-back.
struct OccSession {
    bool running = false;
    // Starts at 1 because 0 stands for no entity. A roll-back does not wind it back, so a handle
    // given out after a mark is not given to another shape in the same session.
    int32_t nextHandle = 1;
    int32_t nextMark = 1;
    OccTables tables;
    // Entries can outlive the body they name, which is why Occ_OwningBody checks the body's class
    // before it answers.
    NCollection_DataMap<int32_t, int32_t> owners;  // sub-entity handle -> body handle
    std::map<int32_t, OccTables> marks;
};
OccSession s_kn;
// Outside the session record, so that neither a restart nor a roll-back takes it back.
uint64_t s_generation = 0;
// Each raise tells holders of an older generation number that what they derived from the tables
// may be stale. A raise too many costs only repeated work; a missing one would leave stale results
// in use.
void Changed() { ++s_generation; }
// Notes body as the owner of a part's handle; the tables change only when it was another.
void NoteOwner(int32_t handle, int32_t body)
{
    const int32_t* owner = s_kn.owners.Seek(handle);
    // Listing the parts of one body again changes nothing, and without this exit it would raise
    // the generation each time.
    if (owner != nullptr && *owner == body) return;
    s_kn.owners.Bind(handle, body);
    Changed();
}

// Indexed by OccAttr, so the order must follow that enumeration.
const char* const OCC_ATTR_NAMES[OCC_ATTR_COUNT] = {"zub_id", "zub_sc",   "zub_rp",   "zub_f1",   "zub_f2",
                                                    "zub_th", "zub_box0", "zub_box1", "zub_box2", "zub_box3"};

TopAbs_ShapeEnum KindOfClass(int32_t cls)
{
    switch (cls) {
    case OCC_CLASS_VERTEX: return TopAbs_VERTEX;
    case OCC_CLASS_EDGE: return TopAbs_EDGE;
    case OCC_CLASS_FACE: return TopAbs_FACE;
    case OCC_CLASS_LOOP: return TopAbs_WIRE;
    // TopAbs_SHAPE serves as the answer for no part kind; Occ_Parts turns it into OCC_FAILED, also
    // for OCC_CLASS_BODY.
    default: return TopAbs_SHAPE;
    }
}
}  // namespace

// The generation goes up when the reference is handed out, not when something is written. Code
// that keeps the reference and writes later must raise it again, and code that only reads should
// use Occ_TablesView.
OccTables& Occ_Tables()
{
    Changed();  // the caller may write through it
    return s_kn.tables;
}
const OccTables& Occ_TablesView() { return s_kn.tables; }
uint64_t Occ_TablesGeneration() { return s_generation; }

const char* Occ_ErrorText(int32_t code)
{
    switch (code) {
    case OCC_OK: return "";
    case OCC_NOT_STARTED: return "kernel not started";
    case OCC_BAD_HANDLE: return "no such entity, or an entity of another kind";
    case OCC_FAILED: return "the operation failed";
    case OCC_JOURNAL_NOT_WRITABLE: return "journal cannot be written";
    case OCC_RECEIVE_CORRUPT: return "not a body file, or a damaged one";
    case OCC_RECEIVE_NEWER: return "body file of a newer layout";
    case OCC_RECEIVE_IO: return "file cannot be opened or read";
    case OCC_WRONG_FORMAT: return "file of another format";
    case OCC_ROLLBACK_IO: return "file error";
    case OCC_ATTRIB_EXISTS: return "attribute exists";
    default: return "unknown error";
    }
}

bool Occ_AttrIsReal(OccAttr attr)
{
    // The last test relies on the box attributes standing at the end of the enumeration.
    return attr == OCC_ATTR_SC || attr == OCC_ATTR_RP || attr == OCC_ATTR_TH || attr >= OCC_ATTR_BOX0;
}
const char* Occ_AttrName(OccAttr attr) { return attr >= 0 && attr < OCC_ATTR_COUNT ? OCC_ATTR_NAMES[attr] : ""; }

int32_t Occ_Start()
{
    // Drops the shapes, attributes and marks of an earlier session. Handles begin at 1 again, so
    // an old number may soon name another shape; the facet and nearest data must be forgotten and
    // the generation raised for that reason.
    s_kn = OccSession{};
    Occ_FacetForget();
    Occ_NearestForget();
    Changed();
    s_kn.running = true;
    return OCC_OK;
}
void Occ_End()
{
    s_kn = OccSession{};
    Occ_FacetForget();
    Occ_NearestForget();
    Changed();
}
void Occ_Reset() { Occ_End(); }
bool Occ_Running() { return s_kn.running; }

void Occ_KitVersion(int32_t* major, int32_t* minor, int32_t* point)
{
    *major = OCC_VERSION_MAJOR;
    *minor = OCC_VERSION_MINOR;
    *point = OCC_VERSION_MAINTENANCE;
}

TopoDS_Shape Occ_Shape(int32_t handle)
{
    const TopoDS_Shape* s = s_kn.tables.shapes.Seek(handle);
    // An unknown handle gives a null shape. The copy is light, as it shares the geometry with the
    // table's entry.
    return s != nullptr ? *s : TopoDS_Shape();
}

// Classes by shape type alone: solids, shells and compounds are bodies, while a lone face or wire
// is not. Occ_NewBody stores its class itself, so a body made of one face is still a body.
int32_t Occ_ClassOfShape(const TopoDS_Shape& shape)
{
    if (shape.IsNull()) return OCC_CLASS_NONE;
    switch (shape.ShapeType()) {
    case TopAbs_VERTEX: return OCC_CLASS_VERTEX;
    case TopAbs_EDGE: return OCC_CLASS_EDGE;
    case TopAbs_WIRE: return OCC_CLASS_LOOP;
    case TopAbs_FACE: return OCC_CLASS_FACE;
    default: return OCC_CLASS_BODY;
    }
}

// Gives a shape one handle for as long as it is held, creating it on first request. The class
// passed in is stored only for a new handle; an existing one keeps its own.
int32_t Occ_HandleOf(const TopoDS_Shape& shape, int32_t cls)
{
    if (shape.IsNull()) return 0;
    if (const int32_t* h = s_kn.tables.handles.Seek(shape)) {
        // A remembered number counts only while its shape is still bound; otherwise a new handle
        // takes over the entry.
        if (s_kn.tables.shapes.IsBound(*h)) return *h;
    }
    Changed();
    const int32_t h = s_kn.nextHandle++;
    s_kn.tables.shapes.Bind(h, shape);
    s_kn.tables.handles.Bind(shape, h);
    s_kn.tables.kinds.Bind(h, cls);
    return h;
}

namespace {
// The body shape and its distinct faces, edges and vertices.
void BodyShapes(const TopoDS_Shape& body, TopTools_IndexedMapOfShape* out)
{
    // The body must go in first: ReleaseBodyShape takes index 1 to be the body shape. The map
    // holds each shape once, so an edge between two faces is counted once per body.
    out->Add(body);
    for (TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX}) TopExp::MapShapes(body, kind, *out);
}
}  // namespace

int32_t Occ_NewBody(const TopoDS_Shape& shape)
{
    Changed();
    TopTools_IndexedMapOfShape all;
    BodyShapes(shape, &all);
    for (int32_t i = 1; i <= all.Extent(); ++i) {
        // Counts the live bodies that hold each shape. A face shared by an input and its result
        // stands at 2 and survives the release of either one.
        if (int32_t* n = s_kn.tables.uses.ChangeSeek(all(i))) ++*n;
        else s_kn.tables.uses.Bind(all(i), 1);
    }
    const int32_t h = s_kn.nextHandle++;
    s_kn.tables.shapes.Bind(h, shape);
    s_kn.tables.kinds.Bind(h, OCC_CLASS_BODY);
    // A body is named by its handle only: two bodies may share one shape after a copy-free read.
    return h;
}

int32_t Occ_HandleCount() { return s_kn.tables.shapes.Extent(); }

int32_t Occ_Class(int32_t handle)
{
    const int32_t* k = s_kn.tables.kinds.Seek(handle);
    // Both tables must know the handle, so the other functions can use this as their test that it
    // exists.
    return k != nullptr && s_kn.tables.shapes.IsBound(handle) ? *k : OCC_CLASS_NONE;
}

int32_t Occ_BodyType(int32_t body)
{
    if (Occ_Class(body) != OCC_CLASS_BODY) return 0;
    const TopoDS_Shape s = Occ_Shape(body);
    switch (s.ShapeType()) {
    case TopAbs_SOLID:
    case TopAbs_COMPSOLID: return OCC_BODY_SOLID;
    case TopAbs_SHELL:
    case TopAbs_FACE: return OCC_BODY_SHEET;
    case TopAbs_WIRE:
    case TopAbs_EDGE:
    case TopAbs_VERTEX: return OCC_BODY_WIRE;
    case TopAbs_COMPOUND: {
        TopExp_Explorer solids(s, TopAbs_SOLID);
        // Solids are looked for first because the search for faces would also find those inside
        // solids. One solid and two loose faces make a solid body; a compound with neither counts
        // as wire.
        if (solids.More()) return OCC_BODY_SOLID;
        TopExp_Explorer faces(s, TopAbs_FACE);
        return faces.More() ? OCC_BODY_SHEET : OCC_BODY_WIRE;
    }
    default: return 0;
    }
}

// Answers with a body that still exists, or 0. Occ_OwnerOf gives the noted number without that
// check.
int32_t Occ_OwningBody(int32_t handle)
{
    const int32_t cls = Occ_Class(handle);
    if (cls == OCC_CLASS_BODY) return handle;
    if (cls == OCC_CLASS_NONE) return 0;
    const int32_t* owner = s_kn.owners.Seek(handle);
    return owner != nullptr && Occ_Class(*owner) == OCC_CLASS_BODY ? *owner : 0;
}

int32_t Occ_OwnerOf(int32_t handle)
{
    const int32_t* owner = s_kn.owners.Seek(handle);
    return owner != nullptr ? *owner : 0;
}

void Occ_BindOwner(int32_t handle, int32_t body)
{
    if (handle != 0 && body != 0) NoteOwner(handle, body);
}

namespace {
// A body shape no longer held under one handle: parts another live body still holds (a result
// shares the unchanged faces of its input) keep their handles and attributes; the others lose them.
void ReleaseBodyShape(const TopoDS_Shape& s)
{
    Changed();
    TopTools_IndexedMapOfShape all;
    BodyShapes(s, &all);
    for (int32_t i = 1; i <= all.Extent(); ++i) {
        int32_t* n = s_kn.tables.uses.ChangeSeek(all(i));
        // A part at 2 drops to 1 and keeps everything. One at 1, or one never counted, goes on to
        // be removed.
        if (n != nullptr && --*n > 0) continue;
        s_kn.tables.uses.UnBind(all(i));
        for (auto& a : s_kn.tables.attrs) a.UnBind(all(i));
        if (i == 1) continue;  // the body shape itself: its handle is the caller's
        if (const int32_t* h = s_kn.tables.handles.Seek(all(i))) {
            // Copied because h points into the handles table, whose entry is removed last.
            const int32_t part = *h;
            s_kn.tables.shapes.UnBind(part);
            s_kn.tables.kinds.UnBind(part);
            s_kn.owners.UnBind(part);
            s_kn.tables.handles.UnBind(all(i));
        }
    }
}
}  // namespace

// Lets an operation's result take the place of its input under the old body handle, so callers
// keep their number. The result's own handle ceases to exist.
int32_t Occ_Adopt(int32_t body, int32_t result)
{
    if (Occ_Class(body) != OCC_CLASS_BODY || Occ_Class(result) != OCC_CLASS_BODY || body == result)
        return OCC_BAD_HANDLE;
    const TopoDS_Shape old = Occ_Shape(body), s = Occ_Shape(result);
    // The result's uses move with its shape to the body's handle; the old shape's go.
    Changed();
    // Only the number goes, with no release: the uses counted for the result's shape now belong to
    // body. As they are still counted when the old shape is released, a face common to both drops
    // from 2 to 1 and keeps its handle and attributes.
    s_kn.tables.shapes.UnBind(result);
    s_kn.tables.kinds.UnBind(result);
    s_kn.tables.shapes.ChangeFind(body) = s;
    ReleaseBodyShape(old);
    // Parts already handed out under the result's number would otherwise point at a body that no
    // longer exists.
    for (NCollection_DataMap<int32_t, int32_t>::Iterator it(s_kn.owners); it.More(); it.Next())
        if (it.Value() == result) it.ChangeValue() = body;
    return OCC_OK;
}

int32_t Occ_Delete(int32_t handle)
{
    const int32_t cls = Occ_Class(handle);
    if (cls == OCC_CLASS_NONE) return OCC_BAD_HANDLE;
    // Taken by value before anything is unbound, since the steps below still need the shape as a
    // key.
    const TopoDS_Shape s = Occ_Shape(handle);
    Changed();
    if (cls == OCC_CLASS_BODY) {
        ReleaseBodyShape(s);
    } else {
        // A face, edge or vertex cannot leave its body in place: only its handle goes.
        s_kn.tables.handles.UnBind(s);
        // Attributes stay, as they are keyed by shape. The next Occ_Parts gives the same part a
        // new handle, and its values are found again.
        s_kn.owners.UnBind(handle);
    }
    s_kn.tables.shapes.UnBind(handle);
    s_kn.tables.kinds.UnBind(handle);
    return OCC_OK;
}

// Makes handles on demand, in map order, one per distinct part. A part shared by two bodies is
// noted under the body asked about last.
int32_t Occ_Parts(int32_t body, int32_t cls, std::vector<int32_t>* out)
{
    out->clear();
    if (Occ_Class(body) != OCC_CLASS_BODY) return OCC_BAD_HANDLE;
    const TopAbs_ShapeEnum kind = KindOfClass(cls);
    if (kind == TopAbs_SHAPE) return OCC_FAILED;
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(Occ_Shape(body), kind, map);
    for (int32_t i = 1; i <= map.Extent(); ++i) {
        const int32_t h = Occ_HandleOf(map(i), cls);
        NoteOwner(h, body);
        out->push_back(h);
    }
    return OCC_OK;
}

int32_t Occ_EdgeVertices(int32_t edge, int32_t out[2])
{
    out[0] = out[1] = 0;
    if (Occ_Class(edge) != OCC_CLASS_EDGE) return OCC_BAD_HANDLE;
    const TopoDS_Edge e = TopoDS::Edge(Occ_Shape(edge));
    TopoDS_Vertex v0, v1;
    // Respects the edge's orientation: a reversed edge gives its end first. A closed edge gives
    // the same handle twice, and a missing vertex gives 0.
    TopExp::Vertices(e, v0, v1, Standard_True);
    const int32_t body = Occ_OwningBody(edge);
    out[0] = Occ_HandleOf(v0, OCC_CLASS_VERTEX);
    out[1] = Occ_HandleOf(v1, OCC_CLASS_VERTEX);
    for (int k = 0; k < 2; ++k)
        if (out[k] != 0 && body != 0) NoteOwner(out[k], body);
    return OCC_OK;
}

// ---------------------------------------------------------------- attributes

namespace {
// Values are keyed by shape, not by handle, so two body handles on one shape see the same value.
// With replace false, an existing value stays and OCC_ATTRIB_EXISTS is returned.
int32_t AttrSet(int32_t handle, OccAttr attr, const OccAttrValue& v, bool replace)
{
    if (attr < 0 || attr >= OCC_ATTR_COUNT) return OCC_FAILED;
    if (Occ_Class(handle) == OCC_CLASS_NONE) return OCC_BAD_HANDLE;
    const TopoDS_Shape s = Occ_Shape(handle);
    OccAttrMap& map = s_kn.tables.attrs[attr];
    if (map.IsBound(s) && !replace) return OCC_ATTRIB_EXISTS;
    Changed();
    if (map.IsBound(s)) map.ChangeFind(s) = v;
    else map.Bind(s, v);
    return OCC_OK;
}
const OccAttrValue* AttrGet(int32_t handle, OccAttr attr)
{
    if (attr < 0 || attr >= OCC_ATTR_COUNT || Occ_Class(handle) == OCC_CLASS_NONE) return nullptr;
    // The pointer leads into the map, so both getters read it at once and do not keep it.
    return s_kn.tables.attrs[attr].Seek(Occ_Shape(handle));
}
}  // namespace

int32_t Occ_AttrSetInt(int32_t handle, OccAttr attr, int32_t value, bool replace)
{
    OccAttrValue v;
    v.i = value;
    return AttrSet(handle, attr, v, replace);
}
int32_t Occ_AttrSetReal(int32_t handle, OccAttr attr, double value, bool replace)
{
    OccAttrValue v;
    v.r = value;
    return AttrSet(handle, attr, v, replace);
}
bool Occ_AttrGetInt(int32_t handle, OccAttr attr, int32_t* value)
{
    const OccAttrValue* v = AttrGet(handle, attr);
    if (v == nullptr) return false;
    *value = v->i;
    return true;
}
bool Occ_AttrGetReal(int32_t handle, OccAttr attr, double* value)
{
    const OccAttrValue* v = AttrGet(handle, attr);
    if (v == nullptr) return false;
    *value = v->r;
    return true;
}
// Returns OCC_OK also when there was no value to delete.
int32_t Occ_AttrDelete(int32_t handle, OccAttr attr)
{
    if (attr < 0 || attr >= OCC_ATTR_COUNT) return OCC_FAILED;
    if (Occ_Class(handle) == OCC_CLASS_NONE) return OCC_BAD_HANDLE;
    s_kn.tables.attrs[attr].UnBind(Occ_Shape(handle));
    Changed();
    return OCC_OK;
}
void Occ_AttrStrip(int32_t body, OccAttr attr)
{
    if (attr < 0 || attr >= OCC_ATTR_COUNT || Occ_Class(body) == OCC_CLASS_NONE) return;
    const TopoDS_Shape s = Occ_Shape(body);
    Changed();
    OccAttrMap& map = s_kn.tables.attrs[attr];
    map.UnBind(s);
    for (TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX})
        for (TopExp_Explorer ex(s, kind); ex.More(); ex.Next()) map.UnBind(ex.Current());
}

// Uses two rules. The body's own values replace what the target has, while part values fill only
// empty places. Callers that carry twice to one shape, as Occ_Unite does, depend on both.
void Occ_CarryAttributes(const TopoDS_Shape& from, const TopoDS_Shape& to,
                         const std::function<void(const TopoDS_Shape&, std::vector<TopoDS_Shape>*)>& image)
{
    Changed();
    OccAttrMap* maps = s_kn.tables.attrs;
    for (int32_t a = 0; a < OCC_ATTR_COUNT; ++a)
        if (const OccAttrValue* v = maps[a].Seek(from)) {
            // Copied first because v points into the map that Bind is about to change.
            const OccAttrValue copy = *v;
            maps[a].Bind(to, copy);
        }
    // Each part's images are asked for once, for all its attributes; every map sees its parts in
    // the same order as if it were carried alone (a part may take a value from an earlier part
    // whose image it is).
    OccPartIndex index;
    index.shape = to;
    const OccPartIndexScope scope(&index);
    std::vector<TopoDS_Shape> images;
    for (TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX}) {
        TopTools_IndexedMapOfShape parts;
        TopExp::MapShapes(from, kind, parts);
        for (int32_t i = 1; i <= parts.Extent(); ++i) {
            bool imaged = false;
            for (int32_t a = 0; a < OCC_ATTR_COUNT; ++a) {
                const OccAttrValue* v = maps[a].Seek(parts(i));
                if (v == nullptr) continue;
                const OccAttrValue copy = *v;
                // The history is asked only for a part that has at least one value, and then once
                // for all its attributes.
                if (!imaged) {
                    images.clear();
                    image(parts(i), &images);
                    imaged = true;
                }
                // The first part to reach an image wins, separately for each attribute: an image
                // can take one attribute from one part and another from a second.
                for (const TopoDS_Shape& s : images)
                    if (!maps[a].IsBound(s)) maps[a].Bind(s, copy);
            }
        }
    }
    Changed();  // again: image may have read the tables on the way
}

// ---------------------------------------------------------------- roll-back marks

int32_t Occ_MarkMake(int32_t* mark)
{
    if (!s_kn.running) return OCC_NOT_STARTED;
    const int32_t m = s_kn.nextMark++;
    // Copies the whole tables, so later changes to them do not reach the mark. The shapes
    // themselves still share their geometry.
    s_kn.marks[m] = s_kn.tables;
    *mark = m;
    return OCC_OK;
}

int32_t Occ_MarkGoTo(int32_t mark)
{
    auto it = s_kn.marks.find(mark);
    if (it == s_kn.marks.end()) return OCC_FAILED;
    // Copies again, so the mark stays and can be returned to more than once. Handles made since
    // then are no longer bound and Occ_Class reports none for them.
    s_kn.tables = it->second;
    // Raised, not restored: an old generation number coming back could make results from the
    // abandoned state look current.
    Changed();
    return OCC_OK;
}

bool Occ_MarkExists(int32_t mark) { return s_kn.marks.count(mark) != 0; }
// An unknown mark is ignored. Dropping one frees its copy and leaves the current tables alone.
void Occ_MarkDrop(int32_t mark) { s_kn.marks.erase(mark); }
