/////////////////////////////////////////////////////////////////////////////
// Name:        textos.cpp
// Purpose:     Texts: a field's bytes as shown, the coordinate text, the
//              search key upper-cased, and what a screen reader is told
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#include "textos.h"

#include <glib.h>

#include <algorithm>
#include <string>

namespace tesvilo
{

wxString mostrable(const char* bytes)
{
    // GLib turns each byte that is not part of a valid sequence into U+FFFD
    // (overlong forms, surrogates and code points past U+10FFFF included)
    gchar* valido = g_utf8_make_valid(bytes, -1);
    const wxString s = wxString::FromUTF8(valido);
    g_free(valido);
    return s;
}

namespace
{

// The decimal separator of the coordinate text is '.', whatever the file has.
std::string conPunto(const char* campo)
{
    std::string s(campo);
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

} // anonymous namespace

wxString coordenadas(const char* lat, const char* lon, const wxString& sep)
{
    return mostrable(conPunto(lat).c_str()) + sep + mostrable(conPunto(lon).c_str());
}

wxString mayusculas(const wxString& escrito)
{
    // wxString::Upper() knows only ASCII in the C locale the program runs
    // in; GLib upper-cases by Unicode's own table, ñ, á, ç ... too, and
    // keeps a letter whose capital would take two (ß)
    wxString out;
    out.reserve(escrito.length());
    for ( const wxUniChar c : escrito )
        out += wxUniChar(static_cast<wxUniChar::value_type>(
            g_unichar_toupper(static_cast<gunichar>(c.GetValue()))));
    return out;
}

wxString avisoCuenta(long cuenta, const char* poblacion, const char* provincia)
{
    // the count's digits as the count box shows them
    wxString aviso = wxString::Format(cuenta == 1 ? L"%ld encontrado" : L"%ld encontrados", cuenta);
    if ( poblacion )
        // a sentence of its own: a screen reader speaks a colon's name
        aviso += L". " + avisoSiguiente(poblacion, provincia);
    return aviso;
}

wxString avisoSiguiente(const char* poblacion, const char* provincia)
{
    if ( !poblacion )
        return L"No hay más poblaciones";
    return mostrable(poblacion) + L", " + mostrable(provincia);
}

} // namespace tesvilo
