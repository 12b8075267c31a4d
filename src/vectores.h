/////////////////////////////////////////////////////////////////////////////
// Name:        vectores.h
// Purpose:     The scan's vector code: the places of a key, the measure of
//              one piece, and the walks that count records over whole lines
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#ifndef TESVILO_VECTORES_H
#define TESVILO_VECTORES_H

#include <cstddef>
#include <cstdint>
#include <string_view>

// Each function but inicioPieza() is compiled for every instruction set that
// Highway can aim at here, and runs the best one the processor has. A piece
// is what one fgets() call with a limit of TROZO + 1 returns: the bytes up to
// a line end or TROZO bytes, whichever comes first; as a C string it ends at
// its first NUL byte.
namespace tesvilo::vectores
{

// The first place in [p, p + n) where the whole key (at least one byte)
// occurs, or n.
size_t buscar(const char* p, size_t n, std::string_view clave);

// What the bytes from the start of a piece tell of it.
struct Pieza
{
    bool entera;   // its end lies within the bytes looked at
    size_t fin;    // its end, after its line end; else the bytes looked at
    bool registro; // eight colons before its end and before any NUL byte
    // field 2 (the town) of a record: [poblacion, finPoblacion)
    size_t poblacion, finPoblacion;
};

// Measures the piece that starts at p, of which n bytes are at hand.
Pieza medir(const char* p, size_t n);

// The start of the piece that holds byte en of p, knowing that a piece
// starts at desde, at or before it.
size_t inicioPieza(const char* p, size_t desde, size_t en);

// How far a walk over whole lines went.
struct Recorrido
{
    int64_t registros; // the records counted among the lines walked
    size_t parada;     // the start of the first piece it left: at most n
};

// Walks the lines of [p, p + n), which starts a piece, and counts those that
// are records, as long as the masks of their bytes decide it: each ends in a
// line end within TROZO bytes and holds no NUL byte. The pieces it leaves
// are for medir() to judge, one at a time.
Recorrido contarRegistros(const char* p, size_t n);

// The same for the records whose town holds the key (at least one byte):
// only the lines where the key's first and last bytes meet are looked at
// closely (where its records are common, the tramos that hold them are
// listed first, then judged), or, where the key's places are dense, every
// group is judged from its masks. Its loads start where a vector does, up to 63 bytes before p,
// which must be readable. The portable code walks no line: it leaves the
// piece of the key's next place.
Recorrido contarCoincidencias(const char* p, size_t n, std::string_view clave);

} // namespace tesvilo::vectores

#endif // TESVILO_VECTORES_H
