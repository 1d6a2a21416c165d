// Solver messages of a results read: message records of type 93 and the two review dialogs.
#include "results/solver_messages.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/output_record.h"
#include "core/util/line_reader.h"
#include "platform/win/win.h"

namespace {

// Keeps each solver message under its category with keys counted up from 1, so the highest key is
// also the category's count. Readers see the categories as one list from position 0, which Locate
// turns into a category and key. A record holds the message text, cut to fit, and the file offset
// of its line, where Out_MessageDetails seeks to read the lines again.
constexpr int32_t DETAIL_LINE_SIZE = 2048;

int32_t HighestKey(int32_t category)
{
    const int32_t id = Db_NextId(0, DBT_SOLVER_MESSAGE, DB_SEEK_AT_OR_BEFORE, category, ID_MAX, 1);
    return Id_IsNone(id) ? 0 : id;
}

bool ReadMessage(int32_t category, int32_t key, SolverMessageRecord* r)
{
    std::memset(r, 0, sizeof *r);
    int32_t id = key;
    if (!Db_Read(id, r, category)) return false;
    r->text[SOLVER_MESSAGE_CHARS - 1] = '\0';
    return true;
}

// Category and key of list position i, counted through the categories in the list's order.
bool Locate(int32_t i, int32_t* category, int32_t* key)
{
    if (i < 0) return false;
    for (int32_t c = OUT_SOLVER_WARNING; c <= OUT_SOLVER_FATAL; c++) {
        // With 2 messages in the first category and 3 in the next, position 3 passes the first,
        // becomes 1 and gives key 2 of the second.
        const int32_t n = HighestKey(c);
        if (i < n) {
            *category = c;
            *key = i + 1;
            return true;
        }
        i -= n;
    }
    return false;
}

}  // namespace

void Out_ClearMessages() { Db_DeleteAllSets(DBT_SOLVER_MESSAGE); }

bool Out_StoreMessage(int32_t category, const char* line)
{
    if (category < OUT_SOLVER_WARNING || category > OUT_SOLVER_FATAL || line == nullptr) return false;
    SolverMessageRecord r{};
    // The offset comes from the line reader's state, so a message must be stored before the reader
    // moves on. Starts past 0x7fffffff are held at that value to fit the 32-bit field.
    const int64_t start = Txt_LineStart();
    r.fileOffset = start > 0x7fffffff ? 0x7fffffff : static_cast<int32_t>(start);
    std::snprintf(r.text, sizeof r.text, "%s", line);
    int32_t key = HighestKey(category) + 1;
    return Db_Write(key, &r, category);
}

int32_t Out_MessageCount(int32_t category) { return HighestKey(category); }

bool Out_MessageDetails(int32_t index, int32_t lines, std::vector<std::string>* out)
{
    out->clear();
    int32_t category = 0, key = 0;
    SolverMessageRecord r;
    if (!Locate(index, &category, &key) || !ReadMessage(category, key, &r)) return false;
    Txt_Seek(r.fileOffset);
    static char line[DETAIL_LINE_SIZE];
    for (int32_t i = 0; i < lines; i++) {
        Txt_ReadLine(line);
        if (!Txt_LineWasRead()) break;
        out->push_back(line);
    }
    return true;
}

bool Out_GetMessage(int32_t i, int32_t* category, int64_t* offset, char* text)
{
    int32_t c = 0, key = 0;
    SolverMessageRecord r;
    if (!Locate(i, &c, &key) || !ReadMessage(c, key, &r)) return false;
    if (category != nullptr) *category = c;
    if (offset != nullptr) *offset = r.fileOffset;
    // Copies the whole field, so text needs room for sizeof r.text bytes however short the message
    // is.
    if (text != nullptr) std::memcpy(text, r.text, sizeof r.text);
    return true;
}

int32_t Out_MessageHelpContext(const char* text)
{
    const char* p = text;
    while (*p != '\0' && !std::isdigit(static_cast<unsigned char>(*p))) p++;
    int64_t n = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); p++) {
        n = n * 10 + (*p - '0');
        // Checked after each digit, so n cannot overflow its 64 bits. Only the first run of digits
        // counts: "Error 1234 at 56" gives 1234, and a text without digits gives 0.
        if (n > 0x7fffffff) return 0;
    }
    return static_cast<int32_t>(n);
}
