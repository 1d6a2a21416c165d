// The results readers of File Import, Analysis Results. A slot is wired by putting the
// interface's entry (or a one-line adapter to its arguments) in place of its nullptr. An entry
// answers false when the read failed: what it made is then removed again by the caller.
#include <algorithm>
#include <iterator>

#include "app/dispatch_tables.h"
#include "interfaces/tovel/tovel_results.h"
#include "interfaces/lumbra/lumbra_results.h"
#include "interfaces/abaqus/abq_fil_reader.h"
#include "interfaces/algor/algor_results.h"
#include "interfaces/ansys/ans_res_reader.h"
#include "interfaces/brantor/brantor_results.h"
#include "interfaces/genesis/genesis_results.h"
#include "interfaces/lsdyna/lsd_results.h"
#include "interfaces/marc/marc_results.h"
#include "interfaces/nastran/nas_f06.h"
#include "interfaces/nastran/zyt_reader.h"
#include "interfaces/sap4/cmd/sap_results_cmd.h"
#include "interfaces/neutral/neutral_file.h"
#include "interfaces/vandor/vandor_results.h"
#include "interfaces/pondrel/pondrel_results.h"
#include "interfaces/olmid/olmid_results.h"
#include "results/output_csv.h"
#include "results/cmd/output_csv_cmd.h"

// Calls the results reader of each outside program with the arguments it takes and reduces its
// answer to one bool, true for a read that worked. The table is indexed by the APP_RESULTS_
// values, so the order here must match the enum. Readers that take the "file given" flag by
// address get a local byte, and what they leave in it is stored back through fileGiven; the other
// slots leave the caller's flag as it was. A start-up copy of the table serves the reset.
AppTranslateEntry g_App_ResultsReaders[APP_RESULTS_SLOTS] = {
    [](const AppTranslateCall* c) {
        // The reader works on a uint8_t while the caller holds a bool, so the flag is copied out,
        // passed by address and stored back as true or false. Any value but 0 left by the reader
        // becomes true.
        uint8_t unattended = *c->fileGiven ? 1 : 0;
        // The answer is kept in a local because the flag has to be stored back after the call and
        // before the return. The path goes along even when the flag is 0.
        const bool read = Nas_ReadF06(&unattended, c->code, c->path);
        *c->fileGiven = unattended != 0;
        return read;
    },  // APP_RESULTS_NASTRAN
    [](const AppTranslateCall* c) {
        // Here the flag is 1 only if a file name really came with it: fileGiven true with an empty
        // path starts the reader with 0. The stored-back value can therefore turn the caller's
        // true into false even if the reader leaves the byte alone.
        uint8_t given = *c->fileGiven && c->path != nullptr && c->path[0] != '\0' ? 1 : 0;
        const bool read = Nas_ReadZytResults(&given, c->path);
        *c->fileGiven = given != 0;
        return read;
    },        // APP_RESULTS_ZYT
    [](const AppTranslateCall* c) {
        uint8_t confirmed = *c->fileGiven ? 1 : 0;
        // Only the answer 1 counts as a read that worked; any other number is reported as a
        // failure.
        const bool read = Tvl_ReadResults(&confirmed, c->code, c->path) == 1;
        *c->fileGiven = confirmed != 0;
        return read;
    },        // APP_RESULTS_TOVEL
    [](const AppTranslateCall* c) {
        uint8_t quiet = *c->fileGiven ? 1 : 0;
        // Flag and path are judged apart: with fileGiven true and an empty path, quiet is still 1
        // but the reader gets a null path. A path that came without the flag is dropped too, so a
        // leftover name is not read by mistake.
        const bool given = *c->fileGiven && c->path != nullptr && c->path[0] != '\0';
        const bool read = Brt_ReadResults(&quiet, given ? c->path : nullptr);
        *c->fileGiven = quiet != 0;
        return read;
    },        // APP_RESULTS_BRANTOR
    [](const AppTranslateCall* c) {
        uint8_t confirmed = *c->fileGiven ? 1 : 0;
        const bool given = *c->fileGiven && c->path != nullptr && c->path[0] != '\0';
        const bool read = Ans_ReadResults44(&confirmed, given ? c->path : nullptr) == 1;
        *c->fileGiven = confirmed != 0;
        return read;
    },  // APP_RESULTS_ANSYS44
    [](const AppTranslateCall* c) {
        const bool given = *c->fileGiven && c->path != nullptr && c->path[0] != '\0';
        // This reader takes the flag by value, so it cannot change the caller's. Flag and path
        // agree: true with a name, or false with null.
        return Ans_ReadResults(given, given ? c->path : nullptr);
    },  // APP_RESULTS_ANSYS
    [](const AppTranslateCall* c) {
        uint8_t flag = *c->fileGiven ? 1 : 0;
        // The path is not handed over; the flag is all this reader learns about the file.
        const bool read = Algor_ReadResults(&flag);
        *c->fileGiven = flag != 0;
        return read;
    },  // APP_RESULTS_ALGOR
    [](const AppTranslateCall* c) {
        // This slot also accepts a null fileGiven and treats it as no file named. The pointer test
        // has to stay in front of the dereference.
        const bool given = c->fileGiven != nullptr && *c->fileGiven && c->path != nullptr && c->path[0] != '\0';
        return Vnd_ReadResults(given ? c->path : nullptr, c->code);
    },                                                                                   // APP_RESULTS_VANDOR
    [](const AppTranslateCall* c) {
        uint8_t confirmed = *c->fileGiven ? 1 : 0;
        // The path is passed as it came, null or empty included, and again only 1 means success.
        const bool read = Lmb_ReadResults(&confirmed, c->path) == 1;
        *c->fileGiven = confirmed != 0;
        return read;
    },  // APP_RESULTS_LUMBRA
    [](const AppTranslateCall* c) { return Neu_Read(nullptr, false, c->code, false); },  // APP_RESULTS_NEUTRAL
    [](const AppTranslateCall*) { return Out_ReadCsvTable(nullptr); },                   // APP_RESULTS_CSV
    [](const AppTranslateCall* c) {
        uint8_t noQuestions = *c->fileGiven ? 1 : 0;
        const bool given = *c->fileGiven && c->path != nullptr && c->path[0] != '\0';
        // As for BRANTOR, noQuestions follows the flag alone, while the path is null unless both
        // the flag and a name were given.
        const bool read = Pnd_ReadResults(&noQuestions, given ? c->path : nullptr);
        *c->fileGiven = noQuestions != 0;
        return read;
    },  // APP_RESULTS_PONDREL
    [](const AppTranslateCall* c) {
        const bool given = *c->fileGiven && c->path != nullptr && c->path[0] != '\0';
        return Abq_ReadResults(given, given ? c->path : nullptr, false);
    },  // APP_RESULTS_ABAQUS
    [](const AppTranslateCall* c) {
        const bool given = *c->fileGiven && c->path != nullptr && c->path[0] != '\0';
        // There is no flag argument, so a null path is the only sign that no file was named.
        return Olm_ReadResults(given ? c->path : nullptr);
    },  // APP_RESULTS_OLMID
    [](const AppTranslateCall* c) {
        const bool given = *c->fileGiven && c->path != nullptr && c->path[0] != '\0';
        return Sap_ReadResults(given ? 1 : 0, given ? c->path : nullptr);
    },  // APP_RESULTS_SAP
    [](const AppTranslateCall* c) {
        const bool given = *c->fileGiven && c->path != nullptr && c->path[0] != '\0';
        // Zero counts as success here and only a negative answer is a failure, unlike the LS-DYNA
        // slot below, where 0 is the failure.
        return Genesis_ReadResults(nullptr, given ? c->path : nullptr) >= 0;
    },  // APP_RESULTS_GENESIS
    [](const AppTranslateCall* c) {
        const bool given = *c->fileGiven && c->path != nullptr && c->path[0] != '\0';
        // The last argument is fixed at false, so the record's variant has no effect in this slot.
        return Dyna_ReadResults(0, given ? c->path : nullptr, false) != 0;
    },  // APP_RESULTS_DYNA
    [](const AppTranslateCall* c) {
        const bool given = *c->fileGiven && c->path != nullptr && c->path[0] != '\0';
        return Marc_ReadResults(nullptr, given ? c->path : nullptr, false);
    },  // APP_RESULTS_MARC
};

namespace {
AppTranslateEntry s_builtResultsReaders[APP_RESULTS_SLOTS];
// Runs the copy once, before main in the usual build; the value true is never used. Moved above
// the table, it could no longer count on the slots being filled.
[[maybe_unused]] const bool s_resultsReadersSaved =
    (std::copy(std::begin(g_App_ResultsReaders), std::end(g_App_ResultsReaders), s_builtResultsReaders), true);
}  // namespace

// Restores all slots, changed or not. It must not be called from another file's static
// initialiser, which could run before the copy is taken and would then fill the table with nulls.
void App_ResetResultsReaderTable()
{
    std::copy(std::begin(s_builtResultsReaders), std::end(s_builtResultsReaders), g_App_ResultsReaders);
}
