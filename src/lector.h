/////////////////////////////////////////////////////////////////////////////
// Name:        lector.h
// Purpose:     The scan of the record file: counting the records whose town
//              holds a key, and reading on to the next one
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#ifndef TESVILO_LECTOR_H
#define TESVILO_LECTOR_H

#include "registros.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Both read the file in large blocks and find in them the same pieces that
// successive fgets() calls with a limit of TROZO + 1 would return, and judge
// each as a record whose town field (field 2) holds the key as a substring.

// Counts the matching records from f's position to its end; f is left at
// its end.
int64_t contar(FILE* f, const char* clave);

// Reads forward from f's position to the next matching record. On a match
// its piece (at most TROZO bytes) is in *trozo, and f stands just after it,
// where fgets() would have left it; at the end of the file it returns false
// and *trozo is left as it was.
bool avanzar(FILE* f, const char* clave, std::string* trozo);

#endif // TESVILO_LECTOR_H
