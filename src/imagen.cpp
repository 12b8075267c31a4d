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
#include <wx/window.h>
#include <wx/zstream.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtk/gtk.h>
#include <iterator>
#include <memory>
#include <numeric>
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

// What a read, or an inflation, takes at a time.
constexpr size_t TANDA = size_t(64) << 10;

// Reads fd to its end, or to one byte past BYTES_MAXIMOS, which tells a file
// too large. False on a read error.
bool leer(int fd, std::vector<unsigned char>* bytes)
{
    // What the file holds now, within the bound, and a byte more, which
    // tells a file that grew meanwhile; once a read comes short, that one
    // byte, which finds the end. The room is made as it is asked for: room
    // made ahead would be cleared for nothing.
    struct stat st = {};
    const size_t previstos = fstat(fd, &st) == 0 && st.st_size > 0 ? size_t(st.st_size) : 0;
    bytes->reserve(std::min(previstos, BYTES_MAXIMOS) + 1);
    size_t pedir = bytes->capacity();
    while ( bytes->size() <= BYTES_MAXIMOS )
    {
        const size_t antes = bytes->size();
        const size_t pedidos = std::min(pedir, BYTES_MAXIMOS + 1 - antes);
        bytes->resize(antes + pedidos);
        const ssize_t n = read(fd, bytes->data() + antes, pedidos);
        bytes->resize(antes + static_cast<size_t>(std::max<ssize_t>(n, 0)));
        if ( n < 0 && errno != EINTR )
            return false;
        if ( n == 0 )
            break;
        if ( n > 0 )
            pedir = size_t(n) < pedidos ? 1 : TANDA;
    }
    return true;
}

// The bytes of the image data that a PNG's header asks for, once inflated:
// each row with its filter byte, in each pass of an interlaced one. A header
// of no known kind asks for the most any kind could.
uint64_t bytesDeImagen(uint32_t ancho, uint32_t alto, unsigned profundidad, unsigned tipo,
                       bool entrelazada)
{
    // the samples a pixel has in each colour type: grey, -, truecolour,
    // palette, grey and alpha, -, truecolour and alpha
    static const unsigned CANALES[7] = { 1, 4, 3, 1, 2, 4, 4 };
    const uint64_t bits = uint64_t(tipo < 7 ? CANALES[tipo] : 4) * std::min(profundidad, 16u);
    const auto filas = [bits](uint64_t w, uint64_t h) {
        return w && h ? h * (1 + (w * bits + 7) / 8) : 0;
    };
    if ( !entrelazada )
        return filas(ancho, alto);
    // Adam7's seven passes: where each starts and how far apart its pixels
    // stand, across and down
    struct Pasada
    {
        unsigned x, y, dx, dy;
    };
    static const Pasada PASADAS[7] = { { 0, 0, 8, 8 }, { 4, 0, 8, 8 }, { 0, 4, 4, 8 },
                                       { 2, 0, 4, 4 }, { 0, 2, 2, 4 }, { 1, 0, 2, 2 },
                                       { 0, 1, 1, 2 } };
    return std::accumulate(std::begin(PASADAS), std::end(PASADAS), uint64_t(0),
                           [&](uint64_t total, const Pasada& p) {
                               return total
                                      + filas(ancho > p.x ? (ancho - p.x + p.dx - 1) / p.dx : 0,
                                              alto > p.y ? (alto - p.y + p.dy - 1) / p.dy : 0);
                           });
}

// Whether the image data, inflated, runs past limite bytes. Data that does
// not inflate is left to the decoder to refuse.
bool seInflaMas(const std::vector<unsigned char>& datos, uint64_t limite)
{
    // the stream's own complaints are the decoder's to make
    const wxLogNull callado;
    wxMemoryInputStream comprimidos(datos.data(), datos.size());
    wxZlibInputStream inflados(comprimidos, wxZLIB_ZLIB);
    // a buffer left as it is: what is inflated into it is only counted
    const std::unique_ptr<char[]> tanda(new char[TANDA]);
    uint64_t total = 0;
    while ( total <= limite )
    {
        inflados.Read(tanda.get(), TANDA);
        if ( inflados.LastRead() == 0 )
            break;
        total += inflados.LastRead();
    }
    return total > limite;
}

// Why the bytes are not a PNG of at most lado pixels each way that may be
// decoded; empty when they are one.
wxString porQueNo(const std::vector<unsigned char>& bytes, unsigned long lado)
{
    if ( bytes.size() < CABECERA || std::memcmp(bytes.data(), FIRMA, sizeof FIRMA) != 0 )
        return L"no es una imagen PNG";
    const unsigned long ancho = leerEntero32(&bytes[sizeof FIRMA]);
    const unsigned long alto = leerEntero32(&bytes[sizeof FIRMA + 4]);
    if ( ancho == 0 || alto == 0 )
        return L"no es una imagen PNG";
    if ( ancho > lado )
        return wxString::Format(L"mide %lu píxeles de ancho, más de %lu", ancho, lado);
    if ( alto > lado )
        return wxString::Format(L"mide %lu píxeles de alto, más de %lu", alto, lado);
    if ( bytes.size() > BYTES_MAXIMOS )
        return wxString::Format(L"ocupa más de %lu MiB",
                                static_cast<unsigned long>(BYTES_MAXIMOS >> 20));
    // Each chunk: its length, its type, its data and a CRC. A decoder takes
    // a chunk's length at its word and makes room for it, however little of
    // it the file holds.
    std::vector<unsigned char> datos;
    size_t en = 8; // past the signature, at the header chunk
    while ( en < bytes.size() )
    {
        if ( bytes.size() - en < 12 )
            return L"acaba a medio bloque";
        const size_t largo = leerEntero32(&bytes[en]);
        if ( largo > bytes.size() - en - 12 )
            return L"sus bloques dicen más bytes de los que tiene";
        const unsigned char* tipo = &bytes[en + 4];
        if ( std::memcmp(tipo, "IDAT", 4) == 0 )
            datos.insert(datos.end(), tipo + 4, tipo + 4 + largo);
        en += 12 + largo;
        if ( std::memcmp(tipo, "IEND", 4) == 0 )
            break;
    }
    // IHDR's data: width, height, bit depth, colour type, compression,
    // filter and interlace method
    const unsigned char* ihdr = &bytes[sizeof FIRMA];
    if ( seInflaMas(datos, bytesDeImagen(ancho, alto, ihdr[8], ihdr[9], ihdr[12] != 0)) )
        return L"sus datos se inflan más de lo que piden sus píxeles";
    return wxString();
}

// Reads the PNG at ruta, a file of a kind admite takes, and decodes it within
// the bounds, at most lado pixels each way, or an empty image; tells why
// through the toolkit's log.
wxImage leerPng(const char* ruta, Admite admite, uint32_t lado)
{
    const wxString nombre = wxString::FromUTF8(ruta);
    const Apertura a = abrirSeguro(ruta, admite);
    if ( a.rechazada )
        return wxImage();
    if ( a.fd < 0 )
    {
        // the toolkit's own words for a file it cannot open, with errno's
        wxLogSysError(_("can't open file '%s'"), nombre);
        noCargado(nombre);
        return wxImage();
    }
    std::vector<unsigned char> bytes;
    const bool leido = leer(a.fd, &bytes);
    if ( !leido )
        wxLogSysError(_("Read error on file '%s'"), nombre);
    close(a.fd);
    if ( !leido )
    {
        noCargado(nombre);
        return wxImage();
    }
    const wxString porque = porQueNo(bytes, lado);
    if ( !porque.empty() )
    {
        rechazado(nombre, porque);
        return wxImage();
    }

    // The PNG decoder alone, whatever other handlers there are.
    wxMemoryInputStream flujo(bytes.data(), bytes.size());
    wxImage imagen;
    if ( !imagen.LoadFile(flujo, wxBITMAP_TYPE_PNG, -1) )
        noCargado(nombre);
    return imagen;
}

} // anonymous namespace

wxBitmap cargarLogo(const char* ruta)
{
    const wxImage imagen = leerPng(ruta, Admite::noEspeciales, LADO_MAXIMO);
    return imagen.IsOk() ? wxBitmap(imagen, -1) : wxBitmap();
}

wxBitmap ampliar(const wxBitmap& imagen, const wxSize& medidas)
{
    if ( imagen.GetSize() == medidas )
        return imagen;
    return wxBitmap(imagen.ConvertToImage().Scale(medidas.x, medidas.y, wxIMAGE_QUALITY_HIGH), -1);
}

namespace
{

// The windows shown already, which an icon given as every window's default
// does not reach: GTK gives it to those made after it.
template <class Dar, class Icono>
void aLasVentanas(Dar dar, Icono icono)
{
    GList* ventanas = gtk_window_list_toplevels();
    for ( GList* v = ventanas; v; v = v->next )
        dar(GTK_WINDOW(v->data), icono);
    g_list_free(ventanas);
}

// The icon theme's icon of that name, where the theme has one.
void iconoDelTema(const char* nombre)
{
    if ( !gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), nombre) )
        return;
    gtk_window_set_default_icon_name(nombre);
    aLasVentanas(gtk_window_set_icon_name, nombre);
}

// Gives every window the pictures of ficheros that are PNG files of the
// logo's care, regular files alone; false when none is.
bool darIconos(const wxArrayString& ficheros)
{
    std::vector<wxBitmap> imagenes;
    {
        // a picture refused or broken is left out without a word: the
        // window has its own name
        const wxLogNull callado;
        for ( const wxString& f : ficheros )
        {
            const wxImage imagen = leerPng(f.utf8_str(), Admite::regulares, LADO_ICONO);
            if ( imagen.IsOk() )
                imagenes.emplace_back(imagen);
        }
    }
    if ( imagenes.empty() )
        return false;
    // smallest first: the window system takes as many as its requests hold
    std::sort(imagenes.begin(), imagenes.end(),
              [](const wxBitmap& a, const wxBitmap& b) { return a.GetWidth() < b.GetWidth(); });
    GList* lista = nullptr;
    for ( const wxBitmap& b : imagenes )
        lista = g_list_append(lista, b.GetPixbuf());
    // GTK keeps its own references to the pictures
    gtk_window_set_default_icon_list(lista);
    aLasVentanas(gtk_window_set_icon_list, lista);
    g_list_free(lista);
    return true;
}

// The icon themes that hold no icon of other programs: GTK's default and
// the base every theme falls back on.
bool temaSinIconosAjenos()
{
    gchar* tema = nullptr;
    g_object_get(gtk_settings_get_default(), "gtk-icon-theme-name", &tema, nullptr);
    const bool base =
        !tema || std::strcmp(tema, "Adwaita") == 0 || std::strcmp(tema, "hicolor") == 0;
    g_free(tema);
    return base;
}

} // anonymous namespace

void cargarIconos(const char* nombre, const wxString& carpeta)
{
    wxArrayString ficheros;
    if ( wxDir::Exists(carpeta) )
        wxDir::GetAllFiles(carpeta, &ficheros, "*.png", wxDIR_FILES);
    // the pictures beside the program before the theme's: a build shows its
    // own, though an installed copy's icon be in the theme
    if ( !darIconos(ficheros) )
        iconoDelTema(nombre);
}

void cargarIconosInstalados(const char* nombre, const wxString& tema, const std::vector<int>& lados)
{
    if ( temaSinIconosAjenos() )
    {
        wxArrayString ficheros;
        for ( const int lado : lados )
            if ( lado <= int(LADO_ICONO) )
                ficheros.push_back(wxString::Format(L"%s/%dx%d/apps/%s.png", tema, lado, lado,
                                                    wxString::FromUTF8(nombre)));
        if ( darIconos(ficheros) )
            return;
    }
    iconoDelTema(nombre);
}

namespace
{

// What is left for after the first drawing.
struct Pendiente
{
    // cppcheck-suppress unusedStructMember ; read through a signal's data
    void (*accion)();
};

void olvidar(gpointer datos, GClosure*)
{
    delete static_cast<Pendiente*>(datos);
}

gboolean hacer(gpointer datos)
{
    static_cast<Pendiente*>(datos)->accion();
    return G_SOURCE_REMOVE;
}

// After the window's drawing: the drawing goes to the screen once every
// handler of the frame has run, and an idle moment comes after it.
gboolean dibujada(GtkWidget* ventana, cairo_t*, gpointer datos)
{
    g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, hacer,
                    new Pendiente{ static_cast<Pendiente*>(datos)->accion },
                    [](gpointer d) { olvidar(d, nullptr); });
    g_signal_handlers_disconnect_by_data(ventana, datos);
    return FALSE;
}

} // anonymous namespace

void trasDibujarse(wxWindow* ventana, void (*accion)())
{
    g_signal_connect_data(ventana->GetHandle(), "draw", G_CALLBACK(dibujada),
                          new Pendiente{ accion }, olvidar, G_CONNECT_AFTER);
}

} // namespace tesvilo
