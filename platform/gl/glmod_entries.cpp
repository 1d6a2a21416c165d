// The 84 numbered entries of the OpenGL module and the table it exports them in. Each entry takes
// the argument list the program's binding declares (doubles for point size, translation, raster
// position and rotation; byte colours in 32-bit slots) and refuses values that would make the
// renderer read or write outside memory.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>

#include "platform/gl/glmod_internal.h"
#include "platform/lib/lib_entry_table.h"

#ifndef GLMOD_VERSION
// Forwards numbered calls from the program to the renderer, the context functions or the GLU
// library. The program finds an entry by its position in kEntries, so both the order of that table
// and each signature are part of the interface. Drawing entries fetch the function table through
// GlMod_Api on each call and so follow whichever context is current. Where an argument would be
// unusable, such as a null array, the entry returns quietly without calling OpenGL.
#define GLMOD_VERSION 7.1
#endif

// Device contexts arrive as the program's handle type: the entries take exactly that type.
struct HDC__;
// The structure stays incomplete: entries can pass the handle on but not look inside it, and an
// unrelated pointer type does not convert to it by accident.
typedef HDC__* HDC;

namespace {

// List names: 1 and up; a range must not run past the name space.
bool ListRangeOk(GLuint list, GLsizei range) { return list != 0 && range > 0 && list <= 0x7FFFFFFFu - (GLuint)range; }

// A power of two shares no bits with the number below it: 64 & 63 is 0, while 66 & 65 is 64. The
// first test keeps out 0, which would pass the second.
bool PowerOfTwo(GLsizei n) { return n > 0 && (n & (n - 1)) == 0; }

void E_Begin(GLenum mode) { GlMod_Api().glBegin(mode); }
// OpenGL reserves list 0 and never gives it contents, so the call is dropped.
void E_CallList(GLuint list)
{
    if (list != 0) GlMod_Api().glCallList(list);
}
void E_Clear(GLbitfield mask) { GlMod_Api().glClear(mask); }
void E_ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { GlMod_Api().glClearColor(r, g, b, a); }
void E_Color3f(GLfloat r, GLfloat g, GLfloat b) { GlMod_Api().glColor3f(r, g, b); }
void E_Color3fv(const GLfloat* v)
{
    if (v) GlMod_Api().glColor3fv(v);
}
void E_ColorMaterial(GLenum face, GLenum mode) { GlMod_Api().glColorMaterial(face, mode); }
// OpenGL records just the address here and reads the array when E_DrawArrays runs, so the caller
// must keep it alive and unmoved until then.
void E_ColorPointer(GLint size, GLenum type, GLsizei stride, const void* p)
{
    GlMod_Api().glColorPointer(size, type, stride, p);
}
void E_DepthFunc(GLenum f) { GlMod_Api().glDepthFunc(f); }
void E_Disable(GLenum cap) { GlMod_Api().glDisable(cap); }
void E_DisableClientState(GLenum a) { GlMod_Api().glDisableClientState(a); }
void E_DrawArrays(GLenum mode, GLint first, GLsizei count)
{
    // A negative first would index before the start of the arrays set by the pointer entries. A
    // count of 0 is passed on and draws nothing.
    if (first >= 0 && count >= 0) GlMod_Api().glDrawArrays(mode, first, count);
}
void E_Enable(GLenum cap) { GlMod_Api().glEnable(cap); }
void E_EnableClientState(GLenum a) { GlMod_Api().glEnableClientState(a); }
void E_End() { GlMod_Api().glEnd(); }
void E_EndList() { GlMod_Api().glEndList(); }
// Double-buffered contexts stop after the plain flush; their picture reaches the raster through
// the module's swap hook.
void E_Flush()
{
    GlMod_Api().glFlush();
    // A memory context has no buffer swap: its picture is shown at every flush.
    if (GlModContext* c = GlMod_Current(); c && c->singleBuffered) {
        GlMod_Api().glFinish();
        GlMod_Present(c);
    }
}
void E_Lightf(GLenum light, GLenum pname, GLfloat v) { GlMod_Api().glLightf(light, pname, v); }
void E_Lightfv(GLenum light, GLenum pname, const GLfloat* v)
{
    if (v) GlMod_Api().glLightfv(light, pname, v);
}
void E_LightModelf(GLenum pname, GLfloat v) { GlMod_Api().glLightModelf(pname, v); }
void E_LightModelfv(GLenum pname, const GLfloat* v)
{
    if (v) GlMod_Api().glLightModelfv(pname, v);
}
void E_LightModeli(GLenum pname, GLint v) { GlMod_Api().glLightModeli(pname, v); }
void E_LineWidth(GLfloat w) { GlMod_Api().glLineWidth(w); }
void E_LoadIdentity() { GlMod_Api().glLoadIdentity(); }
void E_Materialf(GLenum face, GLenum pname, GLfloat v) { GlMod_Api().glMaterialf(face, pname, v); }
void E_Materialfv(GLenum face, GLenum pname, const GLfloat* v)
{
    if (v) GlMod_Api().glMaterialfv(face, pname, v);
}
void E_MatrixMode(GLenum m) { GlMod_Api().glMatrixMode(m); }
// With list 0 no list is opened, so the commands that follow are executed at once instead of being
// recorded.
void E_NewList(GLuint list, GLenum mode)
{
    if (list != 0) GlMod_Api().glNewList(list, mode);
}
void E_Ortho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f)
{
    GlMod_Api().glOrtho(l, r, b, t, n, f);
}
// The caller passes a double, while OpenGL takes the size as a float, so the value is narrowed
// here.
void E_PointSize(GLdouble s) { GlMod_Api().glPointSize(static_cast<GLfloat>(s)); }
void E_PolygonMode(GLenum face, GLenum mode) { GlMod_Api().glPolygonMode(face, mode); }
void E_PopMatrix() { GlMod_Api().glPopMatrix(); }
void E_PushMatrix() { GlMod_Api().glPushMatrix(); }
void E_Rotated(GLdouble a, GLdouble x, GLdouble y, GLdouble z) { GlMod_Api().glRotated(a, x, y, z); }
void E_ShadeModel(GLenum m) { GlMod_Api().glShadeModel(m); }
// Despite the f in the name, the arguments are doubles and go on to glTranslated without losing
// precision.
void E_Translatef(GLdouble x, GLdouble y, GLdouble z) { GlMod_Api().glTranslated(x, y, z); }
void E_Vertex3f(GLfloat x, GLfloat y, GLfloat z) { GlMod_Api().glVertex3f(x, y, z); }
// As with the colour array, only the address is recorded; the vertices are read later, by
// E_DrawArrays.
void E_VertexPointer(GLint size, GLenum type, GLsizei stride, const void* p)
{
    GlMod_Api().glVertexPointer(size, type, stride, p);
}
[[maybe_unused]] void E_Viewport(GLint x, GLint y, GLsizei w, GLsizei h)
{
    if (w >= 0 && h >= 0) GlMod_Api().glViewport(x, y, w, h);
}
void* E_CreateContext(HDC dc) { return GlMod_CreateContext(dc); }
int32_t E_DeleteContext(void* ctx) { return GlMod_DeleteContext(ctx); }
int32_t E_MakeCurrent(HDC dc, void* ctx) { return GlMod_MakeCurrent(dc, ctx); }
// Returns 1 and stores the version number, or returns 0 when there is nowhere to store it. The
// build may define GLMOD_VERSION itself, which replaces the default above.
uint8_t E_Version(double* out)
{
    if (!out) return 0;
    *out = GLMOD_VERSION;
    return 1;
}
// A build with GLMOD_DROP_ORDINAL set to 44 puts null in this entry's slot, leaving the function
// without a user; the attribute keeps that build free of a warning.
[[maybe_unused]] void E_NormalPointer(GLenum type, GLsizei stride, const void* p)
{
    GlMod_Api().glNormalPointer(type, stride, p);
}
void E_Normal3f(GLfloat x, GLfloat y, GLfloat z) { GlMod_Api().glNormal3f(x, y, z); }
// Without a current context there is no state to ask about, so every capability reads as disabled.
uint8_t E_IsEnabled(GLenum cap) { return GlMod_HasCurrent() ? GlMod_Api().glIsEnabled(cap) : 0; }
void E_Frustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f)
{
    GlMod_Api().glFrustum(l, r, b, t, n, f);
}
void E_Perspective(GLdouble fovy, GLdouble aspect, GLdouble n, GLdouble f)
{
    if (GlMod_HasCurrent()) gluPerspective(fovy, aspect, n, f);
}
// The caller owns the returned object and gives it back through E_DeleteNurbsRenderer. GLU returns
// null when memory runs out, which the other curve entries ignore through their null tests.
void* E_NewNurbsRenderer() { return gluNewNurbsRenderer(); }
void E_BeginCurve(void* n)
{
    if (n && GlMod_HasCurrent()) gluBeginCurve(static_cast<GLUnurbs*>(n));
}
void E_EndCurve(void* n)
{
    if (n && GlMod_HasCurrent()) gluEndCurve(static_cast<GLUnurbs*>(n));
}
void E_NurbsCurve(void* n, GLint knotCount, GLfloat* knots, GLint stride, GLfloat* control, GLint order, GLenum type)
{
    // The knot vector holds control points + order values: anything else reads past an array.
    if (!n || !knots || !control || !GlMod_HasCurrent() || order < 1 || knotCount < 2 * order || stride < 1) return;
    gluNurbsCurve(static_cast<GLUnurbs*>(n), knotCount, knots, stride, control, order, type);
}
void E_DeleteNurbsRenderer(void* n)
{
    if (n) gluDeleteNurbsRenderer(static_cast<GLUnurbs*>(n));
}
void E_NurbsProperty(void* n, GLenum prop, GLfloat v)
{
    // Properties belong to the NURBS object itself, so they can be set before any context is
    // current.
    if (n) gluNurbsProperty(static_cast<GLUnurbs*>(n), prop, v);
}
void E_DrawBuffer(GLenum b) { GlMod_Api().glDrawBuffer(b); }
void E_ClipPlane(GLenum plane, const GLdouble* eq)
{
    if (eq) GlMod_Api().glClipPlane(plane, eq);
}
void E_Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { GlMod_Api().glColor4f(r, g, b, a); }
// Any nonzero value counts as true. Narrowing the integer directly to the one-byte GLboolean would
// turn 256 into 0.
void E_DepthMask(int32_t flag) { GlMod_Api().glDepthMask(flag ? GL_TRUE : GL_FALSE); }
void E_Hint(GLenum target, GLenum mode) { GlMod_Api().glHint(target, mode); }
void E_BlendFunc(GLenum s, GLenum d) { GlMod_Api().glBlendFunc(s, d); }
void E_LineStipple(GLint factor, GLushort pattern) { GlMod_Api().glLineStipple(factor, pattern); }
void E_Map1f(GLenum target, GLfloat u1, GLfloat u2, GLint stride, GLint order, const GLfloat* points)
{
    // OpenGL copies the points during the call, order groups of them spaced stride floats apart: a
    // cubic with order 4 and stride 3 covers 12 floats. The array may be freed afterwards.
    if (points && stride > 0 && order > 0) GlMod_Api().glMap1f(target, u1, u2, stride, order, points);
}
void E_EvalCoord1f(GLfloat u) { GlMod_Api().glEvalCoord1f(u); }
void E_MapGrid1f(GLint n, GLfloat u1, GLfloat u2) { GlMod_Api().glMapGrid1f(n, u1, u2); }
void E_EvalMesh1(GLenum mode, GLint i1, GLint i2) { GlMod_Api().glEvalMesh1(mode, i1, i2); }
void E_DeleteLists(GLuint list, GLsizei range)
{
    // OpenGL would skip unused names inside the range, so what has to be refused is name 0, an
    // empty or negative range, and one that passes the end of the name space.
    if (ListRangeOk(list, range)) GlMod_Api().glDeleteLists(list, range);
}
void E_CallLists(GLsizei n, GLenum type, const void* lists)
{
    // With one-byte elements exactly n bytes are read, so a character string can be passed as it
    // is. OpenGL adds the E_ListBase value to each byte, which pairs with the lists
    // E_UseFontBitmaps makes.
    if (n > 0 && lists && type == GL_UNSIGNED_BYTE) GlMod_Api().glCallLists(n, type, lists);
}
void E_ListBase(GLuint base) { GlMod_Api().glListBase(base); }
int32_t E_UseFontBitmaps(HDC dc, uint32_t first, uint32_t count, uint32_t base)
{
    return GlMod_UseFontBitmaps(dc, first, count, base);
}
void E_RasterPos2i(GLint x, GLint y) { GlMod_Api().glRasterPos2i(x, y); }
// The i in the name does not describe the arguments: they are doubles, and fractions reach
// glRasterPos3d intact.
void E_RasterPos3i(GLdouble x, GLdouble y, GLdouble z) { GlMod_Api().glRasterPos3d(x, y, z); }
void E_Scalef(GLfloat x, GLfloat y, GLfloat z) { GlMod_Api().glScalef(x, y, z); }
void E_LogicOp(GLenum op) { GlMod_Api().glLogicOp(op); }
void E_TexCoord1f(GLfloat s) { GlMod_Api().glTexCoord1f(s); }
void E_TexImage1D(GLenum target, GLint level, GLint components, GLsizei width, GLint border, GLenum format, GLenum type,
                  const void* pixels)
{
    // The renderer reads width + 2 x border texels: only widths a texture may have, from a real array.
    if (!pixels || level < 0 || (border != 0 && border != 1) || !PowerOfTwo(width - 2 * border) || width > 4096) return;
    GlMod_Api().glTexImage1D(target, level, components, width, border, format, type, pixels);
}
void E_PixelStorei(GLenum pname, GLint v) { GlMod_Api().glPixelStorei(pname, v); }
void E_TexEnvf(GLenum target, GLenum pname, int32_t v)
{
    // The conversion keeps enumerants exact, because a float holds every integer up to 2^24;
    // GL_MODULATE, 0x2100, arrives as 8448.0.
    GlMod_Api().glTexEnvf(target, pname, static_cast<GLfloat>(v));
}
void E_TexParameteri(GLenum target, GLenum pname, GLint v) { GlMod_Api().glTexParameteri(target, pname, v); }
void E_ReadBuffer(GLenum b) { GlMod_Api().glReadBuffer(b); }
void E_CopyPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum type)
{
    // OpenGL rejects negative sizes with an error; dropping the call here leaves the error state
    // untouched.
    if (w >= 0 && h >= 0) GlMod_Api().glCopyPixels(x, y, w, h, type);
}
void E_Vertex3d(GLdouble x, GLdouble y, GLdouble z) { GlMod_Api().glVertex3d(x, y, z); }
// Just the low byte of each slot counts, so bits above it do no harm: 0x1FF and 0xFFFFFFFF both
// give 255.
void E_Color3b(uint32_t r, uint32_t g, uint32_t b) { GlMod_Api().glColor3ub(r & 0xFF, g & 0xFF, b & 0xFF); }
void E_Color4b(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    GlMod_Api().glColor4ub(r & 0xFF, g & 0xFF, b & 0xFF, a & 0xFF);
}
// Reads three bytes and scales them to the range 0 to 1: 255 becomes 1.0 and 51 becomes 0.2. Alpha
// is fixed at 1, since OpenGL expects four values for a material colour.
void E_Materialbv(GLenum face, GLenum pname, const uint8_t* rgb)
{
    if (!rgb) return;
    const GLfloat v[4] = {rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f};
    GlMod_Api().glMaterialfv(face, pname, v);
}

// Erases the signature so that unlike functions fit in one array. The call is valid only if the
// caller converts the pointer back to the entry's exact type first.
template <typename F> LibEntry E(F f) { return reinterpret_cast<LibEntry>(f); }

// Entry k is kEntries[k - 1]; 73 to 78 are not part of the interface.
const LibEntry kEntries[90] = {
    E(E_Begin),
    E(E_CallList),
    E(E_Clear),
    E(E_ClearColor),
    E(E_Color3f),
    E(E_Color3fv),
    E(E_ColorMaterial),
    E(E_ColorPointer),
    E(E_DepthFunc),
    E(E_Disable),
    E(E_DisableClientState),
    E(E_DrawArrays),
    E(E_Enable),
    E(E_EnableClientState),
    E(E_End),
    E(E_EndList),
    E(E_Flush),
    E(E_Lightf),
    E(E_Lightfv),
    E(E_LightModelf),
    E(E_LightModelfv),
    E(E_LightModeli),
    E(E_LineWidth),
    E(E_LoadIdentity),
    E(E_Materialf),
    E(E_Materialfv),
    E(E_MatrixMode),
    E(E_NewList),
    E(E_Ortho),
    E(E_PointSize),
    E(E_PolygonMode),
    E(E_PopMatrix),
    E(E_PushMatrix),
    E(E_Rotated),
    E(E_ShadeModel),
    E(E_Translatef),
    E(E_Vertex3f),
    E(E_VertexPointer),
    E(E_Viewport),
    E(E_CreateContext),
    E(E_DeleteContext),
    E(E_MakeCurrent),
    E(E_Version),
#if GLMOD_DROP_ORDINAL == 44
    nullptr,
#else
    E(E_NormalPointer),
#endif
    E(E_Normal3f),
    E(E_IsEnabled),
    E(E_Frustum),
    E(E_Perspective),
    E(E_NewNurbsRenderer),
    E(E_BeginCurve),
    E(E_EndCurve),
    E(E_NurbsCurve),
    E(E_DeleteNurbsRenderer),
    E(E_NurbsProperty),
    E(E_DrawBuffer),
    E(E_ClipPlane),
    E(E_Color4f),
    E(E_DepthMask),
    E(E_Hint),
    E(E_BlendFunc),
    E(E_LineStipple),
    E(E_Map1f),
    E(E_EvalCoord1f),
    E(E_MapGrid1f),
    E(E_EvalMesh1),
    E(E_DeleteLists),
    E(E_CallLists),
    E(E_ListBase),
    E(E_UseFontBitmaps),
    E(E_RasterPos2i),
    E(E_RasterPos3i),
    E(E_Scalef),
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    E(E_LogicOp),
    E(E_TexCoord1f),
    E(E_TexImage1D),
    E(E_PixelStorei),
    E(E_TexEnvf),
    E(E_TexParameteri),
    E(E_ReadBuffer),
    E(E_CopyPixels),
    E(E_Vertex3d),
    E(E_Color3b),
    E(E_Color4b),
    E(E_Materialbv),
};

}  // namespace

// The count of 90 includes the null slots, so a caller must test a slot before calling through it.
// The C linkage keeps the exported name unmangled for a lookup by name.
extern "C" __attribute__((visibility("default"))) const LibEntryTable Lib_EntryTable = {90, kEntries};
