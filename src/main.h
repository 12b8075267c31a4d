/////////////////////////////////////////////////////////////////////////////
// Name:        main.h
// Purpose:     Tesvilo, a look-up tool for Spanish towns: the application,
//              its one window with the search commands, and the state of the
//              record file and the search
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#ifndef TESVILO_MAIN_H
#define TESVILO_MAIN_H

#include <wx/app.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/frame.h>

#include "lector.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <variant>

// Window ids. Every control that raises no command shares one; the buttons
// have their own; the menu items take the toolkit's standard wxID_EXIT and
// wxID_ABOUT, as the platform expects of a quit and an about command.
enum
{
    idPasivo = 1010,
    idBuscar = 1030,
    idSiguiente = 1031,
    idSalir = 1032,
};

extern FILE* fichero;         // the open record file, or null
extern char VARI[256];        // the current record, separators turned to NUL
extern int32_t Partes[10];    // start offsets of fields 1..8 in VARI
extern char mypoblacion[100]; // the search key, at most 99 bytes
extern int32_t encontrados;   // matches counted by the last "Buscar"

// Closes the record file; fichero is null afterwards.
void cerrar();

namespace tesvilo
{
class Escala;
}

// The window holds its controls by pointer: their classes are declared here
// only, so that what includes this file does not parse every control's header.
class WXDLLIMPEXP_FWD_CORE wxButton;
class WXDLLIMPEXP_FWD_CORE wxStaticBitmap;
class WXDLLIMPEXP_FWD_CORE wxStaticText;
class WXDLLIMPEXP_FWD_CORE wxTextCtrl;

class MiAplicacion : public wxApp
{
public:
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
};

wxDECLARE_APP(MiAplicacion);

class MiFrame : public wxFrame
{
public:
    MiFrame(wxWindow* parent, int id);

    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnBuscar(wxCommandEvent& event);
    void OnSiguiente(wxCommandEvent& event);

    // Both tell the user of a read error, and then show no count; cuantos()
    // returns whether it read the whole file, siguiente() where it stopped.
    bool cuantos();
    tesvilo::lector::Parada siguiente();
    void mostrar();
    // Shows encontrados in the count box, in a size in which it fits.
    void mostrarCuenta();

    // The member that points to a control; its type is the control's kind.
    template <class Clase>
    using Puntero = Clase* MiFrame::*;
    using Miembro = std::variant<Puntero<wxButton>, Puntero<wxStaticBitmap>, Puntero<wxStaticText>,
                                 Puntero<wxTextCtrl>>;

    // A control of the window as the layout makes it, at the desktop's usual
    // text. A label's text has the room from where it stands to the control
    // beside it, junto (none: the window's edge), less a space, and down to
    // the control below it, inferior. Its fields are in the order a row is
    // read in, not the order that packs them best: there are 29 rows.
    struct Control // NOLINT(clang-analyzer-optin.performance.Padding)
    {
        Miembro miembro;
        int id;
        const char* nombre;     // its window name
        const wchar_t* inicial; // its text, looked up for translation; null: none
        int x, y, ancho, alto;  // -1: the toolkit's own size
        long estilo;
        int puntos; // of its face; 0: the desktop's own font
        wxFontWeight peso;
        wxColour color;                         // of its text; none: the theme's
        Puntero<wxStaticText> rotulo;           // the caption that names it, or null
        int campoMostrado;                      // the field a value label shows, or -1
        std::optional<Miembro> junto, inferior; // what bounds its text's room
    };

    // The window's 29 controls, in the order in which they are created.
    static const Control CONTROLES[29];

private:
    // The steps of building the window, in their order.
    void dimensionar();
    void crearControles();
    void crearMenus();
    void nombrar();
    void abrirFichero();

    // How far the window grows with the desktop's text.
    const tesvilo::Escala& escala() const;
    // The control a member points to.
    wxWindow* ventana(const Miembro& miembro) const;
    // Copies the search box's text, cut to 99 bytes of UTF-8, into mypoblacion.
    void tomarClave();
    // Tells the user that the record file could not be read to its end, and
    // shows no count.
    void avisarErrorLectura();
    // Gives the count box the largest size of its font in which the count
    // fits; a count too long for the box even at the smallest size widens it,
    // and Siguiente moves over as far.
    void ajustarCuenta();
    // After a search step: the record it stopped at shown, and a screen
    // reader told what it found, in the words aviso gives the town and the
    // province found (both null: none); after a read error, which a message
    // box has told, nothing more.
    void concluirPaso(tesvilo::lector::Parada parada,
                      wxString (*aviso)(const char* poblacion, const char* provincia));

    // The window's controls, children of the frame, which the toolkit deletes
    // with it; declared in the order of the window's design, and created in
    // the order of CONTROLES.
    wxStaticBitmap* ID_STATICBITMAP1; // the logo
    wxStaticText* ID_STATICTEXT10;    // caption "Habitantes"
    wxStaticText* ID_STATICTEXT9;     // caption "Altitud"
    wxStaticText* ID_STATICTEXT15;    // value label of field 1, the province
    wxButton* ID_BUTTON1;             // the search button, "Buscar"
    wxTextCtrl* ID_TEXTCTRL1;         // the coordinate box
    wxStaticText* ID_STATICTEXT20;    // value label of field 6, the inhabitants
    wxStaticText* ID_STATICTEXT13;    // caption "Encontrados"
    wxStaticText* ID_STATICTEXT2;     // the address of the maker's page
    wxButton* ID_BUTTON3;             // the quit button, "Salir"
    wxStaticText* ID_STATICTEXT16;    // value label of field 2, the town
    wxStaticText* ID_STATICTEXT6;     // caption "Latitud"
    wxStaticText* ID_STATICTEXT19;    // value label of field 5, the altitude
    wxStaticText* ID_STATICTEXT8;     // caption "GD (grados decimales)"
    wxStaticText* ID_STATICTEXT11;    // caption "Hombres"
    wxButton* ID_BUTTON2;             // the next-match button, "Siguiente"
    wxStaticText* ID_STATICTEXT1;     // the title, "TesviloWx"
    wxStaticText* ID_STATICTEXT3;     // caption "Comunidad"
    wxStaticText* ID_STATICTEXT14;    // value label of field 0, the community
    wxStaticText* ID_STATICTEXT5;     // caption "Población"
    wxStaticText* ID_STATICTEXT7;     // caption "Longitud"
    wxStaticText* ID_STATICTEXT12;    // caption "Mujeres"
    wxTextCtrl* ID_TEXTCTRL3;         // the count box
    wxTextCtrl* ID_TEXTCTRL2;         // the search box
    wxStaticText* ID_STATICTEXT4;     // caption "Provincia"
    wxStaticText* ID_STATICTEXT17;    // value label of field 3, the latitude
    wxStaticText* ID_STATICTEXT22;    // value label of field 8, the women
    wxStaticText* ID_STATICTEXT21;    // value label of field 7, the men
    wxStaticText* ID_STATICTEXT18;    // value label of field 4, the longitude

    wxDECLARE_EVENT_TABLE();
};

#endif // TESVILO_MAIN_H
