// Kind names and kind lists of the load dialog.
#include "loads/loads/load_kinds.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/entity_types.h"
#include "core/msg/message_strings.h"
#include "core/records/load_record.h"
#include "loads/loads/load_entry_state.h"
#include "loads/loads/load_rules.h"
#include "loads/loads_hooks.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Two jobs share the tables here: naming a load kind, and listing the kinds that the dialog offers
// for an entity type. Names come from KIND_NAMES, with Twin mapping a geometry kind to its node or
// element kind when it has no row there. The offered kinds come from fifteen ordered tables,
// chosen by ListOf and walked by Load_KindListEntry, which drops what the load block excludes.
// Load_FillKindList writes each entry as a line of text with the code after a tab, and
// Load_SelectedKind parses that code back, so the two must agree on the line format.
struct KindName {
    int32_t kind;
    int32_t msg;
};

// Names of node and element kinds, and of the geometry kinds that have names of their own.
constexpr KindName KIND_NAMES[] = {
    {LOAD_FORCE, 20397},
    {LOAD_MOMENT, 21928},
    {LOAD_DISPLACEMENT, 20398},
    {LOAD_ROTATION, 21929},
    {LOAD_VELOCITY, 21617},
    {LOAD_ROT_VELOCITY, 21931},
    {LOAD_ACCELERATION, 20399},
    {LOAD_ROT_ACCELERATION, 21930},
    {LOAD_NODAL_TEMPERATURE, 20400},
    {LOAD_NODAL_HEAT_FLUX, 21275},
    {LOAD_NODAL_HEAT_GEN, 21273},
    {LOAD_NONLINEAR_FORCE, 21643},
    {LOAD_FLUID_STATIC_PRESSURE, 22694},
    {LOAD_FLUID_TOTAL_PRESSURE, 22695},
    {LOAD_FLUID_SCALAR, 22696},
    {LOAD_FLUID_STEAM_QUALITY, 22697},
    {LOAD_FLUID_HUMIDITY, 22698},
    {LOAD_FLUID_HEIGHT, 22699},
    {LOAD_FLUID_UNKNOWN, 22700},
    {LOAD_FLUID_SLIP_WALL, 22701},
    {LOAD_FLUID_FAN_CURVE, 22702},
    {LOAD_FLUID_PERIODIC, 22703},
    {LOAD_DISTRIBUTED, 21447},
    {LOAD_PRESSURE, 20401},
    {LOAD_ELEM_TEMPERATURE, 20402},
    {LOAD_ELEM_HEAT_FLUX, 21279},
    {LOAD_CONVECTION, 21281},
    {LOAD_RADIATION, 21283},
    {LOAD_ELEM_HEAT_GEN, 21277},
    {LOAD_CURVE_FORCE_PER_LENGTH, 21932},
    {LOAD_CURVE_FORCE_PER_NODE, 21933},
    {LOAD_CURVE_MOMENT_PER_LENGTH, 21934},
    {LOAD_CURVE_MOMENT_PER_NODE, 21935},
    {LOAD_CURVE_HEAT_FLUX_PER_LENGTH, 21936},
    {LOAD_CURVE_HEAT_FLUX_PER_NODE, 21937},
    {LOAD_SURFACE_FORCE_PER_AREA, 21938},
    {LOAD_SURFACE_FORCE_PER_NODE, 21933},
    {LOAD_SURFACE_MOMENT_PER_AREA, 21939},
    {LOAD_SURFACE_MOMENT_PER_NODE, 21935},
    {LOAD_SURFACE_HEAT_FLUX_PER_AREA, 21940},
    {LOAD_SURFACE_HEAT_FLUX_PER_NODE, 21937},
};

// The node or element twin of a kind on geometry (itself for node and element kinds), 0 for none.
int32_t Twin(int32_t k)
{
    // Node and element kinds leave here unchanged, so the tests below only deal with kinds on
    // geometry.
    if ((k >= LOAD_NODE_FIRST && k <= LOAD_NODE_LAST) || (k >= LOAD_ELEMENT_FIRST && k <= LOAD_ELEMENT_LAST)) return k;
    // Point kinds run parallel to the node kinds, so the offset carries over: the kind three above
    // LOAD_POINT_FORCE becomes LOAD_FORCE + 3. A code added to one run without the other would
    // shift the twins after it.
    if (k >= LOAD_POINT_FORCE && k <= LOAD_POINT_HEAT_GEN) return k - LOAD_POINT_FORCE + LOAD_FORCE;
    if (k >= LOAD_POINT_FLUID_FIRST && k <= LOAD_POINT_FLUID_LAST) return k - LOAD_POINT_FLUID_FIRST + LOAD_FLUID_FIRST;
    // surface kinds mirror the curve kinds
    if (k >= LOAD_SURFACE_FIRST && k <= LOAD_SURFACE_LAST) k -= LOAD_SURFACE_FIRST - LOAD_CURVE_FIRST;
    // Surface kinds have been moved into the curve range by now, so whatever is still outside it
    // has no twin.
    if (k < LOAD_CURVE_FIRST || k > LOAD_CURVE_LAST) return 0;
    // Curve force comes in several variants, and the whole run collapses to one node kind. The
    // offset is lost here, so Twin cannot be inverted.
    if (k >= LOAD_CURVE_FORCE && k <= LOAD_CURVE_FORCE_PER_NODE) return LOAD_FORCE;
    if (k >= LOAD_CURVE_MOMENT && k <= LOAD_CURVE_MOMENT_PER_NODE) return LOAD_MOMENT;
    // From displacement to temperature the curve codes keep the node order, so the offset is added
    // instead of testing each kind.
    if (k >= LOAD_CURVE_DISPLACEMENT && k <= LOAD_CURVE_TEMPERATURE)
        return k - LOAD_CURVE_DISPLACEMENT + LOAD_DISPLACEMENT;
    // As with force and moment, all heat flux variants share one node kind. The twin is the nodal
    // flux; the element flux on curves is handled by the pressure run below.
    if (k >= LOAD_CURVE_HEAT_FLUX && k <= LOAD_CURVE_HEAT_FLUX_PER_NODE) return LOAD_NODAL_HEAT_FLUX;
    if (k == LOAD_CURVE_HEAT_GEN) return LOAD_NODAL_HEAT_GEN;
    // These curve kinds act on elements, so the twin is an element kind counted from
    // LOAD_PRESSURE.
    if (k >= LOAD_CURVE_PRESSURE && k <= LOAD_CURVE_ELEM_HEAT_GEN) return k - LOAD_CURVE_PRESSURE + LOAD_PRESSURE;
    // Reached by whatever the tests above let through, which is taken as a fluid kind. A new curve
    // kind needs its own test above, or it would come out as an offset into the fluid codes.
    return k - LOAD_CURVE_FLUID_FIRST + LOAD_FLUID_FIRST;
}

// Short names of the kind list.
enum : int32_t {
    STR_SEPARATOR = 21914,
    // The values below count up from 26700 and have to match the string numbers:
    // STR_KIND_TEMPERATURE is 26708 and STR_DISTRIBUTED_LOAD is 26726. Add new names at the end,
    // since one inserted in the middle renumbers all that follow.
    STR_FORCE = 26700,
    STR_MOMENT,
    STR_DISPLACEMENT,
    STR_ENF_ROTATION,
    STR_VELOCITY,
    STR_ROT_VELOCITY,
    STR_ACCELERATION,
    STR_ROT_ACCELERATION,
    STR_KIND_TEMPERATURE,
    STR_HEAT_FLUX,
    STR_HEAT_GENERATION,
    STR_FORCE_PER_LENGTH,
    STR_FORCE_PER_NODE,
    STR_MOMENT_PER_LENGTH,
    STR_MOMENT_PER_NODE,
    STR_KIND_PRESSURE,
    STR_ELEM_TEMPERATURE,
    STR_HEAT_FLUX_PER_LENGTH,
    STR_HEAT_FLUX_PER_NODE,
    STR_ELEM_HEAT_FLUX,
    STR_CONVECTION,
    STR_RADIATION,
    STR_ELEM_HEAT_GENERATION,
    STR_FORCE_PER_AREA,
    STR_MOMENT_PER_AREA,
    STR_HEAT_FLUX_PER_AREA,
    STR_DISTRIBUTED_LOAD,
};

// A separator is an ordinary entry with code 999. It takes up a position, is returned by
// Load_KindListEntry like a kind, and can be the selected line, so callers must compare with
// LOAD_KIND_SEPARATOR.
constexpr KindName SEP = {LOAD_KIND_SEPARATOR, STR_SEPARATOR};

// Ten entries for consecutive codes starting at b, with the same titles whichever entity type they
// are for. The codes must stay contiguous and in this order; b is pasted as it stands, so pass a
// single constant.
#define FLUID(b)                                                                                                       \
    {b, 22694}, {b + 1, 22695}, {b + 2, 22696}, {b + 3, 22697}, {b + 4, 22698}, {b + 5, 22699}, {b + 6, 22700},        \
        {b + 7, 22701}, {b + 8, 22702},                                                                                \
    {                                                                                                                  \
        b + 9, 22703                                                                                                   \
    }
// Six entries for consecutive codes from b, each translation followed by its rotation:
// displacement at b, velocity at b + 2, acceleration at b + 4.
#define MOTION(b)                                                                                                      \
    {b, STR_DISPLACEMENT}, {b + 1, STR_ENF_ROTATION}, {b + 2, STR_VELOCITY}, {b + 3, STR_ROT_VELOCITY},                \
        {b + 4, STR_ACCELERATION},                                                                                     \
    {                                                                                                                  \
        b + 5, STR_ROT_ACCELERATION                                                                                    \
    }

// Array order is display order, and an index into the array is the position Load_KindListEntry
// takes. LOAD_NONLINEAR_FORCE has a name in KIND_NAMES but stands in none of the lists.
constexpr KindName ALL_NODES[] = {{LOAD_FORCE, STR_FORCE},
                                  {LOAD_MOMENT, STR_MOMENT},
                                  MOTION(LOAD_DISPLACEMENT),
                                  SEP,
                                  {LOAD_NODAL_TEMPERATURE, STR_KIND_TEMPERATURE},
                                  SEP,
                                  {LOAD_NODAL_HEAT_FLUX, STR_HEAT_FLUX},
                                  {LOAD_NODAL_HEAT_GEN, STR_HEAT_GENERATION},
                                  SEP,
                                  FLUID(LOAD_FLUID_FIRST)};
// Follows ALL_NODES entry by entry, so a position means the same load in both.
constexpr KindName ALL_POINTS[] = {{LOAD_POINT_FORCE, STR_FORCE},
                                   {LOAD_POINT_MOMENT, STR_MOMENT},
                                   MOTION(LOAD_POINT_DISPLACEMENT),
                                   SEP,
                                   {LOAD_POINT_TEMPERATURE, STR_KIND_TEMPERATURE},
                                   SEP,
                                   {LOAD_POINT_HEAT_FLUX, STR_HEAT_FLUX},
                                   {LOAD_POINT_HEAT_GEN, STR_HEAT_GENERATION},
                                   SEP,
                                   FLUID(LOAD_POINT_FLUID_FIRST)};
// A curve can load the nodes or the elements on it, so this list holds both sorts. That is why
// temperature, heat flux and heat generation appear twice, the element one under an STR_ELEM
// title.
constexpr KindName ALL_CURVES[] = {{LOAD_CURVE_FORCE, STR_FORCE},
                                   {LOAD_CURVE_FORCE_PER_LENGTH, STR_FORCE_PER_LENGTH},
                                   {LOAD_CURVE_FORCE_PER_NODE, STR_FORCE_PER_NODE},
                                   {LOAD_CURVE_MOMENT, STR_MOMENT},
                                   {LOAD_CURVE_MOMENT_PER_LENGTH, STR_MOMENT_PER_LENGTH},
                                   {LOAD_CURVE_MOMENT_PER_NODE, STR_MOMENT_PER_NODE},
                                   MOTION(LOAD_CURVE_DISPLACEMENT),
                                   {LOAD_CURVE_PRESSURE, STR_KIND_PRESSURE},
                                   SEP,
                                   {LOAD_CURVE_TEMPERATURE, STR_KIND_TEMPERATURE},
                                   {LOAD_CURVE_ELEM_TEMPERATURE, STR_ELEM_TEMPERATURE},
                                   SEP,
                                   {LOAD_CURVE_HEAT_FLUX, STR_HEAT_FLUX},
                                   {LOAD_CURVE_HEAT_FLUX_PER_LENGTH, STR_HEAT_FLUX_PER_LENGTH},
                                   {LOAD_CURVE_HEAT_FLUX_PER_NODE, STR_HEAT_FLUX_PER_NODE},
                                   {LOAD_CURVE_HEAT_GEN, STR_HEAT_GENERATION},
                                   {LOAD_CURVE_ELEM_HEAT_FLUX, STR_ELEM_HEAT_FLUX},
                                   {LOAD_CURVE_CONVECTION, STR_CONVECTION},
                                   {LOAD_CURVE_RADIATION, STR_RADIATION},
                                   {LOAD_CURVE_ELEM_HEAT_GEN, STR_ELEM_HEAT_GENERATION},
                                   SEP,
                                   FLUID(LOAD_CURVE_FLUID_FIRST)};
// Same sequence as ALL_CURVES, with per-area kinds in the per-length places.
constexpr KindName ALL_SURFACES[] = {{LOAD_SURFACE_FORCE, STR_FORCE},
                                     {LOAD_SURFACE_FORCE_PER_AREA, STR_FORCE_PER_AREA},
                                     {LOAD_SURFACE_FORCE_PER_NODE, STR_FORCE_PER_NODE},
                                     {LOAD_SURFACE_MOMENT, STR_MOMENT},
                                     {LOAD_SURFACE_MOMENT_PER_AREA, STR_MOMENT_PER_AREA},
                                     {LOAD_SURFACE_MOMENT_PER_NODE, STR_MOMENT_PER_NODE},
                                     MOTION(LOAD_SURFACE_DISPLACEMENT),
                                     {LOAD_SURFACE_PRESSURE, STR_KIND_PRESSURE},
                                     SEP,
                                     {LOAD_SURFACE_TEMPERATURE, STR_KIND_TEMPERATURE},
                                     {LOAD_SURFACE_ELEM_TEMPERATURE, STR_ELEM_TEMPERATURE},
                                     SEP,
                                     {LOAD_SURFACE_HEAT_FLUX, STR_HEAT_FLUX},
                                     {LOAD_SURFACE_HEAT_FLUX_PER_AREA, STR_HEAT_FLUX_PER_AREA},
                                     {LOAD_SURFACE_HEAT_FLUX_PER_NODE, STR_HEAT_FLUX_PER_NODE},
                                     {LOAD_SURFACE_HEAT_GEN, STR_HEAT_GENERATION},
                                     {LOAD_SURFACE_ELEM_HEAT_FLUX, STR_ELEM_HEAT_FLUX},
                                     {LOAD_SURFACE_CONVECTION, STR_CONVECTION},
                                     {LOAD_SURFACE_RADIATION, STR_RADIATION},
                                     {LOAD_SURFACE_ELEM_HEAT_GEN, STR_ELEM_HEAT_GENERATION},
                                     SEP,
                                     FLUID(LOAD_SURFACE_FLUID_FIRST)};
// With no nodal kinds to confuse them with, the element temperature, flux and heat generation go
// by the plain titles here.
constexpr KindName ALL_ELEMENTS[] = {{LOAD_DISTRIBUTED, STR_DISTRIBUTED_LOAD},
                                     {LOAD_PRESSURE, STR_KIND_PRESSURE},
                                     SEP,
                                     {LOAD_ELEM_TEMPERATURE, STR_KIND_TEMPERATURE},
                                     SEP,
                                     {LOAD_ELEM_HEAT_FLUX, STR_HEAT_FLUX},
                                     {LOAD_CONVECTION, STR_CONVECTION},
                                     {LOAD_RADIATION, STR_RADIATION},
                                     {LOAD_ELEM_HEAT_GEN, STR_HEAT_GENERATION}};

// Heat flux and heat generation use the KIND_NAMES message numbers here instead of the short names
// of ALL_NODES. There is no separator, so heat flux is at position 1, while in THERMAL_POINTS it
// is at 2.
constexpr KindName THERMAL_NODES[] = {
    {LOAD_NODAL_TEMPERATURE, STR_KIND_TEMPERATURE}, {LOAD_NODAL_HEAT_FLUX, 21275}, {LOAD_NODAL_HEAT_GEN, 21273}};
constexpr KindName THERMAL_POINTS[] = {
    {LOAD_POINT_TEMPERATURE, STR_KIND_TEMPERATURE}, SEP, {LOAD_POINT_HEAT_FLUX, 21275}, {LOAD_POINT_HEAT_GEN, 21273}};
// Only temperature and heat kinds remain; force, moment, motion, pressure and fluid kinds are left
// out.
constexpr KindName THERMAL_CURVES[] = {{LOAD_CURVE_TEMPERATURE, STR_KIND_TEMPERATURE},
                                       {LOAD_CURVE_ELEM_TEMPERATURE, STR_ELEM_TEMPERATURE},
                                       SEP,
                                       {LOAD_CURVE_HEAT_FLUX, 21275},
                                       {LOAD_CURVE_HEAT_FLUX_PER_LENGTH, 21936},
                                       {LOAD_CURVE_HEAT_FLUX_PER_NODE, 21937},
                                       {LOAD_CURVE_HEAT_GEN, 21273},
                                       SEP,
                                       {LOAD_CURVE_ELEM_HEAT_FLUX, STR_ELEM_HEAT_FLUX},
                                       {LOAD_CURVE_CONVECTION, STR_CONVECTION},
                                       {LOAD_CURVE_RADIATION, STR_RADIATION},
                                       {LOAD_CURVE_ELEM_HEAT_GEN, STR_ELEM_HEAT_GENERATION}};
// Keeps the order of THERMAL_CURVES, per area instead of per length.
constexpr KindName THERMAL_SURFACES[] = {{LOAD_SURFACE_TEMPERATURE, STR_KIND_TEMPERATURE},
                                         {LOAD_SURFACE_ELEM_TEMPERATURE, STR_ELEM_TEMPERATURE},
                                         SEP,
                                         {LOAD_SURFACE_HEAT_FLUX, 21275},
                                         {LOAD_SURFACE_HEAT_FLUX_PER_AREA, 21940},
                                         {LOAD_SURFACE_HEAT_FLUX_PER_NODE, 21937},
                                         {LOAD_SURFACE_HEAT_GEN, 21273},
                                         SEP,
                                         {LOAD_SURFACE_ELEM_HEAT_FLUX, STR_ELEM_HEAT_FLUX},
                                         {LOAD_SURFACE_CONVECTION, STR_CONVECTION},
                                         {LOAD_SURFACE_RADIATION, STR_RADIATION},
                                         {LOAD_SURFACE_ELEM_HEAT_GEN, STR_ELEM_HEAT_GENERATION}};
// Unlike ALL_ELEMENTS, flux and heat generation carry the STR_ELEM titles here, while temperature
// keeps the plain one.
constexpr KindName THERMAL_ELEMENTS[] = {{LOAD_ELEM_TEMPERATURE, STR_KIND_TEMPERATURE},
                                         SEP,
                                         {LOAD_ELEM_HEAT_FLUX, STR_ELEM_HEAT_FLUX},
                                         {LOAD_CONVECTION, STR_CONVECTION},
                                         {LOAD_RADIATION, STR_RADIATION},
                                         {LOAD_ELEM_HEAT_GEN, STR_ELEM_HEAT_GENERATION}};

// The lists for setting 2 are narrower than the thermal ones: nodal heat generation is gone on
// nodes, points, curves and surfaces.
constexpr KindName MODE_NODES[] = {{LOAD_NODAL_TEMPERATURE, STR_KIND_TEMPERATURE}, {LOAD_NODAL_HEAT_FLUX, 21275}};
constexpr KindName MODE_POINTS[] = {{LOAD_POINT_TEMPERATURE, STR_KIND_TEMPERATURE}, {LOAD_POINT_HEAT_FLUX, 21275}};
// Element temperature is dropped as well, but element heat generation stays.
constexpr KindName MODE_CURVES[] = {{LOAD_CURVE_TEMPERATURE, STR_KIND_TEMPERATURE},
                                    SEP,
                                    {LOAD_CURVE_HEAT_FLUX, 21275},
                                    {LOAD_CURVE_HEAT_FLUX_PER_LENGTH, 21936},
                                    {LOAD_CURVE_HEAT_FLUX_PER_NODE, 21937},
                                    SEP,
                                    {LOAD_CURVE_ELEM_HEAT_FLUX, STR_ELEM_HEAT_FLUX},
                                    {LOAD_CURVE_CONVECTION, STR_CONVECTION},
                                    {LOAD_CURVE_RADIATION, STR_RADIATION},
                                    {LOAD_CURVE_ELEM_HEAT_GEN, STR_ELEM_HEAT_GENERATION}};
constexpr KindName MODE_SURFACES[] = {{LOAD_SURFACE_TEMPERATURE, STR_KIND_TEMPERATURE},
                                      SEP,
                                      {LOAD_SURFACE_HEAT_FLUX, 21275},
                                      {LOAD_SURFACE_HEAT_FLUX_PER_AREA, 21940},
                                      {LOAD_SURFACE_HEAT_FLUX_PER_NODE, 21937},
                                      SEP,
                                      {LOAD_SURFACE_ELEM_HEAT_FLUX, STR_ELEM_HEAT_FLUX},
                                      {LOAD_SURFACE_CONVECTION, STR_CONVECTION},
                                      {LOAD_SURFACE_RADIATION, STR_RADIATION},
                                      {LOAD_SURFACE_ELEM_HEAT_GEN, STR_ELEM_HEAT_GENERATION}};
// Without temperature there is one group left, so no separator is needed.
constexpr KindName MODE_ELEMENTS[] = {{LOAD_ELEM_HEAT_FLUX, STR_ELEM_HEAT_FLUX},
                                      {LOAD_CONVECTION, STR_CONVECTION},
                                      {LOAD_RADIATION, STR_RADIATION},
                                      {LOAD_ELEM_HEAT_GEN, STR_ELEM_HEAT_GENERATION}};

// A view of one of the constant tables above; it owns nothing, and stays valid because the tables
// live as long as the program.
struct KindList {
    const KindName* entries;
    int32_t count;
};

// Takes the array by reference so that the length comes from its type. Entries can be added to a
// table without keeping a count, and a plain pointer does not compile.
template <size_t N> constexpr KindList L(const KindName (&a)[N]) { return {a, static_cast<int32_t>(N)}; }

// The setting is read on each call, so a change of ThermOnly shows at the next lookup. Positions
// kept from before such a change may then point at other kinds.
KindList ListOf(int32_t entityType)
{
    int32_t mode = Loads_Settings().ThermOnly;
    // The setting indexes the rows below, so a value outside 0 to 2 falls back to the full lists.
    if (mode < 0 || mode > 2) mode = 0;
    // Rows follow the ThermOnly value; columns are point, curve, surface, node, element, an order
    // the switch below relies on.
    static const KindList lists[3][5] = {
        {L(ALL_POINTS), L(ALL_CURVES), L(ALL_SURFACES), L(ALL_NODES), L(ALL_ELEMENTS)},
        {L(THERMAL_POINTS), L(THERMAL_CURVES), L(THERMAL_SURFACES), L(THERMAL_NODES), L(THERMAL_ELEMENTS)},
        {L(MODE_POINTS), L(MODE_CURVES), L(MODE_SURFACES), L(MODE_NODES), L(MODE_ELEMENTS)},
    };
    switch (entityType) {
    case DBT_POINT: return lists[mode][0];
    case DBT_CURVE: return lists[mode][1];
    case DBT_SURFACE: return lists[mode][2];
    case DBT_NODE: return lists[mode][3];
    case DBT_ELEMENT: return lists[mode][4];
    // A count of 0 keeps the walk in Load_KindListEntry from touching the null pointer, and it
    // returns -1.
    default: return {nullptr, 0};
    }
}

// Whether the block rules an entry out; without a block nothing is. Separators go through the same
// tests, so with sameKindFlag alone they vanish along with the other kinds.
bool Excluded(int32_t kind, const LoadEntryState* block)
{
    if (block == nullptr) return false;
    // The pair test wins: with both flags set, sameKindFlag is not looked at.
    if (block->pairFlag) return !Load_KindsPair(block->rec.load.kind, kind);
    if (block->sameKindFlag) return kind != block->rec.load.kind;
    return false;
}

}  // namespace

int32_t Load_KindTwin(int32_t kind) { return Twin(kind); }

// The kind's own row is tried before its twin's, since some geometry kinds have both.
// LOAD_CURVE_FORCE_PER_LENGTH gives 21932 from its own row, while LOAD_CURVE_FORCE has none and
// gets 20397 from LOAD_FORCE.
int32_t Load_KindNameMsg(int32_t kind)
{
    for (const KindName& n : KIND_NAMES)
        if (n.kind == kind) return n.msg;
    const int32_t twin = Twin(kind);
    // A kind that is its own twin has already been searched for above, so a second pass could not
    // find it.
    if (twin == 0 || twin == kind) return 0;
    for (const KindName& n : KIND_NAMES)
        if (n.kind == twin) return n.msg;
    return 0;
}

// Searches forward from *position for the first entry the block allows. To walk a list, the caller
// adds one to the position after each hit. On -1 both *position and *titleMsg keep their old
// values.
int32_t Load_KindListEntry(int32_t entityType, int32_t* position, int32_t* titleMsg, const LoadEntryState* block)
{
    const KindList list = ListOf(entityType);
    // A negative start counts as the first entry.
    for (int32_t p = *position < 0 ? 0 : *position; p < list.count; ++p) {
        if (Excluded(list.entries[p].kind, block)) continue;
        *position = p;
        if (titleMsg) *titleMsg = list.entries[p].msg;
        return list.entries[p].kind;
    }
    return -1;
}

// The lines hold only text, so the code travels in the text itself, behind a tab stop set beyond
// the right edge of the list.
void Load_FillKindList(HWND dialog, int32_t entityType, int32_t kind, const LoadEntryState* block)
{
    HWND list = Win_GetDlgItem(dialog, LOAD_KIND_LIST);
    if (list == 0) return;
    Win_SendMessage(list, LB_RESETCONTENT, 0, 0);
    RECT client{};
    Win_GetClientRect(list, &client);
    // Tab stops are given in dialog units, but the client width is in pixels. Converting a width
    // of 4 units yields the pixels per 4 units: with 6 pixels, a client width of 180 is 180 * 4 /
    // 6 = 120 units, and the tab goes to 360.
    RECT unit{0, 0, 4, 8};
    Win_DialogUnitsToPixels(&unit);
    const int32_t widthDu = unit.right > 0 ? (client.right - client.left) * 4 / unit.right : 0;
    int32_t tab = 3 * widthDu;
    Win_SendMessage(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tab));
    int32_t select = -1, line = 0;
    // No end test is needed because the lookup returns -1 past the last entry. It also moves p: if
    // entries 0 to 2 are excluded, p comes back as 3 and the loop goes on at 4.
    for (int32_t p = 0;; ++p) {
        int32_t msg = 0;
        const int32_t k = Load_KindListEntry(entityType, &p, &msg, block);
        if (k < 0) break;
        char title[128];
        Msg_LoadString(msg, title, sizeof title);
        // Room for a title of 127 characters, the tab, the longest int and the terminator, so the
        // code is not cut off.
        char text[160];
        std::snprintf(text, sizeof text, "%s\t%i", title, k);
        Win_SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        // The selection needs the list box line, which falls behind p once entries are skipped,
        // hence the separate counter. This holds only while the list box does not sort its lines.
        if (k == kind && select < 0) select = line;
        ++line;
    }
    // A kind that is absent or excluded leaves nothing selected; Load_SelectedKind then falls back
    // to the first line.
    if (select >= 0) Win_SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(select), 0);
}

// Returns whatever code the line carries, which is 999 when a separator is selected.
int32_t Load_SelectedKind(HWND dialog)
{
    HWND list = Win_GetDlgItem(dialog, LOAD_KIND_LIST);
    if (list == 0 || Win_SendMessage(list, LB_GETCOUNT, 0, 0) <= 0) return -1;
    LRESULT sel = Win_SendMessage(list, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives a negative result when no line is selected.
    if (sel < 0) {
        sel = 0;
        Win_SendMessage(list, LB_SETCURSEL, 0, 0);
    }
    char text[256] = "";
    // LB_GETTEXT takes no buffer size, so the length is checked first. It excludes the terminator:
    // 255 characters still fit, 256 are refused.
    if (Win_SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0) >= static_cast<LRESULT>(sizeof text))
        return -1;
    Win_SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text));
    // The first tab is taken as the start of the code, so titles must not contain one. The line
    // "Force", tab, "1" gives 1.
    const char* tab = std::strchr(text, '\t');
    return tab ? std::atoi(tab + 1) : -1;
}
