// The solid-only pick filter: while it is on, graphic picks offer only solids (and their edges)
// of the current solid engine. Commands that select solids turn it on before their selection and
// off afterwards; the picking reads it. Owns the filter's flag.
#pragma once

void Pick_SetSolidFilter(bool on);
bool Pick_SolidFilter();

void Pick_SolidFilterReset();  // tests: off
