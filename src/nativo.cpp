/////////////////////////////////////////////////////////////////////////////
// Name:        nativo.cpp
// Purpose:     What the toolkit does not reach, done on the GTK widgets
//              beneath: a box's inner margin, a label's text in two lines,
//              and what a screen reader reads
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#include "nativo.h"

#include <wx/font.h>
#include <wx/fontutil.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <vector>

void estrecharMargen(wxTextCtrl* caja)
{
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "entry { padding-left: 1px; padding-right: 1px; }", -1,
                                    nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(caja->GetHandle())),
                                   GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
}

int anchoTexto(wxTextCtrl* caja)
{
    GtkWidget* w = GTK_WIDGET(caja->GetHandle());
    GtkStyleContext* estilo = gtk_widget_get_style_context(w);
    GtkBorder relleno{}, borde{};
    gtk_style_context_get_padding(estilo, gtk_style_context_get_state(estilo), &relleno);
    gtk_style_context_get_border(estilo, gtk_style_context_get_state(estilo), &borde);
    return caja->GetClientSize().x - (relleno.left + relleno.right + borde.left + borde.right);
}

namespace
{

// Lines paso pixels apart, or null for the font's own spacing; the caller
// unrefs it.
PangoAttrList* espaciado(int paso)
{
    if ( paso <= 0 )
        return nullptr;
    PangoAttrList* lista = pango_attr_list_new();
    pango_attr_list_insert(lista, pango_attr_line_height_new_absolute(paso * PANGO_SCALE));
    return lista;
}

// Whether a glyph's ink comes within a pixel of that of one on the next line,
// where the two stand over each other or side by side: a tail over an
// accent. A pixel row of background between them keeps them apart to the eye.
bool juntas(PangoLayout* trazado)
{
    std::vector<std::vector<PangoRectangle>> lineas;
    const PangoLayoutLine* actual = nullptr;
    PangoLayoutIter* cursor = pango_layout_get_iter(trazado);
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

} // anonymous namespace

Trazado trazar(wxWindow* ventana, const wxString& texto, const wxFont& fuente, int ancho,
               int paso)
{
    PangoLayout* trazado =
        gtk_widget_create_pango_layout(GTK_WIDGET(ventana->GetHandle()), texto.utf8_str());
    pango_layout_set_font_description(trazado, fuente.GetNativeFontInfo()->description);
    pango_layout_set_width(trazado, ancho > 0 ? ancho * PANGO_SCALE : -1);
    pango_layout_set_wrap(trazado, PANGO_WRAP_WORD_CHAR);
    if ( PangoAttrList* lista = espaciado(paso) )
    {
        pango_layout_set_attributes(trazado, lista);
        pango_attr_list_unref(lista);
    }
    // whole pixels rounded up, as a label asks for its size
    PangoRectangle tinta{}, logico{};
    pango_layout_get_pixel_extents(trazado, &tinta, nullptr);
    pango_layout_get_extents(trazado, nullptr, &logico);
    Trazado t{ PANGO_PIXELS_CEIL(logico.width), PANGO_PIXELS_CEIL(logico.height),
               pango_layout_get_line_count(trazado), tinta.y, tinta.y + tinta.height, false };
    if ( t.lineas > 1 )
        t.juntas = juntas(trazado);
    g_object_unref(trazado);
    return t;
}

void renglones(wxWindow* etiqueta, int paso, int lineas)
{
    GtkLabel* l = GTK_LABEL(etiqueta->GetHandle());
    const bool llano = paso <= 0 && lineas <= 0;
    // most values need nothing of this, and a label laid out anew costs time
    if ( llano && !gtk_label_get_attributes(l)
         && gtk_label_get_ellipsize(l) == PANGO_ELLIPSIZE_NONE )
        return;
    PangoAttrList* lista = espaciado(paso);
    gtk_label_set_attributes(l, lista);
    if ( lista )
        pango_attr_list_unref(lista);
    // the toolkit breaks a label's lines already; a name with no space to
    // break at must break too
    gtk_label_set_line_wrap_mode(l, PANGO_WRAP_WORD_CHAR);
    gtk_label_set_lines(l, lineas > 0 ? lineas : -1);
    gtk_label_set_ellipsize(l, lineas > 0 ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
}

namespace
{

// The toolkit ties each label to the focusable control created after it (for
// its mnemonic, which these have none of), and a screen reader then reads the
// label as that control's name: "Mujeres" for the coordinate box. A caption
// is kept tied to its own control, and any other label to none.
void vigilar(GObject* etiqueta, GParamSpec*, gpointer control)
{
    GtkWidget* ahora = gtk_label_get_mnemonic_widget(GTK_LABEL(etiqueta));
    // null: a control going away with the window, which is no tie to undo
    if ( ahora && ahora != control )
        gtk_label_set_mnemonic_widget(GTK_LABEL(etiqueta), static_cast<GtkWidget*>(control));
}

} // anonymous namespace

void atar(wxWindow* etiqueta, wxWindow* control)
{
    GtkWidget* e = GTK_WIDGET(etiqueta->GetHandle());
    GtkWidget* c = control ? GTK_WIDGET(control->GetHandle()) : nullptr;
    gtk_label_set_mnemonic_widget(GTK_LABEL(e), c);
    g_signal_connect(e, "notify::mnemonic-widget", G_CALLBACK(vigilar), c);
}

void llamar(wxWindow* caja, const wxString& nombre)
{
    atk_object_set_name(gtk_widget_get_accessible(GTK_WIDGET(caja->GetHandle())),
                        nombre.utf8_str());
}
