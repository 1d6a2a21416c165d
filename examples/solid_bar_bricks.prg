$ The solid bar of examples/solid_bar.prg in parabolic bricks, solved by two solvers, played
$ without a display from the top of the checkout:
$   TARKO_HEADLESS=1 ./build/tarko -P examples/solid_bar_bricks.prg
$ The STEP bar is imported, clamped and loaded as there, swept into 20-node bricks by Mesh
$ Geometry Hex Mesh Solids (size 5: two through the depth) and written as an ABAQUS deck and as a
$ COSMIC NASTRAN deck (small fields, AUTOSPC for the grids that only solids hold); CalculiX solves
$ the first through tools/peers/ccx_solve.py, NASTRAN-95 (../shared/judges/nastran95) the second,
$ whose listing build/solid_bar/bar_cosmic.out the NASTRAN results reader takes; the three tips
$ (CalculiX, beam theory, NASTRAN-95) are printed. Without NASTRAN-95 beside the checkout the
$ example says so after CalculiX's tip and ends with status 2. Everything goes to build/solid_bar/, run from the
$ top of the checkout.
#EXECW(0, "/bin/mkdir -p build/solid_bar")
#EXECW(0, "/bin/rm -f build/solid_bar/bar.step build/solid_bar/bar.inp build/solid_bar/bar.neu build/solid_bar/bar.mod")
#EXECW(0, "/bin/rm -f build/solid_bar/bar_cosmic.inp build/solid_bar/bar_cosmic.out")
#LOG(build/solid_bar/solid_bar_bricks.log)
#EXECW(0, "/usr/bin/python3 examples/scripts/solid_bar.py build/solid_bar/bar.step")
{FIG}build/solid_bar/bar.step<OK><@10002>1000<OK>#OPT(Y)
#RUN(examples/scripts/solid_bar.bas)
$ Mesh size 5 on the solid, then Hex Mesh Solids with Midside Nodes and the solid property.
{SMD}<@10501>5<@10502>1<OK>
{~1384}<@19507>1<@13001><ON><OK>
$ File, Export Analysis Model: NASTRAN in the COSMIC dialect; the bulk data dialog's small fields
$ and AUTOSPC.
{FTM}<@14001><SP><@19000>C<OK>
build/solid_bar/bar_cosmic.inp<OK>
<OK>
<OK>
<@14101><SP><@13010><ON><OK>
$ ABAQUS, one static step of the active sets.
{FTM}<@14016><SP><OK>
build/solid_bar/bar.inp<OK>
<@12002><PUSH><@14003><SP><OK><OK>
<@14302><SP><OK>
<Esc>
#EXECW(0, "/usr/bin/python3 tools/peers/ccx_solve.py build/solid_bar/bar.inp")
#RUN(examples/scripts/solid_bar_results.bas)
$ NASTRAN-95's leg: with the solver beside the checkout the script plays
$ examples/solid_bar_bricks_nastran95.prg in place of the rest of this file; without it the
$ script fails naming the solver's path, and the lines below say so and end the example.
#RUN(examples/scripts/solid_bar_nastran95.bas)
#ECHOE(solid bar: NASTRAN-95 is missing or not whole (../shared/judges/nastran95): build/solid_bar/bar_cosmic.inp is written but not solved)
#TIME("Solid bar in bricks finished")
#LOGOFF()
