' Every surface s of the model: a constraint of all six freedoms in constraint set s, a pressure
' of 2 in load set s, a force per area of 3 along x in set 100 + s and a total force of 5 along x
' in set 200 + s; every curve c a constraint in set 1000 + c and every point p one in 2000 + p.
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

Sub Main
    Dim lv As LoadVals, ld As LoadDir, none(0) As Long
    Dim s As Long, r As Long, ok As Long
    ok = -1
    s = zub_SuppNextEntity(0, 5, 3, 1)
    Do While s > 0 And s < 100000000
        r = zub_ListClear(1)
        r = zub_ListAdd(1, s)
        r = zub_BCCreateSet(s, "face")
        ok = ok And zub_BCSurface(1, 1)
        r = zub_LoadCreateSet(s, "pressure")
        lv.value = 2
        ok = ok And zub_LoadSurface(42, 1, 0, lv, 0, ld)
        r = zub_LoadCreateSet(100 + s, "force per area")
        lv.value = 0: lv.x = 3
        ok = ok And zub_LoadSurface(162, 1, 0, lv, 0, ld)
        r = zub_LoadCreateSet(200 + s, "total force")
        lv.x = 5
        ok = ok And zub_LoadSurface(1, 1, 0, lv, 0, ld)
        lv.x = 0
        s = zub_SuppNextEntity(0, 5, 1, s)
    Loop
    s = zub_SuppNextEntity(0, 4, 3, 1)
    Do While s > 0 And s < 100000000
        r = zub_ListClear(1)
        r = zub_ListAdd(1, s)
        r = zub_BCCreateSet(1000 + s, "curve")
        ok = ok And zub_BCCurve(1, 1)
        s = zub_SuppNextEntity(0, 4, 1, s)
    Loop
    s = zub_SuppNextEntity(0, 3, 3, 1)
    Do While s > 0 And s < 100000000
        r = zub_ListClear(1)
        r = zub_ListAdd(1, s)
        r = zub_BCCreateSet(2000 + s, "point")
        ok = ok And zub_BCPoint(1, 1)
        s = zub_SuppNextEntity(0, 3, 1, s)
    Loop
    If ok = 0 Then Print "faces: a load or constraint was refused": none(1) = 0
End Sub
