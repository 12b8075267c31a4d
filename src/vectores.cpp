/////////////////////////////////////////////////////////////////////////////
// Name:        vectores.cpp
// Purpose:     The scan's vector code: the places of a key, of a line's
//              colons, and a walk over whole lines, 64 bytes at a time
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

// Highway compiles this file once for every instruction set it can aim at
// here (on x86-64: a portable one, SSSE3, SSE4, AVX2 and AVX-512) by
// including it again from its own headers; the best one that the processor
// has is chosen when it first runs. Only this file is included so.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "vectores.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#include "registros.h"
#include "vectores.h"

#include <cstring>
#include <utility>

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

// A filter on the key's first and last byte, then a compare.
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

int separadores(const char* s, size_t n, uint32_t donde[8])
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

namespace vectores
{
HWY_EXPORT(buscarClave);
HWY_EXPORT(separadores);
HWY_EXPORT(recorrer);
} // namespace vectores

size_t buscarClave(const char* p, size_t n, const char* clave, size_t largo)
{
    return HWY_DYNAMIC_DISPATCH(vectores::buscarClave)(p, n, clave, largo);
}

int separadores(const char* s, size_t n, uint32_t donde[8])
{
    return HWY_DYNAMIC_DISPATCH(vectores::separadores)(s, n, donde);
}

size_t recorrer(const char* p, size_t n, bool primero, int64_t* registros, size_t* fin)
{
    return HWY_DYNAMIC_DISPATCH(vectores::recorrer)(p, n, primero, registros, fin);
}

#endif // HWY_ONCE
