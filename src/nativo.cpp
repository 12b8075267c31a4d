/////////////////////////////////////////////////////////////////////////////
// Name:        nativo.cpp
// Purpose:     What the toolkit does not reach, done on the GTK widgets
//              beneath: a box's inner margin, and what a screen reader reads
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#include "nativo.h"

#include <wx/textctrl.h>
#include <wx/window.h>

#include <gtk/gtk.h>

void estrecharMargen(wxTextCtrl* caja)
{
    gtk_entry_set_alignment(GTK_ENTRY(caja->GetHandle()), 0.5f);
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
