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
#include "medidas.h"
#include "nativo.h"
#include "registros.h"
#include "textos.h"

#include <wx/image.h>
#include <wx/settings.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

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

// How far the layout grows with the desktop's text: every length by factor,
// the layout's own font sizes by letra; both 1 at the size it was made for.
double factor = 1;
double letra = 1;
// The theme's font of the boxes, which the count box and the coordinate box
// go back to; kept, as the toolkit builds a box of its own to tell it.
wxFont fuenteCaja;

int largo(int medida)
{
    return escalar(medida, factor);
}

wxPoint lugar(int x, int y)
{
    return wxPoint(largo(x), largo(y));
}

wxSize tamano(int ancho, int alto)
{
    return wxSize(largo(ancho), largo(alto));
}

wxFont fuente(int puntos, wxFontWeight peso)
{
    wxFont f(puntos, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, peso, false, "Sans",
             wxFONTENCODING_DEFAULT);
    if ( letra != 1 )
        f.SetFractionalPointSize(puntos * letra);
    return f;
}

// The smallest size a text of the window is drawn at.
double menor()
{
    return PUNTOS_MINIMOS * letra;
}

// Builds a control in two phases, an empty object and then its Create().
template <class Control, class... Argumentos>
Control* crear(Argumentos&&... argumentos)
{
    auto* control = new Control;
    control->Create(std::forward<Argumentos>(argumentos)...);
    return control;
}

// The captions and the other labels of a fixed text: where each stands, its
// size (-1: the toolkit's own), its colour (none: the theme's), the points of
// its face (0: the desktop's own font), and the room its text has, which the
// layout grows to keep: the width up to the control beside it and the height
// down to the control below.
struct Rotulo
{
    wxStaticText* MiFrame::*miembro;
    const char* nombre;
    wxString texto;
    int x, y, ancho, alto;
    wxColour color;
    int puntos;
    wxFontWeight peso;
    int sitio, hondo;
};

// The value labels of fields 0 to 8: where each stands, its size (-1: the
// toolkit's own), the points of its bold face, and the room of its value: up
// to the control beside it (less the window's margin) or the window's edge,
// and down to the row below.
struct Valor
{
    int x, y, ancho, alto, puntos, sitio, fila;
};

const Valor disposicion[9] = {
    { 104, 64, 128, 14, 11, 246, 24 }, { 104, 88, -1, -1, 12, 246, 24 },
    { 104, 112, -1, -1, 12, 246, 24 }, { 64, 136, 64, 14, 10, 72, 24 },
    { 208, 136, 64, 14, 10, 142, 16 }, { 96, 184, -1, -1, 10, 254, 24 },
    { 96, 208, -1, -1, 10, 254, 24 },  { 96, 232, -1, -1, 10, 254, 24 },
    { 96, 256, -1, -1, 10, 254, 36 },
};

// The count box and Siguiente beside it, where the layout puts them.
const wxRect cajaCuenta(90, 322, 46, 24);
const wxRect botonSiguiente(144, 322, 91, 24);

// The logo from "./logo.png", decoded by the toolkit, which reports itself
// what it cannot read. A named pipe, a device or a socket of that name is
// never handed to it, since reading one could wait or go on for ever.
wxBitmap logo()
{
    const char* const ruta = "./logo.png";
    wxImage imagen;
    struct stat st{};
    const bool especial = stat(ruta, &st) == 0
                          && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)
                              || S_ISBLK(st.st_mode) || S_ISSOCK(st.st_mode));
    if ( !especial )
        imagen.LoadFile(ruta, wxBITMAP_TYPE_ANY, -1);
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

    const wxFont normal = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    letra = aumento(normal);
    const wxFontWeight fina = wxFONTWEIGHT_NORMAL;
    const Rotulo rotulos[] = {
        { &MiFrame::ID_STATICTEXT1, "ID_STATICTEXT1", _(L"TesviloWx"), 99, 8, 129, 19,
          colorTitulo, 13, wxFONTWEIGHT_BOLD, 129, 24 },
        { &MiFrame::ID_STATICTEXT2, "ID_STATICTEXT2", _(pagina), 60, 32, -1, -1, wxNullColour,
          8, fina, 290, 32 },
        { &MiFrame::ID_STATICTEXT3, "ID_STATICTEXT3", _(L"Comunidad"), 8, 64, -1, -1,
          wxNullColour, 0, fina, 94, 24 },
        { &MiFrame::ID_STATICTEXT4, "ID_STATICTEXT4", _(L"Provincia"), 8, 88, -1, -1,
          wxNullColour, 0, fina, 94, 24 },
        { &MiFrame::ID_STATICTEXT5, "ID_STATICTEXT5", _(L"Población"), 8, 112, -1, -1,
          wxNullColour, 0, fina, 94, 24 },
        { &MiFrame::ID_STATICTEXT6, "ID_STATICTEXT6", _(L"Latitud"), 8, 136, -1, -1,
          wxNullColour, 0, fina, 54, 24 },
        { &MiFrame::ID_STATICTEXT7, "ID_STATICTEXT7", _(L"Longitud"), 144, 136, -1, -1,
          wxNullColour, 0, fina, 62, 16 },
        { &MiFrame::ID_STATICTEXT8, "ID_STATICTEXT8", _(L"GD (grados decimales)"), 8, 160, -1,
          -1, wxNullColour, 8, fina, 126, 24 },
        { &MiFrame::ID_STATICTEXT9, "ID_STATICTEXT9", _(L"Altitud"), 8, 184, -1, -1,
          wxNullColour, 0, fina, 86, 24 },
        { &MiFrame::ID_STATICTEXT10, "ID_STATICTEXT10", _(L"Habitantes"), 8, 208, -1, -1,
          wxNullColour, 0, fina, 86, 24 },
        { &MiFrame::ID_STATICTEXT11, "ID_STATICTEXT11", _(L"Hombres"), 8, 232, -1, -1,
          wxNullColour, 0, fina, 86, 24 },
        { &MiFrame::ID_STATICTEXT12, "ID_STATICTEXT12", _(L"Mujeres"), 8, 256, -1, -1,
          wxNullColour, 0, fina, 86, 36 },
        { &MiFrame::ID_STATICTEXT13, "ID_STATICTEXT13", _(L"Encontrados"), 8, 330, -1, -1,
          wxNullColour, 0, fina, 80, 30 },
    };
    // The layout grows as far as the desktop's text needs, each fixed text
    // measured in the face it gets.
    std::vector<Leyenda> leyendas;
    std::transform(std::begin(rotulos), std::end(rotulos), std::back_inserter(leyendas),
                   [&normal](const Rotulo& r) {
                       return Leyenda{ r.texto, r.puntos ? fuente(r.puntos, r.peso) : normal,
                                       r.sitio, r.hondo };
                   });
    factor = escala(this, normal, leyendas);

    SetClientSize(tamano(350, 434));
    // equal bounds fix the size, though the style keeps the resize border
    SetMinSize(tamano(350, 434));
    SetMaxSize(tamano(350, 434));

    const wxString guion = _(L"-");
    const auto etiqueta = [this](const wxString& texto, const wxPoint& donde, const char* nombre,
                                 const wxSize& cuanto) {
        return crear<wxStaticText>(this, idPasivo, texto, donde, cuanto, 0, nombre);
    };
    const auto rotular = [&](const Rotulo& r) {
        wxStaticText* t = etiqueta(r.texto, lugar(r.x, r.y), r.nombre, tamano(r.ancho, r.alto));
        if ( r.color.IsOk() )
            t->SetForegroundColour(r.color);
        if ( r.puntos )
            vestir(t, fuente(r.puntos, r.peso), tamano(r.ancho, r.alto));
        this->*r.miembro = t;
    };

    ID_BUTTON3 = crear<wxButton>(this, idSalir, _(L"Salir"), lugar(100, 360), wxDefaultSize, 0,
                                 wxDefaultValidator, "ID_BUTTON3");
    ID_STATICBITMAP1 = crear<wxStaticBitmap>(this, idPasivo, logo(), lugar(1, 1),
                                             wxDefaultSize, 0, "ID_STATICBITMAP1");

    // the labels up to "Mujeres"; "Encontrados" comes with its row
    for ( const Rotulo& r : rotulos )
        if ( r.miembro != &MiFrame::ID_STATICTEXT13 )
            rotular(r);

    ID_TEXTCTRL1 = crear<wxTextCtrl>(this, idPasivo, guion, lugar(136, 152), tamano(150, 24),
                                     wxTE_READONLY, wxDefaultValidator, "ID_TEXTCTRL1");
    fuenteCaja = ID_TEXTCTRL1->GetFont();
    ID_TEXTCTRL2 = crear<wxTextCtrl>(this, idPasivo, wxString(), lugar(8, 292), tamano(128, 24),
                                     0, wxDefaultValidator, "ID_TEXTCTRL2");
    ID_TEXTCTRL2->SetFont(fuente(13, wxFONTWEIGHT_BOLD));
    ID_BUTTON1 = crear<wxButton>(this, idBuscar, _(L"Buscar"), lugar(144, 292), tamano(91, 24),
                                 0, wxDefaultValidator, "ID_BUTTON1");
    rotular(rotulos[std::size(rotulos) - 1]);
    ID_BUTTON2 = crear<wxButton>(this, idSiguiente, _(L"Siguiente"),
                                 lugar(botonSiguiente.x, botonSiguiente.y),
                                 tamano(botonSiguiente.width, botonSiguiente.height), 0,
                                 wxDefaultValidator, "ID_BUTTON2");
    // The count box keeps its row and its right edge and takes the free room
    // up to the caption, so that a count of six digits fits.
    ID_TEXTCTRL3 = crear<wxTextCtrl>(this, idPasivo, guion, lugar(cajaCuenta.x, cajaCuenta.y),
                                     tamano(cajaCuenta.width, cajaCuenta.height), wxTE_READONLY,
                                     wxDefaultValidator, "ID_TEXTCTRL3");

    for ( int k = 0; k < 9; ++k )
    {
        const Valor& v = disposicion[k];
        this->*etiquetas[k] = etiqueta(guion, lugar(v.x, v.y), valores[k], tamano(v.ancho, v.alto));
        vestir(this->*etiquetas[k], fuente(v.puntos, wxFONTWEIGHT_BOLD), tamano(v.ancho, v.alto));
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

void MiFrame::mostrarCuenta()
{
    ID_TEXTCTRL3->SetValue(wxString::Format(L"%ld", static_cast<long>(encontrados)));
    ajustarCuenta();
}

void MiFrame::ajustarCuenta()
{
    // The largest size of the theme's font in which the count fits, down to
    // the window's smallest texts. A count too long even for that, of seven
    // digits or more, widens the box to the right at that size, and
    // Siguiente moves over as far.
    const int ancho = largo(cajaCuenta.width);
    const Cabida c = cabida(ID_TEXTCTRL3, fuenteCaja, menor(), letra, ancho);
    cambiarFuente(ID_TEXTCTRL3, c.fuente);
    if ( ID_TEXTCTRL3->GetSize().x != c.ancho )
    {
        ID_TEXTCTRL3->SetSize(wxSize(c.ancho, largo(cajaCuenta.height)));
        ID_BUTTON2->Move(largo(botonSiguiente.x) + c.ancho - ancho, largo(botonSiguiente.y));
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

bool MiFrame::cuantos()
{
    // rewind() also forgets a read error, so each search starts afresh
    std::rewind(fichero);
    tomarClave();
    encontrados = 0;
    const lector::Cuenta cuenta = lector::contar(fichero, mypoblacion);
    std::rewind(fichero);
    if ( cuenta.error )
    {
        // the records read before the error are no count of the file's
        ID_TEXTCTRL3->SetValue(L"-");
        ajustarCuenta();
        const wxBusyCursorSuspender ahora;
        wxMessageBox(_(L"Error leyendo fichero"), _(L"TALMIR ..Tesvilo"), wxOK | wxCENTRE, this);
        return false;
    }
    encontrados = static_cast<int32_t>(
        std::min<int64_t>(cuenta.registros, std::numeric_limits<int32_t>::max()));
    mostrarCuenta();
    return true;
}

bool MiFrame::siguiente()
{
    tomarClave();
    const lector::Paso paso = lector::avanzar(fichero, mypoblacion);
    if ( paso.parada == lector::Parada::error )
    {
        // the count box shows no count while the file cannot be read whole
        ID_TEXTCTRL3->SetValue(L"-");
        ajustarCuenta();
        const wxBusyCursorSuspender ahora;
        wxMessageBox(_(L"Error leyendo fichero"), _(L"TALMIR ..Tesvilo"), wxOK | wxCENTRE, this);
    }
    if ( paso.parada != lector::Parada::registro )
        return false;
    // a piece is at most TROZO bytes: it fits with its NUL
    std::memcpy(VARI, paso.pieza.c_str(), paso.pieza.size() + 1);
    partir(VARI, Partes);
    return true;
}

void MiFrame::mostrar()
{
    for ( int k = 0; k < 9; ++k )
    {
        const Valor& v = disposicion[k];
        encajar(this->*etiquetas[k], texto(campo(VARI, Partes, k)),
                fuente(v.puntos, wxFONTWEIGHT_BOLD), menor(), letra,
                Hueco{ largo(v.x), largo(v.y), largo(v.sitio), largo(v.fila) });
    }
    ID_TEXTCTRL1->SetValue(coordenadas(campo(VARI, Partes, 3), campo(VARI, Partes, 4), _(L",")));
    // a coordinate text longer than any town's takes a smaller size
    const Cabida c = cabida(ID_TEXTCTRL1, fuenteCaja, menor(), letra, ID_TEXTCTRL1->GetSize().x);
    cambiarFuente(ID_TEXTCTRL1, c.fuente);
}

void MiFrame::OnBuscar(wxCommandEvent& WXUNUSED(event))
{
    // without a record file the search buttons do nothing
    if ( !fichero )
        return;
    wxBusyCursor ocupado;
    ID_TEXTCTRL2->SetValue(mayusculas(ID_TEXTCTRL2->GetValue()));
    // after a read error the shown record stays as it was
    if ( cuantos() && siguiente() )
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
