/////////////////////////////////////////////////////////////////////////////
// Name:        apertura.cpp
// Purpose:     Opening a file of the folder the program reads, with care:
//              whatever stands under its name, nothing is waited on
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#include "apertura.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tesvilo
{

namespace
{

bool admitida(const struct stat& st, Admite admite)
{
    if ( admite == Admite::regulares )
        return S_ISREG(st.st_mode);
    return !(S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)
             || S_ISSOCK(st.st_mode));
}

} // anonymous namespace

Apertura abrirSeguro(const char* ruta, Admite admite)
{
    // The first look spares opening a kind not taken at all; the second one
    // is on what was opened, which may have been put there since.
    struct stat st = {};
    if ( stat(ruta, &st) == 0 && !admitida(st, admite) )
        return { -1, true };
    const int fd = open(ruta, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if ( fd < 0 )
        return { -1, false };
    if ( fstat(fd, &st) != 0 || !admitida(st, admite) )
    {
        close(fd);
        return { -1, true };
    }
    // reads of what is taken never block; the flag is cleared all the same
    const int flags = fcntl(fd, F_GETFL);
    if ( flags >= 0 )
        (void)fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return { fd, false };
}

} // namespace tesvilo
