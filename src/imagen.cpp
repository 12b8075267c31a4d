/////////////////////////////////////////////////////////////////////////////
// Name:        imagen.cpp
// Purpose:     Pictures: the logo, a file of the folder the program starts
//              in, read with care and decoded as PNG alone, within a bound;
//              and the windows' icon
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#include "imagen.h"

#include "apertura.h"

#include <wx/dir.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tesvilo
{

namespace
{

// A PNG starts with its signature and then its header chunk: the length 13,
// the type "IHDR", the width and the height, big-endian.
const unsigned char FIRMA[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                0,    0,   0,   13,  'I',  'H',  'D',  'R' };
constexpr size_t CABECERA = sizeof FIRMA + 8;

// A big-endian 32-bit number, as a PNG writes its lengths and sizes.
uint32_t leerEntero32(const unsigned char* p)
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
bool leer(int fd, std::vector<unsigned char>* bytes)
{
    constexpr size_t TANDA = size_t(64) << 10;
    // room at once for what the file holds now, within the bound
    struct stat st = {};
    const size_t previstos = fstat(fd, &st) == 0 && st.st_size > 0 ? size_t(st.st_size) : 0;
    bytes->reserve(std::min(previstos, BYTES_MAXIMOS) + 1);
    while ( bytes->size() <= BYTES_MAXIMOS )
    {
        const size_t antes = bytes->size();
        bytes->resize(antes + std::min(TANDA, BYTES_MAXIMOS + 1 - antes));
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
    if ( bytes.size() < CABECERA || std::memcmp(bytes.data(), FIRMA, sizeof FIRMA) != 0 )
    {
        rechazado(ruta, L"no es una imagen PNG");
        return false;
    }
    const unsigned long ancho = leerEntero32(&bytes[sizeof FIRMA]);
    const unsigned long alto = leerEntero32(&bytes[sizeof FIRMA + 4]);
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
    const Apertura a = abrirSeguro(ruta, Admite::noEspeciales);
    if ( a.rechazada )
        return wxBitmap();
    if ( a.fd < 0 )
    {
        // the toolkit's own words for a file it cannot open, with errno's
        wxLogSysError(_("can't open file '%s'"), nombre);
        noCargado(nombre);
        return wxBitmap();
    }
    std::vector<unsigned char> bytes;
    const bool leido = leer(a.fd, &bytes);
    if ( !leido )
        wxLogSysError(_("Read error on file '%s'"), nombre);
    close(a.fd);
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

wxBitmap ampliar(const wxBitmap& imagen, const wxSize& medidas)
{
    if ( imagen.GetSize() == medidas )
        return imagen;
    return wxBitmap(imagen.ConvertToImage().Scale(medidas.x, medidas.y, wxIMAGE_QUALITY_HIGH), -1);
}

void cargarIconos(const char* nombre, const wxString& carpeta)
{
    if ( gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), nombre) )
    {
        gtk_window_set_default_icon_name(nombre);
        return;
    }
    wxArrayString ficheros;
    if ( wxDir::Exists(carpeta) )
        wxDir::GetAllFiles(carpeta, &ficheros, "*.png", wxDIR_FILES);
    std::vector<wxBitmap> imagenes;
    for ( const wxString& f : ficheros )
    {
        // the toolkit's own PNG decoder, as for the logo, and no other
        wxImage imagen;
        if ( imagen.LoadFile(f, wxBITMAP_TYPE_PNG) )
            imagenes.emplace_back(imagen);
    }
    // smallest first: the window system takes as many as its requests hold
    std::sort(imagenes.begin(), imagenes.end(),
              [](const wxBitmap& a, const wxBitmap& b) { return a.GetWidth() < b.GetWidth(); });
    GList* lista = nullptr;
    for ( const wxBitmap& b : imagenes )
        lista = g_list_append(lista, b.GetPixbuf());
    // GTK keeps its own references to the pictures
    if ( lista )
        gtk_window_set_default_icon_list(lista);
    g_list_free(lista);
}

} // namespace tesvilo
