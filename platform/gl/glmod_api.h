// Inside the OpenGL module: the OpenGL functions the entries call, reached through a table so that
// one module serves two renderers: Mesa's off-screen renderer (linked) and the display's GLX
// library (opened at run time when a display context is first made). The table of the current
// context's renderer is used; with none current, the off-screen renderer's.
#pragma once
#include <GL/gl.h>

#define GLMOD_GL_FUNCTIONS(X)                                                                                          \
    X(glBegin)                                                                                                         \
    X(glBitmap) X(glBlendFunc) X(glCallList) X(glCallLists) X(glClear) X(glClearColor) X(glClipPlane) X(glColor3f)     \
        X(glColor3fv) X(glColor3ub) X(glColor4f) X(glColor4ub) X(glColorMaterial) X(glColorPointer) X(glCopyPixels)    \
            X(glDeleteLists) X(glDepthFunc) X(glDepthMask) X(glDisable) X(glDisableClientState) X(glDrawArrays)        \
                X(glDrawBuffer) X(glEnable) X(glEnableClientState) X(glEnd) X(glEndList) X(glEvalCoord1f)              \
                    X(glEvalMesh1) X(glFinish) X(glFlush) X(glFrustum) X(glGetIntegerv) X(glHint) X(glIsEnabled)       \
                        X(glLightModelf) X(glLightModelfv) X(glLightModeli) X(glLightf) X(glLightfv) X(glLineStipple)  \
                            X(glLineWidth) X(glListBase) X(glLoadIdentity) X(glLogicOp) X(glMap1f) X(glMapGrid1f)      \
                                X(glMaterialf) X(glMaterialfv) X(glMatrixMode) X(glNewList) X(glNormal3f)              \
                                    X(glNormalPointer) X(glOrtho) X(glPixelStorei) X(glPointSize) X(glPolygonMode)     \
                                        X(glPopMatrix) X(glPushMatrix) X(glRasterPos2i) X(glRasterPos3d)               \
                                            X(glReadBuffer) X(glReadPixels) X(glRotated) X(glScalef) X(glShadeModel)   \
                                                X(glTexCoord1f) X(glTexEnvf) X(glTexImage1D) X(glTexParameteri)        \
                                                    X(glTranslated) X(glVertex3d) X(glVertex3f) X(glVertexPointer)     \
                                                        X(glViewport)

struct GlModApi {
#define GLMOD_API_MEMBER(name) decltype(&::name) name;
    GLMOD_GL_FUNCTIONS(GLMOD_API_MEMBER)
#undef GLMOD_API_MEMBER
};

const GlModApi& GlMod_Api();
