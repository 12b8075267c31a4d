/////////////////////////////////////////////////////////////////////////////
// Name:        lector.cpp
// Purpose:     The scan of the record file: counting the records whose town
//              holds a key, and reading on to the next one
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#include "lector.h"

#include "registros.h"
#include "vectores.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

namespace tesvilo::lector
{
namespace
{

// The largest block a scan reads. The fuzz build makes it small, so that
// its short inputs span several.
#ifdef TESVILO_BLOQUE
constexpr size_t BLOQUE = TESVILO_BLOQUE;
#else
constexpr size_t BLOQUE = size_t(256) * 1024;
#endif
// A step (avanzar) reads small blocks at first, so that a "Siguiente" whose
// match is near reads little, and doubles them up to BLOQUE as it goes on;
// a count reads blocks of BLOQUE from the start.
constexpr size_t BLOQUE_INICIAL = BLOQUE / 64;
// Room before each block for the piece that the one before left unfinished,
// which is shorter than TROZO; a whole page, so that each block is read to
// the start of a page and the kernel copies it in whole pages.
constexpr size_t FRENTE = 4096;

// A piece found: [inicio, fin) of the bytes at hand.
struct Hallazgo
{
    size_t inicio, fin;
};

// The record file from a position on, read in blocks, with the pieces in
// them that successive fgets() calls would return: a piece ends after a line
// end or after TROZO bytes, whichever comes first. The loops below judge the
// pieces; the bytes before posicion() are judged, and it starts a piece.
class Piezas
{
public:
    Piezas(FILE* f, size_t bloque)
        : m_fichero(f), m_bloque(bloque), m_memoria(new char[FRENTE + BLOQUE + FRENTE])
    {
        char* const p = m_memoria.get() + FRENTE;
        m_lectura = p + (FRENTE - reinterpret_cast<uintptr_t>(p) % FRENTE) % FRENTE;
        m_bytes = m_lectura;
        const long base = std::ftell(f);
        m_base = base < 0 ? 0 : base;
    }

    const char* bytes() const { return m_bytes; }
    size_t hay() const { return m_hay; }
    size_t posicion() const { return m_pos; }
    // Everything before hasta, which starts a piece, has been judged.
    void pasar(size_t hasta) { m_pos = hasta; }
    bool error() const { return m_error; }

    // Keeps the bytes not yet judged and reads the next block after them.
    // False when no more come: at the end of the file, or after a read error.
    bool leer()
    {
        if ( m_finFichero || m_error )
            return false;
        const size_t queda = m_hay - m_pos;
        std::memmove(m_lectura - queda, m_bytes + m_pos, queda);
        m_base += static_cast<long>(m_pos);
        m_bytes = m_lectura - queda;
        m_pos = 0;
        const size_t leido = std::fread(m_lectura, 1, m_bloque, m_fichero);
        m_hay = queda + leido;
        // a short read is the end of the file or a read error
        if ( leido < m_bloque )
        {
            m_error = std::ferror(m_fichero) != 0;
            m_finFichero = !m_error;
        }
        m_bloque = std::min(2 * m_bloque, BLOQUE);
        return leido > 0 || m_finFichero;
    }

    // The start of the piece that holds byte p, knowing that a piece
    // starts at desde, at or before it.
    size_t inicio(size_t desde, size_t p) const
    {
        const void* nl = memrchr(m_bytes + desde, '\n', p - desde);
        const size_t linea = nl ? static_cast<const char*>(nl) - m_bytes + 1 : desde;
        return linea + (p - linea) / TROZO * TROZO;
    }

    // The piece that starts at s; whole when its end is loaded, or when it
    // is the last one of the file.
    vectores::Medida medir(size_t s) const
    {
        vectores::Medida m = vectores::medir(m_bytes + s, m_hay - s);
        m.entera = m.entera || (m_finFichero && s < m_hay);
        m.fin += s;
        m.poblacion += s;
        m.finPoblacion += s;
        return m;
    }

    // Hands back the piece found and moves the file past it, to where
    // fgets() would have left it.
    std::string tomar(const Hallazgo& h)
    {
        std::string pieza(m_bytes + h.inicio, h.fin - h.inicio);
        // a seek to a place already read cannot fail on a file
        (void)std::fseek(m_fichero, m_base + static_cast<long>(h.fin), SEEK_SET);
        // a piece that the end of the file cut short left fgets() at the end
        // of the file; the seek forgot that, a read at the end learns it again
        if ( pieza.size() < size_t(TROZO) && pieza.back() != '\n' )
        {
            const int c = std::fgetc(m_fichero);
            if ( c != EOF )
                (void)std::ungetc(c, m_fichero);
        }
        return pieza;
    }

    // After a read error: the file back where the pieces not yet judged
    // start, its error forgotten.
    void volver()
    {
        std::clearerr(m_fichero);
        (void)std::fseek(m_fichero, m_base + static_cast<long>(m_pos), SEEK_SET);
    }

private:
    FILE* const m_fichero;
    size_t m_bloque; // the size of the next read
    const std::unique_ptr<char[]> m_memoria;
    char* m_lectura;     // where each block is read to
    const char* m_bytes; // the bytes at hand: the rest kept, then the block
    long m_base = 0;     // the file offset of m_bytes[0]
    size_t m_hay = 0;    // bytes at hand
    size_t m_pos = 0;    // the start of the first piece not yet judged
    bool m_finFichero = false;
    bool m_error = false;
};

// The next piece from the position on that is a record whose town holds
// the key. Only the places where the key occurs are looked at, each once:
// its piece is measured, and the key must lie in the town field whole. A key
// before the town is looked for again in the town alone; one after it, or
// across its end, means that the piece does not match.
std::optional<Hallazgo> proximoConClave(Piezas& piezas, std::string_view clave)
{
    do
    {
        const char* b = piezas.bytes();
        const size_t hay = piezas.hay();
        size_t pos = piezas.posicion();
        while ( pos < hay )
        {
            const size_t at = pos + vectores::buscar(b + pos, hay - pos, clave);
            // with no key left here, only an unfinished last piece is kept
            const size_t s = piezas.inicio(pos, at == hay ? hay - 1 : at);
            const vectores::Medida m = piezas.medir(s);
            if ( !m.entera )
            {
                pos = s;
                break;
            }
            pos = m.fin;
            if ( at == hay || !m.registro || at + clave.size() > m.finPoblacion )
                continue;
            const bool enPoblacion =
                at >= m.poblacion
                || vectores::buscar(b + m.poblacion, m.finPoblacion - m.poblacion, clave)
                       < m.finPoblacion - m.poblacion;
            if ( enPoblacion )
            {
                piezas.pasar(pos);
                return Hallazgo{ s, m.fin };
            }
        }
        piezas.pasar(pos);
    } while ( piezas.leer() );
    return std::nullopt;
}

// Without a key every record matches: the next piece from the position on
// that is a record.
std::optional<Hallazgo> proximoRegistro(Piezas& piezas)
{
    do
    {
        size_t pos = piezas.posicion();
        for ( ;; )
        {
            const vectores::Medida m = piezas.medir(pos);
            if ( !m.entera )
                break;
            const size_t s = pos;
            pos = m.fin;
            if ( m.registro )
            {
                piezas.pasar(pos);
                return Hallazgo{ s, m.fin };
            }
        }
        piezas.pasar(pos);
    } while ( piezas.leer() );
    return std::nullopt;
}

// The records from the position to the end: whole lines walked with the
// vector code, and the pieces it leaves (long lines, NUL bytes, the last
// lines of a block) measured one by one.
int64_t contarRegistros(Piezas& piezas)
{
    int64_t n = 0;
    do
    {
        const char* b = piezas.bytes();
        size_t pos = piezas.posicion();
        for ( ;; )
        {
            const vectores::Recorrido r = vectores::recorrer(b + pos, piezas.hay() - pos);
            n += r.registros;
            pos += r.parada;
            const vectores::Medida m = piezas.medir(pos);
            if ( !m.entera )
                break;
            n += m.registro;
            pos = m.fin;
        }
        piezas.pasar(pos);
    } while ( piezas.leer() );
    return n;
}

} // anonymous namespace

Cuenta contar(FILE* f, const char* clave)
{
    Piezas piezas(f, BLOQUE);
    int64_t n = 0;
    if ( const std::string_view vista(clave); !vista.empty() )
    {
        while ( proximoConClave(piezas, vista) )
            ++n;
    }
    else
    {
        n = contarRegistros(piezas);
    }
    return Cuenta{ n, piezas.error() };
}

Avance avanzar(FILE* f, const char* clave)
{
    Piezas piezas(f, BLOQUE_INICIAL);
    const std::optional<Hallazgo> h =
        *clave ? proximoConClave(piezas, clave) : proximoRegistro(piezas);
    if ( h )
        return Avance{ Parada::registro, piezas.tomar(*h) };
    if ( !piezas.error() )
        return Avance{ Parada::finFichero, {} };
    piezas.volver();
    return Avance{ Parada::error, {} };
}

} // namespace tesvilo::lector
