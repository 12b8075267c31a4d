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

// The memory every scan reads into: the room, then the block, the block at
// the start of a page. One for the process, which scans with one thread and
// one scan at a time; the room is zeroed as static memory is, and what the
// scans leave there later is passed by as the bytes of a line before theirs.
alignas(FRENTE) char memoria[FRENTE + BLOQUE];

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
    Piezas(FILE* f, size_t bloque) : m_fichero(f), m_bloque(bloque)
    {
        const long base = std::ftell(f);
        m_base = base < 0 ? 0 : base;
    }

    const char* bytes() const { return m_bytes; }
    size_t cargados() const { return m_cargados; }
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
        const size_t queda = m_cargados - m_pos;
        std::memmove(m_lectura - queda, m_bytes + m_pos, queda);
        m_base += static_cast<long>(m_pos);
        m_bytes = m_lectura - queda;
        m_pos = 0;
        const size_t leido = std::fread(m_lectura, 1, m_bloque, m_fichero);
        m_cargados = queda + leido;
        // a short read is the end of the file or a read error
        if ( leido < m_bloque )
        {
            m_error = std::ferror(m_fichero) != 0;
            m_finFichero = !m_error;
        }
        m_bloque = std::min(2 * m_bloque, BLOQUE);
        return leido > 0 || m_finFichero;
    }

    // The piece that starts at s; whole when its end is loaded, or when it
    // is the last one of the file.
    vectores::Pieza medir(size_t s) const
    {
        vectores::Pieza m = vectores::medir(m_bytes + s, m_cargados - s);
        m.entera = m.entera || (m_finFichero && s < m_cargados);
        m.fin += s;
        m.poblacion += s;
        m.finPoblacion += s;
        return m;
    }

    // The bytes of a piece found.
    std::string texto(const Hallazgo& h) const
    {
        return std::string(m_bytes + h.inicio, h.fin - h.inicio);
    }

    // Moves the file past a piece found, to where fgets() would have left it.
    void situarTras(const Hallazgo& h)
    {
        // a seek to a place already read cannot fail on a file
        (void)std::fseek(m_fichero, m_base + static_cast<long>(h.fin), SEEK_SET);
        // a piece that the end of the file cut short left fgets() at the end
        // of the file; the seek forgot that, a read at the end learns it again
        if ( h.fin - h.inicio < size_t(TROZO) && m_bytes[h.fin - 1] != '\n' )
        {
            const int c = std::fgetc(m_fichero);
            if ( c != EOF )
                (void)std::ungetc(c, m_fichero);
        }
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
    size_t m_bloque;                          // the size of the next read
    char* const m_lectura = memoria + FRENTE; // where each block is read to
    const char* m_bytes = m_lectura;          // the bytes at hand: the rest kept, then the block
    long m_base = 0;                          // the file offset of m_bytes[0]
    size_t m_cargados = 0;                    // the bytes at hand
    size_t m_pos = 0;                         // the start of the first piece not yet judged
    bool m_finFichero = false;
    bool m_error = false;
};

// Whether a whole piece at hand is a record whose town holds the key.
bool enPoblacion(const char* bytes, const vectores::Pieza& m, std::string_view clave)
{
    const size_t largo = m.finPoblacion - m.poblacion;
    return m.registro && vectores::buscar(bytes + m.poblacion, largo, clave) < largo;
}

// The next piece from the position on that is a record whose town holds
// the key. Only the places where the key occurs are looked at, each once:
// its piece is measured, and the key must lie in the town field whole. A key
// after the town, or across its end, means that the piece does not match.
std::optional<Hallazgo> proximoConClave(Piezas& piezas, std::string_view clave)
{
    do
    {
        const char* b = piezas.bytes();
        const size_t cargados = piezas.cargados();
        size_t pos = piezas.posicion();
        while ( pos < cargados )
        {
            const size_t at = pos + vectores::buscar(b + pos, cargados - pos, clave);
            // with no key left here, only an unfinished last piece is kept
            const size_t s = vectores::inicioPieza(b, pos, at == cargados ? cargados - 1 : at);
            const vectores::Pieza m = piezas.medir(s);
            if ( !m.entera )
            {
                pos = s;
                break;
            }
            pos = m.fin;
            // a key found before the town is looked for again in the town alone
            const bool halla = at != cargados && m.registro && at + clave.size() <= m.finPoblacion
                               && (at >= m.poblacion || enPoblacion(b, m, clave));
            if ( halla )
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
            const vectores::Pieza m = piezas.medir(pos);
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

// The matching records from the position to the end: whole lines walked
// with the vector code, and the pieces it leaves measured one by one, up to
// the end of their line (a long line, one with a NUL byte, the last lines
// of a block).
int64_t contarDesde(Piezas& piezas, std::string_view clave)
{
    int64_t n = 0;
    do
    {
        const char* b = piezas.bytes();
        size_t pos = piezas.posicion();
        for ( bool entera = true; entera; )
        {
            const size_t resto = piezas.cargados() - pos;
            const vectores::Recorrido r =
                clave.empty() ? vectores::contarRegistros(b + pos, resto)
                              : vectores::contarCoincidencias(b + pos, resto, clave);
            n += r.registros;
            pos += r.parada;
            for ( bool finLinea = false; !finLinea; )
            {
                const vectores::Pieza m = piezas.medir(pos);
                entera = m.entera;
                if ( !entera )
                    break;
                n += clave.empty() ? m.registro : enPoblacion(b, m, clave);
                pos = m.fin;
                finLinea = b[pos - 1] == '\n';
            }
        }
        piezas.pasar(pos);
    } while ( piezas.leer() );
    return n;
}

} // anonymous namespace

Cuenta contar(FILE* f, const char* clave)
{
    Piezas piezas(f, BLOQUE);
    const int64_t n = contarDesde(piezas, clave);
    return Cuenta{ n, piezas.error() };
}

Avance avanzar(FILE* f, const char* clave)
{
    Piezas piezas(f, BLOQUE_INICIAL);
    const std::optional<Hallazgo> h =
        *clave ? proximoConClave(piezas, clave) : proximoRegistro(piezas);
    if ( h )
    {
        piezas.situarTras(*h);
        return Avance{ Parada::registro, piezas.texto(*h) };
    }
    if ( !piezas.error() )
        return Avance{ Parada::finFichero, {} };
    piezas.volver();
    return Avance{ Parada::error, {} };
}

} // namespace tesvilo::lector
