// Animated OpenGL views: every frame of an Animate or Animate-MultiSet view drawn once, shown,
// and kept either as a display list of the window (replayed by the animation timer) or as a
// bitmap of the window's frame store.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/entity_types.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "platform/gl/gl_device.h"
#include "platform/win/win.h"
#include "render_gdi/gdi_axes.h"
#include "render_gl/gl_anim.h"
#include "render_gl/gl_beam.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_contour.h"
#include "render_gl/gl_cut.h"
#include "render_gl/gl_deform.h"
#include "render_gl/gl_draw_elements.h"
#include "render_gl/gl_draw_nodes.h"
#include "render_gl/gl_geom_cache.h"
#include "render_gl/gl_geom_workplane.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_node_curves.h"
#include "render_gl/gl_render_state.h"
#include "render_gl/gl_setup.h"
#include "render_gl/gl_slots.h"
#include "results/output_store.h"
#include "render_gdi/post_view_data.h"
#include "views/anim_store.h"
#include "views/color_palette.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"
#include "views/view_windows.h"

namespace {

enum : int32_t {
    ANIM_ITEM_CSYS = 1,
    ANIM_ITEM_WORKPLANE = 34,
    ANIM_ITEM_GRID = 35,
    ANIM_ITEM_FILL = 25,
    ANIM_ITEM_FILLED_EDGES = 26,
    ANIM_ITEM_SHADING = 28,
    ANIM_ITEM_UNDEFORMED = 45,
    ANIM_ITEM_ANIMATE_CONTOURS = 47,  // draw: contours follow the frames; colour: isosurface count
    ANIM_ITEM_ISOSURFACE = 76,        // label: the isosurface sweeps through the value range
    ANIM_ITEM_CONTOUR_TYPE = 80,      // label and draw: double-sided elemental contours
};

struct FramePass {
    ViewDrawState* ds;
    HWND window;
    HDC dc;
    GlSlotState* slot;
    bool frameLists;
    int32_t edgeWord;
    bool edgesWanted;
    bool drawModelContours;  // a Draw Model view contoured as its still picture is
    bool drawModelCut;       // ... and ended at a section plane whose cut faces it paints last
    bool workplane;          // the still picture shows the workplane (its rulers' glyphs are made)
    double sectionHigh, sectionLow, sectionCurrent;
};

// A Draw Model view with a Section Cut that contours the model up to its plane.
bool DrawModelCut(const ViewRecord& v)
{
    return v.display_style == VIEW_STYLE_DRAW_MODEL && v.contour_style == CONTOUR_STYLE_SECTION_CUT &&
           v.section_contour_mode == 0 && v.contour_vector != 0;
}

// A Draw Model view whose still picture carries contours (beside a section cut too): its switches
// name no contour style, so its frames are contoured as that picture is, not by the switches.
bool DrawModelContoured(const ViewRecord& v)
{
    return (v.display_style == VIEW_STYLE_DRAW_MODEL && v.contour_style == CONTOUR_STYLE_CONTOUR &&
            v.contour_vector != 0) ||
           DrawModelCut(v);
}

// The contour data of a Draw Model frame (of the view's set, or of the frame's); false when the set
// has none. The switches keep their style.
bool BuildDrawModelContours(ViewDrawState* ds, int32_t set)
{
    GlRenderSwitches& sw = *Gl_Switches();
    const int32_t keep = sw.contourStyle;
    sw.contourStyle = CONTOUR_STYLE_CONTOUR;
    const bool built = Gl_BuildContourData(ds, 1.0, set);
    sw.contourStyle = keep;
    return built;
}

// The Draw Model still picture's contours: every face of every element in element order, filled
// with its contour and outlined in its element's colour, each over what was drawn before it.
void DrawModelContours(ViewDrawState* ds, double contourFactor)
{
    const ViewRecord& v = *ds->view;
    GlRenderSwitches& sw = *Gl_Switches();
    const GlModuleTable& gl = g_glModule;
    const int32_t keep = sw.contourStyle;
    sw.contourStyle = CONTOUR_STYLE_CONTOUR;
    Gl_FilterCriteria(ds, contourFactor);
    const bool depth = gl.GL_IsEnabled(GLC_DEPTH_TEST) != 0;
    gl.GL_Disable(GLC_DEPTH_TEST);
    gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_FILL);
    gl.GL_ShadeModel(GLC_SMOOTH);
    const bool doubleSided = v.item_label_mode[ANIM_ITEM_CONTOUR_TYPE] != 0 && v.item_draw[ANIM_ITEM_CONTOUR_TYPE] != 0;
    Gl_DrawElementsInOrder(ds, !doubleSided || sw.textureContours != 0);
    if (depth) gl.GL_Enable(GLC_DEPTH_TEST);
    sw.contourStyle = keep;
}

void AnimColor(const ViewDrawState* ds, int32_t word)
{
    float r, g, b;
    Gl_ColorRgb(ds, static_cast<uint32_t>(word), &r, &g, &b);
    g_glModule.GL_Color3f(r, g, b);
}

void Background()
{
    const float* bg = Gl_ViewColors()->background;
    g_glModule.GL_Color3f(bg[0], bg[1], bg[2]);
}

void EdgePass(const FramePass& p, int32_t colorWord, float at)
{
    const GlModuleTable& gl = g_glModule;
    gl.GL_MatrixMode(GLC_PROJECTION);
    gl.GL_PushMatrix();
    gl.GL_Translatef(0, 0, at);
    gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_LINE);
    AnimColor(p.ds, colorWord);
    Gl_DrawElementsFlat(p.ds, 1);
    gl.GL_PopMatrix();
}

// The faces of the deformed model in frame a by the contour style, the contours scaled by factor.
void DeformedFaces(const FramePass& p, int32_t a, double f, double contourFactor)
{
    ViewDrawState* ds = p.ds;
    const ViewRecord& v = *ds->view;
    GlRenderSwitches& sw = *Gl_Switches();
    const GlModuleTable& gl = g_glModule;
    gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_FILL);
    // A contoured Draw Model picture is drawn as its still picture is, whatever the switches say
    // (a section cut leaves its style in them).
    if (p.drawModelContours) {
        DrawModelContours(ds, contourFactor);
        return;
    }
    switch (sw.contourStyle) {
    case CONTOUR_STYLE_CONTOUR:
        Gl_FilterCriteria(ds, contourFactor);
        Background();
        if (sw.textureContours) Gl_DrawElementsTexture(ds);
        else Gl_DrawElementsVertexColor(ds);
        break;
    case CONTOUR_STYLE_CRITERIA:
        Gl_FilterCriteria(ds, contourFactor);
        Background();
        Gl_DrawElementsFlat(ds, 0);
        break;
    case CONTOUR_STYLE_BEAM_DIAGRAM:
        // The bands follow the frame: deformed ends and, with Animate Contours, scaled values.
        Background();
        Gl_DrawElementsFlat(ds, 0);
        if (Gl_BuildBeamDiagrams(ds, false, v.output_set)) Gl_DrawValueTriangles(ds);
        break;
    case CONTOUR_STYLE_ISOSURFACE: {
        // The isosurfaces alone, as in the still picture: faces would hide them where they lie.
        if (v.item_label_mode[ANIM_ITEM_ISOSURFACE] != 0) {
            Gl_DrawIsoTriangles(ds, a);
        } else {
            if (v.item_draw[ANIM_ITEM_ANIMATE_CONTOURS] != 0)
                Gl_PrepareIsoSurface(ds, v.item_draw[ANIM_ITEM_ISOSURFACE] != 0 ? v.deform_vector : v.contour_vector);
            ds->frameFactor = f;
            const int32_t count = static_cast<uint16_t>(v.item_color[ANIM_ITEM_ANIMATE_CONTOURS]);
            for (int32_t k = 1; k <= count; k++) Gl_DrawIsoTriangles(ds, k);
        }
        break;
    }
    case CONTOUR_STYLE_SECTION_CUT: {
        // The elements beside the cut carry their contours, as in the still picture.
        Gl_FilterCriteria(ds, contourFactor);
        Background();
        if (sw.textureContours) Gl_DrawElementsTexture(ds);
        else Gl_DrawElementsVertexColor(ds);
        // With both Animate Contours and Skip Deformation the plane itself sweeps through the
        // model: the clip plane is off for the frame.
        const bool sweep = v.item_draw[ANIM_ITEM_ANIMATE_CONTOURS] != 0 && v.skip_deformation != 0;
        if (sweep) gl.GL_Disable(GLC_CLIP_PLANE0);
        Gl_DrawSectionTriangles(ds, a, p.sectionHigh, p.sectionLow, contourFactor, p.sectionCurrent);
        if (sweep) gl.GL_Enable(GLC_CLIP_PLANE0);
        break;
    }
    default:
        if (v.display_style == VIEW_STYLE_DRAW_MODEL && v.item_draw[ANIM_ITEM_FILL] == 0) {
            // Draw Model without fill: every element's edges in its own colour, as the still
            // picture's outline list draws them.
            gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_LINE);
            Gl_DrawElementsFlat(ds, 0);
            gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_FILL);
            break;
        }
        Background();
        Gl_DrawElementsFlat(ds, 0);
        break;
    }
}

// Begins frame list a (or the one list every bitmap frame is compiled into), clears the buffers.
int32_t BeginFrame(const FramePass& p, int32_t a)
{
    const GlModuleTable& gl = g_glModule;
    const float* bg = Gl_ViewColors()->background;
    gl.GL_ClearColor(bg[0], bg[1], bg[2], 0);
    gl.GL_Clear(GLC_COLOR_BUFFER_BIT | GLC_DEPTH_BUFFER_BIT);
    const int32_t list = p.slot->lists[GL_LIST_ANIMATION] + (p.frameLists ? a : 0);
    gl.GL_NewList(static_cast<uint32_t>(list), GLC_COMPILE_AND_EXECUTE);
    return list;
}

// Ends the frame: the overlays over it, shown, and kept as a list or copied into the frame store.
void EndFrame(const FramePass& p, int32_t a)
{
    const GlModuleTable& gl = g_glModule;
    gl.GL_Disable(GLC_LIGHTING);
    gl.GL_EndList();
    p.slot->currentLists[0] = p.slot->lists[GL_LIST_ANIMATION];
    p.slot->currentLists[1] = p.slot->currentLists[2] = p.slot->currentLists[3] = 0;
    gl.GL_Flush();
    SwapBuffers(p.dc);
    // What the still picture carries over the model (the view axes, text, legend, titles and the
    // vector plot) is drawn by GDI over the shown frame, as over the still picture, and the frame
    // is kept with it as a bitmap too, so that a series or a video saved from frame lists holds it.
    ViewDrawState* ds = p.ds;
    if (ds->view->item_draw[VIEW_ITEM_VIEW_AXES] != 0) {
        const int32_t kind = ds->deviceKind;
        ds->deviceKind = 2;  // drawn into the finished picture, as over a full render
        Gdi_DrawViewAxes(p.window, ds);
        ds->deviceKind = kind;
    }
    View_DrawOverlays(p.window, ds);
    Anim_StoreFrame(p.window, p.dc, a);
    if (p.ds->view->item_draw[ANIM_ITEM_SHADING] != 0) gl.GL_Enable(GLC_LIGHTING);
}

// The workplane and its rulers of the still picture, unlit and whole (a section plane cuts the
// model, not the workplane), from the glyph lists made before the frames.
void FrameWorkplane(const FramePass& p)
{
    if (!p.workplane) return;
    const GlModuleTable& gl = g_glModule;
    const bool lit = gl.GL_IsEnabled(GLC_LIGHTING) != 0, clipped = gl.GL_IsEnabled(GLC_CLIP_PLANE0) != 0;
    gl.GL_Disable(GLC_LIGHTING);
    gl.GL_Disable(GLC_CLIP_PLANE0);
    Gl_DrawWorkplaneInList(p.ds, static_cast<uint16_t>(p.ds->view->item_color[ANIM_ITEM_WORKPLANE]));
    if (lit) gl.GL_Enable(GLC_LIGHTING);
    if (clipped) gl.GL_Enable(GLC_CLIP_PLANE0);
}

// The coordinate systems over the frame, as over the still picture.
void FrameCoordSystems(const FramePass& p)
{
    if (p.ds->view->item_draw[ANIM_ITEM_CSYS] != 0) Gl_DrawCoordSystems(p.ds);
}

// A Free Edge or Free Face frame: the lines of the still picture (the free edges and their nodes,
// or every element's outline in white and the nodes), deformed by the frame.
void DrawLinesFrame(const FramePass& p)
{
    ViewDrawState* ds = p.ds;
    const ViewRecord& v = *ds->view;
    const GlModuleTable& gl = g_glModule;
    gl.GL_Disable(GLC_LIGHTING);
    if (v.display_style == VIEW_STYLE_FREE_EDGE) {
        gl.GL_Begin(GLC_LINES);
        Gl_DrawFreeEdges(ds, true);
        gl.GL_End();
        if (v.item_draw[VIEW_ITEM_NODE] != 0) {
            AnimColor(ds, v.item_color[VIEW_ITEM_NODE]);
            gl.GL_PointSize(2.0f * static_cast<float>(ds->deviceScale));
            gl.GL_Begin(GLC_POINTS);
            Gl_DrawFreeEdges(ds, false);
            gl.GL_End();
            gl.GL_PointSize(0.5);
        }
        return;
    }
    gl.GL_Color3f(1, 1, 1);
    gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_LINE);
    Gl_DrawElementsFlat(ds, 0);
    gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_FILL);
    if (v.item_draw[VIEW_ITEM_NODE] != 0) Gl_DrawNodes(ds);
}

// One frame's picture: the undeformed model under it when asked, then the deformed model by the
// contour style, nodes, edges and curves through nodes.
void DrawFrame(const FramePass& p, int32_t a, double f, double contourFactor)
{
    ViewDrawState* ds = p.ds;
    const ViewRecord& v = *ds->view;
    GlRenderSwitches& sw = *Gl_Switches();
    const GlModuleTable& gl = g_glModule;
    // The workplane goes under the model, as in the still picture; a Free Edge picture draws it
    // over its lines.
    if (v.display_style != VIEW_STYLE_FREE_EDGE) FrameWorkplane(p);
    if (v.display_style == VIEW_STYLE_FREE_EDGE || v.display_style == VIEW_STYLE_FREE_FACE) {
        DrawLinesFrame(p);
        if (v.display_style == VIEW_STYLE_FREE_EDGE) FrameWorkplane(p);
        FrameCoordSystems(p);
        return;
    }
    const float o = p.slot->depthOffset, u = p.slot->depthUnit;
    const bool fill = v.item_draw[ANIM_ITEM_FILL] != 0;
    if (v.item_draw[ANIM_ITEM_UNDEFORMED] != 0) {
        const int32_t deformStyle = sw.deformStyle, contourStyle = sw.contourStyle;
        sw.deformStyle = 0;
        sw.contourStyle = 0;
        gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_FILL);
        if (fill) AnimColor(ds, v.item_color[ANIM_ITEM_UNDEFORMED]);
        else Background();
        Gl_DrawElementsFlat(ds, 0);
        if (p.edgesWanted) EdgePass(p, fill ? p.edgeWord : v.item_color[ANIM_ITEM_UNDEFORMED], o / 250.0f);
        sw.deformStyle = deformStyle;
        sw.contourStyle = contourStyle;
    }
    gl.GL_MatrixMode(GLC_PROJECTION);
    gl.GL_PushMatrix();
    gl.GL_Translatef(0, 0, u / 100.0f);
    DeformedFaces(p, a, f, contourFactor);
    if (v.item_draw[VIEW_ITEM_NODE] != 0) Gl_DrawNodes(ds);
    if (p.edgesWanted) EdgePass(p, p.edgeWord, o / 250.0f);
    if (v.item_draw[VIEW_ITEM_CURVE] != 0) {
        gl.GL_PushMatrix();
        gl.GL_Translatef(0, 0, o / 150.0f);
        Gl_DrawCurvesThroughNodes(ds);
        gl.GL_PopMatrix();
    }
    if (p.drawModelCut && p.drawModelContours) {
        // The cut faces of a Draw Model picture go over everything else, as in the still picture.
        const bool depth = gl.GL_IsEnabled(GLC_DEPTH_TEST) != 0;
        gl.GL_Disable(GLC_DEPTH_TEST);
        Gl_DrawSectionTriangles(ds, a, p.sectionHigh, p.sectionLow, contourFactor, p.sectionCurrent);
        if (depth) gl.GL_Enable(GLC_DEPTH_TEST);
    }
    gl.GL_MatrixMode(GLC_PROJECTION);
    gl.GL_PopMatrix();
    FrameCoordSystems(p);
}

// Frame a left empty: a multi-set frame whose set has no data for the picture.
void EmptyFrame(const FramePass& p, int32_t a)
{
    BeginFrame(p, a);
    EndFrame(p, a);
}

FramePass MakePass(ViewDrawState* ds, HWND window, bool frameLists)
{
    FramePass p{};
    p.ds = ds;
    p.window = window;
    p.dc = ds->dc;
    for (int32_t k = 0; k < GL_WINDOW_SLOTS && ds->viewId > 0; k++)
        if (Gl_Slot(k)->viewId == ds->viewId) p.slot = Gl_Slot(k);
    p.frameLists = frameLists;
    const ViewRecord& v = *ds->view;
    p.edgeWord = v.item_color_mode[ANIM_ITEM_FILLED_EDGES] == 2
                     ? Color_Complement(static_cast<uint16_t>(v.item_color[VIEW_ITEM_ELEMENT]))
                     : v.item_color[ANIM_ITEM_FILLED_EDGES];
    p.edgesWanted = v.item_draw[ANIM_ITEM_FILL] == 0 || v.item_draw[ANIM_ITEM_FILLED_EDGES] != 0;
    p.drawModelContours = DrawModelContoured(v);
    p.drawModelCut = DrawModelCut(v);
    // The rulers' glyph lists are made now: no list can be made while a frame's is compiled.
    p.workplane = v.item_draw[ANIM_ITEM_WORKPLANE] != 0 || v.item_draw[ANIM_ITEM_GRID] != 0;
    if (p.workplane) Gl_LoadRulerFont(ds);
    return p;
}

// Prepares the cut or isosurface of the picture before its frames.
void PrepareCuts(FramePass* p)
{
    ViewDrawState* ds = p->ds;
    const ViewRecord& v = *ds->view;
    const int32_t style = Gl_Switches()->contourStyle;
    if (style == CONTOUR_STYLE_ISOSURFACE)
        Gl_PrepareIsoSurface(ds, v.item_draw[ANIM_ITEM_ISOSURFACE] != 0 ? v.deform_vector : v.contour_vector);
    const bool drawModelCut = p->drawModelCut && p->drawModelContours;
    if (style == CONTOUR_STYLE_SECTION_CUT || drawModelCut) {
        Gl_PrepareSectionCut(ds);
        Gl_SectionRange(ds, &p->sectionHigh, &p->sectionLow, &p->sectionCurrent);
    }
}

bool AnimAborted(ViewDrawState* ds) { return View_PollAbort(&ds->abortFlag, ds->pollMode); }

}  // namespace

void Gl_BuildAnimationFrames(ViewDrawState* ds, HWND window, bool frameLists)
{
    if (ds == nullptr || ds->view == nullptr) return;
    FramePass p = MakePass(ds, window, frameLists);
    if (p.slot == nullptr) return;
    const ViewRecord& v = *ds->view;
    GlRenderSwitches& sw = *Gl_Switches();
    Gl_BuildDeformData(ds, v.output_set);
    const bool contours = sw.contourStyle == CONTOUR_STYLE_CONTOUR || sw.contourStyle == CONTOUR_STYLE_CRITERIA ||
                          sw.contourStyle == CONTOUR_STYLE_SECTION_CUT || sw.contourStyle == CONTOUR_STYLE_BEAM_DIAGRAM;
    if (contours && !Gl_BuildContourData(ds, 1.0, v.output_set)) sw.contourStyle = CONTOUR_STYLE_NONE;
    if (sw.contourStyle == CONTOUR_STYLE_BEAM_DIAGRAM && !Post_BuildBeamDiagramData(ds))
        sw.contourStyle = CONTOUR_STYLE_NONE;
    if (p.drawModelContours) p.drawModelContours = BuildDrawModelContours(ds, v.output_set);
    PrepareCuts(&p);
    const int32_t frames = std::max<int32_t>(static_cast<uint16_t>(v.anim_frames), 2);
    const bool animateContours = v.item_draw[ANIM_ITEM_ANIMATE_CONTOURS] != 0;
    for (int32_t a = 0; a < frames; a++) {
        const double f = Gl_AnimFrameFactor(&v, a);
        // With Skip Deformation the shape keeps its factor while the contours animate.
        if (v.skip_deformation == 0) ds->frameFactor = f;
        if (AnimAborted(ds)) break;
        BeginFrame(p, a);
        DrawFrame(p, a, f, animateContours ? std::fabs(f) : 1.0);
        EndFrame(p, a);
    }
}

bool Gl_BuildMultiSetFrames(ViewDrawState* ds, HWND window, bool frameLists)
{
    if (ds == nullptr || ds->view == nullptr) return false;
    FramePass p = MakePass(ds, window, frameLists);
    if (p.slot == nullptr) return false;
    const ViewRecord& v = *ds->view;
    GlRenderSwitches& sw = *Gl_Switches();
    std::vector<int32_t> sets;
    Gl_AnimatedSets(ds, &sets);
    const int32_t frames = std::max<int32_t>(static_cast<uint16_t>(v.anim_frames), 1);
    const int32_t style = sw.contourStyle;
    const bool contours = style != CONTOUR_STYLE_NONE && style != CONTOUR_STYLE_VECTOR;
    const bool needsData =
        style == CONTOUR_STYLE_BEAM_DIAGRAM || style == CONTOUR_STYLE_ISOSURFACE || style == CONTOUR_STYLE_SECTION_CUT;
    ds->frameFactor = 1.0;
    for (int32_t a = 0; a < frames; a++) {
        if (AnimAborted(ds)) return false;
        const int32_t set = a < static_cast<int32_t>(sets.size()) ? sets[static_cast<size_t>(a)] : 0;
        OutputVectorRecord r{};
        const bool hasContour = set > 0 && v.contour_vector != 0 && Out_ReadVector(set, v.contour_vector, &r);
        if (set <= 0 || !Gl_BuildDeformData(ds, set) || (needsData && !hasContour)) {
            EmptyFrame(p, a);
            continue;
        }
        // The set's view: contours, bands, cuts and isosurfaces read the frame's output set.
        ViewRecord frameView = v;
        frameView.output_set = set;
        const ViewRecord* keep = ds->view;
        ds->view = &frameView;
        sw.contourStyle = style;
        if (contours && hasContour && !Gl_BuildContourData(ds, 1.0, set)) sw.contourStyle = CONTOUR_STYLE_NONE;
        if (sw.contourStyle == CONTOUR_STYLE_BEAM_DIAGRAM && !Post_BuildBeamDiagramData(ds))
            sw.contourStyle = CONTOUR_STYLE_NONE;
        if (contours && !hasContour) sw.contourStyle = CONTOUR_STYLE_NONE;
        p.drawModelContours = DrawModelContoured(v) && hasContour && BuildDrawModelContours(ds, set);
        PrepareCuts(&p);
        BeginFrame(p, a);
        DrawFrame(p, a, 1.0, 1.0);
        EndFrame(p, a);
        ds->view = keep;
    }
    sw.contourStyle = style;
    return true;
}

bool Gl_PlayAnimationFrame(int32_t slot, int32_t frame)
{
    const HWND window = Gl_ModuleLoaded() && slot >= 0 ? View_WindowOfSlot(slot) : HWND{};
    HDC dc = window ? View_WindowDC(window) : nullptr;
    GlSlotState* s = Gl_Slot(slot);
    if (dc == nullptr || s == nullptr || s->context == nullptr || frame < 0) return false;
    const GlModuleTable& gl = g_glModule;
    gl.GL_MakeCurrent(dc, s->context);
    gl.GL_LineWidth(1);
    gl.GL_DrawBuffer(GLC_BACK);
    gl.GL_Enable(GLC_DEPTH_TEST);
    gl.GL_Clear(GLC_COLOR_BUFFER_BIT | GLC_DEPTH_BUFFER_BIT);
    const double zoom = *Gl_DynamicZoom() > 0.0 ? *Gl_DynamicZoom() : 1.0;
    const double depth = 100.0 * s->depthUnit;
    gl.GL_MatrixMode(GLC_PROJECTION);
    gl.GL_LoadIdentity();
    gl.GL_Ortho(-s->halfWidth / zoom, s->halfWidth / zoom, -s->halfHeight / zoom, s->halfHeight / zoom, -depth, depth);
    gl.GL_Viewport(s->viewport[0], s->viewport[1], s->viewport[2], s->viewport[3]);
    gl.GL_Translatef(-s->center[0], s->center[1], -s->center[2]);
    gl.GL_MatrixMode(GLC_MODELVIEW);
    gl.GL_LoadIdentity();
    gl.GL_Rotated(s->angles[0], 1, 0, 0);
    gl.GL_Rotated(s->angles[1], 0, 1, 0);
    gl.GL_Rotated(s->angles[2], 0, 0, 1);
    const int32_t first = s->lists[GL_LIST_ANIMATION];
    gl.GL_CallList(static_cast<uint32_t>(first + frame));
    gl.GL_Flush();
    SwapBuffers(dc);
    s->currentLists[0] = first;
    s->currentLists[1] = s->currentLists[2] = s->currentLists[3] = 0;
    return true;
}
