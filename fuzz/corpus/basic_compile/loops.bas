Type Pt
  x As Single
  d(2) As Double
End Type
Declare Function zub_DBGetPoint Lib "tarko" (ByVal id As Long, xyz As Single) As Long
Const N = 3
Dim a(1 To N, 0 To 1) As Double, p As Pt
Function F(ByVal k As Long, s As String) As Long
  s = s & Chr(65 + k)
  If k > 0 Then F = k + F(k - 1, s) Else F = 0
End Function
Sub Main
  For i = 1 To N: For j = 0 To 1: a(i, j) = i * j: Next j: Next i
  Do While i > 0: i = i - 1: Loop
  Select Case i
  Case 0, 1: Print "a"; Str(i)
  Case 2 To 4: Print Format(1.5, "0.00")
  Case Is > 9: GoTo done
  Case Else: Print Mid("abc", 2, 1)
  End Select
  While i < 2: i = i + 1: Wend
  s$ = "": Print F(3, s$); s$
done:
End Sub
