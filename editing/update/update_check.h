// Consistency check of a model: recounts every reference counter with Update Database's own
// counting walks, without writing anything, and lists every counter that disagrees, every
// reference to a missing record and every scratch list left behind by a command.
#pragma once
#include <string>
#include <vector>

// Appends one line per problem to problems (when given). True when the model is clean. The model,
// its header and its change log are left exactly as they were.
bool Model_CheckConsistency(std::vector<std::string>* problems);
