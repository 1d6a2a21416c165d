// ugextract's entry.
#include "frontends/ugextract/ugextract.h"

int main(int argc, char** argv) { return Ug_ExtractorMain(argc, argv); }
