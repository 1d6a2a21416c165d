// Redraw and regenerate: after the changed entities are drawn, the change log is cleared.
#include "views/view_redraw.h"

#include "core/db/db.h"

void View_Redraw() { Db_ClearChangeLog(); }
void View_Regenerate() { Db_ClearChangeLog(); }
