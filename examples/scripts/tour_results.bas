' The tour's post-processing: reads the displacements CalculiX found (build/tour/plate.neu, written
' by tools/peers/ccx_solve.py) into the model as output set 1, prints the largest displacement and
' the largest along Y (the tip's deflection) beside the beam-theory figure, and saves the view
' deformed and as a contour of the total translation (build/tour/deformed.bmp and contour.bmp).
' Saves the model with its results.
' Prints why the tour cannot go on and ends the script with a runtime error (an index out of
' range: the dialect has no statement that raises one), which ends the whole run with status 2.
Sub Fail(ByVal why As String)
    Dim none(0) As Long
    Print "tour: "; why
    none(1) = 0
End Sub

Sub Main
    Const L = 200, H = 40, T = 5, P = 1000, E = 210000, NU = 0.3
    Dim absMax As Double, maxV As Double, minV As Double, maxId As Long, minId As Long, tipY As Double
    Dim r As Long, v As Long, inertia As Double, bending As Double, shear As Double
    If zub_FileNeutralRead("build/tour/plate.neu") = 0 Then
        Call Fail("no results to read (build/tour/plate.neu): the solve failed")
        Exit Sub
    End If
    If zub_OutpGetVectorMaxMinData(1, 1, absMax, maxV, minV, maxId, minId) = 0 Then
        Call Fail("the results hold no total translation")
        Exit Sub
    End If
    r = zub_OutpGetVectorMaxMinData(1, 3, tipY, maxV, minV, maxId, minId)
    ' A cantilever under a tip load: P L^3 / 3 E I of bending, P L / (k G A) of shear (k = 5/6).
    inertia = T * H ^ 3 / 12
    bending = P * L ^ 3 / (3 * E * inertia)
    shear = P * L / (5 / 6 * E / (2 * (1 + NU)) * H * T)
    Print "tour: largest displacement "; Format(absMax, "0.0000"); " mm, along Y "; Format(tipY, "0.0000"); _
          " mm; beam theory "; Format(bending + shear, "0.0000"); " mm ("; Format(bending, "0.0000"); _
          " bending, "; Format(shear, "0.0000"); " shear)"

    v = zub_ViewGetCurrent()
    r = zub_ViewSetOutputSetID(v, 1) + zub_ViewSetDeformVectorID(v, 1) + zub_ViewSetContourVectorID(v, 1)
    r = r + zub_ViewSetDeformMode(v, 1) + zub_ViewSetContourMode(v, 0) + zub_ViewAutoScale(v)
    r = zub_ViewRegenerate(v) + zub_ViewDrawNow(v)
    r = zub_FilePictSave("build/tour/deformed.bmp", 1)
    r = zub_ViewSetContourMode(v, 1)
    r = zub_ViewRegenerate(v) + zub_ViewDrawNow(v)
    r = r + zub_FilePictSave("build/tour/contour.bmp", 1)
    r = zub_FileSave()
End Sub
