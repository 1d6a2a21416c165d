// The OpenGL view render sequence: set-up, cache rebuild, model transformation, list building,
// drawing and completion, with the layers besides the elements at their places: load and
// constraint symbols, geometry (surfaces, facet edges, curves, points), nodes, the Free Edge
// style, beam diagrams, section cuts with their clip plane, isosurfaces, curves through nodes,
// the workplane, face vectors and coordinate systems.
#include "render_gl/gl_render_view.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <optional>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/group_codes.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/view_record.h"
#include "platform/gl/gl_device.h"
#include "platform/win/win.h"
#include "render_gdi/gdi_axes.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gdi/sym_load_scale.h"
#include "render_gdi/sym_workplane.h"
#include "render_gl/gl_anim.h"
#include "render_gl/gl_beam.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_contour.h"
#include "render_gl/gl_cut.h"
#include "render_gl/gl_deform.h"
#include "render_gl/gl_draw_elements.h"
#include "render_gl/gl_draw_nodes.h"
#include "render_gl/gl_elem_layout.h"
#include "render_gl/gl_geom_cache.h"
#include "render_gl/gl_geom_workplane.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_node_curves.h"
#include "render_gl/gl_render_state.h"
#include "render_gl/gl_setup.h"
#include "render_gl/gl_slots.h"
#include "render_gl/gl_sym.h"
#include "render_gdi/post_view_data.h"
#include "views/anim_store.h"
#include "views/color_palette.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_passes.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"
#include "views/view_renderer.h"
#include "views/view_settings.h"

namespace {

enum : int32_t {
    ITEM_CSYS = 1,
    RENDER_ITEM_POINT = 2,
    RENDER_ITEM_CURVE = 3,
    RENDER_ITEM_SURFACE = 4,
    RENDER_ITEM_ELEMENT = 9,
    RENDER_ITEM_ELEMENT_SHAPE = 12,
    RENDER_ITEM_FILL = 25,
    RENDER_ITEM_FILLED_EDGES = 26,
    RENDER_ITEM_SHADING = 28,
    ITEM_VIEW_AXES = 32,
    RENDER_ITEM_UNDEFORMED = 45,
    RENDER_ITEM_WORKPLANE = 34,
    ITEM_GRID = 35,
    RENDER_ITEM_ISOSURFACE = 76,
    RENDER_ITEM_RENDER_OPTIONS = 77,
    RENDER_ITEM_CONTOUR_TYPE = 80,
};

int32_t s_lastContour[GL_WINDOW_SLOTS];

int32_t ViewSlotOf(int32_t viewId)
{
    for (int32_t s = 0; s < GL_WINDOW_SLOTS; s++)
        if (Gl_Slot(s)->viewId == viewId && viewId > 0) return s;
    return -1;
}

void ViewColor(const ViewDrawState* ds, int32_t word)
{
    float r, g, b;
    Gl_ColorRgb(ds, static_cast<uint32_t>(word), &r, &g, &b);
    g_glModule.GL_Color3f(r, g, b);
}

// Restores the floating-point environment however the render ends.
struct FloatEnvironment {
    fenv_t saved;
    FloatEnvironment() { feholdexcept(&saved); }
    ~FloatEnvironment()
    {
        feclearexcept(FE_ALL_EXCEPT);
        fesetenv(&saved);
    }
};

// A list called at depth z: translated inside a push and pop of the current matrix.
void CallAt(int32_t list, float z)
{
    const GlModuleTable& gl = g_glModule;
    gl.GL_PushMatrix();
    gl.GL_Translatef(0, 0, z);
    gl.GL_CallList(static_cast<uint32_t>(list));
    gl.GL_PopMatrix();
}

// The faces list of one pass: the contour-style switch of the element faces.
void CompileFaces(ViewDrawState* ds, int32_t list, const float background[3])
{
    const GlModuleTable& gl = g_glModule;
    const GlRenderSwitches& sw = *Gl_Switches();
    gl.GL_NewList(static_cast<uint32_t>(list), GLC_COMPILE);
    gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_FILL);
    gl.GL_Color3f(background[0], background[1], background[2]);
    switch (sw.contourStyle) {
    case CONTOUR_STYLE_CONTOUR:
    case CONTOUR_STYLE_SECTION_CUT:
        if (Gl_BuildContourData(ds, 1.0, ds->view->output_set)) {
            Gl_FilterCriteria(ds, 1.0);
            if (sw.textureContours) {
                // The data were just built: the texture drawer takes them as a frame builder's.
                GlRenderSwitches& w = *Gl_Switches();
                const uint8_t building = w.framesBuilding;
                w.framesBuilding = 1;
                Gl_DrawElementsTexture(ds);
                w.framesBuilding = building;
            } else {
                Gl_DrawElementsVertexColor(ds);
            }
        } else {
            Gl_DrawElementsFlat(ds, 0);
        }
        if (sw.contourStyle == CONTOUR_STYLE_SECTION_CUT) {
            double high = 0, low = 0, current = 0;
            Gl_PrepareSectionCut(ds);
            Gl_SectionRange(ds, &high, &low, &current);
            Gl_DrawSectionTriangles(ds, 0, high, low, 1.0, current);
        }
        break;
    case CONTOUR_STYLE_CRITERIA:
        if (Gl_BuildContourData(ds, 1.0, ds->view->output_set)) Gl_FilterCriteria(ds, 1.0);
        Gl_DrawElementsFlat(ds, 0);
        break;
    case CONTOUR_STYLE_BEAM_DIAGRAM:
        Gl_DrawElementsFlat(ds, 0);
        if (Gl_BuildContourData(ds, 1.0, ds->view->output_set) && Post_BuildBeamDiagramData(ds) &&
            Gl_BuildBeamDiagrams(ds, false, ds->view->output_set))
            Gl_DrawValueTriangles(ds);
        break;
    case CONTOUR_STYLE_ISOSURFACE: {
        const ViewRecord* v = ds->view;
        Gl_PrepareIsoSurface(ds, v->item_draw[76] != 0 ? v->deform_vector : v->contour_vector);
        const int32_t count = static_cast<uint16_t>(v->item_color[47]);  // isosurfaces of the view
        for (int32_t a = 1; a <= count; a++) Gl_DrawIsoTriangles(ds, a);
        break;
    }
    default: Gl_DrawElementsFlat(ds, 0); break;
    }
    gl.GL_EndList();
}

void CompileEdges(ViewDrawState* ds, int32_t list, int32_t edgeWord)
{
    const GlModuleTable& gl = g_glModule;
    gl.GL_NewList(static_cast<uint32_t>(list), GLC_COMPILE);
    gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_LINE);
    ViewColor(ds, edgeWord);
    Gl_DrawElementsFlat(ds, 1);
    gl.GL_EndList();
}

// A Draw Model view with a Section Cut that contours the model up to the plane: its element faces
// are drawn in element order, clipped at the plane, and the cut faces painted over the picture.
bool DrawModelCut(const ViewRecord* v)
{
    return v->display_style == VIEW_STYLE_DRAW_MODEL && v->contour_style == CONTOUR_STYLE_SECTION_CUT &&
           v->section_contour_mode == 0 && v->contour_vector != 0;
}

// The Draw Model and Free Face outline list: compiled and executed on every render.
void DrawOutlines(ViewDrawState* ds, GlSlotState* s, int32_t edgeWord)
{
    const GlModuleTable& gl = g_glModule;
    const ViewRecord* v = ds->view;
    const int32_t list = s->lists[GL_LIST_OUTLINES];
    const bool drawModel = v->display_style == VIEW_STYLE_DRAW_MODEL;
    gl.GL_NewList(static_cast<uint32_t>(list), GLC_COMPILE_AND_EXECUTE);
    gl.GL_Disable(GLC_LIGHTING);
    gl.GL_Color3f(1, 1, 1);
    if (drawModel) Gl_BuildAllFacesList(ds);
    // A Draw Model picture's switches carry no contour style; its contour data read one.
    GlRenderSwitches& sw = *Gl_Switches();
    const int32_t switchStyle = sw.contourStyle;
    const bool cut = DrawModelCut(v);
    const bool contoured = (drawModel && v->contour_style == CONTOUR_STYLE_CONTOUR && v->contour_vector != 0) || cut;
    if (contoured) sw.contourStyle = CONTOUR_STYLE_CONTOUR;
    if (contoured && Gl_BuildContourData(ds, 1.0, v->output_set)) {
        // Contours in Draw Model: every face of every element, element by element, filled with its
        // contour and outlined in its element's colour, each over what was drawn before it (no
        // depth test), as GDI draws them; with a Section Cut the clip plane ends them at its plane.
        Gl_FilterCriteria(ds, 1.0);
        const bool depth = gl.GL_IsEnabled(GLC_DEPTH_TEST) != 0;
        gl.GL_Disable(GLC_DEPTH_TEST);
        gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_FILL);
        // The switches' contour style of a Draw Model picture is none, so its shade model is flat;
        // its contours are GDI's: bands of the legend's colours varying over each face. (Double-
        // sided elemental contours hold one value a side, drawn in their level's colour.)
        gl.GL_ShadeModel(GLC_SMOOTH);
        const bool doubleSided =
            v->item_label_mode[RENDER_ITEM_CONTOUR_TYPE] != 0 && v->item_draw[RENDER_ITEM_CONTOUR_TYPE] != 0;
        Gl_DrawElementsInOrder(ds, !doubleSided || sw.textureContours != 0);
        if (depth) gl.GL_Enable(GLC_DEPTH_TEST);
    } else if (drawModel && v->item_draw[RENDER_ITEM_FILL] != 0) {
        gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_FILL);
        Gl_DrawElementsFlat(ds, 0);
        ViewColor(ds, edgeWord);
        gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_LINE);
        gl.GL_PushMatrix();
        gl.GL_Translatef(0, 0, s->depthOffset / 250.0f);
        ViewRecord asHidden = *v;  // the edges as a Full Hidden Line view draws them
        asHidden.display_style = VIEW_STYLE_FULL_HIDDEN;
        const ViewRecord* keep = ds->view;
        ds->view = &asHidden;
        Gl_DrawElementsFlat(ds, 1);
        ds->view = keep;
        gl.GL_PopMatrix();
    } else {
        gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_LINE);
        Gl_DrawElementsFlat(ds, 0);
    }
    sw.contourStyle = switchStyle;
    gl.GL_PointSize(0.5);
    gl.GL_EndList();
    // Only the element faces are clipped: GDI draws the rest of a Draw Model picture whole.
    if (cut) gl.GL_Disable(GLC_CLIP_PLANE0);
    s->currentLists[0] = list;
    s->currentLists[1] = 0;
    if (v->item_draw[RENDER_ITEM_SHADING] != 0) gl.GL_Enable(GLC_LIGHTING);
}

bool ViewAborted(ViewDrawState* ds) { return View_PollAbort(&ds->abortFlag, ds->pollMode); }

// Any load item whose symbols replay the load lists (the fluid items do not count).
bool AnyLoadShown(const ViewRecord* v)
{
    for (int32_t item : {14, 15, 16, 17, 18, 19, 66, 67, 68, 69, 71, 72, 73})
        if (v->item_draw[item] != 0) return true;
    return false;
}

// A symbol list at depth z. Symbol lists leave the matrix mode changed (their outlines shift the
// projection), so the projection is selected again before the pop.
void CallSymbolList(int32_t list, float z)
{
    const GlModuleTable& gl = g_glModule;
    gl.GL_MatrixMode(GLC_PROJECTION);
    gl.GL_PushMatrix();
    gl.GL_Translatef(0, 0, z);
    gl.GL_CallList(static_cast<uint32_t>(list));
    gl.GL_MatrixMode(GLC_PROJECTION);
    gl.GL_PopMatrix();
}

// The geometry lists of the window: facet edges, shaded facets, curves and points.
void CompileGeometryLists(ViewDrawState* ds, const GlSlotState* s, const float background[3])
{
    const GlModuleTable& gl = g_glModule;
    const float nodeSize = static_cast<float>(2.0 * (ds->deviceScale > 1 ? ds->deviceScale : 1));
    gl.GL_NewList(static_cast<uint32_t>(s->lists[GL_LIST_FACET_EDGES]), GLC_COMPILE);
    gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_LINE);
    Gl_DrawSurfaceEdges(ds);
    gl.GL_EndList();
    gl.GL_NewList(static_cast<uint32_t>(s->lists[GL_LIST_FACETS]), GLC_COMPILE);
    gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_FILL);
    gl.GL_Color3f(background[0], background[1], background[2]);
    Gl_DrawSurfaces(ds);
    gl.GL_EndList();
    gl.GL_PointSize(0.5);
    gl.GL_NewList(static_cast<uint32_t>(s->lists[GL_LIST_CURVES]), GLC_COMPILE);
    gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_LINE);
    Gl_DrawCurves(ds);
    gl.GL_EndList();
    gl.GL_NewList(static_cast<uint32_t>(s->lists[GL_LIST_POINTS]), GLC_COMPILE);
    gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_FILL);
    gl.GL_PointSize(nodeSize);
    Gl_DrawPoints(ds);
    gl.GL_EndList();
    gl.GL_PointSize(0.5);
}

// The section plane of a Section Cut picture clips away the side its normal points to, as the
// GDI picture does; any other style turns the clip plane off. OpenGL keeps the points where the
// plane's equation is not negative, so the equation is the normal reversed; the plane stands a
// little beyond the view's point, so that the cut faces drawn on it are kept.
void ApplySectionClip(const ViewRecord* v, GlSlotState* s, int32_t contourStyle)
{
    const GlModuleTable& gl = g_glModule;
    if (contourStyle != CONTOUR_STYLE_SECTION_CUT) {
        gl.GL_Disable(GLC_CLIP_PLANE0);
        return;
    }
    const double shift = s->depthUnit / 100000.0;
    double d = 0;
    for (int i = 0; i < 3; i++) {
        const double n = v->section_normal[i];
        d += n * (v->section_origin[i] + (n >= 0 ? shift : -shift));
    }
    double plane[4] = {-v->section_normal[0], -v->section_normal[1], -v->section_normal[2], d};
    for (double& c : plane)
        if (!std::isfinite(c)) c = 0;
    for (int i = 0; i < 4; i++) s->sectionPlane[i] = plane[i];
    gl.GL_ClipPlane(GLC_CLIP_PLANE0, plane);
    gl.GL_Enable(GLC_CLIP_PLANE0);
}

// An animated view: its frames are drawn and kept (as display lists with the RenRotAnim
// preference when they fit beside the label-font lists, else as bitmaps) and the timer plays them.
// The lists are never marked valid, so every paint rebuilds the frames. False when the frame
// store could not be made.
bool AnimateWindow(HWND window, ViewDrawState* ds, int32_t slot)
{
    const GlModuleTable& gl = g_glModule;
    GlSlotState* s = Gl_Slot(slot);
    ViewRecord* v = const_cast<ViewRecord*>(ds->view);
    GlRenderSwitches& sw = *Gl_Switches();
    gl.GL_MatrixMode(GLC_MODELVIEW);
    for (int i = 0; i < 3; i++) s->angles[i] = v->rotation[i];
    if (sw.deformStyle == DEFORM_STYLE_ANIMATE_MULTISET) Anim_CountSetFrames(v);
    if (!Anim_AllocFrames(window, ds->dc, v, true)) return false;
    const int32_t frames = std::max<int32_t>(static_cast<uint16_t>(v->anim_frames), 2);
    const bool lists = View_Settings().RenRotAnim && Gl_FrameListsFit(s->lists[GL_LIST_ANIMATION], frames);
    Anim_SetGlFrames(window, lists);
    sw.framesBuilding = 1;
    bool built = true;
    if (sw.deformStyle == DEFORM_STYLE_ANIMATE) Gl_BuildAnimationFrames(ds, window, lists);
    else built = Gl_BuildMultiSetFrames(ds, window, lists);
    sw.framesBuilding = 0;
    if (ds->abortFlag == 0 && built) Anim_StartTimer(false);
    gl.GL_Disable(GLC_CLIP_PLANE0);
    gl.GL_Disable(GLC_CULL_FACE);
    gl.GL_DrawBuffer(GLC_FRONT);
    gl.GL_Disable(GLC_DEPTH_TEST);
    s->rebuild = GlRebuildFlags{};
    s->listsValid = 0;
    s->hasContext = 1;
    return true;
}

// The working state of one render: the window and its slot, the device the picture goes to, and
// the choices read from the view that the later steps share.
struct RenderPass {
    HWND window{};
    ViewDrawState* ds = nullptr;
    int32_t slot = -1;
    GlSlotState* s = nullptr;
    ViewRecord* v = nullptr;
    GlModelCache* cache = nullptr;
    bool offscreen = false;
    ViewDrawState* saved = nullptr;  // the draw state an offscreen picture put aside
    HDC dc{};
    bool rebuild = false;
    bool elementsDrawn = false;
    bool shading = false;
    bool nodeElem = false;
    const float* bg = nullptr;
    int32_t edgeWord = 0;
    bool fill = false;
    bool edgesWanted = false;
    bool deformedLists = false;
    int32_t style = 0;
    bool nodesShown = false;
    bool workplaneDrawn = false;
};

// A step that may end the render early: empty to go on, else the result the render returns.
using RenderEnd = std::optional<bool>;

bool EndFailed(const RenderPass& r)
{
    if (r.offscreen) Gl_EndOffscreen(r.window, r.ds, r.saved);
    return false;
}

// The user asked to stop: nothing more is drawn and the rebuild flags stay for the next paint.
bool EndStopped(const RenderPass& r)
{
    if (r.offscreen) Gl_EndOffscreen(r.window, r.ds, r.saved);
    return true;
}

RenderPass StartRender(HWND window, ViewDrawState* ds, int32_t slot)
{
    RenderPass r;
    r.window = window;
    r.ds = ds;
    r.slot = slot;
    r.s = Gl_Slot(slot);
    r.v = const_cast<ViewRecord*>(ds->view);
    ds->frameFactor = 1.0;
    *Gl_DynamicZoom() = 1.0;
    Gl_Switches()->cullBackFaces = r.v->item_label_mode[RENDER_ITEM_FILL] != 0;
    return r;
}

// The device context of the picture and the viewport it fills.
void MeasureViewport(RenderPass& r)
{
    GlSlotState* s = r.s;
    r.dc = r.ds->dc;
    if (r.offscreen) {
        int32_t w = 0, h = 0;
        r.dc = Gl_OffscreenDC(&w, &h);
        s->viewport[0] = s->viewport[1] = 0, s->viewport[2] = w, s->viewport[3] = h;
    } else {
        RECT rc{};
        Win_GetClientRect(r.window, &rc);
        s->viewport[0] = s->viewport[1] = 0, s->viewport[2] = rc.right - rc.left, s->viewport[3] = rc.bottom - rc.top;
    }
}

// A rebuild (invalid lists, or any offscreen picture) makes a new context. False when no pixel
// format or context could be had.
bool MakeContextCurrent(RenderPass& r)
{
    const GlModuleTable& gl = g_glModule;
    GlSlotState* s = r.s;
    if (s->context == nullptr) {
        if (!Gl_ChoosePixelFormat(r.dc, r.offscreen)) return false;
        Gl_AfterPixelFormatHook(r.ds, r.window, r.slot);
    }
    r.rebuild = s->listsValid == 0 || r.offscreen;
    if (r.rebuild || s->context == nullptr) {
        if (s->context != nullptr) gl.GL_DeleteContext(s->context);
        s->context = gl.GL_CreateContext(r.dc);
        if (s->context == nullptr) return false;
    }
    gl.GL_MakeCurrent(r.dc, s->context);
    return true;
}

// The contour style is read from the view only on a rebuild; a replay keeps the one its lists
// were built with. A Draw Model picture draws its contours through its outline list, so its
// switches carry none; it is deformed as the view says, as the GDI path draws it (drawing the
// undeformed mesh under the view's "Deformed" title would show a shape the model does not take).
void ChooseDeformAndContour(const RenderPass& r)
{
    GlRenderSwitches& sw = *Gl_Switches();
    ViewRecord* v = r.v;
    sw.deformStyle = v->deform_style;
    if (r.rebuild) s_lastContour[r.slot] = v->contour_style;
    sw.contourStyle = s_lastContour[r.slot];
    v->contour_style = sw.contourStyle;
    if (v->display_style == VIEW_STYLE_DRAW_MODEL) sw.contourStyle = 0;
}

void EnableColorBlending()
{
    const GlModuleTable& gl = g_glModule;
    gl.GL_EnableClientState(GLC_COLOR_ARRAY);
    gl.GL_Enable(GLC_COLOR_MATERIAL);
    gl.GL_ColorMaterial(GLC_FRONT_AND_BACK, GLC_AMBIENT_AND_DIFFUSE);
    gl.GL_Enable(GLC_BLEND);
    gl.GL_BlendFunc(GLC_SRC_ALPHA, GLC_ONE_MINUS_SRC_ALPHA);
}

// Colours, buffer, projection, lighting and the styles of this render. False when the user
// asked to stop.
bool SetUpRenderState(RenderPass& r)
{
    const GlModuleTable& gl = g_glModule;
    GlRenderSwitches& sw = *Gl_Switches();
    const ViewRecord* v = r.v;
    sw.surfaceBoundary = v->item_label_mode[RENDER_ITEM_RENDER_OPTIONS] == 0;
    r.elementsDrawn = v->item_draw[RENDER_ITEM_ELEMENT] != 0 && Db_Header()->recordCount[DBT_ELEMENT] > 0;
    if (r.rebuild) {
        Gl_LoadViewColors(r.ds);
        Gl_BuildColorTable(r.ds);
    }
    gl.GL_DrawBuffer(GLC_BACK);
    sw.textureContours = v->item_color_mode[RENDER_ITEM_CONTOUR_TYPE] != 0;
    sw.dynamicEdges = 1;
    Gl_SetupProjection(r.window, r.ds, r.slot);
    gl.GL_Disable(GLC_CULL_FACE);
    gl.GL_Disable(GLC_LINE_STIPPLE);
    gl.GL_MatrixMode(GLC_MODELVIEW);
    gl.GL_LoadIdentity();
    r.shading = v->item_draw[RENDER_ITEM_SHADING] != 0;
    if (r.shading) Gl_SetupLighting(r.ds);
    else gl.GL_Disable(GLC_LIGHTING);
    ChooseDeformAndContour(r);
    if (r.rebuild) {
        EnableColorBlending();
        if (ViewAborted(r.ds)) return false;
    }
    sw.vertexArrays = 0;
    if (sw.cullBackFaces) gl.GL_Enable(GLC_CULL_FACE);
    return true;
}

// The node and element tables with the shell thicknesses.
RenderEnd BuildModelTables(const RenderPass& r)
{
    if (!Gl_BuildNodeTable(r.ds) || !Gl_BuildElementTable(r.ds)) return EndFailed(r);
    if (ViewAborted(r.ds)) return EndStopped(r);
    if (r.v->item_label_mode[RENDER_ITEM_ELEMENT_SHAPE] != 0) Gl_BuildShellThickness(r.ds);
    else Gl_FreeShellThickness(r.ds);
    if (ViewAborted(r.ds)) return EndStopped(r);
    return std::nullopt;
}

// Load and constraint symbols: compiled here, replayed by every later paint. A rebuild makes a
// new context, whose lists start empty, so they are compiled on every rebuild. False when the
// user asked to stop.
bool CompileSymbolLists(const RenderPass& r)
{
    ViewDrawState* ds = r.ds;
    const ViewRecord* v = r.v;
    if (v->item_label_mode[SYM_ITEM_LOAD_VECTORS] == 1) {
        Sym_LoadScales(ds);
        ds->loadMinFraction = std::max(static_cast<double>(v->load_vector_min_scale) / 100.0, 0.01);
    }
    Gl_DrawLoadSymbols(ds);
    if (ViewAborted(ds)) return false;
    Gl_DrawGeomLoadSymbols(ds);
    if (ViewAborted(ds)) return false;
    Gl_DrawConstraintSymbols(ds);
    return true;
}

// Geometry caches: the surface facets when surfaces changed, points and curves always. False
// when the user asked to stop.
bool BuildGeometryTables(const RenderPass& r)
{
    ViewDrawState* ds = r.ds;
    if (r.s->rebuild.surface != 0 || Gl_GeomCache()->facetVertices == nullptr) {
        Gl_BuildSurfaceTable(ds);
        if (ViewAborted(ds)) return false;
    }
    Gl_BuildPointTable(ds);
    Gl_BuildCurveTable(ds);
    return !ViewAborted(ds);
}

// The colours of elements and facets, then the deformation of the picture's output set, before
// its contour data. False when the user asked to stop.
bool ColorAndDeformModel(const RenderPass& r)
{
    ViewDrawState* ds = r.ds;
    GlRenderSwitches& sw = *Gl_Switches();
    Gl_RefreshElementColors(ds);
    if (ViewAborted(ds)) return false;
    Gl_ColorFacets(ds);
    if (ViewAborted(ds)) return false;
    if (r.nodeElem) sw.deformBuilt = 0;  // new node and element tables: the deformation is built afresh
    sw.deformBuilt = Gl_BuildDeformData(ds, r.v->output_set) ? 1 : 0;
    return !ViewAborted(ds);
}

// The caches and symbol lists a rebuild renews.
RenderEnd RebuildCaches(const RenderPass& r)
{
    if (r.nodeElem)
        if (const RenderEnd end = BuildModelTables(r)) return end;
    if (!CompileSymbolLists(r) || !BuildGeometryTables(r) || !ColorAndDeformModel(r)) return EndStopped(r);
    return std::nullopt;
}

void PlacePointLight(const ViewRecord* v)
{
    const GlModuleTable& gl = g_glModule;
    const float at[4] = {v->light_position[0], v->light_position[1], v->light_position[2], 1};
    const float none[4] = {0, 0, 0, 0};
    gl.GL_Lightfv(GLC_LIGHT0, GLC_POSITION, at);
    gl.GL_Materialfv(GLC_FRONT_AND_BACK, GLC_SPECULAR, none);
    gl.GL_Enable(GLC_LIGHT0);
    gl.GL_Disable(GLC_LIGHT1);
}

// The model transformation: the view's rotation, its point light, and the face list.
void TransformModel(const RenderPass& r)
{
    const GlModuleTable& gl = g_glModule;
    GlRenderSwitches& sw = *Gl_Switches();
    const ViewRecord* v = r.v;
    gl.GL_MatrixMode(GLC_MODELVIEW);
    gl.GL_LoadIdentity();
    gl.GL_Rotated(v->rotation[0], 1, 0, 0);
    gl.GL_Rotated(v->rotation[1], 0, 1, 0);
    gl.GL_Rotated(v->rotation[2], 0, 0, 1);
    sw.pointLight = 0;
    if (r.shading && v->item_color_mode[RENDER_ITEM_SHADING] == 1) {
        PlacePointLight(v);
        sw.pointLight = 1;
    }
    gl.GL_LineWidth(1);
    gl.GL_PointSize(0.5);
    if (r.s->rebuild.faceList != 0 || r.nodeElem || !r.cache->faceListBuilt) Gl_BuildFaceList(r.ds);
}

void ReadListChoices(RenderPass& r)
{
    const ViewRecord* v = r.v;
    r.bg = Gl_ViewColors()->background;
    r.edgeWord = v->item_color_mode[RENDER_ITEM_FILLED_EDGES] == 2
                     ? Color_Complement(static_cast<uint16_t>(v->item_color[RENDER_ITEM_ELEMENT]))
                     : v->item_color[RENDER_ITEM_FILLED_EDGES];
    r.fill = v->item_draw[RENDER_ITEM_FILL] != 0;
    r.edgesWanted = !r.fill || v->item_draw[RENDER_ITEM_FILLED_EDGES] != 0;
    r.deformedLists = v->deform_vector != 0 && Gl_Switches()->deformStyle != 0;
    r.style = v->display_style;
}

// A window whose last picture was a live cut, with its lists valid, replays the cut over the
// edge and curve lists the cut frame left there, without cutting again. False when the picture
// is not such a replay.
bool ReplayLiveCut(const RenderPass& r)
{
    const GlModuleTable& gl = g_glModule;
    GlSlotState* s = r.s;
    const float* bg = r.bg;
    const int32_t overlay = s->currentLists[2];
    if (r.rebuild) s->currentLists[2] = s->currentLists[3] = 0;
    const bool cutReplay = !r.rebuild && overlay != 0 &&
                           (overlay == s->lists[GL_LIST_SECTION_CUT] || overlay == s->lists[GL_LIST_ISOSURFACE_FRAME]);
    if (!cutReplay) return false;
    gl.GL_ClearColor(bg[0], bg[1], bg[2], 0);
    gl.GL_Clear(GLC_COLOR_BUFFER_BIT | GLC_DEPTH_BUFFER_BIT);
    gl.GL_Enable(GLC_DEPTH_TEST);
    if (r.v->item_draw[RENDER_ITEM_FILLED_EDGES] != 0 && s->currentLists[0] != 0)
        gl.GL_CallList(static_cast<uint32_t>(s->currentLists[0]));
    if (r.v->item_draw[VIEW_ITEM_CURVE] != 0 && s->currentLists[1] != 0)
        gl.GL_CallList(static_cast<uint32_t>(s->currentLists[1]));
    gl.GL_Disable(GLC_CULL_FACE);
    gl.GL_CallList(static_cast<uint32_t>(overlay));
    gl.GL_Flush();
    if (Gl_Switches()->cullBackFaces) gl.GL_Enable(GLC_CULL_FACE);
    return true;
}

// The Free Edge style, drawn on every render. False when the user asked to stop.
bool DrawFreeEdgeStyle(const RenderPass& r)
{
    const GlModuleTable& gl = g_glModule;
    GlSlotState* s = r.s;
    ViewDrawState* ds = r.ds;
    gl.GL_ClearColor(r.bg[0], r.bg[1], r.bg[2], 0);
    gl.GL_Clear(GLC_COLOR_BUFFER_BIT | GLC_DEPTH_BUFFER_BIT);
    const int32_t freeList = s->lists[GL_LIST_FREE_EDGES];
    gl.GL_NewList(static_cast<uint32_t>(freeList), GLC_COMPILE_AND_EXECUTE);
    gl.GL_Disable(GLC_LIGHTING);
    gl.GL_Begin(GLC_LINES);
    Gl_DrawFreeEdges(ds, true);
    gl.GL_End();
    if (r.nodesShown) {
        ViewColor(ds, r.v->item_color[VIEW_ITEM_NODE]);
        gl.GL_PointSize(2.0 * ds->deviceScale);
        gl.GL_Begin(GLC_POINTS);
        Gl_DrawFreeEdges(ds, false);
        gl.GL_End();
        gl.GL_PointSize(0.5);
    }
    gl.GL_EndList();
    s->currentLists[0] = freeList;
    s->currentLists[1] = s->currentLists[2] = s->currentLists[3] = 0;
    gl.GL_Flush();
    if (r.shading) gl.GL_Enable(GLC_LIGHTING);
    return !ViewAborted(ds);
}

// Shade model and depth test on every render: the completion turns the depth test off, and a
// replay of valid lists needs it as much as the build did.
void SetShadeAndDepth(const RenderPass& r)
{
    const GlModuleTable& gl = g_glModule;
    const GlRenderSwitches& sw = *Gl_Switches();
    gl.GL_ShadeModel((r.shading && sw.contourStyle != CONTOUR_STYLE_CRITERIA) || sw.contourStyle == 1 ||
                             sw.contourStyle == 3 || sw.contourStyle == 4 || sw.contourStyle == 5
                         ? GLC_SMOOTH
                         : GLC_FLAT);
    gl.GL_DepthFunc(GLC_LEQUAL);
    gl.GL_Enable(GLC_DEPTH_TEST);
}

// The nodes list (when nodes are shown) and the geometry lists, with the section mark of the slot.
void CompileNodeAndGeometryLists(const RenderPass& r)
{
    const GlModuleTable& gl = g_glModule;
    if (r.nodesShown) {
        gl.GL_NewList(static_cast<uint32_t>(r.s->lists[GL_LIST_NODES]), GLC_COMPILE);
        Gl_DrawNodes(r.ds);
        gl.GL_EndList();
    }
    CompileGeometryLists(r.ds, r.s, r.bg);
    if (r.style != VIEW_STYLE_DRAW_MODEL)
        r.s->section = Gl_Switches()->contourStyle == CONTOUR_STYLE_SECTION_CUT ? 1 : 0;
}

// The faces of the model list: as the view styles them, or undeformed in the undeformed colour
// (over the background when unfilled) for a Deform view; empty for an animation.
void CompileModelFaces(const RenderPass& r, int32_t deformStyle)
{
    const GlModuleTable& gl = g_glModule;
    GlRenderSwitches& sw = *Gl_Switches();
    ViewDrawState* ds = r.ds;
    const int32_t list = r.s->lists[GL_LIST_MODEL];
    if (deformStyle == DEFORM_STYLE_NONE || deformStyle == DEFORM_STYLE_VECTOR) {
        CompileFaces(ds, list, r.bg);
    } else if (deformStyle == DEFORM_STYLE_DEFORM) {
        float under[3];
        Gl_ColorRgb(ds, static_cast<uint32_t>(r.v->item_color[RENDER_ITEM_UNDEFORMED]), &under[0], &under[1],
                    &under[2]);
        sw.deformStyle = 0;
        const int32_t contour = sw.contourStyle;
        sw.contourStyle = 0;
        CompileFaces(ds, list, r.fill ? under : r.bg);
        sw.contourStyle = contour;
        sw.deformStyle = deformStyle;
    } else {
        gl.GL_NewList(static_cast<uint32_t>(list), GLC_COMPILE);
        gl.GL_EndList();
    }
}

// The edge and face lists of the elements, undeformed and deformed.
void CompileElementLists(const RenderPass& r)
{
    GlRenderSwitches& sw = *Gl_Switches();
    const ViewRecord* v = r.v;
    GlSlotState* s = r.s;
    r.cache->windowCornersOnly = v->item_color_mode[VIEW_ITEM_RENDER_OPTIONS] != 0;
    Gl_ApplyMidsideOption();
    const int32_t deformStyle = sw.deformStyle;
    if (deformStyle == DEFORM_STYLE_DEFORM) sw.deformStyle = 0;  // the undeformed model first
    CompileEdges(r.ds, s->lists[GL_LIST_EDGES],
                 deformStyle == DEFORM_STYLE_DEFORM && !r.fill ? v->item_color[RENDER_ITEM_UNDEFORMED] : r.edgeWord);
    sw.deformStyle = deformStyle;
    if (r.deformedLists) {
        CompileEdges(r.ds, s->lists[GL_LIST_DEFORMED_EDGES], r.edgeWord);
    }
    CompileModelFaces(r, deformStyle);
    if (r.deformedLists) CompileFaces(r.ds, s->lists[GL_LIST_DEFORMED], r.bg);
}

// The element lists (not for a Draw Model picture) and the list of curves through nodes.
void CompileModelLists(const RenderPass& r)
{
    const GlModuleTable& gl = g_glModule;
    if (r.style != VIEW_STYLE_DRAW_MODEL && r.elementsDrawn) CompileElementLists(r);
    if (r.v->item_draw[RENDER_ITEM_CURVE] != 0) {
        gl.GL_NewList(static_cast<uint32_t>(r.s->lists[GL_LIST_NODE_CURVES]), GLC_COMPILE);
        Gl_DrawCurvesThroughNodes(r.ds);
        gl.GL_EndList();
    }
}

// With the dynamic-isosurface mode an IsoSurface picture is the live frame alone, drawn over the
// edge and curve lists at the view's stored value.
bool IsDynamicIsoPicture(const RenderPass& r)
{
    const GlRenderSwitches& sw = *Gl_Switches();
    return r.style != VIEW_STYLE_FREE_EDGE && r.style != VIEW_STYLE_DRAW_MODEL &&
           sw.contourStyle == CONTOUR_STYLE_ISOSURFACE && r.v->item_label_mode[RENDER_ITEM_ISOSURFACE] != 0 &&
           sw.deformStyle != DEFORM_STYLE_ANIMATE && sw.deformStyle != DEFORM_STYLE_ANIMATE_MULTISET;
}

// The live isosurface frame and the completion of its render; the result of the render.
bool DrawDynamicIsoSurface(const RenderPass& r)
{
    const GlModuleTable& gl = g_glModule;
    ViewDrawState* ds = r.ds;
    const ViewRecord* v = r.v;
    GlSlotState* s = r.s;
    Gl_PrepareIsoSurface(ds, v->item_draw[RENDER_ITEM_ISOSURFACE] != 0 ? v->deform_vector : v->contour_vector);
    HDC keep = ds->dc;
    ds->dc = r.dc;
    const bool drawn = Gl_DynamicIsoSurfaceFrame(ds, v->isosurface_value);
    ds->dc = keep;
    if (!drawn) return EndFailed(r);
    gl.GL_Disable(GLC_CLIP_PLANE0);
    gl.GL_Disable(GLC_CULL_FACE);
    gl.GL_Disable(GLC_DEPTH_TEST);
    s->rebuild = GlRebuildFlags{};
    s->listsValid = 1;
    s->hasContext = 1;
    if (r.offscreen && !Gl_EndOffscreen(r.window, r.ds, r.saved)) return false;
    return true;
}

// The undeformed model with its edges (when shown) under the deformed lists.
void CallDeformedLists(const RenderPass& r, float edgeAt)
{
    const GlModuleTable& gl = g_glModule;
    GlSlotState* s = r.s;
    if (r.v->item_draw[RENDER_ITEM_UNDEFORMED] != 0) {
        ViewColor(r.ds, r.v->item_color[RENDER_ITEM_UNDEFORMED]);
        gl.GL_CallList(static_cast<uint32_t>(s->lists[GL_LIST_MODEL]));
        if (r.edgesWanted) CallAt(s->lists[GL_LIST_EDGES], edgeAt);
    }
    if (r.deformedLists) {
        CallAt(s->lists[GL_LIST_DEFORMED], s->depthUnit);
        s->currentLists[0] = s->lists[GL_LIST_DEFORMED];
        if (r.edgesWanted) {
            CallAt(s->lists[GL_LIST_DEFORMED_EDGES], s->depthUnit + edgeAt);
            s->currentLists[1] = s->lists[GL_LIST_DEFORMED_EDGES];
        }
    }
    gl.GL_PointSize(0.5);
}

// The model and edge lists of the elements, a little toward the viewer.
void CallElementLists(const RenderPass& r)
{
    const GlModuleTable& gl = g_glModule;
    GlSlotState* s = r.s;
    gl.GL_PushMatrix();
    gl.GL_Translatef(0, 0, s->depthUnit / 100.0f);
    const float edgeAt = s->depthOffset / 250.0f;
    if (Gl_Switches()->deformStyle == DEFORM_STYLE_DEFORM) {
        CallDeformedLists(r, edgeAt);
    } else {
        gl.GL_CallList(static_cast<uint32_t>(s->lists[GL_LIST_MODEL]));
        s->currentLists[0] = s->lists[GL_LIST_MODEL];
        if (r.edgesWanted) {
            CallAt(s->lists[GL_LIST_EDGES], edgeAt);
            s->currentLists[1] = s->lists[GL_LIST_EDGES];
        }
    }
    gl.GL_PopMatrix();
}

// The workplane goes into the picture before the model, as GDI draws it: a face in front of it
// hides it by depth, and an element edge on it is drawn over it.
void DrawWorkplaneUnderModel(RenderPass& r)
{
    const GlModuleTable& gl = g_glModule;
    const ViewRecord* v = r.v;
    if (v->item_draw[RENDER_ITEM_WORKPLANE] == 0 && v->item_draw[ITEM_GRID] == 0) return;
    // The section plane of a Section Cut cuts the model, not the workplane.
    const bool lit = gl.GL_IsEnabled(GLC_LIGHTING) != 0, clipped = gl.GL_IsEnabled(GLC_CLIP_PLANE0) != 0;
    gl.GL_Disable(GLC_LIGHTING);
    gl.GL_Disable(GLC_CLIP_PLANE0);
    Gl_DrawWorkplane(r.ds, static_cast<uint16_t>(v->item_color[RENDER_ITEM_WORKPLANE]));
    if (lit) gl.GL_Enable(GLC_LIGHTING);
    if (clipped) gl.GL_Enable(GLC_CLIP_PLANE0);
    r.workplaneDrawn = true;
}

// The elements: outlines for Free Face and Draw Model, the animation frames of an animated view
// on screen (which end the render), else the element lists.
RenderEnd DrawElements(RenderPass& r)
{
    const GlModuleTable& gl = g_glModule;
    const GlRenderSwitches& sw = *Gl_Switches();
    GlSlotState* s = r.s;
    const int32_t style = r.style;
    if (style != VIEW_STYLE_FREE_EDGE) {
        gl.GL_ClearColor(r.bg[0], r.bg[1], r.bg[2], 0);
        gl.GL_Clear(GLC_COLOR_BUFFER_BIT | GLC_DEPTH_BUFFER_BIT);
        DrawWorkplaneUnderModel(r);
    }
    gl.GL_MatrixMode(GLC_PROJECTION);
    if (style != VIEW_STYLE_FREE_EDGE) s->currentLists[0] = s->currentLists[1] = 0;
    const bool animated = sw.deformStyle == DEFORM_STYLE_ANIMATE || sw.deformStyle == DEFORM_STYLE_ANIMATE_MULTISET;
    // A Draw Model, Free Edge or Free Face view that animates plays its frames as the other
    // styles do.
    const bool outlines = style == VIEW_STYLE_FREE_FACE || style == VIEW_STYLE_DRAW_MODEL;
    // A Free Edge picture shows its edges whether or not it draws the elements (an isosurface or
    // a section cut turns them off): its frames move those edges.
    const bool freeEdges = style == VIEW_STYLE_FREE_EDGE && Db_Header()->recordCount[DBT_ELEMENT] > 0;
    if (outlines && (!animated || r.offscreen) && r.elementsDrawn) {
        DrawOutlines(r.ds, s, r.edgeWord);
    } else if ((r.elementsDrawn || freeEdges) && !r.offscreen && animated) {
        return AnimateWindow(r.window, r.ds, r.slot) ? true : EndStopped(r);
    } else if (style != VIEW_STYLE_FREE_EDGE && r.elementsDrawn) {
        CallElementLists(r);
    }
    return std::nullopt;
}

// Geometry: facet edges and points in Draw Model, shaded facets with their edges otherwise,
// curves over both.
void CallGeometryLists(const RenderPass& r)
{
    const GlModuleTable& gl = g_glModule;
    const ViewRecord* v = r.v;
    GlSlotState* s = r.s;
    gl.GL_MatrixMode(GLC_PROJECTION);
    const bool drawModel = r.style == VIEW_STYLE_DRAW_MODEL;
    const bool surfaces = v->item_draw[RENDER_ITEM_SURFACE] != 0;
    const bool overDepth = v->item_draw[RENDER_ITEM_RENDER_OPTIONS] != 0;
    const float nodeSize = static_cast<float>(2.0 * (r.ds->deviceScale > 1 ? r.ds->deviceScale : 1));
    int32_t first = 0, second = 0;
    if (surfaces && drawModel) {
        gl.GL_CallList(static_cast<uint32_t>(s->lists[GL_LIST_FACET_EDGES]));
        first = s->lists[GL_LIST_FACET_EDGES];
    }
    if (v->item_draw[RENDER_ITEM_POINT] != 0 && drawModel) {
        gl.GL_PointSize(nodeSize);
        gl.GL_CallList(static_cast<uint32_t>(s->lists[GL_LIST_POINTS]));
        gl.GL_PointSize(0.5);
    }
    if (surfaces && !drawModel) {
        gl.GL_CallList(static_cast<uint32_t>(s->lists[GL_LIST_FACETS]));
        first = s->lists[GL_LIST_FACETS];
        if (overDepth) gl.GL_Disable(GLC_DEPTH_TEST);
        CallAt(s->lists[GL_LIST_FACET_EDGES], s->depthOffset / 250.0f);
        if (overDepth) gl.GL_Enable(GLC_DEPTH_TEST);
        second = s->lists[GL_LIST_FACET_EDGES];
    }
    if (v->item_draw[RENDER_ITEM_CURVE] != 0) {
        if (overDepth) gl.GL_Disable(GLC_DEPTH_TEST);
        CallAt(s->lists[GL_LIST_CURVES], s->depthUnit / (r.elementsDrawn ? 50.0f : 500.0f));
        if (overDepth) gl.GL_Enable(GLC_DEPTH_TEST);
        if (second == 0) second = s->lists[GL_LIST_CURVES];
        // Curves through the nodes follow a deformed mesh.
        if (Gl_Switches()->deformStyle == DEFORM_STYLE_DEFORM && r.elementsDrawn && !drawModel) {
            CallAt(s->lists[GL_LIST_NODE_CURVES], s->depthUnit + s->depthOffset / 150.0f);
            first = s->lists[GL_LIST_NODE_CURVES];
        }
    }
    s->currentLists[2] = first, s->currentLists[3] = second;
}

// Loads and constraints, unlit, over the model (at the deformed depth in a Deform view).
void CallSymbolLists(const RenderPass& r)
{
    const GlModuleTable& gl = g_glModule;
    const ViewRecord* v = r.v;
    GlSlotState* s = r.s;
    gl.GL_Disable(GLC_LIGHTING);
    const float z = Gl_Switches()->deformStyle == DEFORM_STYLE_DEFORM ? s->depthUnit : 0.0f;
    if (AnyLoadShown(v)) {
        CallSymbolList(s->lists[GL_LIST_LOADS], z);
        CallSymbolList(s->lists[GL_LIST_GEOMETRY_LOADS], z);
    }
    if (v->item_draw[VIEW_ITEM_CONSTRAINT] != 0 || v->item_draw[VIEW_ITEM_CONSTRAINT_EQ] != 0) {
        gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_FILL);
        CallSymbolList(s->lists[GL_LIST_CONSTRAINTS], z);
    }
    gl.GL_MatrixMode(GLC_PROJECTION);
    if (r.shading) gl.GL_Enable(GLC_LIGHTING);
}

// Contact segments of a Draw Model view, in wide lines (the draw state holds their arc buffer).
void DrawContactSegments(const RenderPass& r)
{
    const GlModuleTable& gl = g_glModule;
    gl.GL_LineWidth(3);
    View_ForEachInSet(r.ds, DBT_CONTACT_SEGMENT, SET_MAIN, Gdi_DrawContactSegment);
    gl.GL_LineWidth(1);
}

// The cut faces of a Draw Model Section Cut, painted over the elements and the node marks (no
// depth test) as GDI paints them last.
void DrawModelCutFaces(ViewDrawState* ds)
{
    const GlModuleTable& gl = g_glModule;
    const bool depth = gl.GL_IsEnabled(GLC_DEPTH_TEST) != 0, lit = gl.GL_IsEnabled(GLC_LIGHTING) != 0;
    gl.GL_Disable(GLC_DEPTH_TEST);
    double high = 0, low = 0, current = 0;
    Gl_PrepareSectionCut(ds);
    Gl_SectionRange(ds, &high, &low, &current);
    Gl_DrawSectionTriangles(ds, 0, high, low, 1.0, current);
    if (lit) gl.GL_Enable(GLC_LIGHTING);
    else gl.GL_Disable(GLC_LIGHTING);
    if (depth) gl.GL_Enable(GLC_DEPTH_TEST);
}

// The picture of the model when no live cut is replayed: the element lists built (the Free Edge
// style is drawn by its own layer) and drawn with the geometry, nodes and symbols.
RenderEnd DrawModelPicture(RenderPass& r)
{
    const int32_t style = r.style;
    const ViewRecord* v = r.v;
    r.nodesShown = v->item_draw[VIEW_ITEM_NODE] != 0;
    if (style == VIEW_STYLE_FREE_EDGE && !DrawFreeEdgeStyle(r)) return EndStopped(r);
    SetShadeAndDepth(r);
    if (r.rebuild && style != VIEW_STYLE_FREE_EDGE) CompileNodeAndGeometryLists(r);
    if (style != VIEW_STYLE_FREE_EDGE)
        ApplySectionClip(v, r.s, DrawModelCut(v) ? CONTOUR_STYLE_SECTION_CUT : Gl_Switches()->contourStyle);
    if (r.rebuild && style != VIEW_STYLE_FREE_EDGE) CompileModelLists(r);
    if (IsDynamicIsoPicture(r)) return DrawDynamicIsoSurface(r);
    if (const RenderEnd end = DrawElements(r)) return end;
    if (style != VIEW_STYLE_FREE_EDGE) CallGeometryLists(r);
    if (style != VIEW_STYLE_FREE_EDGE && r.nodesShown) {
        // The nodes list leaves out the nodes a Section Cut takes away with the model beyond its
        // plane, as the GDI picture does; the clip plane is off for the marks, which stand a
        // little toward the viewer and would put the plane's own nodes beyond it. A contoured
        // Draw Model picture marks every node over the faces, as the GDI wireframe does.
        const GlModuleTable& gl = g_glModule;
        const bool throughCut = Gl_Switches()->contourStyle == CONTOUR_STYLE_SECTION_CUT;
        if (throughCut) gl.GL_Disable(GLC_CLIP_PLANE0);
        if (Gl_Switches()->marksAllNodes != 0) gl.GL_Disable(GLC_DEPTH_TEST);
        gl.GL_CallList(static_cast<uint32_t>(r.s->lists[GL_LIST_NODES]));
        if (Gl_Switches()->marksAllNodes != 0) gl.GL_Enable(GLC_DEPTH_TEST);
        if (throughCut) gl.GL_Enable(GLC_CLIP_PLANE0);
    }
    if (DrawModelCut(v) && r.elementsDrawn) DrawModelCutFaces(r.ds);
    if (style != VIEW_STYLE_FREE_EDGE) CallSymbolLists(r);
    if (style == VIEW_STYLE_DRAW_MODEL && v->item_draw[VIEW_ITEM_CONTACT_SEGMENT] != 0) DrawContactSegments(r);
    return std::nullopt;
}

// The state every finished render leaves: the lists valid and the rebuild flags cleared.
bool CompleteRender(const RenderPass& r)
{
    const GlModuleTable& gl = g_glModule;
    GlSlotState* s = r.s;
    gl.GL_PointSize(0.5);
    gl.GL_Disable(GLC_CLIP_PLANE0);
    gl.GL_Disable(GLC_CULL_FACE);
    gl.GL_DrawBuffer(GLC_FRONT);
    gl.GL_Disable(GLC_DEPTH_TEST);
    s->rebuild = GlRebuildFlags{};
    s->listsValid = 1;
    s->hasContext = 1;
    if (r.offscreen && !Gl_EndOffscreen(r.window, r.ds, r.saved)) return false;
    return true;
}

// The view axes by GDI into the finished picture. On the screen the GDI line primitives leave
// lines to OpenGL, which has swapped already: they draw here as into a bitmap.
void DrawAxesOverPicture(HWND window, ViewDrawState* ds)
{
    const int32_t kind = ds->deviceKind;
    ds->deviceKind = 2;
    Gdi_DrawViewAxes(window, ds);
    ds->deviceKind = kind;
}

// Overlays (workplane, axes, face vectors, coordinate systems), the swap, and the completion;
// the result of the render.
bool DrawOverlaysAndComplete(const RenderPass& r)
{
    const GlModuleTable& gl = g_glModule;
    ViewDrawState* ds = r.ds;
    const ViewRecord* v = r.v;
    gl.GL_Disable(GLC_LIGHTING);
    const bool workplane = v->item_draw[RENDER_ITEM_WORKPLANE] != 0 || v->item_draw[ITEM_GRID] != 0;
    if (workplane && !r.workplaneDrawn) Gl_DrawWorkplane(ds, static_cast<uint16_t>(v->item_color[RENDER_ITEM_WORKPLANE]));
    const bool axes = v->item_draw[ITEM_VIEW_AXES] != 0 || Win_IsIconic(r.window);
    // Output arrows on the element faces.
    if (v->freebody_flags[0] != 0 && ds->pollMode == 0 && ds->traceData == 0 && !Gl_DrawFaceVectors(ds))
        return EndFailed(r);
    if (v->item_draw[ITEM_CSYS] != 0) Gl_DrawCoordSystems(ds);
    gl.GL_Flush();
    SwapBuffers(r.dc);
    // The axes are drawn by GDI over the finished picture, on the screen as into a bitmap: the
    // swap copies the whole OpenGL picture and would cover what was drawn before it.
    if (axes) DrawAxesOverPicture(r.window, ds);
    return CompleteRender(r);
}

}  // namespace

int32_t Gl_LastContourStyle(int32_t slot) { return slot >= 0 && slot < GL_WINDOW_SLOTS ? s_lastContour[slot] : 0; }

namespace {

// A Draw Model view with contours or a section cut is drawn as GDI draws it, deformed as the view
// says: with contours, every element face filled and outlined in element order;
// with a Section Cut, the same ended at its plane and the cut faces painted over them (a cut that
// does not contour the model is drawn as the hidden-line styles show it).
// The render works on a copy of the view; what it sets in the view (the contour range, the
// styles it falls back to) goes back into the view it was given.
struct ContouredDrawModel {
    ViewDrawState* ds;
    ViewRecord* given = nullptr;
    ViewRecord asHidden{};
    explicit ContouredDrawModel(ViewDrawState* d) : ds(d)
    {
        const ViewRecord* v = ds->view;
        if (v == nullptr || v->display_style != VIEW_STYLE_DRAW_MODEL || v->contour_vector == 0 ||
            (v->contour_style != CONTOUR_STYLE_CONTOUR && v->contour_style != CONTOUR_STYLE_SECTION_CUT))
            return;
        given = const_cast<ViewRecord*>(v);
        asHidden = *v;
        if (v->contour_style == CONTOUR_STYLE_SECTION_CUT && !DrawModelCut(v))
            asHidden.display_style = VIEW_STYLE_FULL_HIDDEN;
        ds->view = &asHidden;
        Gl_Switches()->marksAllNodes = 1;
    }
    ~ContouredDrawModel()
    {
        if (given == nullptr) return;
        Gl_Switches()->marksAllNodes = 0;
        const int32_t style = given->display_style, deform = given->deform_style;
        *given = asHidden;
        given->display_style = style, given->deform_style = deform;
        ds->view = given;
    }
};

}  // namespace

bool Gl_RenderView(HWND window, ViewDrawState* ds)
{
    const int32_t slot = ViewSlotOf(ds->viewId);
    if (!Gl_ModuleLoaded() || slot < 0 || ds->view == nullptr) return false;
    const ContouredDrawModel contoured(ds);
    RenderPass r = StartRender(window, ds, slot);
    FloatEnvironment fpu;
    r.offscreen = ds->deviceKind == 2;
    if (r.offscreen && !Gl_BeginOffscreen(window, ds, &r.saved)) return false;
    MeasureViewport(r);
    if (!MakeContextCurrent(r)) return EndFailed(r);
    if (!SetUpRenderState(r)) return EndStopped(r);
    r.cache = Gl_Cache();
    r.nodeElem = r.s->rebuild.nodeElem != 0 || r.cache->rows == nullptr;
    if (r.rebuild)
        if (const RenderEnd end = RebuildCaches(r)) return *end;
    TransformModel(r);
    ReadListChoices(r);
    if (!ReplayLiveCut(r))
        if (const RenderEnd end = DrawModelPicture(r)) return *end;
    return DrawOverlaysAndComplete(r);
}

void Gl_InstallViewRenderer()
{
    if (!Gl_ModuleLoaded()) return;
    ViewRendererEntries e = View_Renderer();
    e.glView = Gl_RenderView;
    e.glPlayFrame = Gl_PlayAnimationFrame;
    e.glDeleteFrames = Gl_DeleteFrameLists;
    View_SetRenderer(e);
    Gl_InstallDynamicEntries();
    Gl_SetViewRendererReady(true);
}
