// The universal file's header datasets: 151 (file and program names, dates) both ways, the model
// header 2400 as read, the year table 180 and the function datasets 794 and 796 as written.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/msg/message_output.h"
#include "core/records/function_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "interfaces/unv/unv_file.h"
#include "interfaces/unv/unv_internal.h"

namespace {

constexpr int32_t MSG_MODEL_FILE = 22751;  // " Model File : %s"
constexpr int32_t MSG_CREATED_BY = 22752;  // " Created By : %s"
constexpr int32_t MSG_WRITTEN_BY = 22753;  // " Written By : %s"
constexpr int32_t MSG_WRITTEN_ON = 22754;  // " Written On : %s"
constexpr int32_t UNV_NAME_COLUMNS = 80;    // a name record of dataset 151

std::time_t (*s_clock)() = nullptr;

// Date "dd-Mon-yy" (day blank-padded) and time "hh:mm:ss" of the clock's local time.
void DateAndTime(char date[16], char clock[16])
{
    static const char* const MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = s_clock != nullptr ? s_clock() : std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    std::snprintf(date, 16, "%2d-%s-%02d", t.tm_mday, MONTHS[t.tm_mon % 12], t.tm_year % 100);
    std::snprintf(clock, 16, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
}

const char* Caption()
{
    const char* c = Shell_Caption();
    return c != nullptr ? c : "";
}

void WriteValues(const std::vector<double>& values)
{
    int32_t open = 0;
    for (double v : values) {
        OutFile_Printf("%25s", Txt_FormatExp(v, 25, 17));
        if (++open == 3) {
            OutFile_Printf("\n");
            open = 0;
        }
    }
    if (open != 0) OutFile_Printf("\n");
}

}  // namespace

void Unv_SetClock(std::time_t (*clock)()) { s_clock = clock; }

void Unv_ReadHeader()
{
    UnvReadContext* c = Unv_Context();
    ++c->part;
    for (int32_t record = 1; record <= 7; ++record) {
        if (!Unv_ReadLine() || Unv_IsTail(c->line)) return;
        switch (record) {
        case 1: Msg_Print(0, MSG_MODEL_FILE, c->line); break;
        case 3: Msg_Print(0, MSG_CREATED_BY, c->line); break;
        case 6: Msg_Print(0, MSG_WRITTEN_BY, c->line); break;
        case 7: {
            char when[21];
            std::snprintf(when, sizeof when, "%s", c->line);
            Msg_Print(0, MSG_WRITTEN_ON, when);
            break;
        }
        default: break;
        }
    }
    Unv_SkipDataset();
}

void Unv_ReadModelHeader()
{
    ++Unv_Context()->modelHeaders;
    Unv_SkipDataset();
}

void Unv_WriteHeader()
{
    const char* name = Model_FileName();
    if (name == nullptr || name[0] == '\0') name = "Untitled";
    char date[16], clock[16];
    DateAndTime(date, clock);
    // The dataset's names are records of 80 characters: a longer model path keeps its end, its
    // file name, so that no line is longer than a reader takes.
    char shown[UNV_NAME_COLUMNS + 1], caption[UNV_NAME_COLUMNS + 1];
    Txt_CopyTail(shown, name, UNV_NAME_COLUMNS);
    Txt_CopyTail(caption, Caption(), UNV_NAME_COLUMNS);
    Unv_BeginDataset(151);
    OutFile_Printf("%s\n", shown);
    Unv_WriteDatasetCountLine();
    OutFile_Printf("%s\n", caption);
    OutFile_Printf("%10s%10s%10i%10i%10i\n", date, clock, 7, 10, 0);
    OutFile_Printf("%10s%10s\n", "Never", "Never");
    OutFile_Printf("%s\n", caption);
    OutFile_Printf("%10s%10s%5i%5i%5i%5i%5i\n", date, clock, 7, 10, 10, 0, 0);
    Unv_EndDataset();
}

void Unv_WriteYearTable()
{
    Unv_BeginDataset(180);
    for (int32_t i = 0; i < 100; ++i) OutFile_Printf("%02i %s%02i\n", i, i < 70 ? "20" : "19", i);
    Unv_EndDataset();
}

void Unv_WriteFunctions()
{
    FunctionRecord f{};
    for (int32_t id : Db_Ids(DBT_FUNCTION)) {
        if (!Db_Read(id, &f) || (f.funcType != 1 && f.funcType != 2)) continue;
        std::vector<double> xs, ys;
        FunctionPointRecord p{};
        int32_t point = 0;
        while (Db_ReadNext(&point, &p, id)) {
            xs.push_back(p.x);
            ys.push_back(p.y);
        }
        char title[27];
        std::snprintf(title, sizeof title, "%s", f.title);
        Unv_BeginDataset(f.funcType == 1 ? 794 : 796);
        OutFile_Printf("%10ld%10ld\n", static_cast<long>(id), 1L);
        OutFile_Printf("%s\n", title);
        OutFile_Printf("%10ld\n", static_cast<long>(xs.size()));
        WriteValues(xs);
        WriteValues(ys);
        Unv_EndDataset();
    }
}
