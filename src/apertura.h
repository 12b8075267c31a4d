/////////////////////////////////////////////////////////////////////////////
// Name:        apertura.h
// Purpose:     Opening a file of the folder the program reads, with care:
//              whatever stands under its name, nothing is waited on
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#ifndef TESVILO_APERTURA_H
#define TESVILO_APERTURA_H

namespace tesvilo
{

// The kinds of file a reader takes.
enum class Admite
{
    regulares,    // a regular file (or a link to one) alone
    noEspeciales, // anything but a named pipe, a device or a socket
};

// How an open ended.
struct Apertura
{
    int fd;         // the descriptor, for reading; -1: not opened
    bool rechazada; // not opened, for the kind of file it is
};

// Opens the file at ruta for reading if it is of a kind that admite takes.
// A named pipe would block open() until a writer came, and a device may
// never end: a kind not taken is never opened, nor waited on. When open()
// itself fails, errno says why.
Apertura abrirSeguro(const char* ruta, Admite admite);

} // namespace tesvilo

#endif // TESVILO_APERTURA_H
