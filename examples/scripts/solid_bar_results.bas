' The solid bar's results: reads the displacements CalculiX found (build/solid_bar/bar.neu, written
' by tools/peers/ccx_solve.py) as output set 1 and prints the tip's deflection (the largest along
' -Z) beside beam theory's with shear for the end force and the top's pressure. Saves the model as
' build/solid_bar/bar.mod.
Sub Main
    Const L = 100, B = 10, H = 10, F = 100, P = 0.1, E = 210000, NU = 0.3
    Dim absMax As Double, maxV As Double, minV As Double, maxId As Long, minId As Long, none(0) As Long
    Dim r As Long, inertia As Double, shear As Double, q As Double, bending As Double, sheared As Double
    If zub_FileNeutralRead("build/solid_bar/bar.neu") = 0 Then
        Print "solid bar: no results to read (build/solid_bar/bar.neu): the solve failed"
        none(1) = 0
        Exit Sub
    End If
    r = zub_OutpGetVectorMaxMinData(1, 4, absMax, maxV, minV, maxId, minId)
    ' A cantilever under an end force F and a line load q = P B: F L^3 / 3 E I + q L^4 / 8 E I of
    ' bending, F L / k G A + q L^2 / 2 k G A of shear (k = 5/6).
    inertia = B * H ^ 3 / 12: shear = 5 / 6 * E / (2 * (1 + NU)) * B * H: q = P * B
    bending = F * L ^ 3 / (3 * E * inertia) + q * L ^ 4 / (8 * E * inertia)
    sheared = F * L / shear + q * L ^ 2 / (2 * shear)
    Print "solid bar: tip deflection "; Format(-minV, "0.00000"); " mm at node "; minId; "; beam theory "; _
          Format(bending + sheared, "0.00000"); " mm ("; Format(bending, "0.00000"); " bending, "; _
          Format(sheared, "0.00000"); " shear)"
    r = zub_FileSaveAs("build/solid_bar/bar.mod")
End Sub
