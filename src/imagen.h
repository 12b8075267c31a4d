/////////////////////////////////////////////////////////////////////////////
// Name:        imagen.h
// Purpose:     Pictures: the logo, a file of the folder the program starts
//              in, read with care and decoded as PNG alone, within a bound;
//              and the windows' icon
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#ifndef TESVILO_IMAGEN_H
#define TESVILO_IMAGEN_H

#include <wx/bitmap.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class wxWindow;

namespace tesvilo
{

// The largest logo decoded, each way: its image and bitmap take some 8 bytes
// a pixel, 8 MiB at this size, where a header's claim of 26,000 x 26,000
// would take gigabytes. The shipped logo is 96 x 60.
constexpr uint32_t LADO_MAXIMO = 1024;

// The largest picture of the windows' icon, each way: what a window manager
// draws of it, in a title bar, a task list or a window switcher. The larger
// sizes of the icon are the launchers', which take them from the icon theme
// through the menu entry: given to the window too, the sizes of 128 and 256
// would cost every start some 320 KiB to decode, send and keep.
constexpr uint32_t LADO_ICONO = 64;

// The most bytes read of a logo: more than any PNG of the largest size holds
// but for chunks a logo has no need of.
constexpr size_t BYTES_MAXIMOS = size_t(16) << 20;

// The logo at ruta, or an empty bitmap. A named pipe, a device or a socket is
// never opened, nor told of. Only a PNG is decoded whose header gives a size
// of at most LADO_MAXIMO each way, whose chunks lie within the file and whose
// image data inflates to no more than its pixels need; any other file is
// refused, and the refusal told through the toolkit's log naming why; a file
// that cannot be opened, read or decoded is told as the toolkit itself tells
// it.
wxBitmap cargarLogo(const char* ruta);

// A picture drawn at another size, smoothly; the picture itself at its own
// size.
wxBitmap ampliar(const wxBitmap& imagen, const wxSize& medidas);

// Gives every window of the program, those shown already and those to come,
// its icon: the PNG pictures of the icon in carpeta of at most LADO_ICONO
// pixels each way, regular files alone, read and decoded as the logo is
// (what is refused is left out, and not told); or, when it has none, the
// icon theme's icon of that name.
void cargarIconos(const char* nombre, const wxString& carpeta);

// Gives the installed program's windows its icon. Under the desktop's
// default icon theme, which holds no icon of other programs and so leads to
// the sizes the program installed in the theme's base, the PNG pictures
// tema/NxN/apps/nombre.png for each side N of lados up to LADO_ICONO, read
// as the logo is, with no look-up through every folder of the theme; under
// any other theme, which may hold an icon of its own for the program, that
// theme's icon of that name.
void cargarIconosInstalados(const char* nombre, const wxString& tema,
                            const std::vector<int>& lados);

// Runs accion once, on the window's own thread, after ventana is first drawn,
// when what it drew has gone to the screen: for what its first picture does
// not show, as the windows' icon, which the window manager takes whenever it
// comes.
void trasDibujarse(wxWindow* ventana, void (*accion)());

} // namespace tesvilo

#endif // TESVILO_IMAGEN_H
