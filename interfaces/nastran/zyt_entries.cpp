// The ZYT element force and stress entries: the dispatch by element type code, fixed entries of
// rods, shear panels, springs and bars, and entries with a centre block and a block per corner
// for plates and solids, with the corner and direction-cosine questions asked once per read.
#include <cstdio>
#include <cstring>

#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/shell.h"
#include "core/msg/message_ask.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/nastran/nas_messages.h"
#include "interfaces/nastran/nas_result_ids.h"
#include "interfaces/nastran/zyt_internal.h"
#include "platform/res/res.h"
#include "platform/win/win_defs.h"
#include "results/output_store.h"

namespace {

enum : int32_t {
    MSG_BAD_CORNERS = 10401,    // "Invalid Number of Corners (%ld) for Element Type %ld. Unable to read this file."
    MSG_SOLID_COSINES = 15053,  // "OK to read direction cosines for solid element principal stresses ?"
};

constexpr int32_t FORCE_TYPE = 3, STRESS_TYPE = 4;
constexpr int32_t MAX_ENTRY_BYTES = 8 + (8 + 8 * 20) * 9;  // a solid with eight corners

struct Column {
    int32_t id;  // 0: a value that is not stored
    const char* title;
};

struct FixedLayout {
    int32_t length, kindString;
    bool stresses;
    int32_t count;
    Column columns[16];
};

const FixedLayout ROD_FORCES = {24, STR_ROD, false, 2, {{3036, "Rod Axial Force"}, {3038, "Rod Torque Force"}}};
const FixedLayout ROD_STRESSES = {40,
                                  STR_ROD,
                                  true,
                                  4,
                                  {{3183, "Rod Axial Stress"},
                                   {3185, "Rod Axial Stress M.S."},
                                   {3186, "Rod Torsional Stress"},
                                   {3187, "Rod Torsional Stress M.S."}}};
// Two values for which no vectors are named: the entries are read and nothing is stored.
const FixedLayout SHEAR_FORCES = {24, STR_SHEAR, false, 2, {{0, nullptr}, {0, nullptr}}};
const FixedLayout SHEAR_STRESSES = {
    32, STR_SHEAR, true, 3, {{6020, "Shear Panel Avg Stress"}, {0, nullptr}, {0, nullptr}}};
const FixedLayout SPRING_FORCES = {16, STR_SPRING, false, 1, {{3028, "Spring Axial Force"}}};
const FixedLayout SPRING_STRESSES = {16, STR_SPRING, true, 1, {{3182, "Spring Axial Stress"}}};
const FixedLayout BAR_FORCES = {72,
                                STR_BAR,
                                false,
                                8,
                                {{3000, "Bar EndA Plane1 Moment"},
                                 {3001, "Bar EndA Plane2 Moment"},
                                 {3002, "Bar EndB Plane1 Moment"},
                                 {3003, "Bar EndB Plane2 Moment"},
                                 {3004, "Bar Plane 1 Shear Force"},
                                 {3005, "Bar Plane 2 Shear Force"},
                                 {3008, "Bar Axial Force"},
                                 {3010, "Bar Torque Force"}}};
const FixedLayout BAR_STRESSES = {128,
                                  STR_BAR,
                                  true,
                                  15,
                                  {{3075, "Bar EndA Pt1 Bend Stress"},
                                   {3076, "Bar EndA Pt2 Bend Stress"},
                                   {3077, "Bar EndA Pt3 Bend Stress"},
                                   {3078, "Bar EndA Pt4 Bend Stress"},
                                   {3107, "Bar Axial Stress"},
                                   {3109, "Bar EndA Max Comb Stress"},
                                   {3110, "Bar EndA Min Comb Stress"},
                                   {3113, "Bar Tension M.S."},
                                   {3083, "Bar EndB Pt1 Bend Stress"},
                                   {3084, "Bar EndB Pt2 Bend Stress"},
                                   {3085, "Bar EndB Pt3 Bend Stress"},
                                   {3086, "Bar EndB Pt4 Bend Stress"},
                                   {3111, "Bar EndB Max Comb Stress"},
                                   {3112, "Bar EndB Min Comb Stress"},
                                   {3114, "Bar Compression M.S."}}};

// A value of a cornered entry: centre vector, corner base vector and corner title (%i the
// corner); a corner base of 0 stores the value at the centre only. cosine: a direction cosine.
struct CornerColumn {
    int32_t centre;
    const char* centreTitle;
    int32_t cornerBase;
    const char* cornerTitle;
    bool cosine;
};

const CornerColumn PLATE_FORCES[8] = {
    {7206, "Plate X Membrane Force", 100406, "PltC%i X Membrane Force", false},
    {7207, "Plate Y Membrane Force", 100407, "PltC%i Y Membrane Force", false},
    {7208, "Plate XY Membrane Force", 100408, "PltC%i XY Membrane Force", false},
    {7211, "Plate X Bending Moment", 100411, "PltC%i X Bending Moment", false},
    {7212, "Plate Y Bending Moment", 100412, "PltC%i Y Bending Moment", false},
    {7213, "Plate XY Bending Moment", 100413, "PltC%i XY Bending Moment", false},
    {7214, "Plate X TransShear Force", 100414, "PltC%i X TransShear Force", false},
    {7215, "Plate Y TransShear Force", 100415, "PltC%i Y TransShear Force", false},
};

const CornerColumn PLATE_STRESSES[16] = {
    {6044, "Plate Bottom Fiber", 0, nullptr, false},
    {7420, "Plate Bot X Normal Stress", 100620, "PltC%i Bot X Normal Stress", false},
    {7421, "Plate Bot Y Normal Stress", 100621, "PltC%i Bot Y Normal Stress", false},
    {7423, "Plate Bot XY Shear Stress", 100623, "PltC%i Bot XY Shear Stress", false},
    {7429, "Plate Bot PrnStress Angle", 100629, "PltC%i Bot PrnStress Angle", false},
    {7426, "Plate Bot MajorPrn Stress", 100626, "PltC%i Bot MajorPrn Stress", false},
    {7427, "Plate Bot MinorPrn Stress", 100627, "PltC%i Bot MinorPrn Stress", false},
    {7431, "Plate Bot MaxShear Stress", 100631, "PltC%i Bot MaxShear Stress", false},
    {6043, "Plate Top Fiber", 0, nullptr, false},
    {7020, "Plate Top X Normal Stress", 100220, "PltC%i Top X Normal Stress", false},
    {7021, "Plate Top Y Normal Stress", 100221, "PltC%i Top Y Normal Stress", false},
    {7023, "Plate Top XY Shear Stress", 100223, "PltC%i Top XY Shear Stress", false},
    {7029, "Plate Top PrnStress Angle", 100229, "PltC%i Top PrnStress Angle", false},
    {7026, "Plate Top MajorPrn Stress", 100226, "PltC%i Top MajorPrn Stress", false},
    {7027, "Plate Top MinorPrn Stress", 100227, "PltC%i Top MinorPrn Stress", false},
    {7031, "Plate Top MaxShear Stress", 100231, "PltC%i Top MaxShear Stress", false},
};

const CornerColumn SOLID_STRESSES[20] = {
    {60010, "Solid X Normal Stress", 70010, "SolidC%i X Normal Stress", false},
    {60013, "Solid XY Shear Stress", 70013, "SolidC%i XY Shear Stress", false},
    {60016, "Solid Max Prin Stress", 70016, "SolidC%i Max Prin Stress", false},
    {60019, "Solid Stress DirCos 11", 70019, "SolidC%i Stress DirCos 11", true},
    {60020, "Solid Stress DirCos 12", 70020, "SolidC%i Stress DirCos 12", true},
    {60021, "Solid Stress DirCos 13", 70021, "SolidC%i Stress DirCos 13", true},
    {60028, "Solid Max Shear Stress", 70028, "SolidC%i Max Shear Stress", false},
    {60031, "Solid VonMises Stress", 70031, "SolidC%i VonMises Stress", false},
    {60011, "Solid Y Normal Stress", 70011, "SolidC%i Y Normal Stress", false},
    {60014, "Solid YZ Shear Stress", 70014, "SolidC%i YZ Shear Stress", false},
    {60018, "Solid Int Prin Stress", 70018, "SolidC%i Int Prin Stress", false},
    {60022, "Solid Stress DirCos 21", 70022, "SolidC%i Stress DirCos 21", true},
    {60023, "Solid Stress DirCos 22", 70023, "SolidC%i Stress DirCos 22", true},
    {60024, "Solid Stress DirCos 23", 70024, "SolidC%i Stress DirCos 23", true},
    {60012, "Solid Z Normal Stress", 70012, "SolidC%i Z Normal Stress", false},
    {60015, "Solid ZX Shear Stress", 70015, "SolidC%i ZX Shear Stress", false},
    {60017, "Solid Min Prin Stress", 70017, "SolidC%i Min Prin Stress", false},
    {60025, "Solid Stress DirCos 31", 70025, "SolidC%i Stress DirCos 31", true},
    {60026, "Solid Stress DirCos 32", 70026, "SolidC%i Stress DirCos 32", true},
    {60027, "Solid Stress DirCos 33", 70027, "SolidC%i Stress DirCos 33", true},
};

void PrintReading(int32_t kindString, bool stresses)
{
    ZytReaderState* s = Zyt_State();
    Res_LoadString(kindString, s->kindName, sizeof s->kindName);
    Msg_Print(MSGF_WARNING, stresses ? MSG_READING_STRESSES : MSG_READING_FORCES, s->kindName,
              Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(s->caseNumber));
}

bool StoreEntry(int32_t count, int32_t element, const int32_t* slots, const double* values)
{
    if (Out_PutEntityValues(count, element, slots, values)) return true;
    Zyt_State()->goOn = false;
    return false;
}

void ReadFixed(const FixedLayout& layout)
{
    ZytReaderState* s = Zyt_State();
    int32_t slots[16] = {};
    for (int32_t k = 0; k < layout.count; ++k)
        if (layout.columns[k].id != 0)
            slots[k] = Out_FindOrCreateVector(s->setId, layout.columns[k].id,
                                              layout.stresses ? STRESS_TYPE : FORCE_TYPE, layout.columns[k].title);
    PrintReading(layout.kindString, layout.stresses);
    uint8_t entry[MAX_ENTRY_BYTES];
    while (const int32_t element = Zyt_ReadEntry(entry, layout.length)) {
        double values[16];
        std::memcpy(values, entry + 8, sizeof(double) * static_cast<size_t>(layout.count));
        if (!StoreEntry(layout.count, element, slots, values)) return;
    }
}

// Entries with corners: V values a point, the centre block then a block per corner.
struct CorneredLayout {
    const CornerColumn* columns;
    int32_t values;
    int32_t kindString;
    bool stresses, solid;
};

bool AllowedCorners(bool solid, int32_t corners)
{
    return solid ? corners == 4 || corners == 6 || corners == 8 : corners == 3 || corners == 4;
}

void ReadCornered(const CorneredLayout& layout)
{
    ZytReaderState* s = Zyt_State();
    const int32_t corners = Zyt_HeaderInt(44);
    if (!AllowedCorners(layout.solid, corners)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BAD_CORNERS, static_cast<long>(corners),
                  static_cast<long>(Zyt_HeaderInt(8)));
        s->goOn = false;
        return;
    }
    bool wantCorners = true, wantCosines = true;
    if (layout.solid && layout.stresses) {
        if (s->askSolid) {
            s->askSolid = false;
            s->skipCosines = Msg_Ask(MB_YESNO | MB_DEFBUTTON2, MSG_SOLID_COSINES) != 1;
            s->skipSolidCorners = Msg_Ask(MB_YESNO, MSG_SOLID_CORNERS) != 1;
        }
        wantCorners = !s->skipSolidCorners;
        wantCosines = !s->skipCosines;
    } else if (layout.stresses) {
        if (s->askPlate) {
            s->askPlate = false;
            s->skipPlateCorners = Msg_Ask(MB_YESNO, MSG_PLATE_CORNERS) != 1;
        }
        wantCorners = !s->skipPlateCorners;
    }
    // data sets by position (0 centre, then corners 1 to 4 or 8) and value
    const int32_t positions = layout.solid ? 9 : 5;
    const int32_t type = layout.stresses ? STRESS_TYPE : FORCE_TYPE;
    const int32_t step = layout.solid ? 200 : 50000;
    int32_t slots[9][20] = {};
    for (int32_t v = 0; v < layout.values; ++v) {
        const CornerColumn& c = layout.columns[v];
        if (c.cosine && !wantCosines) continue;
        slots[0][v] = Out_FindOrCreateVector(s->setId, c.centre, type, c.centreTitle);
        if (!wantCorners || c.cornerBase == 0) continue;
        for (int32_t p = 1; p < positions; ++p) {
            char title[64];
            std::snprintf(title, sizeof title, c.cornerTitle, p);
            slots[p][v] = Out_FindOrCreateVector(s->setId, c.cornerBase + step * (p - 1), type, title);
        }
    }
    PrintReading(layout.kindString, layout.stresses);
    const int32_t block = 8 + 8 * layout.values;
    const int32_t length = 8 + block * (corners + 1);
    uint8_t entry[MAX_ENTRY_BYTES];
    while (const int32_t element = Zyt_ReadEntry(entry, length)) {
        for (int32_t k = 0; k <= corners; ++k) {
            // solids of 4 and 6 corners skip the corner after the third
            const int32_t position = k == 0 ? 0 : layout.solid ? Nas_SolidCornerCode(corners, k - 1) + 1 : k;
            double values[20];
            std::memcpy(values, entry + 8 + block * k + 8, sizeof(double) * static_cast<size_t>(layout.values));
            if (!StoreEntry(layout.values, element, slots[position], values)) return;
        }
    }
}

}  // namespace

int32_t Zyt_ReadEntry(uint8_t* buffer, int32_t length)
{
    int32_t word = 0;
    if (!Zyt_ReadBytes(&word, 4) || word / 10 == 0) return 0;
    if (length < 8 || length > MAX_ENTRY_BYTES) return 0;
    std::memcpy(buffer, &word, 4);
    // a short rest ends the entry and the case: nothing of it is stored
    if (!Zyt_ReadBytes(buffer + 4, length - 4)) return 0;
    return word / 10;
}

bool Zyt_DispatchForces(int32_t elementType)
{
    switch (elementType) {
    case 1:
    case 3:
    case 10: ReadFixed(ROD_FORCES); return true;
    case 4: ReadFixed(SHEAR_FORCES); return true;
    case 6:
    case 19: ReadCornered({PLATE_FORCES, 8, STR_PLATE, false, false}); return true;
    case 11:
    case 12:
    case 13:
    case 14: ReadFixed(SPRING_FORCES); return true;
    case 34:
    case 39:
    case 40:
    case 41: ReadFixed(BAR_FORCES); return true;
    default: return false;
    }
}

bool Zyt_DispatchStresses(int32_t elementType)
{
    switch (elementType) {
    case 1:
    case 3:
    case 10: ReadFixed(ROD_STRESSES); return true;
    case 4: ReadFixed(SHEAR_STRESSES); return true;
    case 6:
    case 19: ReadCornered({PLATE_STRESSES, 16, STR_PLATE, true, false}); return true;
    case 11:
    case 12:
    case 13:
    case 14: ReadFixed(SPRING_STRESSES); return true;
    case 34: ReadFixed(BAR_STRESSES); return true;
    case 39:
    case 40:
    case 41:
    case 42: ReadCornered({SOLID_STRESSES, 20, STR_SOLID_TYPE, true, true}); return true;
    default: return false;
    }
}
