/////////////////////////////////////////////////////////////////////////////
// Name:        nativo.cpp
// Purpose:     What the toolkit does not reach, done on the GTK widgets
//              beneath: a box's inner margin, a label's text in two lines,
//              what a screen reader reads and hears, and the windows' icon
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#include "nativo.h"

#include <wx/bitmap.h>
#include <wx/dir.h>
#include <wx/font.h>
#include <wx/fontutil.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

namespace tesvilo
{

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
bool juntas(PangoLayout* composicion)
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

} // anonymous namespace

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
        t.juntas = juntas(composicion);
    g_object_unref(composicion);
    return t;
}

void renglones(wxWindow* etiqueta, int interlinea, int lineas)
{
    GtkLabel* l = GTK_LABEL(etiqueta->GetHandle());
    const bool llano = interlinea <= 0 && lineas <= 0;
    // most values need nothing of this, and a label laid out anew costs time
    if ( llano && !gtk_label_get_attributes(l)
         && gtk_label_get_ellipsize(l) == PANGO_ELLIPSIZE_NONE )
        return;
    PangoAttrList* lista = espaciado(interlinea);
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

void ponerNombre(wxWindow* caja, const wxString& nombre)
{
    atk_object_set_name(gtk_widget_get_accessible(GTK_WIDGET(caja->GetHandle())),
                        nombre.utf8_str());
}

namespace
{

// A message for a screen reader: an accessible object of the notification
// role, whose name is the message, and which is always shown, as a reader
// expects of what it reads out. ATK 2.46 has no announcement of its own; a
// notification shown is what a reader speaks from any program (the desktop's
// notifications reach it so).
AtkStateSet* avisoEstados(AtkObject*)
{
    AtkStateSet* estados = atk_state_set_new();
    atk_state_set_add_state(estados, ATK_STATE_VISIBLE);
    atk_state_set_add_state(estados, ATK_STATE_SHOWING);
    return estados;
}

void claseAviso(gpointer clase, gpointer)
{
    ATK_OBJECT_CLASS(clase)->ref_state_set = avisoEstados;
}

void nuevoAviso(GTypeInstance* aviso, gpointer)
{
    atk_object_set_role(ATK_OBJECT(aviso), ATK_ROLE_NOTIFICATION);
}

// The notification's type: an accessible object of that role and those states.
GType tipoAviso()
{
    static const GType tipo =
        g_type_register_static_simple(ATK_TYPE_OBJECT, "TesviloAviso", sizeof(AtkObjectClass),
                                      claseAviso, sizeof(AtkObject), nuevoAviso,
                                      static_cast<GTypeFlags>(0));
    return tipo;
}

} // anonymous namespace

void anunciar(wxWindow* ventana, const wxString& mensaje)
{
    GObject* w = G_OBJECT(ventana->GetHandle());
    // one notification a window, which lives as long as it
    auto* aviso = static_cast<AtkObject*>(g_object_get_data(w, "tesvilo-aviso"));
    if ( !aviso )
    {
        aviso = ATK_OBJECT(g_object_new(tipoAviso(), nullptr));
        atk_object_set_parent(aviso, gtk_widget_get_accessible(GTK_WIDGET(w)));
        g_object_set_data_full(w, "tesvilo-aviso", aviso, g_object_unref);
    }
    atk_object_set_name(aviso, mensaje.utf8_str());
    // shown anew with each message, as a notification that comes up
    atk_object_notify_state_change(aviso, ATK_STATE_SHOWING, TRUE);
}

void iconos(const char* nombre, const wxString& carpeta)
{
    wxArrayString ficheros;
    if ( wxDir::Exists(carpeta) )
        wxDir::GetAllFiles(carpeta, &ficheros, "*.png", wxDIR_FILES);
    std::vector<wxBitmap> imagenes;
    for ( const wxString& f : ficheros )
    {
        // the toolkit's own PNG decoder, as for the logo, and no other
        wxImage imagen;
        if ( imagen.LoadFile(f, wxBITMAP_TYPE_PNG) )
            imagenes.emplace_back(imagen);
    }
    // the pictures beside the program before the theme's: a build shows its
    // own, though an installed copy's icon be in the theme
    if ( imagenes.empty() )
    {
        if ( gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), nombre) )
            gtk_window_set_default_icon_name(nombre);
        return;
    }
    // smallest first: the window system takes as many as its requests hold
    std::sort(imagenes.begin(), imagenes.end(),
              [](const wxBitmap& a, const wxBitmap& b) { return a.GetWidth() < b.GetWidth(); });
    GList* lista = nullptr;
    for ( const wxBitmap& b : imagenes )
        lista = g_list_append(lista, b.GetPixbuf());
    // GTK keeps its own references to the pictures
    gtk_window_set_default_icon_list(lista);
    g_list_free(lista);
}

} // namespace tesvilo
