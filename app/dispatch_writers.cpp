// The deck writers and solver runs of File Export and Analyze. A slot is wired by putting the
// interface's entry (or a one-line adapter to its arguments) in place of its nullptr.
#include <algorithm>
#include <iterator>

#include "app/dispatch_tables.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "interfaces/algor/algor_writer.h"
#include "interfaces/ansys/ansys_writer.h"
#include "interfaces/brantor/brantor.h"
#include "interfaces/nastran/nastran_writer.h"
#include "interfaces/nastran/cmd/nas_write_cmd.h"
#include "interfaces/neutral/neutral_file.h"
#include "interfaces/olmid/olmid_solver.h"
#include "interfaces/olmid/olmid_writer.h"
#include "interfaces/vandor/vandor_writer.h"
#include "interfaces/pondrel/pondrel_writer.h"
#include "interfaces/unv/unv_file.h"
#include "interfaces/sap4/sap_writer.h"
#include "interfaces/tovel/tovel_writer.h"
#include "interfaces/lsdyna/lsdyna_writer.h"
#include "interfaces/links/cmd/fatigue_dialogs.h"
#include "interfaces/links/links.h"
#include "interfaces/marc/marc_writer.h"
#include "interfaces/lumbra/lumbra_writer.h"
#include "results/output_csv.h"
#include "results/cmd/output_csv_cmd.h"

// Passes an export or analysis request on to the deck writer, or solver start, that the APP_WRITE_
// or APP_RUN_ index selects. The slots must keep the order of that enum. The neutral file, CSV and
// OLMID solver slots hand back an answer from the function they call; the others answer true once
// it returns, so their true does not show that a deck was written. Most writers report changes to
// the model straight into the caller's outcome byte. The table is copied at start-up for the
// reset.
AppTranslateEntry g_App_DeckWriters[APP_WRITER_SLOTS] = {
    [](const AppTranslateCall* c) {
        // The writer always gets a valid byte to set, because the caller's handOver may be null.
        // It starts at 0, so a writer that leaves it alone counts as not handed over.
        uint8_t handed = 0;
        Nas_WriteModel(c->type, c->code, c->outcome, c->given, &handed);
        // Stored only when the caller asked for it, and then in both cases, so an old true is
        // cleared when no solver shell took the job.
        if (c->handOver) *c->handOver = handed != 0;
        return true;
    },        // APP_WRITE_NASTRAN
    [](const AppTranslateCall* c) {
        Tvl_WriteDeck(c->type, c->code, c->outcome);
        return true;
    },        // APP_WRITE_TOVEL
    [](const AppTranslateCall* c) {
        uint8_t changed = 0;
        Brt_WriteDeck(c->type, &changed);
        return true;
    },        // APP_WRITE_BRANTOR
    [](const AppTranslateCall* c) {
        // Both numbers become 0 or 1 by the comparison before they are narrowed to a byte. A bare
        // cast would keep only the low eight bits: a run of 256 would turn into 0 and the solver
        // would not start. Variant 0 selects the 4.4 form and 1 the form for 5.
        Ans_WriteDeck(static_cast<uint8_t>(c->variant != 0), c->type, c->outcome, static_cast<uint8_t>(c->run != 0));
        return true;
    },        // APP_WRITE_ANSYS
    [](const AppTranslateCall* c) {
        Algor_WriteDeck(c->type, c->outcome);
        return true;
    },        // APP_WRITE_ALGOR
    [](const AppTranslateCall* c) {
        Vnd_WriteDeck(c->type, c->outcome);
        return true;
    },        // APP_WRITE_VANDOR
    [](const AppTranslateCall* c) {
        Lmb_WriteDeck(c->type, c->outcome);
        return true;
    },        // APP_WRITE_LUMBRA
    [](const AppTranslateCall* c) {
        // The one writer here that is given the path. The code is passed too, and the writer's own
        // answer goes back to the caller.
        return Neu_Write(c->type, c->code, c->outcome, false, c->path);
    },                                                                 // APP_WRITE_NEUTRAL
    [](const AppTranslateCall*) { return Out_WriteCsvTable() != 0; },  // APP_WRITE_CSV
    [](const AppTranslateCall* c) {
        // Only the analysis type is passed, so the caller's outcome byte keeps the value it had
        // before the call; a caller has to set it beforehand if it reads it afterwards.
        Pnd_WriteDeck(c->type);
        return true;
    },  // APP_WRITE_PONDREL
    [](const AppTranslateCall* c) {
        Abq_WriteDeck(c->type, c->outcome, static_cast<uint8_t>(c->run != 0));
        return true;
    },  // APP_WRITE_ABAQUS
    [](const AppTranslateCall* c) {
        // The run flag goes in as a plain comparison, without the cast to a byte used in the
        // neighbouring slots.
        Olm_WriteDeck(c->type, c->outcome, c->run != 0);
        return true;
    },  // APP_WRITE_OLMID
    [](const AppTranslateCall* c) {
        Sap_WriteDeck(c->type, c->outcome, static_cast<uint8_t>(c->run != 0));
        return true;
    },        // APP_WRITE_SAP
    [](const AppTranslateCall* c) {
        // Besides the type this writer needs the program code, which the other writers with a run
        // flag do not take.
        Caefem_WriteDeck(c->type, c->code, c->outcome, static_cast<uint8_t>(c->run != 0));
        return true;
    },        // APP_WRITE_CAEFEM
    [](const AppTranslateCall* c) {
        Unv_WriteDeck(c->type, c->outcome);
        return true;
    },        // APP_WRITE_ORVESSA
    [](const AppTranslateCall* c) {
        Flow_WriteDeck(c->type, c->outcome, static_cast<uint8_t>(c->run != 0));
        return true;
    },        // APP_WRITE_FLOWRIN
    [](const AppTranslateCall* c) {
        Dyna_WriteDeck(c->type, c->outcome, static_cast<uint8_t>(c->run != 0));
        return true;
    },        // APP_WRITE_DYNA
    [](const AppTranslateCall* c) {
        Marc_WriteDeck(c->type, c->outcome, static_cast<uint8_t>(c->run != 0));
        return true;
    },        // APP_WRITE_MARC
    [](const AppTranslateCall* c) {
        Hrn_WriteDeck(c->type, c->outcome, static_cast<uint8_t>(c->run != 0));
        return true;
    },        // APP_WRITE_HARNIK
    [](const AppTranslateCall*) {
        Fatigue_WriteDeck(0, 0, 0);
        return true;
    },        // APP_WRITE_FATIGUE
    [](const AppTranslateCall* c) { return Olm_RunSolver(c->parent); },  // APP_RUN_OLMID
    [](const AppTranslateCall* c) {
        // Needs only the parent window; type, outcome and run are not looked at, and the caller
        // gets true whatever became of the start.
        Fatigue_RunSolver(c->parent);
        return true;
    },  // APP_RUN_FATIGUE
};

namespace {
AppTranslateEntry s_builtWriters[APP_WRITER_SLOTS];
// The initialiser is a comma expression that copies the finished table and then yields true, so no
// start-up function has to be called for it. The copy relies on the table being defined above it
// in this same file.
[[maybe_unused]] const bool s_writersSaved =
    (std::copy(std::begin(g_App_DeckWriters), std::end(g_App_DeckWriters), s_builtWriters), true);
}  // namespace

// Copies into the existing array rather than exchanging it, so code that holds a pointer to a slot
// sees the built-in entry again. Valid once static initialisation is over; before that the saved
// slots may still be null.
void App_ResetWriterTable() { std::copy(std::begin(s_builtWriters), std::end(s_builtWriters), g_App_DeckWriters); }
