/////////////////////////////////////////////////////////////////////////////
// Name:        carpeta.h
// Purpose:     The folder the program reads its files from: the one it is
//              started in or, for the installed program, its data folder
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#ifndef TESVILO_CARPETA_H
#define TESVILO_CARPETA_H

namespace tesvilo
{

// Where the program is installed, and its data folder with the shipped
// record file and logo, under the prefix chosen when it was configured.
extern const char* const PROGRAMA_INSTALADO;
extern const char* const CARPETA_DATOS;

// Whether the program running is the one installed at programa: the same
// file, however it was reached (a link, /bin for /usr/bin).
bool esInstalado(const char* programa);

// Moves into the folder datos when the program running is the one installed
// at programa and the working directory holds nothing named registros: the
// installed program, started from a terminal in any folder, then reads the
// shipped files as its menu entry does. A folder with a record file of its
// own is read as before; any other copy of the program (a build in a
// checkout, a test) reads only the folder it is started in. True when it
// moved.
bool entrarEnDatos(const char* programa, const char* datos, const char* registros);

} // namespace tesvilo

#endif // TESVILO_CARPETA_H
