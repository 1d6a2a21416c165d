// Elements a deck writes as another kind or leaves out (see the header).
#include "interfaces/deck/deck_element_kinds.h"

#include <map>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"

namespace {

// Names and counts the elements that a deck changes or omits, one message for each element type. A
// writer collects IDs, for instance with Deck_ElementsWhere, and passes them to one of the two
// reporting functions; ByKind then groups them by type and the type number picks the name from
// this table. The position of a name is the element type's number, so the names must stay in the
// order of those numbers. The functions read the elements afresh from the database at each call
// and keep nothing between calls.
const char* const DECK_KIND_NAMES[ELEM_TYPE_COUNT] = {"Untyped",
                                                      "Rod",
                                                      "Bar",
                                                      "Tube",
                                                      "Link",
                                                      "Beam",
                                                      "Spring",
                                                      "DOF Spring",
                                                      "Curved Beam",
                                                      "Gap",
                                                      "Plot Only",
                                                      "Shear Panel",
                                                      "Parabolic Shear Panel",
                                                      "Membrane",
                                                      "Parabolic Membrane",
                                                      "Bending Plate",
                                                      "Parabolic Bending Plate",
                                                      "Plate",
                                                      "Parabolic Plate",
                                                      "Plane Strain",
                                                      "Parabolic Plane Strain",
                                                      "Laminate",
                                                      "Parabolic Laminate",
                                                      "Axisymmetric",
                                                      "Parabolic Axisymmetric",
                                                      "Solid",
                                                      "Parabolic Solid",
                                                      "Mass",
                                                      "Mass Matrix",
                                                      "Rigid",
                                                      "Stiffness Matrix",
                                                      "Curved Tube",
                                                      "Plot Planar",
                                                      "Slide Line",
                                                      "Contact Pair"};

// The count and ID range of one element type. The zeros are what a new map entry starts with, and
// a count of 0 is how ByKind knows that first is still to be set.
struct DeckKindRun {
    long count = 0;
    long first = 0, last = 0;
};

// The elements given by element type, each type's count and first and last IDs.
std::map<int32_t, DeckKindRun> ByKind(const std::set<int32_t>& ids)
{
    std::map<int32_t, DeckKindRun> runs;
    for (int32_t id : ids) {
        ElementRecord e{};
        int32_t key = id;
        // An ID whose element cannot be read is passed over before its map entry is made, so it
        // neither counts nor creates an empty run.
        if (!Db_Read(key, &e)) continue;
        DeckKindRun& r = runs[e.elemType];
        // The set yields IDs in ascending order, so the first one met is the lowest and the latest
        // is the highest. Rods 4, 9 and 12 give count 3, first 4 and last 12; the IDs between may
        // belong to other types.
        if (r.count++ == 0) r.first = id;
        r.last = id;
    }
    return runs;
}

}  // namespace

const char* Deck_ElementKindName(int32_t elemType)
{
    // Both ends are tested before the table is indexed, so a negative or too large type from a
    // damaged record gets the name of type 0.
    return elemType >= 0 && elemType < ELEM_TYPE_COUNT ? DECK_KIND_NAMES[elemType] : "Untyped";
}

std::set<int32_t> Deck_ElementsWhere(const std::function<bool(const ElementRecord&)>& which)
{
    std::set<int32_t> ids;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e{};
        int32_t key = id;
        // The test runs only on a record that was read, so which never sees the blank one. An
        // empty std::function would throw here, so the caller must pass a real one.
        if (Db_Read(key, &e) && which(e)) ids.insert(id);
    }
    return ids;
}

void Deck_NameElementsWrittenAs(const std::set<int32_t>& ids, const char* as)
{
    // The map is ordered by type number, which fixes the order of the messages; an empty set of
    // IDs prints nothing.
    for (const auto& [type, r] : ByKind(ids))
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0, "%ld %s Element(s), %ld to %ld, written as %s", r.count,
                      Deck_ElementKindName(type), r.first, r.last, as);
}

void Deck_NameElementsSkipped(const std::set<int32_t>& ids, const char* why)
{
    for (const auto& [type, r] : ByKind(ids))
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "Skipping %ld %s Element(s), %ld to %ld: not written (%s)", r.count,
                      Deck_ElementKindName(type), r.first, r.last, why);
}
