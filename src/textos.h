/////////////////////////////////////////////////////////////////////////////
// Name:        textos.h
// Purpose:     Texts: a field's bytes as shown, the coordinate text, the
//              search key upper-cased, and what a screen reader is told
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#ifndef TESVILO_TEXTOS_H
#define TESVILO_TEXTOS_H

#include <wx/string.h>

namespace tesvilo
{

// The text of a field for display: UTF-8, with each byte that is not part of
// a valid sequence shown as U+FFFD.
wxString mostrable(const char* bytes);

// The coordinate text "lat,lon" of a latitude and a longitude field, with
// each ',' of either turned into '.'; sep joins the two.
wxString coordenadas(const char* lat, const char* lon, const wxString& sep);

// The search key as "Buscar" writes it back: upper case, Spanish letters too.
wxString mayusculas(const wxString& escrito);

// What a screen reader is told after "Buscar": the count, and the town found
// with its province ("7 encontrados. MADRID, Madrid"); poblacion null: none.
wxString avisoCuenta(long cuenta, const char* poblacion, const char* provincia);

// What it is told after "Siguiente": the town found with its province, or
// (poblacion null) that there are no more.
wxString avisoSiguiente(const char* poblacion, const char* provincia);

} // namespace tesvilo

#endif // TESVILO_TEXTOS_H
