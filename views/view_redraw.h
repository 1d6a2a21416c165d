// Redraw and regenerate of the graphics views. This first form has no drawing yet: it keeps the
// one promise the model database relies on, that drawing the changes clears the change log.
#pragma once

void View_Redraw();       // command 2001 and 808 (all views)
void View_Regenerate();   // command 2002 and 809 (all views)
