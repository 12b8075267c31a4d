/////////////////////////////////////////////////////////////////////////////
// Name:        main.h
// Purpose:     Tesvilo, a look-up tool for Spanish towns: the application,
//              its one window with the search commands, and the state of the
//              record file and the search
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#ifndef TESVILO_MAIN_H
#define TESVILO_MAIN_H

#include <wx/wx.h>

#include <cstdint>
#include <cstdio>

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

extern FILE* fichero;        // the open record file, or null
extern char VARI[256];       // the current record, separators turned to NUL
extern int32_t Partes[10];   // start offsets of fields 1..8 in VARI
extern char mypoblacion[100];// the search key, at most 99 bytes
extern int32_t encontrados;  // matches counted by the last "Buscar"

// Closes the record file; fichero is null afterwards.
void cerrar();

// The window names of the value labels of fields 0 to 8.
extern const char* const valores[9];

// The maker's information page, shown in the window and in the About box.
extern const wchar_t pagina[];

class MiAplicacion : public wxApp
{
public:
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
    // returns whether it read the whole file.
    bool cuantos();
    bool siguiente();
    void mostrar();
    // Shows encontrados in the count box, in a size in which it fits.
    void mostrarCuenta();

private:
    // Copies the search box's text, cut to 99 bytes of UTF-8, into mypoblacion.
    void tomarClave();
    // Gives the count box the largest size of its font in which the count
    // fits, and a count too long for any more room beside it.
    void ajustarCuenta();
    // Names the boxes for a screen reader and ties each caption to its control.
    void nombrar();
    // The members that point to the value labels of fields 0 to 8.
    static wxStaticText* MiFrame::* const etiquetas[9];

    wxStaticBitmap* ID_STATICBITMAP1;
    wxStaticText* ID_STATICTEXT10;
    wxStaticText* ID_STATICTEXT9;
    wxStaticText* ID_STATICTEXT15;
    wxButton* ID_BUTTON1;
    wxTextCtrl* ID_TEXTCTRL1;
    wxStaticText* ID_STATICTEXT20;
    wxStaticText* ID_STATICTEXT13;
    wxStaticText* ID_STATICTEXT2;
    wxButton* ID_BUTTON3;
    wxStaticText* ID_STATICTEXT16;
    wxStaticText* ID_STATICTEXT6;
    wxStaticText* ID_STATICTEXT19;
    wxStaticText* ID_STATICTEXT8;
    wxStaticText* ID_STATICTEXT11;
    wxButton* ID_BUTTON2;
    wxStaticText* ID_STATICTEXT1;
    wxStaticText* ID_STATICTEXT3;
    wxStaticText* ID_STATICTEXT14;
    wxStaticText* ID_STATICTEXT5;
    wxStaticText* ID_STATICTEXT7;
    wxStaticText* ID_STATICTEXT12;
    wxTextCtrl* ID_TEXTCTRL3;
    wxTextCtrl* ID_TEXTCTRL2;
    wxStaticText* ID_STATICTEXT4;
    wxStaticText* ID_STATICTEXT17;
    wxStaticText* ID_STATICTEXT22;
    wxStaticText* ID_STATICTEXT21;
    wxStaticText* ID_STATICTEXT18;

    wxDECLARE_EVENT_TABLE();
};

#endif // TESVILO_MAIN_H
