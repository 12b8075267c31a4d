/////////////////////////////////////////////////////////////////////////////
// Name:        imagen.cpp
// Purpose:     The logo: a file of the folder the program starts in, read
//              with care and decoded as PNG alone, within a bound
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#include "imagen.h"

#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tesvilo
{

namespace
{

bool especial(const struct stat& st)
{
    return S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)
           || S_ISSOCK(st.st_mode);
}

// A PNG starts with its signature and then its header chunk: the length 13,
// the type "IHDR", the width and the height, big-endian.
const unsigned char firma[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                0,    0,   0,   13,  'I',  'H',  'D',  'R' };
constexpr size_t CABECERA = sizeof firma + 8;

uint32_t numero(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The toolkit's own last word on a logo it could not load.
void noCargado(const wxString& ruta)
{
    wxLogError(_("Failed to load image from file \"%s\"."), ruta);
}

// Why a logo is not decoded, told as the toolkit tells its own reports.
void rechazado(const wxString& ruta, const wxString& porque)
{
    wxLogError(L"No se carga el logo \"%s\": %s.", ruta, porque);
}

// Reads fd to its end, or to one byte past BYTES_MAXIMOS, which tells a file
// too large. False on a read error.
bool leer(int fd, size_t previstos, std::vector<unsigned char>* bytes)
{
    constexpr size_t tanda = size_t(64) << 10;
    bytes->reserve(std::min(previstos, BYTES_MAXIMOS) + 1);
    while ( bytes->size() <= BYTES_MAXIMOS )
    {
        const size_t antes = bytes->size();
        bytes->resize(antes + std::min(tanda, BYTES_MAXIMOS + 1 - antes));
        const ssize_t n = read(fd, bytes->data() + antes, bytes->size() - antes);
        bytes->resize(antes + static_cast<size_t>(std::max<ssize_t>(n, 0)));
        if ( n < 0 && errno != EINTR )
            return false;
        if ( n == 0 )
            break;
    }
    return true;
}

// Whether the bytes are a PNG that may be decoded; if not, says why.
bool admitido(const wxString& ruta, const std::vector<unsigned char>& bytes)
{
    if ( bytes.size() < CABECERA || std::memcmp(bytes.data(), firma, sizeof firma) != 0 )
    {
        rechazado(ruta, L"no es una imagen PNG");
        return false;
    }
    const unsigned long ancho = numero(&bytes[sizeof firma]);
    const unsigned long alto = numero(&bytes[sizeof firma + 4]);
    if ( ancho == 0 || alto == 0 )
    {
        rechazado(ruta, L"no es una imagen PNG");
        return false;
    }
    if ( ancho > LADO_MAXIMO || alto > LADO_MAXIMO )
    {
        rechazado(ruta, wxString::Format(L"mide %lu x %lu píxeles, más de %lu x %lu", ancho, alto,
                                         static_cast<unsigned long>(LADO_MAXIMO),
                                         static_cast<unsigned long>(LADO_MAXIMO)));
        return false;
    }
    if ( bytes.size() > BYTES_MAXIMOS )
    {
        rechazado(ruta, wxString::Format(L"ocupa más de %lu MiB",
                                         static_cast<unsigned long>(BYTES_MAXIMOS >> 20)));
        return false;
    }
    return true;
}

} // anonymous namespace

wxBitmap cargarLogo(const char* ruta)
{
    const wxString nombre = wxString::FromUTF8(ruta);
    // A named pipe would block open() until a writer came, and a device may
    // never end: neither is opened. The first look spares opening one at all,
    // the second is on what was opened.
    struct stat st = {};
    if ( stat(ruta, &st) == 0 && especial(st) )
        return wxBitmap();
    const int fd = open(ruta, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if ( fd < 0 )
    {
        // the toolkit's own words for a file it cannot open, with errno's
        wxLogSysError(_("can't open file '%s'"), nombre);
        noCargado(nombre);
        return wxBitmap();
    }
    if ( fstat(fd, &st) != 0 || especial(st) )
    {
        close(fd);
        return wxBitmap();
    }
    std::vector<unsigned char> bytes;
    const bool leido = leer(fd, static_cast<size_t>(std::max<off_t>(st.st_size, 0)), &bytes);
    if ( !leido )
        wxLogSysError(_("Read error on file '%s'"), nombre);
    close(fd);
    if ( !leido )
    {
        noCargado(nombre);
        return wxBitmap();
    }
    if ( !admitido(nombre, bytes) )
        return wxBitmap();

    // The PNG decoder alone, whatever other handlers there are.
    wxMemoryInputStream flujo(bytes.data(), bytes.size());
    wxImage imagen;
    if ( !imagen.LoadFile(flujo, wxBITMAP_TYPE_PNG, -1) )
    {
        noCargado(nombre);
        return wxBitmap();
    }
    return wxBitmap(imagen, -1);
}

} // namespace tesvilo
