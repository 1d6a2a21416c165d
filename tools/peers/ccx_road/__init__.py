"""The CalculiX road (tools/peers/ccx_solve.py is its command), one module a concern."""
