// The analysis model readers of File Import. A slot is wired by putting the interface's entry
// (or a one-line adapter to its arguments) in place of its nullptr.
#include <algorithm>
#include <iterator>

#include "app/dispatch_tables.h"
#include "interfaces/abaqus/abaqus_reader.h"
#include "interfaces/algor/algor_reader.h"
#include "interfaces/ansys/ansys_reader.h"
#include "interfaces/brantor/brantor.h"
#include "interfaces/lsdyna/lsd_results.h"
#include "interfaces/lumbra/lumbra_reader.h"
#include "interfaces/marc/marc_results.h"
#include "interfaces/nastran/nas_read_bulk.h"
#include "interfaces/neutral/neutral_file.h"
#include "interfaces/pondrel/pondrel_reader.h"
#include "interfaces/sap4/cmd/sap_results_cmd.h"
#include "interfaces/tovel/tovel_reader.h"
#include "interfaces/unv/unv_file.h"
#include "interfaces/vandor/vandor_reader.h"

// Turns the shared call record into the differing argument lists of the analysis model readers.
// The table is indexed by the APP_MODEL_ values, so the adapters must stand in the order of that
// enum. Two of them, for the neutral file and ORVESSA, hand back the reader's own answer; the
// others answer true however the read went. At start-up the table is copied, and the reset writes
// that copy back over whatever was put into the slots since.
AppTranslateEntry g_App_ModelReaders[APP_MODEL_SLOTS] = {
    [](const AppTranslateCall* c) {
        Nas_ReadBulk(c->code, c->path);
        return true;
    },        // APP_MODEL_NASTRAN
    [](const AppTranslateCall* c) {
        Tvl_ReadModel(c->code, c->path);
        return true;
    },  // APP_MODEL_TOVEL
    [](const AppTranslateCall* c) {
        Brt_ReadModel(c->path);
        return true;
    },  // APP_MODEL_BRANTOR
    [](const AppTranslateCall* c) {
        // The variant goes through as the number it is, 4 or 5; the ANSYS deck writer's slot
        // reduces its variant to 0 or 1 instead.
        Ans_ReadModel(c->variant, c->path);
        return true;
    },        // APP_MODEL_ANSYS
    [](const AppTranslateCall*) {
        Algor_ReadModel();
        return true;
    },                                                                                   // APP_MODEL_ALGOR
    [](const AppTranslateCall* c) {
        Vnd_ReadModel(c->path);
        return true;
    },                                                                                   // APP_MODEL_VANDOR
    [](const AppTranslateCall* c) {
        Lmb_ReadModel(c->path);
        return true;
    },                                                                                   // APP_MODEL_LUMBRA
    [](const AppTranslateCall* c) { return Neu_Read(c->path, false, c->code, false); },  // APP_MODEL_NEUTRAL
    [](const AppTranslateCall* c) {
        Pnd_ReadModel(c->path);
        return true;
    },  // APP_MODEL_PONDREL
    [](const AppTranslateCall* c) {
        Abq_ReadModel(c->path);
        return true;
    },  // APP_MODEL_ABAQUS
    [](const AppTranslateCall* c) {
        Sap_ReadModel(c->path);
        return true;
    },  // APP_MODEL_SAP
    [](const AppTranslateCall* c) {
        // A null or empty path goes to the reader that takes no path, a name such as "a.unv" to
        // the file reader. The null test must come first, because the next one looks at the first
        // character.
        return (c->path != nullptr && c->path[0] != '\0' ? (Unv_ReadFile(c->path) ? 1 : 0) : Unv_ReadModel()) != 0;
    },  // APP_MODEL_ORVESSA
    [](const AppTranslateCall* c) {
        // Variant 1 makes the last argument true, which asks for the model alone; the results
        // table calls the same function with false.
        Dyna_ReadResults(0, c->path, c->variant != 0);
        return true;
    },  // APP_MODEL_DYNA
    [](const AppTranslateCall* c) {
        Marc_ReadResults(nullptr, c->path, c->variant != 0);
        return true;
    },  // APP_MODEL_MARC
};

namespace {
AppTranslateEntry s_builtModelReaders[APP_MODEL_SLOTS];
// The bool exists only to make the copy run during static initialisation: the comma expression
// copies, then yields true. It must stay below the table, since variables of one file are
// initialised in the order they are defined.
[[maybe_unused]] const bool s_modelReadersSaved =
    (std::copy(std::begin(g_App_ModelReaders), std::end(g_App_ModelReaders), s_builtModelReaders), true);
}  // namespace

void App_ResetModelReaderTable()
{
    std::copy(std::begin(s_builtModelReaders), std::end(s_builtModelReaders), g_App_ModelReaders);
}
