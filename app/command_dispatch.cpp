// The command frame and its handlers are in app/commands/.
#include "app/command_dispatch.h"
