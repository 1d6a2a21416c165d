// Resource lookups over the built-in tables and the tables loaded at run time.
#include "platform/res/res.h"

#include <strings.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/res/res_script.h"

namespace {

// A script loaded at run time, with the flat tables that point into it.
struct LoadedTables {
    // Owns the texts and bitmap bytes the flat tables below point at, so it must stay unchanged
    // once BuildTables has run.
    ResScript script;
    std::vector<ResString> strings;
    std::vector<std::vector<ResControl>> controls;
    std::vector<ResDialog> dialogs;
    std::vector<std::vector<ResMenuItem>> menuItems;
    std::vector<ResMenu> menus;
    std::vector<std::vector<ResAccel>> accelEntries;
    std::vector<ResAccelTable> accels;
    std::vector<ResBitmap> bitmaps;
    ResTables tables{};
};

struct ResState {
    // Held by pointer, so growth of this vector leaves each set where it is and results already
    // handed out stay valid until Res_Reset.
    std::vector<std::unique_ptr<LoadedTables>> loaded;  // most recent last
};
ResState res;

// An empty name becomes null because ById accepts only entries without a name and ByName only
// entries with one.
const char* NameOrNull(const std::string& s) { return s.empty() ? nullptr : s.c_str(); }

// Fills the flat tables with pointers into t->script, copying no text. Runs once per set, since
// the lists are appended to.
void BuildTables(LoadedTables* t)
{
    ResScript& s = t->script;
    for (auto& e : s.strings) t->strings.push_back({e.first, e.second.c_str()});
    t->controls.resize(s.dialogs.size());
    for (size_t i = 0; i < s.dialogs.size(); i++) {
        auto& d = s.dialogs[i];
        for (auto& c : d.controls)
            t->controls[i].push_back(
                {c.className.c_str(), c.text.c_str(), c.id, c.style, c.exStyle, c.x, c.y, c.cx, c.cy});
        // The dialog's control array is complete here; a later push_back could reallocate it and
        // leave this data() pointer dangling. Menus and accelerators follow the same order.
        t->dialogs.push_back({d.id, NameOrNull(d.name), d.style, d.exStyle, d.x, d.y, d.cx, d.cy, d.caption.c_str(),
                              d.fontName.c_str(), d.fontSize, NameOrNull(d.menuName), t->controls[i].data(),
                              (int32_t)t->controls[i].size()});
    }
    t->menuItems.resize(s.menus.size());
    for (size_t i = 0; i < s.menus.size(); i++) {
        for (auto& m : s.menus[i].items) t->menuItems[i].push_back({m.flags, m.id, m.text.c_str()});
        t->menus.push_back(
            {s.menus[i].id, NameOrNull(s.menus[i].name), t->menuItems[i].data(), (int32_t)t->menuItems[i].size()});
    }
    t->accelEntries.resize(s.accels.size());
    for (size_t i = 0; i < s.accels.size(); i++) {
        for (auto& a : s.accels[i].entries) t->accelEntries[i].push_back({a.flags, a.key, a.cmd});
        t->accels.push_back({s.accels[i].id, NameOrNull(s.accels[i].name), t->accelEntries[i].data(),
                             (int32_t)t->accelEntries[i].size()});
    }
    for (auto& b : s.bitmaps) t->bitmaps.push_back({b.id, NameOrNull(b.name), b.bytes.data(), (int32_t)b.bytes.size()});
    // Taken last for the same reason: the outer vectors have stopped growing.
    t->tables = {t->strings.data(), (int32_t)t->strings.size(), t->dialogs.data(), (int32_t)t->dialogs.size(),
                 t->menus.data(),   (int32_t)t->menus.size(),   t->accels.data(),  (int32_t)t->accels.size(),
                 t->bitmaps.data(), (int32_t)t->bitmaps.size()};
}

// Calls fn on each table set, the most recently loaded first and the built-in tables last,
// until fn returns a result.
template <class T, class F> const T* Search(F fn)
{
    // Counts down without going below zero: with three sets i takes 2, 1, 0, and with none the
    // loop is skipped.
    for (size_t i = res.loaded.size(); i-- > 0;)
        if (const T* r = fn(res.loaded[i]->tables)) return r;
    return fn(RES_BUILTIN);
}

// Linear search that needs no order. An entry with a name is passed over even when its id equals
// the one asked for.
template <class T> const T* ById(const T* list, int32_t n, int32_t id)
{
    for (int32_t i = 0; i < n; i++)
        if (!list[i].name && list[i].id == id) return &list[i];
    return nullptr;
}
template <class T> const T* ByName(const T* list, int32_t n, const char* name)
{
    if (!name) return nullptr;
    for (int32_t i = 0; i < n; i++)
        if (list[i].name && strcasecmp(list[i].name, name) == 0) return &list[i];
    return nullptr;
}

}  // namespace

namespace {
// Binary search, correct only on ascending IDs. An empty table gives hi = -1 and falls straight
// through to nullptr.
const ResString* StringIn(const ResTables& t, int32_t id)
{
    int32_t lo = 0, hi = t.stringCount - 1;
    while (lo <= hi) {
        int32_t mid = (lo + hi) / 2;
        if (t.strings[mid].id == id) return &t.strings[mid];
        if (t.strings[mid].id < id) lo = mid + 1;
        else hi = mid - 1;
    }
    return nullptr;
}
}  // namespace

const char* Res_String(int32_t id)
{
    const ResString* s = Search<ResString>([id](const ResTables& t) { return StringIn(t, id); });
    return s ? s->text : nullptr;
}

const char* Res_BuiltinString(int32_t id)
{
    const ResString* s = StringIn(RES_BUILTIN, id);
    return s ? s->text : nullptr;
}

// With size 5 the text "Cancel" is cut to "Canc" and 4 is returned, so the result counts the bytes
// copied, not the full length.
int32_t Res_LoadString(int32_t id, char* buf, int32_t size)
{
    if (!buf || size <= 0) return 0;
    buf[0] = 0;
    const char* s = Res_String(id);
    if (!s) return 0;
    size_t n = strlen(s);
    if (n > (size_t)size - 1) n = (size_t)size - 1;
    memcpy(buf, s, n);
    buf[n] = 0;
    return (int32_t)n;
}

// A run-time dialog replaces a built-in one of the same number as a whole; nothing is merged.
const ResDialog* Res_FindDialog(int32_t id)
{
    return Search<ResDialog>([id](const ResTables& t) { return ById(t.dialogs, t.dialogCount, id); });
}
const ResDialog* Res_FindDialogNamed(const char* name)
{
    return Search<ResDialog>([name](const ResTables& t) { return ByName(t.dialogs, t.dialogCount, name); });
}
const ResMenu* Res_FindMenu(int32_t id)
{
    return Search<ResMenu>([id](const ResTables& t) { return ById(t.menus, t.menuCount, id); });
}
const ResMenu* Res_FindMenuNamed(const char* name)
{
    return Search<ResMenu>([name](const ResTables& t) { return ByName(t.menus, t.menuCount, name); });
}
const ResAccelTable* Res_FindAccel(int32_t id)
{
    return Search<ResAccelTable>([id](const ResTables& t) { return ById(t.accels, t.accelCount, id); });
}
const ResAccelTable* Res_FindAccelNamed(const char* name)
{
    return Search<ResAccelTable>([name](const ResTables& t) { return ByName(t.accels, t.accelCount, name); });
}
const ResBitmap* Res_FindBitmap(int32_t id)
{
    return Search<ResBitmap>([id](const ResTables& t) { return ById(t.bitmaps, t.bitmapCount, id); });
}
const ResBitmap* Res_FindBitmapNamed(const char* name)
{
    return Search<ResBitmap>([name](const ResTables& t) { return ByName(t.bitmaps, t.bitmapCount, name); });
}

bool Res_LoadScript(const char* text, const char* fileName, const char* baseDir, char* err, int32_t errSize)
{
    auto t = std::make_unique<LoadedTables>();
    std::string error;
    if (err && errSize > 0) err[0] = 0;
    if (!text || !ResScript_Parse(text, strlen(text), fileName, baseDir, &t->script, &error)) {
        if (!text) error = "no text";
        if (err && errSize > 0) {
            // Leaves room for the terminator: errSize 1 gives n = 0 and an empty message.
            size_t n = error.size() < (size_t)errSize - 1 ? error.size() : (size_t)errSize - 1;
            memcpy(err, error.data(), n);
            err[n] = 0;
        }
        return false;
    }
    // Must precede BuildTables: StringIn needs the ascending order, and sorting later would move
    // the strings the flat table points into.
    ResScript_Finish(&t->script);
    BuildTables(t.get());
    // The set becomes visible to lookups only now that its tables are complete.
    res.loaded.push_back(std::move(t));
    return true;
}

// Frees the loaded sets, so pointers obtained from them through Res_String or the Res_Find
// functions end here; those into RES_BUILTIN stay valid.
void Res_Reset() { res.loaded.clear(); }
