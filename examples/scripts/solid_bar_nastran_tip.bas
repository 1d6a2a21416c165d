' The solid bar's deflection as NASTRAN-95 found it: the displacements the NASTRAN results reader
' took from the listing build/solid_bar/bar_cosmic.out, output set 2 after CalculiX's set 1, and
' their tip (the largest along -Z), printed beside the figures of solid_bar_results.bas.
Sub Main
    Dim absMax As Double, maxV As Double, minV As Double, maxId As Long, minId As Long, r As Long
    r = zub_OutpGetVectorMaxMinData(2, 4, absMax, maxV, minV, maxId, minId)
    If r = 0 Then
        Print "solid bar: no NASTRAN-95 displacements (output set 2): the solve or the read failed"
        Exit Sub
    End If
    Print "solid bar: NASTRAN-95 tip deflection "; Format(-minV, "0.00000"); " mm at node "; minId
End Sub
