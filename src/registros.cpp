/////////////////////////////////////////////////////////////////////////////
// Name:        registros.cpp
// Purpose:     The record file: opening it, and splitting a line into the
//              nine fields of a record
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#include "registros.h"

#include "apertura.h"

#include <cstring>
#include <unistd.h>

namespace tesvilo
{

FILE* abrirRegistros(const char* ruta)
{
    const int fd = abrirSeguro(ruta, Admite::regulares).fd;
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
