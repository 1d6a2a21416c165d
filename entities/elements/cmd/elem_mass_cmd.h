// Tools Mass Properties: the command over the mass-properties sums of elements.
#pragma once
#include "entities/elements/elem_mass.h"

// Tools Mass Properties: interactive (select elements, dialog 121, listing) or every element of the
// model in system 0 with no listing. The total mass.
double Elem_MassPropertiesCmd(bool interactive);
