$ A tour of an analysis session, played without a display by tools/run.sh:
$   TARKO_HEADLESS=1 ./build/tarko -P examples/tour.prg
$ A steel cantilever plate with two holes and a rounded corner is drawn and meshed by a script,
$ clamped at one end and loaded at the other; its NASTRAN and ABAQUS decks are written through the
$ File menu's dialogs; CalculiX solves the ABAQUS deck; its displacements come back into the model
$ and the view is saved deformed and as a contour. Everything goes to build/tour/, run from the top
$ of the checkout. The program reads no CalculiX results file: tools/peers/ccx_solve.py translates the
$ deck for CalculiX, solves it and writes every step's results as a neutral file, which File Neutral
$ Read brings in as output sets.
$ The folder of the outputs; the files of an earlier run go first, so that no question to replace
$ them interrupts the dialogs below and no earlier result stands in for one this run failed to make.
#EXECW(0, "/bin/mkdir -p build/tour")
#EXECW(0, "/bin/rm -f build/tour/plate.nas build/tour/plate.inp build/tour/plate.neu")
#EXECW(0, "/bin/rm -f build/tour/deformed.bmp build/tour/contour.bmp build/tour/deformed.png build/tour/contour.png")
$ Every line of the messages window also goes to the log file named here.
#LOG(build/tour/tour.log)
#ECHOH("Tour: geometry, mesh, loads, decks, a CalculiX solve and its results as pictures")
$ The part: geometry, mesh, material, property, constraint and load (examples/scripts/tour_plate.bas).
#RUN(examples/scripts/tour_plate.bas)
$ File, Export Analysis Model: NASTRAN (the dialect list's V), the deck's name, then OK through
$ the analysis control, case control and bulk data dialogs.
{FTM}<@14001><SP><@19000>V<OK>
build/tour/plate.nas<OK>
<OK>
<OK>
<OK>
<OK>
$ The same for ABAQUS: the deck's name, the model's sets as the analysis, one static step of the
$ active sets with printed output; Escape ends the steps.
{FTM}<@14016><SP><OK>
build/tour/plate.inp<OK>
<@12002><PUSH><@14003><SP><OK><OK>
<@14302><SP><OK>
<Esc>
$ CalculiX solves the ABAQUS deck; the displacements become build/tour/plate.neu.
#EXECW(0, "/usr/bin/python3 tools/peers/ccx_solve.py build/tour/plate.inp")
#ECHO("tour: solver CalculiX ccx by the road tools/peers/ccx_solve.py, its log build/tour/plate_ccx.log")
$ The results are read, the largest displacement is printed beside beam theory and the view is
$ saved deformed and as a contour (examples/scripts/tour_results.bas); the pictures become PNG.
#RUN(examples/scripts/tour_results.bas)
#EXECW(0, "/usr/bin/convert build/tour/deformed.bmp build/tour/deformed.png")
#EXECW(0, "/usr/bin/convert build/tour/contour.bmp build/tour/contour.png")
#ECHO("tour: decks build/tour/plate.nas and build/tour/plate.inp, model build/tour/plate.mod")
#ECHO("tour: pictures build/tour/deformed.png and build/tour/contour.png")
#TIME("Tour finished")
#LOGOFF()
