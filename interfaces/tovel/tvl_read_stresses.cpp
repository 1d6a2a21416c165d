// The force and stress blocks of the Tovel listing reader: curved beam forces, beam maximum
// stresses and stress points, plate maximum stresses, shell nodal stresses, plate stresses by fiber
// at the centre and the corners, and shear panel stresses.
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/tovel/tvl_listing_internal.h"
#include "interfaces/tovel/tvl_messages.h"
#include "interfaces/tovel/tvl_read_internal.h"
#include "results/output_store.h"

namespace {

// Vector types handed to Tvl_ListingVectors. TVL_STRESS is the default in TvlStressVectors; the
// curved beam reader passes TVL_FORCE, which also picks the message for forces.
constexpr int32_t TVL_STRESS = 4;
constexpr int32_t TVL_FORCE = 3;

// The order is that of the numbers in the listing, six to a row: entries 0 to 5 take the row of
// end 1, entries 6 to 11 the row of end 2. The ids do not run in order, so a title and its id must
// be moved together.
constexpr TvlVectorDef TVL_CURVED_FORCES[12] = {
    {3022, "Curve Axial Force End 1"},   {3018, "Curve V Shear Force End 1"}, {3019, "Curve W Shear Force End 1"},
    {3024, "Curve Torsion Force End 1"}, {3014, "Curve V Moment End 1"},      {3015, "Curve W Moment End 1"},
    {3023, "Curve Axial Force End 2"},   {3020, "Curve V Shear Force End 2"}, {3021, "Curve W Shear Force End 2"},
    {3025, "Curve Torsion Force End 2"}, {3016, "Curve V Moment End 2"},      {3017, "Curve W Moment End 2"}};
// Five vectors for end 1, then the same five for end 2. Tvl_ReadBeamMaxStresses picks the half by
// an offset of 5, so both halves must keep the same order.
constexpr TvlVectorDef TVL_BEAM_MAX[10] = {{3192, "Beam Major Stress End 1"},   {3193, "Beam Minor Stress End 1"},
                                           {3194, "Beam MaxShear Stress End1"}, {3195, "Beam VonMises Stress End1"},
                                           {3196, "Beam PctYield Stress End1"}, {3197, "Beam Major Stress End 2"},
                                           {3198, "Beam Minor Stress End 2"},   {3199, "Beam MaxShear Stress End2"},
                                           {3200, "Beam VonMises Stress End2"}, {3201, "Beam PctYield Stress End2"}};
// Tvl_ReadBeamStressPoints indexes this by position: 0 and 1 are the axial pair, 2 to 5 the four
// points at end 1, 6 to 9 the same points at end 2.
constexpr TvlVectorDef TVL_BEAM_POINTS[10] = {{3170, "Beam Axial Stress End 1"}, {3176, "Beam Axial Stress End 2"},
                                              {3139, "Beam Stress Loc 1 End 1"}, {3140, "Beam Stress Loc 2 End 1"},
                                              {3141, "Beam Stress Loc 3 End 1"}, {3142, "Beam Stress Loc 4 End 1"},
                                              {3151, "Beam Stress Loc 1 End 2"}, {3152, "Beam Stress Loc 2 End 2"},
                                              {3153, "Beam Stress Loc 3 End 2"}, {3154, "Beam Stress Loc 4 End 2"}};
constexpr TvlVectorDef TVL_SHELL[4] = {{64, "Shell Major Stress"},
                                       {65, "Shell Minor Stress"},
                                       {67, "Shell Max Shear Stress"},
                                       {68, "Shell Von Mises Stress"}};
constexpr TvlVectorDef TVL_SHEAR_PANEL[3] = {
    {6020, "ShearEl Shear Stress"}, {6022, "ShearEl Von Mises Stress"}, {6023, "ShearEl VonMises %Yld"}};

// Vectors whose titles are made at run time.
struct TvlMadeVectors {
    std::vector<std::string> titles;
    std::vector<TvlVectorDef> defs;
    // The title pointer stays null until Defs is called, because a growing titles vector may move
    // its strings and leave an earlier pointer dangling.
    void Add(int32_t id, const std::string& title)
    {
        titles.push_back(title);
        defs.push_back({id, nullptr});
    }
    // Sets the title pointers from the strings as they now stand. The result is good until the
    // next Add or the end of this object, so it is fetched after the last Add.
    const TvlVectorDef* Defs()
    {
        for (size_t k = 0; k < defs.size(); ++k) defs[k].title = titles[k].c_str();
        return defs.data();
    }
    int32_t Count() const { return static_cast<int32_t>(defs.size()); }
};

// Splits a line into the shared field table and returns the field count. TvlInt and TvlReal then
// read that table, so they refer to the line split last. With blank set, the letters are blanked
// in a copy, which leaves the listing's own line intact for later text tests.
int32_t TvlSplit(const std::string& line, bool blank)
{
    std::string copy = line;
    if (blank) Tvl_BlankLetters(copy.data());
    return Fld_SplitFields(copy.c_str());
}

// Field k, counted from 1, as an integer. A field that is absent or does not parse gives 0, so
// callers cannot tell it from a written 0; they use 0 for "no element" or "no node".
int32_t TvlInt(int32_t k)
{
    FieldTable* t = Fld_Table();
    int32_t v = 0;
    if (k < 1 || k > t->count || !Fld_ParseInt(t->field[k - 1], 0, &v)) return 0;
    return v;
}

// The same for a real: an absent or unreadable field gives 0.0 and raises no error.
double TvlReal(int32_t k)
{
    FieldTable* t = Fld_Table();
    double v = 0.0;
    if (k < 1 || k > t->count || !Fld_ParseReal(t->field[k - 1], 0.0, &v)) return 0.0;
    return v;
}

// Tests the first character and nothing else, so a line with a leading blank does not count as
// data. The cast is needed because isdigit is undefined for a negative char.
bool TvlStartsWithDigit(const std::string& line)
{
    return !line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) != 0;
}

// The block's vectors, with 10164 when its first one is new in the set.
bool TvlStressVectors(TvlListing* r, const TvlVectorDef* defs, int32_t count, const char* kindWord, int32_t* slots,
                      int32_t type = TVL_STRESS)
{
    // Looked up before Tvl_ListingVectors runs, since afterwards the vector would be found and the
    // message would not come. Just the first id is tested, so a later block of the same kind adds
    // no message.
    const bool fresh = Out_GetVectorDataSet(r->set, defs[0].id) == 0;
    if (!Tvl_ListingVectors(r, defs, count, type, slots)) return false;
    if (fresh)
        Msg_Print(MSGF_WARNING, type == TVL_FORCE ? TVL_MSG_READING_FORCES : MSG_READING_STRESSES, kindWord,
                  Shell_EntityTypeName(DBT_ELEMENT), r->lastCase);
    return true;
}

// The corner slot (from 1) of a node in an element's first four slots, 0 when it has none.
int32_t TvlCornerSlot(int32_t element, int32_t node)
{
    ElementRecord e;
    // The test of node keeps a missing node number, read as 0, from matching an empty slot of the
    // record.
    if (node <= 0 || !Db_Read(element, &e)) return 0;
    // For nodes 11, 12, 13, 14 in the first four slots, node 13 gives 3. Later slots are not
    // searched, so a node held there gives 0.
    for (int32_t k = 0; k < 4; ++k)
        if (e.node[k] == node) return k + 1;
    return 0;
}

// Data lines begin with a digit; up to three heading lines before the first are passed over.
void TvlPassHeadings(TvlListing* r)
{
    // The block end is tested before the line is looked at. If the fourth line is still no data
    // line, the position stays there and the caller's loop ends at once without an error.
    for (int32_t k = 0; k < 3 && !Tvl_ListingBlockEnd(*r) && !TvlStartsWithDigit(r->lines[r->at]); ++k) ++r->at;
}

// The plate maximum-stress vectors of the centre (corner 0) or corner i.
void TvlPlateMaxDefs(TvlMadeVectors* v, int32_t corner)
{
    // The centre's ids are 6036 to 6040, with titles of their own that do not follow the corner
    // pattern.
    if (corner == 0) {
        static const char* const CENTRE[5] = {"PlateCtr Max Major Stress", "PlateCtr Max Minor Stress",
                                              "PlateCtr Max MxShr Stress", "PlateCtr Max VonM Stress",
                                              "PlateCtr MaxVM%Yld Stress"};
        for (int32_t k = 0; k < 5; ++k) v->Add(6036 + k, CENTRE[k]);
        return;
    }
    static const char* const CORNER[5] = {"Plate C%i Max Major Stress", "Plate C%i Max Minor Stress",
                                          "Plate C%i Max Shear Stress", "Plate C%i Max VonM Stress",
                                          "Plate C%i VMPctYld Stress"};
    for (int32_t k = 0; k < 5; ++k) {
        char title[40];
        std::snprintf(title, sizeof title, CORNER[k], static_cast<int>(corner));
        // Each corner has a range of its own, 50000 apart: corner 1 starts at 100000 and corner 3
        // at 200000, so its fourth value (k = 3) goes to 200003.
        v->Add(100000 + 50000 * (corner - 1) + k, title);
    }
}

// Stores five consecutive fields, from firstField on, for one place of an element. The caller must
// have split the data line already: the values are taken from the shared table after the vectors
// are found, so nothing in between may split another line. False means that the vectors or the
// values could not be stored.
bool TvlPutFive(TvlListing* r, int32_t element, int32_t corner, int32_t firstField)
{
    TvlMadeVectors v;
    TvlPlateMaxDefs(&v, corner);
    int32_t slots[5];
    if (!TvlStressVectors(r, v.Defs(), 5, "PLATE", slots)) return false;
    double values[5];
    for (int32_t k = 0; k < 5; ++k) values[k] = TvlReal(firstField + k);
    return Out_PutEntityValues(5, element, slots, values);
}

// The plate-stress vectors of one place: centre (corner 0) or corner slot c, by fiber and component.
void TvlPlateStressDefs(TvlMadeVectors* v, int32_t corner)
{
    static const char* const FIBERS[3] = {"Top", "Mid", "Bot"};
    // Id offsets in the order of NAMES below: U, V, UV, Major, Minor, MxShr, Prin Angle. The last
    // two are 11 and 9, out of numeric order, so the two arrays must be changed as a pair.
    static const int32_t OFFSETS[7] = {0, 1, 3, 6, 7, 11, 9};
    static const char* const NAMES[7] = {"%s%sU Stress",     "%s%sV Stress",     "%s%sUV Stress", "%s%sMajor Stress",
                                         "%s%sMinor Stress", "%s%sMxShr Stress", "%s%sPrin Angle"};
    char prefix[24];
    if (corner == 0) std::snprintf(prefix, sizeof prefix, "Plate Ctr ");
    else std::snprintf(prefix, sizeof prefix, "Plate C%ld ", static_cast<long>(corner));
    // Corner 1 gives 100220 and corner 2 gives 150220.
    const int32_t base = corner == 0 ? 7020 : 50000 * corner + 50220;
    // The fibers lie 200 apart. At the centre, Minor at the bottom is 7020 + 400 + 7 = 7427. The
    // loops put the fibers of one component side by side, which is the layout
    // Tvl_ReadPlateStresses uses for its values.
    for (int32_t component = 0; component < 7; ++component)
        for (int32_t f = 0; f < 3; ++f) {
            char title[48];
            std::snprintf(title, sizeof title, NAMES[component], prefix, FIBERS[f]);
            v->Add(base + 200 * f + OFFSETS[component], title);
        }
    char uw[48], vw[48];
    std::snprintf(uw, sizeof uw, "%sUW Stress", prefix);
    std::snprintf(vw, sizeof vw, "%sVW Stress", prefix);
    // The two transverse shears have no fiber and come last, at positions 21 and 22. UW is added
    // first although its id is the higher one.
    v->Add(corner == 0 ? 7625 : 50000 * corner + 50825, uw);
    v->Add(corner == 0 ? 7624 : 50000 * corner + 50824, vw);
}

}  // namespace

// Reads one element's block: the element number from the title line, then a row of six forces for
// each end. Expects the position to be on the title line.
bool Tvl_ReadCurvedBeamForces(TvlListing* r)
{
    int32_t slots[12];
    if (!TvlStressVectors(r, TVL_CURVED_FORCES, 12, "BEAM", slots, TVL_FORCE)) return false;
    // Blanking the letters of the title leaves its numbers, so the element number is field 1.
    TvlSplit(r->lines[r->at], true);
    const int32_t element = Tvl_ListingElement(*r, TvlInt(1));
    r->at += 2;  // the title and the line after it
    double v[12] = {};
    for (int32_t row = 0; row < 2 && !Tvl_ListingBlockEnd(*r); ++row, ++r->at) {
        TvlSplit(r->lines[r->at], false);
        // Row 0 fills v[0] to v[5] and row 1 fills v[6] to v[11], matching TVL_CURVED_FORCES.
        for (int32_t k = 0; k < 6; ++k) v[6 * row + k] = TvlReal(k + 1);
    }
    // Kept for Tvl_ReadBeamStressPoints, which takes its element from here. It is set even when it
    // is 0, so that stress points after an unknown beam do not go to the beam before it.
    r->beamElement = element;
    // An unknown element is no failure: its rows have been passed over and reading goes on.
    return element == 0 || Out_PutEntityValues(12, element, slots, v);
}

// Reads lines that each hold the five stresses of one beam end. The end is not written as such but
// worked out from the last fields, and the first line that does not fit the pattern ends the block
// and stays unread.
bool Tvl_ReadBeamMaxStresses(TvlListing* r)
{
    int32_t slots[10];
    if (!TvlStressVectors(r, TVL_BEAM_MAX, 10, "BEAM", slots)) return false;
    r->at += 2;
    while (!Tvl_ListingBlockEnd(*r) && TvlStartsWithDigit(r->lines[r->at])) {
        const int32_t n = TvlSplit(r->lines[r->at], false);
        FieldTable* t = Fld_Table();
        // Fields 7 and 8 are compared next, so a shorter line must stop here.
        if (n < 8) break;
        int32_t end = 0;
        // Field 7 names the end by repeating field 8 or field 9. With 101 101 102 the line is for
        // end 1, with 102 101 102 for end 2. The texts are compared, not the numbers.
        if (std::string(t->field[6]) == t->field[7]) end = 1;
        else if (n >= 9 && std::string(t->field[8]) == t->field[6]) end = 2;
        if (end == 0) break;
        const int32_t element = Tvl_ListingElement(*r, TvlInt(1));
        double v[5];
        for (int32_t k = 0; k < 5; ++k) v[k] = TvlReal(k + 2);
        // End 1 uses slots 0 to 4, end 2 slots 5 to 9.
        if (element != 0 && !Out_PutEntityValues(5, element, slots + 5 * (end - 1), v)) return false;
        ++r->at;
    }
    return true;
}

// Reads the C.G. line and the stress points of the beam that Tvl_ReadCurvedBeamForces read last,
// so that reader must run first. When beamElement is 0 the lines are passed over and nothing is
// stored.
bool Tvl_ReadBeamStressPoints(TvlListing* r)
{
    int32_t slots[10];
    if (!TvlStressVectors(r, TVL_BEAM_POINTS, 10, "BEAM", slots)) return false;
    ++r->at;
    const int32_t element = r->beamElement;
    // At most five lines: one for C.G. and four points.
    for (int32_t lines = 0; lines < 5 && !Tvl_ListingBlockEnd(*r); ++lines) {
        const std::string& l = r->lines[r->at];
        if (TvlHas(l, "C.G.")) {
            TvlSplit(l, true);
            const double v[2] = {TvlReal(3), TvlReal(4)};
            if (element != 0 && !Out_PutEntityValues(2, element, slots, v)) return false;
        } else if (TvlHas(l, "POINT")) {
            TvlSplit(l, true);
            const int32_t point = TvlInt(1);
            if (point >= 1 && point <= 4 && element != 0) {
                // Point 1 goes to slots 2 and 6, point 4 to slots 5 and 9, end 1 before end 2. The
                // range test above keeps the index inside the table.
                const int32_t s[2] = {slots[1 + point], slots[5 + point]};
                const double v[2] = {TvlReal(4), TvlReal(5)};
                if (!Out_PutEntityValues(2, element, s, v)) return false;
            }
        } else {
            break;
        }
        ++r->at;
    }
    return true;
}

// Reads the maximum stresses of plates. A triangle has one line, with the values from field 2; a
// quadrilateral line also has a node in field 2, so its values start at field 3. Lines of an
// unknown element are consumed without storing.
bool Tvl_ReadPlateMaxStresses(TvlListing* r, bool quadrilateral)
{
    ++r->at;
    TvlPassHeadings(r);
    while (!Tvl_ListingBlockEnd(*r) && TvlStartsWithDigit(r->lines[r->at])) {
        TvlSplit(r->lines[r->at], false);
        const int32_t element = Tvl_ListingElement(*r, TvlInt(1));
        if (!quadrilateral) {
            if (element != 0 && !TvlPutFive(r, element, 0, 2)) return false;
            ++r->at;
            continue;
        }
        const int32_t node = TvlInt(2);
        // Node 0 marks the centre line. A field that is no number also reads as 0 and is taken for
        // the centre.
        if (node == 0) {
            if (element != 0 && !TvlPutFive(r, element, 0, 3)) return false;
            ++r->at;
            // The four corner lines follow the centre's.
            for (int32_t c = 0; c < 4 && !Tvl_ListingBlockEnd(*r) && TvlStartsWithDigit(r->lines[r->at]); ++c) {
                TvlSplit(r->lines[r->at], false);
                // The corner lines belong to the element of the centre line; just their node is
                // read here, not an element number.
                const int32_t corner = element != 0 ? TvlCornerSlot(element, TvlInt(2)) : 0;
                if (element != 0 && corner == 0) return true;  // a node not in the element ends the block
                if (element != 0 && !TvlPutFive(r, element, corner, 3)) return false;
                ++r->at;
            }
            continue;
        }
        // A corner line that does not follow a centre line names its own element in field 1.
        const int32_t corner = element != 0 ? TvlCornerSlot(element, node) : 0;
        if (element != 0 && corner == 0) return true;
        if (element != 0 && !TvlPutFive(r, element, corner, 3)) return false;
        ++r->at;
    }
    return true;
}

// Reads one line for each node: the node number, then four stresses in the order of TVL_SHELL. The
// values are stored under the node number as read, without the lookup that element numbers go
// through.
bool Tvl_ReadShellStresses(TvlListing* r)
{
    int32_t slots[4];
    if (!TvlStressVectors(r, TVL_SHELL, 4, "PLATE", slots)) return false;
    ++r->at;
    TvlPassHeadings(r);
    while (!Tvl_ListingBlockEnd(*r) && TvlStartsWithDigit(r->lines[r->at])) {
        TvlSplit(r->lines[r->at], false);
        const int32_t node = TvlInt(1);
        double v[4];
        for (int32_t k = 0; k < 4; ++k) v[k] = TvlReal(k + 2);
        // Numbers outside 1 to 99999999 are passed over and the next line is read; just a failed
        // store ends the reader.
        if (node > 0 && node <= 99999999 && !Out_PutEntityValues(4, node, slots, v)) return false;
        ++r->at;
    }
    return true;
}

// Reads the stresses of one plate at its centre or at one corner: a header, up to seven component
// lines and an optional transverse shear line. All lines are consumed before an unknown element is
// given up, so that the next block starts in the right place.
bool Tvl_ReadPlateStresses(TvlListing* r)
{
    // A copy, because the line with the numbers may turn out to be the next one.
    std::string header = r->lines[r->at];
    ++r->at;
    // For this kind of header the element number is taken from the line below.
    if (TvlHas(header, "TRIANGULAR PLATE") && TvlHas(header, "HOMOGENEOUS") && !Tvl_ListingBlockEnd(*r)) {
        header = r->lines[r->at];
        ++r->at;
    }
    TvlSplit(header, true);
    const int32_t element = Tvl_ListingElement(*r, TvlInt(1));
    // A header without a second number gives 0, which means the centre.
    const int32_t node = TvlInt(2);
    int32_t corner = 0;
    if (element != 0 && node != 0) {
        corner = TvlCornerSlot(element, node);
        if (corner == 0) return true;  // a corner node not in its element ends the block
    }
    // U, V, UV, Major, Minor, MxShr, Prin Angle by fiber, then UW and VW.
    double values[23] = {};
    bool seen[23] = {};
    for (int32_t component = 0; component < 7 && !Tvl_ListingBlockEnd(*r); ++component, ++r->at) {
        TvlSplit(r->lines[r->at], true);
        // The columns are not in fiber order: top is field 4, mid is field 1 and bottom is field
        // 5.
        const double fibers[3] = {TvlReal(4), TvlReal(1), TvlReal(5)};
        for (int32_t f = 0; f < 3; ++f) {
            // Minor is component 4, so its bottom value goes to 3 * 4 + 2 = 14, the position
            // TvlPlateStressDefs gives that vector.
            values[3 * component + f] = fibers[f];
            seen[3 * component + f] = true;
        }
    }
    if (!Tvl_ListingBlockEnd(*r) && TvlHas(r->lines[r->at], "TRANS SHEAR TAU")) {
        TvlSplit(r->lines[r->at], true);
        // UW is field 6 and VW field 10 once the letters are blanked.
        values[21] = TvlReal(6);
        values[22] = TvlReal(10);
        seen[21] = seen[22] = true;
        ++r->at;
    }
    if (element == 0) return true;
    TvlMadeVectors v;
    TvlPlateStressDefs(&v, corner);
    std::vector<int32_t> slots(static_cast<size_t>(v.Count()));
    if (!TvlStressVectors(r, v.Defs(), v.Count(), "PLATE", slots.data())) return false;
    // The arrays hold 23 entries, 7 * 3 + 2, and must match the count made by TvlPlateStressDefs.
    // If the block ends after three components, entries 0 to 8 keep their slots and the rest are
    // cleared.
    for (int32_t k = 0; k < v.Count(); ++k)
        if (!seen[k]) slots[static_cast<size_t>(k)] = 0;  // a value not read is not stored
    return Out_PutEntityValues(v.Count(), element, slots.data(), values);
}

// Reads one line for each panel: the element number, then three values in the order of
// TVL_SHEAR_PANEL. An unknown element's line is passed over.
bool Tvl_ReadShearPanelStresses(TvlListing* r)
{
    int32_t slots[3];
    if (!TvlStressVectors(r, TVL_SHEAR_PANEL, 3, "SHEAR", slots)) return false;
    ++r->at;
    TvlPassHeadings(r);
    while (!Tvl_ListingBlockEnd(*r) && TvlStartsWithDigit(r->lines[r->at])) {
        TvlSplit(r->lines[r->at], false);
        const int32_t element = Tvl_ListingElement(*r, TvlInt(1));
        const double v[3] = {TvlReal(2), TvlReal(3), TvlReal(4)};
        if (element != 0 && !Out_PutEntityValues(3, element, slots, v)) return false;
        ++r->at;
    }
    return true;
}
