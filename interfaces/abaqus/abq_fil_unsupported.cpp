// Output records of an ABAQUS results file without a reader of their own: every value becomes a
// vector from 300000 (key x 100 + value number) of the node or element the record belongs to,
// titled by the record's name.
#include <cstdio>
#include <cstring>

#include "core/record_address.h"
#include "interfaces/abaqus/abq_fil_internal.h"
#include "results/output_store.h"

namespace {

struct KeyName {
    int32_t key;
    const char* name;
};
// The search takes the first row that matches, so a second row with the same key would never be
// reached. Row order has no other effect.
constexpr KeyName kNames[] = {
    {3, "Distributed Load"},
    {4, "Distributed Flux"},
    {5, "State Variable"},
    {6, "Void Ratio"},
    {7, "Foundation Pressure"},
    {8, "Coordinate"},
    {9, "Field Variable"},
    {10, "Nodal Flux"},
    {15, "Nodal Force"},
    {16, "Max Section Stress"},
    {17, "J Integral"},
    {18, "Liquid Pressure"},
    {19, "Elem Summed Energy"},
    {22, "Plastic Strain"},
    {23, "Creep Strain"},
    {24, "Inelastic Strain"},
    {25, "Elastic Strain"},
    {26, "Concrete Crack Dir"},
    {27, "Shell Thickness"},
    {28, "Heat Flux"},
    {29, "Section Strain"},
    {30, "Deformation Gradient"},
    {31, "Concrete Failure"},
    {32, "Strain Jumps"},
    {33, "Film Record"},
    {34, "Radiation Record"},
    {35, "Saturation"},
    {36, "Substress"},
    {38, "Mass Concentration"},
    {39, "Mass Conc Flux"},
    {40, "Gel Volume Ratio"},
    {41, "USI Fluid Pressure"},
    {42, "Plastic Strain Comp"},
    {43, "Total Fluid VolRatio"},
    {44, "Failure Theory"},
    {45, "Jnt Equiv PlasStrain"},
    {46, "Phase Potential Grad"},
    {47, "Equiv Plastic Strain"},
    {48, "Thick Shell TransShr"},
    {49, "Phase Elec Charge"},
    {50, "Elec Potential Grad"},
    {51, "Elec Charge Flux"},
    {60, "Distrib Elec Charge"},
    {63, "RMS Stress Comp"},
    {66, "RMS Strain Comp"},
    {70, "Bond Failure Time"},
    {71, "Frac Stress Fail"},
    {72, "Remaining BondStress"},
    {73, "Equiv.Plastic Strain"},
    {74, "Mean Pressure Stress"},
    {75, "Mises Stress"},
    {76, "IntegPt Volume"},
    {77, "Section Volume"},
    {78, "Whole Element Volume"},
    {79, "Creep Strain Ratio"},
    {80, "Sol-Dep Amplitude"},
    {83, "Avg Shell Sec Stress"},
    {85, "Loc Coord Direction"},
    {86, "Kinematic HardStress"},
    {87, "User Defined Var"},
    {88, "Thermal Strain"},
    {89, "Logarithmic Strain"},
    {90, "Nominal Strain"},
    {91, "Mech Strain Rate"},
    {94, "Phase Mass Flow Rate"},
    {95, "Phase Total MassFlow"},
    {96, "Total Mass Flow"},
    {97, "Pore Fluid Eff Vel"},
    {105, "Electrical Potential"},
    {107, "Coordinates"},
    {108, "Pore/Acoustic Press"},
    {109, "Reac Fluid Vol Flux"},
    {110, "Reac Fluid Total Vol"},
    {112, "Phase Total Disp"},
    {113, "Total Displacement"},
    {114, "Total Velocity"},
    {115, "Total Acceleration"},
    {116, "Phase Pressure"},
    {117, "Phase Elec Potential"},
    {118, "Phase React Charge"},
    {119, "Elec Reaction Charge"},
    {120, "Conc ElecNode Charge"},
    {123, "RMS Rel Displacement"},
    {124, "RMS Total Disp"},
    {127, "RMS Rel Velocity"},
    {128, "RMS Total Velocity"},
    {131, "RMS Rel Accel"},
    {132, "RMS Total Accel"},
    {134, "RMS Reaction Force"},
    {136, "Fluid Cavity Press"},
    {137, "Fluid Cavity Volume"},
    {138, "Elec Reaction Current"},
    {139, "Conc Elec Nodal Curr"},
    {201, "Temperature"},
    {204, "Residual Flux"},
    {206, "Concentrated Flux"},
    {214, "Internal Flux"},
    {221, "Normalized Concent"},
    {237, "Motions Cavity Rad "},
    {401, "Principal Stress"},
    {402, "PrinVal Shift Tensor"},
    {403, "Principal Strain"},
    {404, "Prin Nominal Strain"},
    {405, "Prin Log Strain"},
    {406, "Prin MechStrain Rate"},
    {407, "PrinVal Deform Grad"},
    {408, "Prin Elastic Strain"},
    {409, "Prin Inelas Strain"},
    {410, "Prin Thermal Strain"},
    {411, "Prin Plastic Strain"},
    {412, "Prin Creep Strain"},
    {413, "Void Vol Frac"},
    {414, "Void Vol Frac Growth"},
    {415, "Void Vol Frac Nucl"},
    {416, "Relative Density"},
    {425, "Elec Current Density"},
    {426, "Dist Elec Curr Density"},
    {427, "Nodal Curr - Elec Cond"},
    {442, "Force in Rebar"},
    {443, "Rebar Angle"},
    {444, "Change in Rebar Angle"},
    {445, "Mass Flow Rates"},
    {446, "Solute Intg Point"},
    {447, "Solute Element"},
    {448, "Solute Set"},
    {449, "Eff Axial Sec Force"},
};

// Each key owns a block of 100 vector numbers. The third value (i = 2) of key 5 goes to 5 x 100 +
// 2 + 300000 = 300502, and key 6 starts at 300600.
constexpr int32_t UNSUPPORTED_BASE = 300000, UNSUPPORTED_VALUES = 100;

}  // namespace

// Null means the key has no row here. A name that is found is a string literal, so the pointer
// stays valid and is not to be freed.
const char* Abq_UnsupportedName(int32_t key)
{
    for (const KeyName& k : kNames)
        if (k.key == key) return k.name;
    return nullptr;
}

// Expects the record's key to have been read, so that wordsLeft counts the words behind it. The
// name must not be null, but it may be empty. Each value is stored as soon as it is read, so those
// ahead of an unreadable word are kept, unlike in Abq_ReadNodalOutput, which stores a row whole or
// not at all.
void Abq_ReadUnsupported(int32_t key, const char* name)
{
    AbqResultsState* s = g_AbqFil;
    int32_t entity = 0, kind = 0;
    // With request kind 0 the entity comes from the header already held in the state, and every
    // word of the record is a value. Otherwise the record's own first word is the entity's ID and
    // has to be taken before the values.
    if (s->outputRequestKind == 0) {
        // A 1 in header[3] is enough by itself. Centroid mode also qualifies a record, except for
        // these four element types, which are compared by their full names.
        const bool centroid =
            s->header[3] == 1 ||
            (s->centroidMode && !Abq_IsElementType("C3D10M", true) && !Abq_IsElementType("CPE6M", true) &&
             !Abq_IsElementType("CPS6M", true) && !Abq_IsElementType("CAX6M", true));
        // The record's words are still unread here, and wordsLeft still counts them.
        if (!centroid) return;
        entity = s->header[0];
        kind = 8;
    } else {
        entity = Abq_FilReadInt(true);
        kind = 7;
    }
    if (entity < ID_MIN || entity > ID_MAX) return;
    // Taken before the loop, because wordsLeft falls with each word read, and after the node's ID,
    // so that an ID followed by one value counts as a single value.
    const bool multiple = s->wordsLeft != 1;
    for (int32_t i = 0; s->wordsLeft > 0; i++) {
        double value = 0.0;
        char text[9];
        // The readers return -1 or 0.0 on failure, which could also be real values, so only this
        // flag tells a failed word from a good one.
        s->badWord = 0;
        // Choosing the reader by the letter means each pass either takes one word or sets badWord,
        // so the loop cannot stall.
        switch (Abq_FilPeekLetter()) {
        case 'I': value = Abq_FilReadInt(true); break;
        case 'A':
            // Text becomes a flag: 1 when YES stands anywhere in its eight characters, otherwise
            // 0.
            value = Abq_FilReadText(true, text) != nullptr && std::strstr(text, "YES") != nullptr ? 1.0 : 0.0;
            break;
        case 'D':
        case 'E': value = Abq_FilReadReal(true); break;
        default: return;  // a word of another letter ends the record
        }
        if (s->badWord) return;  // a word that could not be read
        // Values past the hundredth are read but not stored. For key 5, i = 100 would give 300600,
        // the first number of key 6.
        if (i >= UNSUPPORTED_VALUES) continue;
        char title[64];
        if (name[0] != '\0') std::snprintf(title, sizeof title, "%s", name);
        else std::snprintf(title, sizeof title, "Unsupported %ld", (long)key);
        // Three values under "Principal Stress" become "Principal Stress-1", "-2" and "-3", while
        // a lone value keeps the plain name.
        if (multiple) {
            const size_t at = std::strlen(title);
            std::snprintf(title + at, sizeof title - at, "-%ld", (long)(i + 1));
        }
        const int32_t ds = Out_CreateVectorOfKind(s->outputSet, key * 100 + i + UNSUPPORTED_BASE, 0, kind, title);
        // Without a vector the value is dropped, status stays as it was, and the loop goes on to
        // the next word.
        if (ds != 0) s->status = Out_PutValueRange(1, entity, ds, &value) ? 1 : 0;
    }
}
