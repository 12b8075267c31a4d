/////////////////////////////////////////////////////////////////////////////
// Name:        vectores.cpp
// Purpose:     The scan's vector code: the places of a key, the measure of
//              one piece, and the walks that count records over whole lines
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

// The kernels are forced inline into their callers, as Highway's own
// operations are, where the code is optimised for speed. Under the
// sanitizers, which instrument every copy, the compiler chooses instead: the
// forced copies of every target made the file compile four times as long.
#ifndef TESVILO_EN_LINEA
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define TESVILO_EN_LINEA inline
#endif
#endif
#if !defined(TESVILO_EN_LINEA) && defined(__SANITIZE_ADDRESS__)
#define TESVILO_EN_LINEA inline
#endif
#ifndef TESVILO_EN_LINEA
#define TESVILO_EN_LINEA HWY_INLINE
#endif
#endif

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
using Vector = hn::Vec<Tramo>;
constexpr size_t TRAMO = 64;
// Four tramos: the walks pass by this many bytes at once where nothing in
// them needs a closer look.
constexpr size_t GRUPO = 4 * TRAMO;

// The portable target has vectors of one byte: plain loops serve it better.
constexpr bool PORTATIL = HWY_TARGET == HWY_SCALAR;

// No place found.
constexpr size_t NINGUNO = ~size_t(0);

// The mask's bits in a word. Read at the width they were stored at: a wider
// read of a narrower store waits for it to reach the cache.
template <class M>
TESVILO_EN_LINEA uint64_t bits(Tramo d, M m)
{
    constexpr size_t LANES = hn::MaxLanes(Tramo());
    // a scalable vector may hold fewer lanes than LANES: the bytes after its
    // bits are left as they were
    uint8_t b[8] = {};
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

TESVILO_EN_LINEA size_t primero(uint64_t w)
{
    return hwy::Num0BitsBelowLS1Bit_Nonzero64(w);
}

TESVILO_EN_LINEA size_t ultimo(uint64_t w)
{
    return 63 - hwy::Num0BitsAboveMS1Bit_Nonzero64(w);
}

TESVILO_EN_LINEA size_t contar(uint64_t w)
{
    return hwy::PopCount(w);
}

// The bits below bit k (0..64).
TESVILO_EN_LINEA uint64_t debajo(size_t k)
{
    return k >= 64 ? ~uint64_t(0) : (uint64_t(1) << k) - 1;
}

// Where the bytes equal to ':', '\n' and NUL lie in the 64 bytes at p.
struct Marcas
{
    uint64_t dosPuntos = 0, finLinea = 0, nulo = 0;
};

TESVILO_EN_LINEA Marcas marcar(const uint8_t* p)
{
    Marcas m;
    if constexpr ( PORTATIL )
    {
        for ( size_t k = 0; k < TRAMO; ++k )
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
    for ( size_t k = 0; k < TRAMO; k += hn::Lanes(d) )
    {
        const auto v = hn::LoadU(d, p + k);
        m.dosPuntos |= bits(d, hn::Eq(v, dp)) << k;
        m.finLinea |= bits(d, hn::Eq(v, nl)) << k;
        m.nulo |= bits(d, hn::Eq(v, cero)) << k;
    }
    return m;
}

// The same of the n < 64 bytes at p; the bits from n on are left to the caller.
TESVILO_EN_LINEA Marcas marcarResto(const uint8_t* p, size_t n)
{
    uint8_t resto[TRAMO] = {};
    std::memcpy(resto, p, n);
    return marcar(resto);
}

// Where the colons and line ends lie in the 64 bytes at p, and whether a
// NUL byte is among them: all that a walk over ordinary lines needs.
struct Lineas
{
    uint64_t dosPuntos = 0, finLinea = 0;
    bool nulo = false;
};

TESVILO_EN_LINEA Lineas marcarLineas(const uint8_t* p)
{
    const Tramo d;
    const auto dp = hn::Set(d, uint8_t(':'));
    const auto nl = hn::Set(d, uint8_t('\n'));
    // the least byte is a NUL where any is
    auto menor = hn::Set(d, uint8_t(0xFF));
    Lineas m;
    for ( size_t k = 0; k < TRAMO; k += hn::Lanes(d) )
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

// The places of a key

// The bytes found in most lines of record files, as in the shipped one: the
// separators and digits, the letters of the communities' and provinces'
// names, and the capitals that most towns' names hold. The others (J, K, Ñ,
// Q, X, Z ...) are rare.
constexpr char COMUNES[] = ":,- 0123456789\nabcdegilmnorstuy\xC3\xB3"
                           "ABCDEGILMNOPRSTUV";

// The same as a table of every byte, so that a key's filter is chosen at
// once: the second pass and Siguiente choose it at every place they look from.
struct Comunes
{
    bool es[256] = {};
    constexpr Comunes()
    {
        for ( size_t i = 0; i + 1 < sizeof COMUNES; ++i )
            es[static_cast<uint8_t>(COMUNES[i])] = true;
    }
};
constexpr Comunes COMUN;

TESVILO_EN_LINEA bool rara(uint8_t c)
{
    return !COMUN.es[c];
}

// The key's bytes that filter the places where it may start in the bytes
// at b: its first and another (otro), then its last, its second and the one
// before its last. The bytes, not vectors of them, which a struct cannot
// hold on every target (SVE's have no size); each use sets its vector, which
// the compiler keeps out of the loops.
struct Filtro
{
    const uint8_t* b;
    const uint8_t* c;
    // cppcheck-suppress unusedStructMember ; filtrar() reads it, which cppcheck does not follow
    size_t k, segundo, penultimo, otro;
    // the bytes from the third on that restoIgual() compares: up to the one
    // before the last where the other is the last; else up to the last
    size_t resto;
    // cppcheck-suppress unusedStructMember ; the same
    uint8_t cPrimero, cUltimo, cSegundo, cPenultimo, cOtro;
    // the key's bytes after the first are all common: the other is chosen
    // anew where the filter lets places through in vain (aprender())
    bool aprende = false;
};

// Filtro::resto for a key of k bytes whose other byte is otro.
TESVILO_EN_LINEA size_t restoDe(size_t k, size_t otro)
{
    return otro != k - 1 ? k - 2 : k > 4 ? k - 4 : 0;
}

// The other byte is the last or, where the last is common, the last rare
// one after the first: the first and last bytes of a key meet often where
// names begin and end alike, a rare byte seldom. Where none is rare, the
// lines read choose it (aprender()).
TESVILO_EN_LINEA Filtro filtro(const uint8_t* b, std::string_view clave)
{
    const auto* c = reinterpret_cast<const uint8_t*>(clave.data());
    const size_t k = clave.size();
    const size_t segundo = k > 1 ? 1 : 0;
    const size_t penultimo = k > 1 ? k - 2 : 0;
    size_t otro = k - 1;
    for ( size_t i = k - 1; i > 1 && !rara(c[otro]); --i )
        otro = i - 1;
    if ( !rara(c[otro]) )
        otro = k - 1;
    const size_t resto = restoDe(k, otro);
    Filtro f{ b,     c,    k,        segundo,    penultimo,    otro,
              resto, c[0], c[k - 1], c[segundo], c[penultimo], c[otro] };
    f.aprende = k > 2 && !rara(c[otro]);
    return f;
}

// Where the filter let the place at lugar through in vain, the key's first
// byte from its third on that the place lacks becomes the other: a key of
// common bytes (PUEBLO 999999 among PUEBLO 1 ... PUEBLO 999999, where one
// line in ten ends as it does) is told from the lines of a sorted file by
// the byte where they part from it, which the lines near them lack as well.
// Not the second: beside the first, it is a pair that many names share (SA
// for SAN), and the filter on it lets them all through. A place that holds
// the key's bytes from the third on leaves the filter as it was.
TESVILO_EN_LINEA void aprender(Filtro& f, size_t lugar)
{
    for ( size_t i = 2; i < f.k; ++i )
        if ( f.b[lugar + i] != f.c[i] )
        {
            f.otro = i;
            f.cOtro = f.c[i];
            f.resto = restoDe(f.k, i);
            return;
        }
}

// Zero in the lanes of the vector at en whose place passes the first and the
// other byte: each byte xored with the key's. With TRES, the first, the last
// and the one before the last instead.
template <bool TRES>
TESVILO_EN_LINEA Vector filtrar(const Filtro& f, size_t en)
{
    const Tramo d;
    const Vector primero = hn::Xor(hn::LoadU(d, f.b + en), hn::Set(d, f.cPrimero));
    if constexpr ( !TRES )
        return hn::Or(primero, hn::Xor(hn::LoadU(d, f.b + en + f.otro), hn::Set(d, f.cOtro)));
    return hn::Or(hn::Or(primero, hn::Xor(hn::LoadU(d, f.b + en + f.k - 1), hn::Set(d, f.cUltimo))),
                  hn::Xor(hn::LoadU(d, f.b + en + f.penultimo), hn::Set(d, f.cPenultimo)));
}

// The bytes of the key that the filter leaves to compare at place j, whose
// first two bytes, its other and the one before the last match.
TESVILO_EN_LINEA bool restoIgual(const Filtro& f, size_t j)
{
    return f.resto == 0 || std::memcmp(f.b + j + 2, f.c + 2, f.resto) == 0;
}

// Whether a lane of v is zero: a place that passes the filter.
TESVILO_EN_LINEA bool conCero(Vector v)
{
    const Tramo d;
    return !hn::AllFalse(d, hn::Eq(v, hn::Zero(d)));
}

// The first of the places at en that filtrado lets through, where it lets
// one through.
TESVILO_EN_LINEA size_t primeroQuePasa(size_t en, Vector filtrado)
{
    const Tramo d;
    return en + primero(bits(d, hn::Eq(filtrado, hn::Zero(d))));
}

// The first place among the lanes at en that filtrado lets through where the
// whole key lies, or NINGUNO.
TESVILO_EN_LINEA size_t probar(const Filtro& f, size_t en, Vector filtrado)
{
    const Tramo d;
    const auto m =
        hn::And(hn::Eq(filtrado, hn::Zero(d)),
                hn::And(hn::Eq(hn::LoadU(d, f.b + en + f.segundo), hn::Set(d, f.cSegundo)),
                        hn::Eq(hn::LoadU(d, f.b + en + f.penultimo), hn::Set(d, f.cPenultimo))));
    for ( uint64_t w = bits(d, m); w; w &= w - 1 )
    {
        const size_t j = en + primero(w);
        if ( restoIgual(f, j) )
            return j;
    }
    return NINGUNO;
}

// The first round of four vectors from i on where a place passes the
// filter, while they fit before the last place the key may start at; or the
// first that does not fit. The rounds where the least of the four has no
// zero (most of them) are passed by at once; the filter does not change on
// the way, so that its bytes stay in registers.
template <bool TRES>
TESVILO_EN_LINEA size_t proximaRonda(const Filtro& f, size_t candidatos, size_t i)
{
    const size_t lanes = hn::Lanes(Tramo());
    const size_t ronda = 4 * lanes;
    for ( ; i + ronda <= candidatos; i += ronda )
    {
        const Vector f0 = filtrar<TRES>(f, i);
        const Vector f1 = filtrar<TRES>(f, i + lanes);
        const Vector f2 = filtrar<TRES>(f, i + 2 * lanes);
        const Vector f3 = filtrar<TRES>(f, i + 3 * lanes);
        if ( conCero(hn::Min(hn::Min(f0, f1), hn::Min(f2, f3))) )
            break;
    }
    return i;
}

// The rounds from i on, as proximaRonda() passes them, each that lets a
// place through probed. With paciencia, they stop where the filter has let
// through more than one round in 32 in vain, for a finer one to go on.
// Without TRES, a round let through in vain teaches the filter.
template <bool TRES>
TESVILO_EN_LINEA size_t porRondas(Filtro& f, size_t candidatos, size_t& i, bool paciencia)
{
    const size_t lanes = hn::Lanes(Tramo());
    const size_t ronda = 4 * lanes;
    size_t vanas = 0; // the rounds that the filter let through in vain
    for ( ; (i = proximaRonda<TRES>(f, candidatos, i)) + ronda <= candidatos; i += ronda )
    {
        const Vector f0 = filtrar<TRES>(f, i);
        const Vector f1 = filtrar<TRES>(f, i + lanes);
        const Vector f2 = filtrar<TRES>(f, i + 2 * lanes);
        const Vector f3 = filtrar<TRES>(f, i + 3 * lanes);
        size_t j = probar(f, i, f0);
        if ( j == NINGUNO )
            j = probar(f, i + lanes, f1);
        if ( j == NINGUNO )
            j = probar(f, i + 2 * lanes, f2);
        if ( j == NINGUNO )
            j = probar(f, i + 3 * lanes, f3);
        if ( j != NINGUNO )
            return j;
        if ( !TRES && f.aprende )
            aprender(f, conCero(f0)   ? primeroQuePasa(i, f0)
                        : conCero(f1) ? primeroQuePasa(i + lanes, f1)
                        : conCero(f2) ? primeroQuePasa(i + 2 * lanes, f2)
                                      : primeroQuePasa(i + 3 * lanes, f3));
        if ( paciencia && ++vanas * 32 > i / ronda + 64 )
        {
            i += ronda;
            break;
        }
    }
    return NINGUNO;
}

// The places from i on that rounds leave: a vector, then a byte at a time.
TESVILO_EN_LINEA size_t porVectores(const Filtro& f, size_t candidatos, size_t i)
{
    const size_t lanes = hn::Lanes(Tramo());
    for ( ; i + lanes <= candidatos; i += lanes )
    {
        const size_t j = probar(f, i, filtrar<false>(f, i));
        if ( j != NINGUNO )
            return j;
    }
    for ( ; i < candidatos; ++i )
        if ( f.b[i] == f.c[0] && std::memcmp(f.b + i, f.c, f.k) == 0 )
            return i;
    return NINGUNO;
}

// The walk without a key

// Where a walk over lines stands: the records counted, the start of the
// current line, the bytes up to which the walk has judged them, and the
// colons of the current line before there.
struct Camino
{
    int64_t registros = 0;
    size_t inicio = 0;
    size_t base = 0;
    size_t dosPuntos = 0;
};

#if HWY_TARGET <= HWY_AVX2 && HWY_ARCH_X86
// The separators (colons and line ends) of the 64 bytes at p, and the line
// ends among them, their least bytes kept in menor, where a NUL byte makes a
// zero.
TESVILO_EN_LINEA void separar(const uint8_t* p, uint64_t& separadores, uint64_t& finLinea,
                              Vector& menor)
{
    const Tramo d;
    separadores = 0;
    finLinea = 0;
    for ( size_t k = 0; k < TRAMO; k += hn::Lanes(d) )
    {
        const auto v = hn::LoadU(d, p + k);
        const auto fin = hn::Eq(v, hn::Set(d, uint8_t('\n')));
        separadores |= bits(d, hn::Or(hn::Eq(v, hn::Set(d, uint8_t(':'))), fin)) << k;
        finLinea |= bits(d, fin) << k;
        menor = hn::Min(menor, v);
    }
}

// The separators (colons and line ends) gathered in their order by pext(),
// a group of four tramos at once: a line is a record when the eight
// separators before its line end are colons. It stops before a group that
// holds a NUL byte, a line that may be longer than a piece (two tramos in a
// row without a line end) or too many separators for one word, and leaves
// the rest to the walk line by line.
TESVILO_EN_LINEA void contarConPext(const uint8_t* b, size_t n, Camino& c)
{
    // the last eight separators, a line end as 1, the latest highest; the
    // start counts as a line end
    uint64_t cola = 0x80;
    uint64_t finAntes = 1; // the line ends of the tramo before, or the start
    // kept in registers, not in the caller's Camino, through the loop
    size_t base = c.base;
    int64_t registros = c.registros;
    for ( ; base + GRUPO <= n; base += GRUPO )
    {
        const uint8_t* g = b + base;
        auto menor = hn::Set(Tramo(), uint8_t(0xFF));
        uint64_t s0, nl0, s1, nl1, s2, nl2, s3, nl3;
        separar(g, s0, nl0, menor);
        separar(g + TRAMO, s1, nl1, menor);
        separar(g + 2 * TRAMO, s2, nl2, menor);
        separar(g + 3 * TRAMO, s3, nl3, menor);
        // each test ends the loop the first time it fails: a branch each,
        // which the processor foresees
        if ( (nl0 | finAntes) == 0 || (nl0 | nl1) == 0 || (nl1 | nl2) == 0 || (nl2 | nl3) == 0 )
            break;
        if ( !hn::AllFalse(Tramo(), hn::Eq(menor, hn::Zero(Tramo()))) )
            break;
        // each tramo's separators in the word after those before it, one
        // tramo at a time, so that few words stay live in the loop
        uint64_t t = cola | (_pext_u64(nl0, s0) << 8);
        size_t en = 8 + contar(s0);
        t |= _pext_u64(nl1, s1) << (en & 63);
        en += contar(s1);
        t |= _pext_u64(nl2, s2) << (en & 63);
        en += contar(s2);
        t |= _pext_u64(nl3, s3) << (en & 63);
        en += contar(s3);
        // the word holds 56 separators after the eight before: where there
        // are more it is dropped (the shifts kept below 64 to stay defined)
        const size_t total = en - 8;
        if ( total > 55 )
            break;
        // t times 0x1FE adds t shifted by one to eight: where no two line
        // ends lie within eight separators, the copies do not overlap and
        // the sum is their or, clear of every line end; where some do, the
        // lowest such pair's copy reaches its upper one before any carry,
        // so that the test fails. Every line end of the group then ends a
        // record; else the separators near a line end are told apart.
        if ( ((t * 0x1FE) & t) == 0 )
        {
            registros += contar(t >> 8);
        }
        else
        {
            uint64_t cerca = t | (t << 1);
            cerca |= cerca << 2;
            cerca |= cerca << 4;
            cerca <<= 1;
            registros += contar((t & ~cerca) >> 8);
        }
        cola = (t >> total) & 0xFF;
        finAntes = nl3;
    }
    c.base = base;
    c.registros = registros;
    // the walk line by line goes on from the start of the current line
    const void* nl = memrchr(b, '\n', c.base);
    c.inicio = nl ? static_cast<const uint8_t*>(nl) - b + 1 : 0;
    // its colons: those in cola above its highest line end, eight or more
    c.dosPuntos = cola ? hwy::Num0BitsAboveMS1Bit_Nonzero64(cola) - 56 : 8;
}
#endif

// The lines one by one, from the masks of each tramo, as long as they are
// no longer than a piece and hold no NUL byte.
TESVILO_EN_LINEA Recorrido contarPorLineas(const uint8_t* b, size_t n, Camino& c)
{
    for ( ; c.base + TRAMO <= n; c.base += TRAMO )
    {
        const Lineas m = marcarLineas(b + c.base);
        // a NUL byte ends a piece's string early: its lines are the caller's
        if ( m.nulo )
            break;
        uint64_t hecho = 0; // the bits of the lines already judged
        for ( uint64_t w = m.finLinea; w; w &= w - 1 )
        {
            const size_t i = primero(w);
            if ( c.base + i + 1 - c.inicio > size_t(TROZO) )
                return Recorrido{ c.registros, c.inicio };
            const uint64_t hasta = debajo(i + 1);
            c.registros += c.dosPuntos + contar(m.dosPuntos & hasta & ~hecho) >= 8;
            c.inicio = c.base + i + 1;
            c.dosPuntos = 0;
            hecho = hasta;
        }
        // the line that goes on past this tramo must stay one piece
        if ( c.base + TRAMO - c.inicio > size_t(TROZO) )
            break;
        c.dosPuntos += contar(m.dosPuntos & ~hecho);
    }
    return Recorrido{ c.registros, c.inicio };
}

// The walk with a key

// The places of the tramo at base that pass the key's first two and last
// two bytes.
TESVILO_EN_LINEA uint64_t marcarLugares(const Filtro& f, size_t base)
{
    const Tramo d;
    uint64_t w = 0;
    for ( size_t k = 0; k < TRAMO; k += hn::Lanes(d) )
    {
        const uint8_t* en = f.b + base + k;
        const auto bordes = hn::And(hn::Eq(hn::LoadU(d, en), hn::Set(d, f.cPrimero)),
                                    hn::Eq(hn::LoadU(d, en + f.k - 1), hn::Set(d, f.cUltimo)));
        const auto dentro =
            hn::And(hn::Eq(hn::LoadU(d, en + f.segundo), hn::Set(d, f.cSegundo)),
                    hn::Eq(hn::LoadU(d, en + f.penultimo), hn::Set(d, f.cPenultimo)));
        w |= bits(d, hn::And(bordes, dentro)) << k;
    }
    return w;
}

// The least of filtrar() over the vectors of the tramo at en: a zero where
// one of its places passes the key's first and other bytes (with TRES, its
// first, last and the one before the last).
template <bool TRES>
TESVILO_EN_LINEA Vector filtrarTramo(const Filtro& f, size_t en)
{
    const size_t lanes = hn::Lanes(Tramo());
    Vector menor = filtrar<TRES>(f, en);
    for ( size_t k = lanes; k < TRAMO; k += lanes )
        menor = hn::Min(menor, filtrar<TRES>(f, en + k));
    return menor;
}

// The first place of the tramo at base that passes the key's first and
// other bytes, in a tramo where one does.
TESVILO_EN_LINEA size_t primeroDelTramo(const Filtro& f, size_t base)
{
    const size_t lanes = hn::Lanes(Tramo());
    size_t en = base;
    while ( !conCero(filtrar<false>(f, en)) && en + lanes < base + TRAMO )
        en += lanes;
    return primeroQuePasa(en, filtrar<false>(f, en));
}

// The first tramo from base on, before fin, where a place passes the key's
// four bytes, its places in lugares; or the first at or past fin: a group at
// a time while no place passes the key's first and other bytes (with TRES,
// its first, last and the one before the last), where the least of their
// bytes xored with the key's has no zero. The tramos that the two let
// through in vain are counted in vanos; without TRES, it stops at the one
// where they pass one group in 32, its lugares none, for the caller to go on
// with TRES. Without TRES, a tramo let through in vain teaches the filter.
template <bool TRES>
TESVILO_EN_LINEA size_t proximoTramo(Filtro& f, size_t base, size_t fin, uint64_t& lugares,
                                     size_t& vanos)
{
    for ( ;; )
    {
        for ( ; base + GRUPO - TRAMO < fin; base += GRUPO )
        {
            const Vector t0 = filtrarTramo<TRES>(f, base);
            const Vector t1 = filtrarTramo<TRES>(f, base + TRAMO);
            const Vector t2 = filtrarTramo<TRES>(f, base + 2 * TRAMO);
            const Vector t3 = filtrarTramo<TRES>(f, base + 3 * TRAMO);
            if ( !conCero(hn::Min(hn::Min(t0, t1), hn::Min(t2, t3))) )
                continue;
            if ( !conCero(t0) )
                base += conCero(t1) ? TRAMO : conCero(t2) ? 2 * TRAMO : 3 * TRAMO;
            break;
        }
        if ( base + GRUPO - TRAMO >= fin )
            for ( ; base < fin && !conCero(filtrarTramo<TRES>(f, base)); base += TRAMO )
            {
            }
        lugares = 0;
        if ( base >= fin )
            return base;
        lugares = marcarLugares(f, base);
        if ( lugares )
            return base;
        if ( !TRES && f.aprende )
            aprender(f, primeroDelTramo(f, base));
        ++vanos;
        if ( !TRES && vanos * 32 > base / GRUPO + 64 )
            return base;
        base += TRAMO;
    }
}

// Where a walk with a key stands: the records counted, the end of the last
// one or the walk's start (a line starts there), and whether the key holds
// a colon or a line end, which no town holds.
struct CaminoConClave
{
    int64_t registros = 0;
    size_t contadoHasta = 0;
    bool separador = false;
};

// The start of the line that holds byte en, knowing that one starts at
// desde, at or before it.
TESVILO_EN_LINEA size_t inicioLinea(const uint8_t* b, size_t desde, size_t en)
{
    const void* nl = memrchr(b + desde, '\n', en - desde);
    return nl ? static_cast<const uint8_t*>(nl) - b + 1 : desde;
}

// Where a walk with a key stops at byte en: at the start of the piece
// that holds it, or after the last record counted. Every piece before has
// been judged: the places of the key in a line that the masks could not
// judge stop the walk at once.
TESVILO_EN_LINEA size_t parada(const CaminoConClave& w, const uint8_t* b, size_t en)
{
    if ( w.contadoHasta >= en )
        return w.contadoHasta;
    const size_t inicio = inicioLinea(b, w.contadoHasta, en);
    return inicio + (en - inicio) / TROZO * TROZO;
}

// Judges the lines of the tramo at base that hold a place of the key, from
// the masks of the tramo and of those on either side: where a line starts
// in the tramo before and ends in the one after, it is shorter than a
// piece. Where the masks cannot judge one (it is longer, holds a NUL byte,
// or the key holds a separator), gives where the walk stops; else NINGUNO.
TESVILO_EN_LINEA size_t juzgarTramo(const Filtro& f, size_t base, uint64_t lugares,
                                    CaminoConClave& w)
{
    // the places in a line already counted are passed by
    if ( w.contadoHasta > base )
        lugares &= ~debajo(w.contadoHasta - base);
    // where the filter's bytes let through what the four do not
    if ( !lugares )
        return NINGUNO;
    Marcas s = marcar(f.b + base);
    // before the walk's start, a line starts there
    Marcas antes = base >= TRAMO ? marcar(f.b + base - TRAMO) : Marcas{ 0, uint64_t(1) << 63, 0 };
    const Marcas despues = marcar(f.b + base + TRAMO);
    // a line starts after the last record counted, or where the walk does:
    // the bytes before it are a line's, whatever they hold
    if ( w.contadoHasta > base )
        s.finLinea |= uint64_t(1) << (w.contadoHasta - base - 1);
    else if ( base >= TRAMO && w.contadoHasta > base - TRAMO )
        antes.finLinea |= uint64_t(1) << (w.contadoHasta - (base - TRAMO) - 1);
    while ( lugares )
    {
        const size_t j = primero(lugares);
        lugares &= lugares - 1;
        const uint64_t antesJ = debajo(j);
        // the line's bytes before the place: in the tramo, or from the one before
        const uint64_t finAntes = s.finLinea & antesJ;
        const bool empiezaAqui = finAntes != 0;
        if ( !empiezaAqui && !antes.finLinea )
            return parada(w, f.b, base + j);
        // Whether the line starts (or ends) in the tramo is as likely as not:
        // its bounds are found without a branch for it. Bit 0 ored in makes
        // ultimo() 0 where finAntes has none, and where the line starts
        // here the tramo before holds none of its bytes.
        const size_t inicio = ultimo(finAntes | 1) + empiezaAqui;
        const uint64_t enAntes =
            ~debajo(ultimo(antes.finLinea | 1) + 1) & (uint64_t(empiezaAqui) - 1);
        const uint64_t enTramo = antesJ & ~debajo(inicio);
        // two colons before it: it is in the town
        const size_t dosPuntos = contar(antes.dosPuntos & enAntes) + contar(s.dosPuntos & enTramo);
        if ( dosPuntos != 2 || !restoIgual(f, base + j) )
            continue;
        // the line's bytes from the place on: in the tramo, or into the one after
        const uint64_t finDespues = s.finLinea & ~antesJ;
        const bool terminaAqui = finDespues != 0;
        if ( !terminaAqui && !despues.finLinea )
            return parada(w, f.b, base + j);
        // the bits below a word's lowest, all of them where it has none
        const uint64_t resto = ~antesJ & (finDespues - 1) & ~finDespues;
        const uint64_t enDespues =
            (despues.finLinea - 1) & ~despues.finLinea & (uint64_t(terminaAqui) - 1);
        const uint64_t nulo =
            (antes.nulo & enAntes) | (s.nulo & (enTramo | resto)) | (despues.nulo & enDespues);
        if ( nulo || w.separador )
            return parada(w, f.b, base + j);
        w.registros +=
            dosPuntos + contar(s.dosPuntos & resto) + contar(despues.dosPuntos & enDespues) >= 8;
        // after its line end, which is the byte after resto or enDespues
        w.contadoHasta = base + j + contar(resto) + contar(enDespues) + 1;
        lugares &= ~(((antesJ | resto) << 1) | 1);
    }
    return NINGUNO;
}

// How a walk by lists left off: at the end of its bytes; at a place that
// the masks could not judge, where the walk stops (hasta); or after a chunk
// where the tramos with a record counted were too many for it (more than
// one in 8, for the walk over dense places) or too few (fewer than one in
// 128, for the loop that passes by the others).
enum class Salida
{
    fin,
    parada,
    densas,
    ralas,
};

struct Listado
{
    Salida salida;
    size_t hasta;
};

// The tramos from base on, before fin, judged as the loop judges them, a
// chunk of 64 groups at a time: first the tramos where a place passes the
// key's first and other bytes are listed, with no branch for one, then each
// listed tramo is judged. Where one tramo in a few dozen holds a record
// counted (SAN: one in 16), the loop that passes by the others is left at
// random, a branch missed each time, which costs more than the list: SAN's
// count a quarter less, on blocks just read. It leaves off after a chunk
// whose tramos with a record counted are too many (only with densas, where
// the walk over dense places is at hand) or too few.
TESVILO_EN_LINEA Listado contarPorLista(const Filtro& f, size_t& base, size_t fin,
                                        CaminoConClave& w, bool densas)
{
    constexpr size_t TANDA = 64 * GRUPO;
    uint16_t lista[TANDA / TRAMO]; // the listed tramos, from the chunk's start
    while ( base < fin )
    {
        const size_t desde = base;
        const size_t tope = std::min(fin, base + TANDA);
        size_t n = 0;
        for ( ; base + GRUPO - TRAMO < tope; base += GRUPO )
        {
            const Vector t0 = filtrarTramo<false>(f, base);
            const Vector t1 = filtrarTramo<false>(f, base + TRAMO);
            const Vector t2 = filtrarTramo<false>(f, base + 2 * TRAMO);
            const Vector t3 = filtrarTramo<false>(f, base + 3 * TRAMO);
            // each tramo is written past the last listed, which it joins
            // where one of its places passes
            const size_t en = base - desde;
            lista[n] = static_cast<uint16_t>(en);
            n += conCero(t0);
            lista[n] = static_cast<uint16_t>(en + TRAMO);
            n += conCero(t1);
            lista[n] = static_cast<uint16_t>(en + 2 * TRAMO);
            n += conCero(t2);
            lista[n] = static_cast<uint16_t>(en + 3 * TRAMO);
            n += conCero(t3);
        }
        for ( ; base < tope; base += TRAMO )
        {
            lista[n] = static_cast<uint16_t>(base - desde);
            n += conCero(filtrarTramo<false>(f, base));
        }
        size_t conRegistro = 0;
        for ( size_t i = 0; i < n; ++i )
        {
            const size_t tramo = desde + lista[i];
            const int64_t antes = w.registros;
            if ( const size_t hasta = juzgarTramo(f, tramo, marcarLugares(f, tramo), w);
                 hasta != NINGUNO )
                return Listado{ Salida::parada, hasta };
            conRegistro += w.registros != antes;
        }
        const size_t tramos = (base - desde) / TRAMO;
        if ( densas && conRegistro * 8 > tramos )
            return Listado{ Salida::densas, NINGUNO };
        if ( conRegistro * 128 < tramos )
            return Listado{ Salida::ralas, NINGUNO };
    }
    return Listado{ Salida::fin, NINGUNO };
}

#if HWY_TARGET <= HWY_AVX2 && HWY_ARCH_X86
// Where a walk over dense places of a key left off: the start of the piece
// from which the other walk goes on, and the first byte past what made it
// stop (a group it could not judge), before which it is not to be taken up
// again.
struct Tregua
{
    size_t desde, hasta;
};

// The places of the tramo at base where a key of K bytes (1 to 4) starts,
// clave[q] its byte q: the bytes xored with the key's and ored together
// are zero there, so that one mask is made a tramo, not one a byte.
template <size_t K>
TESVILO_EN_LINEA uint64_t marcarCorta(const uint8_t* p, const Vector (&clave)[K])
{
    const Tramo d;
    uint64_t w = 0;
    for ( size_t k = 0; k < TRAMO; k += hn::Lanes(d) )
    {
        auto x = hn::Xor(hn::LoadU(d, p + k), clave[0]);
        HWY_UNROLL(4)
        for ( size_t q = 1; q < K; ++q )
            x = hn::Or(x, hn::Xor(hn::LoadU(d, p + k + q), clave[q]));
        w |= bits(d, hn::Eq(x, hn::Zero(d))) << k;
    }
    return w;
}

// The places of the tramo at base that pass marcarLugares() and where the
// rest of the key lies too.
TESVILO_EN_LINEA uint64_t marcarClave(const Filtro& f, size_t base)
{
    uint64_t lugares = marcarLugares(f, base);
    for ( uint64_t w = lugares; w; w &= w - 1 )
        if ( !restoIgual(f, base + primero(w)) )
            lugares &= ~(w & (~w + 1));
    return lugares;
}

// The records whose town holds the key from base on, a group of four
// tramos at a time with no branch for a place of the key, for keys whose
// places are too many for the walk that passes by the groups without one.
// In each group the places where the whole key starts are marked in a word
// a tramo; a place added to the field's bytes that are no separator carries
// to the separator that ends its field, however many places the field holds,
// so that ((~separators) + places) & separators, added over the group's four
// words with the carry into the next group, marks the separators that end a
// field holding the key. Gathered in the separators' order by pext() beside
// the line ends (as the walk without a key gathers them), a record whose
// town holds the key is a marked separator that is the third one of its
// line (a line end three before it, none in between) followed by five more
// colons before its line end. Each line's town ends at one separator: each
// is counted once. The key holds no separator.
//
// It stops before a group that holds a NUL byte, a line that may be longer
// than a piece, or too many separators for one word, and before the bytes
// the loads of a group's places would reach past fin, at the start of the
// line it is in; the record of that line, counted once its eighth colon has
// been seen, is taken back, as the other walk counts it again.
template <size_t K>
HWY_NOINLINE Tregua contarDensas(const Filtro& f, size_t base, size_t fin, int64_t& registros)
{
    const size_t inicio = base;
    // the last eight separators, a line end as 1, the latest highest; the
    // start counts as a line end: in t, then those ending a field with the
    // key, in r
    uint64_t cola = 0x80, colaClave = 0;
    bool conFin = true; // the tramo before had a line end
    unsigned char acarreo = 0;
    // the last word with a line end, and the separators counted in it: the
    // line after its last line end is counted or not yet
    uint64_t conLinea = 0x80, contadosEn = 0;
    int64_t n = registros;
    // a group with places adds 16, each group takes 1: where fewer than one
    // group in 16 has one, the other walk is the faster
    int saldo = 64;
    // the key's bytes in vectors, kept out of the loop: stores to the masks
    // might change bytes read through a pointer
    Vector clave[K == 0 ? 1 : K];
    HWY_UNROLL(4)
    for ( size_t q = 0; q < (K == 0 ? 1 : K); ++q )
        clave[q] = hn::Set(Tramo(), f.c[q]);
    // the key's last byte of a group's last place lies k - 1 bytes past it
    for ( ; base + GRUPO + f.k - 1 <= fin; base += GRUPO )
    {
        const uint8_t* g = f.b + base;
        auto menor = hn::Set(Tramo(), uint8_t(0xFF));
        uint64_t s0, nl0, s1, nl1, s2, nl2, s3, nl3;
        separar(g, s0, nl0, menor);
        separar(g + TRAMO, s1, nl1, menor);
        separar(g + 2 * TRAMO, s2, nl2, menor);
        separar(g + 3 * TRAMO, s3, nl3, menor);
        if ( (nl0 | uint64_t(conFin)) == 0 || (nl0 | nl1) == 0 || (nl1 | nl2) == 0
             || (nl2 | nl3) == 0 )
            break;
        if ( !hn::AllFalse(Tramo(), hn::Eq(menor, hn::Zero(Tramo()))) )
            break;
        // each tramo in turn, so that few words stay live: its places, the
        // carry of their sums into the next tramo, and its separators, line
        // ends and ends of fields with the key after those before. The carry
        // from the group before reaches the group's first separator, which
        // is in its first two tramos, and no further: it is added there, so
        // that the sums wait for no group before.
        unsigned char c = 0;
        uint64_t t = cola;
        uint64_t r = colaClave | (uint64_t(acarreo) << 8);
        size_t en = 8;
        const auto paso = [&](size_t i, uint64_t s, uint64_t nl) HWY_ATTR {
            uint64_t k;
            if constexpr ( K == 0 )
                k = marcarClave(f, base + i * TRAMO);
            else
                k = marcarCorta<K>(g + i * TRAMO, clave);
            unsigned long long x;
            c = _addcarry_u64(c, ~s, k, &x);
            t |= _pext_u64(nl, s) << (en & 63);
            r |= _pext_u64(x & s, s) << (en & 63);
            en += contar(s);
        };
        paso(0, s0, nl0);
        paso(1, s1, nl1);
        paso(2, s2, nl2);
        paso(3, s3, nl3);
        saldo = std::min(saldo + ((r >> 8) != 0 ? 16 : 0), 512) - 1;
        if ( saldo < 0 )
            break;
        const size_t total = en - 8;
        if ( total > 55 )
            break;
        // separator j is decided once the five after it are in the word:
        // those from 3 (the five before them were decided with the group
        // before) up to en - 6. Bit j of cerca: a line end among the
        // separators j - 2 to j + 5.
        uint64_t cerca = t | (t >> 1);
        cerca |= cerca >> 2;
        cerca = (cerca | (cerca >> 4)) << 2;
        const uint64_t contados = r & (t << 3) & ~cerca & debajo(en - 5);
        n += static_cast<int64_t>(contar(contados));
        // a word without a line end counts no separator
        conLinea = t ? t : conLinea;
        contadosEn = t ? contados : contadosEn;
        cola = (t >> total) & 0xFF;
        colaClave = (r >> total) & 0xFF;
        acarreo = c;
        conFin = nl3 != 0;
    }
    const size_t hasta = base + GRUPO + f.k - 1 > fin ? NINGUNO : saldo < 0 ? base : base + GRUPO;
    registros = n - ((contadosEn >> ultimo(conLinea)) != 0);
    const void* nl = memrchr(f.b + inicio, '\n', base - inicio);
    return Tregua{ nl ? static_cast<const uint8_t*>(nl) - f.b + 1 : inicio, hasta };
}
#endif

} // anonymous namespace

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
    Filtro f = filtro(b, clave);
    const size_t candidatos = n - k + 1; // places where the key may start
    const size_t lanes = hn::Lanes(Tramo());
    size_t i = 0;
    // the rounds load their first bytes whole vectors at a time from where
    // a vector starts: the first places, up to there, are probed alone
    if ( const size_t desfase = reinterpret_cast<uintptr_t>(b) % lanes;
         desfase && lanes <= candidatos )
    {
        if ( const size_t j = probar(f, 0, filtrar<false>(f, 0)); j != NINGUNO )
            return j;
        i = lanes - desfase;
    }
    // The first byte and the other filter, as in the count. Where they let
    // through many places that then fail (towns that all begin and end
    // alike: PUEBLO 1 ... PUEBLO 999999), the last and the one before it
    // join the first: names that begin alike mostly differ near their end.
    size_t j = porRondas<false>(f, candidatos, i, true);
    if ( j == NINGUNO )
        j = porRondas<true>(f, candidatos, i, false);
    if ( j == NINGUNO )
        j = porVectores(f, candidatos, i);
    return j == NINGUNO ? n : j;
}

Pieza medir(const char* p, size_t n)
{
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    const size_t limite = std::min(n, size_t(TROZO));
    Pieza m{ false, limite, false, 0, 0 };
    int dosPuntos = 0;
    bool cadena = true; // no NUL byte yet: the C string goes on
    for ( size_t k = 0; k < limite; k += TRAMO )
    {
        const Marcas t = k + TRAMO <= n ? marcar(b + k) : marcarResto(b + k, n - k);
        const uint64_t dentro = debajo(limite - k);
        const uint64_t finLinea = t.finLinea & dentro;
        // the bytes of the piece here, its line end included
        const uint64_t enPieza = finLinea ? debajo(primero(finLinea) + 1) : dentro;
        if ( cadena )
        {
            const uint64_t nulo = t.nulo & enPieza;
            uint64_t w = t.dosPuntos & enPieza & (nulo ? debajo(primero(nulo)) : ~uint64_t(0));
            // the second and third colons bound the town; the rest are counted
            for ( ; w && dosPuntos < 3; w &= w - 1, ++dosPuntos )
            {
                if ( dosPuntos == 1 )
                    m.poblacion = k + primero(w) + 1;
                else if ( dosPuntos == 2 )
                    m.finPoblacion = k + primero(w);
            }
            dosPuntos += static_cast<int>(contar(w));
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
    m.registro = dosPuntos >= 8;
    return m;
}

Recorrido contarRegistros(const char* p, size_t n)
{
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    if constexpr ( PORTATIL )
    {
        // a byte at a time, up to a byte below the line end's ('\n': a NUL,
        // a tab) or a line longer than a piece
        int64_t registros = 0;
        size_t inicio = 0;
        for ( ;; )
        {
            const size_t limite = std::min(n, inicio + TROZO);
            size_t dosPuntos = 0;
            size_t i = inicio;
            for ( ; i < limite && b[i] > '\n'; ++i )
                dosPuntos += b[i] == ':';
            if ( i == limite || b[i] != '\n' )
                return Recorrido{ registros, inicio };
            registros += dosPuntos >= 8;
            inicio = i + 1;
        }
    }
    Camino c;
#if HWY_TARGET <= HWY_AVX2 && HWY_ARCH_X86
    if ( pextRapido() )
        contarConPext(b, n, c);
#endif
    return contarPorLineas(b, n, c);
}

Recorrido contarCoincidencias(const char* p, size_t n, std::string_view clave)
{
    const size_t k = clave.size();
    if constexpr ( PORTATIL )
    {
        // the piece of the key's next place, or the last one
        const size_t at = buscar(p, n, clave);
        return Recorrido{ 0, n ? inicioPieza(p, 0, std::min(at, n - 1)) : 0 };
    }
    // The tramos start where a vector does, up to 63 bytes before p: those
    // bytes are passed by as a line's that ends before p.
    const size_t desfase = reinterpret_cast<uintptr_t>(p) % TRAMO;
    const auto* b = reinterpret_cast<const uint8_t*>(p) - desfase;
    Filtro f = filtro(b, clave);
    CaminoConClave w;
    w.contadoHasta = desfase;
    w.separador = clave.find_first_of(":\n") != std::string_view::npos;
    // the tramos before fin: the masks of one load the key's last byte of
    // each place in it, and the tramo after
    const size_t carga = std::max(2 * TRAMO, TRAMO + k - 1);
    const size_t fin = n + desfase >= carga ? n + desfase - carga + 1 : 0;
    // Where the first and other bytes let through many tramos where no
    // place passes the key's four bytes (towns that all begin alike and hold
    // the same rare byte), the first, the last and the one before the last
    // filter them, as in buscar().
    size_t base = 0;
    size_t vanos = 0;
    bool tres = false;
    // Where the tramos with a record counted since listadoDesde are more
    // than one in 64, but not so many as the walk over dense places takes,
    // the walk by lists takes over, up to where they thin out.
    size_t listadoDesde = 0, conRegistro = 0;
    // Where the tramos judged are more than one in 8 since desde, the exits
    // from the loop that passes by the others cost more than a walk that
    // judges every group: it takes over, up to what it cannot judge or
    // where the places thin out. One in 8, not fewer: at SAN's density (one
    // tramo in 14) the walk by lists costs less.
#if HWY_TARGET <= HWY_AVX2 && HWY_ARCH_X86
    const bool densas = !w.separador && pextRapido();
#else
    const bool densas = false;
#endif
    size_t desde = 0, juzgados = 0;
    size_t tregua = 0; // not taken up again before here
    for ( ;; )
    {
        uint64_t lugares = 0;
        base = tres ? proximoTramo<true>(f, base, fin, lugares, vanos)
                    : proximoTramo<false>(f, base, fin, lugares, vanos);
        if ( base >= fin )
            break;
        const int64_t antes = w.registros;
        if ( const size_t hasta = juzgarTramo(f, base, lugares, w); hasta != NINGUNO )
            return Recorrido{ w.registros, hasta - desfase };
        vanos += w.registros == antes;
        conRegistro += w.registros != antes;
        tres = tres || vanos * 32 > base / GRUPO + 64;
        base += TRAMO;
        bool aDensas = densas && ++juzgados * 8 > (base - desde) / TRAMO + 32 && base >= tregua;
        const size_t tramos = (base - listadoDesde) / TRAMO;
        // cppcheck-suppress knownConditionTrueFalse ; false only where densas is
        if ( !aDensas && !tres && !w.separador && conRegistro * 64 > tramos + 32
             && conRegistro * 8 <= tramos )
        {
            const Listado l = contarPorLista(f, base, fin, w, densas);
            if ( l.salida == Salida::parada )
                return Recorrido{ w.registros, l.hasta - desfase };
            if ( l.salida == Salida::fin )
                break;
            listadoDesde = base;
            conRegistro = 0;
#if HWY_TARGET <= HWY_AVX2 && HWY_ARCH_X86
            aDensas = l.salida == Salida::densas && base >= tregua;
#endif
        }
#if HWY_TARGET <= HWY_AVX2 && HWY_ARCH_X86
        if ( aDensas )
        {
            const size_t s = parada(w, b, base);
            const size_t hasta = n + desfase;
            const Tregua t = k == 1   ? contarDensas<1>(f, s, hasta, w.registros)
                             : k == 2 ? contarDensas<2>(f, s, hasta, w.registros)
                             : k == 3 ? contarDensas<3>(f, s, hasta, w.registros)
                             : k == 4 ? contarDensas<4>(f, s, hasta, w.registros)
                                      : contarDensas<0>(f, s, hasta, w.registros);
            w.contadoHasta = t.desde;
            tregua = t.hasta;
            base = t.desde / TRAMO * TRAMO;
            desde = base;
            juzgados = 0;
            listadoDesde = base;
            conRegistro = 0;
        }
#endif
    }
    return Recorrido{ w.registros, parada(w, b, base) - desfase };
}

} // namespace HWY_NAMESPACE
} // namespace tesvilo::vectores
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

namespace tesvilo::vectores
{

HWY_EXPORT(buscar);
HWY_EXPORT(medir);
HWY_EXPORT(contarRegistros);
HWY_EXPORT(contarCoincidencias);

size_t buscar(const char* p, size_t n, std::string_view clave)
{
    return HWY_DYNAMIC_DISPATCH(buscar)(p, n, clave);
}

Pieza medir(const char* p, size_t n)
{
    return HWY_DYNAMIC_DISPATCH(medir)(p, n);
}

size_t inicioPieza(const char* p, size_t desde, size_t en)
{
    const void* nl = memrchr(p + desde, '\n', en - desde);
    const size_t linea = nl ? static_cast<const char*>(nl) - p + 1 : desde;
    return linea + (en - linea) / TROZO * TROZO;
}

Recorrido contarRegistros(const char* p, size_t n)
{
    return HWY_DYNAMIC_DISPATCH(contarRegistros)(p, n);
}

Recorrido contarCoincidencias(const char* p, size_t n, std::string_view clave)
{
    return HWY_DYNAMIC_DISPATCH(contarCoincidencias)(p, n, clave);
}

} // namespace tesvilo::vectores

#endif // HWY_ONCE
