// The entry points of the outside programs' interfaces that File Import, Export and Analyze
// reach: plain arrays, one per kind of entry, filled in by the interfaces as they are built
// (an empty slot reports "Command Not Currently Available."). Tests put recording stubs here.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"
#include "results/cmd/output_csv_cmd.h"

// Everything an entry may be handed; each slot below names the fields it reads.
struct AppTranslateCall {
    HWND parent;
    int32_t code;      // AnalysisProgramCode
    int32_t type;      // AnalysisType
    const char* path;  // the file, or null: the interface asks for it
    uint8_t* outcome;  // writers: 1 renumbered or flipped the model, 2 added elements
    bool* handOver;    // NASTRAN writer: set when a solver shell took the job; may be null
    bool* fileGiven;   // results readers: true when the caller named the file (read without asking)
    bool given;        // NASTRAN writer: start without asking
    int32_t run;       // writers: 1 starts the solver after writing
    int32_t variant;   // ANSYS writer 0 (4.4) or 1 (5); ANSYS model reader 4 or 5;
                       // LS-DYNA and MARC readers 0 results, 1 model only
    bool scaleGiven;   // geometry importers: AMMGeomScale came from the command line
    double version;    // geometry exporters (formats 0, 1): the chosen version
    void* igesParams;  // geometry exporter 5: the IGES parameter record
};
typedef bool (*AppTranslateEntry)(const AppTranslateCall* call);
// After-run readers: the completion status (0 failed, 1 done, 2 warnings, 3 data check, other
// waiting) and the message's lParam.
typedef void (*AppAfterRunEntry)(WPARAM status, LPARAM l);

// ---- deck writers and solver runs (app/dispatch_writers.cpp) ----
// All read type and outcome; NASTRAN also code, given, handOver; TOVEL and CAEFEM also code;
// ANSYS also variant; all with a run flag read run.
enum : int32_t {
    APP_WRITE_NASTRAN,  // Nas_WriteModel (type, code, outcome, given, handOver)
    APP_WRITE_TOVEL,    // Tvl_WriteDeck (type, code, outcome)
    APP_WRITE_BRANTOR,  // Brt_WriteDeck (type, outcome, run)
    APP_WRITE_ANSYS,    // Ans_WriteDeck (variant, type, outcome, run)
    APP_WRITE_ALGOR,    // Algor_WriteDeck (type, outcome)
    APP_WRITE_VANDOR,   // Vnd_WriteDeck (type, outcome)
    APP_WRITE_LUMBRA,   // Lmb_WriteDeck (type, outcome)
    APP_WRITE_NEUTRAL,  // Neu_Write (type, code 9, outcome, 0, path)
    APP_WRITE_CSV,      // Out_WriteCsvTable ()
    APP_WRITE_PONDREL,  // Pnd_WriteDeck (type)
    APP_WRITE_ABAQUS,   // Abq_WriteDeck (type, outcome, run)
    APP_WRITE_OLMID,    // Olm_WriteDeck (type, outcome)
    APP_WRITE_SAP,      // Sap_WriteDeck (type, outcome, run)
    APP_WRITE_CAEFEM,   // Caefem_WriteDeck (type, code, outcome, run)
    APP_WRITE_ORVESSA,  // Unv_WriteDeck (type, outcome)
    APP_WRITE_FLOWRIN,  // Flow_WriteDeck (type, outcome, run)
    APP_WRITE_DYNA,     // Dyna_WriteDeck (type, outcome, run)
    APP_WRITE_MARC,     // Marc_WriteDeck (type, outcome, run)
    APP_WRITE_HARNIK,   // Hrn_WriteDeck (type, outcome, run)
    APP_WRITE_FATIGUE,  // Fatigue_WriteDeck (outcome, 0, 0)
    APP_RUN_OLMID,      // Olm_RunSolver (parent)
    APP_RUN_FATIGUE,    // Fatigue_RunSolver (parent)
    APP_WRITER_SLOTS
};
extern AppTranslateEntry g_App_DeckWriters[APP_WRITER_SLOTS];

// ---- analysis model readers (app/dispatch_model_readers.cpp) ----
enum : int32_t {
    APP_MODEL_NASTRAN,  // Nas_ReadBulk (code, path)
    APP_MODEL_TOVEL,    // Tvl_ReadModel (code)
    APP_MODEL_BRANTOR,  // Brt_ReadModel (no path)
    APP_MODEL_ANSYS,    // Ans_ReadModel (variant 4 or 5, path)
    APP_MODEL_ALGOR,    // Algor_ReadModel ()
    APP_MODEL_VANDOR,   // Vnd_ReadModel ()
    APP_MODEL_LUMBRA,   // Lmb_ReadModel ()
    APP_MODEL_NEUTRAL,  // Neu_Read (path, 0, code, 0): codes 9, 20, 28 and 33
    APP_MODEL_PONDREL,  // Pnd_ReadModel ()
    APP_MODEL_ABAQUS,   // Abq_ReadModel (path)
    APP_MODEL_SAP,      // Sap_ReadModel ()
    APP_MODEL_ORVESSA,  // Unv_ReadModel ()
    APP_MODEL_DYNA,     // Dyna_ReadResults (0, no path, variant 1: model only)
    APP_MODEL_MARC,     // Marc_ReadResults (0, no path, variant 1: model only)
    APP_MODEL_SLOTS
};
extern AppTranslateEntry g_App_ModelReaders[APP_MODEL_SLOTS];

// ---- results readers (app/dispatch_results_readers.cpp); fileGiven is never null ----
enum : int32_t {
    APP_RESULTS_NASTRAN,  // Nas_ReadF06 (fileGiven, code, path)
    APP_RESULTS_ZYT,      // Nas_ReadZytResults (fileGiven, path)
    APP_RESULTS_TOVEL,    // Tvl_ReadResults (fileGiven, code)
    APP_RESULTS_BRANTOR,  // Brt_ReadResults (fileGiven)
    APP_RESULTS_ANSYS44,  // Ans_ReadResults44 (fileGiven)
    APP_RESULTS_ANSYS,    // Ans_ReadResults (value of fileGiven, no path)
    APP_RESULTS_ALGOR,    // Algor_ReadResults (fileGiven)
    APP_RESULTS_VANDOR,   // Vnd_ReadResults (path, 7)
    APP_RESULTS_LUMBRA,   // Lmb_ReadResults (fileGiven)
    APP_RESULTS_NEUTRAL,  // Neu_Read (no path, 0, code, 0): codes 9, 20, 28, 33 and 35
    APP_RESULTS_CSV,      // Out_ReadCsvTable (fileGiven)
    APP_RESULTS_PONDREL,  // Pnd_ReadResults (fileGiven)
    APP_RESULTS_ABAQUS,   // Abq_ReadResults (value of fileGiven, no path, 0)
    APP_RESULTS_OLMID,    // Olm_ReadResults (path)
    APP_RESULTS_SAP,      // Sap_ReadResults (0, no path)
    APP_RESULTS_GENESIS,  // Genesis_ReadResults (fileGiven)
    APP_RESULTS_DYNA,     // Dyna_ReadResults (0, no path, variant 0: model and results)
    APP_RESULTS_MARC,     // Marc_ReadResults (0, no path, variant 0: results)
    APP_RESULTS_SLOTS
};
extern AppTranslateEntry g_App_ResultsReaders[APP_RESULTS_SLOTS];

// ---- geometry (app/dispatch_geometry.cpp) ----
// Importers by program code (10 DXF, 11 IGES, 21 RQL, 27 STL, 29 ACIS, 30 Parasolid, 34 STEP,
// 37 CATIA, 38 Pro/E, 39 VDA, 40 Solid Edge, 42 Unigraphics): code, path, scaleGiven.
constexpr int32_t APP_GEOMETRY_CODES = 43;
extern AppTranslateEntry g_App_GeometryImporters[APP_GEOMETRY_CODES];
// Exporters by format: 0 Parasolid and 1 ACIS Xlate_ExportBodies (parent, code = format,
// version); 2 Stl_Export (); 3 Vrml_Export (); 4 Xlate_ExportStep (parent, 4);
// 5 Iges_ExportViaTranslator (parent, igesParams).
constexpr int32_t APP_GEOMETRY_FORMATS = 6;
extern AppTranslateEntry g_App_GeometryExporters[APP_GEOMETRY_FORMATS];

// ---- after-run readers by run kind (app/dispatch_after_run.cpp) ----
// 4 Nas_LoadKzwResultsAfterRun, 5 Ans_ReadResultsAfterRun, 16 Abq_ReadResultsAfterRun,
// 17 Olm_ReadResultsAfterRun, 18 Sap_ReadResultsAfterRun, 20 Caefem_ReadResultsAfterRun,
// 26 Nas_LoadJelResultsAfterRun, 27 Flow_ReadResultsAfterRun, 28 Dyna_ReadResultsAfterRun,
// 30 Hrn_ReadResultsAfterRun, 31 Nas_LoadNeResultsAfterRun. Kinds 7 and 11 have none.
constexpr int32_t APP_RUN_KINDS = 32;
extern AppAfterRunEntry g_App_AfterRunReaders[APP_RUN_KINDS];

// Tests: every table back to what the program was built with (one reset per table file).
void App_ResetDispatchTables();
void App_ResetWriterTable();
void App_ResetModelReaderTable();
void App_ResetResultsReaderTable();
void App_ResetGeometryTables();
void App_ResetAfterRunTable();
