' A bracket plate 40 by 20 and 5 thick: straight sides, a rounded corner of radius 10, two holes of
' radius 3, extruded from its boundary; the sharp corner at (40, 0) is filleted with radius 2.
' Prints the solid's volume (cap area times thickness) and saves the model.
Sub Main
    Dim a(2) As Double, b(2) As Double, c(2) As Double, v(6) As Double, m(2) As Double, n(2) As Double
    Dim d(8) As Single
    Dim r As Long, s As Long, solid As Long, id As Long, edge As Long, area As Double, cap As Double
    ' The outline, counter-clockwise, into script list 1.
    b(0) = 40: r = zub_LineEndpoints(0, 1, a, b): r = zub_ListAdd(1, r)
    a(0) = 40: a(1) = 20: r = zub_LineEndpoints(0, 1, b, a): r = zub_ListAdd(1, r)
    b(0) = 10: b(1) = 20: r = zub_LineEndpoints(0, 1, a, b): r = zub_ListAdd(1, r)
    c(0) = 10: c(1) = 10: a(0) = 0: a(1) = 10: r = zub_ArcCenterSE(0, 1, c, b, a): r = zub_ListAdd(1, r)
    b(0) = 0: b(1) = 0: r = zub_LineEndpoints(0, 1, a, b): r = zub_ListAdd(1, r)
    ' The holes.
    r = zub_CircleCenter(0, 1, 3, c): r = zub_ListAdd(1, r)
    c(0) = 30: r = zub_CircleCenter(0, 1, 3, c): r = zub_ListAdd(1, r)
    s = zub_SurfBoundary(1)
    v(5) = 1: v(6) = 5
    solid = zub_SolidExtrude(s, 0, v)
    If solid = 0 Then
        Print "extrusion failed"
        Exit Sub
    End If
    ' The solid's vertical edge at the corner (40, 0): both its end points lie there.
    id = zub_SuppNextEntity(0, 4, 3, 1)
    Do While id > 0 And id < 100000000
        If zub_DBGetCurve(id, d) Then
            If d(0) = 5 And zub_CoordOnPoint(d(1), m) And zub_CoordOnPoint(d(2), n) Then
                If Abs(m(0) - 40) + Abs(m(1)) + Abs(n(0) - 40) + Abs(n(1)) < 1E-6 Then edge = id
            End If
        End If
        id = zub_SuppNextEntity(0, 4, 1, id)
    Loop
    If edge > 0 Then
        r = zub_ListAdd(2, edge)
        r = zub_SolidFillet(2, 2)
    End If
    ' The largest face is a cap; the volume of the prism is its area times the thickness.
    id = zub_SuppNextEntity(0, 5, 3, 1)
    Do While id > 0 And id < 100000000
        area = zub_SurfArea(id)
        If area > cap Then cap = area
        id = zub_SuppNextEntity(0, 5, 1, id)
    Loop
    Print "solid "; solid; " fillet "; edge > 0
    Print "volume "; Format(cap * v(6), "0.000")
    r = zub_FileSaveAs("bracket.mod")
End Sub
