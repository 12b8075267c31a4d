/////////////////////////////////////////////////////////////////////////////
// Name:        colores.h
// Purpose:     Colours: the frame's yellow, and texts kept readable on it
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#ifndef TESVILO_COLORES_H
#define TESVILO_COLORES_H

#include <wx/colour.h>

class wxWindow;

namespace tesvilo
{

// The colour of the frame.
extern const wxColour FONDO;

// The least contrast of a text with what it is drawn on, as WCAG asks.
constexpr double CONTRASTE_MINIMO = 4.5;

// The ratio of contrast (1 to 21, as WCAG reckons it) between two colours;
// a translucent one counts as blended with the frame.
double contraste(const wxColour& a, const wxColour& b);

// Gives each label of the window whose colour would be too pale on the
// frame's yellow (a dark theme's, say) a dark one instead.
void contrastar(wxWindow* ventana);

} // namespace tesvilo

#endif // TESVILO_COLORES_H
