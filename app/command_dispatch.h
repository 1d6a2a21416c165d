// The command frame lives in app/commands/cmd_dispatch.h; this name stays for its first callers.
#pragma once
#include "app/commands/cmd_dispatch.h"
