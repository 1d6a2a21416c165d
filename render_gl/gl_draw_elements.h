// The OpenGL element drawers: every element of the model cache's face list in one colour each
// (flat pass filled, edge pass outlined, as the caller set the polygon mode), the faces of shells
// and solids, and the line work of line, point, rigid, list and contact elements.
#pragma once
#include <cstdint>
#include <vector>

struct ViewDrawState;
struct ElementRecord;

constexpr int32_t GL_CRITERIA_FAIL_LEVEL = 1002;

void Gl_DrawElementsFlat(ViewDrawState* ds, uint8_t edgePass);

// The flags of one call, shared by the pieces below.
struct GlFlatFlags {
    bool deformed, shrink, showOffsets, sectionMode, elementColors, lineWork, shading, criteria;
    float shrinkFactor;
    double deformScale;
    int32_t colorKey;  // palette index or level last issued, -1 none
};

// The edge pass of a face list (entries in drawing order, the transparent ones from opaque on) of
// linear shells without plate offsets: every face's outline as lines, in its colour when element
// colours are drawn; false, drawing nothing, for any other list.
bool Gl_DrawFaceOutlines(const ViewDrawState* ds, const std::vector<int32_t>& order, size_t opaque, GlFlatFlags* f);
// One face of a shell or solid row from its placed vertex slots (20 each); nothing for a face
// number the topology does not have.
void Gl_DrawElementFace(const ViewDrawState* ds, int32_t row, int32_t code, int32_t face, float* x, float* y, float* z);
// Whether a shell of this cached code is drawn with its thickness (a slab) in the view.
bool Gl_ShellDrawnAsSlab(const ViewDrawState* ds, int32_t code);
// Called with the slot of every face vertex just before it is sent (contour colours or texture
// coordinates); null removes it.
typedef void (*GlFaceVertexHook)(int32_t slot, void* context);
void Gl_SetFaceVertexHook(GlFaceVertexHook hook, void* context);
// One face vertex through the hook; a slab's top surface sends its slots from GL_SLAB_TOP_SLOT.
constexpr int32_t GL_SLAB_TOP_SLOT = 20;
void Gl_SendFaceVertex(int32_t slot, float x, float y, float z);
// The vertex slots of a row: node positions, deformed by scale when deformed is set.
void Gl_PlaceRowSlots(const int32_t* row, bool deformed, double scale, float* x, float* y, float* z);
// A line element as the prism of its cross section from ends[0..2] (end A) to ends[3..5] (end
// B); base is the point the orientation vector starts from. Always true.
bool Gl_DrawLineElementSection(const ViewDrawState* ds, const ElementRecord* e, const double ends[6],
                               const float base[3], uint8_t fillPass);
// A shell row as a slab between its bottom and top fibre surfaces (shell thickness table).
void Gl_DrawShellThickness(int32_t row, const float* x, const float* y, const float* z);
// Plate offset of a shell row: connectors in a colour pass, then the slots moved along the normal.
void Gl_OffsetShell(const ViewDrawState* ds, int32_t row, GlFlatFlags* f, float* x, float* y, float* z);
// The line work of one row (codes 0, 1, 9, 13, 15, 16).
void Gl_DrawLineWork(const ViewDrawState* ds, int32_t row, GlFlatFlags* f, float* x, float* y, float* z);
// Gives the row's own colour (palette colour with its pattern's alpha, or its criteria level).
void Gl_IssueRowColor(const ViewDrawState* ds, const int32_t* row, GlFlatFlags* f, bool compareKey);
