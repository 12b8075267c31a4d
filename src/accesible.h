/////////////////////////////////////////////////////////////////////////////
// Name:        accesible.h
// Purpose:     What a screen reader reads and hears, done on the GTK widgets
//              beneath, which the toolkit does not reach: captions tied to
//              their controls, names, and messages about what changed
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#ifndef TESVILO_ACCESIBLE_H
#define TESVILO_ACCESIBLE_H

class wxString;
class wxWindow;

namespace tesvilo
{

// Ties a caption to the control it names, for a screen reader, or to none
// (control null); the tie holds when the toolkit would move it.
void atarRotulo(wxWindow* etiqueta, wxWindow* control);

// Gives a control the name a screen reader reads for it.
void nombrarAccesible(wxWindow* ventana, const wxString& nombre);

// Tells a screen reader a message about what changed in a window, as a
// notification of that window that it reads out when it is shown.
void anunciar(wxWindow* ventana, const wxString& mensaje);

} // namespace tesvilo

#endif // TESVILO_ACCESIBLE_H
