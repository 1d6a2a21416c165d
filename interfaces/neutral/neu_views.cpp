// Neutral-file block 409, one view record as the view library holds it: the record field by
// field with the conversions of older versions, the option table and the visible layers.
#include <cstring>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/view_record.h"
#include "interfaces/neutral/neu_blocks.h"
#include "interfaces/neutral/neu_fields.h"

namespace {

constexpr int32_t BLOCK_VIEWS = 409;
// These counts are written ahead of their tables and also fix how many lines the reader takes, so
// changing one breaks the match with existing files. They are tied to the record layout too: 12
// reals from 328 end at 424, where the 12 shorts begin, and those end at 448.
constexpr int32_t SLOTS = 9, VALUES = 12, FACTORS = 9, TEXTS = 2;

// Starts with no hook set; until Neu_InstallViewHooks supplies one, a view about to be read starts
// as all zero bytes.
NeuViewHooks g_neuViewHooks{};

// Gives every field a value before reading, since a file of an older version carries only part of
// the record and whatever it lacks keeps what is set here.
void InitDefaultView(ViewRecord* view)
{
    if (g_neuViewHooks.initDefault) g_neuViewHooks.initDefault(view, 0);
    else std::memset(view, 0, sizeof *view);
}

// Field accessors over the record image by byte position.
struct Image {
    // Not owned: the record behind it must outlive the Image. A const Image still lets the bytes
    // be changed through this pointer.
    uint8_t* b;
    // The position counts bytes from the start of the record, and the caller's T must match the
    // field's width there. Copying with memcpy avoids any demand on alignment or on the type the
    // bytes were declared with.
    template <typename T> T Get(size_t at) const
    {
        T v;
        std::memcpy(&v, b + at, sizeof v);
        return v;
    }
    template <typename T> void Set(size_t at, T v) { std::memcpy(b + at, &v, sizeof v); }
};

// ---- writing

void W16(const Image& m, size_t at) { Neu_WriteShort(m.Get<int16_t>(at)); }
void W32(const Image& m, size_t at) { Neu_WriteInt(m.Get<int32_t>(at)); }
void WId(const Image& m, size_t at) { Neu_WriteId(m.Get<int32_t>(at)); }
void WR(const Image& m, size_t at) { Neu_WriteReal(m.Get<double>(at)); }
void WF(const Image& m, size_t at) { Neu_WriteFloat(m.Get<float>(at)); }
void WB(const Image& m, size_t at) { Neu_WriteByte(m.b[at]); }
void WFlag(const Image& m, size_t at) { Neu_WriteBool(m.b[at]); }
// Text fields take 26 bytes. The last one is forced to zero in the local copy, so a field filled
// to the brim is written as its first 25 characters instead of running into the next field.
void WText(const Image& m, size_t at)
{
    char text[26];
    std::memcpy(text, m.b + at, sizeof text);
    text[25] = '\0';
    Neu_WriteString(text);
}

// ---- reading: every field read is and-ed into ok, so a short or foreign entry is refused

struct Reader {
    Image m;
    // Only ever and-ed, so one failure sticks to the end of the record. The &= does not
    // short-circuit: later fields are still read after a failure, and the caller must look at ok
    // before using the record.
    bool ok = true;
    void R16(size_t at)
    {
        int16_t v = 0;
        ok &= Neu_ReadShort(&v);
        m.Set(at, v);
    }
    // For fields that are 16 bits in the file but 32 in the record. Reading unsigned keeps the
    // upper half of the range: 40000 is stored as 40000, not as -25536.
    void R16u32(size_t at)
    {
        uint16_t v = 0;
        ok &= Neu_ReadUShort(&v);
        m.Set<int32_t>(at, v);
    }
    void R32(size_t at)
    {
        int32_t v = 0;
        ok &= Neu_ReadInt(&v);
        m.Set(at, v);
    }
    void RR(size_t at)
    {
        double v = 0;
        ok &= Neu_ReadReal(&v);
        m.Set(at, v);
    }
    void RF(size_t at)
    {
        float v = 0;
        ok &= Neu_ReadFloat(&v);
        m.Set(at, v);
    }
    void RB(size_t at) { ok &= Neu_ReadByte(m.b + at); }
    void RFlag(size_t at) { ok &= Neu_ReadBool(m.b + at); }
    // The whole 26-byte buffer is copied over the field, so nothing of the default text is left
    // behind a shorter title. The two plot texts lie back to back: 556 + 26 = 582, and 582 + 26 =
    // 608 is the next field.
    void RText(size_t at)
    {
        char text[26] = "";
        ok &= Neu_ReadString(text, sizeof text);
        std::memcpy(m.b + at, text, sizeof text);
    }
    // The test comes before the step, so asking for another line when the input is already used up
    // clears ok.
    void Line()
    {
        ok &= !Neu_Exhausted();
        Neu_NextLine();
    }
};

// Options of a file version that are stored; the others keep their defaults.
int32_t StoredOptions(int32_t n)
{
    // The tests run from the oldest version up and the first that fails sets the limit. A 4.2 file
    // with 80 options passes the first test, fails the one for 4.3 and gets 71 stored. The four
    // item tables lie 90 entries apart in the record, so the limit must not exceed 90.
    int32_t limit = VIEW_DRAW_ITEMS;
    if (!Neu_ReadFrom(4.2)) limit = 66;
    else if (!Neu_ReadFrom(4.3)) limit = 71;
    else if (!Neu_ReadFrom(4.4)) limit = 72;
    else if (!Neu_ReadFrom(5.0)) limit = 76;
    return n < limit ? n : limit;
}

// The title, the display styles, orientation, scale and window, and the sets and vectors shown.
void ReadViewSettings(Reader& r)
{
    // The cursor still stands on the ID's line here. Each part read after this one ends by
    // stepping to the line where the next part begins.
    r.Line();
    r.RText(0);
    r.Line();
    r.R16u32(28), r.R16u32(32), r.R16u32(36);
    r.Line();
    for (size_t at : {40, 48, 56}) r.RR(at);
    r.Line();
    for (size_t at : {64, 72, 80}) r.RR(at);
    r.Line();
    r.RR(88), r.RR(96);
    // These fields continue the line of the two reals before them, so the version test must stay
    // ahead of the line step. Six reals follow the flag, at 1488, 1496 and so on to 1528.
    if (Neu_ReadFrom(7.1)) {
        r.RFlag(1480);
        for (size_t at = 1488; at <= 1528; at += 8) r.RR(at);
    }
    r.Line();
    if (Neu_ReadFrom(4.1)) {
        for (size_t at : {1128, 1136, 1144}) r.RR(at);
        r.Line();
        r.RR(1152);
        r.Line();
    }
    for (size_t at : {104, 108, 112, 116}) r.RF(at);
    r.Line();
    // The file order is not the order in the record: both shorts come before the two flags.
    // Neu_WriteViewRecord uses the same sequence, and the two must be changed together.
    r.R16(122), r.R16(126), r.RFlag(120), r.RFlag(124);
    if (Neu_ReadFrom(4.4)) r.RFlag(1236);
    r.Line();
    for (size_t at : {128, 132, 136, 140, 144}) r.R32(at);
    r.R32(1104), r.R32(148), r.R32(152);
    if (Neu_ReadFrom(4.2)) r.R32(1228), r.R32(1232);
    r.Line();
}

// The XY slots: output set, vector and entity of each curve.
void ReadViewXySlots(Reader& r)
{
    // Read to pass over it; the loop takes SLOTS lines whatever the count says.
    int16_t count = 0;
    r.ok &= Neu_ReadShort(&count);
    r.Line();
    for (size_t k = 0; k < SLOTS; k++) {
        // Three arrays of nine 4-byte values, one value of each per line: slot 2 goes to 164, 200
        // and 236. The last array ends at 264, where the next fields start.
        r.R32(156 + 4 * k), r.R32(192 + 4 * k), r.R32(228 + 4 * k);
        r.Line();
    }
}

// Vector lengths, section cuts, perspective, lighting, axes, deformation and animation; a file
// before version 4.1 carries no vector lengths and takes the defaults.
void ReadViewDisplayOptions(Reader& r, ViewRecord* view)
{
    if (Neu_ReadFrom(4.1)) {
        r.RF(1116), r.RF(1120), r.RFlag(1160), r.RB(1108);
        r.Line();
        r.RB(1226), r.R16(1224), r.RR(1216);
        r.Line();
        for (size_t at : {1168, 1176, 1184}) r.RR(at);
        r.Line();
        for (size_t at : {1192, 1200, 1208}) r.RR(at);
        r.Line();
    } else {
        // Set after InitDefaultView, so these values win over the defaults of the hook. No line is
        // stepped over, because such a file has none for this part.
        view->load_vector_length = view->other_vector_length = 100;
        view->show_all_layers = 1;
        view->surface_divisions = 7;
    }
    for (size_t at : {264, 268, 272, 276}) r.RF(at);
    r.Line();
    for (size_t at : {280, 284, 288, 292, 296}) r.RF(at);
    if (Neu_ReadFrom(5.0)) {
        r.RFlag(1304);
        // 1348 comes first in the file although it lies last in the record; sorting this list
        // would put values into the wrong fields.
        for (size_t at : {1348, 1308, 1312, 1316, 1320}) r.RF(at);
    }
    r.Line();
    for (size_t at : {300, 304, 308, 312, 316}) r.RF(at);
    r.Line();
    r.R16(320), r.R16(322);
    if (Neu_ReadFrom(4.41)) {
        r.R16(1248), r.R32(1252), r.RFlag(1256), r.R16(1258), r.R32(1272);
        for (size_t at : {1260, 1264, 1268}) r.R32(at);
        for (size_t at : {1280, 1288, 1296}) r.RR(at);
    }
    r.Line();
    // Four whole lines that exist only from 6.0 on. Both the fields and their line steps must stay
    // inside the test, or an older file would lose its place.
    if (Neu_ReadFrom(6.0)) {
        for (size_t at = 1352; at <= 1372; at += 4) r.R32(at);
        r.R16(1376), r.R16(1378);
        r.Line();
        for (size_t at = 1380; at <= 1386; at++) r.RFlag(at);
        for (size_t at = 1392; at <= 1403; at++) r.RFlag(at);
        r.Line();
        r.R32(1388), r.R32(1404);
        for (size_t at : {1408, 1416, 1432, 1424, 1440}) r.RR(at);
        r.R16(1456);
        r.Line();
        for (size_t at = 1464; at <= 1469; at++) r.RFlag(at);
        r.RR(1472), r.R32(1460);
        r.Line();
    }
}

// The contour levels and criteria, the XY plot ranges, titles and axes.
void ReadViewContoursAndXyPlot(Reader& r)
{
    int16_t count = 0;
    r.ok &= Neu_ReadShort(&count);
    r.Line();
    for (size_t k = 0; k < VALUES; k++) {
        // The short precedes the real on the line, though the reals lie first in the record: for k
        // = 3 the short goes to 430 and the real to 352.
        r.R16(424 + 2 * k), r.RR(328 + 8 * k);
        r.Line();
    }
    r.R16(448), r.R16(450), r.R16(452);
    if (Neu_ReadFrom(5.0)) r.R32(1324), r.R32(1328), r.RR(1336), r.RF(1344);
    r.Line();
    for (size_t at = 454; at <= 464; at += 2) r.R16(at);
    r.Line();
    r.RR(472), r.RR(480);
    r.Line();
    for (size_t at : {488, 496, 504, 512}) r.RR(at);
    r.Line();
    r.ok &= Neu_ReadShort(&count);
    r.Line();
    for (size_t k = 0; k < FACTORS; k++) {
        r.RF(520 + 4 * k);
        r.Line();
    }
    r.ok &= Neu_ReadShort(&count);
    r.Line();
    r.RText(556);
    r.Line();
    r.RText(582);
    r.Line();
    r.R32(608), r.RB(612), r.R16(614), r.R16(616);
    r.Line();
    for (size_t at : {620, 624, 628, 632}) r.RF(at);
    r.Line();
    // The middle two are crossed on purpose of the file order, 644 before 640, just as the writer
    // puts them.
    for (size_t at : {636, 644, 640, 648}) r.RF(at);
    r.Line();
}

// The option table: color mode, color, label mode and drawing of each item, with the
// conversions of older versions.
void ReadViewItemOptions(Reader& r, ViewRecord* view)
{
    int16_t options = 0;
    // A negative count clears ok, which also keeps the loop below from running.
    r.ok &= Neu_ReadShort(&options) && options >= 0;
    const int32_t stored = StoredOptions(options);
    for (int32_t k = 0; k < options && r.ok; k++) {
        uint8_t mode = 0, label = 0, draw = 0;
        uint16_t color = 0;
        // Unlike the field readers, this chain stops at the first value that fails, and the loop
        // condition then ends the table.
        r.ok &= Neu_ReadByte(&mode) && Neu_ReadUShort(&color) && Neu_ReadByte(&label) && Neu_ReadBool(&draw);
        // Before 4.2 the last option's line ends the record (no layer list follows): the record
        // ends on its own last line, as in every version.
        if (k + 1 < options || Neu_ReadFrom(4.2)) r.Line();
        // The test stands after the read and the line step, so a skipped option still uses up its
        // line and the next one starts in the right place.
        if (k >= stored) continue;  // options beyond the record or the version are read over
        Neu_ConvertOldColor(&color);
        // Before 4.1, modes from 2 up are moved by one for items 1 to 21: 2 becomes 3, while 0 and
        // 1 stay.
        if (!Neu_ReadFrom(4.1) && k >= 1 && k <= 21 && mode > 1) mode++;
        view->item_color_mode[k] = mode;
        view->item_color[k] = static_cast<int16_t>(color);
        view->item_label_mode[k] = label;
        view->item_draw[k] = draw;
    }
    // Done after the table so that these values replace what the file gave; both items lie below
    // the smallest version limit of 66 and may just have been filled.
    if (!Neu_ReadFrom(4.4)) view->item_label_mode[54] = 0;
    if (!Neu_ReadFrom(5.0)) view->item_color[28] = 124;
}

// The visible layers, into the view's layer list set (none kept when layerSet is 0).
void ReadViewLayers(Reader& r, int32_t layerSet)
{
    // With ok already false the stored layer set is left untouched. Otherwise it is emptied first,
    // so that layers of an earlier view do not mix with those read.
    if (r.ok && Neu_ReadFrom(4.2)) {
        if (layerSet > 0) Db_DeleteSet(DBT_VIEW_LAYER_LIST, layerSet);
        for (int32_t n = 0; n <= ID_MAX && !Neu_Exhausted(); n++) {
            int32_t layer = 0;
            // The closing -1, or any other value not above 0, ends the list without a line step.
            // The cursor stays on the record's last line, as it does for versions without a list.
            if (!Neu_ReadInt(&layer) || layer <= 0) break;
            if (layerSet > 0 && !Id_IsNone(layer)) IdList_Add(DBT_VIEW_LAYER_LIST, layerSet, layer);
            Neu_NextLine();
        }
    }
}

}  // namespace

void Neu_WriteViewRecord(int32_t id, const ViewRecord* view, int32_t layerSet)
{
    // Image needs a pointer it may write through, so the fields are taken from a copy and the
    // caller's record stays const.
    ViewRecord copy = *view;
    const Image m{reinterpret_cast<uint8_t*>(&copy)};
    Neu_WriteId(id);
    Neu_EndLine();
    WText(m, 0);
    Neu_EndLine();
    W16(m, 28), W16(m, 32), W16(m, 36);
    Neu_EndLine();
    for (size_t at : {40, 48, 56}) WR(m, at);
    Neu_EndLine();
    for (size_t at : {64, 72, 80}) WR(m, at);
    Neu_EndLine();
    WR(m, 88), WR(m, 96);
    if (Neu_WriteFrom(7.1)) {
        WFlag(m, 1480);
        for (size_t at = 1488; at <= 1528; at += 8) WR(m, at);
    }
    Neu_EndLine();
    if (Neu_WriteFrom(4.1)) {
        for (size_t at : {1128, 1136, 1144}) WR(m, at);
        Neu_EndLine();
        WR(m, 1152);
        Neu_EndLine();
    }
    for (size_t at : {104, 108, 112, 116}) WF(m, at);
    Neu_EndLine();
    W16(m, 122), W16(m, 126), WFlag(m, 120), WFlag(m, 124);
    if (Neu_WriteFrom(4.4)) WFlag(m, 1236);
    Neu_EndLine();
    for (size_t at : {128, 132, 136, 140, 144}) WId(m, at);
    W32(m, 1104), W32(m, 148), W32(m, 152);
    if (Neu_WriteFrom(4.2)) W32(m, 1228), W32(m, 1232);
    Neu_EndLine();
    Neu_WriteShort(SLOTS);
    Neu_EndLine();
    for (size_t k = 0; k < SLOTS; k++) {
        WId(m, 156 + 4 * k), W32(m, 192 + 4 * k), WId(m, 228 + 4 * k);
        Neu_EndLine();
    }
    if (Neu_WriteFrom(4.1)) {
        WF(m, 1116), WF(m, 1120), WFlag(m, 1160), WB(m, 1108);
        Neu_EndLine();
        WB(m, 1226), W16(m, 1224), WR(m, 1216);
        Neu_EndLine();
        for (size_t at : {1168, 1176, 1184}) WR(m, at);
        Neu_EndLine();
        for (size_t at : {1192, 1200, 1208}) WR(m, at);
        Neu_EndLine();
    }
    for (size_t at : {264, 268, 272, 276}) WF(m, at);
    Neu_EndLine();
    for (size_t at : {280, 284, 288, 292, 296}) WF(m, at);
    if (Neu_WriteFrom(5.0)) {
        WFlag(m, 1304);
        for (size_t at : {1348, 1308, 1312, 1316, 1320}) WF(m, at);
    }
    Neu_EndLine();
    for (size_t at : {300, 304, 308, 312, 316}) WF(m, at);
    Neu_EndLine();
    W16(m, 320), W16(m, 322);
    if (Neu_WriteFrom(4.41)) {
        W16(m, 1248), W32(m, 1252), WFlag(m, 1256), W16(m, 1258), WId(m, 1272);
        for (size_t at : {1260, 1264, 1268}) W32(m, at);
        for (size_t at : {1280, 1288, 1296}) WR(m, at);
    }
    Neu_EndLine();
    if (Neu_WriteFrom(6.0)) {
        for (size_t at = 1352; at <= 1372; at += 4) W32(m, at);
        W16(m, 1376), W16(m, 1378);
        Neu_EndLine();
        for (size_t at = 1380; at <= 1386; at++) WFlag(m, at);
        for (size_t at = 1392; at <= 1403; at++) WFlag(m, at);
        Neu_EndLine();
        WId(m, 1388), WId(m, 1404);
        for (size_t at : {1408, 1416, 1432, 1424, 1440}) WR(m, at);
        W16(m, 1456);
        Neu_EndLine();
        for (size_t at = 1464; at <= 1469; at++) WFlag(m, at);
        WR(m, 1472), W32(m, 1460);
        Neu_EndLine();
    }
    Neu_WriteShort(VALUES);
    Neu_EndLine();
    for (size_t k = 0; k < VALUES; k++) {
        W16(m, 424 + 2 * k), WR(m, 328 + 8 * k);
        Neu_EndLine();
    }
    W16(m, 448), W16(m, 450), W16(m, 452);
    if (Neu_WriteFrom(5.0)) W32(m, 1324), W32(m, 1328), WR(m, 1336), WF(m, 1344);
    Neu_EndLine();
    for (size_t at = 454; at <= 464; at += 2) W16(m, at);
    Neu_EndLine();
    WR(m, 472), WR(m, 480);
    Neu_EndLine();
    for (size_t at : {488, 496, 504, 512}) WR(m, at);
    Neu_EndLine();
    Neu_WriteShort(FACTORS);
    Neu_EndLine();
    for (size_t k = 0; k < FACTORS; k++) {
        WF(m, 520 + 4 * k);
        Neu_EndLine();
    }
    Neu_WriteShort(TEXTS);
    Neu_EndLine();
    WText(m, 556);
    Neu_EndLine();
    WText(m, 582);
    Neu_EndLine();
    WId(m, 608), WB(m, 612), W16(m, 614), W16(m, 616);
    Neu_EndLine();
    for (size_t at : {620, 624, 628, 632}) WF(m, at);
    Neu_EndLine();
    for (size_t at : {636, 644, 640, 648}) WF(m, at);
    Neu_EndLine();
    // The 66 agrees with the limit StoredOptions applies to files before 4.2.
    const int32_t options = Neu_WriteFrom(4.2) ? VIEW_DRAW_ITEMS : 66;
    // No line end follows the count: the first option shares its line, and ReadViewItemOptions
    // likewise reads on without a step.
    Neu_WriteShort(options);
    for (int32_t k = 0; k < options; k++) {
        // One entry from each of four parallel tables, in the order color mode, color, label mode,
        // drawing. For k = 1 the positions are 653, 744, 1013 and 923; the color advances by 2
        // because it is a short.
        WB(m, 652 + k), W16(m, 742 + 2 * k), WB(m, 1012 + k), WFlag(m, 922 + k);
        Neu_EndLine();
    }
    if (Neu_WriteFrom(4.2)) {
        if (layerSet > 0)
            for (int32_t layer = IdList_Next(DBT_VIEW_LAYER_LIST, layerSet, -1); !Id_IsNone(layer);
                 layer = IdList_Next(DBT_VIEW_LAYER_LIST, layerSet, layer)) {
                Neu_WriteId(layer);
                Neu_EndLine();
            }
        // Written even when there are no layers or layerSet is 0, since the reader needs it to
        // find the end of the list.
        Neu_WriteId(-1);
        Neu_EndLine();
    }
}

void Neu_InstallViewHooks(const NeuViewHooks& hooks)
{
    // An empty hook leaves the installed one in place, so a hook cannot be removed this way.
    if (hooks.initDefault) g_neuViewHooks.initDefault = hooks.initDefault;
}

// The view is filled as the fields arrive, so after a false return it holds a mix of read values
// and defaults. Both uses in Neu_ReadViews therefore pass a local record.
bool Neu_ReadViewRecord(ViewRecord* view, int32_t* id, int32_t layerSet)
{
    InitDefaultView(view);
    Reader r{Image{reinterpret_cast<uint8_t*>(view)}};
    r.ok &= Neu_ReadInt(id);
    if (layerSet < 0) {
        // A view of the model: its layer list is the set of its own (offset) ID.
        Neu_ApplyIdOffset(false, id);
        // With an ID that is not valid the set becomes 0: the layer lines are still read over, but
        // none are kept.
        layerSet = Neu_ValidId(*id) ? *id : 0;
    }
    ReadViewSettings(r);
    ReadViewXySlots(r);
    ReadViewDisplayOptions(r, view);
    ReadViewContoursAndXyPlot(r);
    ReadViewItemOptions(r, view);
    ReadViewLayers(r, layerSet);
    return r.ok;
}

void Neu_WriteViews(const ViewRecord* view, int32_t layerSet)
{
    Neu_BeginBlock(BLOCK_VIEWS);
    // A single view goes out under ID 0 and no count is reported.
    if (view != nullptr) {
        Neu_WriteViewRecord(0, view, layerSet);
        Neu_EndBlock();
        return;
    }
    // Every view of the model under its own ID, with the layer list kept in the set of that ID.
    int32_t count = 0;
    for (int32_t id = Db_NextId(0, DBT_VIEW, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); Neu_ValidId(id);
         id = Db_NextId(0, DBT_VIEW, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        ViewRecord v;
        int32_t rid = id;
        if (!Db_Read(rid, &v)) continue;
        Neu_WriteViewRecord(id, &v, id);
        ++count;
    }
    Neu_EndBlock();
    Neu_ReportTranslated(count, DBT_VIEW);
}

bool Neu_ReadViews(ViewRecord* destination, int32_t layerSet)
{
    if (destination == nullptr) {
        int32_t count = 0;
        do {
            ViewRecord v;
            int32_t id = 0;
            // The -1 asks for the layer set to follow the view's own ID. A refused record ends the
            // block, but views stored before it remain, are counted, and the function still
            // returns true.
            if (!Neu_ReadViewRecord(&v, &id, -1)) {
                Neu_FinishBlock();
                break;
            }
            // A view without a valid ID is read to its end but not stored, so the following record
            // is still found.
            if (Neu_ValidId(id)) {
                if (!Neu_StoreRecord(DBT_VIEW, SET_MAIN, id, &v)) return false;
                ++count;
            }
            // A record leaves the cursor on its own last line; this step reaches the next record
            // or the block's end, which the loop condition then tests.
            Neu_NextLine();
        } while (!Neu_AtBlockEnd());
        Neu_ReportTranslated(count, DBT_VIEW);
        return true;
    }
    // Read aside: a short or foreign entry leaves the destination as it was.
    ViewRecord v;
    int32_t id = 0;
    // Reading the layers cannot clear ok, so the given layer set is replaced only when the
    // destination is about to be replaced as well.
    if (!Neu_ReadViewRecord(&v, &id, layerSet)) return false;
    *destination = v;
    return true;
}
