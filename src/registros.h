/////////////////////////////////////////////////////////////////////////////
// Name:        registros.h
// Purpose:     The record file: opening it, and splitting a line into the
//              nine fields of a record
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#ifndef TESVILO_REGISTROS_H
#define TESVILO_REGISTROS_H

#include <cstdint>
#include <cstdio>

namespace tesvilo
{

// A read takes at most this many bytes of a line; a longer line comes in
// pieces of this size, each judged on its own.
constexpr int TROZO = 199;

// Opens the record file at ruta for reading, or gives null when it is not a
// regular file (or a link to one) or cannot be opened; a pipe or a device is
// never waited on. The stream keeps no buffer, so that each
// read gets the file as it is then.
FILE* abrirRegistros(const char* ruta);

// Splits linea at its first eight colons, each turned into a NUL byte, and
// stores in partes[i] the offset of field i + 1. True when the line is a
// record: eight colons were found. The offsets of fewer are still stored.
bool partir(char* linea, int32_t partes[]);

// Field k (0..8) of a line that partir() found to be a record.
const char* campo(const char* linea, const int32_t partes[], int k);

} // namespace tesvilo

#endif // TESVILO_REGISTROS_H
