/////////////////////////////////////////////////////////////////////////////
// Name:        lector.cpp
// Purpose:     The scan of the record file: counting the records whose town
//              holds a key, and reading on to the next one
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#include "lector.h"

#include "vectores.h"

#include <algorithm>
#include <cstring>
#include <vector>

// A scan reads the file in large blocks and finds in them the same pieces
// that successive fgets() calls would return: a piece ends after a newline
// or after TROZO bytes, whichever comes first. With a key, only the pieces in
// which the key occurs at all are split and tested, and the rest are stepped
// over without looking at them line by line. Without one, the lines are
// walked 64 bytes at a time; the pieces of a long line and a line with a NUL
// byte are judged one at a time.

namespace
{

// A scan reads small blocks at first, so that a "Siguiente" whose match is
// near reads little, and doubles them up to the largest as it goes on.
constexpr size_t BLOQUE_INICIAL = size_t(4) * 1024;
constexpr size_t BLOQUE = size_t(256) * 1024;
constexpr size_t NINGUNO = static_cast<size_t>(-1);

// Whether the piece [s, e) is a record whose town field holds the key. The
// piece ends at its first NUL byte, as a C string would.
bool casa(const char* s, const char* e, const char* clave, size_t largo)
{
    uint32_t donde[8];
    if ( separadores(s, size_t(e - s), donde) < 8 )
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
    bool proximo()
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
    int64_t total()
    {
        int64_t n = 0;
        if ( m_largo > 0 )
        {
            while ( proximo() )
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

    // Hands back the piece found and moves the file past it, to where
    // fgets() would have left it.
    void tomar(std::string* trozo)
    {
        const size_t n = m_fin - m_inicio;
        trozo->assign(m_buf.data() + m_inicio, n);
        // a seek to a place already read cannot fail on a file
        (void)std::fseek(m_fichero, m_base + static_cast<long>(m_fin), SEEK_SET);
        // a piece that the end of the file cut short left fgets() at the end
        // of the file; the seek forgot that, a read at the end learns it again
        if ( n < size_t(TROZO) && trozo->back() != '\n' )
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
            const size_t at = buscarClave(b + m_pos, m_hay - m_pos, m_clave, m_largo);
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
            const size_t s = m_pos + recorrer(b + m_pos, m_hay - m_pos, primero, n, &fin);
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

int64_t contar(FILE* f, const char* clave)
{
    Lector lector(f, clave, BLOQUE);
    return lector.total();
}

bool avanzar(FILE* f, const char* clave, std::string* trozo)
{
    Lector lector(f, clave, BLOQUE_INICIAL);
    if ( !lector.proximo() )
        return false;
    lector.tomar(trozo);
    return true;
}
