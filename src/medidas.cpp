/////////////////////////////////////////////////////////////////////////////
// Name:        medidas.cpp
// Purpose:     Sizes: how far the layout grows with the desktop's text, and
//              the size and lines in which a text fits the room it has
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#include "medidas.h"

#include "nativo.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <algorithm>
#include <cmath>

namespace tesvilo
{

Escala::Escala(wxWindow* ventana, const wxFont& normal, const wxFont& fuenteCaja,
               const std::vector<Leyenda>& leyendas)
    : m_aumento(std::max(1.0, normal.GetFractionalPointSize() / PUNTOS_DISENO)),
      m_fuenteCaja(fuenteCaja)
{
    // The lines of the desktop's font, and of the layout's own face at the
    // size the layout was made for: a face for "Sans" with taller lines than
    // the one the layout was made in needs taller rows and boxes, whatever
    // the desktop's size.
    const wxFont propia(int(PUNTOS_DISENO), wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                        wxFONTWEIGHT_NORMAL, false, "Sans", wxFONTENCODING_DEFAULT);
    int ancho = 0, alto = 0, altoPropia = 0;
    ventana->GetTextExtent(L"Ag", &ancho, &alto, nullptr, nullptr, &normal);
    ventana->GetTextExtent(L"Ag", &ancho, &altoPropia, nullptr, nullptr, &propia);
    m_factor = std::max({ 1.0, double(alto) / ALTO_DISENO, double(altoPropia) / ALTO_DISENO });
    // a font's widths and depths grow unevenly with its size, as its glyphs
    // are fitted to whole pixels: each text is measured
    for ( const Leyenda& l : leyendas )
    {
        const Trazado t =
            trazar(ventana, l.texto, l.puntos ? fuente(l.puntos, l.peso) : normal, -1, 0);
        m_factor = std::max({ m_factor, double(t.ancho) / l.ancho, double(t.abajo) / l.alto });
    }
}

int Escala::pixeles(int medida) const
{
    return medida < 0 ? medida : int(std::lround(medida * m_factor));
}

wxPoint Escala::pixeles(const wxPoint& lugar) const
{
    return wxPoint(pixeles(lugar.x), pixeles(lugar.y));
}

wxSize Escala::pixeles(const wxSize& medidas) const
{
    return wxSize(pixeles(medidas.x), pixeles(medidas.y));
}

Hueco Escala::pixeles(const Hueco& hueco) const
{
    return Hueco{ pixeles(hueco.x), pixeles(hueco.y), pixeles(hueco.ancho), pixeles(hueco.alto) };
}

wxFont Escala::fuente(int puntos, wxFontWeight peso) const
{
    wxFont f(puntos, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, peso, false, "Sans",
             wxFONTENCODING_DEFAULT);
    if ( m_aumento != 1 )
        f.SetFractionalPointSize(puntos * m_aumento);
    return f;
}

std::vector<double> tamanos(double mayor, double menor, double paso)
{
    std::vector<double> t{ mayor };
    // the steps are counted, so that no sum of fractions misses menor
    const int pasos = int(std::ceil((mayor - menor) / paso - 1e-9));
    for ( int i = 1; i < pasos; ++i )
        t.push_back(mayor - i * paso);
    if ( pasos > 0 )
        t.push_back(menor);
    return t;
}

namespace
{

// Gives a label its font, its text and its place and size. The size is
// given, not left to the toolkit, which takes it from the font the label had
// before until the label is next drawn.
void poner(wxStaticText* etiqueta, const wxString& valor, const wxFont& fuente, int interlinea,
           int lineas, const wxRect& donde)
{
    renglones(etiqueta, interlinea, lineas);
    cambiarFuente(etiqueta, fuente);
    // SetLabelText, so that an '&' in the data is shown and not taken for a
    // mnemonic
    etiqueta->SetLabelText(valor);
    etiqueta->SetSize(donde);
    if ( lineas <= 0 && etiqueta->GetToolTip() )
        etiqueta->UnsetToolTip();
}

} // anonymous namespace

void cambiarFuente(wxWindow* control, const wxFont& fuente)
{
    if ( control->GetFont().GetFractionalPointSize() != fuente.GetFractionalPointSize() )
        control->SetFont(fuente);
}

void vestir(wxStaticText* etiqueta, const wxFont& fuente, const wxSize& pedido)
{
    etiqueta->SetFont(fuente);
    const Trazado t = trazar(etiqueta, etiqueta->GetLabelText(), fuente, -1, 0);
    etiqueta->SetSize(wxSize(std::max(pedido.x, t.ancho), std::max(pedido.y, t.alto)));
}

void encajar(wxStaticText* etiqueta, const wxString& valor, const wxFont& propia, double menor,
             double paso, const Hueco& hueco)
{
    wxFont fuente = propia;
    Trazado una{};
    for ( const double puntos : tamanos(propia.GetFractionalPointSize(), menor, paso) )
    {
        fuente.SetFractionalPointSize(puntos);
        una = trazar(etiqueta, valor, fuente, -1, 0);
        if ( una.ancho <= hueco.ancho )
        {
            poner(etiqueta, valor, fuente, 0, 0, wxRect(hueco.x, hueco.y, una.ancho, una.alto));
            return;
        }
    }

    // Two lines of the smallest size, their ink within the row, a pixel row
    // of background between one line's glyphs and those of the other where
    // they meet, and lowered if an accent rises above the label's top. Their
    // spacing: the one at which the two lines' boxes fill the row (or the
    // font's own, if less), else the nearest below it down to four fifths of
    // the font's own, else the nearest above it up to the font's own.
    const int renglon = una.alto / std::max(una.lineas, 1);
    const int mitad = std::min(renglon, hueco.alto / 2);
    std::vector<int> interlineas;
    for ( int p = mitad; p * 5 >= renglon * 4; --p )
        interlineas.push_back(p);
    for ( int p = mitad + 1; p <= renglon; ++p )
        interlineas.push_back(p);
    const auto caben = [&](int ancho, int interlinea) {
        const Trazado t = trazar(etiqueta, valor, fuente, ancho, interlinea);
        return t.lineas <= 2 && !t.juntas && t.abajo - std::min(t.arriba, 0) <= hueco.alto;
    };
    const auto cabe = std::find_if(interlineas.begin(), interlineas.end(),
                                   [&](int interlinea) { return caben(hueco.ancho, interlinea); });
    if ( cabe != interlineas.end() )
    {
        const int interlinea = *cabe;
        // the narrowest width that still holds it, so that the two lines are
        // about as long
        int estrecho = 0; // too narrow
        int holgado = hueco.ancho;
        while ( holgado - estrecho > 1 )
        {
            const int medio = (estrecho + holgado) / 2;
            if ( caben(medio, interlinea) )
                holgado = medio;
            else
                estrecho = medio;
        }
        const Trazado t = trazar(etiqueta, valor, fuente, holgado, interlinea);
        poner(etiqueta, valor, fuente, interlinea, 0,
              wxRect(hueco.x, hueco.y - std::min(t.arriba, 0), holgado, t.alto));
        return;
    }

    poner(etiqueta, valor, fuente, 0, 1, wxRect(hueco.x, hueco.y, hueco.ancho, renglon));
    etiqueta->SetToolTip(valor);
}

Cabida cabida(wxTextCtrl* caja, const wxFont& propia, double menor, double paso, int ancho)
{
    // the box's border and its theme's padding
    const int margen = caja->GetSize().x - anchoTexto(caja);
    const wxString texto = caja->GetValue();
    wxFont fuente = propia;
    int necesita = 0;
    for ( const double puntos : tamanos(propia.GetFractionalPointSize(), menor, paso) )
    {
        fuente.SetFractionalPointSize(puntos);
        necesita = trazar(caja, texto, fuente, -1, 0).ancho + margen;
        if ( necesita <= ancho )
            return { fuente, ancho };
    }
    return { fuente, necesita };
}

} // namespace tesvilo
