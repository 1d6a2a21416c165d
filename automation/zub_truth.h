// The truth values the script functions hand back, as the script language counts them: -1 for yes,
// 0 for no.
#pragma once

constexpr double YES = -1, NO = 0;
