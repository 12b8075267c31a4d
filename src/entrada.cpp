/////////////////////////////////////////////////////////////////////////////
// Name:        entrada.cpp
// Purpose:     The program's entry point: the toolkit's own, which creates
//              MiAplicacion and runs its main loop
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

// Alone in a file of its own, so that the tests and the benchmark link all
// the rest and bring an entry point of their own.
#include "main.h"

wxIMPLEMENT_APP(MiAplicacion);
