' A square steel plate, 1 x 1 and 0.01 thick, as 10 x 10 quadrilaterals: clamped along x = 0
' and loaded by a pressure of 1000. Builds material, property, nodes, elements, the constraint
' and the load set, then saves the model.
Type ElemVals
    v1 As Single
    v2 As Single
    unused As Long
    value As Single
    fn As Long
    phase As Single
    fn2 As Long
    flag As Long
End Type

Sub Main
    Const N = 10
    Dim m(11) As Double, fl(3) As Single, pv(38) As Single, d(26) As Single, dofs(5) As Single
    Dim ev As ElemVals
    m(0) = 200e9: m(2) = 0.3: m(9) = 7850
    If zub_MatlCreateIsotropic(1, "steel", 0, 1, m(0)) = 0 Then Print "material refused": Exit Sub
    pv(0) = 0.01
    If zub_PropCreate(1, "plate 10 mm", 17, 1, 0, 1, fl(0), pv(0)) = 0 Then Print "property refused": Exit Sub

    ' Nodes row by row, node (i, j) at x = i / N, y = j / N.
    For j = 0 To N
        For i = 0 To N
            r = zub_NodeCreate(j * (N + 1) + i + 1, 0, 1, 0, 0, i / N, j / N, 0)
        Next
    Next
    d(0) = 17: d(1) = 1: d(2) = 4
    For j = 0 To N - 1
        For i = 0 To N - 1
            d(3) = j * (N + 1) + i + 1: d(4) = d(3) + 1: d(5) = d(4) + N + 1: d(6) = d(3) + N + 1
            If zub_ElemCreate(j * N + i + 1, d(0)) = 0 Then Print "element refused": Exit Sub
        Next
    Next

    ' The edge at x = 0 is clamped; every element carries the pressure.
    r = zub_BCCreateSet(1, "clamped edge")
    For j = 0 To N: r = zub_ListAdd(1, j * (N + 1) + 1): Next
    For k = 0 To 5: dofs(k) = 1: Next
    If zub_BCNode(1, 0, dofs(0)) = 0 Then Print "constraint refused": Exit Sub
    r = zub_LoadCreateSet(1, "pressure")
    For k = 1 To N * N: r = zub_ListAdd(2, k): Next
    ev.value = 1000
    If zub_LoadElemental(42, 2, 1, ev) = 0 Then Print "load refused": Exit Sub

    Print "plate: "; zub_InfoNumber(7); " nodes, "; zub_InfoNumber(8); " elements, area "; zub_ElemGetArea(1) * N * N
    Print "saved: "; zub_FileSaveAs("plate.mod")
End Sub
