// zub_MiscParseInit, zub_MiscParseInt, zub_MiscParseDouble, zub_MiscSaveNotes, zub_MiscGetNotes.
#include "automation/api_misc.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "automation/api_resolve.h"
#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/records/notes_record.h"
#include "core/util/fields.h"

namespace {

// Scripts keep their notes in the translation text, the set the deck writers copy into decks.
constexpr int32_t MISC_NOTES_SET = NOTES_SET_TRANSLATION;
constexpr size_t MISC_LINE_CHARS = 159;

const char* ParseInit(BasArg* a, double* result)
{
    char line[MISC_LINE_CHARS + 1];
    std::snprintf(line, sizeof line, "%s", a[0].text);
    // Only a line end is dropped: "1 2 3X" keeps its X.
    size_t n = std::strlen(line);
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = '\0';
    const int32_t count = Fld_SplitFields(line);
    *result = (count > 0 || Fld_CountFields(line) == 0) ? -1 : 0;
    return nullptr;
}

// The text of a field, or null when the number is outside the table or the field is empty.
const char* Field(int32_t k)
{
    if (k < 0 || k >= FLD_MAX_FIELDS) return nullptr;
    const FieldTable* t = Fld_Table();
    if (k >= t->count || t->field[k][0] == '\0') return nullptr;
    return t->field[k];
}

const char* ParseInt(BasArg* a, double* result)
{
    const char* f = Field(a[0].l);
    *result = 0;
    if (!f) return nullptr;
    char text[FLD_FIELD_CHARS];
    std::snprintf(text, sizeof text, "%s", f);
    int32_t v = 0;
    Fld_ParseInt(text, 0, &v);
    *static_cast<int32_t*>(a[1].ptr) = v;
    *result = -1;
    return nullptr;
}

const char* ParseDouble(BasArg* a, double* result)
{
    const char* f = Field(a[0].l);
    *result = 0;
    if (!f) return nullptr;
    double v = 0;
    Fld_ParseReal(f, 0.0, &v);
    *static_cast<double*>(a[1].ptr) = v;
    *result = -1;
    return nullptr;
}

std::string ReadNotes()
{
    std::string text;
    for (int32_t id = 1;; ++id) {
        NotesRecord rec{};
        int32_t at = id;
        if (!Db_Read(at, &rec, MISC_NOTES_SET)) break;
        if (rec.length < 0 || rec.length > NOTES_PIECE_CHARS) break;  // a damaged piece ends the text
        text.append(rec.text, (size_t)rec.length);
    }
    // The notes dialogs store the text with its NUL: the text ends there.
    const size_t end = text.find('\0');
    if (end != std::string::npos) text.resize(end);
    return text;
}

const char* SaveNotes(BasArg* a, double* result)
{
    *result = 0;
    if (!Api_ModelOpen()) return nullptr;
    std::string text = a[1].l != 0 ? ReadNotes() + "\n" + a[0].text : std::string(a[0].text);
    Db_DeleteSet(DBT_NOTES, MISC_NOTES_SET);
    size_t at = 0;
    int32_t id = 1;
    for (;;) {
        NotesRecord rec{};
        const size_t n = std::min<size_t>(NOTES_PIECE_CHARS, text.size() - at);
        rec.length = (int32_t)n;
        std::memcpy(rec.text, text.data() + at, n);
        int32_t rid = id++;
        if (!Db_Write(rid, &rec, MISC_NOTES_SET)) return nullptr;
        at += n;
        if (n < (size_t)NOTES_PIECE_CHARS) break;  // a full last piece is followed by an empty one
    }
    Db_Header()->notesInDecks = 1;
    *result = -1;
    return nullptr;
}

const char* GetNotes(BasArg* a, double* result)
{
    *a[0].str = Api_ModelOpen() ? ReadNotes() : std::string();
    *result = -1;
    return nullptr;
}

}  // namespace

void Api_InstallMisc()
{
    Api_SetHandler("MiscParseInit", ParseInit);
    Api_SetHandler("MiscParseInt", ParseInt);
    Api_SetHandler("MiscParseDouble", ParseDouble);
    Api_SetHandler("MiscSaveNotes", SaveNotes);
    Api_SetHandler("MiscGetNotes", GetNotes);
}
