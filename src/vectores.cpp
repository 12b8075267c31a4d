/////////////////////////////////////////////////////////////////////////////
// Name:        vectores.cpp
// Purpose:     The scan's vector code: the places of a key, the measure of
//              one piece, and a walk over whole lines
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#include "vectores.h"

#include "registros.h"

#include <algorithm>
#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

// Highway compiles the code between HWY_BEFORE_NAMESPACE and
// HWY_AFTER_NAMESPACE once for every instruction set it can aim at here (on
// x86-64: a portable one, SSSE3, SSE4, AVX2 and AVX-512) by including this
// file again from its own headers; the best one that the processor has is
// chosen when it first runs.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "vectores.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace tesvilo::vectores
{
namespace HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

namespace
{

// 64 bytes at a time, so that the places of a byte among them fit in a word.
using Tramo = hn::CappedTag<uint8_t, 64>;

// The portable target has vectors of one byte: plain loops serve it better.
constexpr bool PORTATIL = HWY_TARGET == HWY_SCALAR;

// The mask's bits in a word. Read at the width they were stored at: a wider
// read of a narrower store waits for it to reach the cache.
template <class M>
HWY_INLINE uint64_t bits(Tramo d, M m)
{
    constexpr size_t LANES = hn::MaxLanes(Tramo());
    uint8_t b[8];
    hn::StoreMaskBits(d, m, b);
    if constexpr ( LANES >= 64 )
    {
        uint64_t w;
        std::memcpy(&w, b, sizeof w);
        return w;
    }
    else if constexpr ( LANES == 32 )
    {
        uint32_t w;
        std::memcpy(&w, b, sizeof w);
        return w;
    }
    else if constexpr ( LANES == 16 )
    {
        uint16_t w;
        std::memcpy(&w, b, sizeof w);
        return w;
    }
    else
    {
        return b[0] & ((uint64_t(1) << LANES) - 1);
    }
}

HWY_INLINE size_t primero(uint64_t w)
{
    return hwy::Num0BitsBelowLS1Bit_Nonzero64(w);
}

// The bits below bit k (0..64).
HWY_INLINE uint64_t debajo(size_t k)
{
    return k >= 64 ? ~uint64_t(0) : (uint64_t(1) << k) - 1;
}

// Where the bytes equal to ':', '\n' and NUL lie in the 64 bytes at p.
struct Marcas
{
    uint64_t dosPuntos = 0, finLinea = 0, nulo = 0;
};

HWY_INLINE Marcas marcar(const uint8_t* p)
{
    Marcas m;
    if constexpr ( PORTATIL )
    {
        for ( size_t k = 0; k < 64; ++k )
        {
            m.dosPuntos |= uint64_t(p[k] == ':') << k;
            m.finLinea |= uint64_t(p[k] == '\n') << k;
            m.nulo |= uint64_t(p[k] == 0) << k;
        }
        return m;
    }
    const Tramo d;
    const auto dp = hn::Set(d, uint8_t(':'));
    const auto nl = hn::Set(d, uint8_t('\n'));
    const auto cero = hn::Zero(d);
    for ( size_t k = 0; k < 64; k += hn::Lanes(d) )
    {
        const auto v = hn::LoadU(d, p + k);
        m.dosPuntos |= bits(d, hn::Eq(v, dp)) << k;
        m.finLinea |= bits(d, hn::Eq(v, nl)) << k;
        m.nulo |= bits(d, hn::Eq(v, cero)) << k;
    }
    return m;
}

// Where the colons and line ends lie in the 64 bytes at p, and whether a
// NUL byte is among them: all that a walk over ordinary lines needs.
struct Lineas
{
    uint64_t dosPuntos = 0, finLinea = 0;
    bool nulo = false;
};

HWY_INLINE Lineas marcarLineas(const uint8_t* p)
{
    const Tramo d;
    const auto dp = hn::Set(d, uint8_t(':'));
    const auto nl = hn::Set(d, uint8_t('\n'));
    // the least byte is a NUL where any is
    auto menor = hn::Set(d, uint8_t(0xFF));
    Lineas m;
    for ( size_t k = 0; k < 64; k += hn::Lanes(d) )
    {
        const auto v = hn::LoadU(d, p + k);
        m.dosPuntos |= bits(d, hn::Eq(v, dp)) << k;
        m.finLinea |= bits(d, hn::Eq(v, nl)) << k;
        menor = hn::Min(menor, v);
    }
    m.nulo = !hn::AllFalse(d, hn::Eq(menor, hn::Zero(d)));
    return m;
}

#if HWY_TARGET <= HWY_AVX2 && HWY_ARCH_X86
// pext() takes a cycle or three on Intel's processors with AVX2 and on AMD's
// since Zen 3; AMD's before (families 0x15 to 0x18) run it in microcode, in
// up to hundreds of cycles.
bool pextRapido()
{
    static const bool rapido = [] {
        unsigned a, b, c, d;
        if ( !__get_cpuid(0, &a, &b, &c, &d) )
            return true;
        const bool amd = b == signature_AMD_ebx || b == 0x6f677948; // "Hygo(nGenuine)"
        if ( !amd || !__get_cpuid(1, &a, &b, &c, &d) )
            return true;
        const unsigned familia = ((a >> 8) & 0xF) + ((a >> 20) & 0xFF);
        return familia >= 0x19;
    }();
    return rapido;
}
#endif

// The same of the n < 64 bytes at p; the bits from n on are left to the caller.
HWY_INLINE Marcas marcarResto(const uint8_t* p, size_t n)
{
    uint8_t resto[64] = {};
    std::memcpy(resto, p, n);
    return marcar(resto);
}

} // anonymous namespace

// The first and the last byte of the key filter every place where it may
// start, four vectors at a time: each byte is xored with the key's, so that
// a place that may hold the key is a zero, and the rounds where the least of
// the four has no zero (most of them) are passed by at once. Where they
// pass, the second byte and the one before the last pass it again, and only
// what passes those is compared. Where the filter lets through many places
// that then fail (towns that all begin and end alike: PUEBLO 1 ... PUEBLO
// 999999), the one before the last byte joins it: names that begin alike
// mostly differ near their end.
size_t buscar(const char* p, size_t n, std::string_view clave)
{
    const size_t k = clave.size();
    if ( n < k )
        return n;
    if constexpr ( PORTATIL )
    {
        const void* at = memmem(p, n, clave.data(), k);
        return at ? size_t(static_cast<const char*>(at) - p) : n;
    }
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    const auto* c = reinterpret_cast<const uint8_t*>(clave.data());
    const size_t candidatos = n - k + 1; // places where the key may start
    const size_t segundo = k > 1 ? 1 : 0;
    const size_t penultimo = k > 1 ? k - 2 : 0;
    const Tramo d;
    const size_t lanes = hn::Lanes(d);
    const auto cero = hn::Zero(d);
    const auto vPrimero = hn::Set(d, c[0]);
    const auto vUltimo = hn::Set(d, c[k - 1]);
    const auto vSegundo = hn::Set(d, c[segundo]);
    const auto vPenultimo = hn::Set(d, c[penultimo]);
    // zero in the lanes whose place passes the filter
    const auto dos = [&](size_t en) {
        return hn::Or(hn::Xor(hn::LoadU(d, b + en), vPrimero),
                      hn::Xor(hn::LoadU(d, b + en + k - 1), vUltimo));
    };
    const auto tres = [&](size_t en) {
        return hn::Or(dos(en), hn::Xor(hn::LoadU(d, b + en + penultimo), vPenultimo));
    };
    const auto probar = [&](size_t en, auto filtrado) -> size_t {
        const auto m = hn::And(hn::Eq(filtrado, cero),
                               hn::And(hn::Eq(hn::LoadU(d, b + en + segundo), vSegundo),
                                       hn::Eq(hn::LoadU(d, b + en + penultimo), vPenultimo)));
        for ( uint64_t w = bits(d, m); w; w &= w - 1 )
        {
            const size_t j = en + primero(w);
            // the first two bytes and the last two have been compared
            if ( k <= 4 || std::memcmp(b + j + 2, c + 2, k - 4) == 0 )
                return j;
        }
        return n;
    };
    // Rounds of four vectors from i on, filtered by filtro. With hasta, they
    // stop where the filter has let more than one round in 32 through in
    // vain, for a finer one to go on.
    const size_t ronda = 4 * lanes;
    size_t i = 0;
    // the rounds load their first bytes whole vectors at a time from where
    // a vector starts: the first places, up to there, are probed alone
    if ( const size_t desfase = reinterpret_cast<uintptr_t>(b) % lanes;
         desfase && lanes <= candidatos )
    {
        if ( const size_t j = probar(0, dos(0)); j != n )
            return j;
        i = lanes - desfase;
    }
    const auto rondas = [&](auto filtro, bool hasta) -> size_t {
        size_t fallidas = 0;
        for ( ; i + ronda <= candidatos; i += ronda )
        {
            const auto f0 = filtro(i);
            const auto f1 = filtro(i + lanes);
            const auto f2 = filtro(i + 2 * lanes);
            const auto f3 = filtro(i + 3 * lanes);
            if ( hn::AllFalse(d, hn::Eq(hn::Min(hn::Min(f0, f1), hn::Min(f2, f3)), cero)) )
                continue;
            size_t j = probar(i, f0);
            if ( j == n )
                j = probar(i + lanes, f1);
            if ( j == n )
                j = probar(i + 2 * lanes, f2);
            if ( j == n )
                j = probar(i + 3 * lanes, f3);
            if ( j != n )
                return j;
            if ( hasta && ++fallidas * 32 > i / ronda + 64 )
            {
                i += ronda;
                break;
            }
        }
        return n;
    };
    if ( const size_t j = rondas(dos, true); j != n )
        return j;
    if ( const size_t j = rondas(tres, false); j != n )
        return j;
    for ( ; i + lanes <= candidatos; i += lanes )
    {
        const size_t j = probar(i, dos(i));
        if ( j != n )
            return j;
    }
    for ( ; i < candidatos; ++i )
        if ( b[i] == c[0] && std::memcmp(b + i, c, k) == 0 )
            return i;
    return n;
}

Medida medir(const char* p, size_t n)
{
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    const size_t limite = std::min(n, size_t(TROZO));
    Medida m{ false, limite, false, 0, 0 };
    int colones = 0;
    bool cadena = true; // no NUL byte yet: the C string goes on
    for ( size_t k = 0; k < limite; k += 64 )
    {
        const Marcas t = k + 64 <= n ? marcar(b + k) : marcarResto(b + k, n - k);
        const uint64_t dentro = debajo(limite - k);
        const uint64_t finLinea = t.finLinea & dentro;
        // the bytes of the piece here, its line end included
        const uint64_t enPieza = finLinea ? debajo(primero(finLinea) + 1) : dentro;
        if ( cadena )
        {
            const uint64_t nulo = t.nulo & enPieza;
            uint64_t w = t.dosPuntos & enPieza & (nulo ? debajo(primero(nulo)) : ~uint64_t(0));
            // the second and third colons bound the town; the rest are counted
            for ( ; w && colones < 3; w &= w - 1, ++colones )
            {
                if ( colones == 1 )
                    m.poblacion = k + primero(w) + 1;
                else if ( colones == 2 )
                    m.finPoblacion = k + primero(w);
            }
            colones += static_cast<int>(hwy::PopCount(w));
            cadena = nulo == 0;
        }
        if ( finLinea )
        {
            m.entera = true;
            m.fin = k + primero(finLinea) + 1;
            break;
        }
    }
    // without a line end, a piece is TROZO bytes long
    m.entera = m.entera || limite == size_t(TROZO);
    m.registro = colones >= 8;
    return m;
}

Recorrido recorrer(const char* p, size_t n)
{
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    int64_t registros = 0;
    size_t inicio = 0; // the start of the current line
    if constexpr ( PORTATIL )
    {
        for ( ;; )
        {
            const size_t limite = std::min(n, inicio + TROZO);
            size_t colones = 0;
            size_t i = inicio;
            for ( ; i < limite && b[i] > '\n'; ++i )
                colones += b[i] == ':';
            if ( i == limite || b[i] != '\n' )
                return Recorrido{ registros, inicio };
            registros += colones >= 8;
            inicio = i + 1;
        }
    }
    size_t base = 0;
    size_t antes = 0; // the current line's colons in the tramos before this one
#if HWY_TARGET <= HWY_AVX2 && HWY_ARCH_X86
    if ( pextRapido() )
    {
        // The separators (colons and line ends) in the order they come: a
        // line is a record when the eight before its line end are colons.
        // pext() gathers them. While no two tramos in a row lack a line
        // end, every line is shorter than TROZO; the walk below takes over
        // where that fails.
        // cola: the last eight separators, a line end as 1, the latest
        // highest; the start counts as a line end
        uint64_t cola = 0x80;
        int sinFin = 0; // tramos in a row without a line end
        for ( ; base + 64 <= n; base += 64 )
        {
            const Lineas m = marcarLineas(b + base);
            const uint64_t sep = m.dosPuntos | m.finLinea;
            const size_t hay = hwy::PopCount(sep);
            sinFin = m.finLinea ? 0 : sinFin + 1;
            if ( m.nulo || sinFin > 1 || hay > 56 )
                break;
            const uint64_t t = (_pext_u64(m.finLinea, sep) << 8) | cola;
            // the separators with a line end among the eight before
            uint64_t cerca = t | (t << 1);
            cerca |= cerca << 2;
            cerca |= cerca << 4;
            cerca <<= 1;
            registros += hwy::PopCount((t & ~cerca) >> 8);
            cola = (t >> hay) & 0xFF;
        }
        // the walk below goes on from the start of the current line
        const void* nl = memrchr(b, '\n', base);
        inicio = nl ? static_cast<const uint8_t*>(nl) - b + 1 : 0;
        // its colons: those in cola above its highest line end, eight or more
        antes = cola ? hwy::Num0BitsAboveMS1Bit_Nonzero64(cola) - 56 : 8;
    }
#endif
    for ( ; base + 64 <= n; base += 64 )
    {
        const Lineas m = marcarLineas(b + base);
        // a NUL byte ends a piece's string early: its lines are the caller's
        if ( m.nulo )
            break;
        uint64_t hecho = 0; // the bits of the lines already judged
        for ( uint64_t w = m.finLinea; w; w &= w - 1 )
        {
            const size_t i = primero(w);
            if ( base + i + 1 - inicio > size_t(TROZO) )
                return Recorrido{ registros, inicio };
            const uint64_t hasta = debajo(i + 1);
            registros += antes + hwy::PopCount(m.dosPuntos & hasta & ~hecho) >= 8;
            inicio = base + i + 1;
            antes = 0;
            hecho = hasta;
        }
        // the line that goes on past this tramo must stay one piece
        if ( base + 64 - inicio > size_t(TROZO) )
            break;
        antes += hwy::PopCount(m.dosPuntos & ~hecho);
    }
    return Recorrido{ registros, inicio };
}

} // namespace HWY_NAMESPACE
} // namespace tesvilo::vectores
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

namespace tesvilo::vectores
{

HWY_EXPORT(buscar);
HWY_EXPORT(medir);
HWY_EXPORT(recorrer);

size_t buscar(const char* p, size_t n, std::string_view clave)
{
    return HWY_DYNAMIC_DISPATCH(buscar)(p, n, clave);
}

Medida medir(const char* p, size_t n)
{
    return HWY_DYNAMIC_DISPATCH(medir)(p, n);
}

Recorrido recorrer(const char* p, size_t n)
{
    return HWY_DYNAMIC_DISPATCH(recorrer)(p, n);
}

} // namespace tesvilo::vectores

#endif // HWY_ONCE
