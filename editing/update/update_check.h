// Consistency check of a model: recounts every reference counter with Update Database's own
// counting walks, without writing anything, and lists every counter that disagrees, every
// reference to a missing record and every scratch list left behind by a command.
#pragma once
#include <string>
#include <vector>

// Appends one line per problem to problems (when given). True when the model is clean. The model,
// its header and its change log are left exactly as they were. With notes given, elements naming a
// property the model does not hold are no problem, as at the open of a model file: one line per
// such property goes to notes (elements without a property, ID 0, are passed over).
bool Model_CheckConsistency(std::vector<std::string>* problems, std::vector<std::string>* notes = nullptr);

// The cheap form of the check that every open of a model file runs: the references of every record
// to records the model lacks (an element's node, a property's material, a load's node ...; an
// element's property 0 is none yet, not a missing record), found
// by the same counting walks without comparing any counter. Appends one line per missing record
// to problems (when given) and answers how many there were; the model is left exactly as it was.
int32_t Model_FindMissingReferences(std::vector<std::string>* problems);
// One reference to a record the model lacks, as the open finds it.
struct ModelMissingReference {
    int32_t missingType, missingId, ownerType, set, ownerId;
};
// Every reference the open of a model file would call damage (an element's property passed over),
// in the walks' order, into refs; answers how many. The model is left as it was.
int32_t Model_ListMissingReferences(std::vector<ModelMissingReference>* refs);
// "missing Node 7 named by Element 3" (" of set 20" for a record of a set).
std::string Model_MissingReferenceText(const ModelMissingReference& r);
// The elements that name no property (ID 0), which the cheap check passes over: found by the same
// walks, their IDs appended to ids (when given) in the walk's order; the model is left as it was.
int32_t Model_FindElementsWithoutProperty(std::vector<int32_t>* ids);
// The reference counters that are damage, found by the same walks in one pass with the missing
// records (compared only when none is missing): every counter that differs from the references
// the model holds (the program's writers and the model loads keep them exact). One line per
// counter appended to problems (when given), how many answered; the model is left as it was.
int32_t Model_FindWrongCounters(std::vector<std::string>* problems);
// Runs both finds on the open model file in one pass and names damage once as an error of the
// run: "The model file <name> is damaged: <n> reference(s) to records it does not hold (missing
// Node 7 named by Element 3, ...)." or, with none missing, "... <n> reference count(s) disagree
// with the references it holds (Node 460 counter 1 is 4, references 3, ...)." True when the model
// is whole. Elements naming a property the model does not hold are a note, no damage.
bool Model_NameMissingReferences(const char* fileName);
