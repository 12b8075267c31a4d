/////////////////////////////////////////////////////////////////////////////
// Name:        main.cpp
// Purpose:     Tesvilo, a look-up tool for Spanish towns: the application,
//              its one window with the search commands, and the state of the
//              record file and the search
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#include "main.h"

#include "accesible.h"
#include "carpeta.h"
#include "colores.h"
#include "imagen.h"
#include "lector.h"
#include "medidas.h"
#include "registros.h"
#include "textos.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/imagpng.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/uilocale.h>
#include <wx/utils.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <iterator>
#include <limits>
#include <malloc.h>
#include <string>
#include <type_traits>
#include <vector>

// the program's own parts below the window
using namespace tesvilo;

// ----------------------------------------------------------------------------
// the record file and the search
// ----------------------------------------------------------------------------

FILE* fichero = nullptr;
char VARI[256];
int32_t Partes[10];
char mypoblacion[100];
int32_t encontrados;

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

// The files the window reads from the folder it starts in.
const char FICHERO_REGISTROS[] = "tesvilo0.txt";
const char FICHERO_LOGO[] = "./logo.png";

// The maker's information page, shown in the window and in the About box.
const wchar_t PAGINA[] = L"https://tesvilo.example.org/";

// The window's inside, at the layout's own size.
const wxSize CLIENTE(350, 434);

// What a value's room keeps clear of the control beside it: the window's
// margin, as the captions keep from its left edge; and what a caption's keeps.
constexpr int MARGEN = 8;
constexpr int ESPACIO = 2;

constexpr wxFontWeight FINA = wxFONTWEIGHT_NORMAL;
constexpr wxFontWeight NEGRITA = wxFONTWEIGHT_BOLD;
const wxColour COLOR_TITULO(33, 55, 128);

// The window keeps its scale as the toolkit lets a window keep data of its
// own: with it, and deleted with it.
struct EscalaGuardada : wxClientData
{
    explicit EscalaGuardada(const Escala& e) : escala(e) {}
    Escala escala;
};

// Gives the windows the program's icon, once: run from the build, the sizes
// it renders beside the program; the installed program, which has none
// beside it, the icon theme's, at the place it was installed in where the
// theme is the desktop's default.
void ponerIconos()
{
    static bool puestos = false;
    if ( puestos )
        return;
    puestos = true;
    if ( esInstalado(PROGRAMA_INSTALADO) )
        cargarIconosInstalados(TESVILO_ID, TESVILO_ICONOS, { TESVILO_LADOS_ICONO });
    else
        cargarIconos(TESVILO_ID,
                     wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + L"/icons");
}

// The row of the table for a member.
const MiFrame::Control& fila(const MiFrame::Miembro& miembro)
{
    return *std::find_if(std::begin(MiFrame::CONTROLES), std::end(MiFrame::CONTROLES),
                         [&miembro](const MiFrame::Control& c) { return c.miembro == miembro; });
}

// The row of the control that a caption names, or null.
const MiFrame::Control* nombradoPor(MiFrame::Puntero<wxStaticText> rotulo)
{
    const auto* c =
        std::find_if(std::begin(MiFrame::CONTROLES), std::end(MiFrame::CONTROLES),
                     [rotulo](const MiFrame::Control& d) { return d.rotulo == rotulo; });
    return c == std::end(MiFrame::CONTROLES) ? nullptr : c;
}

// A caption, the title or the maker's page: a label that is not a value's.
bool fijo(const MiFrame::Control& c)
{
    return std::holds_alternative<MiFrame::Puntero<wxStaticText>>(c.miembro) && c.campoMostrado < 0;
}

// Which of the fixed texts a fixed text's row is, in the order of the table.
size_t leyenda(const MiFrame::Control& c)
{
    return size_t(std::count_if(std::begin(MiFrame::CONTROLES), &c, fijo));
}

// The room of a label's text at the layout's own size: from where it stands
// to the control beside it, less what it keeps clear of it, or to the
// window's edge, and down to the control below. A fixed text of a width of
// its own, the title, keeps to that width.
Hueco hueco(const MiFrame::Control& c)
{
    const int hasta = c.junto ? fila(*c.junto).x - (fijo(c) ? ESPACIO : MARGEN) : CLIENTE.x;
    const int ancho = fijo(c) && c.ancho > 0 ? c.ancho : hasta - c.x;
    return Hueco{ c.x, c.y, ancho, fila(*c.inferior).y - c.y };
}

// Builds a control as its row says: in two phases, an empty object and then
// its Create(), a label at the size of its text in its face; then its colour,
// and its face.
template <class Clase>
Clase* crear(MiFrame::Puntero<Clase>, wxWindow* padre, const MiFrame::Control& c, const Escala& e)
{
    auto* control = new Clase;
    const wxString traducido = c.inicial ? wxGetTranslation(c.inicial) : wxString();
    const wxPoint lugar = e.pixeles(wxPoint(c.x, c.y));
    const wxSize medidas = e.pixeles(wxSize(c.ancho, c.alto));
    if constexpr ( std::is_same_v<Clase, wxStaticBitmap> )
    {
        // the picture's own size is the layout's: it grows with the window
        const wxBitmap logo = cargarLogo(FICHERO_LOGO);
        control->Create(padre, c.id, logo.IsOk() ? ampliar(logo, e.pixeles(logo.GetSize())) : logo,
                        lugar, medidas, c.estilo, c.nombre);
    }
    else if constexpr ( std::is_same_v<Clase, wxStaticText> )
    {
        // A label is built at the size of its text in its face, which it
        // keeps, the sizing step's measure for a fixed text: the toolkit
        // would measure it again, in the theme's font, as it is given its
        // text. A value has a face of its own, and the size its fitting
        // gives it once it shows one.
        const wxSize t =
            fijo(c) ? e.medida(leyenda(c)) : medir(padre, traducido, e.fuente(c.puntos, c.peso));
        control->Create(padre, c.id, traducido, lugar,
                        wxSize(std::max(medidas.x, t.x), std::max(medidas.y, t.y)),
                        c.estilo | wxST_NO_AUTORESIZE, c.nombre);
    }
    else
        control->Create(padre, c.id, traducido, lugar, medidas, c.estilo, wxDefaultValidator,
                        c.nombre);
    if ( c.color.IsOk() )
        control->SetForegroundColour(c.color);
    if ( c.puntos )
    {
        if constexpr ( std::is_same_v<Clase, wxStaticText> )
            ponerFuente(control, e.fuente(c.puntos, c.peso));
        else
            control->SetFont(e.fuente(c.puntos, c.peso));
    }
    return control;
}

} // anonymous namespace

// The window, row by row: member, id, window name, text, position, size,
// style, face, text colour, the caption that names it, the field it shows,
// and what bounds its text's room beside and below: one row a control, as
// a table is read.
// clang-format off
const MiFrame::Control MiFrame::CONTROLES[29] = {
    // the theme's own size for it at the usual text, so that it grows with
    // the window as the other buttons do
    { &MiFrame::ID_BUTTON3, idSalir, "ID_BUTTON3", wxTRANSLATE(L"Salir"),
      100, 360, 85, 34, 0, 0, FINA, {}, nullptr, -1, {}, {} },
    { &MiFrame::ID_STATICBITMAP1, idPasivo, "ID_STATICBITMAP1", nullptr,
      1, 1, -1, -1, 0, 0, FINA, {}, nullptr, -1, {}, {} },
    { &MiFrame::ID_STATICTEXT1, idPasivo, "ID_STATICTEXT1", wxTRANSLATE(L"TesviloWx"),
      99, 8, 129, 19, 0, 13, NEGRITA, COLOR_TITULO, nullptr, -1,
      {}, &MiFrame::ID_STATICTEXT2 },
    { &MiFrame::ID_STATICTEXT2, idPasivo, "ID_STATICTEXT2", PAGINA,
      60, 32, -1, -1, 0, 8, FINA, {}, nullptr, -1,
      {}, &MiFrame::ID_STATICTEXT3 },
    { &MiFrame::ID_STATICTEXT3, idPasivo, "ID_STATICTEXT3", wxTRANSLATE(L"Comunidad"),
      8, 64, -1, -1, 0, 0, FINA, {}, nullptr, -1,
      &MiFrame::ID_STATICTEXT14, &MiFrame::ID_STATICTEXT4 },
    { &MiFrame::ID_STATICTEXT4, idPasivo, "ID_STATICTEXT4", wxTRANSLATE(L"Provincia"),
      8, 88, -1, -1, 0, 0, FINA, {}, nullptr, -1,
      &MiFrame::ID_STATICTEXT15, &MiFrame::ID_STATICTEXT5 },
    { &MiFrame::ID_STATICTEXT5, idPasivo, "ID_STATICTEXT5", wxTRANSLATE(L"Población"),
      8, 112, -1, -1, 0, 0, FINA, {}, nullptr, -1,
      &MiFrame::ID_STATICTEXT16, &MiFrame::ID_STATICTEXT6 },
    { &MiFrame::ID_STATICTEXT6, idPasivo, "ID_STATICTEXT6", wxTRANSLATE(L"Latitud"),
      8, 136, -1, -1, 0, 0, FINA, {}, nullptr, -1,
      &MiFrame::ID_STATICTEXT17, &MiFrame::ID_STATICTEXT8 },
    { &MiFrame::ID_STATICTEXT7, idPasivo, "ID_STATICTEXT7", wxTRANSLATE(L"Longitud"),
      144, 136, -1, -1, 0, 0, FINA, {}, nullptr, -1,
      &MiFrame::ID_STATICTEXT18, &MiFrame::ID_TEXTCTRL1 },
    { &MiFrame::ID_STATICTEXT8, idPasivo, "ID_STATICTEXT8", wxTRANSLATE(L"GD (grados decimales)"),
      8, 160, -1, -1, 0, 8, FINA, {}, nullptr, -1,
      &MiFrame::ID_TEXTCTRL1, &MiFrame::ID_STATICTEXT9 },
    { &MiFrame::ID_STATICTEXT9, idPasivo, "ID_STATICTEXT9", wxTRANSLATE(L"Altitud"),
      8, 184, -1, -1, 0, 0, FINA, {}, nullptr, -1,
      &MiFrame::ID_STATICTEXT19, &MiFrame::ID_STATICTEXT10 },
    { &MiFrame::ID_STATICTEXT10, idPasivo, "ID_STATICTEXT10", wxTRANSLATE(L"Habitantes"),
      8, 208, -1, -1, 0, 0, FINA, {}, nullptr, -1,
      &MiFrame::ID_STATICTEXT20, &MiFrame::ID_STATICTEXT11 },
    { &MiFrame::ID_STATICTEXT11, idPasivo, "ID_STATICTEXT11", wxTRANSLATE(L"Hombres"),
      8, 232, -1, -1, 0, 0, FINA, {}, nullptr, -1,
      &MiFrame::ID_STATICTEXT21, &MiFrame::ID_STATICTEXT12 },
    { &MiFrame::ID_STATICTEXT12, idPasivo, "ID_STATICTEXT12", wxTRANSLATE(L"Mujeres"),
      8, 256, -1, -1, 0, 0, FINA, {}, nullptr, -1,
      &MiFrame::ID_STATICTEXT22, &MiFrame::ID_TEXTCTRL2 },
    { &MiFrame::ID_TEXTCTRL1, idPasivo, "ID_TEXTCTRL1", wxTRANSLATE(L"-"),
      136, 152, 150, 24, wxTE_READONLY, 0, FINA, {}, &MiFrame::ID_STATICTEXT8, -1, {}, {} },
    { &MiFrame::ID_TEXTCTRL2, idPasivo, "ID_TEXTCTRL2", nullptr,
      8, 292, 128, 24, 0, 13, NEGRITA, {}, nullptr, -1, {}, {} },
    { &MiFrame::ID_BUTTON1, idBuscar, "ID_BUTTON1", wxTRANSLATE(L"Buscar"),
      144, 292, 91, 24, 0, 0, FINA, {}, nullptr, -1, {}, {} },
    { &MiFrame::ID_STATICTEXT13, idPasivo, "ID_STATICTEXT13", wxTRANSLATE(L"Encontrados"),
      8, 330, -1, -1, 0, 0, FINA, {}, nullptr, -1,
      &MiFrame::ID_TEXTCTRL3, &MiFrame::ID_BUTTON3 },
    { &MiFrame::ID_BUTTON2, idSiguiente, "ID_BUTTON2", wxTRANSLATE(L"Siguiente"),
      144, 322, 91, 24, 0, 0, FINA, {}, nullptr, -1, {}, {} },
    // it takes the free room up to its caption, less a gap that keeps the
    // two apart, so that a count of six digits fits
    { &MiFrame::ID_TEXTCTRL3, idPasivo, "ID_TEXTCTRL3", wxTRANSLATE(L"-"),
      92, 322, 46, 24, wxTE_READONLY, 0, FINA, {}, &MiFrame::ID_STATICTEXT13, -1, {}, {} },
    // the value labels keep the size their fitting gives them, which the
    // toolkit would otherwise measure anew for each text
    { &MiFrame::ID_STATICTEXT14, idPasivo, "ID_STATICTEXT14", wxTRANSLATE(L"-"),
      104, 64, 128, 14, wxST_NO_AUTORESIZE, 11, NEGRITA, {}, &MiFrame::ID_STATICTEXT3, 0,
      {}, &MiFrame::ID_STATICTEXT15 },
    { &MiFrame::ID_STATICTEXT15, idPasivo, "ID_STATICTEXT15", wxTRANSLATE(L"-"),
      104, 88, -1, -1, wxST_NO_AUTORESIZE, 12, NEGRITA, {}, &MiFrame::ID_STATICTEXT4, 1,
      {}, &MiFrame::ID_STATICTEXT16 },
    { &MiFrame::ID_STATICTEXT16, idPasivo, "ID_STATICTEXT16", wxTRANSLATE(L"-"),
      104, 112, -1, -1, wxST_NO_AUTORESIZE, 12, NEGRITA, {}, &MiFrame::ID_STATICTEXT5, 2,
      {}, &MiFrame::ID_STATICTEXT6 },
    { &MiFrame::ID_STATICTEXT17, idPasivo, "ID_STATICTEXT17", wxTRANSLATE(L"-"),
      64, 136, 64, 14, wxST_NO_AUTORESIZE, 10, NEGRITA, {}, &MiFrame::ID_STATICTEXT6, 3,
      &MiFrame::ID_STATICTEXT7, &MiFrame::ID_STATICTEXT8 },
    { &MiFrame::ID_STATICTEXT18, idPasivo, "ID_STATICTEXT18", wxTRANSLATE(L"-"),
      208, 136, 64, 14, wxST_NO_AUTORESIZE, 10, NEGRITA, {}, &MiFrame::ID_STATICTEXT7, 4,
      {}, &MiFrame::ID_TEXTCTRL1 },
    { &MiFrame::ID_STATICTEXT19, idPasivo, "ID_STATICTEXT19", wxTRANSLATE(L"-"),
      96, 184, -1, -1, wxST_NO_AUTORESIZE, 10, NEGRITA, {}, &MiFrame::ID_STATICTEXT9, 5,
      {}, &MiFrame::ID_STATICTEXT20 },
    { &MiFrame::ID_STATICTEXT20, idPasivo, "ID_STATICTEXT20", wxTRANSLATE(L"-"),
      96, 208, -1, -1, wxST_NO_AUTORESIZE, 10, NEGRITA, {}, &MiFrame::ID_STATICTEXT10, 6,
      {}, &MiFrame::ID_STATICTEXT21 },
    { &MiFrame::ID_STATICTEXT21, idPasivo, "ID_STATICTEXT21", wxTRANSLATE(L"-"),
      96, 232, -1, -1, wxST_NO_AUTORESIZE, 10, NEGRITA, {}, &MiFrame::ID_STATICTEXT11, 7,
      {}, &MiFrame::ID_STATICTEXT22 },
    { &MiFrame::ID_STATICTEXT22, idPasivo, "ID_STATICTEXT22", wxTRANSLATE(L"-"),
      96, 256, -1, -1, wxST_NO_AUTORESIZE, 10, NEGRITA, {}, &MiFrame::ID_STATICTEXT12, 8,
      {}, &MiFrame::ID_TEXTCTRL2 },
};
// clang-format on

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
    Create(parent, id, _(L"Tesvilo"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
           "id");
    SetBackgroundColour(FONDO);
    dimensionar();
    crearControles();
    crearMenus();
    contrastar(this);
    nombrar();
    // a user starts by typing a town's name
    ID_TEXTCTRL2->SetFocus();
    abrirFichero();
}

// The scale, as far as the desktop's text needs, each fixed text measured in
// the face it gets; and the fixed size that it gives the window.
void MiFrame::dimensionar()
{
    std::vector<Leyenda> leyendas;
    for ( const Control& c : CONTROLES )
    {
        if ( !fijo(c) )
            continue;
        const Hueco h = hueco(c);
        leyendas.push_back(
            Leyenda{ wxGetTranslation(c.inicial), c.puntos, c.peso, h.ancho, h.alto });
    }
    SetClientObject(new EscalaGuardada(
        Escala(this, wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT), leyendas)));
    const wxSize medidas = escala().pixeles(CLIENTE);
    SetClientSize(medidas);
    // equal bounds fix the size, though the style keeps the resize border
    SetMinSize(medidas);
    SetMaxSize(medidas);
}

void MiFrame::crearControles()
{
    for ( const Control& c : CONTROLES )
        std::visit([&](auto miembro) { this->*miembro = crear(miembro, this, c, escala()); },
                   c.miembro);
    // the coordinate box has the theme's font until a value shrinks it
    static_cast<EscalaGuardada*>(GetClientObject())->escala.tomarFuenteCaja(ID_TEXTCTRL1);
}

void MiFrame::crearMenus()
{
    auto* barra = new wxMenuBar;
    auto* menu = new wxMenu(wxString());
    menu->Append(new wxMenuItem(menu, wxID_EXIT, _(L"Salir\tAlt-F4"), _(L"Quit the application"),
                                wxITEM_NORMAL));
    barra->Append(menu, _(L"&Menu"));
    auto* ayuda = new wxMenu(wxString());
    ayuda->Append(new wxMenuItem(ayuda, wxID_ABOUT, _(L"Acerca\tF1"),
                                 _(L"Show info about this application"), wxITEM_NORMAL));
    barra->Append(ayuda, _(L"Ayuda"));
    SetMenuBar(barra);
}

// Names the boxes and the logo for a screen reader and ties each caption to
// the control it names, and every other label to none.
void MiFrame::nombrar()
{
    for ( const Control& c : CONTROLES )
    {
        if ( const auto* etiqueta = std::get_if<Puntero<wxStaticText>>(&c.miembro) )
        {
            const Control* nombrado = nombradoPor(*etiqueta);
            atarRotulo(this->**etiqueta, nombrado ? ventana(nombrado->miembro) : nullptr);
        }
    }
    for ( const Control& c : CONTROLES )
        if ( c.rotulo && std::holds_alternative<Puntero<wxTextCtrl>>(c.miembro) )
            nombrarAccesible(ventana(c.miembro), (this->*c.rotulo)->GetLabel());
    // the search box has no caption, and a name of its own: not its button's
    nombrarAccesible(ID_TEXTCTRL2, _(L"Población a buscar"));
    // a picture has no text of its own to be read by
    nombrarAccesible(ID_STATICBITMAP1, _(L"Logotipo"));
}

void MiFrame::abrirFichero()
{
    fichero = abrirRegistros(FICHERO_REGISTROS);
    if ( !fichero )
    {
        std::strcpy(VARI, "Error abriendo fichero");
        // the box is shown before the window is drawn, with the icon too
        ponerIconos();
        wxMessageBox(wxString::FromUTF8(VARI), _(L"TALMIR ..Tesvilo"), wxOK | wxCENTRE, nullptr);
    }
}

const Escala& MiFrame::escala() const
{
    return static_cast<const EscalaGuardada*>(GetClientObject())->escala;
}

wxWindow* MiFrame::ventana(const Miembro& miembro) const
{
    return std::visit([this](auto m) -> wxWindow* { return this->*m; }, miembro);
}

void MiFrame::mostrarCuenta()
{
    // the count shown already keeps its size and font
    const wxString cuenta = wxString::Format(L"%ld", static_cast<long>(encontrados));
    if ( ID_TEXTCTRL3->GetValue() == cuenta )
        return;
    ID_TEXTCTRL3->SetValue(cuenta);
    ajustarCuenta();
}

void MiFrame::ajustarCuenta()
{
    // The largest size of the theme's font in which the count fits within
    // the box's own padding, down to the window's smallest texts; else within
    // a padding of a pixel. A count too long even for that, of seven digits
    // or more, widens the box to the right, and Siguiente moves over as far.
    const Escala& e = escala();
    const Control& caja = fila(&MiFrame::ID_TEXTCTRL3);
    const Control& boton = fila(&MiFrame::ID_BUTTON2);
    const int ancho = e.pixeles(caja.ancho);
    const Cabida c = cabida(ID_TEXTCTRL3, e.fuenteCaja(), e.menor(), e.aumento(), ancho);
    ajustarCaja(ID_TEXTCTRL3, c);
    if ( ID_TEXTCTRL3->GetSize().x != c.ancho )
    {
        ID_TEXTCTRL3->SetSize(wxSize(c.ancho, e.pixeles(caja.alto)));
        ID_BUTTON2->Move(e.pixeles(boton.x) + c.ancho - ancho, e.pixeles(boton.y));
    }
}

void MiFrame::OnQuit(wxCommandEvent& WXUNUSED(event))
{
    cerrar();
    Close(false);
    // The toolkit deletes the window when it next idles, which only an event
    // of the window system starts: a button pressed through the
    // accessibility interface brings none.
    wxWakeUpIdle();
}

void MiFrame::OnAbout(wxCommandEvent& WXUNUSED(event))
{
    const wxString text = wxString::Format(L"Programa tesviloWX\n%s\n%s", PAGINA, wxVERSION_STRING);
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
        avisarErrorLectura();
        return false;
    }
    encontrados = static_cast<int32_t>(
        std::min<int64_t>(cuenta.registros, std::numeric_limits<int32_t>::max()));
    mostrarCuenta();
    return true;
}

lector::Parada MiFrame::siguiente()
{
    tomarClave();
    const lector::Avance avance = lector::avanzar(fichero, mypoblacion);
    if ( avance.parada == lector::Parada::error )
        avisarErrorLectura();
    if ( avance.parada == lector::Parada::registro )
    {
        // a piece is at most TROZO bytes: it fits with its NUL
        std::memcpy(VARI, avance.pieza.c_str(), avance.pieza.size() + 1);
        partir(VARI, Partes);
    }
    return avance.parada;
}

void MiFrame::avisarErrorLectura()
{
    // the records read before the error are no count of the file's
    ID_TEXTCTRL3->SetValue(L"-");
    ajustarCuenta();
    const wxBusyCursorSuspender ahora;
    wxMessageBox(_(L"Error leyendo fichero"), _(L"TALMIR ..Tesvilo"), wxOK | wxCENTRE, this);
}

void MiFrame::mostrar()
{
    // A value that a control shows already keeps its text, size and font:
    // set anew, it would be laid out and drawn again for nothing.
    const Escala& e = escala();
    for ( const Control& c : CONTROLES )
    {
        if ( c.campoMostrado < 0 )
            continue;
        wxStaticText* etiqueta = this->*std::get<Puntero<wxStaticText>>(c.miembro);
        const wxString valor = mostrable(campo(VARI, Partes, c.campoMostrado));
        if ( etiqueta->GetLabelText() != valor )
            encajar(etiqueta, valor, e.fuente(c.puntos, c.peso), e.menor(), e.aumento(),
                    e.pixeles(hueco(c)));
    }
    const wxString texto = coordenadas(campo(VARI, Partes, 3), campo(VARI, Partes, 4), _(L","));
    if ( ID_TEXTCTRL1->GetValue() == texto )
        return;
    ID_TEXTCTRL1->SetValue(texto);
    // a coordinate text longer than any town's takes a smaller size
    ajustarCaja(ID_TEXTCTRL1, cabida(ID_TEXTCTRL1, e.fuenteCaja(), e.menor(), e.aumento(),
                                     ID_TEXTCTRL1->GetSize().x));
}

void MiFrame::OnBuscar(wxCommandEvent& WXUNUSED(event))
{
    // without a record file the search buttons do nothing
    if ( !fichero )
        return;
    wxBusyCursor ocupado;
    ID_TEXTCTRL2->SetValue(mayusculas(ID_TEXTCTRL2->GetValue()));
    // after a read error, which a message box has told, the shown record
    // stays as it was
    if ( !cuantos() )
        return;
    concluirPaso(siguiente(), [](const char* poblacion, const char* provincia) {
        return avisoCuenta(encontrados, poblacion, provincia);
    });
}

void MiFrame::OnSiguiente(wxCommandEvent& WXUNUSED(event))
{
    if ( !fichero )
        return;
    wxBusyCursor ocupado;
    concluirPaso(siguiente(), avisoSiguiente);
}

void MiFrame::concluirPaso(lector::Parada parada,
                           wxString (*aviso)(const char* poblacion, const char* provincia))
{
    switch ( parada )
    {
    case lector::Parada::registro:
        mostrar();
        anunciar(this, aviso(campo(VARI, Partes, 2), campo(VARI, Partes, 1)));
        break;
    case lector::Parada::finFichero:
        anunciar(this, aviso(nullptr, nullptr));
        break;
    case lector::Parada::error:
        break;
    }
}

// ----------------------------------------------------------------------------
// the application
// ----------------------------------------------------------------------------

namespace
{

// The toolkit's own texts (a box's menu, a message box's button) in the
// desktop's language, from GTK's catalogs and the toolkit's. The program's
// own texts are Spanish as written, which no catalog of the toolkit's turns
// into another; numbers, letters and bytes stay the C locale's.
void instalarTraducciones()
{
    // a desktop's language that the machine has no locale of stays English
    (void)std::setlocale(LC_MESSAGES, "");
    auto* traducciones = new wxTranslations;
    wxTranslations::Set(traducciones);
    // The desktop's languages in its order, each catalog looked for by its
    // name: the toolkit's own choice would first look for its catalog in the
    // folder of every language the machine has. English is the toolkit's own.
    for ( const wxString& idioma : wxUILocale::GetPreferredUILanguages() )
    {
        if ( idioma.BeforeFirst(L'_') == L"en" )
            break;
        traducciones->SetLanguage(idioma);
        if ( traducciones->AddStdCatalog() )
            break;
    }
    // the toolkit owns the catalogs it was given, which the analyser does
    // not see where no catalog is looked for
} // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks)

} // anonymous namespace

bool MiAplicacion::Initialize(int& argc, wxChar** argv)
{
    // The program's own work runs on one thread; the toolkit's font threads,
    // which only read the font configuration and sort fonts, share its heap
    // rather than each keeping one: told before the first of them starts.
    (void)mallopt(M_ARENA_MAX, 1);
    // the fonts first: their configuration is read meanwhile
    prepararFuentes();
    return wxApp::Initialize(argc, argv);
}

bool MiAplicacion::OnInit()
{
    // The base class is not called: the program takes no command line.
    entrarEnDatos(PROGRAMA_INSTALADO, CARPETA_DATOS, FICHERO_REGISTROS);
    // the PNG decoder alone: the logo is a file of any folder
    wxImage::CleanUpHandlers();
    wxImage::AddHandler(new wxPNGHandler);
    instalarTraducciones();
    auto* frame = new MiFrame(nullptr, wxID_ANY);
    // the icon once the window is drawn, unless a box before it had it: it
    // is no part of the window's picture
    trasDibujarse(frame, ponerIconos);
    frame->Show(true);
    return true;
}
