// The vertices of one cached element (shrunk toward its centroid, optionally deformed) by its
// cached topology code, and the shell thickness table: the top and bottom offsets of every shell
// row at each of its nodes, so shells can be drawn as plates of their real thickness.
#pragma once
#include <cstdint>

struct ViewDrawState;

constexpr int32_t GL_TOPOLOGY_OUTPUTS = 20;  // output positions Gl_ElementTopology may fill

// S (row cells taken), E (extra-row cells taken, to positions 10..) and K (cells of the centroid)
// of a cached code; zeros for codes without vertices.
struct GlVertexLayout {
    int32_t rowCells, extraCells, centroidCells;
};
GlVertexLayout Gl_VertexLayout(int32_t code);

// Fills the positions the row's code has (see GlVertexLayout); the others stay untouched.
// shrink 1 leaves the element as it is; deformed adds the scaled deformation of the deformation
// tables (render_gl/gl_deform.h).
void Gl_ElementTopology(const ViewDrawState* ds, int32_t row, float* x, float* y, float* z, float shrink,
                        uint8_t deformed);

void Gl_BuildShellThickness(const ViewDrawState* ds);
void Gl_FreeShellThickness(const ViewDrawState* ds);
// Top and bottom offsets of the element of a row, in node-slot order; zeros when the element or
// its property cannot be read or has no thickness.
void Gl_ShellFibreOffsets(int32_t row, double top[8], double bottom[8]);
