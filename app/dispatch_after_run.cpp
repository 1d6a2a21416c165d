// The readers that take the results of a finished analysis run, by the job record's run kind. A
// slot is wired by putting the interface's after-run reader in place of its nullptr.
#include <algorithm>
#include <iterator>

#include "app/dispatch_tables.h"
#include "interfaces/abaqus/abq_fil_reader.h"
#include "interfaces/ansys/ans_res_reader.h"
#include "interfaces/links/links.h"
#include "interfaces/lsdyna/lsd_results.h"
#include "interfaces/nastran/nas_f06.h"
#include "interfaces/sap4/cmd/sap_results_cmd.h"
#include "interfaces/olmid/olmid_results.h"

AppAfterRunEntry g_App_AfterRunReaders[APP_RUN_KINDS] = {
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    [](WPARAM status, LPARAM) { Nas_LoadKzwResultsAfterRun(static_cast<int32_t>(status)); },  // 4
    [](WPARAM status, LPARAM) { Ans_ReadResultsAfterRun(static_cast<int32_t>(status)); },     // 5
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    [](WPARAM status, LPARAM) { Abq_ReadResultsAfterRun(static_cast<int32_t>(status)); },  // 16
    [](WPARAM status, LPARAM l) {
        Olm_ReadResultsAfterRun(static_cast<int32_t>(status), static_cast<int32_t>(l));
    },  // 17
    [](WPARAM status, LPARAM) { Sap_ReadResultsAfterRun(static_cast<int32_t>(status)); },  // 18
    nullptr,
    [](WPARAM status, LPARAM) { Caefem_ReadResultsAfterRun(static_cast<int32_t>(status), 0); },  // 20
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    [](WPARAM status, LPARAM) { Nas_LoadJelResultsAfterRun(static_cast<int32_t>(status)); },  // 26
    [](WPARAM status, LPARAM) { Flow_ReadResultsAfterRun(static_cast<int32_t>(status), 0); },  // 27
    [](WPARAM status, LPARAM l) {
        Dyna_ReadResultsAfterRun(static_cast<int32_t>(status), static_cast<int32_t>(l));
    },  // 28
    nullptr,
    [](WPARAM, LPARAM) {},  // 30: the converter's output is not read back
    [](WPARAM status, LPARAM) { Nas_LoadNeResultsAfterRun(static_cast<int32_t>(status)); },  // 31
};

namespace {
AppAfterRunEntry s_builtAfterRun[APP_RUN_KINDS];
[[maybe_unused]] const bool s_afterRunSaved =
    (std::copy(std::begin(g_App_AfterRunReaders), std::end(g_App_AfterRunReaders), s_builtAfterRun), true);
}  // namespace

void App_ResetAfterRunTable()
{
    std::copy(std::begin(s_builtAfterRun), std::end(s_builtAfterRun), g_App_AfterRunReaders);
}

void App_ResetDispatchTables()
{
    App_ResetWriterTable();
    App_ResetModelReaderTable();
    App_ResetResultsReaderTable();
    App_ResetGeometryTables();
    App_ResetAfterRunTable();
}
