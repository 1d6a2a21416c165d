// The readers that take the results of a finished analysis run, by the job record's run kind. A
// slot is wired by putting the interface's after-run reader in place of its nullptr. Each read is
// one change: a reader that answers that its read failed leaves the output as it was before it.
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
#include "results/output_read_undo.h"

namespace {

// An after-run reader as a table entry, its read one change: a failed read is taken back.
template <bool (*READ)(int32_t)>
void AfterRun(WPARAM status, LPARAM)
{
    Out_ReadAsOneChange([&] { return READ(static_cast<int32_t>(status)); });
}
template <bool (*READ)(int32_t, int32_t)>
void AfterRunWithWord(WPARAM status, LPARAM l)
{
    Out_ReadAsOneChange([&] { return READ(static_cast<int32_t>(status), static_cast<int32_t>(l)); });
}

}  // namespace

AppAfterRunEntry g_App_AfterRunReaders[APP_RUN_KINDS] = {
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    AfterRun<Nas_LoadKzwResultsAfterRun>,  // 4
    AfterRun<Ans_ReadResultsAfterRun>,     // 5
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
    AfterRun<Abq_ReadResultsAfterRun>,          // 16
    AfterRunWithWord<Olm_ReadResultsAfterRun>,  // 17
    AfterRun<Sap_ReadResultsAfterRun>,          // 18
    nullptr,
    AfterRunWithWord<Caefem_ReadResultsAfterRun>,  // 20 (the word is not used)
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    AfterRun<Nas_LoadJelResultsAfterRun>,        // 26
    AfterRunWithWord<Flow_ReadResultsAfterRun>,  // 27 (the word is not used)
    AfterRunWithWord<Dyna_ReadResultsAfterRun>,  // 28
    nullptr,
    [](WPARAM, LPARAM) {},  // 30: the converter's output is not read back
    AfterRun<Nas_LoadNeResultsAfterRun>,  // 31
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
