/////////////////////////////////////////////////////////////////////////////
// Name:        medidas.cpp
// Purpose:     Sizes: how far the layout grows with the desktop's text, and
//              the size and lines in which a text fits the room it has, as
//              GTK lays the text out and draws it
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#include "medidas.h"

#include <wx/fontutil.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <gtk/gtk.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tesvilo
{

// ----------------------------------------------------------------------------
// texts as GTK lays them out and a label draws them
// ----------------------------------------------------------------------------

namespace
{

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
// pixels apart (0: the font's own spacing), as a label drawn by
// disponerRenglones() shows it.
Trazado trazar(wxWindow* ventana, const wxString& texto, const wxFont& fuente, int ancho,
               int interlinea);

// Lines interlinea pixels apart, or null for the font's own spacing; the
// caller unrefs it.
PangoAttrList* espaciado(int interlinea)
{
    if ( interlinea <= 0 )
        return nullptr;
    PangoAttrList* lista = pango_attr_list_new();
    pango_attr_list_insert(lista, pango_attr_line_height_new_absolute(interlinea * PANGO_SCALE));
    return lista;
}

// Whether a glyph's ink comes within a pixel of that of one on the next line,
// where the two stand over each other or side by side: a tail over an
// accent. A pixel row of background between them keeps them apart to the eye.
bool seTocan(PangoLayout* composicion)
{
    std::vector<std::vector<PangoRectangle>> lineas;
    const PangoLayoutLine* actual = nullptr;
    PangoLayoutIter* cursor = pango_layout_get_iter(composicion);
    do
    {
        const PangoLayoutLine* esta = pango_layout_iter_get_line_readonly(cursor);
        if ( esta != actual )
        {
            actual = esta;
            lineas.emplace_back();
        }
        PangoRectangle suya{};
        pango_layout_iter_get_cluster_extents(cursor, &suya, nullptr);
        if ( suya.width > 0 && suya.height > 0 )
            lineas.back().push_back(suya);
    } while ( pango_layout_iter_next_cluster(cursor) );
    pango_layout_iter_free(cursor);
    // a above b; both drawn in whole pixel rows, whose ink covers every row
    // it reaches into
    const auto tocan = [](const PangoRectangle& a, const PangoRectangle& b) {
        return a.x - PANGO_SCALE < b.x + b.width && b.x - PANGO_SCALE < a.x + a.width
               && PANGO_PIXELS_FLOOR(b.y) - PANGO_PIXELS_CEIL(a.y + a.height) < 1;
    };
    for ( size_t i = 1; i < lineas.size(); ++i )
        for ( const PangoRectangle& a : lineas[i - 1] )
            for ( const PangoRectangle& b : lineas[i] )
                if ( tocan(a, b) )
                    return true;
    return false;
}

Trazado trazar(wxWindow* ventana, const wxString& texto, const wxFont& fuente, int ancho,
               int interlinea)
{
    PangoLayout* composicion =
        gtk_widget_create_pango_layout(GTK_WIDGET(ventana->GetHandle()), texto.utf8_str());
    pango_layout_set_font_description(composicion, fuente.GetNativeFontInfo()->description);
    pango_layout_set_width(composicion, ancho > 0 ? ancho * PANGO_SCALE : -1);
    pango_layout_set_wrap(composicion, PANGO_WRAP_WORD_CHAR);
    if ( PangoAttrList* lista = espaciado(interlinea) )
    {
        pango_layout_set_attributes(composicion, lista);
        pango_attr_list_unref(lista);
    }
    // whole pixels rounded up, as a label asks for its size
    PangoRectangle tinta{}, logico{};
    pango_layout_get_pixel_extents(composicion, &tinta, nullptr);
    pango_layout_get_extents(composicion, nullptr, &logico);
    Trazado t{ PANGO_PIXELS_CEIL(logico.width),
               PANGO_PIXELS_CEIL(logico.height),
               pango_layout_get_line_count(composicion),
               tinta.y,
               tinta.y + tinta.height,
               false };
    if ( t.lineas > 1 )
        t.juntas = seTocan(composicion);
    g_object_unref(composicion);
    return t;
}

// A label's rule that lowers its text, once it has had one, and how far
// it lowers it now.
const char REGLA_BAJADA[] = "tesvilo-regla-bajada";
const char BAJADA[] = "tesvilo-bajada";

// How a label draws its text: lines interlinea pixels apart (0: the font's
// own spacing) and broken to the label's width; with lineas above 0, at most
// that many lines, the last one ending in an ellipsis when the text runs on;
// bajada pixels below the label's top.
void disponerRenglones(wxStaticText* etiqueta, int interlinea, int lineas, int bajada)
{
    GtkLabel* l = GTK_LABEL(etiqueta->GetHandle());
    const bool llano = interlinea <= 0 && lineas <= 0 && bajada <= 0;
    const int antes = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(l), BAJADA));
    // Most values need nothing of this, and a label laid out anew costs time.
    // A value on one line breaks nowhere: a label that may break measures its
    // text again, and more than once, each time the window's size is asked
    // of every control, as it is whenever any text changes.
    if ( llano && !gtk_label_get_attributes(l) && gtk_label_get_ellipsize(l) == PANGO_ELLIPSIZE_NONE
         && antes == 0 )
    {
        gtk_label_set_line_wrap(l, FALSE);
        return;
    }
    // the text lowered by a padding above it, the label's own rule
    if ( bajada != antes )
    {
        auto* regla = static_cast<GtkCssProvider*>(g_object_get_data(G_OBJECT(l), REGLA_BAJADA));
        if ( !regla )
        {
            regla = gtk_css_provider_new();
            gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(l)),
                                           GTK_STYLE_PROVIDER(regla),
                                           GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
            g_object_set_data_full(G_OBJECT(l), REGLA_BAJADA, regla, g_object_unref);
        }
        const std::string css = "label { padding-top: " + std::to_string(bajada) + "px; }";
        gtk_css_provider_load_from_data(regla, css.c_str(), -1, nullptr);
        g_object_set_data(G_OBJECT(l), BAJADA, GINT_TO_POINTER(bajada));
    }
    PangoAttrList* lista = espaciado(interlinea);
    gtk_label_set_attributes(l, lista);
    if ( lista )
        pango_attr_list_unref(lista);
    // a name with no space to break at must break too
    gtk_label_set_line_wrap(l, !llano);
    gtk_label_set_line_wrap_mode(l, PANGO_WRAP_WORD_CHAR);
    gtk_label_set_lines(l, lineas > 0 ? lineas : -1);
    gtk_label_set_ellipsize(l, lineas > 0 ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
}

// The style class that narrows a box's padding to a pixel on either side.
const char ESTRECHA[] = "tesvilo-estrecha";

// What a box keeps of its width from its text: its border and its padding,
// the theme's own or, narrowed, a pixel a side.
int margen(wxTextCtrl* caja, bool estrecha)
{
    GtkStyleContext* estilo = gtk_widget_get_style_context(GTK_WIDGET(caja->GetHandle()));
    // a box not narrowed has the theme's padding already; a style saved and
    // changed is matched against the theme anew, at each value shown
    const bool estrechada = gtk_style_context_has_class(estilo, ESTRECHA);
    if ( estrechada )
    {
        gtk_style_context_save(estilo);
        gtk_style_context_remove_class(estilo, ESTRECHA);
    }
    GtkBorder relleno{}, borde{};
    gtk_style_context_get_padding(estilo, gtk_style_context_get_state(estilo), &relleno);
    gtk_style_context_get_border(estilo, gtk_style_context_get_state(estilo), &borde);
    if ( estrechada )
        gtk_style_context_restore(estilo);
    const int fuera = caja->GetSize().x - caja->GetClientSize().x;
    return fuera + borde.left + borde.right + (estrecha ? 2 : relleno.left + relleno.right);
}

// Narrows a box's padding to a pixel on either side, or gives it back the
// theme's own.
void estrechar(wxTextCtrl* caja, bool estrecha)
{
    GtkWidget* w = GTK_WIDGET(caja->GetHandle());
    GtkStyleContext* estilo = gtk_widget_get_style_context(w);
    if ( estrecha == bool(gtk_style_context_has_class(estilo, ESTRECHA)) )
        return;
    // the class's rule, given to the box the first time it is narrowed
    if ( estrecha && !g_object_get_data(G_OBJECT(w), ESTRECHA) )
    {
        GtkCssProvider* css = gtk_css_provider_new();
        const std::string regla =
            std::string("entry.") + ESTRECHA + " { padding-left: 1px; padding-right: 1px; }";
        gtk_css_provider_load_from_data(css, regla.c_str(), -1, nullptr);
        gtk_style_context_add_provider(estilo, GTK_STYLE_PROVIDER(css),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        g_object_unref(css);
        g_object_set_data(G_OBJECT(w), ESTRECHA, w);
    }
    if ( estrecha )
        gtk_style_context_add_class(estilo, ESTRECHA);
    else
        gtk_style_context_remove_class(estilo, ESTRECHA);
}

} // anonymous namespace

// ----------------------------------------------------------------------------
// the scale and the fitting
// ----------------------------------------------------------------------------

Escala::Escala(wxWindow* ventana, const wxFont& normal, const std::vector<Leyenda>& leyendas)
    : m_aumento(std::max(1.0, normal.GetFractionalPointSize() / PUNTOS_DISENO))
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
        m_medidas.emplace_back(t.ancho, t.alto);
    }
}

void Escala::tomarFuenteCaja(wxTextCtrl* caja)
{
    // The font of the box's style in its normal state, made into a font as
    // the toolkit makes one of a style's (whole points and all), but for the
    // family: a font of a named face has no use for it, and the toolkit
    // finds it by listing every family the machine has, twice over when
    // asked for the box's colours and font.
    GtkStyleContext* estilo = gtk_widget_get_style_context(GTK_WIDGET(caja->GetHandle()));
    wxNativeFontInfo tema;
    gtk_style_context_get(estilo, GTK_STATE_FLAG_NORMAL, GTK_STYLE_PROPERTY_FONT, &tema.description,
                          nullptr);
    m_fuenteCaja = wxFont(tema.GetPointSize(), wxFONTFAMILY_DEFAULT, tema.GetStyle(),
                          tema.GetWeight(), false, tema.GetFaceName(), tema.GetEncoding());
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
    // its far edges where the controls beside and below it stand, each
    // rounded as they are
    const int x = pixeles(hueco.x);
    const int y = pixeles(hueco.y);
    return Hueco{ x, y, pixeles(hueco.x + hueco.ancho) - x, pixeles(hueco.y + hueco.alto) - y };
}

wxFont Escala::fuente(int puntos, wxFontWeight peso) const
{
    wxFont f(puntos, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, peso, false, "Sans",
             wxFONTENCODING_DEFAULT);
    if ( m_aumento != 1 )
        f.SetFractionalPointSize(puntos * m_aumento);
    return f;
}

void prepararFuentes()
{
    // the main thread's own map, the one GTK's texts use: it lives as long
    // as the process
    (void)pango_cairo_font_map_get_default();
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

// Gives a label its font, its text, lowered by bajada pixels within it, and
// its place and size. The size is
// given, not left to the toolkit, which takes it from the font the label had
// before until the label is next drawn.
void colocar(wxStaticText* etiqueta, const wxString& valor, const wxFont& fuente, int interlinea,
             int lineas, int bajada, const wxRect& donde)
{
    disponerRenglones(etiqueta, interlinea, lineas, bajada);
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

void ponerFuente(wxStaticText* etiqueta, const wxFont& fuente)
{
    // The control's own setting of a font: a label's would first ask the
    // theme twice for the font it has (to compare their underlines, which
    // the layout's faces have none of), and then measure its text, whose
    // size its caller sets.
    etiqueta->wxControl::SetFont(fuente);
}

wxSize medir(wxWindow* ventana, const wxString& texto, const wxFont& fuente)
{
    const Trazado t = trazar(ventana, texto, fuente, -1, 0);
    return wxSize(t.ancho, t.alto);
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
            colocar(etiqueta, valor, fuente, 0, 0, 0,
                    wxRect(hueco.x, hueco.y, una.ancho, una.alto));
            return;
        }
    }

    // Two lines of the smallest size, their ink within the row, a pixel row
    // of background between one line's glyphs and those of the other where
    // they meet, and lowered within the label, which stays where it stands,
    // if an accent rises above its top. Their spacing: the one at which the
    // two lines' boxes fill the row (or the font's own, if less), else the
    // nearest below it down to four fifths of the font's own, else the
    // nearest above it up to the font's own.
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
        const int bajada = -std::min(t.arriba, 0);
        colocar(etiqueta, valor, fuente, interlinea, 0, bajada,
                wxRect(hueco.x, hueco.y, holgado, t.alto + bajada));
        return;
    }

    colocar(etiqueta, valor, fuente, 0, 1, 0, wxRect(hueco.x, hueco.y, hueco.ancho, renglon));
    etiqueta->SetToolTip(valor);
}

Cabida cabida(wxTextCtrl* caja, const wxFont& propia, double menor, double paso, int ancho)
{
    const wxString valor = caja->GetValue();
    wxFont fuente = propia;
    int necesita = 0;
    for ( const bool estrecha : { false, true } )
    {
        const int fuera = margen(caja, estrecha);
        for ( const double puntos : tamanos(propia.GetFractionalPointSize(), menor, paso) )
        {
            fuente.SetFractionalPointSize(puntos);
            necesita = trazar(caja, valor, fuente, -1, 0).ancho + fuera;
            if ( necesita <= ancho )
                return { fuente, estrecha, ancho };
        }
    }
    return { fuente, true, necesita };
}

void ajustarCaja(wxTextCtrl* caja, const Cabida& cabida)
{
    cambiarFuente(caja, cabida.fuente);
    estrechar(caja, cabida.estrecha);
}

} // namespace tesvilo
