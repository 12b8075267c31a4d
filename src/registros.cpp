/////////////////////////////////////////////////////////////////////////////
// Name:        registros.cpp
// Purpose:     The record file: opening it, and splitting a line into the
//              nine fields of a record
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#include "registros.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tesvilo
{

namespace
{

// The descriptor of a regular file opened for reading, or -1.
int abrirRegular(const char* ruta)
{
    // A named pipe would block open() until a writer came, and a device
    // never ends: only a regular file is read. The first look spares opening
    // anything else at all; the second one is on what was opened.
    struct stat st = {};
    if ( stat(ruta, &st) != 0 || !S_ISREG(st.st_mode) )
        return -1;
    const int fd = open(ruta, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if ( fd < 0 )
        return -1;
    if ( fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) )
    {
        close(fd);
        return -1;
    }
    // reads of a regular file never block; clear the flag all the same
    const int flags = fcntl(fd, F_GETFL);
    if ( flags >= 0 )
        (void)fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

} // anonymous namespace

FILE* abrirRegistros(const char* ruta)
{
    const int fd = abrirRegular(ruta);
    if ( fd < 0 )
        return nullptr;
    FILE* f = fdopen(fd, "r");
    if ( !f )
    {
        close(fd);
        return nullptr;
    }
    // The scan reads in blocks of its own. A buffer of the stream's would
    // only keep bytes from before a rewind, which the C library serves again
    // when the new position lies inside them: a file rewritten in place
    // would be read as its old start joined to its new rest.
    (void)std::setvbuf(f, nullptr, _IONBF, 0);
    return f;
}

bool partir(char* linea, int32_t partes[])
{
    const size_t n = std::strlen(linea);
    int32_t c = 0;
    for ( size_t p = 0; p < n; ++p )
    {
        if ( linea[p] != ':' )
            continue;
        linea[p] = '\0';
        partes[c++] = static_cast<int32_t>(p + 1);
        if ( c == 8 )
            return true;
    }
    return false;
}

const char* campo(const char* linea, const int32_t partes[], int k)
{
    return k == 0 ? linea : linea + partes[k - 1];
}

} // namespace tesvilo
