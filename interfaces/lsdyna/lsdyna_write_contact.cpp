// The LS-DYNA writer's contact-segment block. Contact segments and contact-pair elements are not
// written by this deck yet: contact-pair elements are reported by the element block as elements
// the translator does not support, and no contact expansion is made.
#include "interfaces/lsdyna/lsdyna_writer.h"

void Dyna_WriteContactSegmentSets() {}
