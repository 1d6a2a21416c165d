// Consistency check of a model: recounts every reference counter with Update Database's own
// counting walks, without writing anything, and lists every counter that disagrees, every
// reference to a missing record and every scratch list left behind by a command.
#pragma once
#include <string>
#include <vector>

// Appends one line per problem to problems (when given). True when the model is clean. The model,
// its header and its change log are left exactly as they were.
bool Model_CheckConsistency(std::vector<std::string>* problems);

// The cheap form of the check that every open of a model file runs: the references of every record
// to records the model lacks (an element's node, a property's material, a load's node ...; an
// element's property 0 is none yet, not a missing record), found
// by the same counting walks without comparing any counter. Appends one line per missing record
// to problems (when given) and answers how many there were; the model is left exactly as it was.
int32_t Model_FindMissingReferences(std::vector<std::string>* problems);
// The elements that name no property (ID 0), which the cheap check passes over: found by the same
// walks, their IDs appended to ids (when given) in the walk's order; the model is left as it was.
int32_t Model_FindElementsWithoutProperty(std::vector<int32_t>* ids);
// The reference counters that are damage, found by the same walks in one pass with the missing
// records (compared only when none is missing): a counter above the references the model holds
// (references lost, as records zeroed or overwritten lose them), below 0, or below them in a record
// that reads as zeros (no writer leaves one). Any other counter below its references counts
// references made without raising it (a direct edit, an older writer) and is no damage. One line
// per counter appended to problems (when given), how many answered; the model is left as it was.
int32_t Model_FindWrongCounters(std::vector<std::string>* problems);
// Runs both finds on the open model file in one pass and names damage once as an error of the
// run: "The model file <name> is damaged: <n> reference(s) to records it does not hold (missing
// Node 7 named by Element 3, ...)." or, with none missing, "... <n> reference count(s) disagree
// with the references it holds (Node 460 counter 1 is 4, references 3, ...)." True when the model
// is whole; then, with mendShortCounts, every counter below its references is set to them (the
// model's records otherwise unchanged).
bool Model_NameMissingReferences(const char* fileName, bool mendShortCounts = false);
