$ A solid part from a CAD file to two answers, played without a display from the top of the checkout:
$   TARKO_HEADLESS=1 ./build/tarko -P examples/solid_bar.prg
$ gmsh writes a 100 x 10 x 10 mm steel bar as STEP; File Import Geometry brings it in (the file is
$ in millimetres, the engine works in metres: scale 1000), a script clamps its end face and loads
$ the free end by a total force and the top by a pressure, Mesh Geometry Solids fills it with
$ 10-node tetrahedra, the ABAQUS deck is written, CalculiX solves it through
$ tools/peers/ccx_solve.py and the tip's deflection is printed beside beam theory. Everything goes
$ to build/solid_bar/, run from the top of the checkout.
#EXECW(0, "/bin/mkdir -p build/solid_bar")
#EXECW(0, "/bin/rm -f build/solid_bar/bar.step build/solid_bar/bar.inp build/solid_bar/bar.neu build/solid_bar/bar.mod")
#LOG(build/solid_bar/solid_bar.log)
#EXECW(0, "/usr/bin/python3 examples/scripts/solid_bar.py build/solid_bar/bar.step")
{FIG}build/solid_bar/bar.step<OK><@10002>1000<OK>#OPT(Y)
#RUN(examples/scripts/solid_bar.bas)
$ Mesh, Geometry, Solids at a size of 5 with the solid property: two parabolic tetrahedra through
$ the bar's depth.
{~1340}<@10501>5<OK><@19507>1<OK>
$ File, Export Analysis Model: ABAQUS, one static step of the active sets.
{FTM}<@14016><SP><OK>
build/solid_bar/bar.inp<OK>
<@12002><PUSH><@14003><SP><OK><OK>
<@14302><SP><OK>
<Esc>
#EXECW(0, "/usr/bin/python3 tools/peers/ccx_solve.py build/solid_bar/bar.inp")
#RUN(examples/scripts/solid_bar_results.bas)
#TIME("Solid bar finished")
#LOGOFF()
