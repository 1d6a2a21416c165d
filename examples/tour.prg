$ A short tour of what TARKO does so far, played without a display by tools/run.sh:
$   TARKO_HEADLESS=1 ./build/tarko -P examples/tour.prg
$ Every line of the messages window also goes to the log file named here.
#LOG(build/tour.log)
#ECHOH("Tour: a program file drives the menus, dialogs and the command language")
$ Variables of the model, defined and printed
#DEF(WIDTH, 2.5)
#DEF(HEIGHT, 4*!WIDTH)
#ECHOV(HEIGHT, "HEIGHT = 4 * WIDTH = %g")
$ A condition and a jump to a label
#IF(!HEIGHT > 5)
#ECHO("HEIGHT is above 5")
#ENDIF()
#GOTO(2)
#ECHOE("this line is jumped over")
#(1+1)
$ File, Timed Save: opened through the menu's hot keys, filled through the field mnemonics
$ (on, every 15 minutes, no count of commands, no notice before saving) and confirmed with OK
{FV}<A-I><A-E>15<@11402>0<A-T><OK>
#ECHO("Timed save is set up through its dialog")
$ The same dialog through Alt and the File menu's hot key: switched off, then Cancel
<A-F>V<A-N><Esc>
#ECHO("A dialog left with Cancel changes nothing")
#TIME("Tour finished")
#ECHOH("The messages of this run are also in build/tour.log")
#LOGOFF()
