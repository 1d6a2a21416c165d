' The tour's part: a steel cantilever plate 200 long, 40 deep and 5 thick in the XY plane, with
' two holes of radius 5 on its middle line and the free end's upper corner rounded with radius 10.
' Drawn from lines, an arc and circles, bounded into one surface, meshed with quadrilaterals of
' size 5, clamped along its edge at x = 0 and loaded by 1000 N down along Y at the free end's lower
' corner. Saves the model as build/tour/plate.mod.
Type LoadVals
    x As Single
    y As Single
    z As Single
    value As Single
    fn As Long
    phase As Single
    phasefn As Long
End Type
Type LoadDir
    bx As Double
    by As Double
    bz As Double
    tx As Double
    ty As Double
    tz As Double
    u As Double
    curve As Long
    surface As Long
End Type

' Prints why the tour cannot go on and ends the script with a runtime error (an index out of
' range: the dialect has no statement that raises one), which ends the whole run with status 2.
Sub Fail(ByVal why As String)
    Dim none(0) As Long
    Print "tour: "; why
    none(1) = 0
End Sub

' The ID of the point at (x, y), 0 when there is none.
Function PointAt(ByVal x As Double, ByVal y As Double) As Long
    Dim p(2) As Double
    Dim id As Long
    id = zub_SuppNextEntity(0, 3, 3, 1)
    Do While id > 0 And id < 100000000
        If zub_CoordOnPoint(id, p) Then
            If Abs(p(0) - x) + Abs(p(1) - y) < 1E-6 Then PointAt = id: Exit Function
        End If
        id = zub_SuppNextEntity(0, 3, 1, id)
    Loop
End Function

Sub Main
    Const L = 200, H = 40, T = 5, RC = 10
    Dim a(2) As Double, b(2) As Double, c(2) As Double
    Dim m(11) As Double, fl(3) As Single, pv(38) As Single, lv As LoadVals, ld As LoadDir
    Dim r As Long, s As Long, root As Long, tip As Long

    ' The outline, counter-clockwise from the clamped edge's lower end, into script list 1.
    b(0) = L: r = zub_LineEndpoints(0, 1, a, b): r = zub_ListAdd(1, r)
    a(0) = L: a(1) = H - RC: r = zub_LineEndpoints(0, 1, b, a): r = zub_ListAdd(1, r)
    c(0) = L - RC: c(1) = H - RC: b(0) = L - RC: b(1) = H: r = zub_ArcCenterSE(0, 1, c, a, b): r = zub_ListAdd(1, r)
    a(0) = 0: a(1) = H: r = zub_LineEndpoints(0, 1, b, a): r = zub_ListAdd(1, r)
    b(0) = 0: b(1) = 0: root = zub_LineEndpoints(0, 1, a, b): r = zub_ListAdd(1, root)
    ' The holes.
    c(0) = 60: c(1) = H / 2: r = zub_CircleCenter(0, 1, 5, c): r = zub_ListAdd(1, r)
    c(0) = 140: r = zub_CircleCenter(0, 1, 5, c): r = zub_ListAdd(1, r)
    s = zub_SurfBoundary(1)
    If s = 0 Then Call Fail("the plate's outline did not bound a surface"): Exit Sub

    ' Steel in N and mm: E = 210000 MPa, nu = 0.3, density 7.85e-9 t/mm^3; a plate property.
    m(0) = 210000: m(2) = 0.3: m(9) = 7.85E-9
    If zub_MatlCreateIsotropic(1, "steel", 0, 1, m(0)) = 0 Then Call Fail("material refused"): Exit Sub
    pv(0) = T
    If zub_PropCreate(1, "plate 5 mm", 17, 1, 0, 1, fl(0), pv(0)) = 0 Then Call Fail("property refused"): Exit Sub
    r = zub_MAttrSurf(s, 1)
    r = zub_MSizeSurf(s, 5, 1)
    r = zub_ListAdd(2, s)
    If zub_MeshSurface(2, 1) = 0 Then Call Fail("meshing failed"): Exit Sub

    ' Clamped along the edge x = 0; the tip load on the point at (L, 0).
    r = zub_BCCreateSet(1, "clamped edge")
    r = zub_ListAdd(3, root)
    If zub_BCCurve(3, 1) = 0 Then Call Fail("constraint refused"): Exit Sub
    tip = PointAt(L, 0)
    r = zub_LoadCreateSet(1, "tip load")
    r = zub_ListAdd(4, tip)
    lv.y = -1000
    If zub_LoadPoint(1, 4, 0, lv, 0, ld) = 0 Then Call Fail("load refused"): Exit Sub

    Print "tour: plate meshed: "; zub_InfoNumber(7); " nodes, "; zub_InfoNumber(8); " elements"
    r = zub_FileSaveAs("build/tour/plate.mod")
End Sub
