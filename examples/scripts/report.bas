' Reads the NASTRAN deck box.bdf of the current folder, posts the X coordinate of every node as an
' output vector, shows it as a contour in the active view, saves the view as report.bmp and
' report.jpg, writes the model to report.neu and ends the program.
Sub Main
    Dim at(0) As Long, pg(0) As Long, vl(0) As Double, node(8) As Single
    Dim v As Long, n As Long, id As Long
    If zub_FileNastranRead("box.bdf", 4) = 0 Then
        Print "report: box.bdf cannot be read"
        Exit Sub
    End If
    Print "report: "; zub_InfoNumber(7); " nodes, "; zub_InfoNumber(8); " elements"
    at(0) = 2: pg(0) = 1: vl(0) = 0
    r = zub_OutpCreateSet(1, at(0), pg(0), vl(0), "Position")
    r = zub_OutpCreateVector(1, 1, 1, 7, "X Coordinate")
    id = zub_DBNextEntity(0, 7, 3, 1)
    Do While id < 100000000
        r = zub_DBGetNode(id, node(0))
        r = zub_OutpPutData(1, 1, id, node(0))
        id = zub_DBNextEntity(0, 7, 1, id)
    Loop
    r = zub_OutpVectorFinish(1, 1)
    v = zub_ViewGetCurrent()
    r = zub_ViewSetOutputSetID(v, 1) + zub_ViewSetContourVectorID(v, 1)
    r = r + zub_ViewSetContourMode(v, 1) + zub_ViewRotateByAngle(v, 30, 20, 0) + zub_ViewAutoScale(v)
    Print "report: view "; v; " set up: "; r
    r = zub_ViewRegenerate(v) + zub_ViewDrawNow(v)
    Print "report: pictures "; zub_FilePictSave("report.bmp", 1); " "; zub_FilePictSave("report.jpg", 4)
    Print "report: neutral file "; zub_FileNeutralWrite("report.neu")
    r = zub_FileExit()
End Sub
