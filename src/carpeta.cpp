/////////////////////////////////////////////////////////////////////////////
// Name:        carpeta.cpp
// Purpose:     The folder the program reads its files from: the one it is
//              started in or, for the installed program, its data folder
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#include "carpeta.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace tesvilo
{

const char* const PROGRAMA_INSTALADO = TESVILO_PROGRAMA_INSTALADO;
const char* const CARPETA_DATOS = TESVILO_CARPETA_DATOS;

bool entrarEnDatos(const char* programa, const char* datos, const char* registros)
{
    // Anything of that name, even one that cannot be read, is the folder's
    // own record file, reported as before when it cannot be opened.
    struct stat st = {};
    if ( lstat(registros, &st) == 0 || errno != ENOENT )
        return false;
    return esInstalado(programa) && chdir(datos) == 0;
}

bool esInstalado(const char* programa)
{
    struct stat propio = {};
    struct stat instalado = {};
    return stat("/proc/self/exe", &propio) == 0 && stat(programa, &instalado) == 0
           && propio.st_dev == instalado.st_dev && propio.st_ino == instalado.st_ino;
}

} // namespace tesvilo
