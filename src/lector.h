/////////////////////////////////////////////////////////////////////////////
// Name:        lector.h
// Purpose:     The scan of the record file: counting the records whose town
//              holds a key, and reading on to the next one
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#ifndef TESVILO_LECTOR_H
#define TESVILO_LECTOR_H

#include <cstdint>
#include <cstdio>
#include <string>

// Both read the file in blocks (a count in large ones from the start, a step
// in small ones at first) and find in them the same pieces that successive
// fgets() calls with a limit of TROZO + 1 would return, and judge each as a
// record whose town field (field 2) holds the key as a substring. A read
// error ends a scan as the end of the file does, and says so.
namespace tesvilo::lector
{

// What a count found.
struct Cuenta
{
    int64_t registros; // the matching records read
    bool error;        // a read failed before the end: the count is not the file's
};

// Counts the matching records from f's position to its end, where f is left.
Cuenta contar(FILE* f, const char* clave);

// Where a step stopped.
enum class Parada
{
    registro,   // at a matching record
    finFichero, // at the end of the file
    error,      // at a read error
};

struct Avance
{
    Parada parada;
    std::string pieza; // at a record, its piece: at most TROZO bytes
};

// Reads forward from f's position to the next matching record. At a record,
// f stands just after it, where fgets() would have left it; at the end, at
// the end of the file. After a read error f stands, with its error
// forgotten, where the pieces not yet judged start, so that the next step
// takes up there.
Avance avanzar(FILE* f, const char* clave);

} // namespace tesvilo::lector

#endif // TESVILO_LECTOR_H
