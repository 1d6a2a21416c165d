// The load and constraint symbols of an OpenGL view: the passes that compile the load, geometry
// load and constraint display lists of a window, the drawers of vector arrows, scalar glyphs and
// distributed loads, and the conventions they share (size unit, colour by the option's colour
// mode, the black outline pass, deformed positions, layer filter). No state of its own.
#pragma once
#include <cstdint>

struct ViewDrawState;
struct LoadRecord;
struct ElementRecord;

// Compile the slot's load, geometry load and constraint lists of the view's window.
void Gl_DrawLoadSymbols(ViewDrawState* ds);
void Gl_DrawGeomLoadSymbols(ViewDrawState* ds);
void Gl_DrawConstraintSymbols(ViewDrawState* ds);

// One vector, pressure or thermal face load: a shaft and a head whose shape tells the kind. For
// vector kinds a is the point (b unused; the record's vector may be rescaled); for pressures a is
// the direction and b the point; for heat flux, convection and radiation a is the point and b the
// direction.
void Gl_DrawLoadArrow(const ViewDrawState* ds, const double a[3], LoadRecord* load, const double b[3]);
// One scalar load glyph centred on the point (only kind, layer and colour are read).
void Gl_DrawLoadGlyph(const ViewDrawState* ds, double x, double y, double z, const LoadRecord& load);
// A distributed load on a line element: four arrows from end A to end B and the line of their tails.
void Gl_DrawDistributedLoad(const ViewDrawState* ds, const ElementRecord& element, const LoadRecord& load);

// The face form of a convection load with its own direction: an arrow across the face from its
// first edge toward the opposite one, centred on the face centre.
void Gl_DrawElementFaceLoad(const ViewDrawState* ds, const ElementRecord& element, const double center[3],
                            const LoadRecord& load);

// ---- shared conventions
// Diagonal of the view-plane window in model units.
double Gl_SymViewDiagonal(const ViewDrawState* ds);
// Device pixels per symbol unit (at least 1).
double Gl_SymDeviceScale(const ViewDrawState* ds);
// The view's Symbol Size in percent (100 when unset).
double Gl_SymSize(const ViewDrawState* ds);
// Sets the colour of a symbol of view option n by the option's colour mode: the record's own
// word, the option's view colour, or the colour of the record's layer.
void Gl_SymColor(const ViewDrawState* ds, int32_t option, uint16_t own, int32_t layer);
// Symbols are drawn at deformed node positions (Deform; Animate without Undeformed Animation).
bool Gl_SymDeformed(const ViewDrawState* ds);
// Node position, deformed when the symbols are; false when the node does not read.
bool Gl_SymNodePosition(const ViewDrawState* ds, int32_t nodeId, bool deformed, double p[3]);
// The display list of the kind in the window slot that shows the view; 0 when none shows it.
int32_t Gl_SymSlotList(const ViewDrawState* ds, int32_t kind);
// Whether a record of the layer shows in the view.
bool Gl_SymLayerShown(const ViewDrawState* ds, int32_t layer);
// The black outline of filled primitives: polygon mode line, the projection shifted toward the
// viewer by the slot's depth offset / 250; draw() emits the primitives again.
void Gl_SymOutline(const ViewDrawState* ds, void (*draw)(const void*), const void* arg);
// A filled three-sided head with its black outline: the tip at tip, the base 0.2 along `along`
// from it, its corners 0.8 size off the axis. Nothing for a zero `along`.
void Gl_SymPyramidHead(const ViewDrawState* ds, const double tip[3], const double along[3], double size);

// Primitive kinds the symbols use beside those of gl_consts.h.
enum : uint32_t { GL_SYM_TRIANGLE_STRIP = 0x0005, GL_SYM_TRIANGLE_FAN = 0x0006, GL_SYM_QUAD_STRIP = 0x0008 };

// The stored symbol places of a surface (made first when missing); at most `room` of them.
int32_t Gl_SymSurfacePoints(const ViewDrawState* ds, int32_t surfaceId, double (*points)[3], int32_t room);
constexpr int32_t GL_SYM_SURFACE_ROOM = 100;  // a 9 x 9 grid of places and its border
