/////////////////////////////////////////////////////////////////////////////
// Name:        nativo.h
// Purpose:     What the toolkit does not reach, done on the GTK widgets
//              beneath: a box's inner margin, and what a screen reader reads
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#ifndef TESVILO_NATIVO_H
#define TESVILO_NATIVO_H

class wxString;
class wxTextCtrl;
class wxWindow;

// Narrows a box's inner margin to one pixel on either side, so that its text
// may run from border to border, and centres a short text in it.
void estrecharMargen(wxTextCtrl* caja);

// The width a box leaves its text: its client width less its theme's padding
// and border.
int anchoTexto(wxTextCtrl* caja);

// Ties a caption to the control it names, for a screen reader, or to none
// (control null); the tie holds when the toolkit would move it.
void atar(wxWindow* etiqueta, wxWindow* control);

// Gives a box the name a screen reader reads for it.
void llamar(wxWindow* caja, const wxString& nombre);

#endif // TESVILO_NATIVO_H
