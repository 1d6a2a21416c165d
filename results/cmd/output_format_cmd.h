// List, Output, Format definitions: the selection of output formats and their listing.
#pragma once

void Lst_OutputFormatsCmd();
