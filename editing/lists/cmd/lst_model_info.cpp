// Model Info: the model's file names and sizes, a statistics row a kind of entity, the workplane,
// snap, model extents and the views of the open windows.
#include "editing/lists/cmd/lst_model_info.h"

#include <cstdint>

#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/entity_type_names.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/util/txt_format.h"
#include "views/workplane.h"

namespace {

// Prints a summary of the open model as a listing. Lst_ModelInfoCmd opens and closes the listing,
// and Lst_ModelInfo writes the sections in between, taking most figures from the model header and
// the rest from the file, cache and workplane calls. Each line is a message ID plus arguments,
// whose number and types must fit that message. Numbers are formatted to strings first, and the
// text ring is reset before each such batch. An abort is polled between sections and simply ends
// the output early.
constexpr int32_t MSG_FILENAMES = 20786, MSG_MODEL = 20787, MSG_SCRATCH = 20788, MSG_SIZE = 20789, MSG_CACHE = 21138,
                  MSG_TABLE_HEADING = 20668, MSG_TYPE_ROW = 20669, MSG_WP_ORIGIN = 20670, MSG_XYZ = 20671,
                  MSG_WP_NORMAL = 20672, MSG_WP_X_AXIS = 20673, MSG_SNAP = 20674, MSG_EXTENTS = 20675,
                  MSG_ACTIVE_VIEWS = 20676, MSG_VIEW_IDS = 20677;
constexpr int32_t WINDOWS = 20, VIEWS_A_LINE = 7;

// Says which optional columns a type's row fills. A load set, with active true and color false,
// shows its active ID and leaves the colour blank.
struct ModelTypeRow {
    int32_t type;
    bool active, color;
};
// The rows print in this order.
constexpr ModelTypeRow kModelTypeRows[] = {
    {DBT_CSYS, true, true},     {DBT_POINT, false, true},    {DBT_CURVE, false, true},
    {DBT_SURFACE, false, true}, {53, false, true},           {21, false, true},
    {DBT_NODE, false, true},    {DBT_ELEMENT, false, true},  {DBT_MATERIAL, true, true},
    {DBT_PROPERTY, true, true}, {DBT_LOAD_SET, true, false}, {DBT_CONSTRAINT_SET, true, false},
    {22, true, false},          {24, true, false},           {28, true, false},
    {31, true, false},
};

// All three strings are in use by the one print call, so they must be formatted after the reset
// and without another reset before the print.
void ModelXyz(const double* v)
{
    Txt_ResetRing();
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_XYZ, Txt_FormatReal(v[0], 12, 6), Txt_FormatReal(v[1], 12, 6),
                Txt_FormatReal(v[2], 12, 6));
}

// View IDs of windows first to first + 6 (IDs past the open windows empty).
void ViewIds(const ModelHeader* h, int32_t first, int32_t open)
{
    Txt_ResetRing();
    const char* id[VIEWS_A_LINE];
    for (int32_t i = 0; i < VIEWS_A_LINE; ++i) {
        const int32_t w = first + i;
        // The message takes seven strings, so unused places get an empty one. With 9 open windows
        // the call with first = 7 prints windows 7 and 8 and then five blanks.
        id[i] = w < open && w < WINDOWS ? Txt_FormatInt(h->windowViews[w]) : "";
    }
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_VIEW_IDS, id[0], id[1], id[2], id[3], id[4], id[5], id[6]);
}

}  // namespace

void Lst_ModelInfoTypeRow(int32_t entityType, bool showActive, bool showColor)
{
    const ModelHeader* h = Db_Header();
    // A type outside the header's arrays prints no row; the test must come before any of them is
    // indexed.
    if (entityType < 0 || entityType >= MODEL_HEADER_TYPES) return;
    Txt_ResetRing();
    // A lowest ID above ID_MAX or a highest below 1 is not a usable ID, and its column is left
    // blank.
    const int32_t lowest = h->lowestId[entityType], highest = h->highestId[entityType];
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_TYPE_ROW, EntityType_Name(entityType),
                lowest > ID_MAX ? "" : Txt_FormatInt(lowest), highest < 1 ? "" : Txt_FormatInt(highest),
                Txt_FormatInt(h->recordCount[entityType]), Txt_FormatInt(h->nextFreeId[entityType]),
                showActive ? Txt_FormatInt(h->activeId[entityType]) : "",
                showColor ? Txt_FormatInt(h->defaultColor[entityType]) : "");
}

void Lst_ModelInfo()
{
    const ModelHeader* h = Db_Header();
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_FILENAMES);
    char untitled[40] = "";
    Msg_LoadString(MSG_UNTITLED, untitled, sizeof untitled);
    const char* model = Model_FileName();
    // A null or empty file name shows the untitled text.
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_MODEL, model != nullptr && model[0] != '\0' ? model : untitled);
    if (Model_ScratchInUse()) Msg_PrintId(MSGF_NEWLINE, 0, MSG_SCRATCH, Model_ScratchName());
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_SIZE, static_cast<long>(Db_DataSize()));
    int32_t inUse = 0, perBlock = 0, maxBlocks = 0;
    Db_CacheCounters(&inUse, &perBlock, &maxBlocks);
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_CACHE, inUse, perBlock, maxBlocks);

    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_TABLE_HEADING);
    for (const ModelTypeRow& r : kModelTypeRows) Lst_ModelInfoTypeRow(r.type, r.active, r.color);

    // Returning here is enough on an abort, because the caller still runs List_End.
    if (List_PollAbort()) return;
    const WorkplaneState* wp = Pick_Workplane();
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_WP_ORIGIN);
    ModelXyz(wp->origin);
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_WP_NORMAL);
    ModelXyz(wp->normal);
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_WP_X_AXIS);
    ModelXyz(wp->x_axis);

    if (List_PollAbort()) return;
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_SNAP);
    // Two grid spacings and an angle go through the XYZ line, so the third column here is the snap
    // angle and not a Z value.
    const double snap[3] = {wp->x_grid, wp->y_grid, wp->snap_angle};
    ModelXyz(snap);
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_EXTENTS);
    // The extents alternate minimum and maximum for each axis: indexes 0, 2 and 4 are the minima
    // of X, Y and Z, and 1, 3 and 5 the maxima.
    const double minima[3] = {h->extents[0], h->extents[2], h->extents[4]};
    const double maxima[3] = {h->extents[1], h->extents[3], h->extents[5]};
    ModelXyz(minima);
    ModelXyz(maxima);

    if (List_PollAbort()) return;
    // Counts from slot 0 to the first entry that is not positive. The bound is tested first, so a
    // full table stops at 20 without reading past it.
    int32_t open = 0;
    while (open < WINDOWS && h->windowViews[open] > 0) ++open;
    if (open == 0) return;
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_ACTIVE_VIEWS);
    for (int32_t first = 0; first < open; first += VIEWS_A_LINE) ViewIds(h, first, open);
}

int32_t Lst_ModelInfoCmd()
{
    // List_End is owed only once List_Begin has succeeded; from then on it runs even if the
    // listing is aborted.
    if (!List_Begin(nullptr, 0, 0, 0)) return 0;
    if (!List_CheckAbort()) Lst_ModelInfo();
    List_End();
    return 0;
}
