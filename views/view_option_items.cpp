// What each draw item shows in the View Options dialog: its check box, the entries of its label
// and colour-mode lists, its colour field and action button, and the view fields behind its two
// numeric fields with their checks.
#include "views/view_option_items.h"

#include <cstddef>

#include "core/records/view_record.h"

namespace {

// Describes, for each draw item number, which captions, lists and numeric fields the options
// dialog offers. View_OptionLayout fills a layout with common defaults and then lets the group
// functions try the item in turn until one accepts it. Each group changes just what differs from
// the defaults. Numeric fields are given as byte offsets into ViewRecord with a storage type and a
// check, so one generic dialog can read and write them without knowing the members.
constexpr double ITEM_BIG = 9.99e30;

// Appends the null pointer that ends each list, since the lists carry no count. The order of
// entries matters, because a choice is identified by its position: for item 80, nodal is 0 and
// elemental is 1, as ContourOptions records them. Inserting an entry in the middle would change
// the meaning of stored modes.
#define L(...)                                                                                                         \
    {                                                                                                                  \
        __VA_ARGS__, nullptr                                                                                           \
    }

const char* const kNoLabels[] = L("No Labels", "ID");
const char* const kEntityView[] = L("Entity Colors", "Use View Color");
const char* const kEntityViewLayer[] = L("Entity Colors", "Use View Color", "Use Layer Color");
// One list carries two choices here: the last two entries repeat the first two with the background
// erased.
const char* const kLabelBackground[] = L("Entity Colors", "Use View Color", "Entity, Erase Back", "View, Erase Back");
const char* const kPointLabels[] = L("No Labels", "ID", "Definition CSys", "Mesh Size", "Mesh Attributes");
const char* const kCurveLabels[] = L("No Labels", "ID", "Mesh Attributes");
const char* const kTextLabels[] = L("All Text", "Model Positioned", "View Positioned");
const char* const kNodeLabels[] = L("No Labels", "ID", "Definition CSys", "Output CSys");
// The first three entries match kEntityViewLayer, so positions 0 to 2 mean the same for nodes as
// for the other entities.
const char* const kNodeColors[] =
    L("Entity Colors", "Use View Color", "Use Layer Color", "Def CSys Color", "Output CSys Color");
const char* const kDofLabels[] = L("No Labels", "Degree of Freedom");
const char* const kElementLabels[] =
    L("No Labels", "ID", "Property", "Material", "Element Type", "ID, Prop, Matl", "Layer");
const char* const kElementColors[] =
    L("Entity Colors", "Use View Color", "Use Layer Color", "Property Colors", "Material Colors");
const char* const kNormalStyles[] = L("Right-Hand Rule", "Normal Vectors", "Backface Shading");
const char* const kElementShapes[] =
    L("Line/Plane Only", "Show Fiber Thickness", "Show Inertia Ratio", "Show Cross Section", "Show Stress Recovery");
const char* const kLoadLabels3[] = L("No Labels", "Load Value", "Load Phase");
const char* const kLoadLabels2[] = L("No Labels", "Load Value");
// Entry k + 3 is entry k drawn by components: 1 is the view color, 4 the view color with
// components.
const char* const kComponentColors[] = L("Entity Colors", "Use View Color", "Use Layer Color", "Entity, Components",
                                         "View, Components", "Layer, Components");
const char* const kEquationLabels[] = L("No Labels", "Degree of Freedom", "Coefficient", "DOF and Coefficient");
// Serves item 22 as a label list and item 77 as a mode list, so a change here shows in both.
const char* const kMidnodes[] = L("Use Midnodes", "Skip Midnodes");
const char* const kFreeEdgeColors[] = L("Entity Colors", "Use View Color", "View, Draw Model");
const char* const kMeshSizeShow[] = L("Symbols Only", "Size and Bias", "Symbols (all curves)", "Symbols and Count");
const char* const kBackfaces[] =
    L("Show All Faces", "Skip Solid Backfaces", "Skip Solid and +Plate", "Skip Solid and -Plate");
const char* const kHiddenOptions[] = L("Free Faces + All Others", "Free Faces Only", "Draw All Faces");
const char* const kCutEdges[] = L("Skip Cut Edges", "Show Cut Edges");
const char* const kContrasting[] = L("Entity Colors", "Use View Color", "Contrasting Colors");
const char* const kShadingModes[] = L("Shade Filled Areas", "Shade Lines", "Shade All");
const char* const kLights[] = L("Light at Viewer", "Position Light", "SpotLight at Viewer");
// Shared by the legends and by other items with a position; there is no entry for the centre of
// the view.
const char* const kPositions[] = L("Top Left", "Top Center", "Top Right", "Center Left", "Center Right", "Bottom Left",
                                   "Bottom Center", "Bottom Right");
const char* const kLegendStyles[] = L("IDs Only", "Titles");
const char* const kRulers[] = L("Show Rulers", "Skip Rulers");
const char* const kSymbolDots[] = L("Show Symbols", "Show Dots");
const char* const kDivisions[] = L("Entity Divisions", "View Divisions", "Show Mesh Size");
const char* const kArrows[] = L("Off", "Show Arrows");
const char* const kDeformScale[] = L("Automatic", "Auto - Group");
const char* const kGlobalXyz[] = L("Global X", "Global Y", "Global Z");
const char* const kVectorLabels[] = L("No Labels", "Output Value", "Top Percent");
const char* const kComponentModes[] = L("Total Vector", "Component Vectors");
// The position splits into parts: 4 and up are sine shapes, within each four the last two are half
// cycles, and odd positions are absolute. Position 6 is thus Sine - Half.
const char* const kAnimShapes[] = L("Linear - Full", "Linear - Full Abs", "Linear - Half", "Linear - Half Abs",
                                    "Sine - Full", "Sine - Full Abs", "Sine - Half", "Sine - Half Abs");
const char* const kAnimColors[] = L("Color Animation", "Monochrome Animation");
const char* const kContourLabels[] = L("No Labels", "ID", "Max Min");
// The minimum pair stands after the others, so the corner-skipping variant is two places on for
// average and maximum, but one place on for minimum.
const char* const kConversions[] =
    L("Average", "Maximum Value", "Average, Skip Corner", "Max, Skip Corner", "Minimum Value", "Min, Skip Corner");
const char* const kLevelModes[] = L("Automatic", "Auto - Group", "Max Min", "User Defined");
const char* const kPalettes[] = L("Standard Palette", "User Palette");
const char* const kContourView[] = L("Contour Colors", "Use View Color");
const char* const kLimitModes[] = L("No Limits", "Above Maximum", "Below Minimum", "Between", "Outside");
// The second five repeat the first five with RevB, so entry k + 5 is the reversed form of entry k.
const char* const kBeamDirections[] = L("Element Y", "Element Z", "Global X", "Global Y", "Global Z", "Element Y RevB",
                                        "Element Z RevB", "Global X RevB", "Global Y RevB", "Global Z RevB");
const char* const kPassLabels[] = L("No Labels", "Output Value");
const char* const kPassColors[] = L("Entity Colors", "Use View Color", "Contour Colors");
const char* const kPlotTypes[] = L("Rectilinear", "Semi-Log (Y-Axis)", "Log-Log", "Semi-Log (X-Axis)");
// Same first three choices as kLevelModes, without User Defined, because an axis has just the two
// limits.
const char* const kAxisRanges[] = L("Automatic", "Auto - Group", "Max Min");
const char* const kDataLabels[] = L("No Labels", "ID", "Output Value", "Max/Min ID", "Max/Min Value");
const char* const kCurveStyles[] = L("Points Only", "Lines", "Lines with Points");
const char* const kTraceLabels[] = L("No Labels", "Set ID", "Set Value");
const char* const kTraceLengths[] = L("Full Length", "Animate Growth");
const char* const kVectorStyles[] =
    L("Center, Dual Arrow", "Center, Single Arrow", "Center, No Arrow", "Dual Arrow", "Single Arrow", "No Arrow");
const char* const kIsoModes[] = L("Use Contours", "Single Isosurface");
const char* const kHatch[] = L("Hatch Surfaces", "Surfaces Only");
const char* const kVectorLengths[] = L("Uniform", "Scale by Magnitude");
const char* const kContourTypes[] = L("Nodal Contour", "Elemental Contour");
const char* const kRendered[] = L("Continuous", "Level Colors");

#undef L

// Offsets are stored in 16 bits, so a described member must start within the first 65536 bytes of
// ViewRecord.
constexpr uint16_t OFF(size_t o) { return static_cast<uint16_t>(o); }
// Gives the offset of a named member. The type passed along with it is not checked against the
// member by the compiler: a float member needs VIEW_FIELD_F32 and a double VIEW_FIELD_F64, or the
// dialog would read and write the wrong bytes.
#define F(name) OFF(offsetof(ViewRecord, name))

ViewOptionField RealIn(const char* caption, uint16_t offset, uint8_t type, double lo, double hi)
{
    return {caption, offset, type, VIEW_CHECK_REAL_RANGE, lo, hi};
}
// For values where any real number is meaningful, such as plot limits that may be negative. The
// two zeros merely fill the bound slots.
ViewOptionField AnyReal(const char* caption, uint16_t offset, uint8_t type)
{
    return {caption, offset, type, VIEW_CHECK_REAL_ANY, 0, 0};
}
// The bounds are passed as double, which holds these integers exactly. Callers keep the upper
// bound within the storage type, for example 32767 for a 16-bit signed member and 65535 for an
// unsigned one.
ViewOptionField IntIn(const char* caption, uint16_t offset, uint8_t type, double lo, double hi)
{
    return {caption, offset, type, VIEW_CHECK_INT_RANGE, lo, hi};
}

// Sets caption and entries together. Items that assign labelEntries alone keep the default caption
// from View_OptionLayout.
void Labels(ViewOptionLayout* l, const char* caption, const char* const* entries)
{
    l->labelCaption = caption;
    l->labelEntries = entries;
}
void Modes(ViewOptionLayout* l, const char* caption, const char* const* entries)
{
    l->modeCaption = caption;
    l->modeEntries = entries;
}

// Labels, geometry, nodes and elements, and the element symbols.
bool LayoutEntityItem(int32_t item, ViewOptionLayout* l)
{
    // The layout already holds the defaults, so a case names just its differences. Items 1 and 79,
    // for instance, keep the No Labels and ID list and gain the layer color.
    switch (item) {
    case 0:
        l->checkCaption = "Label Prefi&x";
        l->labelCaption = "&Label Font";
        // The list has no fixed entries here; fontList marks it as a list of fonts instead.
        l->labelEntries = nullptr;
        l->fontList = true;
        Modes(l, "Color/Background", kLabelBackground);
        break;
    case 1:
    case 79: Modes(l, "Color Mode", kEntityViewLayer); break;
    case 2:
        l->labelEntries = kPointLabels;
        Modes(l, "Color Mode", kEntityViewLayer);
        break;
    case 3:
    case 4:
    case 5:
    case 27:
        l->labelEntries = kCurveLabels;
        Modes(l, "Color Mode", kEntityViewLayer);
        break;
    case 6:
        Labels(l, "Visible Text", kTextLabels);
        Modes(l, "Color Mode", kEntityViewLayer);
        break;
    case 7:
        l->labelEntries = kNodeLabels;
        l->modeEntries = kNodeColors;
        break;
    case 9:
        l->labelEntries = kElementLabels;
        l->modeEntries = kElementColors;
        break;
    case 10:
        l->checkCaption = "Show Direction";
        Labels(l, "Normal Style", kNormalStyles);
        break;
    case 11:
        l->checkCaption = "Show Offsets";
        Labels(l, "Release Labels", kDofLabels);
        break;
    case 12:
        l->checkCaption = "Show Orientation";
        Labels(l, "Element Shape", kElementShapes);
        break;
    case 13:
        l->checkCaption = "Show Y Axis";
        // Only the caption is cleared, and labelEntries still points at the default list. Code
        // using the layout has to go by the caption to know that the list is absent.
        l->labelCaption = nullptr;
        break;
    // Returning false leaves the layout untouched, so the next group can try the item on the same
    // defaults.
    default: return false;
    }
    return true;
}

// Constraints, loads and their vectors, and constraint equations.
bool LayoutLoadItem(int32_t item, ViewOptionLayout* l)
{
    const uint8_t R4 = VIEW_FIELD_F32;
    switch (item) {
    case 8:
    case 20:
        l->labelEntries = kDofLabels;
        l->modeEntries = kEntityViewLayer;
        break;
    // Items 14, 15, 18, 19 and 72 are the ones with a component choice; the other loads below
    // offer plain color modes.
    case 14:
    case 15:
    case 18:
    case 19:
    case 72:
        l->labelEntries = kLoadLabels3;
        Modes(l, "Color/Component Mode", kComponentColors);
        break;
    case 16:
    case 66:
    case 67:
    case 68:
    case 69:
    case 73:
        l->labelEntries = kLoadLabels2;
        l->modeEntries = kEntityViewLayer;
        break;
    case 17:
    case 71:
        l->labelEntries = kLoadLabels3;
        l->modeEntries = kEntityViewLayer;
        break;
    case 21:
        l->labelEntries = kEquationLabels;
        l->modeEntries = kEntityViewLayer;
        break;
    case 78:
        l->checkCaption = nullptr;
        Labels(l, "Vector Length", kVectorLengths);
        l->modeCaption = l->colorCaption = nullptr;
        // Item 37 edits the same member under the same caption. Both ranges have to stay equal, or
        // a length accepted in one place would be refused in the other.
        l->fields[0] = RealIn("Load Len", F(load_vector_length), R4, 0.01, 1000);
        l->fields[1] = RealIn("Min Scale", F(load_vector_min_scale), R4, 0, 100);
        break;
    default: return false;
    }
    return true;
}

// Display styles (free edges, shrink, fill, shading, perspective, stereo), legends, axes,
// symbols, aspect, curve and surface drawing.
bool LayoutDisplayItem(int32_t item, ViewOptionLayout* l)
{
    const uint8_t R4 = VIEW_FIELD_F32, R8 = VIEW_FIELD_F64;
    switch (item) {
    case 22:
        l->checkCaption = "All Elements";
        Labels(l, "Parabolic Edge/Face", kMidnodes);
        Modes(l, "Free Edge / Backface", kFreeEdgeColors);
        break;
    case 23:
        l->checkCaption = "Option On";
        // With these three captions cleared, the item is left with its check box and one number.
        l->labelCaption = l->modeCaption = l->colorCaption = nullptr;
        l->fields[0] = RealIn("Shrink To %", F(shrink_percent), R4, 0, 100);
        break;
    case 24: Labels(l, "Show As", kMeshSizeShow); break;
    case 25:
        l->checkCaption = "Fill On";
        Labels(l, "Backfaces", kBackfaces);
        Modes(l, "Hidden Line Options", kHiddenOptions);
        l->colorCaption = nullptr;
        break;
    case 26:
        Labels(l, "Section Cut Edges", kCutEdges);
        l->modeEntries = kContrasting;
        break;
    case 28:
        l->checkCaption = "Option On";
        Labels(l, "Shading Mode", kShadingModes);
        // The mode slot of this item does not choose a color: its position selects the kind of
        // light, and the color field below holds the light's color.
        Modes(l, "Color Mode", kLights);
        l->colorCaption = "Light Color";
        l->button = "Light...";
        l->fields[0] = RealIn("% Ambient", F(ambient_percent), R4, 0, 100);
        // ITEM_BIG is large enough to act as no upper limit, so in practice the check only keeps
        // the distance from going negative.
        l->fields[1] = RealIn("Distance", F(light_distance), R4, 0, ITEM_BIG);
        break;
    case 29:
        l->checkCaption = "Option On";
        l->labelCaption = l->modeCaption = nullptr;
        // The stereo colors are split over two items: the left one is the color of item 29, the
        // right one the color of item 30.
        l->colorCaption = "Left Stereo Color";
        l->fields[0] = RealIn("Distance", F(perspective_distance), R4, 0, ITEM_BIG);
        break;
    case 30:
        l->checkCaption = "Option On";
        l->labelCaption = l->modeCaption = nullptr;
        l->colorCaption = "Right Stereo Color";
        // Unlike the distance of item 29, the separation takes either sign.
        l->fields[0] = AnyReal("Eye Separation", F(stereo_separation), R4);
        break;
    case 31:
    case 40:
    case 53:
        Labels(l, "Position", kPositions);
        Modes(l, "Legend Style", kLegendStyles);
        // Item 53 shares the position and style lists but has no color of its own, so the default
        // color caption is removed for it alone.
        if (item == 53) l->colorCaption = nullptr;
        break;
    case 32:
        l->labelCaption = l->modeCaption = nullptr;
        l->button = "Position...";
        break;
    case 33:
    case 35:
    case 36: l->labelCaption = l->modeCaption = nullptr; break;
    case 34:
        Labels(l, "Rulers", kRulers);
        l->modeCaption = nullptr;
        break;
    case 37:
        l->checkCaption = nullptr;
        l->labelCaption = "&Symbol Size";
        l->labelEntries = nullptr;
        // As with the font list of item 0, the entries stay null and a flag names the kind of
        // list.
        l->symbolList = true;
        Modes(l, "Nodes and Points", kSymbolDots);
        l->colorCaption = "Preview Color";
        l->fields[0] = RealIn("Load Len", F(load_vector_length), R4, 0.01, 1000);
        l->fields[1] = RealIn("Other Vec", F(other_vector_length), R4, 0.01, 1000);
        break;
    case 38:
        l->checkCaption = "Auto Aspect";
        l->labelCaption = l->modeCaption = l->colorCaption = nullptr;
        // The aspect ratio is described as a double, unlike the other numbers of this group, which
        // are mostly floats. The lower bound keeps it above zero.
        l->fields[0] = RealIn("Aspect Ratio", F(aspect_ratio), R8, 0.01, 100);
        break;
    case 39:
        l->checkCaption = "Curved Beams";
        Labels(l, "Surface Divisions", kDivisions);
        Modes(l, "Parametric Directions", kArrows);
        l->colorCaption = nullptr;
        // The smallest accepted error is just above zero, so zero itself is refused.
        l->fields[0] = RealIn("Max % Error", F(curve_error), R4, 1e-8, 30);
        // Stored in one byte. The range stops at 254, so neither 0 nor 255 can be entered.
        l->fields[1] = IntIn("Divisions", F(surface_divisions), VIEW_FIELD_U8, 1, 254);
        break;
    case 77:
        l->checkCaption = "Curve Transparency";
        Labels(l, "Surface Hatch", kHatch);
        Modes(l, "Parabolic Edge/Face", kMidnodes);
        l->colorCaption = nullptr;
        l->fields[0] = RealIn("Curve Offset", F(curve_offset), R4, 0, 200);
        break;
    default: return false;
    }
    return true;
}

// Post-processing: deformation, vectors, animation, contours and their legend, criteria, beam
// diagrams, traces, isosurfaces and rendered contours.
bool LayoutPostItem(int32_t item, ViewOptionLayout* l)
{
    const uint8_t R4 = VIEW_FIELD_F32, R8 = VIEW_FIELD_F64;
    switch (item) {
    case 41:
        l->checkCaption = "% of Model (Actual)";
        Labels(l, "Deformed Scale", kDeformScale);
        Modes(l, "Default Direction", kGlobalXyz);
        l->colorCaption = nullptr;
        // The percentage and the actual scale have separate members and both are offered, whatever
        // the state of the check box.
        l->fields[0] = RealIn("Scale %", F(deform_relative_percent), R4, 0, 100);
        l->fields[1] = RealIn("Scale Act", F(deform_absolute_scale), R4, 0, ITEM_BIG);
        break;
    case 42:
        l->checkCaption = "Arrowheads";
        l->labelEntries = kVectorLabels;
        Modes(l, "Component Mode", kComponentModes);
        l->fields[0] = RealIn("Top Percent", F(vector_label_top_percent), R4, 0, 100);
        break;
    case 43:
        l->checkCaption = "Single Step";
        Labels(l, "Shape", kAnimShapes);
        l->modeEntries = kAnimColors;
        l->colorCaption = "Monochrome Color";
        // An animation needs at least two frames; the upper bound is the largest value the
        // unsigned 16-bit member can hold.
        l->fields[0] = IntIn("Frames", F(anim_frames), VIEW_FIELD_U16, 2, 65535);
        l->fields[1] = IntIn("Delay", F(anim_delay), VIEW_FIELD_U16, 1, 65535);
        break;
    case 44:
        l->checkCaption = nullptr;
        // With check box and label list gone, the item keeps the default color mode and color.
        l->labelCaption = nullptr;
        break;
    case 45: l->labelCaption = nullptr; break;
    case 46:
        l->checkCaption = "Filled (or Line)";
        l->labelEntries = kContourLabels;
        Modes(l, "Data Conversion", kConversions);
        l->colorCaption = nullptr;
        // At least 1 here, whereas the legend's frequency in item 48 also accepts 0.
        l->fields[0] = IntIn("Label Freq", F(contour_label_freq), VIEW_FIELD_I16, 1, 32767);
        l->fields[1] = IntIn("Digits", F(contour_digits), VIEW_FIELD_I32, 0, 20);
        break;
    case 47:
        l->checkCaption = "Animate";
        Labels(l, "Level Mode", kLevelModes);
        Modes(l, "Contour Palette", kPalettes);
        l->colorCaption = "# of Levels";
        // The color slot is reused for a plain number: with the palette switched off, it takes the
        // count of levels, limited to 2 to 256 instead of the default color range.
        l->colorPalette = false;
        l->colorMin = 2;
        l->colorMax = 256;
        l->button = "Set Levels...";
        // The level array runs from the maximum in entry 0 to the minimum in entry 11, so the
        // Minimum field lies 11 * 8 = 88 bytes past the Maximum field. View_PlaceContourLevels
        // keeps to the same arrangement and leaves both ends alone.
        l->fields[0] = AnyReal("Minimum", OFF(offsetof(ViewRecord, contour_level_values) + 11 * sizeof(double)), R8);
        l->fields[1] = AnyReal("Maximum", F(contour_level_values), R8);
        // Marks the two numbers as a pair with a required order. Items that set it put Minimum in
        // slot 0 and Maximum in slot 1, and a new pair must do the same.
        l->ordered = true;
        break;
    case 48:
        Labels(l, "Position", kPositions);
        Modes(l, "Label Color", kContourView);
        l->fields[0] = IntIn("Label Freq", F(legend_label_freq), VIEW_FIELD_I16, 0, 32767);
        l->fields[1] = IntIn("Digits", F(legend_digits), VIEW_FIELD_I32, 0, 20);
        break;
    case 49:
        l->checkCaption = "Abs Value";
        Labels(l, "Limits Mode", kLimitModes);
        // Despite its caption, this list offers element and global directions for beam diagrams,
        // while the limits mode above it decides how Minimum and Maximum are used.
        Modes(l, "Default Direction", kBeamDirections);
        l->colorCaption = "Beam Diagram Color";
        l->fields[0] = AnyReal("Minimum", F(criteria_min), R8);
        l->fields[1] = AnyReal("Maximum", F(criteria_max), R8);
        l->ordered = true;
        break;
    case 50:
    case 51:
        l->labelEntries = kPassLabels;
        l->modeEntries = kPassColors;
        break;
    case 52:
        Labels(l, "Position", kPositions);
        l->modeCaption = nullptr;
        l->button = "Titles...";
        break;
    case 74:
        l->checkCaption = "Trace Locations";
        l->labelEntries = kTraceLabels;
        Modes(l, "Trace Length", kTraceLengths);
        break;
    case 75:
        l->checkCaption = "Adjust Length";
        Labels(l, "Vector Style", kVectorStyles);
        l->modeEntries = kContourView;
        break;
    case 76:
        l->checkCaption = "Contour Deformed";
        Labels(l, "Level Mode", kIsoModes);
        Modes(l, "Dynamic Color Mode", kContourView);
        l->colorCaption = "IsoSurface Color";
        l->fields[0] = AnyReal("IsoSurface At", F(isosurface_value), R8);
        break;
    case 80:
        l->checkCaption = "Double-Sided";
        // These controls show the same settings that ContourOptions carries: the check box is
        // doubleSided, the label list contourType and the mode list renderedContours.
        Labels(l, "Contour Type", kContourTypes);
        Modes(l, "Rendered Contours", kRendered);
        l->colorCaption = nullptr;
        l->button = "Contour Options...";
        break;
    default: return false;
    }
    return true;
}

// XY plots: the plot and its axes, and the curves.
bool LayoutXyPlotItem(int32_t item, ViewOptionLayout* l)
{
    const uint8_t R4 = VIEW_FIELD_F32, R8 = VIEW_FIELD_F64;
    switch (item) {
    case 54:
        l->checkCaption = nullptr;
        Labels(l, "Plot Type", kPlotTypes);
        l->modeCaption = nullptr;
        l->colorCaption = "Axes Color";
        l->fields[0] = IntIn("X Tics", F(xy_x_tics), VIEW_FIELD_I16, 0, 32767);
        l->fields[1] = IntIn("Y Tics", F(xy_y_tics), VIEW_FIELD_I16, 0, 32767);
        break;
    case 55:
    case 56:
        l->checkCaption = "Grid";
        Labels(l, "Axis Range", kAxisRanges);
        l->modeCaption = nullptr;
        l->colorCaption = "Grid Color";
        // Both axes share one layout; the item number selects the members, 55 for X and 56 for Y.
        // Each axis keeps its own limits.
        l->fields[0] = AnyReal("Minimum", item == 55 ? F(xy_x_min) : F(xy_y_min), R8);
        l->fields[1] = AnyReal("Maximum", item == 55 ? F(xy_x_max) : F(xy_y_max), R8);
        l->ordered = true;
        break;
    case 57:
    case 58:
    case 59:
    case 60:
    case 61:
    case 62:
    case 63:
    case 64:
    case 65:
        Labels(l, "Data Labels", kDataLabels);
        Modes(l, "Curve Style", kCurveStyles);
        l->colorCaption = "Curve Color";
        // Each of the nine curve items has its own factor in one float array. Item 59 is index 2,
        // so its offset is 2 * 4 = 8 bytes past the start. Items 57 to 65 must stay consecutive,
        // and the array must hold at least nine entries.
        l->fields[0] = AnyReal("Scale", OFF(offsetof(ViewRecord, xy_curve_factor) + (item - 57) * sizeof(float)), R4);
        break;
    default: return false;
    }
    return true;
}

}  // namespace

// Returns false, without touching the layout, for a number outside 0 to 85 and for 70. Otherwise
// the layout is completely rewritten, so a caller can reuse one structure for several items.
bool View_OptionLayout(int32_t item, ViewOptionLayout* l)
{
    if (item < 0 || item > 85 || item == 70) return false;
    *l = ViewOptionLayout{};
    // These defaults must be set before the groups run, because their cases override single
    // members and rely on the rest. They describe a plain entity: a check box, ID labels, entity
    // or view color, and a color field.
    l->checkCaption = "&Draw Entity";
    l->labelCaption = "&Label Mode";
    l->labelEntries = kNoLabels;
    l->modeCaption = "Color Mode";
    l->modeEntries = kEntityView;
    l->colorCaption = "View &Color";
    l->colorPalette = true;
    l->colorMin = 0;
    l->colorMax = 30588;
    // Each group lays out its own items; an item of none keeps the defaults.
    if (!LayoutEntityItem(item, l) && !LayoutLoadItem(item, l) && !LayoutDisplayItem(item, l) &&
        !LayoutPostItem(item, l))
        LayoutXyPlotItem(item, l);
    // The result of the last group is not needed: items 81 to 85 belong to no group and are still
    // valid with the defaults.
    return true;
}
#undef F
