/////////////////////////////////////////////////////////////////////////////
// Name:        medidas.h
// Purpose:     Sizes: how far the layout grows with the desktop's text, and
//              the size and lines in which a text fits the room it has
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#ifndef TESVILO_MEDIDAS_H
#define TESVILO_MEDIDAS_H

#include <wx/font.h>
#include <wx/string.h>

#include <vector>

class wxStaticText;
class wxTextCtrl;
class wxWindow;

// The height of a line of the default GUI font that the layout was made for:
// Sans 10 (DejaVu Sans) at 96 dpi.
constexpr int ALTO_DISENO = 17;

// The points of the window's smallest texts, at the layout's own size: no
// value is drawn smaller.
constexpr double PUNTOS_MINIMOS = 8;

// A fixed text of the layout, in its face, and the room the layout gives it
// at its own size: the width up to the control beside it, and the height
// down to the control below.
struct Leyenda
{
    wxString texto;
    wxFont fuente;
    int sitio, alto;
};

// How much larger than the layout's own its fonts are to be: the default GUI
// font's points against the 10 that the layout was made for; never below 1.
double aumento(const wxFont& normal);

// The one factor by which every position and size of the layout grows: as
// much as the default GUI font's line is taller than the layout's, or any of
// the fixed texts measured in ventana is wider than its room or reaches
// lower; never below 1.
double escala(wxWindow* ventana, const wxFont& normal, const std::vector<Leyenda>& leyendas);

// A length of the layout grown by factor; -1, the toolkit's own, stays.
int escalar(int medida, double factor);

// The sizes to try for a text, largest first: from mayor down to menor in
// steps of paso (above 0), menor last; mayor alone when it is not above menor.
std::vector<double> tamanos(double mayor, double menor, double paso);

// The room of a value label: where it stands, the width up to the control
// beside it or the window's edge, and the height down to the row below.
struct Hueco
{
    int x, y, ancho, alto;
};

// Gives a control a font, unless it has one of that size already: the fonts
// a control takes here differ in size alone, and the toolkit's own
// comparison of two fonts measures a text on the screen to tell.
void cambiarFuente(wxWindow* control, const wxFont& fuente);

// Gives a label its font, and a size that holds its text in that font and is
// no smaller than pedido (-1: no size asked for).
void vestir(wxStaticText* etiqueta, const wxFont& fuente, const wxSize& pedido);

// Shows valor in a label, whole where it can be: in its own face when it fits
// on one line; else in the largest smaller size of that face, in steps of
// paso down to menor, in which it does; else in two lines of size menor,
// within the room's height and with no line's ink in the other's. What even
// that cannot hold is shown on one line, cut with an ellipsis, and whole in
// the label's tooltip. The label's text, which a screen reader reads, is
// always the whole value.
void encajar(wxStaticText* etiqueta, const wxString& valor, const wxFont& propia, double menor,
             double paso, const Hueco& hueco);

// The font in which a box shows its text, and the width of box this takes.
struct Cabida
{
    wxFont fuente;
    int ancho;
};

// The largest size of propia, in steps of paso down to menor, in which the
// box's text fits a box ancho pixels wide; when none does, size menor and
// the width of box that it needs.
Cabida cabida(wxTextCtrl* caja, const wxFont& propia, double menor, double paso, int ancho);

#endif // TESVILO_MEDIDAS_H
