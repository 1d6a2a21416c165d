// The OpenGL view render sequence: set-up, cache rebuild, model transformation, list building,
// drawing and completion, with the layers besides the elements at their places: load and
// constraint symbols, geometry (surfaces, facet edges, curves, points), nodes, the Free Edge
// style, beam diagrams, section cuts with their clip plane, isosurfaces, curves through nodes,
// the workplane, face vectors and coordinate systems.
#include "render_gl/gl_render_view.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/view_record.h"
#include "platform/gl/gl_device.h"
#include "platform/win/win.h"
#include "render_gdi/gdi_axes.h"
#include "render_gdi/gdi_elem_items.h"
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
    if (drawModel && v->item_draw[RENDER_ITEM_FILL] != 0) {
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
    gl.GL_PointSize(0.5);
    gl.GL_EndList();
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

// The section plane of a Section Cut picture clips everything on its far side; any other style
// turns the clip plane off. The plane stands a little toward the kept side of the view's point.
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
    double plane[4] = {v->section_normal[0], v->section_normal[1], v->section_normal[2], d};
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

}  // namespace

int32_t Gl_LastContourStyle(int32_t slot) { return slot >= 0 && slot < GL_WINDOW_SLOTS ? s_lastContour[slot] : 0; }

bool Gl_RenderView(HWND window, ViewDrawState* ds)
{
    // Phase 1: set-up.
    const int32_t slot = ViewSlotOf(ds->viewId);
    if (!Gl_ModuleLoaded() || slot < 0 || ds->view == nullptr) return false;
    const GlModuleTable& gl = g_glModule;
    GlSlotState* s = Gl_Slot(slot);
    ViewRecord* v = const_cast<ViewRecord*>(ds->view);
    GlRenderSwitches& sw = *Gl_Switches();
    ds->frameFactor = 1.0;
    *Gl_DynamicZoom() = 1.0;
    sw.cullBackFaces = v->item_label_mode[RENDER_ITEM_FILL] != 0;
    FloatEnvironment fpu;
    const bool offscreen = ds->deviceKind == 2;
    ViewDrawState* saved = nullptr;
    if (offscreen && !Gl_BeginOffscreen(window, ds, &saved)) return false;
    HDC dc = ds->dc;
    if (offscreen) {
        int32_t w = 0, h = 0;
        dc = Gl_OffscreenDC(&w, &h);
        s->viewport[0] = s->viewport[1] = 0, s->viewport[2] = w, s->viewport[3] = h;
    } else {
        RECT rc{};
        Win_GetClientRect(window, &rc);
        s->viewport[0] = s->viewport[1] = 0, s->viewport[2] = rc.right - rc.left, s->viewport[3] = rc.bottom - rc.top;
    }
    auto fail = [&]() {
        if (offscreen) Gl_EndOffscreen(window, ds, saved);
        return false;
    };
    // The user asked to stop: nothing more is drawn and the rebuild flags stay for the next paint.
    auto abandon = [&]() {
        if (offscreen) Gl_EndOffscreen(window, ds, saved);
        return true;
    };
    if (s->context == nullptr) {
        if (!Gl_ChoosePixelFormat(dc, offscreen)) return fail();
        Gl_AfterPixelFormatHook(ds, window, slot);
    }
    const bool rebuild = s->listsValid == 0 || offscreen;
    if (rebuild || s->context == nullptr) {
        if (s->context != nullptr) gl.GL_DeleteContext(s->context);
        s->context = gl.GL_CreateContext(dc);
        if (s->context == nullptr) return fail();
    }
    gl.GL_MakeCurrent(dc, s->context);
    sw.surfaceBoundary = v->item_label_mode[RENDER_ITEM_RENDER_OPTIONS] == 0;
    const bool elementsDrawn = v->item_draw[RENDER_ITEM_ELEMENT] != 0 && Db_Header()->recordCount[DBT_ELEMENT] > 0;
    if (rebuild) {
        Gl_LoadViewColors(ds);
        Gl_BuildColorTable(ds);
    }
    gl.GL_DrawBuffer(GLC_BACK);
    sw.textureContours = v->item_color_mode[RENDER_ITEM_CONTOUR_TYPE] != 0;
    sw.dynamicEdges = 1;
    Gl_SetupProjection(window, ds, slot);
    gl.GL_Disable(GLC_CULL_FACE);
    gl.GL_Disable(GLC_LINE_STIPPLE);
    gl.GL_MatrixMode(GLC_MODELVIEW);
    gl.GL_LoadIdentity();
    const bool shading = v->item_draw[RENDER_ITEM_SHADING] != 0;
    if (shading) Gl_SetupLighting(ds);
    else gl.GL_Disable(GLC_LIGHTING);
    sw.deformStyle = v->deform_style;
    if (rebuild) s_lastContour[slot] = v->contour_style;
    sw.contourStyle = s_lastContour[slot];
    v->contour_style = sw.contourStyle;
    if (v->display_style == VIEW_STYLE_DRAW_MODEL) sw.deformStyle = sw.contourStyle = 0;
    if (rebuild) {
        gl.GL_EnableClientState(GLC_COLOR_ARRAY);
        gl.GL_Enable(GLC_COLOR_MATERIAL);
        gl.GL_ColorMaterial(GLC_FRONT_AND_BACK, GLC_AMBIENT_AND_DIFFUSE);
        gl.GL_Enable(GLC_BLEND);
        gl.GL_BlendFunc(GLC_SRC_ALPHA, GLC_ONE_MINUS_SRC_ALPHA);
        if (ViewAborted(ds)) return abandon();
    }
    sw.vertexArrays = 0;
    if (sw.cullBackFaces) gl.GL_Enable(GLC_CULL_FACE);

    // Phase 2: the cache, when the lists are rebuilt.
    GlModelCache& cache = *Gl_Cache();
    const bool nodeElem = s->rebuild.nodeElem != 0 || cache.rows == nullptr;
    if (rebuild) {
        if (nodeElem) {
            if (!Gl_BuildNodeTable(ds) || !Gl_BuildElementTable(ds)) return fail();
            if (ViewAborted(ds)) return abandon();
            if (v->item_label_mode[RENDER_ITEM_ELEMENT_SHAPE] != 0) Gl_BuildShellThickness(ds);
            else Gl_FreeShellThickness(ds);
            if (ViewAborted(ds)) return abandon();
        }
        // Load and constraint symbols: compiled here, replayed by every later paint. A rebuild
        // makes a new context, whose lists start empty, so they are compiled on every rebuild.
        if (v->item_label_mode[SYM_ITEM_LOAD_VECTORS] == 1) {
            Sym_LoadScales(ds);
            ds->loadMinFraction = std::max(static_cast<double>(v->load_vector_min_scale) / 100.0, 0.01);
        }
        Gl_DrawLoadSymbols(ds);
        if (ViewAborted(ds)) return abandon();
        Gl_DrawGeomLoadSymbols(ds);
        if (ViewAborted(ds)) return abandon();
        Gl_DrawConstraintSymbols(ds);
        // Geometry caches: the surface facets when surfaces changed, points and curves always.
        if (s->rebuild.surface != 0 || Gl_GeomCache()->facetVertices == nullptr) {
            Gl_BuildSurfaceTable(ds);
            if (ViewAborted(ds)) return abandon();
        }
        Gl_BuildPointTable(ds);
        Gl_BuildCurveTable(ds);
        if (ViewAborted(ds)) return abandon();
        Gl_RefreshElementColors(ds);
        if (ViewAborted(ds)) return abandon();
        Gl_ColorFacets(ds);
        if (ViewAborted(ds)) return abandon();
        // Deformation of the picture's output set, before its contour data (phase 6).
        if (nodeElem) sw.deformBuilt = 0;
        sw.deformBuilt = Gl_BuildDeformData(ds, v->output_set) ? 1 : 0;
        if (ViewAborted(ds)) return abandon();
    }

    // Phase 3: the model transformation.
    gl.GL_MatrixMode(GLC_MODELVIEW);
    gl.GL_LoadIdentity();
    gl.GL_Rotated(v->rotation[0], 1, 0, 0);
    gl.GL_Rotated(v->rotation[1], 0, 1, 0);
    gl.GL_Rotated(v->rotation[2], 0, 0, 1);
    sw.pointLight = 0;
    if (shading && v->item_color_mode[RENDER_ITEM_SHADING] == 1) {
        const float at[4] = {v->light_position[0], v->light_position[1], v->light_position[2], 1};
        const float none[4] = {0, 0, 0, 0};
        gl.GL_Lightfv(GLC_LIGHT0, GLC_POSITION, at);
        gl.GL_Materialfv(GLC_FRONT_AND_BACK, GLC_SPECULAR, none);
        gl.GL_Enable(GLC_LIGHT0);
        gl.GL_Disable(GLC_LIGHT1);
        sw.pointLight = 1;
    }
    gl.GL_LineWidth(1);
    gl.GL_PointSize(0.5);
    if (s->rebuild.faceList != 0 || nodeElem || !cache.faceListBuilt) Gl_BuildFaceList(ds);

    const float* bg = Gl_ViewColors()->background;
    const int32_t edgeWord = v->item_color_mode[RENDER_ITEM_FILLED_EDGES] == 2
                                 ? Color_Complement(static_cast<uint16_t>(v->item_color[RENDER_ITEM_ELEMENT]))
                                 : v->item_color[RENDER_ITEM_FILLED_EDGES];
    const bool fill = v->item_draw[RENDER_ITEM_FILL] != 0;
    const bool edgesWanted = !fill || v->item_draw[RENDER_ITEM_FILLED_EDGES] != 0;
    const bool deformedLists = v->deform_vector != 0 && sw.deformStyle != 0;
    const int32_t style = v->display_style;

    // Phase 4: a window whose last picture was a live cut, with its lists valid, replays the cut
    // over the edge and curve lists the cut frame left there, without cutting again.
    const int32_t overlay = s->currentLists[2];
    if (rebuild) s->currentLists[2] = s->currentLists[3] = 0;
    const bool cutReplay = !rebuild && overlay != 0 &&
                           (overlay == s->lists[GL_LIST_SECTION_CUT] || overlay == s->lists[GL_LIST_ISOSURFACE_FRAME]);
    if (cutReplay) {
        gl.GL_ClearColor(bg[0], bg[1], bg[2], 0);
        gl.GL_Clear(GLC_COLOR_BUFFER_BIT | GLC_DEPTH_BUFFER_BIT);
        gl.GL_Enable(GLC_DEPTH_TEST);
        if (v->item_draw[RENDER_ITEM_FILLED_EDGES] != 0 && s->currentLists[0] != 0)
            gl.GL_CallList(static_cast<uint32_t>(s->currentLists[0]));
        if (v->item_draw[VIEW_ITEM_CURVE] != 0 && s->currentLists[1] != 0)
            gl.GL_CallList(static_cast<uint32_t>(s->currentLists[1]));
        gl.GL_Disable(GLC_CULL_FACE);
        gl.GL_CallList(static_cast<uint32_t>(overlay));
        gl.GL_Flush();
        if (sw.cullBackFaces) gl.GL_Enable(GLC_CULL_FACE);
    } else {
        // Phase 6: the element lists (phase 5, the Free Edge style, is drawn by its own layer).
        // Phase 5: the Free Edge style, drawn on every render.
        const bool nodesShown = v->item_draw[VIEW_ITEM_NODE] != 0;
        if (style == VIEW_STYLE_FREE_EDGE) {
            gl.GL_ClearColor(bg[0], bg[1], bg[2], 0);
            gl.GL_Clear(GLC_COLOR_BUFFER_BIT | GLC_DEPTH_BUFFER_BIT);
            const int32_t freeList = s->lists[GL_LIST_FREE_EDGES];
            gl.GL_NewList(static_cast<uint32_t>(freeList), GLC_COMPILE_AND_EXECUTE);
            gl.GL_Disable(GLC_LIGHTING);
            gl.GL_Begin(GLC_LINES);
            Gl_DrawFreeEdges(ds, true);
            gl.GL_End();
            if (nodesShown) {
                ViewColor(ds, v->item_color[VIEW_ITEM_NODE]);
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
            if (shading) gl.GL_Enable(GLC_LIGHTING);
            if (ViewAborted(ds)) return abandon();
        }

        // Shade model and depth test on every render: phase 8 turns the depth test off, and a replay
        // of valid lists needs it as much as the build did.
        gl.GL_ShadeModel((shading && sw.contourStyle != CONTOUR_STYLE_CRITERIA) || sw.contourStyle == 1 ||
                                 sw.contourStyle == 3 || sw.contourStyle == 4 || sw.contourStyle == 5
                             ? GLC_SMOOTH
                             : GLC_FLAT);
        gl.GL_DepthFunc(GLC_LEQUAL);
        gl.GL_Enable(GLC_DEPTH_TEST);
        if (rebuild && style != VIEW_STYLE_FREE_EDGE && nodesShown) {
            gl.GL_NewList(static_cast<uint32_t>(s->lists[GL_LIST_NODES]), GLC_COMPILE);
            Gl_DrawNodes(ds);
            gl.GL_EndList();
        }
        if (rebuild && style != VIEW_STYLE_FREE_EDGE) {
            CompileGeometryLists(ds, s, bg);
            if (style != VIEW_STYLE_DRAW_MODEL) s->section = sw.contourStyle == CONTOUR_STYLE_SECTION_CUT ? 1 : 0;
        }
        if (style != VIEW_STYLE_FREE_EDGE) ApplySectionClip(v, s, sw.contourStyle);
        if (rebuild && style != VIEW_STYLE_FREE_EDGE) {
            if (style != VIEW_STYLE_DRAW_MODEL && elementsDrawn) {
                cache.windowCornersOnly = v->item_color_mode[VIEW_ITEM_RENDER_OPTIONS] != 0;
                Gl_ApplyMidsideOption();
                const int32_t deformStyle = sw.deformStyle;
                if (deformStyle == DEFORM_STYLE_DEFORM) sw.deformStyle = 0;  // the undeformed model first
                CompileEdges(ds, s->lists[GL_LIST_EDGES],
                             deformStyle == DEFORM_STYLE_DEFORM && !fill ? v->item_color[RENDER_ITEM_UNDEFORMED]
                                                                         : edgeWord);
                sw.deformStyle = deformStyle;
                if (deformedLists) {
                    CompileEdges(ds, s->lists[GL_LIST_DEFORMED_EDGES], edgeWord);
                }
                if (deformStyle == DEFORM_STYLE_NONE || deformStyle == DEFORM_STYLE_VECTOR) {
                    CompileFaces(ds, s->lists[GL_LIST_MODEL], bg);
                } else if (deformStyle == DEFORM_STYLE_DEFORM) {
                    float under[3];
                    Gl_ColorRgb(ds, static_cast<uint32_t>(v->item_color[RENDER_ITEM_UNDEFORMED]), &under[0], &under[1],
                                &under[2]);
                    sw.deformStyle = 0;
                    const int32_t contour = sw.contourStyle;
                    sw.contourStyle = 0;
                    CompileFaces(ds, s->lists[GL_LIST_MODEL], fill ? under : bg);
                    sw.contourStyle = contour;
                    sw.deformStyle = deformStyle;
                } else {
                    gl.GL_NewList(static_cast<uint32_t>(s->lists[GL_LIST_MODEL]), GLC_COMPILE);
                    gl.GL_EndList();
                }
                if (deformedLists) CompileFaces(ds, s->lists[GL_LIST_DEFORMED], bg);
            }
            if (v->item_draw[RENDER_ITEM_CURVE] != 0) {
                gl.GL_NewList(static_cast<uint32_t>(s->lists[GL_LIST_NODE_CURVES]), GLC_COMPILE);
                Gl_DrawCurvesThroughNodes(ds);
                gl.GL_EndList();
            }
        }

        // Phase 6, step 5: with the dynamic-isosurface mode an IsoSurface picture is the live
        // frame alone, drawn over the edge and curve lists at the view's stored value.
        const bool dynamicIso =
            style != VIEW_STYLE_FREE_EDGE && style != VIEW_STYLE_DRAW_MODEL &&
            sw.contourStyle == CONTOUR_STYLE_ISOSURFACE && v->item_label_mode[RENDER_ITEM_ISOSURFACE] != 0 &&
            sw.deformStyle != DEFORM_STYLE_ANIMATE && sw.deformStyle != DEFORM_STYLE_ANIMATE_MULTISET;
        if (dynamicIso) {
            Gl_PrepareIsoSurface(ds, v->item_draw[RENDER_ITEM_ISOSURFACE] != 0 ? v->deform_vector : v->contour_vector);
            HDC keep = ds->dc;
            ds->dc = dc;
            const bool drawn = Gl_DynamicIsoSurfaceFrame(ds, v->isosurface_value);
            ds->dc = keep;
            if (!drawn) return fail();
            gl.GL_Disable(GLC_CLIP_PLANE0);
            gl.GL_Disable(GLC_CULL_FACE);
            gl.GL_Disable(GLC_DEPTH_TEST);
            s->rebuild = GlRebuildFlags{};
            s->listsValid = 1;
            s->hasContext = 1;
            if (offscreen && !Gl_EndOffscreen(window, ds, saved)) return false;
            return true;
        }

        // Phase 7: drawing.
        if (style != VIEW_STYLE_FREE_EDGE) {
            gl.GL_ClearColor(bg[0], bg[1], bg[2], 0);
            gl.GL_Clear(GLC_COLOR_BUFFER_BIT | GLC_DEPTH_BUFFER_BIT);
        }
        gl.GL_MatrixMode(GLC_PROJECTION);
        if (style != VIEW_STYLE_FREE_EDGE) s->currentLists[0] = s->currentLists[1] = 0;
        if ((style == VIEW_STYLE_FREE_FACE || style == VIEW_STYLE_DRAW_MODEL) && elementsDrawn) {
            DrawOutlines(ds, s, edgeWord);
        } else if (style != VIEW_STYLE_FREE_EDGE && elementsDrawn && !offscreen &&
                   (sw.deformStyle == DEFORM_STYLE_ANIMATE || sw.deformStyle == DEFORM_STYLE_ANIMATE_MULTISET)) {
            return AnimateWindow(window, ds, slot) ? true : abandon();
        } else if (style != VIEW_STYLE_FREE_EDGE && elementsDrawn) {
            gl.GL_PushMatrix();
            gl.GL_Translatef(0, 0, s->depthUnit / 100.0f);
            const float edgeAt = s->depthOffset / 250.0f;
            if (sw.deformStyle == DEFORM_STYLE_DEFORM) {
                if (v->item_draw[RENDER_ITEM_UNDEFORMED] != 0) {
                    ViewColor(ds, v->item_color[RENDER_ITEM_UNDEFORMED]);
                    gl.GL_CallList(static_cast<uint32_t>(s->lists[GL_LIST_MODEL]));
                    if (edgesWanted) CallAt(s->lists[GL_LIST_EDGES], edgeAt);
                }
                if (deformedLists) {
                    CallAt(s->lists[GL_LIST_DEFORMED], s->depthUnit);
                    s->currentLists[0] = s->lists[GL_LIST_DEFORMED];
                    if (edgesWanted) {
                        CallAt(s->lists[GL_LIST_DEFORMED_EDGES], s->depthUnit + edgeAt);
                        s->currentLists[1] = s->lists[GL_LIST_DEFORMED_EDGES];
                    }
                }
                gl.GL_PointSize(0.5);
            } else {
                gl.GL_CallList(static_cast<uint32_t>(s->lists[GL_LIST_MODEL]));
                s->currentLists[0] = s->lists[GL_LIST_MODEL];
                if (edgesWanted) {
                    CallAt(s->lists[GL_LIST_EDGES], edgeAt);
                    s->currentLists[1] = s->lists[GL_LIST_EDGES];
                }
            }
            gl.GL_PopMatrix();
        }
        if (style != VIEW_STYLE_FREE_EDGE) {
            // Geometry: facet edges and points in Draw Model, shaded facets with their edges
            // otherwise, curves over both.
            gl.GL_MatrixMode(GLC_PROJECTION);
            const bool drawModel = style == VIEW_STYLE_DRAW_MODEL;
            const bool surfaces = v->item_draw[RENDER_ITEM_SURFACE] != 0;
            const bool overDepth = v->item_draw[RENDER_ITEM_RENDER_OPTIONS] != 0;
            const float nodeSize = static_cast<float>(2.0 * (ds->deviceScale > 1 ? ds->deviceScale : 1));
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
                CallAt(s->lists[GL_LIST_CURVES], s->depthUnit / (elementsDrawn ? 50.0f : 500.0f));
                if (overDepth) gl.GL_Enable(GLC_DEPTH_TEST);
                if (second == 0) second = s->lists[GL_LIST_CURVES];
                // Curves through the nodes follow a deformed mesh.
                if (sw.deformStyle == DEFORM_STYLE_DEFORM && elementsDrawn && !drawModel) {
                    CallAt(s->lists[GL_LIST_NODE_CURVES], s->depthUnit + s->depthOffset / 150.0f);
                    first = s->lists[GL_LIST_NODE_CURVES];
                }
            }
            s->currentLists[2] = first, s->currentLists[3] = second;
        }
        if (style != VIEW_STYLE_FREE_EDGE && nodesShown) gl.GL_CallList(static_cast<uint32_t>(s->lists[GL_LIST_NODES]));
        if (style != VIEW_STYLE_FREE_EDGE) {
            // Loads and constraints, unlit, over the model (at the deformed depth in a Deform view).
            gl.GL_Disable(GLC_LIGHTING);
            const float z = sw.deformStyle == DEFORM_STYLE_DEFORM ? s->depthUnit : 0.0f;
            if (AnyLoadShown(v)) {
                CallSymbolList(s->lists[GL_LIST_LOADS], z);
                CallSymbolList(s->lists[GL_LIST_GEOMETRY_LOADS], z);
            }
            if (v->item_draw[VIEW_ITEM_CONSTRAINT] != 0 || v->item_draw[VIEW_ITEM_CONSTRAINT_EQ] != 0) {
                gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_FILL);
                CallSymbolList(s->lists[GL_LIST_CONSTRAINTS], z);
            }
            gl.GL_MatrixMode(GLC_PROJECTION);
            if (shading) gl.GL_Enable(GLC_LIGHTING);
        }
        // Contact segments of a Draw Model view, in wide lines (the draw state holds their arc buffer).
        if (style == VIEW_STYLE_DRAW_MODEL && v->item_draw[VIEW_ITEM_CONTACT_SEGMENT] != 0) {
            gl.GL_LineWidth(3);
            View_ForEachInSet(ds, DBT_CONTACT_SEGMENT, SET_MAIN, Gdi_DrawContactSegment);
            gl.GL_LineWidth(1);
        }
    }

    // Phase 8: overlays and completion.
    gl.GL_Disable(GLC_LIGHTING);
    const bool workplane = v->item_draw[RENDER_ITEM_WORKPLANE] != 0 || v->item_draw[ITEM_GRID] != 0;
    if (workplane) Gl_DrawWorkplane(ds, static_cast<uint16_t>(v->item_color[RENDER_ITEM_WORKPLANE]));
    const bool axes = v->item_draw[ITEM_VIEW_AXES] != 0 || Win_IsIconic(window);
    // On screen the axes are drawn through OpenGL before the swap; into a picture they are drawn
    // by GDI, so after the flush that copies the OpenGL picture into the bitmap.
    if (axes && !offscreen) Gdi_DrawViewAxes(window, ds);
    // Output arrows on the element faces.
    if (v->freebody_flags[0] != 0 && ds->pollMode == 0 && ds->traceData == 0 && !Gl_DrawFaceVectors(ds)) {
        if (offscreen) Gl_EndOffscreen(window, ds, saved);
        return false;
    }
    if (v->item_draw[ITEM_CSYS] != 0) Gl_DrawCoordSystems(ds);
    gl.GL_Flush();
    SwapBuffers(dc);
    if (axes && offscreen) Gdi_DrawViewAxes(window, ds);
    if (workplane) {
        // The workplane once more over the finished picture, with its ruler labels.
        const uint16_t word = static_cast<uint16_t>(v->item_color[RENDER_ITEM_WORKPLANE]);
        Sym_DrawWorkplane(ds, Gdi_DeviceColor(ds, word), (word >> 12) & 7);
    }
    gl.GL_PointSize(0.5);
    gl.GL_Disable(GLC_CLIP_PLANE0);
    gl.GL_Disable(GLC_CULL_FACE);
    gl.GL_DrawBuffer(GLC_FRONT);
    gl.GL_Disable(GLC_DEPTH_TEST);
    s->rebuild = GlRebuildFlags{};
    s->listsValid = 1;
    s->hasContext = 1;
    if (offscreen && !Gl_EndOffscreen(window, ds, saved)) return false;
    return true;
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
