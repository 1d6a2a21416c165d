' The solid bar's model on its imported part: steel, a solid property, the end face x = 0 (surface
' 1, the STEP file's first face) clamped, a total force of 100 N down along Z on the free end face
' (surface 2) and a pressure of 0.1 N/mm^2 on the top face z = 10 (surface 6). Loads and constraints
' are on the faces; the mesh made after them takes them at export.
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

' Prints why the run cannot go on and ends the script with a runtime error, which ends the whole
' run with status 2.
Sub Fail(ByVal why As String)
    Dim none(0) As Long
    Print "solid bar: "; why
    none(1) = 0
End Sub

Sub Main
    Dim m(11) As Double, fl(3) As Single, pv(38) As Single, lv As LoadVals, ld As LoadDir
    Dim r As Long
    If zub_InfoNumber(5) <> 6 Then Call Fail("the part did not come in as a block of six faces"): Exit Sub
    m(0) = 210000: m(2) = 0.3: m(9) = 7.85E-9
    If zub_MatlCreateIsotropic(1, "steel", 0, 1, m(0)) = 0 Then Call Fail("material refused"): Exit Sub
    If zub_PropCreate(1, "solid", 25, 1, 0, 1, fl(0), pv(0)) = 0 Then Call Fail("property refused"): Exit Sub
    r = zub_BCCreateSet(1, "clamped end")
    r = zub_ListAdd(1, 1)
    If zub_BCSurface(1, 1) = 0 Then Call Fail("constraint refused"): Exit Sub
    r = zub_LoadCreateSet(1, "end force and top pressure")
    r = zub_ListClear(1): r = zub_ListAdd(1, 2)
    lv.z = -100
    If zub_LoadSurface(1, 1, 0, lv, 0, ld) = 0 Then Call Fail("end force refused"): Exit Sub
    lv.z = 0: lv.value = 0.1
    r = zub_ListClear(1): r = zub_ListAdd(1, 6)
    If zub_LoadSurface(42, 1, 0, lv, 0, ld) = 0 Then Call Fail("pressure refused"): Exit Sub
End Sub
