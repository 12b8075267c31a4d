/////////////////////////////////////////////////////////////////////////////
// Name:        accesible.cpp
// Purpose:     What a screen reader reads and hears, done on the GTK widgets
//              beneath, which the toolkit does not reach: captions tied to
//              their controls, names, and messages about what changed
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#include "accesible.h"

#include <wx/string.h>
#include <wx/window.h>

#include <gtk/gtk.h>

namespace tesvilo
{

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

void atarRotulo(wxWindow* etiqueta, wxWindow* control)
{
    GtkWidget* e = GTK_WIDGET(etiqueta->GetHandle());
    GtkWidget* c = control ? GTK_WIDGET(control->GetHandle()) : nullptr;
    gtk_label_set_mnemonic_widget(GTK_LABEL(e), c);
    g_signal_connect(e, "notify::mnemonic-widget", G_CALLBACK(vigilar), c);
}

void nombrarAccesible(wxWindow* ventana, const wxString& nombre)
{
    atk_object_set_name(gtk_widget_get_accessible(GTK_WIDGET(ventana->GetHandle())),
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

} // namespace tesvilo
