' NASTRAN-95's leg of examples/solid_bar_bricks.prg, run from the top of the checkout: the solver's
' start script (../shared/judges/nastran95/run), its program and its first rigid format are opened
' (a partial copy of the solver is none), and once they are there
' examples/solid_bar_bricks_nastran95.prg plays in place of the rest of the example. Without it the
' open fails naming the path (a script error, so the run ends with status 2) and the example's own
' lines after this script say that the deck is not solved.
Sub Main
    Open "../shared/judges/nastran95/run" For Input As #1
    Close #1
    Open "../shared/judges/nastran95/nastrn.exe" For Input As #1
    Close #1
    Open "../shared/judges/nastran95/rf/DISP1" For Input As #1
    Close #1
    If zub_FileProgramRun("examples/solid_bar_bricks_nastran95.prg") = 0 Then
        Print "solid bar: examples/solid_bar_bricks_nastran95.prg did not start"
    End If
End Sub
