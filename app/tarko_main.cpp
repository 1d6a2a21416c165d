// Entry of the main program.
#include "app/app_entry.h"

int main(int argc, char** argv) { return App_Main(argc, argv); }
