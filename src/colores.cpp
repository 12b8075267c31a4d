/////////////////////////////////////////////////////////////////////////////
// Name:        colores.cpp
// Purpose:     Colours: the frame's yellow, and texts kept readable on it
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#include "colores.h"

#include <wx/stattext.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>

namespace tesvilo
{

const wxColour FONDO(255, 255, 176);

namespace
{

// the text colour of the toolkit's light theme, for a theme whose own would
// be too pale on the frame's yellow
const wxColour TINTA(46, 52, 54);

// Relative luminance, as WCAG 2 defines it, of a colour drawn on the frame.
double luminancia(const wxColour& c)
{
    const double a = c.Alpha() / 255.0;
    const auto canal = [a](unsigned char v, unsigned char bajo) {
        // a translucent text colour is seen blended with the frame
        const double s = (v * a + bajo * (1 - a)) / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(c.Red(), FONDO.Red()) + 0.7152 * canal(c.Green(), FONDO.Green())
           + 0.0722 * canal(c.Blue(), FONDO.Blue());
}

} // anonymous namespace

double contraste(const wxColour& a, const wxColour& b)
{
    const double la = luminancia(a);
    const double lb = luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void contrastar(wxWindow* ventana)
{
    // The theme's colour of a label, asked once: the toolkit answers each
    // label that has no colour of its own by reading the theme's style anew.
    const wxColour delTema = wxStaticText::GetClassDefaultAttributes().colFg;
    const bool legible = contraste(delTema, FONDO) >= CONTRASTE_MINIMO;
    for ( wxWindow* hijo : ventana->GetChildren() )
    {
        if ( !dynamic_cast<wxStaticText*>(hijo) )
            continue;
        if ( hijo->UseForegroundColour()
                 ? contraste(hijo->GetForegroundColour(), FONDO) < CONTRASTE_MINIMO
                 : !legible )
            hijo->SetForegroundColour(TINTA);
    }
}

} // namespace tesvilo
