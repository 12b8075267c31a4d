/////////////////////////////////////////////////////////////////////////////
// Name:        medidas.h
// Purpose:     Sizes: how far the layout grows with the desktop's text, and
//              the size and lines in which a text fits the room it has, as
//              GTK lays the text out and draws it
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#ifndef TESVILO_MEDIDAS_H
#define TESVILO_MEDIDAS_H

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class wxStaticText;
class wxTextCtrl;
class wxWindow;

namespace tesvilo
{

// The default GUI font that the layout was made for, Sans 10 (DejaVu Sans)
// at 96 dpi: its points and the height of a line of it.
constexpr double PUNTOS_DISENO = 10;
constexpr int ALTO_DISENO = 17;

// The points of the window's smallest texts, at the layout's own size: no
// value is drawn smaller.
constexpr double PUNTOS_MINIMOS = 8;

// A fixed text of the layout, in the face the layout gives it (puntos 0: the
// desktop's own font), and the room the layout gives it at its own size: the
// width up to the control beside it, and the height down to the control below.
struct Leyenda
{
    wxString texto;
    int puntos;
    wxFontWeight peso;
    int ancho, alto;
};

// The room of a value label: where it stands, the width up to the control
// beside it or the window's edge, and the height down to the row below.
struct Hueco
{
    int x, y, ancho, alto;
};

// How far the window grows with the desktop's text, as a window's FromDIP()
// grows a length with the screen: every length of the layout by one factor,
// the layout's own font sizes by another, both 1 at the size it was made for.
// It keeps the theme's font of the boxes too, which their texts shrink from,
// once the boxes are built.
class Escala
{
public:
    // The font sizes grow as far as the desktop's font (normal) is larger
    // than PUNTOS_DISENO; the lengths as far as its line, or that of the
    // layout's own face at PUNTOS_DISENO, is taller than ALTO_DISENO, or any
    // of the fixed texts, measured in ventana, is wider than its room or
    // reaches lower. Neither shrinks.
    Escala(wxWindow* ventana, const wxFont& normal, const std::vector<Leyenda>& leyendas);

    // Keeps the theme's font of the boxes, as a box of the window, before it
    // has a font of its own, tells it: the toolkit's own answer for the kind
    // builds a box and a window of their own to ask. The font is the one the
    // toolkit would make of it.
    void tomarFuenteCaja(wxTextCtrl* caja);

    // The size of the label of the i-th fixed text, as measured here, in
    // the face it gets.
    const wxSize& medida(size_t i) const { return m_medidas[i]; }

    // A length of the layout in the window's pixels; -1, the toolkit's own,
    // stays.
    int pixeles(int medida) const;
    wxPoint pixeles(const wxPoint& lugar) const;
    wxSize pixeles(const wxSize& medidas) const;
    Hueco pixeles(const Hueco& hueco) const;

    // The layout's own face of puntos points, grown with the desktop's font.
    wxFont fuente(int puntos, wxFontWeight peso) const;
    // How far the layout's font sizes grow: also the step, one point of the
    // layout's, between the sizes a text is tried in.
    double aumento() const { return m_aumento; }
    // The points of the smallest texts.
    double menor() const { return PUNTOS_MINIMOS * m_aumento; }
    // The theme's font of the boxes.
    const wxFont& fuenteCaja() const { return m_fuenteCaja; }

private:
    double m_aumento;
    double m_factor;
    wxFont m_fuenteCaja;
    std::vector<wxSize> m_medidas;
};

// Makes the font map through which GTK lays out every text, before the
// toolkit starts. Pango then reads the machine's font configuration in a
// thread of its own, which the first text measured waits for: made first,
// it is read while the toolkit loads its theme and builds the window.
void prepararFuentes();

// The sizes to try for a text, largest first: from mayor down to menor in
// steps of paso (above 0), menor last; mayor alone when it is not above menor.
std::vector<double> tamanos(double mayor, double menor, double paso);

// Gives a control a font, unless it has one of that size already: the fonts
// a control takes here differ in size alone, and the toolkit's own
// comparison of two fonts measures a text on the screen to tell.
void cambiarFuente(wxWindow* control, const wxFont& fuente);

// Gives a label a font, and leaves its size as it is.
void ponerFuente(wxStaticText* etiqueta, const wxFont& fuente);

// The size a label takes for a text on one line in a font, laid out in the
// font settings of ventana, a window of the label's screen.
wxSize medir(wxWindow* ventana, const wxString& texto, const wxFont& fuente);

// Shows valor in a label, whole where it can be: in its own face when it fits
// on one line; else in the largest smaller size of that face, in steps of
// paso down to menor, in which it does; else in two lines of size menor,
// within the room's height and with no line's ink in the other's. What even
// that cannot hold is shown on one line, cut with an ellipsis, and whole in
// the label's tooltip. The label's text, which a screen reader reads, is
// always the whole value.
void encajar(wxStaticText* etiqueta, const wxString& valor, const wxFont& propia, double menor,
             double paso, const Hueco& hueco);

// The font in which a box shows its text, whether its padding is narrowed to
// a pixel on either side, and the width of box this takes.
struct Cabida
{
    wxFont fuente;
    bool estrecha;
    int ancho;
};

// The largest size of propia, in steps of paso down to menor, in which the
// box's text fits a box ancho pixels wide within the theme's padding; when
// none does, the largest in which it fits within the narrowed padding; when
// none does either, size menor, narrowed, and the width of box it needs.
Cabida cabida(wxTextCtrl* caja, const wxFont& propia, double menor, double paso, int ancho);

// Gives a box the font and the padding that cabida() found for it.
void ajustarCaja(wxTextCtrl* caja, const Cabida& cabida);

} // namespace tesvilo

#endif // TESVILO_MEDIDAS_H
