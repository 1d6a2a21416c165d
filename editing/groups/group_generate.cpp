// Group generation commands.
#include "editing/groups/group_generate.h"

#include "core/msg/message_output.h"

namespace {
constexpr int32_t MSG_UNAVAILABLE = 10883;
}

bool Grp_ExtractSegments(const SegmentOptions*, int32_t, int32_t*, int32_t*) { return false; }
void Grp_MoveListMember(int32_t, int32_t, int32_t, int32_t, int32_t) {}
bool Grp_SegmentToNewLayer(int32_t) { return false; }
bool Grp_GenerateSegmentsCmd() { Msg_Print(MSGF_ERROR, MSG_UNAVAILABLE); return false; }
bool Grp_GenerateByElemTypeCmd(int32_t) { Msg_Print(MSGF_ERROR, MSG_UNAVAILABLE); return false; }
bool Grp_GenerateBySolidCmd() { Msg_Print(MSGF_ERROR, MSG_UNAVAILABLE); return false; }
bool Grp_PeelCmd() { Msg_Print(MSGF_ERROR, MSG_UNAVAILABLE); return false; }
