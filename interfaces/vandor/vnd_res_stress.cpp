// The Vandor results reader's element stress pages of the listing: the dispatcher by the model
// element's type, and the page readers of rods and springs, beams, tubes, curved tubes,
// plane-strain and axisymmetric elements, solids, plates and laminates. Each reader takes
// its numbers by field position and ends at the first line that does not continue its page, which
// the listing's dispatcher examines next.
#include <cctype>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "core/util/txt_format.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/vandor/vandor_results.h"
#include "interfaces/vandor/vnd_res_internal.h"
#include "results/output_store.h"

namespace {

// The page readers place numbers by slot: row i of a table names the vector that receives v[i].
// The order of rows is thus the order in which a reader fills its array.
struct VndStressVector {
    int32_t id;
    int32_t outputType;
    const char* title;
};

// The rows match fields 1 to 5 of a rod line. The energies stand last, so a line that ends after
// the strain can be stored as a shorter run of slots.
const VndStressVector VND_ROD[5] = {{3036, 3, "Truss Axial Force"},
                                    {3183, 4, "Truss Axial Stress"},
                                    {3184, 5, "Truss Axial Strain"},
                                    {80000, 0, "Strain Energy"},
                                    {80002, 0, "Strain Energy Density"}};
const VndStressVector VND_SPRING[4] = {{3028, 3, "Spring Axial Force"},
                                       {3038, 3, "Spring Torque"},
                                       {80000, 0, "Strain Energy"},
                                       {80002, 0, "Strain Energy Density"}};
// Ends A and B alternate. Slots 0 to 17 are three lines of six values, 18 to 21 come from the
// fourth line, 22 and 23 from the fifth. Slots 24 and 25 are a second destination for the fourth
// line's last two values.
const VndStressVector VND_BEAM[26] = {{3051, 3, "Beam End A X1 Force"},       {3057, 3, "Beam End B X1 Force"},
                                      {3054, 3, "Beam End A X1 Moment"},      {3060, 3, "Beam End B X1 Moment"},
                                      {3170, 4, "Beam End A Axial Stress"},   {3176, 4, "Beam End B Axial Stress"},
                                      {3052, 3, "Beam End A X2 Force"},       {3058, 3, "Beam End B X2 Force"},
                                      {3055, 3, "Beam End A X2 Moment"},      {3061, 3, "Beam End B X2 Moment"},
                                      {3173, 4, "Beam End A Bend2 Stress"},   {3179, 4, "Beam End B Bend2 Stress"},
                                      {3053, 3, "Beam End A X3 Force"},       {3059, 3, "Beam End B X3 Force"},
                                      {3056, 3, "Beam End A X3 Moment"},      {3062, 3, "Beam End B X3 Moment"},
                                      {3174, 4, "Beam End A Bend3 Stress"},   {3180, 4, "Beam End B Bend3 Stress"},
                                      {3202, 4, "Beam EndA MaxShear Stress"}, {3203, 4, "Beam EndB MaxShear Stress"},
                                      {3164, 4, "Beam End A MaxComb Stress"}, {3166, 4, "Beam End B MaxComb Stress"},
                                      {3165, 4, "Beam End A MinComb Stress"}, {3167, 4, "Beam End B MinComb Stress"},
                                      {3139, 4, "Beam End A YZ Loc Stress"},  {3151, 4, "Beam End B YZ Loc Stress"}};
// Filled by the same reader as the beam table, but here the fifth line gives four values, slots 22
// to 25: hoop stress and minimum stress at both ends.
const VndStressVector VND_TUBE[26] = {{3063, 3, "Pipe End A X1 Force"},       {3069, 3, "Pipe End B X1 Force"},
                                      {3066, 3, "Pipe End A X1 Moment"},      {3072, 3, "Pipe End B X1 Moment"},
                                      {3204, 4, "Pipe End A Axial Stress"},   {3215, 4, "Pipe End B Axial Stress"},
                                      {3064, 3, "Pipe End A X2 Force"},       {3070, 3, "Pipe End B X2 Force"},
                                      {3067, 3, "Pipe End A X2 Moment"},      {3073, 3, "Pipe End B X2 Moment"},
                                      {3206, 4, "Pipe End A Bend2 Stress"},   {3217, 4, "Pipe End B Bend2 Stress"},
                                      {3065, 3, "Pipe End A X3 Force"},       {3071, 3, "Pipe End B X3 Force"},
                                      {3068, 3, "Pipe End A X3 Moment"},      {3074, 3, "Pipe End B X3 Moment"},
                                      {3207, 4, "Pipe End A Bend3 Stress"},   {3218, 4, "Pipe End B Bend3 Stress"},
                                      {3210, 4, "Pipe EndA MaxShear Stress"}, {3221, 4, "Pipe EndB MaxShear Stress"},
                                      {3211, 4, "Pipe End A Max Stress"},     {3222, 4, "Pipe End B Max Stress"},
                                      {3209, 4, "Pipe End A Hoop Stress"},    {3220, 4, "Pipe End B Hoop Stress"},
                                      {3212, 4, "Pipe End A Min Stress"},     {3223, 4, "Pipe End B Min Stress"}};
// YZ comes before ZX here, while the listing has them the other way round; VndReadSolidPage swaps
// the two before storing.
const VndStressVector VND_SOLID_CENTRE[10] = {
    {60010, 4, "Solid X Stress"},         {60011, 4, "Solid Y Stress"},        {60012, 4, "Solid Z Stress"},
    {60013, 4, "Solid XY Shear Stress"},  {60014, 4, "Solid YZ Shear Stress"}, {60015, 4, "Solid ZX Shear Stress"},
    {60031, 4, "Solid Von Mises Stress"}, {60016, 4, "Solid Max Prin Stress"}, {60018, 4, "Solid Int Prin Stress"},
    {60017, 4, "Solid Min Prin Stress"}};
const VndStressVector VND_SOLID_STRAIN[6] = {{60050, 5, "Solid X Strain"},        {60051, 5, "Solid Y Strain"},
                                             {60052, 5, "Solid Z Strain"},        {60053, 5, "Solid XY Shear Strain"},
                                             {60054, 5, "Solid YZ Shear Strain"}, {60055, 5, "Solid ZX Shear Strain"}};
// Ids for the first node slot; each further slot adds 200. The order of components is that of
// VND_SOLID_CENTRE, so one set of ten values fits either.
const int32_t VND_SOLID_NODE_IDS[10] = {70010, 70011, 70012, 70013, 70014, 70015, 70031, 70016, 70018, 70017};
const char* const VND_SOLID_NODE_TITLES[10] = {
    "Solid C%i X Stress",        "Solid C%i Y Stress",        "Solid C%i Z Stress",         "Solid C%i XY Shear Stress",
    "Solid C%i YZ Shear Stress", "Solid C%i ZX Shear Stress", "Solid C%i Von Mises Stress", "Solid C%i Max Prin Stress",
    "Solid C%i Int Prin Stress", "Solid C%i Min Prin Stress"};
const VndStressVector VND_ENERGY[2] = {{80000, 0, "Strain Energy"}, {80002, 0, "Strain Energy Density"}};
// Slots 0 to 7 are the centre forces, 8 to 21 the top surface and 22 to 35 the bottom one, each as
// six stresses, five strains and three principal stresses; 36 and 37 are the energies. The
// laminate page uses the first eight rows alone.
const VndStressVector VND_PLATE[38] = {{7206, 3, "Plate X Force"},
                                       {7207, 3, "Plate Y Force"},
                                       {7208, 3, "Plate XY Force"},
                                       {7211, 3, "Plate X Moment"},
                                       {7212, 3, "Plate Y Moment"},
                                       {7213, 3, "Plate XY Moment"},
                                       {7214, 3, "Plate X TransShear Force"},
                                       {7215, 3, "Plate Y TransShear Force"},
                                       {7020, 4, "Plate Top X Stress"},
                                       {7021, 4, "Plate Top Y Stress"},
                                       {7023, 4, "Plate Top XY Stress"},
                                       {7025, 4, "Plate Top XZ Stress"},
                                       {7024, 4, "Plate Top YZ Stress"},
                                       {7033, 4, "Plate Top VonMises Stress"},
                                       {7065, 5, "Plate Top X Strain"},
                                       {7066, 5, "Plate Top Y Strain"},
                                       {7068, 5, "Plate Top XY Strain"},
                                       {7070, 5, "Plate Top XZ Strain"},
                                       {7069, 5, "Plate Top YZ Strain"},
                                       {7026, 4, "Plate Top MaxPrin Stress"},
                                       {7028, 4, "Plate Top MidPrin Stress"},
                                       {7027, 4, "Plate Top MinPrin Stress"},
                                       {7420, 4, "Plate Bot X Stress"},
                                       {7421, 4, "Plate Bot Y Stress"},
                                       {7423, 4, "Plate Bot XY Stress"},
                                       {7425, 4, "Plate Bot XZ Stress"},
                                       {7424, 4, "Plate Bot YZ Stress"},
                                       {7433, 4, "Plate Bot VonMises Stress"},
                                       {7465, 5, "Plate Bot X Strain"},
                                       {7466, 5, "Plate Bot Y Strain"},
                                       {7468, 5, "Plate Bot XY Strain"},
                                       {7470, 5, "Plate Bot XZ Strain"},
                                       {7469, 5, "Plate Bot YZ Strain"},
                                       {7426, 4, "Plate Bot MaxPrin Stress"},
                                       {7428, 4, "Plate Bot MidPrin Stress"},
                                       {7427, 4, "Plate Bot MinPrin Stress"},
                                       {80000, 0, "Strain Energy"},
                                       {80002, 0, "Strain Energy Density"}};

const VndStressVector VND_PLANE_CENTRE[8] = {
    {7220, 4, "Plane2D Ctr X1 Stress"}, {7221, 4, "Plane2D Ctr X2 Stress"},     {7223, 4, "Plane2D Ctr X12 Stress"},
    {7222, 4, "Plane2D Ctr X3 Stress"}, {7233, 4, "Plane2D Ctr VMises Stress"}, {7226, 4, "Plane2D Ctr P+ Stress"},
    {7227, 4, "Plane2D Ctr P- Stress"}, {7229, 4, "Plane2D Ctr Stress Angle"}};
const VndStressVector VND_PLANE_STRAIN[4] = {{7265, 5, "Plane2D Ctr X1 Strain"},
                                             {7266, 5, "Plane2D Ctr X2 Strain"},
                                             {7268, 5, "Plane2D Ctr X12 Strain"},
                                             {7267, 5, "Plane2D Ctr X3 Strain"}};
// Ids for the first corner; each further corner adds 50000, so the X1 stress of corner 3 is
// 200420.
const int32_t VND_PLANE_CORNER_IDS[8] = {100420, 100421, 100423, 100422, 100433, 100426, 100427, 100429};
const char* const VND_PLANE_CORNER_TITLES[8] = {
    "Plane2D C%i X1 Stress",     "Plane2D C%i X2 Stress", "Plane2D C%i X12 Stress", "Plane2D C%i X3 Stress",
    "Plane2D C%i VMises Stress", "Plane2D C%i P+ Stress", "Plane2D C%i P- Stress",  "Plane2D C%i Stress Angle"};

// On false the remaining entries of dataSets are unset and the state's ok is 0; the page readers
// then return before they store anything.
bool VndStressVectors(const VndStressVector* v, int32_t n, int32_t* dataSets)
{
    VndReadState* s = Vnd_ResState();
    for (int32_t i = 0; i < n; ++i) {
        dataSets[i] = Out_FindOrCreateVector(s->outputSet, v[i].id, v[i].outputType, v[i].title);
        if (dataSets[i] == 0) {
            s->ok = 0;
            return false;
        }
    }
    return true;
}

void VndStressStart(const char* kind)
{
    Msg_Print(MSGF_WARNING, MSG_READING_STRESSES, kind, Shell_EntityTypeName(DBT_ELEMENT),
              1L * Vnd_ResState()->caseNumber);
}

// The single place where a page reader's values reach the store. A refusal clears ok, and the
// readers answer false by leaving the page.
bool VndStressStore(int32_t n, int32_t element, const int32_t* dataSets, const double* values)
{
    VndReadState* s = Vnd_ResState();
    if (!Out_PutEntityValues(n, element, dataSets, values)) {
        s->ok = 0;
        return false;
    }
    return true;
}

// The current line split: mode -1 as it is, 0 or 1 cleaned first (Vnd_CleanNumericLine), 2 with
// run-together exponents separated.
void VndStressSplit(int32_t mode, const char* from = nullptr)
{
    VndReadState* s = Vnd_ResState();
    char text[VND_RES_LINE_CHARS + 40];
    Txt_CopyBounded(text, from ? from : s->line, sizeof text);
    // Cleaning and splitting work on the local copy, so tests on the state's line still see the
    // text as listed. With from given, the split begins inside the line, which the plate reader
    // uses to pass over a label.
    if (mode == 0 || mode == 1) Vnd_CleanNumericLine(text, mode);
    if (mode == 2) Vnd_SplitExponents(text, sizeof text);
    Fld_SplitFields(text);
}

// A field past the end of the line, or one that does not parse, reads as 0.0. Readers can
// therefore ask for a fixed number of columns from a short line without picking up what an earlier
// split left in the table.
double VndStressReal(int32_t i)
{
    double v = 0.0;
    return i < Fld_Table()->count && Fld_ParseReal(Fld_Table()->field[i], 0.0, &v) ? v : 0.0;
}

int32_t VndStressInt(int32_t i)
{
    char text[FLD_FIELD_CHARS];
    // The count is tested first, so an index past the split fields does not reach the table's
    // leftover text.
    Txt_CopyBounded(text, i < Fld_Table()->count ? Fld_Table()->field[i] : "", sizeof text);
    int32_t v = 0;
    Fld_ParseInt(text, 0, &v);
    return v;
}

// The answer is kept in the state as well as returned, because the callers' loops and the
// listing's dispatcher both go by haveLine after a reader has ended.
bool VndNext()
{
    VndReadState* s = Vnd_ResState();
    s->haveLine = Vnd_ResNextLine();
    return s->haveLine;
}

bool VndBeginsWithDigit()
{
    const VndReadState* s = Vnd_ResState();
    // At the end of the file the buffer may still hold old text, so haveLine is tested first. The
    // cast keeps isdigit within its defined range for characters above 127.
    return s->haveLine && std::isdigit(static_cast<unsigned char>(s->line[0]));
}

// On entry the line with the first element's number is current and the number has been read by the
// dispatcher. Later elements take theirs from field 0. The page goes on as long as a line begins
// with a digit, headings in between being passed over.
void VndReadRodSpringPage(int32_t element, int32_t form)
{
    const VndStressVector* table = form == 1 ? VND_ROD : VND_SPRING;
    const int32_t slots = form == 1 ? 5 : 4;
    int32_t ds[5];
    if (!VndStressVectors(table, slots, ds)) return;
    VndStressStart(form == 1 ? "ROD" : "SPRING");
    bool first = true;
    do {
        VndStressSplit(-1);
        if (!first) element = VndStressInt(0);
        first = false;
        // The element number takes one field, and extra fields beyond the table are ignored. A rod
        // line of four fields gives n = 3: force, stress and strain are stored and the energy
        // vectors are left alone. A line with the number alone stores nothing.
        int32_t n = Fld_Table()->count - 1;
        if (n > slots) n = slots;
        double v[5] = {};
        for (int32_t k = 0; k < n; ++k) v[k] = VndStressReal(1 + k);
        if (n > 0 && !VndStressStore(n, element, ds, v)) return;
        VndNext();
        Vnd_SkipElementHeader();
    } while (VndBeginsWithDigit());
}

// Form 5 is the beam, otherwise the tube. An element is its number line and five lines of values.
// A listing that ends inside an element returns before the store, so that element is left out
// whole.
void VndReadBeamTubePage(int32_t element, int32_t form)
{
    VndReadState* s = Vnd_ResState();
    const bool beam = form == 5;
    int32_t all[26];
    if (!VndStressVectors(beam ? VND_BEAM : VND_TUBE, 26, all)) return;
    VndStressStart(beam ? "BEAM" : "TUBE");
    bool first = true;
    do {
        int32_t ds[26];
        // A beam switches off some slots below, depending on its own lines. Working on a copy
        // keeps that choice from carrying over to the next element.
        std::memcpy(ds, all, sizeof ds);
        if (!first) {
            VndStressSplit(-1);
            element = VndStressInt(0);
        }
        first = false;
        double v[26] = {};
        for (int32_t line = 0; line < 3; ++line) {
            if (!VndNext()) return;
            VndStressSplit(1);
            for (int32_t k = 0; k < 6; ++k) v[6 * line + k] = VndStressReal(k);
        }
        if (!VndNext()) return;
        if (beam) {
            // The fourth line's last two numbers have two possible meanings. With "Smax" in the
            // line they are the combined maximum, slots 20 and 21, and slots 24 and 25 are
            // switched off. Without it they belong in 24 and 25, and the combined maximum and
            // minimum, 20 to 23, are switched off.
            if (std::strstr(s->line, "Smax") != nullptr) ds[24] = ds[25] = 0;
            else ds[20] = ds[21] = ds[22] = ds[23] = 0;
        }
        VndStressSplit(1);
        for (int32_t k = 0; k < 4; ++k) v[18 + k] = VndStressReal(k);
        if (beam) {
            // The same two numbers are put in both places; the data sets set to 0 above decide
            // which copy counts.
            v[24] = VndStressReal(2);
            v[25] = VndStressReal(3);
        }
        if (!VndNext()) return;
        VndStressSplit(1);
        // A beam stops after slots 22 and 23, since four values would overwrite v[24] and v[25]
        // set just before.
        for (int32_t k = 0; k < (beam ? 2 : 4); ++k) v[22 + k] = VndStressReal(k);
        if (!VndStressStore(26, element, ds, v)) return;
        VndNext();
        Vnd_SkipElementHeader();
    } while (VndBeginsWithDigit());
}

// Goes through the page line by line, telling centre, strain, energy, node and element lines apart
// by their text. The first line of another kind ends the page and stays current. The element
// number and its record change together, because node lines are matched against the record's
// nodes.
void VndReadSolidPage(int32_t element)
{
    VndReadState* s = Vnd_ResState();
    int32_t centre[10], strain[6], energy[2], nodes[8][10];
    if (!VndStressVectors(VND_SOLID_CENTRE, 10, centre) || !VndStressVectors(VND_SOLID_STRAIN, 6, strain) ||
        !VndStressVectors(VND_ENERGY, 2, energy))
        return;
    for (int32_t n = 0; n < 8; ++n)
        for (int32_t k = 0; k < 10; ++k) {
            char title[40];
            std::snprintf(title, sizeof title, VND_SOLID_NODE_TITLES[k], static_cast<int>(n + 1));
            // Slot 3's X stress, for example, has n = 2 and gets id 70010 + 400 = 70410 under the
            // title "Solid C3 X Stress".
            nodes[n][k] = Out_FindOrCreateVector(s->outputSet, VND_SOLID_NODE_IDS[k] + 200 * n, 4, title);
            if (nodes[n][k] == 0) {
                s->ok = 0;
                return;
            }
        }
    VndStressStart("SOLID");
    ElementRecord e;
    if (!Db_Read(element, &e)) return;
    while (VndNext()) {
        double v[10] = {};
        const char* line = s->line;
        if (std::strncmp(line, "PRINCIPAL STRESS", 16) == 0) {
            // The three lines under this heading are passed over without being stored; the loop's
            // own read then moves on to the line after them.
            for (int32_t i = 0; i < 3 && VndNext(); ++i) {}
            if (!s->haveLine) return;
            continue;
        }
        // Tested before the strain line. The heading has no numbers of its own: the energies are
        // on the line after it.
        if (std::strstr(line, "STRAIN ENERGY") != nullptr) {
            if (!VndNext()) return;
            VndStressSplit(-1);
            v[0] = VndStressReal(0);
            v[1] = VndStressReal(1);
            if (!VndStressStore(2, element, energy, v)) return;
            continue;
        }
        const bool isCentre = std::strncmp(line, "CENTER ", 7) == 0;
        const bool isStrain = !isCentre && std::strstr(line, "(STRAIN)") != nullptr;
        if (!isCentre && !isStrain && !VndBeginsWithDigit()) return;
        VndStressSplit(2);
        // A line with one number alone is the next element's number, while a node line carries
        // values after its number. The new record must be read before the node lines that follow.
        if (!isCentre && !isStrain && Fld_Table()->count == 1) {
            element = VndStressInt(0);
            if (!Db_Read(element, &e)) return;
            continue;
        }
        // A strain line fills six slots and the others ten. In each case field 0 is the label or
        // node number, so the values start at field 1.
        const int32_t count = isStrain ? 6 : 10;
        for (int32_t k = 0; k < count; ++k) v[k] = VndStressReal(1 + k);
        const double zx = v[4];  // the listing gives ZX before YZ
        v[4] = v[5];
        v[5] = zx;
        const int32_t* target = isCentre ? centre : isStrain ? strain : nullptr;
        if (target == nullptr) {
            const int32_t slot = Vnd_NodeSlotInElement(&e, VndStressInt(0), 8);
            // A node outside the element's first eight slots has no vectors here; its line is
            // dropped and the page continues.
            if (slot < 1) continue;
            target = nodes[slot - 1];
        }
        if (!VndStressStore(count, element, target, v)) return;
    }
}

// The outer loop takes one element at a time, the inner one that element's lines. The first
// element's number comes from the dispatcher; each later one is read from the line on which the
// inner loop stopped.
void VndReadPlane2DPage(int32_t element)
{
    VndReadState* s = Vnd_ResState();
    int32_t centre[8], strain[4], energy[2], corners[4][8];
    if (!VndStressVectors(VND_PLANE_CENTRE, 8, centre) || !VndStressVectors(VND_PLANE_STRAIN, 4, strain) ||
        !VndStressVectors(VND_ENERGY, 2, energy))
        return;
    for (int32_t c = 0; c < 4; ++c)
        for (int32_t k = 0; k < 8; ++k) {
            char title[40];
            std::snprintf(title, sizeof title, VND_PLANE_CORNER_TITLES[k], static_cast<int>(c + 1));
            if ((corners[c][k] = Out_FindOrCreateVector(s->outputSet, VND_PLANE_CORNER_IDS[k] + 50000 * c, 4, title)) ==
                0) {
                s->ok = 0;
                return;
            }
        }
    VndStressStart("2D SOLID");
    bool first = true;
    for (;;) {
        if (!first) {
            VndStressSplit(-1);
            element = VndStressInt(0);
        }
        first = false;
        ElementRecord e;
        // The record is needed for matching corner nodes, so an element the model does not have
        // ends the page, with its line left current.
        if (Id_IsNone(element) || !Db_Read(element, &e)) return;
        for (;;) {
            if (!VndNext()) return;
            VndStressSplit(-1);
            const FieldTable* t = Fld_Table();
            const bool isCentre = t->count > 0 && std::strcmp(t->field[0], "CENTER") == 0;
            const bool isStrain = t->count > 0 && std::strstr(t->field[0], "STRAIN") != nullptr;
            const bool isEnergy = std::strstr(s->line, "STRAIN ENERGY") != nullptr;
            // A line of one field, or one of no known kind, closes the element. It is not
            // consumed: the outer loop splits the same line again and takes its field 0 as the
            // next element's number.
            if (t->count <= 1 || !(VndBeginsWithDigit() || isCentre || isStrain || isEnergy)) break;  // element ends
            double v[8] = {};
            if (isCentre) {
                for (int32_t k = 0; k < 8; ++k) v[k] = VndStressReal(1 + k);
                if (!VndStressStore(8, element, centre, v)) return;
            } else if (isStrain) {
                for (int32_t k = 0; k < 4; ++k) v[k] = VndStressReal(1 + k);
                if (!VndStressStore(4, element, strain, v)) return;
            } else if (isEnergy) {
                if (!VndNext()) return;
                VndStressSplit(-1);
                v[0] = VndStressReal(0);
                v[1] = VndStressReal(1);
                if (!VndStressStore(2, element, energy, v)) return;
            } else {
                const int32_t c = Vnd_NodeSlotInElement(&e, VndStressInt(0), 4);
                // Values are kept for the first four node slots. Lines of other nodes are read
                // past, so that the corners after them are still found.
                if (c >= 1) {
                    for (int32_t k = 0; k < 8; ++k) v[k] = VndStressReal(1 + k);
                    if (!VndStressStore(8, element, corners[c - 1], v)) return;
                }
            }
            if (!(VndBeginsWithDigit() || isCentre || isStrain)) return;  // the page ends
        }
    }
}

// The curved tube's 35 slots: forces and stresses of end A, centre and end B, then the energies.
void VndCurvedTubeVectors(VndStressVector* v)
{
    static const char* const PLACES[3] = {"EndA", "Ctr", "EndB"};
    static const char* const FORCES[6] = {"Axial Force",   "YShear Force", "ZShear Force",
                                          "Torsion Force", "YBend Moment", "ZBend Moment"};
    static const char* const STRESSES[5] = {"Axial Stress", "YShear Stress", "ZShear Stress", "YBend Stress",
                                            "ZBend Stress"};
    // The table rows keep pointers to these titles after the function has returned, so the text
    // needs static storage. Each call writes the same titles again.
    static char titles[33][40];
    for (int32_t place = 0; place < 3; ++place) {
        for (int32_t k = 0; k < 6; ++k) {
            // A place takes 11 slots, six forces and then five stresses, while ids run separately
            // for forces and stresses. The centre's ZShear force has place 1 and k 2: slot 13, id
            // 3235 + 6 + 2 = 3243.
            const int32_t slot = 11 * place + k;
            std::snprintf(titles[slot], sizeof titles[slot], "Elbow %s %s", PLACES[place], FORCES[k]);
            v[slot] = {3235 + 6 * place + k, 3, titles[slot]};
        }
        for (int32_t k = 0; k < 5; ++k) {
            const int32_t slot = 11 * place + 6 + k;
            std::snprintf(titles[slot], sizeof titles[slot], "Elbow %s %s", PLACES[place], STRESSES[k]);
            // For example, end B's YShear stress has place 2 and k 1: slot 22 + 6 + 1 = 29, id
            // 3253 + 10 + 1 = 3264.
            v[slot] = {3253 + 5 * place + k, 4, titles[slot]};
        }
    }
    // The energies come last so that an element without them can be stored as the first 33 slots.
    v[33] = VND_ENERGY[0];
    v[34] = VND_ENERGY[1];
}

void VndReadCurvedTubePage(int32_t element)
{
    VndReadState* s = Vnd_ResState();
    VndStressVector table[35];
    VndCurvedTubeVectors(table);
    int32_t ds[35];
    if (!VndStressVectors(table, 35, ds)) return;
    VndStressStart("CURVED TUBE");
    // The fields of a stress line that hold its five values; the fields between them are not used.
    static const int32_t ENDS[5] = {1, 2, 3, 5, 7};
    bool first = true;
    do {
        double v[35] = {};
        VndStressSplit(-1);
        if (!first) element = VndStressInt(0);
        first = false;
        // The element's first line also carries end A's six forces, starting at field 3.
        for (int32_t k = 0; k < 6; ++k) v[k] = VndStressReal(3 + k);
        for (int32_t line = 0; line < 5; ++line) {
            if (!VndNext()) return;
            VndStressSplit(-1);
            // Five lines follow, stresses and forces in turn: end A stresses at 6, centre forces
            // at 11 and stresses at 17, end B forces at 22 and stresses at 28. These are the slots
            // VndCurvedTubeVectors lays out as 11 per place.
            const int32_t base = line == 0 ? 6 : line == 1 ? 11 : line == 2 ? 17 : line == 3 ? 22 : 28;
            if (line % 2 == 0) {
                for (int32_t k = 0; k < 5; ++k) v[base + k] = VndStressReal(ENDS[k]);
            } else {
                for (int32_t k = 0; k < 6; ++k) v[base + k] = VndStressReal(2 + k);
            }
        }
        if (!VndNext()) return;  // an element cut off by the end of the file is not stored
        int32_t count = 33;
        if (std::strstr(s->line, "STRAIN ENERGY") != nullptr) {
            if (!VndNext()) return;
            VndStressSplit(-1);
            v[33] = VndStressReal(0);
            v[34] = VndStressReal(1);
            count = 35;  // the energies of the elements that list them
            VndNext();
        }
        if (!VndStressStore(count, element, ds, v)) return;
        // A repeated heading may stand between two elements. Without this step the digit test
        // below would take it for the end of the page.
        Vnd_SkipElementHeader();
    } while (VndBeginsWithDigit());
}

// Three lines of one principal stress each: line read, cleaned and split, field 0 into v[0..2].
bool VndThreePrincipal(double* v)
{
    // The third value's line is still current on return, so a caller reads on before testing for
    // the next heading. If the listing ends early, the values read so far stay in v and the result
    // is false.
    for (int32_t k = 0; k < 3; ++k) {
        if (!VndNext()) return false;
        VndStressSplit(1);
        v[k] = VndStressReal(0);
    }
    return true;
}

// The parabolic plate's 119 slots (slot 116 holds nothing).
bool VndParabolicPlateVectors(int32_t* ds)
{
    VndReadState* s = Vnd_ResState();
    // Slots 0 to 5 are principal stresses, 6 to 37 corner forces, 38 to 85 corner stresses, 86 to
    // 93 centre forces, 94 to 105 centre stresses, 106 to 115 strains, 117 and 118 energies. The
    // zeros set here leave slot 116 without a vector.
    std::memset(ds, 0, sizeof(int32_t) * 119);
    auto make = [&](int32_t slot, int32_t id, int32_t type, const char* title) {
        ds[slot] = Out_FindOrCreateVector(s->outputSet, id, type, title);
        // A failure is noted and the remaining vectors are still tried; the function reports it
        // once, at its end.
        if (ds[slot] == 0) s->ok = 0;
    };
    static const VndStressVector PRINCIPAL[6] = {
        {7026, 4, "Plate Top MaxPrin Stress"}, {7028, 4, "Plate Top MidPrin Stress"},
        {7027, 4, "Plate Top MinPrin Stress"}, {7426, 4, "Plate Bot MaxPrin Stress"},
        {7428, 4, "Plate Bot MidPrin Stress"}, {7427, 4, "Plate Bot MinPrin Stress"}};
    for (int32_t k = 0; k < 6; ++k) make(k, PRINCIPAL[k].id, 4, PRINCIPAL[k].title);
    static const int32_t FORCE_IDS[8] = {100411, 100412, 100413, 100414, 100415, 100406, 100407, 100408};
    static const char* const FORCES[8] = {"X Moment",        "Y Moment", "XY Moment", "X TrShear Force",
                                          "Y TrShear Force", "X Force",  "Y Force",   "XY Force"};
    static const int32_t CENTRE_FORCE_IDS[8] = {7211, 7212, 7213, 7214, 7215, 7206, 7207, 7208};
    static const char* const CENTRE_FORCES[8] = {"X Moment",           "Y Moment", "XY Moment", "X TransShear Force",
                                                 "Y TransShear Force", "X Force",  "Y Force",   "XY Force"};
    // The listing has XZ before YZ, but the ids have them the other way round, so components 4 and
    // 5 take offsets 5 and 4. XZ on the top surface becomes 7025 and YZ 7024, the same ids as in
    // VND_PLATE.
    static const int32_t STRESS_OFFSETS[6] = {0, 1, 2, 3, 5, 4};
    static const char* const COMPONENTS[6] = {"X", "Y", "Z", "XY", "XZ", "YZ"};
    char title[48];
    for (int32_t c = 1; c <= 4; ++c) {
        for (int32_t k = 0; k < 8; ++k) {
            std::snprintf(title, sizeof title, "Plate C%i %s", static_cast<int>(c), FORCES[k]);
            // Corner 2's X moment, for example, takes slot 6 + 8 = 14 and id 150411.
            make(6 + 8 * (c - 1) + k, FORCE_IDS[k] + 50000 * (c - 1), 3, title);
        }
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t k = 0; k < 6; ++k) {
                std::snprintf(title, sizeof title, "Plate C%i %s %s Stress", static_cast<int>(c),
                              side == 0 ? "Top" : "Bot", COMPONENTS[k]);
                // Each corner has 12 slots, six for the top and six for the bottom. XZ on the
                // bottom of corner 3 takes slot 38 + 24 + 6 + 4 = 72 and id 100220 + 400 + 5 +
                // 100000 = 200625.
                make(38 + 12 * (c - 1) + 6 * side + k, 100220 + 400 * side + STRESS_OFFSETS[k] + 50000 * (c - 1), 4,
                     title);
            }
    }
    for (int32_t k = 0; k < 8; ++k) {
        std::snprintf(title, sizeof title, "Plate %s", CENTRE_FORCES[k]);
        make(86 + k, CENTRE_FORCE_IDS[k], 3, title);
    }
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t k = 0; k < 6; ++k) {
            std::snprintf(title, sizeof title, "Plate %s %s Stress", side == 0 ? "Top" : "Bot", COMPONENTS[k]);
            // The centre uses the plain plate ids: XZ on the bottom takes slot 104 and id 7020 +
            // 400 + 5 = 7425.
            make(94 + 6 * side + k, 7020 + 400 * side + STRESS_OFFSETS[k], 4, title);
        }
    static const VndStressVector STRAINS[10] = {
        {7065, 5, "Plate Top X Normal Strain"}, {7066, 5, "Plate Top Y Normal Strain"},
        {7068, 5, "Plate Top XY Shear Strain"}, {7070, 5, "Plate Top XZ Shear Strain"},
        {7069, 5, "Plate Top YZ Shear Strain"}, {7465, 5, "Plate Bot X Normal Strain"},
        {7466, 5, "Plate Bot Y Normal Strain"}, {7468, 5, "Plate Bot XY Shear Strain"},
        {7470, 5, "Plate Bot XZ Shear Strain"}, {7469, 5, "Plate Bot YZ Shear Strain"}};
    for (int32_t k = 0; k < 10; ++k) make(106 + k, STRAINS[k].id, 5, STRAINS[k].title);
    make(117, 80000, 0, "Strain Energy");
    make(118, 80002, 0, "Strain Energy Density");
    return s->ok != 0;
}

// An element's tables are looked for in a fixed order: strains, principal stresses, corner forces,
// corner stresses, energies. Each step ends with the line after its table current, and a table
// that is not there is passed over without using up a line.
void VndReadParabolicPlatePage(int32_t element)
{
    VndReadState* s = Vnd_ResState();
    int32_t ds[119];
    if (!VndParabolicPlateVectors(ds)) return;
    VndStressStart("PLATE");
    int32_t count = 106;  // grows with the first strain table and the first energy line of the page
    bool first = true;
    do {
        // Cleared for each element, so numbers of the element before cannot show up in a table
        // this one does not list.
        double v[119] = {};
        if (!first) {
            VndStressSplit(0);
            element = VndStressInt(0);
        }
        first = false;
        ElementRecord e;
        if (Id_IsNone(element) || !Db_Read(element, &e) || !VndNext()) return;
        if (std::strstr(s->line, "EPS-X") != nullptr) {
            for (int32_t line = 0; line < 2; ++line) {
                if (!VndNext()) return;
                VndStressSplit(1);
                // The first line is the top surface, slots 106 to 110, and the second the bottom,
                // 111 to 115.
                for (int32_t k = 0; k < 5; ++k) v[106 + 5 * line + k] = VndStressReal(k);
            }
            // 117 slots take in the ten strains and the unused slot 116. The test keeps a count of
            // 119, reached through an energy line earlier on the page, from shrinking.
            if (count < 117) count = 117;
            if (!VndNext()) return;
        }
        if (std::strstr(s->line, "PRINCIPAL STRESS") != nullptr) {
            if (!VndThreePrincipal(v) || !VndNext()) return;
            // The second block of three is the bottom surface. It may be absent, and then the line
            // just read goes on to the tests below.
            if (std::strstr(s->line, "PRINCIPAL STRESS") != nullptr && (!VndThreePrincipal(v + 3) || !VndNext()))
                return;
        }
        if (std::strstr(s->line, "NODE") != nullptr && std::strstr(s->line, "MX") != nullptr) {
            if (!VndNext()) return;
            do {
                VndStressSplit(-1);
                const int32_t c = Vnd_NodeSlotInElement(&e, VndStressInt(0), 4);
                if (c >= 1)
                    for (int32_t k = 0; k < 8; ++k) v[6 + 8 * (c - 1) + k] = VndStressReal(1 + k);
                VndNext();
            } while (VndBeginsWithDigit());
        }
        // haveLine is tested again because the loop above can stop at the end of the file, with
        // old text still in the buffer.
        if (s->haveLine && std::strstr(s->line, "NODE") != nullptr && std::strstr(s->line, "SIGMA-X") != nullptr) {
            if (!VndNext()) return;
            do {
                VndStressSplit(-1);
                const int32_t c = Vnd_NodeSlotInElement(&e, VndStressInt(0), 4);
                if (c >= 1)
                    for (int32_t k = 0; k < 6; ++k) v[38 + 12 * (c - 1) + k] = VndStressReal(2 + k);
                if (!VndNext()) break;
                // The bottom line of a node that is not one of the four corners has been read by
                // now but is not split, which keeps the pairs of lines in step.
                if (c >= 1) {
                    VndStressSplit(-1);
                    for (int32_t k = 0; k < 6; ++k) v[38 + 12 * (c - 1) + 6 + k] = VndStressReal(1 + k);
                }
                VndNext();
            } while (VndBeginsWithDigit());
        }
        if (s->haveLine && std::strstr(s->line, "STRAIN ENERGY") != nullptr && VndNext()) {
            VndStressSplit(-1);
            v[117] = VndStressReal(0);
            v[118] = VndStressReal(1);
            count = 119;
            VndNext();
        }
        // The centre slots are not listed; they are the mean of the four corners and can be formed
        // only after both node tables. X moments of 10, 12, 14 and 16 in slots 6, 14, 22 and 30
        // put 13 in slot 86.
        Vnd_AverageCorners(8, 4, 4.0, 6, 86, v);
        Vnd_AverageCorners(12, 4, 4.0, 38, 94, v);
        if (!VndStressStore(count, element, ds, v)) return;
    } while (s->haveLine && std::strstr(s->line, "ELEMENT NUMBER") != nullptr);
}

// One surface of a plate element from the current line: its stresses, then the strain and
// principal-stress lines that may follow; the line after them is left current. False at the end.
bool VndPlateSurface(double* v, int32_t stress, int32_t strain, int32_t principal)
{
    VndReadState* s = Vnd_ResState();
    VndStressSplit(-1);
    // Field 0 is passed over as the surface's label; the six stresses follow it.
    for (int32_t k = 0; k < 6; ++k) v[stress + k] = VndStressReal(1 + k);
    if (!VndNext()) return false;
    // The energy heading contains the word as well. It belongs to the caller, so it is excluded
    // here and left current.
    if (std::strstr(s->line, "STRAIN") != nullptr && std::strstr(s->line, "STRAIN ENERGY") == nullptr) {
        VndStressSplit(-1);
        for (int32_t k = 0; k < 5; ++k) v[strain + k] = VndStressReal(1 + k);
        if (!VndNext()) return false;
    }
    if (std::strstr(s->line, "PRINCIPAL STRESS") != nullptr) {
        for (int32_t k = 0; k < 3; ++k) {
            if (!VndNext()) return false;
            VndStressSplit(1);
            v[principal + k] = VndStressReal(0);
        }
        if (!VndNext()) return false;
    }
    return true;
}

// For each element this takes the centre forces, then the top and the bottom surface through
// VndPlateSurface, then the energies if listed, and stores all 38 slots in one call.
void VndReadPlatePage(int32_t element)
{
    VndReadState* s = Vnd_ResState();
    int32_t ds[38];
    if (!VndStressVectors(VND_PLATE, 38, ds)) return;
    VndStressStart("PLATE");
    bool first = true;
    do {
        double v[38] = {};
        if (!first) {
            VndStressSplit(0);
            element = VndStressInt(0);
        }
        first = false;
        while (VndNext() && std::strstr(s->line, "CNTR FRC") == nullptr) {}
        if (!s->haveLine || !VndNext()) return;
        // The label before the numbers ends with a parenthesis. Splitting after it puts the first
        // force in field 0 whatever the label holds; a line without one is split whole.
        const char* paren = std::strchr(s->line, ')');
        VndStressSplit(-1, paren != nullptr ? paren + 1 : s->line);
        for (int32_t k = 0; k < 8; ++k) v[k] = VndStressReal(k);
        if (!VndNext() || !VndPlateSurface(v, 8, 14, 19)) return;
        // The end of the file after the bottom surface is no reason to drop the element, since its
        // values are in v already. The result only decides whether to look for energies, while the
        // same end after the top surface gives the element up.
        const bool more = VndPlateSurface(v, 22, 28, 33);
        if (more && std::strstr(s->line, "STRAIN ENERGY") != nullptr && VndNext()) {
            VndStressSplit(-1);
            v[36] = VndStressReal(0);
            v[37] = VndStressReal(1);
            VndNext();
        }
        if (!VndStressStore(38, element, ds, v)) return;
    } while (s->haveLine && std::strstr(s->line, "ELEMENT NUMBER") != nullptr);
}

// The title takes the ply number, and the id grows by 200 * (ply + 2). Slots 0 to 11 are top and
// bottom stresses, 12 and 13 interlaminar shear, 14 to 19 principal stresses, 20 to 29 strains and
// 30 to 33 failure values, top before bottom.
const VndStressVector VND_LAMINATE_PLY[34] = {
    {7050, 4, "Lam %i Top X Stress"},       {7051, 4, "Lam %i Top Y Stress"},
    {7053, 4, "Lam %i Top XY Stress"},      {7055, 4, "Lam %i Top XZ Stress"},
    {7054, 4, "Lam %i Top YZ Stress"},      {7062, 4, "Lam %i TopVonMises Stress"},
    {7020, 4, "Lam %i Bot X Stress"},       {7021, 4, "Lam %i Bot Y Stress"},
    {7023, 4, "Lam %i Bot XY Stress"},      {7025, 4, "Lam %i Bot XZ Stress"},
    {7024, 4, "Lam %i Bot YZ Stress"},      {7033, 4, "Lam %i BotVonMises Stress"},
    {7040, 4, "Lam %i XZ Interlam Shear"},  {7041, 4, "Lam %i YZ Interlam Shear"},
    {7056, 4, "Lam %i Top MaxPrin Stress"}, {7058, 4, "Lam %i Top MidPrin Stress"},
    {7057, 4, "Lam %i Top MinPrin Stress"}, {7026, 4, "Lam %i Bot MaxPrin Stress"},
    {7028, 4, "Lam %i Bot MidPrin Stress"}, {7027, 4, "Lam %i Bot MinPrin Stress"},
    {7078, 5, "Lam %i Top X Strain"},       {7079, 5, "Lam %i Top Y Strain"},
    {7080, 5, "Lam %i Top XY Strain"},      {7082, 5, "Lam %i Top XZ Strain"},
    {7081, 5, "Lam %i Top YZ Strain"},      {7065, 5, "Lam %i Bot X Strain"},
    {7066, 5, "Lam %i Bot Y Strain"},       {7068, 5, "Lam %i Bot XY Strain"},
    {7070, 5, "Lam %i Bot XZ Strain"},      {7069, 5, "Lam %i Bot YZ Strain"},
    {7063, 4, "Lam %i Top Tsai Wu Fail"},   {7064, 4, "Lam %i Top Hill Failure"},
    {7044, 4, "Lam %i Bot Tsai Wu Fail"},   {7045, 4, "Lam %i Bot Hill Failure"}};

// Vectors are made for as many plies as the model's largest laminate has, before an element is
// read. Each element then gives its plate forces, its plies one by one and its energies in
// separate stores, so a break in the listing keeps what was stored up to there.
void VndReadLaminatePage(int32_t element)
{
    VndReadState* s = Vnd_ResState();
    const int32_t m = Vnd_MaxLaminatePlies();
    if (m == 0) return;  // no laminate in the model: the page is left unread
    std::vector<int32_t> plies(static_cast<size_t>(34) * m);
    int32_t part[8], energy[2];
    if (!VndStressVectors(VND_PLATE, 8, part) || !VndStressVectors(VND_ENERGY, 2, energy)) return;
    for (int32_t p = 1; p <= m; ++p)
        for (int32_t k = 0; k < 34; ++k) {
            char title[40];
            std::snprintf(title, sizeof title, VND_LAMINATE_PLY[k].title, static_cast<int>(p));
            // Ply 1's top X stress becomes 7050 + 600 = 7650, titled "Lam 1 Top X Stress"; ply 2's
            // is 7850.
            const int32_t ds = Out_FindOrCreateVector(s->outputSet, VND_LAMINATE_PLY[k].id + 200 * (p + 2),
                                                      VND_LAMINATE_PLY[k].outputType, title);
            if (ds == 0) {
                s->ok = 0;
                return;
            }
            plies[static_cast<size_t>(34) * (p - 1) + k] = ds;
        }
    VndStressStart("LAMINATE");
    bool first = true;
    do {
        if (!first) {
            VndStressSplit(0);
            element = VndStressInt(0);
        }
        first = false;
        ElementRecord e;
        if (Id_IsNone(element) || !Db_Read(element, &e)) return;
        double v[34] = {};
        if (!VndNext() || !VndNext()) return;
        VndStressSplit(-1);
        for (int32_t k = 0; k < 8; ++k) v[k] = VndStressReal(k);
        if (!VndStressStore(8, element, part, v)) return;
        if (!VndNext()) return;
        // The element's failure criterion chooses which failure vectors its values go to.
        bool off[34] = {};
        // The sixth stress column holds one number whose meaning depends on the criterion. Von
        // Mises keeps slots 5 and 11, Tsai-Wu keeps 30 and 32, and otherwise the Hill slots 31 and
        // 33 stay on.
        if (std::strstr(s->line, "VON MISES") != nullptr) {
            off[30] = off[31] = off[32] = off[33] = true;
        } else if (std::strstr(s->line, "TSAI-WU") != nullptr) {
            off[5] = off[11] = off[31] = off[33] = true;
        } else {
            off[5] = off[11] = off[30] = off[32] = true;
        }
        if (!VndNext()) return;
        int32_t ply = 0;
        do {
            std::memset(v, 0, sizeof v);
            // A line that does not begin with a digit ends the plies early, and the energy test
            // after the loop still sees it. Otherwise the plies run down to ply 1, which ends the
            // loop.
            if (!VndNext() || !VndBeginsWithDigit()) break;
            VndStressSplit(-1);
            ply = VndStressInt(0);
            // The number comes from the listing and is used as an index into plies, so it is
            // tested against m first. One outside the range ends the page; what has been stored
            // remains.
            if (ply < 1 || ply > m) {
                Msg_Print(MSGF_ERROR, VND_RES_MSG_PLY, static_cast<int>(ply), Shell_EntityTypeName(DBT_ELEMENT),
                          1L * element);
                return;
            }
            for (int32_t k = 0; k < 6; ++k) v[k] = VndStressReal(2 + k);
            if (!VndNext()) return;
            VndStressSplit(-1);
            for (int32_t k = 0; k < 6; ++k) v[6 + k] = VndStressReal(1 + k);
            // The sixth column goes to the Von Mises slot and both failure slots alike. The off
            // flags let one of the three through for each surface.
            v[30] = v[31] = v[5];
            v[32] = v[33] = v[11];
            // The interlaminar shear line is present for plies above the first, so for ply 1
            // reading it would swallow the line after.
            if (ply != 1) {
                if (!VndNext()) return;
                VndStressSplit(1);
                v[12] = VndStressReal(0);
                v[13] = VndStressReal(1);
            }
            if (!VndNext()) return;
            if (std::strstr(s->line, "PRINCIPAL STRESS") != nullptr) {
                // The read between the two calls passes over the heading of the bottom surface's
                // principal stresses.
                if (!VndThreePrincipal(v + 14) || !VndNext() || !VndThreePrincipal(v + 17) || !VndNext()) return;
            }
            if (std::strstr(s->line, "STRAIN") != nullptr) {
                VndStressSplit(1);
                for (int32_t k = 0; k < 5; ++k) v[20 + k] = VndStressReal(k);
                if (!VndNext()) return;
                VndStressSplit(1);
                for (int32_t k = 0; k < 5; ++k) v[25 + k] = VndStressReal(k);
            }
            int32_t ds[34];
            // Takes this ply's row of 34 data sets, with 0 in the slots the criterion has switched
            // off.
            for (int32_t k = 0; k < 34; ++k) ds[k] = off[k] ? 0 : plies[static_cast<size_t>(34) * (ply - 1) + k];
            if (!VndStressStore(34, element, ds, v)) return;
            // The read at the top of the loop brings in the line after a ply. Ply 1 ends the loop,
            // so its following line, perhaps the energy heading, has to be fetched here.
            if (ply == 1 && !VndNext()) return;
        } while (ply > 1 && s->haveLine);
        if (s->haveLine && std::strstr(s->line, "STRAIN ENERGY") != nullptr && VndNext()) {
            VndStressSplit(-1);
            v[0] = VndStressReal(0);
            v[1] = VndStressReal(1);
            if (!VndStressStore(2, element, energy, v)) return;
            VndNext();
        }
    } while (s->haveLine && std::strstr(s->line, "ELEMENT NUMBER") != nullptr);
}

// The parabolic laminate's slots for m plies: 40 of the element, 66 per ply from slot 40, then 10
// strains per ply from slot 66 m + 40.
bool VndParabolicLaminateVectors(int32_t m, std::vector<int32_t>* ds, int32_t energy[2])
{
    VndReadState* s = Vnd_ResState();
    // With m = 3 there are 268 slots: 40 of the element, 198 of the plies and 30 strains. The
    // strains of all plies come last, so a page without them can be stored as the first 66 m + 40
    // slots.
    ds->assign(static_cast<size_t>(76) * m + 40, 0);
    auto make = [&](size_t slot, int32_t id, int32_t type, const char* title) {
        (*ds)[slot] = Out_FindOrCreateVector(s->outputSet, id, type, title);
        if ((*ds)[slot] == 0) s->ok = 0;
    };
    static const int32_t FORCE_IDS[8] = {7211, 7212, 7213, 7214, 7215, 7206, 7207, 7208};
    static const char* const FORCES[8] = {
        "Plate X Moment",           "Plate Y Moment", "Plate XY Moment", "Plate X TransShear Force",
        "Plate Y TransShear Force", "Plate X Force",  "Plate Y Force",   "Plate XY Force"};
    static const int32_t CORNER_FORCE_IDS[8] = {100411, 100412, 100413, 100414, 100415, 100406, 100407, 100408};
    static const char* const CORNER_FORCES[8] = {"X Moment",        "Y Moment", "XY Moment", "X TrShear Force",
                                                 "Y TrShear Force", "X Force",  "Y Force",   "XY Force"};
    static const int32_t OFFSETS[6] = {0, 1, 2, 3, 5, 4};
    static const char* const COMPONENTS[6] = {"X", "Y", "Z", "XY", "XZ", "YZ"};
    static const char* const PRINCIPAL[6] = {"Top MaxPrin", "Top MidPrin", "Top MinPrin",
                                             "Bot MaxPrin", "Bot MidPrin", "Bot MinPrin"};
    static const int32_t PRINCIPAL_IDS[6] = {7056, 7058, 7057, 7026, 7028, 7027};
    static const int32_t STRAIN_IDS[10] = {7078, 7079, 7080, 7082, 7081, 7065, 7066, 7068, 7070, 7069};
    static const char* const STRAINS[10] = {"Top X", "Top Y", "Top XY", "Top XZ", "Top YZ",
                                            "Bot X", "Bot Y", "Bot XY", "Bot XZ", "Bot YZ"};
    char title[48];
    for (int32_t k = 0; k < 8; ++k) {
        make(k, FORCE_IDS[k], 3, FORCES[k]);
        for (int32_t c = 1; c <= 4; ++c) {
            std::snprintf(title, sizeof title, "Plate C%i %s", static_cast<int>(c), CORNER_FORCES[k]);
            // Slots 0 to 7 are the centre forces and 8 to 39 the four corners' forces, eight each.
            make(8 + 8 * (c - 1) + k, CORNER_FORCE_IDS[k] + 50000 * (c - 1), 3, title);
        }
    }
    for (int32_t p = 1; p <= m; ++p) {
        // Ply 1 starts at slot 40 and ply 2 at 106. Within a ply come 6 principal stresses, 12
        // centre stresses and 48 corner stresses.
        const size_t base = static_cast<size_t>(66) * p - 26;
        // Two id offsets per ply: corner ids are shifted by 200 more than centre ids. For ply 1
        // they are 600 and 800, so the top X stress is 7650 at the centre and 100850 at corner 1.
        const int32_t P = 200 * (p + 2), C = 200 * (p + 3);
        for (int32_t k = 0; k < 6; ++k) {
            std::snprintf(title, sizeof title, "Lam %i %s Stress", static_cast<int>(p), PRINCIPAL[k]);
            make(base + k, PRINCIPAL_IDS[k] + P, 4, title);
            for (int32_t side = 0; side < 2; ++side) {
                const char* surface = side == 0 ? "Top" : "Bot";
                std::snprintf(title, sizeof title, "Lam %i %s %s Stress", static_cast<int>(p), surface, COMPONENTS[k]);
                make(base + 6 + 6 * side + k, (side == 0 ? 7050 : 7020) + OFFSETS[k] + P, 4, title);
                for (int32_t c = 1; c <= 4; ++c) {
                    std::snprintf(title, sizeof title, "Lam%i C%i %s %s Stress", static_cast<int>(p),
                                  static_cast<int>(c), surface, COMPONENTS[k]);
                    // XZ on the bottom of corner 3 in ply 2 takes slot 106 + 18 + 24 + 6 + 4 = 158
                    // and id 100020 + 5 + 1000 + 100000 = 201025.
                    make(base + 18 + 12 * (c - 1) + 6 * side + k,
                         (side == 0 ? 100050 : 100020) + OFFSETS[k] + C + 50000 * (c - 1), 4, title);
                }
            }
        }
        for (int32_t k = 0; k < 10; ++k) {
            std::snprintf(title, sizeof title, "Lam %i %s Strain", static_cast<int>(p), STRAINS[k]);
            // Ply 1's strains begin at slot 66 m + 40, right after the last ply block. With m = 3,
            // ply 2 begins at 198 + 20 + 30 = 248.
            make(static_cast<size_t>(66) * m + 10 * p + 30 + k, STRAIN_IDS[k] + P, 5, title);
        }
    }
    // The energies stand outside the slot array because they are stored by a call of their own,
    // after the element's other values.
    energy[0] = Out_FindOrCreateVector(s->outputSet, 80000, 0, "Strain Energy");
    energy[1] = Out_FindOrCreateVector(s->outputSet, 80002, 0, "Strain Energy Density");
    if (energy[0] == 0 || energy[1] == 0) s->ok = 0;
    return s->ok != 0;
}

void VndPlyMismatch(int32_t element)
{
    Msg_Print(MSGF_ERROR, VND_RES_MSG_PLY_MISMATCH, Shell_EntityTypeName(DBT_ELEMENT), 1L * element);
}

// The listing gives no ply count of its own, so the number of plies comes from the element's
// property and each table is checked against it while it is read. A disagreement is reported and
// ends the page before that element is stored.
void VndReadParabolicLaminatePage(int32_t element)
{
    VndReadState* s = Vnd_ResState();
    const int32_t m = Vnd_MaxLaminatePlies();
    if (m == 0) return;  // no laminate in the model: the page is left unread
    std::vector<int32_t> ds;
    int32_t energy[2];
    if (!VndParabolicLaminateVectors(m, &ds, energy)) return;
    VndStressStart("LAMINATE");
    std::vector<double> v(ds.size());
    bool first = true;
    do {
        if (!first) {
            VndStressSplit(0);
            element = VndStressInt(0);
        }
        first = false;
        ElementRecord e;
        PropertyRecord prop;
        if (Id_IsNone(element) || !Db_Read(element, &e) || Id_IsNone(e.property) || !Db_Read(e.property, &prop)) return;
        int32_t q = 0;
        // Counts the property's nonzero materials, the plies this element should list.
        for (int32_t k = 0; k < PROP_MATERIAL_SLOTS; ++k) q += prop.materialSlot[k] != 0 ? 1 : 0;
        // ds and v are sized for m plies, so a larger q would index past their end.
        if (q > m) {
            VndPlyMismatch(element);
            return;
        }
        std::fill(v.begin(), v.end(), 0.0);
        bool strains = false;
        if (!VndNext()) return;
        if (std::strstr(s->line, "PRINCIPAL STRESS") != nullptr) {
            // Plies are listed from the highest down to 1, while slots go up with the ply number.
            // Each ply has two blocks of principal stresses, top and then bottom, and a missing
            // block means fewer plies than the property has.
            for (int32_t ply = q; ply >= 1; --ply) {
                const size_t base = static_cast<size_t>(66) * ply - 26;
                for (int32_t half = 0; half < 2; ++half) {
                    if (std::strstr(s->line, "PRINCIPAL STRESS") == nullptr) {
                        VndPlyMismatch(element);
                        return;
                    }
                    if (!VndThreePrincipal(&v[base + 3 * half]) || !VndNext()) return;
                }
                if (std::strstr(s->line, "STRAIN(TOP)") != nullptr) {
                    // The heading line itself holds the top strains and the next line the bottom
                    // ones. They go to the strain area behind all ply blocks, not into the ply's
                    // own block.
                    const size_t at = static_cast<size_t>(66) * m + 10 * ply + 30;
                    VndStressSplit(1);
                    for (int32_t k = 0; k < 5; ++k) v[at + k] = VndStressReal(k);
                    if (!VndNext()) return;
                    VndStressSplit(1);
                    for (int32_t k = 0; k < 5; ++k) v[at + 5 + k] = VndStressReal(k);
                    if (!VndNext()) return;
                    strains = true;
                }
            }
        }
        if (std::strstr(s->line, "PRINCIPAL STRESS") != nullptr) {  // more plies than the property
            VndPlyMismatch(element);
            return;
        }
        // The force table has eight lines, one per node. All eight are read to stay in step, but
        // only those of the four corner nodes are kept.
        for (int32_t line = 0; line < 8; ++line) {
            if (!VndNext()) return;
            VndStressSplit(-1);
            const int32_t c = Vnd_NodeSlotInElement(&e, VndStressInt(0), 4);
            if (c >= 1)
                for (int32_t k = 0; k < 8; ++k) v[8 + 8 * (c - 1) + k] = VndStressReal(1 + k);
        }
        if (!VndNext()) return;
        // The stress table has eight groups, one per node, and a group has two lines for each ply
        // from q down to 1.
        for (int32_t group = 0; group < 8; ++group) {
            int32_t c = -1;
            for (int32_t ply = q; ply >= 1; --ply) {
                if (!VndNext()) return;  // the ply's top line
                VndStressSplit(-1);
                const bool groupFirst = ply == q;
                // The node number stands on the group's first line alone, so c is kept for the
                // plies below it. That extra field also moves the ply number from field 0 to field
                // 1, and the values with it.
                if (groupFirst) c = Vnd_NodeSlotInElement(&e, VndStressInt(0), 4);
                const int32_t plyField = groupFirst ? 1 : 0;
                // A wrong ply number shows that the lines are out of step with the property, so
                // the element is given up before its values are stored in the wrong ply.
                if (VndStressInt(plyField) != ply) {
                    VndPlyMismatch(element);
                    return;
                }
                // Corner 2 of ply 3 starts at 198 - 26 + 18 + 12 = 202. For a node that is not a
                // corner c is -1 and the index has no meaning; the tests of c keep it from being
                // used.
                const size_t corner = static_cast<size_t>(66) * ply - 26 + 18 + 12 * (c - 1);
                if (c >= 1)
                    for (int32_t k = 0; k < 6; ++k) v[corner + k] = VndStressReal(plyField + 2 + k);
                if (!VndNext()) return;
                if (c >= 1) {
                    VndStressSplit(-1);
                    for (int32_t k = 0; k < 6; ++k) v[corner + 6 + k] = VndStressReal(1 + k);
                }
            }
        }
        // The centre values are not listed, so they are averaged from the corners: first the
        // forces into slots 0 to 7, then each ply's stresses into its 12 centre slots.
        Vnd_AverageCorners(8, 4, 4.0, 8, 0, v.data());
        for (int32_t ply = 1; ply <= q; ++ply) {
            const int32_t base = 66 * ply - 26;
            Vnd_AverageCorners(12, 4, 4.0, base + 18, base + 6, v.data());
        }
        // For m = 3 this is 238 without strains and 268 with them.
        const int32_t count = (strains ? 76 : 66) * m + 40;
        if (!VndStressStore(count, element, ds.data(), v.data())) return;
        if (!VndNext()) return;
        if (std::strstr(s->line, "STRAIN ENERGY") != nullptr && VndNext()) {
            VndStressSplit(-1);
            const double ev[2] = {VndStressReal(0), VndStressReal(1)};
            if (!VndStressStore(2, element, energy, ev)) return;
            VndNext();
        }
    } while (s->haveLine && std::strstr(s->line, "ELEMENT NUMBER") != nullptr);
}

}  // namespace

// Does nothing when the current line is not such a heading, so the line that ends a page is left
// for the dispatcher. If no digit line follows, haveLine ends up false and the caller's loop
// stops.
void Vnd_SkipElementHeader()
{
    VndReadState* s = Vnd_ResState();
    if (!s->haveLine || std::strncmp(s->line, "ELEMENT", 7) != 0) return;
    while (VndNext() && !VndBeginsWithDigit()) {}
}

void Vnd_AverageCorners(int32_t width, int32_t groups, double divisor, int32_t source, int32_t target, double* values)
{
    for (int32_t j = 0; j < width; ++j) {
        double sum = 0.0;
        // With width 8, source 6 and target 86, target slot 86 sums slots 6, 14, 22 and 30.
        // Results are written while later sums are still to be taken, so the target must not
        // overlap the source blocks.
        for (int32_t g = 0; g < groups; ++g) sum += values[source + g * width + j];
        values[target + j] = sum / divisor;
    }
}

int32_t Vnd_NodeSlotInElement(const ElementRecord* e, int32_t node, int32_t n)
{
    // VndStressInt gives 0 for a field that is not there. Rejecting it here keeps such a line from
    // matching a node slot that holds 0.
    if (node <= 0) return -1;
    // The second bound keeps a larger n inside the record's node array. The result counts from 1,
    // so callers test for at least 1 and subtract 1 for an index.
    for (int32_t i = 0; i < n && i < ELEM_NODE_SLOTS; ++i)
        if (e->node[i] == node) return i + 1;
    return -1;
}

// Finds the first element of the page, looks it up in the model and passes the page to the reader
// for that element's type. The reader starts with the first element's line current and handles the
// rest of the page itself.
void Vnd_ReadElementStressPage()
{
    VndReadState* s = Vnd_ResState();
    while (VndNext() && std::strstr(s->line, "ELEMENT") == nullptr) {}
    if (!s->haveLine) return;
    // There are two page forms. Here the heading itself carries the number, and cleaning leaves it
    // in field 0. In the other form the heading stands over a table, and the number is the first
    // field of the first line that begins with a digit.
    if (std::strstr(s->line, "ELEMENT NUMBER") != nullptr) {
        VndStressSplit(0);
    } else {
        while (VndNext() && !VndBeginsWithDigit()) {}
        if (!s->haveLine) return;
        VndStressSplit(-1);
    }
    const int32_t element = VndStressInt(0);
    ElementRecord e;
    // Without the element's record its type is not known, so the page is left here with its
    // current line still to be examined.
    if (Id_IsNone(element) || !Db_Read(element, &e)) return;
    // The choice rests on the type in the model, not on the listing's text, and it holds for the
    // whole page: later elements go through the same reader without a new look at their type.
    switch (e.elemType) {
    case ELEM_ROD: VndReadRodSpringPage(element, 1); break;
    case ELEM_SPRING: VndReadRodSpringPage(element, 6); break;
    case ELEM_BAR:
    case ELEM_BEAM: VndReadBeamTubePage(element, 5); break;
    case ELEM_TUBE: VndReadBeamTubePage(element, 3); break;
    case ELEM_CURVED_TUBE: VndReadCurvedTubePage(element); break;
    case ELEM_PLANE_STRAIN:
    case ELEM_PLANE_STRAIN_PARABOLIC:
    case ELEM_AXISYMMETRIC:
    case ELEM_AXISYMMETRIC_PARABOLIC: VndReadPlane2DPage(element); break;
    case ELEM_SOLID:
    case ELEM_SOLID_PARABOLIC: VndReadSolidPage(element); break;
    case ELEM_SHEAR:
    case ELEM_MEMBRANE:
    case ELEM_PLATE: VndReadPlatePage(element); break;
    case ELEM_PLATE_PARABOLIC: VndReadParabolicPlatePage(element); break;
    case ELEM_LAMINATE: VndReadLaminatePage(element); break;
    case ELEM_LAMINATE_PARABOLIC: VndReadParabolicLaminatePage(element); break;
    default:
        Msg_Print(MSGF_ERROR, VND_RES_MSG_NONEXISTENT, Shell_EntityTypeName(DBT_ELEMENT), 1L * element);
        // Moves past the element's line, so that the dispatcher goes on with the line after it.
        s->haveLine = Vnd_ResNextLine();
        break;
    }
}
