' Reads fields with the program's field parser, keeps a line in the model notes and prints.
Sub Main
    Dim n As Long, x As Double, notes As String
    If zub_MiscParseInit("12, 2.5D1 , word") Then
        r = zub_MiscParseInt(0, n)
        r = zub_MiscParseDouble(1, x)
        Print "fields: "; n; " "; x
    End If
    r = zub_MiscSaveNotes("first line", 0)
    r = zub_MiscSaveNotes("second line", 1)
    r = zub_MiscGetNotes(notes)
    Print "notes: "; Len(notes); " characters"
    Print Mid(notes, InStr(notes, Chr(10)) + 1)
End Sub
