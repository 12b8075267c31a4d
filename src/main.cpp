/////////////////////////////////////////////////////////////////////////////
// Name:        main.cpp
// Purpose:     Tesvilo, a look-up tool for Spanish towns
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#include "main.h"

#include <cstring>

// The vector code of the scan is compiled once for every instruction set that
// Highway can aim at here (on x86-64: a portable one, SSSE3, SSE4, AVX2 and
// AVX-512), and the best one that the processor has is chosen when it first
// runs. Highway does so by including this file once for each of them; all
// that is not vector code is inside "#if HWY_ONCE" below.
#ifndef HWY_COMPILE_ALL_ATTAINABLE
#define HWY_COMPILE_ALL_ATTAINABLE
#endif
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "main.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace vectores
{
namespace HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// Blocks of 64 bytes, so that the places of a byte in one fit in a word.
using Bloque = hn::CappedTag<uint8_t, 64>;

template <class M>
HWY_INLINE uint64_t bits(Bloque d, M m)
{
    uint8_t b[8] = {};
    hn::StoreMaskBits(d, m, b);
    uint64_t w;
    std::memcpy(&w, b, sizeof w);
    return w;
}

// Where the bytes equal to ':', '\n' and NUL lie in the 64 bytes at p.
struct Marcas
{
    uint64_t dosPuntos = 0, finLinea = 0, nulo = 0;
};

HWY_INLINE Marcas marcar(const uint8_t* p)
{
    const Bloque d;
    const size_t n = hn::Lanes(d);
    const auto dp = hn::Set(d, uint8_t(':'));
    const auto nl = hn::Set(d, uint8_t('\n'));
    const auto cero = hn::Zero(d);
    Marcas m;
    if ( n < 8 )
    {
        // the portable target has vectors of one byte: a plain loop serves
        for ( size_t k = 0; k < 64; ++k )
        {
            m.dosPuntos |= uint64_t(p[k] == ':') << k;
            m.finLinea |= uint64_t(p[k] == '\n') << k;
            m.nulo |= uint64_t(p[k] == 0) << k;
        }
        return m;
    }
    for ( size_t k = 0; k < 64; k += n )
    {
        const auto v = hn::LoadU(d, p + k);
        m.dosPuntos |= bits(d, hn::Eq(v, dp)) << k;
        m.finLinea |= bits(d, hn::Eq(v, nl)) << k;
        m.nulo |= bits(d, hn::Eq(v, cero)) << k;
    }
    return m;
}

// The first place in [p, p + n) where the key of largo > 0 bytes occurs, or
// n: a filter on its first and last byte, then a compare.
size_t buscarClave(const char* p, size_t n, const char* clave, size_t largo)
{
    if ( n < largo )
        return n;
    const Bloque d;
    const size_t lanes = hn::Lanes(d);
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    const auto primero = hn::Set(d, uint8_t(clave[0]));
    const auto ultimo = hn::Set(d, uint8_t(clave[largo - 1]));
    const size_t candidatos = n - largo + 1;  // places where the key may start
    const auto probar = [&](size_t en, uint64_t w) -> size_t {
        for ( ; w; w &= w - 1 )
        {
            const size_t j = en + hwy::Num0BitsBelowLS1Bit_Nonzero64(w);
            if ( std::memcmp(b + j, clave, largo) == 0 )
                return j;
        }
        return n;
    };
    const auto marca = [&](size_t en) {
        return hn::And(hn::Eq(hn::LoadU(d, b + en), primero),
                       hn::Eq(hn::LoadU(d, b + en + largo - 1), ultimo));
    };
    size_t i = 0;
    // two vectors a round: most rounds find nothing in either
    for ( ; i + 2 * lanes <= candidatos; i += 2 * lanes )
    {
        const auto m0 = marca(i);
        const auto m1 = marca(i + lanes);
        if ( hn::AllFalse(d, hn::Or(m0, m1)) )
            continue;
        for ( const auto& [en, m] : { std::pair(i, m0), std::pair(i + lanes, m1) } )
        {
            const size_t j = probar(en, bits(d, m));
            if ( j != n )
                return j;
        }
    }
    for ( ; i + lanes <= candidatos; i += lanes )
    {
        const size_t j = probar(i, bits(d, marca(i)));
        if ( j != n )
            return j;
    }
    for ( ; i < candidatos; ++i )
        if ( b[i] == uint8_t(clave[0]) && std::memcmp(b + i, clave, largo) == 0 )
            return i;
    return n;
}

// The places of the first colons (up to eight) of [s, s + n) before its first
// NUL byte; returns how many there are.
int dosPuntos(const char* s, size_t n, uint32_t donde[8])
{
    const auto* b = reinterpret_cast<const uint8_t*>(s);
    int c = 0;
    for ( size_t base = 0; base < n; base += 64 )
    {
        Marcas m;
        const size_t resto = n - base;
        if ( resto >= 64 )
        {
            m = marcar(b + base);
        }
        else
        {
            // the last bytes, in a block of their own that ends in a NUL
            uint8_t ultimos[64] = {};
            std::memcpy(ultimos, b + base, resto);
            m = marcar(ultimos);
        }
        uint64_t w = m.dosPuntos;
        if ( m.nulo )
            w &= (uint64_t(1) << hwy::Num0BitsBelowLS1Bit_Nonzero64(m.nulo)) - 1;
        for ( ; w; w &= w - 1 )
        {
            donde[c++] = uint32_t(base + hwy::Num0BitsBelowLS1Bit_Nonzero64(w));
            if ( c == 8 )
                return c;
        }
        if ( m.nulo )
            return c;
    }
    return c;
}

// Walks the lines of [p, p + n), which starts a piece, as long as each is a
// whole piece (a line end within TROZO bytes, no NUL byte) and there are 64
// bytes left to look at, counting in *registros those with eight colons.
// Returns where it stopped: the start of the first line it leaves to the
// caller. With primero, it stops at the first record instead, and *fin is
// then its end (else 0).
size_t recorrer(const char* p, size_t n, bool primero, int64_t* registros, size_t* fin)
{
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    // counted here and added once: bytes may alias *registros
    int64_t cuenta = 0;
    *fin = 0;
    const size_t parada = [&] {
        size_t inicio = 0;  // start of the current line
        size_t antes = 0;   // its colons in the blocks before this one
        for ( size_t base = 0; base + 64 <= n; base += 64 )
        {
            const Marcas m = marcar(b + base);
            uint64_t hecho = 0;  // the bits of the lines already judged
            for ( uint64_t w = m.finLinea; w; w &= w - 1 )
            {
                const size_t i = hwy::Num0BitsBelowLS1Bit_Nonzero64(w);
                const uint64_t hasta = i == 63 ? ~uint64_t(0) : (uint64_t(2) << i) - 1;
                const uint64_t linea = hasta & ~hecho;
                const size_t final = base + i + 1;
                if ( final - inicio > size_t(TROZO) || (m.nulo & linea) )
                    return inicio;
                if ( antes + hwy::PopCount(m.dosPuntos & linea) >= 8 )
                {
                    if ( primero )
                    {
                        *fin = final;
                        return inicio;
                    }
                    ++cuenta;
                }
                inicio = final;
                antes = 0;
                hecho = hasta;
            }
            // the rest of the block belongs to a line that goes on
            if ( (m.nulo & ~hecho) || base + 64 - inicio > size_t(TROZO) )
                break;
            antes += hwy::PopCount(m.dosPuntos & ~hecho);
        }
        return inicio;
    }();
    *registros += cuenta;
    return parada;
}

} // namespace HWY_NAMESPACE
} // namespace vectores
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

#include <wx/file.h>
#include <wx/image.h>
#include <wx/wfstream.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif
#include <glib.h>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vectores
{
HWY_EXPORT(buscarClave);
HWY_EXPORT(dosPuntos);
HWY_EXPORT(recorrer);
} // namespace vectores

// ============================================================================
// the record file
// ============================================================================

FILE* fichero = nullptr;
char VARI[256];
int32_t Partes[10];
char mypoblacion[100];
int32_t encontrados;

const wchar_t pagina[] = L"https://tesvilo.example.org/";

int abrirRegular(const char* ruta)
{
    // A named pipe would block open() until a writer came, and a device
    // never ends: only a regular file is read. The first look spares opening
    // anything else at all; the second one is on what was opened.
    struct stat st{};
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

bool abrir()
{
    const int fd = abrirRegular("tesvilo0.txt");
    if ( fd < 0 )
        return false;
    fichero = fdopen(fd, "r");
    if ( !fichero )
        close(fd);
    return fichero != nullptr;
}

void rebobinar()
{
    // rewind() also forgets a read error, so each search starts afresh
    std::rewind(fichero);
}

bool partir()
{
    const size_t n = std::strlen(VARI);
    int32_t c = 0;
    for ( size_t p = 0; p < n; ++p )
    {
        if ( VARI[p] != ':' )
            continue;
        VARI[p] = '\0';
        Partes[c++] = static_cast<int32_t>(p + 1);
        if ( c == 8 )
            return true;
    }
    return false;
}

const char* campo(int k)
{
    return k == 0 ? VARI : VARI + Partes[k - 1];
}

void cerrar()
{
    if ( fichero )
    {
        // nothing was written, so there is nothing a failed close could lose
        (void)std::fclose(fichero);
        // a second quit must not close a closed stream
        fichero = nullptr;
    }
}

// ----------------------------------------------------------------------------
// the scan
//
// A scan reads the file in large blocks and finds in them the same pieces
// that successive fgets() calls with VARI's limit would return: a piece ends
// after a newline or after TROZO bytes, whichever comes first. With a key,
// only the pieces in which the key occurs at all are split and tested, and
// the rest are stepped over without looking at them line by line. Without
// one, the lines are walked 64 bytes at a time; the pieces of a long line
// and a line with a NUL byte are judged one at a time.
// ----------------------------------------------------------------------------

namespace
{

// A scan reads small blocks at first, so that a "Siguiente" whose match is
// near reads little, and doubles them up to the largest as it goes on.
constexpr size_t BLOQUE_INICIAL = size_t(4) * 1024;
constexpr size_t BLOQUE = size_t(256) * 1024;
constexpr size_t NINGUNO = static_cast<size_t>(-1);

// Whether the piece [s, e) is a record whose town field holds the key. The
// piece ends at its first NUL byte, as the C string in VARI would.
bool casa(const char* s, const char* e, const char* clave, size_t largo)
{
    uint32_t donde[8];
    if ( HWY_DYNAMIC_DISPATCH(vectores::dosPuntos)(s, size_t(e - s), donde) < 8 )
        return false;
    if ( largo == 0 )
        return true;
    const char* poblacion = s + donde[1] + 1;
    const size_t ancho = donde[2] - donde[1] - 1;
    return ancho >= largo && memmem(poblacion, ancho, clave, largo);
}

class Lector
{
public:
    Lector(FILE* f, const char* clave, size_t bloque)
        : m_fichero(f), m_clave(clave), m_largo(std::strlen(clave)), m_bloque(bloque)
    {
        const long at = std::ftell(f);
        m_base = at < 0 ? 0 : at;
    }

    // Finds the next matching piece; on success [m_inicio, m_fin) holds it.
    bool siguiente()
    {
        for ( ;; )
        {
            if ( buscarEnCargado() )
                return true;
            if ( m_finFichero )
                return false;
            cargar();
        }
    }

    // The matching pieces from here to the end of the file.
    int64_t contar()
    {
        int64_t n = 0;
        if ( m_largo > 0 )
        {
            while ( siguiente() )
                ++n;
            return n;
        }
        for ( ;; )
        {
            recorrerCargado(false, &n);
            if ( m_finFichero )
                return n;
            cargar();
        }
    }

    // Makes the piece found the current record and moves the file past it,
    // to where fgets() would have left it.
    void tomar()
    {
        const size_t n = m_fin - m_inicio;
        std::memcpy(VARI, m_buf.data() + m_inicio, n);
        VARI[n] = '\0';
        partir();
        // a seek to a place already read cannot fail on a file
        (void)std::fseek(m_fichero, m_base + static_cast<long>(m_fin), SEEK_SET);
        // a piece that the end of the file cut short left fgets() at the end
        // of the file; the seek forgot that, a read at the end learns it again
        if ( n < size_t(TROZO) && VARI[n - 1] != '\n' )
        {
            const int c = std::fgetc(m_fichero);
            if ( c != EOF )
                (void)std::ungetc(c, m_fichero);
        }
    }

private:
    // Start of the piece holding byte p, knowing that m_pos starts a piece.
    size_t inicioTrozo(size_t p) const
    {
        const char* b = m_buf.data();
        const void* nl = memrchr(b + m_pos, '\n', p - m_pos);
        const size_t linea = nl ? static_cast<const char*>(nl) - b + 1 : m_pos;
        return linea + (p - linea) / TROZO * TROZO;
    }

    // End of the piece starting at s, or NINGUNO when it is not all loaded.
    size_t finTrozo(size_t s) const
    {
        const size_t limite = std::min(s + TROZO, m_hay);
        const char* b = m_buf.data();
        if ( const void* nl = std::memchr(b + s, '\n', limite - s) )
            return static_cast<const char*>(nl) - b + 1;
        if ( s + TROZO <= m_hay || (m_finFichero && s < m_hay) )
            return limite;
        return NINGUNO;
    }

    bool buscarEnCargado()
    {
        int64_t ninguno = 0;
        return m_largo > 0 ? buscarConClave() : recorrerCargado(true, &ninguno);
    }

    bool buscarConClave()
    {
        const char* b = m_buf.data();
        while ( m_pos < m_hay )
        {
            const size_t at = HWY_DYNAMIC_DISPATCH(vectores::buscarClave)(b + m_pos, m_hay - m_pos,
                                                                          m_clave, m_largo);
            if ( at == m_hay - m_pos )
            {
                // nothing here can match; keep only an unfinished piece
                const size_t s = m_finFichero ? m_hay : inicioTrozo(m_hay - 1);
                const size_t e = m_finFichero ? m_hay : finTrozo(s);
                m_pos = e == NINGUNO ? s : e;
                return false;
            }
            const size_t s = inicioTrozo(m_pos + at);
            const size_t e = finTrozo(s);
            if ( e == NINGUNO )
            {
                m_pos = s;
                return false;
            }
            m_pos = e;
            if ( casa(b + s, b + e, m_clave, m_largo) )
            {
                m_inicio = s;
                m_fin = e;
                return true;
            }
        }
        return false;
    }

    // Without a key: walks the loaded lines, counting the records in *n or,
    // with primero, stopping at the first one.
    bool recorrerCargado(bool primero, int64_t* n)
    {
        const char* b = m_buf.data();
        while ( m_pos < m_hay )
        {
            size_t fin = 0;
            const size_t s = m_pos + HWY_DYNAMIC_DISPATCH(vectores::recorrer)(
                                         b + m_pos, m_hay - m_pos, primero, n, &fin);
            if ( fin )
            {
                m_inicio = s;
                m_fin = m_pos + fin;
                m_pos = m_fin;
                return true;
            }
            // the piece the walk did not take, judged on its own
            const size_t e = finTrozo(s);
            if ( e == NINGUNO )
            {
                m_pos = s;
                return false;
            }
            m_pos = e;
            if ( casa(b + s, b + e, m_clave, 0) )
            {
                if ( primero )
                {
                    m_inicio = s;
                    m_fin = e;
                    return true;
                }
                ++*n;
            }
        }
        return false;
    }

    // Keeps the unfinished piece at the front and reads the next block.
    void cargar()
    {
        const size_t queda = m_hay - m_pos;
        // an unfinished piece is shorter than TROZO
        m_buf.resize(m_bloque + TROZO);
        char* b = m_buf.data();
        std::memmove(b, b + m_pos, queda);
        m_base += static_cast<long>(m_pos);
        m_hay = queda;
        m_pos = 0;
        const size_t pedido = m_buf.size() - queda;
        const size_t leido = std::fread(b + queda, 1, pedido, m_fichero);
        m_bloque = std::min(2 * m_bloque, BLOQUE);
        m_hay += leido;
        // a short read is the end of the file or a read error
        m_finFichero = leido < pedido;
    }

    FILE* const m_fichero;
    const char* const m_clave;
    const size_t m_largo;
    size_t m_bloque;      // size of the next read
    std::vector<char> m_buf;
    long m_base = 0;      // file offset of m_buf[0]
    size_t m_hay = 0;     // bytes loaded
    size_t m_pos = 0;     // start of the first piece not yet judged
    size_t m_inicio = 0, m_fin = 0;
    bool m_finFichero = false;
};

} // anonymous namespace

int32_t contar(const char* clave)
{
    Lector lector(fichero, clave, BLOQUE);
    const int64_t n = lector.contar();
    return static_cast<int32_t>(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
}

bool avanzar(const char* clave)
{
    Lector lector(fichero, clave, BLOQUE_INICIAL);
    if ( !lector.siguiente() )
        return false;
    lector.tomar();
    return true;
}

// ============================================================================
// texts
// ============================================================================

wxString texto(const char* bytes)
{
    // GLib turns each byte that is not part of a valid sequence into U+FFFD
    // (overlong forms, surrogates and code points past U+10FFFF included)
    gchar* valido = g_utf8_make_valid(bytes, -1);
    const wxString s = wxString::FromUTF8(valido);
    g_free(valido);
    return s;
}

wxString coordenadas(const wxString& sep)
{
    char* lat = VARI + Partes[2];
    char* lon = VARI + Partes[3];
    for ( char* f : { lat, lon } )
        for ( char* p = f; *p; ++p )
            if ( *p == ',' )
                *p = '.';
    return texto(lat) + sep + texto(lon);
}

wxString mayusculas(const wxString& text)
{
    // wxString::Upper() knows only ASCII in the C locale the program runs
    // in; GLib upper-cases by Unicode's own table, ñ, á, ç ... too, and
    // keeps a letter whose capital would take two (ß)
    wxString out;
    out.reserve(text.length());
    for ( const wxUniChar c : text )
        out += wxUniChar(static_cast<wxUniChar::value_type>(
            g_unichar_toupper(static_cast<gunichar>(c.GetValue()))));
    return out;
}

// ============================================================================
// colours
// ============================================================================

const wxColour fondo(255, 255, 176);

namespace
{

// Relative luminance, as WCAG 2 defines it, of a colour drawn on the frame.
double luminancia(const wxColour& c)
{
    const double a = c.Alpha() / 255.0;
    const auto canal = [a](unsigned char v, unsigned char bajo) {
        // a translucent text colour is seen blended with the frame
        const double s = (v * a + bajo * (1 - a)) / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(c.Red(), fondo.Red()) + 0.7152 * canal(c.Green(), fondo.Green())
           + 0.0722 * canal(c.Blue(), fondo.Blue());
}

} // anonymous namespace

double contraste(const wxColour& a, const wxColour& b)
{
    const double la = luminancia(a);
    const double lb = luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// ============================================================================
// the main window
// ============================================================================

namespace
{

// Every control that raises no command shares this id.
constexpr int idPasivo = 1010;
constexpr int idBuscar = 1030;
constexpr int idSiguiente = 1031;
constexpr int idSalir = 1032;

const wxColour colorTitulo(33, 55, 128);
// the text colour of the toolkit's light theme, for a theme whose own would
// be too pale on the frame's yellow
const wxColour tinta(46, 52, 54);
// WCAG's least contrast for text
constexpr double CONTRASTE_MINIMO = 4.5;

wxFont fuente(int puntos, wxFontWeight peso)
{
    return wxFont(puntos, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, peso,
                  false, "Sans", wxFONTENCODING_DEFAULT);
}

wxStaticText* nuevaEtiqueta(wxWindow* padre, const wxString& texto, const wxPoint& pos,
                            const wxSize& size, const char* nombre)
{
    auto* etiqueta = new wxStaticText;
    etiqueta->Create(padre, idPasivo, texto, pos, size, 0, nombre);
    return etiqueta;
}

wxTextCtrl* nuevaCaja(wxWindow* padre, const wxString& texto, const wxPoint& pos,
                      const wxSize& size, long estilo, const char* nombre)
{
    auto* caja = new wxTextCtrl;
    caja->Create(padre, idPasivo, texto, pos, size, estilo, wxDefaultValidator, nombre);
    return caja;
}

wxButton* nuevoBoton(wxWindow* padre, int id, const wxString& texto, const wxPoint& pos,
                     const wxSize& size, const char* nombre)
{
    auto* boton = new wxButton;
    boton->Create(padre, id, texto, pos, size, 0, wxDefaultValidator, nombre);
    return boton;
}

// The logo from "./logo.png" when that is a regular file; else, or when it
// cannot be decoded, an empty picture.
wxBitmap logo()
{
    wxImage imagen;
    const int fd = abrirRegular("./logo.png");
    if ( fd >= 0 )
    {
        wxFile f(fd);  // closes it
        wxFileInputStream in(f);
        imagen.LoadFile(in, wxBITMAP_TYPE_ANY, -1);
    }
    // wxBitmap(wxImage) asserts on an invalid image
    return imagen.IsOk() ? wxBitmap(imagen, -1) : wxBitmap();
}

#ifdef __WXGTK__

// The count box is narrow: its text may run from border to border, and a
// short count sits in its middle.
void estrecharMargen(wxTextCtrl* caja)
{
    gtk_entry_set_alignment(GTK_ENTRY(caja->GetHandle()), 0.5f);
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "entry { padding-left: 1px; padding-right: 1px; }", -1,
                                    nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(caja->GetHandle())),
                                   GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
}

// The toolkit ties each label to the focusable control created after it (for
// its mnemonic, which these have none of), and a screen reader then reads the
// label as that control's name: "Mujeres" for the coordinate box. A caption
// is kept tied to its own control, and any other label to none.
void vigilar(GObject* etiqueta, GParamSpec*, gpointer control)
{
    GtkWidget* ahora = gtk_label_get_mnemonic_widget(GTK_LABEL(etiqueta));
    // null: a control going away with the window, which is no tie to undo
    if ( ahora && ahora != control )
        gtk_label_set_mnemonic_widget(GTK_LABEL(etiqueta), static_cast<GtkWidget*>(control));
}

void atar(wxWindow* etiqueta, wxWindow* control)
{
    GtkWidget* e = GTK_WIDGET(etiqueta->GetHandle());
    GtkWidget* c = control ? GTK_WIDGET(control->GetHandle()) : nullptr;
    gtk_label_set_mnemonic_widget(GTK_LABEL(e), c);
    g_signal_connect(e, "notify::mnemonic-widget", G_CALLBACK(vigilar), c);
}

void llamar(wxWindow* caja, const wxString& nombre)
{
    atk_object_set_name(gtk_widget_get_accessible(GTK_WIDGET(caja->GetHandle())),
                        nombre.utf8_str());
}

#endif // __WXGTK__

} // anonymous namespace

wxBEGIN_EVENT_TABLE(MiFrame, wxFrame)
    EVT_BUTTON(idSalir, MiFrame::OnQuit)
    EVT_MENU(wxID_ABOUT, MiFrame::OnAbout)
    EVT_MENU(wxID_EXIT, MiFrame::OnQuit)
    EVT_BUTTON(idBuscar, MiFrame::OnBuscar)
    EVT_BUTTON(idSiguiente, MiFrame::OnSiguiente)
wxEND_EVENT_TABLE()

MiFrame::MiFrame(wxWindow* parent, int id)
{
    // Wide literals throughout: the program runs in the C locale, in which a
    // narrow literal with an accent would convert to an empty string.
    Create(parent, id, _(L"Tesvilo"), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_FRAME_STYLE, "id");
    SetBackgroundColour(fondo);
    SetClientSize(wxSize(350, 434));
    // equal bounds fix the size, though the style keeps the resize border
    SetMinSize(wxSize(350, 434));
    SetMaxSize(wxSize(350, 434));

    const wxString guion = _(L"-");

    ID_BUTTON3 = nuevoBoton(this, idSalir, _(L"Salir"), wxPoint(100, 360), wxDefaultSize,
                            "ID_BUTTON3");

    ID_STATICBITMAP1 = new wxStaticBitmap;
    ID_STATICBITMAP1->Create(this, idPasivo, logo(), wxPoint(1, 1), wxDefaultSize, 0,
                             "ID_STATICBITMAP1");

    ID_STATICTEXT1 = nuevaEtiqueta(this, _(L"TesviloWx"), wxPoint(99, 8), wxSize(129, 19), "ID_STATICTEXT1");
    ID_STATICTEXT1->SetForegroundColour(colorTitulo);
    ID_STATICTEXT1->SetFont(fuente(13, wxFONTWEIGHT_BOLD));
    ID_STATICTEXT2 = nuevaEtiqueta(this, _(pagina), wxPoint(60, 32), wxDefaultSize, "ID_STATICTEXT2");
    ID_STATICTEXT2->SetFont(fuente(8, wxFONTWEIGHT_NORMAL));
    ID_STATICTEXT3 = nuevaEtiqueta(this, _(L"Comunidad"), wxPoint(8, 64), wxDefaultSize, "ID_STATICTEXT3");
    ID_STATICTEXT4 = nuevaEtiqueta(this, _(L"Provincia"), wxPoint(8, 88), wxDefaultSize, "ID_STATICTEXT4");
    ID_STATICTEXT5 = nuevaEtiqueta(this, _(L"Población"), wxPoint(8, 112), wxDefaultSize, "ID_STATICTEXT5");
    ID_STATICTEXT6 = nuevaEtiqueta(this, _(L"Latitud"), wxPoint(8, 136), wxDefaultSize, "ID_STATICTEXT6");
    ID_STATICTEXT7 = nuevaEtiqueta(this, _(L"Longitud"), wxPoint(144, 136), wxDefaultSize, "ID_STATICTEXT7");
    ID_STATICTEXT8 = nuevaEtiqueta(this, _(L"GD (grados decimales)"), wxPoint(8, 160), wxDefaultSize, "ID_STATICTEXT8");
    ID_STATICTEXT8->SetFont(fuente(8, wxFONTWEIGHT_NORMAL));
    ID_STATICTEXT9 = nuevaEtiqueta(this, _(L"Altitud"), wxPoint(8, 184), wxDefaultSize, "ID_STATICTEXT9");
    ID_STATICTEXT10 = nuevaEtiqueta(this, _(L"Habitantes"), wxPoint(8, 208), wxDefaultSize, "ID_STATICTEXT10");
    ID_STATICTEXT11 = nuevaEtiqueta(this, _(L"Hombres"), wxPoint(8, 232), wxDefaultSize, "ID_STATICTEXT11");
    ID_STATICTEXT12 = nuevaEtiqueta(this, _(L"Mujeres"), wxPoint(8, 256), wxDefaultSize, "ID_STATICTEXT12");

    ID_TEXTCTRL1 = nuevaCaja(this, guion, wxPoint(136, 152), wxSize(150, 24), wxTE_READONLY, "ID_TEXTCTRL1");
    ID_TEXTCTRL2 = nuevaCaja(this, wxString(), wxPoint(8, 292), wxSize(128, 24), 0, "ID_TEXTCTRL2");
    ID_TEXTCTRL2->SetFont(fuente(13, wxFONTWEIGHT_BOLD));
    ID_BUTTON1 = nuevoBoton(this, idBuscar, _(L"Buscar"), wxPoint(144, 292), wxSize(91, 24), "ID_BUTTON1");
    ID_STATICTEXT13 = nuevaEtiqueta(this, _(L"Encontrados"), wxPoint(8, 330), wxDefaultSize, "ID_STATICTEXT13");
    ID_BUTTON2 = nuevoBoton(this, idSiguiente, _(L"Siguiente"), wxPoint(144, 322), wxSize(91, 24), "ID_BUTTON2");
    // The count box keeps its row and its right edge and takes the free room
    // up to the caption, so that a count of seven digits fits.
    ID_TEXTCTRL3 = nuevaCaja(this, guion, wxPoint(90, 322), wxSize(46, 24), wxTE_READONLY, "ID_TEXTCTRL3");

    ID_STATICTEXT14 = nuevaEtiqueta(this, guion, wxPoint(104, 64), wxSize(128, 14), "ID_STATICTEXT14");
    ID_STATICTEXT14->SetFont(fuente(11, wxFONTWEIGHT_BOLD));
    ID_STATICTEXT15 = nuevaEtiqueta(this, guion, wxPoint(104, 88), wxDefaultSize, "ID_STATICTEXT15");
    ID_STATICTEXT15->SetFont(fuente(12, wxFONTWEIGHT_BOLD));
    ID_STATICTEXT16 = nuevaEtiqueta(this, guion, wxPoint(104, 112), wxDefaultSize, "ID_STATICTEXT16");
    ID_STATICTEXT16->SetFont(fuente(12, wxFONTWEIGHT_BOLD));
    ID_STATICTEXT17 = nuevaEtiqueta(this, guion, wxPoint(64, 136), wxSize(64, 14), "ID_STATICTEXT17");
    ID_STATICTEXT17->SetFont(fuente(10, wxFONTWEIGHT_BOLD));
    ID_STATICTEXT18 = nuevaEtiqueta(this, guion, wxPoint(208, 136), wxSize(64, 14), "ID_STATICTEXT18");
    ID_STATICTEXT18->SetFont(fuente(10, wxFONTWEIGHT_BOLD));
    ID_STATICTEXT19 = nuevaEtiqueta(this, guion, wxPoint(96, 184), wxDefaultSize, "ID_STATICTEXT19");
    ID_STATICTEXT19->SetFont(fuente(10, wxFONTWEIGHT_BOLD));
    ID_STATICTEXT20 = nuevaEtiqueta(this, guion, wxPoint(96, 208), wxDefaultSize, "ID_STATICTEXT20");
    ID_STATICTEXT20->SetFont(fuente(10, wxFONTWEIGHT_BOLD));
    ID_STATICTEXT21 = nuevaEtiqueta(this, guion, wxPoint(96, 232), wxDefaultSize, "ID_STATICTEXT21");
    ID_STATICTEXT21->SetFont(fuente(10, wxFONTWEIGHT_BOLD));
    ID_STATICTEXT22 = nuevaEtiqueta(this, guion, wxPoint(96, 256), wxDefaultSize, "ID_STATICTEXT22");
    ID_STATICTEXT22->SetFont(fuente(10, wxFONTWEIGHT_BOLD));

    auto* barra = new wxMenuBar;
    auto* menu = new wxMenu(wxString());
    menu->Append(new wxMenuItem(menu, wxID_EXIT, _(L"Salir\tAlt-F4"),
                                _(L"Quit the application"), wxITEM_NORMAL));
    barra->Append(menu, _(L"&Menu"));
    auto* ayuda = new wxMenu(wxString());
    ayuda->Append(new wxMenuItem(ayuda, wxID_ABOUT, _(L"Acerca\tF1"),
                                 _(L"Show info about this application"), wxITEM_NORMAL));
    barra->Append(ayuda, _(L"Ayuda"));
    SetMenuBar(barra);

    contrastar();
    nombrar();
#ifdef __WXGTK__
    estrecharMargen(ID_TEXTCTRL3);
#endif
    // a user starts by typing a town's name
    ID_TEXTCTRL2->SetFocus();

    if ( !abrir() )
    {
        std::strcpy(VARI, "Error abriendo fichero");
        wxMessageBox(wxString::FromUTF8(VARI), _(L"TALMIR ..Tesvilo"),
                     wxOK | wxCENTRE, nullptr);
    }
}

void MiFrame::contrastar()
{
    for ( wxWindow* hijo : GetChildren() )
    {
        if ( !dynamic_cast<wxStaticText*>(hijo) )
            continue;
        if ( contraste(hijo->GetForegroundColour(), fondo) < CONTRASTE_MINIMO )
            hijo->SetForegroundColour(tinta);
    }
}

void MiFrame::nombrar()
{
#ifdef __WXGTK__
    const std::pair<wxStaticText*, wxWindow*> lazos[] = {
        { ID_STATICTEXT1, nullptr },          { ID_STATICTEXT2, nullptr },
        { ID_STATICTEXT3, ID_STATICTEXT14 },  { ID_STATICTEXT4, ID_STATICTEXT15 },
        { ID_STATICTEXT5, ID_STATICTEXT16 },  { ID_STATICTEXT6, ID_STATICTEXT17 },
        { ID_STATICTEXT7, ID_STATICTEXT18 },  { ID_STATICTEXT8, ID_TEXTCTRL1 },
        { ID_STATICTEXT9, ID_STATICTEXT19 },  { ID_STATICTEXT10, ID_STATICTEXT20 },
        { ID_STATICTEXT11, ID_STATICTEXT21 }, { ID_STATICTEXT12, ID_STATICTEXT22 },
        { ID_STATICTEXT13, ID_TEXTCTRL3 },    { ID_STATICTEXT14, nullptr },
        { ID_STATICTEXT15, nullptr },         { ID_STATICTEXT16, nullptr },
        { ID_STATICTEXT17, nullptr },         { ID_STATICTEXT18, nullptr },
        { ID_STATICTEXT19, nullptr },         { ID_STATICTEXT20, nullptr },
        { ID_STATICTEXT21, nullptr },         { ID_STATICTEXT22, nullptr },
    };
    for ( const auto& [etiqueta, control] : lazos )
        atar(etiqueta, control);
    llamar(ID_TEXTCTRL1, ID_STATICTEXT8->GetLabel());
    llamar(ID_TEXTCTRL3, ID_STATICTEXT13->GetLabel());
    // the search box has no caption; its button says what it is for
    llamar(ID_TEXTCTRL2, ID_BUTTON1->GetLabel());
#endif
}

void MiFrame::ajustarCuenta()
{
    // The theme's font while the count fits, then the window's smallest
    // size, then a narrower face of that size.
    wxFont normal = ID_TEXTCTRL3->GetClassDefaultAttributes().font;
    wxFont pequena = normal;
    pequena.SetPointSize(8);
    const wxFont estrecha(8, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    const wxString cuenta = ID_TEXTCTRL3->GetValue();
    int ancho = ID_TEXTCTRL3->GetClientSize().x;
#ifdef __WXGTK__
    GtkWidget* caja = GTK_WIDGET(ID_TEXTCTRL3->GetHandle());
    GtkStyleContext* estilo = gtk_widget_get_style_context(caja);
    GtkBorder relleno{}, borde{};
    gtk_style_context_get_padding(estilo, gtk_style_context_get_state(estilo), &relleno);
    gtk_style_context_get_border(estilo, gtk_style_context_get_state(estilo), &borde);
    ancho -= relleno.left + relleno.right + borde.left + borde.right;
#endif
    const wxFont* const fuentes[] = { &normal, &pequena, &estrecha };
    for ( const wxFont* f : fuentes )
    {
        int w = 0;
        ID_TEXTCTRL3->GetTextExtent(cuenta, &w, nullptr, nullptr, nullptr, f);
        // the narrowest one stays when none fits
        if ( w <= ancho || f == &estrecha )
        {
            if ( ID_TEXTCTRL3->GetFont() != *f )
                ID_TEXTCTRL3->SetFont(*f);
            return;
        }
    }
}

void MiFrame::OnQuit(wxCommandEvent& WXUNUSED(event))
{
    cerrar();
    Close(false);
}

void MiFrame::OnAbout(wxCommandEvent& WXUNUSED(event))
{
    const wxString text = wxString::Format(L"Programa tesviloWX\n%s\n%s",
                                           pagina, wxVERSION_STRING);
    wxMessageBox(text, L"TALMIR", wxOK | wxICON_INFORMATION, this);
}

// ----------------------------------------------------------------------------
// searching
// ----------------------------------------------------------------------------

void MiFrame::tomarClave()
{
    const std::string utf8 = ID_TEXTCTRL2->GetValue().utf8_string();
    // the last byte is never written, so the key stays terminated
    std::strncpy(mypoblacion, utf8.c_str(), sizeof mypoblacion - 1);
}

void MiFrame::cuantos()
{
    rebobinar();
    tomarClave();
    encontrados = 0;
    encontrados = contar(mypoblacion);
    ID_TEXTCTRL3->SetValue(wxString::Format(L"%ld", static_cast<long>(encontrados)));
    ajustarCuenta();
    rebobinar();
}

bool MiFrame::siguiente()
{
    tomarClave();
    return avanzar(mypoblacion);
}

void MiFrame::mostrar()
{
    wxStaticText* const etiquetas[9] = {
        ID_STATICTEXT14, ID_STATICTEXT15, ID_STATICTEXT16,
        ID_STATICTEXT17, ID_STATICTEXT18, ID_STATICTEXT19,
        ID_STATICTEXT20, ID_STATICTEXT21, ID_STATICTEXT22,
    };
    // SetLabelText, so that an '&' in the data is shown and not taken for
    // a mnemonic
    for ( int k = 0; k < 9; ++k )
        etiquetas[k]->SetLabelText(texto(campo(k)));
    ID_TEXTCTRL1->SetValue(coordenadas(_(L",")));
}

void MiFrame::OnBuscar(wxCommandEvent& WXUNUSED(event))
{
    // without a record file the search buttons do nothing
    if ( !fichero )
        return;
    wxBusyCursor ocupado;
    ID_TEXTCTRL2->SetValue(mayusculas(ID_TEXTCTRL2->GetValue()));
    cuantos();
    if ( siguiente() )
        mostrar();
}

void MiFrame::OnSiguiente(wxCommandEvent& WXUNUSED(event))
{
    if ( !fichero )
        return;
    wxBusyCursor ocupado;
    if ( siguiente() )
        mostrar();
}

// ============================================================================
// the application
// ============================================================================

bool MiAplicacion::OnInit()
{
    // The base class is not called: the program takes no command line.
    wxInitAllImageHandlers();
    auto* frame = new MiFrame(nullptr, wxID_ANY);
    frame->Show(true);
    return true;
}

#ifdef TESVILO_NO_ENTRY
// The tests bring their own entry point and share everything above.
wxIMPLEMENT_APP_NO_MAIN(MiAplicacion);
#else
wxIMPLEMENT_APP(MiAplicacion);
#endif

#endif // HWY_ONCE
