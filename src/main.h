/////////////////////////////////////////////////////////////////////////////
// Name:        main.h
// Purpose:     Tesvilo, a look-up tool for Spanish towns
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#ifndef TESVILO_MAIN_H
#define TESVILO_MAIN_H

#include <wx/wx.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

// ----------------------------------------------------------------------------
// The record file: one town per line, nine fields separated by ':'
// ----------------------------------------------------------------------------

// A read places at most this many bytes of a line in VARI; a longer line is
// returned in pieces of this size, each judged on its own.
constexpr int TROZO = 199;

extern FILE* fichero;        // the open record file, or null
extern char VARI[256];       // the current record, separators turned to NUL
extern int32_t Partes[10];   // start offsets of fields 1..8 in VARI
extern char mypoblacion[100];// the search key, at most 99 bytes
extern int32_t encontrados;  // matches counted by the last "Buscar"

// Opens "tesvilo0.txt" in the working directory into fichero. Only a regular
// file (or a link to one) is opened; a pipe, a device or a folder counts as
// a record file that cannot be opened.
bool abrir();
// Opens a regular file for reading without waiting on a pipe or a device:
// its descriptor, or -1.
int abrirRegular(const char* ruta);
// Moves the record file back to its start.
void rebobinar();
// Splits the line in VARI at its first eight colons; true for a record.
bool partir();
// Field k (0..8) of the record in VARI, valid after a successful split.
const char* campo(int k);
// Closes the record file; fichero is null afterwards.
void cerrar();

// Counts the records from the current position to the end of the file whose
// town field holds the key. The file is left at its end.
int32_t contar(const char* clave);
// Reads forward to the next record whose town field holds the key. On a
// match the record is the current one (in VARI, split) and the file stands
// just after it; at the end of the file it returns false.
bool avanzar(const char* clave);

// Text of a field for display: UTF-8, with each byte that is not part of a
// valid sequence shown as U+FFFD.
wxString texto(const char* bytes);
// The coordinate text "lat,lon" of the current record, with every ',' of both
// fields turned into '.' in VARI; sep joins the two.
wxString coordenadas(const wxString& sep);
// The search key as "Buscar" writes it back: upper case, Spanish letters too.
wxString mayusculas(const wxString& text);

// ----------------------------------------------------------------------------
// The application and its one window
// ----------------------------------------------------------------------------

class MiAplicacion : public wxApp
{
public:
    bool OnInit() override;
};

class MiFrame : public wxFrame
{
public:
    MiFrame(wxWindow* parent, int id);

    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnBuscar(wxCommandEvent& event);
    void OnSiguiente(wxCommandEvent& event);

    void cuantos();
    bool siguiente();
    void mostrar();

private:
    // Copies the search box's text, cut to 99 bytes of UTF-8, into mypoblacion.
    void tomarClave();
    // Gives the count box the largest of its fonts in which the count fits.
    void ajustarCuenta();
    // Texts on the frame that the theme would draw too pale on its yellow
    // take a dark colour instead.
    void contrastar();
    // Names the boxes for a screen reader and ties each caption to its control.
    void nombrar();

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

// The maker's information page, shown in the window and in the About box.
extern const wchar_t pagina[];

// The colour of the frame, and the ratio of contrast (1 to 21, as WCAG
// reckons it) between two colours.
extern const wxColour fondo;
double contraste(const wxColour& a, const wxColour& b);

#endif // TESVILO_MAIN_H
