/////////////////////////////////////////////////////////////////////////////
// Name:        nativo.h
// Purpose:     What the toolkit does not reach, done on the GTK widgets
//              beneath: a box's inner margin, a label's text in two lines,
//              what a screen reader reads and hears, and the windows' icon
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#ifndef TESVILO_NATIVO_H
#define TESVILO_NATIVO_H

class wxFont;
class wxString;
class wxTextCtrl;
class wxWindow;

namespace tesvilo
{

// Narrows a box's inner margin to one pixel on either side, so that its text
// may run from border to border.
void estrecharMargen(wxTextCtrl* caja);

// The width a box leaves its text: its client width less its theme's padding
// and border.
int anchoTexto(wxTextCtrl* caja);

// A text as GTK lays it out in a window's font settings: the size a label
// takes for it, in pixels, its number of lines, where its ink reaches from
// the top of that size, and whether the ink of one line comes within a pixel
// of that of the next, where their glyphs meet.
struct Trazado
{
    int ancho, alto, lineas;
    int arriba, abajo;
    bool juntas;
};

// Lays out a text in a font, broken into lines no wider than ancho (between
// words, or inside a word too long for a line; -1: not broken), interlinea
// pixels apart (0: the font's own spacing), as a label drawn by renglones()
// shows it.
Trazado trazar(wxWindow* ventana, const wxString& texto, const wxFont& fuente, int ancho,
               int interlinea);

// How a label draws its text: lines interlinea pixels apart (0: the font's
// own spacing) and broken to the label's width; with lineas above 0, at most
// that many lines, the last one ending in an ellipsis when the text runs on.
void renglones(wxWindow* etiqueta, int interlinea, int lineas);

// Ties a caption to the control it names, for a screen reader, or to none
// (control null); the tie holds when the toolkit would move it.
void atar(wxWindow* etiqueta, wxWindow* control);

// Gives a box the name a screen reader reads for it.
void ponerNombre(wxWindow* caja, const wxString& nombre);

// Tells a screen reader a message about what changed in a window, as a
// notification of that window that it reads out when it is shown.
void anunciar(wxWindow* ventana, const wxString& mensaje);

// Gives every window of the program its icon: the PNG pictures of the icon
// in carpeta, or, when it has none, the icon theme's icon of that name.
void iconos(const char* nombre, const wxString& carpeta);

} // namespace tesvilo

#endif // TESVILO_NATIVO_H
