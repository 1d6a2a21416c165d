// The figures that stand for loads and temperatures: arrows for vector loads, pressures, heat
// flux, convection and radiation, a crossed square for heat generation, a triangle for
// temperatures and window glyphs for fluid conditions. Each takes its colour and label from the
// view's settings of its load item and its length from the symbol length and the load's magnitude.
#pragma once
#include <cstdint>

struct ViewDrawState;
struct LoadRecord;
struct ElementRecord;
struct TemperatureRecord;

// The phase of a periodic load is its fifth value.
constexpr int32_t SYM_LOAD_PHASE_VALUE = 4;

// Draw items of the loads (places in the view's item table).
enum : int32_t {
    SYM_ITEM_LABELS = 0,
    SYM_ITEM_SHRINK = 23,
    SYM_ITEM_FORCE = 14,
    SYM_ITEM_MOMENT = 15,
    SYM_ITEM_THERMAL = 16,
    SYM_ITEM_PRESSURE = 17,
    SYM_ITEM_ACCELERATION = 18,
    SYM_ITEM_ENFORCED = 19,
    SYM_ITEM_HEAT_GENERATION = 66,
    SYM_ITEM_HEAT_FLUX = 67,
    SYM_ITEM_CONVECTION = 68,
    SYM_ITEM_RADIATION = 69,
    SYM_ITEM_DISTRIBUTED = 71,
    SYM_ITEM_VELOCITY = 72,
    SYM_ITEM_NONLINEAR = 73,
    SYM_ITEM_FLUID_TRACKING = 81,
    SYM_ITEM_UNKNOWN = 82,
    SYM_ITEM_SLIP_WALL = 83,
    SYM_ITEM_FAN_CURVE = 84,
    SYM_ITEM_PERIODIC = 85,
};

// The colour word of a load figure by the item's Color Mode (1 view colour, 2 layer colour,
// else the load's own; 3 to 5 choose like 0 to 2).
uint16_t Sym_LoadColorWord(const ViewDrawState* ds, int32_t item, uint16_t own, int32_t layer);

void Sym_DrawVectorLoad(ViewDrawState* ds, const double point[3], const LoadRecord& load);
void Sym_DrawHeatGeneration(ViewDrawState* ds, const double point[3], const LoadRecord& load);
void Sym_DrawHeatFlux(ViewDrawState* ds, const double point[3], const double direction[3], const LoadRecord& load);
void Sym_DrawConvection(ViewDrawState* ds, const double point[3], const double direction[3], const LoadRecord& load);
void Sym_DrawRadiation(ViewDrawState* ds, const double point[3], const double direction[3], const LoadRecord& load);
void Sym_DrawPressure(ViewDrawState* ds, const double point[3], const double direction[3], const LoadRecord& load);
// Pressures with one value per face corner: an arrow at each corner moved towards the centre.
void Sym_DrawCornerPressures(ViewDrawState* ds, const double center[3], const double normal[3],
                             const double (*corners)[3], int32_t count, const LoadRecord& load);
// Thermal and pressure loads on line elements and curves: the head figure at the point, pointing
// down the screen.
void Sym_DrawLineThermalLoad(ViewDrawState* ds, const double point[3], const LoadRecord& load);
// Distributed load along a line element: arrows at both ends and between them; the two arrow
// ends (view-plane) come back for the labels. False when an end node does not read or project.
bool Sym_DrawDistributedLoad(ViewDrawState* ds, const ElementRecord& element, const LoadRecord& load, double endA[3],
                             double endB[3]);
// Fluid boundary conditions: the glyph (0-9) of a fluid kind on a node, point, curve or surface
// and the item that governs it; -1 for other kinds.
int32_t Sym_FluidGlyph(int32_t kind);
int32_t Sym_FluidItem(int32_t kind);
// The window glyph of a fluid condition at the point, in the colours of the given item (the
// callers test whether it is drawn).
void Sym_DrawFluidLoad(ViewDrawState* ds, int32_t item, const double point[3], const LoadRecord& load);
// Convection in face form: an arrow across a planar or solid element's face from its first edge
// towards the opposite one, or a hooked line beside a line element.
void Sym_DrawElementFaceLoad(ViewDrawState* ds, const ElementRecord& element, const double center[3],
                             const LoadRecord& load);
void Sym_DrawTemperature(ViewDrawState* ds, const double point[3], const TemperatureRecord& temperature);
