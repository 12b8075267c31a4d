/////////////////////////////////////////////////////////////////////////////
// Name:        vectores.h
// Purpose:     The scan's vector code: the places of a key, of a line's
//              colons, and a walk over whole lines, 64 bytes at a time
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#ifndef TESVILO_VECTORES_H
#define TESVILO_VECTORES_H

#include <cstddef>
#include <cstdint>

// Each function is compiled for every instruction set that Highway can aim
// at here, and runs the best one the processor has.

// The first place in [p, p + n) where the key of largo > 0 bytes occurs, or n.
size_t buscarClave(const char* p, size_t n, const char* clave, size_t largo);

// The places of the first colons (up to eight) of [s, s + n) before its first
// NUL byte, in donde; returns how many there are.
int separadores(const char* s, size_t n, uint32_t donde[8]);

// Walks the lines of [p, p + n), which starts a piece, as long as each is a
// whole piece (a line end within TROZO bytes, no NUL byte) and there are 64
// bytes left to look at, adding to *registros those with eight colons.
// Returns where it stopped: the start of the first line it leaves to the
// caller. With primero, it stops at the first record instead, and *fin is
// then its end (else 0).
size_t recorrer(const char* p, size_t n, bool primero, int64_t* registros, size_t* fin);

#endif // TESVILO_VECTORES_H
