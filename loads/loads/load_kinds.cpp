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
    {13, 22694},
    {14, 22695},
    {15, 22696},
    {16, 22697},
    {17, 22698},
    {18, 22699},
    {19, 22700},
    {20, 22701},
    {21, 22702},
    {22, 22703},
    {LOAD_DISTRIBUTED, 21447},
    {LOAD_PRESSURE, 20401},
    {LOAD_ELEM_TEMPERATURE, 20402},
    {LOAD_ELEM_HEAT_FLUX, 21279},
    {LOAD_CONVECTION, 21281},
    {LOAD_RADIATION, 21283},
    {LOAD_ELEM_HEAT_GEN, 21277},
    {122, 21932},
    {123, 21933},
    {125, 21934},
    {126, 21935},
    {135, 21936},
    {136, 21937},
    {162, 21938},
    {163, 21933},
    {165, 21939},
    {166, 21935},
    {175, 21940},
    {176, 21937},
};

// The node or element twin of a kind on geometry (itself for node and element kinds), 0 for none.
int32_t Twin(int32_t k)
{
    if ((k >= LOAD_NODE_FIRST && k <= LOAD_NODE_LAST) || (k >= LOAD_ELEMENT_FIRST && k <= LOAD_ELEMENT_LAST)) return k;
    if (k >= 81 && k <= 91) return k - 80;
    if (k >= 92 && k <= 101) return k - 79;
    if (k >= 161 && k <= 193) k -= 40;  // surface kinds mirror the curve kinds
    if (k < 121 || k > 153) return 0;
    if (k >= 121 && k <= 123) return 1;
    if (k >= 124 && k <= 126) return 2;
    if (k >= 127 && k <= 133) return k - 124;
    if (k >= 134 && k <= 136) return 10;
    if (k == 137) return 11;
    if (k >= 138 && k <= 143) return k - 96;
    return k - 131;  // 144..153: fluid kinds 13..22
}

// Short names of the kind list.
enum : int32_t {
    STR_SEPARATOR = 21914,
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

constexpr KindName SEP = {LOAD_KIND_SEPARATOR, STR_SEPARATOR};

#define FLUID(b)                                                                                                       \
    {b, 22694}, {b + 1, 22695}, {b + 2, 22696}, {b + 3, 22697}, {b + 4, 22698}, {b + 5, 22699}, {b + 6, 22700},        \
        {b + 7, 22701}, {b + 8, 22702},                                                                                \
    {                                                                                                                  \
        b + 9, 22703                                                                                                   \
    }
#define MOTION(b)                                                                                                      \
    {b, STR_DISPLACEMENT}, {b + 1, STR_ENF_ROTATION}, {b + 2, STR_VELOCITY}, {b + 3, STR_ROT_VELOCITY},                \
        {b + 4, STR_ACCELERATION},                                                                                     \
    {                                                                                                                  \
        b + 5, STR_ROT_ACCELERATION                                                                                    \
    }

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
constexpr KindName ALL_POINTS[] = {
    {81, STR_FORCE},     {82, STR_MOMENT},          MOTION(83), SEP,      {89, STR_KIND_TEMPERATURE}, SEP,
    {90, STR_HEAT_FLUX}, {91, STR_HEAT_GENERATION}, SEP,        FLUID(92)};
constexpr KindName ALL_CURVES[] = {{121, STR_FORCE},
                                   {122, STR_FORCE_PER_LENGTH},
                                   {123, STR_FORCE_PER_NODE},
                                   {124, STR_MOMENT},
                                   {125, STR_MOMENT_PER_LENGTH},
                                   {126, STR_MOMENT_PER_NODE},
                                   MOTION(127),
                                   {138, STR_KIND_PRESSURE},
                                   SEP,
                                   {133, STR_KIND_TEMPERATURE},
                                   {139, STR_ELEM_TEMPERATURE},
                                   SEP,
                                   {134, STR_HEAT_FLUX},
                                   {135, STR_HEAT_FLUX_PER_LENGTH},
                                   {136, STR_HEAT_FLUX_PER_NODE},
                                   {137, STR_HEAT_GENERATION},
                                   {140, STR_ELEM_HEAT_FLUX},
                                   {141, STR_CONVECTION},
                                   {142, STR_RADIATION},
                                   {143, STR_ELEM_HEAT_GENERATION},
                                   SEP,
                                   FLUID(144)};
constexpr KindName ALL_SURFACES[] = {{161, STR_FORCE},
                                     {162, STR_FORCE_PER_AREA},
                                     {163, STR_FORCE_PER_NODE},
                                     {164, STR_MOMENT},
                                     {165, STR_MOMENT_PER_AREA},
                                     {166, STR_MOMENT_PER_NODE},
                                     MOTION(167),
                                     {178, STR_KIND_PRESSURE},
                                     SEP,
                                     {173, STR_KIND_TEMPERATURE},
                                     {179, STR_ELEM_TEMPERATURE},
                                     SEP,
                                     {174, STR_HEAT_FLUX},
                                     {175, STR_HEAT_FLUX_PER_AREA},
                                     {176, STR_HEAT_FLUX_PER_NODE},
                                     {177, STR_HEAT_GENERATION},
                                     {180, STR_ELEM_HEAT_FLUX},
                                     {181, STR_CONVECTION},
                                     {182, STR_RADIATION},
                                     {183, STR_ELEM_HEAT_GENERATION},
                                     SEP,
                                     FLUID(184)};
constexpr KindName ALL_ELEMENTS[] = {{LOAD_DISTRIBUTED, STR_DISTRIBUTED_LOAD},
                                     {LOAD_PRESSURE, STR_KIND_PRESSURE},
                                     SEP,
                                     {LOAD_ELEM_TEMPERATURE, STR_KIND_TEMPERATURE},
                                     SEP,
                                     {LOAD_ELEM_HEAT_FLUX, STR_HEAT_FLUX},
                                     {LOAD_CONVECTION, STR_CONVECTION},
                                     {LOAD_RADIATION, STR_RADIATION},
                                     {LOAD_ELEM_HEAT_GEN, STR_HEAT_GENERATION}};

constexpr KindName THERMAL_NODES[] = {
    {LOAD_NODAL_TEMPERATURE, STR_KIND_TEMPERATURE}, {LOAD_NODAL_HEAT_FLUX, 21275}, {LOAD_NODAL_HEAT_GEN, 21273}};
constexpr KindName THERMAL_POINTS[] = {{89, STR_KIND_TEMPERATURE}, SEP, {90, 21275}, {91, 21273}};
constexpr KindName THERMAL_CURVES[] = {{133, STR_KIND_TEMPERATURE},
                                       {139, STR_ELEM_TEMPERATURE},
                                       SEP,
                                       {134, 21275},
                                       {135, 21936},
                                       {136, 21937},
                                       {137, 21273},
                                       SEP,
                                       {140, STR_ELEM_HEAT_FLUX},
                                       {141, STR_CONVECTION},
                                       {142, STR_RADIATION},
                                       {143, STR_ELEM_HEAT_GENERATION}};
constexpr KindName THERMAL_SURFACES[] = {{173, STR_KIND_TEMPERATURE},
                                         {179, STR_ELEM_TEMPERATURE},
                                         SEP,
                                         {174, 21275},
                                         {175, 21940},
                                         {176, 21937},
                                         {177, 21273},
                                         SEP,
                                         {180, STR_ELEM_HEAT_FLUX},
                                         {181, STR_CONVECTION},
                                         {182, STR_RADIATION},
                                         {183, STR_ELEM_HEAT_GENERATION}};
constexpr KindName THERMAL_ELEMENTS[] = {{LOAD_ELEM_TEMPERATURE, STR_KIND_TEMPERATURE},
                                         SEP,
                                         {LOAD_ELEM_HEAT_FLUX, STR_ELEM_HEAT_FLUX},
                                         {LOAD_CONVECTION, STR_CONVECTION},
                                         {LOAD_RADIATION, STR_RADIATION},
                                         {LOAD_ELEM_HEAT_GEN, STR_ELEM_HEAT_GENERATION}};

constexpr KindName MODE_NODES[] = {{LOAD_NODAL_TEMPERATURE, STR_KIND_TEMPERATURE}, {LOAD_NODAL_HEAT_FLUX, 21275}};
constexpr KindName MODE_POINTS[] = {{89, STR_KIND_TEMPERATURE}, {90, 21275}};
constexpr KindName MODE_CURVES[] = {{133, STR_KIND_TEMPERATURE},
                                    SEP,
                                    {134, 21275},
                                    {135, 21936},
                                    {136, 21937},
                                    SEP,
                                    {140, STR_ELEM_HEAT_FLUX},
                                    {141, STR_CONVECTION},
                                    {142, STR_RADIATION},
                                    {143, STR_ELEM_HEAT_GENERATION}};
constexpr KindName MODE_SURFACES[] = {{173, STR_KIND_TEMPERATURE},
                                      SEP,
                                      {174, 21275},
                                      {175, 21940},
                                      {176, 21937},
                                      SEP,
                                      {180, STR_ELEM_HEAT_FLUX},
                                      {181, STR_CONVECTION},
                                      {182, STR_RADIATION},
                                      {183, STR_ELEM_HEAT_GENERATION}};
constexpr KindName MODE_ELEMENTS[] = {{LOAD_ELEM_HEAT_FLUX, STR_ELEM_HEAT_FLUX},
                                      {LOAD_CONVECTION, STR_CONVECTION},
                                      {LOAD_RADIATION, STR_RADIATION},
                                      {LOAD_ELEM_HEAT_GEN, STR_ELEM_HEAT_GENERATION}};

struct KindList {
    const KindName* entries;
    int32_t count;
};

template <size_t N> constexpr KindList L(const KindName (&a)[N]) { return {a, static_cast<int32_t>(N)}; }

KindList ListOf(int32_t entityType)
{
    int32_t mode = Loads_Settings().ThermOnly;
    if (mode < 0 || mode > 2) mode = 0;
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
    default: return {nullptr, 0};
    }
}

bool Excluded(int32_t kind, const LoadEntryState* block)
{
    if (block == nullptr) return false;
    if (block->pairFlag) return !Load_KindsPair(block->rec.load.kind, kind);
    if (block->sameKindFlag) return kind != block->rec.load.kind;
    return false;
}

}  // namespace

int32_t Load_KindTwin(int32_t kind) { return Twin(kind); }

int32_t Load_KindNameMsg(int32_t kind)
{
    for (const KindName& n : KIND_NAMES)
        if (n.kind == kind) return n.msg;
    const int32_t twin = Twin(kind);
    if (twin == 0 || twin == kind) return 0;
    for (const KindName& n : KIND_NAMES)
        if (n.kind == twin) return n.msg;
    return 0;
}

int32_t Load_KindListEntry(int32_t entityType, int32_t* position, int32_t* titleMsg, const LoadEntryState* block)
{
    const KindList list = ListOf(entityType);
    for (int32_t p = *position < 0 ? 0 : *position; p < list.count; ++p) {
        if (Excluded(list.entries[p].kind, block)) continue;
        *position = p;
        if (titleMsg) *titleMsg = list.entries[p].msg;
        return list.entries[p].kind;
    }
    return -1;
}

void Load_FillKindList(HWND dialog, int32_t entityType, int32_t kind, const LoadEntryState* block)
{
    HWND list = Win_GetDlgItem(dialog, LOAD_KIND_LIST);
    if (list == 0) return;
    Win_SendMessage(list, LB_RESETCONTENT, 0, 0);
    RECT client{};
    Win_GetClientRect(list, &client);
    RECT unit{0, 0, 4, 8};
    Win_DialogUnitsToPixels(&unit);
    const int32_t widthDu = unit.right > 0 ? (client.right - client.left) * 4 / unit.right : 0;
    int32_t tab = 3 * widthDu;
    Win_SendMessage(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tab));
    int32_t select = -1, line = 0;
    for (int32_t p = 0;; ++p) {
        int32_t msg = 0;
        const int32_t k = Load_KindListEntry(entityType, &p, &msg, block);
        if (k < 0) break;
        char title[128];
        Msg_LoadString(msg, title, sizeof title);
        char text[160];
        std::snprintf(text, sizeof text, "%s\t%i", title, k);
        Win_SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        if (k == kind && select < 0) select = line;
        ++line;
    }
    if (select >= 0) Win_SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(select), 0);
}

int32_t Load_SelectedKind(HWND dialog)
{
    HWND list = Win_GetDlgItem(dialog, LOAD_KIND_LIST);
    if (list == 0 || Win_SendMessage(list, LB_GETCOUNT, 0, 0) <= 0) return -1;
    LRESULT sel = Win_SendMessage(list, LB_GETCURSEL, 0, 0);
    if (sel < 0) {
        sel = 0;
        Win_SendMessage(list, LB_SETCURSEL, 0, 0);
    }
    char text[256] = "";
    if (Win_SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0) >= static_cast<LRESULT>(sizeof text))
        return -1;
    Win_SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text));
    const char* tab = std::strchr(text, '\t');
    return tab ? std::atoi(tab + 1) : -1;
}
