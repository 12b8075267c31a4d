/////////////////////////////////////////////////////////////////////////////
// Name:        vectores.h
// Purpose:     The scan's vector code: the places of a key, the measure of
//              one piece, and a walk over whole lines
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#ifndef TESVILO_VECTORES_H
#define TESVILO_VECTORES_H

#include <cstddef>
#include <cstdint>
#include <string_view>

// Each function is compiled for every instruction set that Highway can aim
// at here, and runs the best one the processor has. A piece is what one
// fgets() call with a limit of TROZO + 1 returns: the bytes up to a line end
// or TROZO bytes, whichever comes first; as a C string it ends at its first
// NUL byte.
namespace tesvilo::vectores
{

// The first place in [p, p + n) where the whole key (at least one byte)
// occurs, or n.
size_t buscar(const char* p, size_t n, std::string_view clave);

// What the bytes from the start of a piece tell of it.
struct Medida
{
    bool entera;   // its end lies within the bytes looked at
    size_t fin;    // its end, after its line end; else the bytes looked at
    bool registro; // eight colons before its end and before any NUL byte
    // field 2 (the town) of a record: [poblacion, finPoblacion)
    size_t poblacion, finPoblacion;
};

// Measures the piece that starts at p, of which n bytes are at hand.
Medida medir(const char* p, size_t n);

// How far a walk over whole lines went.
struct Recorrido
{
    int64_t registros; // the lines walked that have eight colons
    size_t parada;     // the start of the first line it left: at most n
};

// Walks the lines of [p, p + n), which starts a piece, as long as each ends
// in a line end within 128 bytes, holds no byte below the line end's ('\n':
// no NUL, no tab), and the 128 bytes from its start are at hand. The lines
// it leaves are for medir() to judge, one piece at a time.
Recorrido recorrer(const char* p, size_t n);

} // namespace tesvilo::vectores

#endif // TESVILO_VECTORES_H
