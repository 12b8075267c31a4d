/////////////////////////////////////////////////////////////////////////////
// Name:        main.cpp
// Purpose:     Tesvilo, a look-up tool for Spanish towns: the application,
//              its one window with the search commands, and the state of the
//              record file and the search
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#include "main.h"

#include "colores.h"
#include "lector.h"
#include "nativo.h"
#include "registros.h"
#include "textos.h"

#include <wx/file.h>
#include <wx/image.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

// ----------------------------------------------------------------------------
// the record file and the search
// ----------------------------------------------------------------------------

FILE* fichero = nullptr;
char VARI[256];
int32_t Partes[10];
char mypoblacion[100];
int32_t encontrados;

const char* const valores[9] = {
    "ID_STATICTEXT14", "ID_STATICTEXT15", "ID_STATICTEXT16",
    "ID_STATICTEXT17", "ID_STATICTEXT18", "ID_STATICTEXT19",
    "ID_STATICTEXT20", "ID_STATICTEXT21", "ID_STATICTEXT22",
};

const wchar_t pagina[] = L"https://tesvilo.example.org/";

void cerrar()
{
    if ( fichero )
    {
        // nothing was written, so there is nothing a failed close could lose
        (void)std::fclose(fichero);
        // a second quit must not close a closed stream
        fichero = nullptr;
    }
}

// ----------------------------------------------------------------------------
// the main window
// ----------------------------------------------------------------------------

namespace
{

const wxColour colorTitulo(33, 55, 128);

wxFont fuente(int puntos, wxFontWeight peso)
{
    return wxFont(puntos, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, peso,
                  false, "Sans", wxFONTENCODING_DEFAULT);
}

// Builds a control in two phases, an empty object and then its Create().
template <class Control, class... Argumentos>
Control* crear(Argumentos&&... argumentos)
{
    auto* control = new Control;
    control->Create(std::forward<Argumentos>(argumentos)...);
    return control;
}

// The value labels of fields 0 to 8: where each stands, its size (-1: the
// toolkit's own) and the points of its bold face.
struct Valor
{
    int x, y, ancho, alto, puntos;
};

const Valor disposicion[9] = {
    { 104, 64, 128, 14, 11 }, { 104, 88, -1, -1, 12 },  { 104, 112, -1, -1, 12 },
    { 64, 136, 64, 14, 10 },  { 208, 136, 64, 14, 10 }, { 96, 184, -1, -1, 10 },
    { 96, 208, -1, -1, 10 },  { 96, 232, -1, -1, 10 },  { 96, 256, -1, -1, 10 },
};

// The logo from "./logo.png" when that is a regular file; else, or when it
// cannot be decoded, an empty picture.
wxBitmap logo()
{
    wxImage imagen;
    const int fd = abrirRegular("./logo.png");
    if ( fd >= 0 )
    {
        wxFile f(fd);  // closes it
        wxFileInputStream in(f);
        imagen.LoadFile(in, wxBITMAP_TYPE_ANY, -1);
    }
    // wxBitmap(wxImage) asserts on an invalid image
    return imagen.IsOk() ? wxBitmap(imagen, -1) : wxBitmap();
}

} // anonymous namespace

wxStaticText* MiFrame::* const MiFrame::etiquetas[9] = {
    &MiFrame::ID_STATICTEXT14, &MiFrame::ID_STATICTEXT15, &MiFrame::ID_STATICTEXT16,
    &MiFrame::ID_STATICTEXT17, &MiFrame::ID_STATICTEXT18, &MiFrame::ID_STATICTEXT19,
    &MiFrame::ID_STATICTEXT20, &MiFrame::ID_STATICTEXT21, &MiFrame::ID_STATICTEXT22,
};

wxBEGIN_EVENT_TABLE(MiFrame, wxFrame)
    EVT_BUTTON(idSalir, MiFrame::OnQuit)
    EVT_MENU(wxID_ABOUT, MiFrame::OnAbout)
    EVT_MENU(wxID_EXIT, MiFrame::OnQuit)
    EVT_BUTTON(idBuscar, MiFrame::OnBuscar)
    EVT_BUTTON(idSiguiente, MiFrame::OnSiguiente)
wxEND_EVENT_TABLE()

MiFrame::MiFrame(wxWindow* parent, int id)
{
    // Wide literals throughout: the program runs in the C locale, in which a
    // narrow literal with an accent would convert to an empty string.
    Create(parent, id, _(L"Tesvilo"), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_FRAME_STYLE, "id");
    SetBackgroundColour(fondo);
    SetClientSize(wxSize(350, 434));
    // equal bounds fix the size, though the style keeps the resize border
    SetMinSize(wxSize(350, 434));
    SetMaxSize(wxSize(350, 434));

    const wxString guion = _(L"-");
    const auto etiqueta = [this](const wxString& texto, int x, int y, const char* nombre,
                                 const wxSize& tamano = wxDefaultSize) {
        return crear<wxStaticText>(this, idPasivo, texto, wxPoint(x, y), tamano, 0, nombre);
    };

    ID_BUTTON3 = crear<wxButton>(this, idSalir, _(L"Salir"), wxPoint(100, 360), wxDefaultSize,
                                 0, wxDefaultValidator, "ID_BUTTON3");
    ID_STATICBITMAP1 = crear<wxStaticBitmap>(this, idPasivo, logo(), wxPoint(1, 1),
                                             wxDefaultSize, 0, "ID_STATICBITMAP1");

    ID_STATICTEXT1 = etiqueta(_(L"TesviloWx"), 99, 8, "ID_STATICTEXT1", wxSize(129, 19));
    ID_STATICTEXT1->SetForegroundColour(colorTitulo);
    ID_STATICTEXT1->SetFont(fuente(13, wxFONTWEIGHT_BOLD));
    ID_STATICTEXT2 = etiqueta(_(pagina), 60, 32, "ID_STATICTEXT2");
    ID_STATICTEXT2->SetFont(fuente(8, wxFONTWEIGHT_NORMAL));
    ID_STATICTEXT3 = etiqueta(_(L"Comunidad"), 8, 64, "ID_STATICTEXT3");
    ID_STATICTEXT4 = etiqueta(_(L"Provincia"), 8, 88, "ID_STATICTEXT4");
    ID_STATICTEXT5 = etiqueta(_(L"Población"), 8, 112, "ID_STATICTEXT5");
    ID_STATICTEXT6 = etiqueta(_(L"Latitud"), 8, 136, "ID_STATICTEXT6");
    ID_STATICTEXT7 = etiqueta(_(L"Longitud"), 144, 136, "ID_STATICTEXT7");
    ID_STATICTEXT8 = etiqueta(_(L"GD (grados decimales)"), 8, 160, "ID_STATICTEXT8");
    ID_STATICTEXT8->SetFont(fuente(8, wxFONTWEIGHT_NORMAL));
    ID_STATICTEXT9 = etiqueta(_(L"Altitud"), 8, 184, "ID_STATICTEXT9");
    ID_STATICTEXT10 = etiqueta(_(L"Habitantes"), 8, 208, "ID_STATICTEXT10");
    ID_STATICTEXT11 = etiqueta(_(L"Hombres"), 8, 232, "ID_STATICTEXT11");
    ID_STATICTEXT12 = etiqueta(_(L"Mujeres"), 8, 256, "ID_STATICTEXT12");

    ID_TEXTCTRL1 = crear<wxTextCtrl>(this, idPasivo, guion, wxPoint(136, 152), wxSize(150, 24),
                                     wxTE_READONLY, wxDefaultValidator, "ID_TEXTCTRL1");
    ID_TEXTCTRL2 = crear<wxTextCtrl>(this, idPasivo, wxString(), wxPoint(8, 292),
                                     wxSize(128, 24), 0, wxDefaultValidator, "ID_TEXTCTRL2");
    ID_TEXTCTRL2->SetFont(fuente(13, wxFONTWEIGHT_BOLD));
    ID_BUTTON1 = crear<wxButton>(this, idBuscar, _(L"Buscar"), wxPoint(144, 292), wxSize(91, 24),
                                 0, wxDefaultValidator, "ID_BUTTON1");
    ID_STATICTEXT13 = etiqueta(_(L"Encontrados"), 8, 330, "ID_STATICTEXT13");
    ID_BUTTON2 = crear<wxButton>(this, idSiguiente, _(L"Siguiente"), wxPoint(144, 322),
                                 wxSize(91, 24), 0, wxDefaultValidator, "ID_BUTTON2");
    // The count box keeps its row and its right edge and takes the free room
    // up to the caption, so that a count of seven digits fits.
    ID_TEXTCTRL3 = crear<wxTextCtrl>(this, idPasivo, guion, wxPoint(90, 322), wxSize(46, 24),
                                     wxTE_READONLY, wxDefaultValidator, "ID_TEXTCTRL3");

    for ( int k = 0; k < 9; ++k )
    {
        const Valor& v = disposicion[k];
        this->*etiquetas[k] = etiqueta(guion, v.x, v.y, valores[k], wxSize(v.ancho, v.alto));
        (this->*etiquetas[k])->SetFont(fuente(v.puntos, wxFONTWEIGHT_BOLD));
    }

    auto* barra = new wxMenuBar;
    auto* menu = new wxMenu(wxString());
    menu->Append(new wxMenuItem(menu, wxID_EXIT, _(L"Salir\tAlt-F4"),
                                _(L"Quit the application"), wxITEM_NORMAL));
    barra->Append(menu, _(L"&Menu"));
    auto* ayuda = new wxMenu(wxString());
    ayuda->Append(new wxMenuItem(ayuda, wxID_ABOUT, _(L"Acerca\tF1"),
                                 _(L"Show info about this application"), wxITEM_NORMAL));
    barra->Append(ayuda, _(L"Ayuda"));
    SetMenuBar(barra);

    contrastar(this);
    nombrar();
    estrecharMargen(ID_TEXTCTRL3);
    // a user starts by typing a town's name
    ID_TEXTCTRL2->SetFocus();

    fichero = abrirRegistros("tesvilo0.txt");
    if ( !fichero )
    {
        std::strcpy(VARI, "Error abriendo fichero");
        wxMessageBox(wxString::FromUTF8(VARI), _(L"TALMIR ..Tesvilo"),
                     wxOK | wxCENTRE, nullptr);
    }
}

void MiFrame::nombrar()
{
    const std::pair<wxStaticText*, wxWindow*> lazos[] = {
        { ID_STATICTEXT1, nullptr },          { ID_STATICTEXT2, nullptr },
        { ID_STATICTEXT3, ID_STATICTEXT14 },  { ID_STATICTEXT4, ID_STATICTEXT15 },
        { ID_STATICTEXT5, ID_STATICTEXT16 },  { ID_STATICTEXT6, ID_STATICTEXT17 },
        { ID_STATICTEXT7, ID_STATICTEXT18 },  { ID_STATICTEXT8, ID_TEXTCTRL1 },
        { ID_STATICTEXT9, ID_STATICTEXT19 },  { ID_STATICTEXT10, ID_STATICTEXT20 },
        { ID_STATICTEXT11, ID_STATICTEXT21 }, { ID_STATICTEXT12, ID_STATICTEXT22 },
        { ID_STATICTEXT13, ID_TEXTCTRL3 },    { ID_STATICTEXT14, nullptr },
        { ID_STATICTEXT15, nullptr },         { ID_STATICTEXT16, nullptr },
        { ID_STATICTEXT17, nullptr },         { ID_STATICTEXT18, nullptr },
        { ID_STATICTEXT19, nullptr },         { ID_STATICTEXT20, nullptr },
        { ID_STATICTEXT21, nullptr },         { ID_STATICTEXT22, nullptr },
    };
    for ( const auto& [etiqueta, control] : lazos )
        atar(etiqueta, control);
    llamar(ID_TEXTCTRL1, ID_STATICTEXT8->GetLabel());
    llamar(ID_TEXTCTRL3, ID_STATICTEXT13->GetLabel());
    // the search box has no caption; its button says what it is for
    llamar(ID_TEXTCTRL2, ID_BUTTON1->GetLabel());
}

void MiFrame::ajustarCuenta()
{
    // The theme's font while the count fits, then the window's smallest
    // size, then a narrower face of that size.
    const wxFont normal = ID_TEXTCTRL3->GetClassDefaultAttributes().font;
    wxFont pequena = normal;
    pequena.SetPointSize(8);
    const wxFont estrecha(8, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    const wxString cuenta = ID_TEXTCTRL3->GetValue();
    const int ancho = anchoTexto(ID_TEXTCTRL3);
    const wxFont* const fuentes[] = { &normal, &pequena, &estrecha };
    for ( const wxFont* f : fuentes )
    {
        int w = 0;
        ID_TEXTCTRL3->GetTextExtent(cuenta, &w, nullptr, nullptr, nullptr, f);
        // the narrowest one stays when none fits
        if ( w <= ancho || f == &estrecha )
        {
            if ( ID_TEXTCTRL3->GetFont() != *f )
                ID_TEXTCTRL3->SetFont(*f);
            return;
        }
    }
}

void MiFrame::OnQuit(wxCommandEvent& WXUNUSED(event))
{
    cerrar();
    Close(false);
}

void MiFrame::OnAbout(wxCommandEvent& WXUNUSED(event))
{
    const wxString text = wxString::Format(L"Programa tesviloWX\n%s\n%s",
                                           pagina, wxVERSION_STRING);
    wxMessageBox(text, L"TALMIR", wxOK | wxICON_INFORMATION, this);
}

// ----------------------------------------------------------------------------
// searching
// ----------------------------------------------------------------------------

void MiFrame::tomarClave()
{
    const std::string utf8 = ID_TEXTCTRL2->GetValue().utf8_string();
    // the last byte is never written, so the key stays terminated
    std::strncpy(mypoblacion, utf8.c_str(), sizeof mypoblacion - 1);
}

void MiFrame::cuantos()
{
    // rewind() also forgets a read error, so each search starts afresh
    std::rewind(fichero);
    tomarClave();
    encontrados = 0;
    const int64_t n = contar(fichero, mypoblacion);
    encontrados = static_cast<int32_t>(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
    ID_TEXTCTRL3->SetValue(wxString::Format(L"%ld", static_cast<long>(encontrados)));
    ajustarCuenta();
    std::rewind(fichero);
}

bool MiFrame::siguiente()
{
    tomarClave();
    std::string trozo;
    if ( !avanzar(fichero, mypoblacion, &trozo) )
        return false;
    // a piece is at most TROZO bytes: it fits with its NUL
    std::memcpy(VARI, trozo.c_str(), trozo.size() + 1);
    partir(VARI, Partes);
    return true;
}

void MiFrame::mostrar()
{
    // SetLabelText, so that an '&' in the data is shown and not taken for
    // a mnemonic
    for ( int k = 0; k < 9; ++k )
        (this->*etiquetas[k])->SetLabelText(texto(campo(VARI, Partes, k)));
    ID_TEXTCTRL1->SetValue(coordenadas(campo(VARI, Partes, 3), campo(VARI, Partes, 4), _(L",")));
}

void MiFrame::OnBuscar(wxCommandEvent& WXUNUSED(event))
{
    // without a record file the search buttons do nothing
    if ( !fichero )
        return;
    wxBusyCursor ocupado;
    ID_TEXTCTRL2->SetValue(mayusculas(ID_TEXTCTRL2->GetValue()));
    cuantos();
    if ( siguiente() )
        mostrar();
}

void MiFrame::OnSiguiente(wxCommandEvent& WXUNUSED(event))
{
    if ( !fichero )
        return;
    wxBusyCursor ocupado;
    if ( siguiente() )
        mostrar();
}

// ----------------------------------------------------------------------------
// the application
// ----------------------------------------------------------------------------

bool MiAplicacion::OnInit()
{
    // The base class is not called: the program takes no command line.
    wxInitAllImageHandlers();
    auto* frame = new MiFrame(nullptr, wxID_ANY);
    frame->Show(true);
    return true;
}
