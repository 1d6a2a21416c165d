$ NASTRAN-95's leg of examples/solid_bar_bricks.prg, which examples/scripts/solid_bar_nastran95.bas
$ plays in place of the rest of that file once the solver is found beside the checkout: the COSMIC
$ deck build/solid_bar/bar_cosmic.inp solved, its listing read back as output set 2 (File, Import,
$ Analysis Results: NASTRAN in the COSMIC dialect) and its tip printed beside CalculiX's and beam
$ theory's.
#EXECW(0, "/bin/sh examples/scripts/nastran95.sh build/solid_bar/bar_cosmic.inp")
{FIR}<@14001><SP><@19000>C<OK>build/solid_bar/bar_cosmic.out<OK>#OPT(Y)#OPT(Y)
$ The review of the solver's messages that follows the read: Continue.
<@2><PUSH>
#RUN(examples/scripts/solid_bar_nastran_tip.bas)
#TIME("Solid bar in bricks finished")
#LOGOFF()
