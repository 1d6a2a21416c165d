// Menu command IDs of the Geometry and Modify menus to the curve commands that run them.
#include "geometry/curve_commands.h"
#include "geometry/cmd/curve_cmd.h"

bool Curve_RunMenuCommand(int32_t id, HWND owner, bool* created)
{
    bool r = false;
    switch (id) {
    case 1153: r = Curve_LinePointsCmd(owner, true); break;
    case 1154: r = Curve_LineCmd(owner, true); break;
    case 1155: r = Curve_LineCmd(owner, false); break;
    case 1156: r = Curve_LineAngleCmd(owner, false, true); break;
    case 1157: r = Curve_LineParallelCmd(owner); break;
    case 1158: r = Curve_LineOffsetCmd(owner); break;
    case 1159: r = Curve_LineMidwayCmd(owner); break;
    case 1160: r = Curve_LineAngleCmd(owner, true, false); break;
    case 1161: r = Curve_LineAngleCmd(owner, false, false); break;
    case 1162: r = Curve_LineTangentPointCmd(owner); break;
    case 1163: r = Curve_LineTangentTwoCmd(owner); break;
    case 1164: r = Curve_RectangleCmd(owner); break;
    case 1165: r = Curve_ContinuousLinesCmd(owner); break;
    case 1166: r = Curve_LineFromPointsCmd(owner); break;
    case 1167: r = Curve_LinePointsCmd(owner, false); break;
    case 1168: r = Curve_LineVectorCmd(owner); break;
    case 1169: r = Curve_ArcCenterStartEndCmd(owner); break;
    case 1170: r = Curve_ArcRadiusCmd(owner); break;
    case 1171: r = Curve_ArcAngleCmd(owner); break;
    case 1172: r = Curve_ArcChordCmd(owner, false); break;
    case 1173: r = Curve_ArcChordCmd(owner, true); break;
    case 1174: r = Curve_ArcThreePointsCmd(owner); break;
    case 1175: r = Curve_ArcCenterPointsCmd(owner); break;
    case 1176: r = Curve_ArcTangentCmd(owner); break;
    case 1177: r = Curve_CircleCenterPointCmd(owner); break;
    case 1178: r = Curve_CircleDiameterCmd(owner); break;
    case 1179: r = Curve_CircleRadiusCmd(owner); break;
    case 1180: r = Curve_CircleRadiusPointsCmd(owner); break;
    case 1181: r = Curve_CircleTangentCurveCmd(owner); break;
    case 1183: r = Curve_CircleConcentricCmd(owner); break;
    case 1184: r = Curve_CircleThreePointsCmd(owner); break;
    case 1185: r = Curve_CircleCenterTwoPointsCmd(owner); break;
    case 1401: r = Curve_TrimCmd(owner); break;
    case 1402: r = Curve_ExtendCmd(owner); break;
    case 1403: r = Curve_BreakCmd(owner); break;
    case 1404: r = Curve_JoinCmd(owner); break;
    case 1405: r = Curve_FilletCmd(owner); break;
    case 1406: r = Curve_ChamferCmd(owner); break;
    case 1182: r = Curve_CircleTangentCmd(owner); break;
    case 1191: r = Curve_SplineEquationCmd(owner); break;
    case 1192: r = Curve_SplineTangentsCmd(owner); break;
    case 1193: r = Curve_SplineBlendCmd(owner); break;
    case 1194: r = Curve_SplineOffsetCmd(owner); break;
    case 1195: r = Curve_EllipseCmd(owner); break;
    case 1196: r = Curve_ParabolaCmd(owner); break;
    case 1197: r = Curve_HyperbolaCmd(owner); break;
    case 1186: r = Curve_SplineThroughPointsCmd(owner, true, true); break;
    case 1187: r = Curve_SplineThroughPointsCmd(owner, true, false); break;
    case 1188: r = Curve_SplineThroughPointsCmd(owner, false, true); break;
    case 1189: r = Curve_SplineThroughPointsCmd(owner, false, false); break;
    case 1298: r = Curve_SplineAlongCurvesCmd(owner); break;
    case 1291: r = Curve_MidsplineCmd(owner); break;
    default: return false;
    }
    if (created != nullptr) *created = r;
    return true;
}
