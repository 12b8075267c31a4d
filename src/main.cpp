/////////////////////////////////////////////////////////////////////////////
// Name:        main.cpp
// Purpose:     Tesvilo, a look-up tool for Spanish towns
// Licence:     MIT
/////////////////////////////////////////////////////////////////////////////

#include "main.h"

#include <wx/image.h>

#include <clocale>
#include <cstring>
#include <cwctype>
#include <limits>
#include <locale.h>
#include <vector>

// ============================================================================
// the record file
// ============================================================================

FILE* fichero = nullptr;
char VARI[256];
int32_t Partes[10];
char mypoblacion[100];
int32_t encontrados;

const wchar_t kWebAddress[] = L"https://tesvilo.example.org/";

bool recordOpen()
{
    fichero = std::fopen("tesvilo0.txt", "r");
    return fichero != nullptr;
}

void recordRewind()
{
    // rewind() also forgets a read error, so each search starts afresh
    std::rewind(fichero);
}

bool recordSplit()
{
    const size_t n = std::strlen(VARI);
    int32_t c = 0;
    for ( size_t p = 0; p < n; ++p )
    {
        if ( VARI[p] != ':' )
            continue;
        VARI[p] = '\0';
        Partes[c++] = static_cast<int32_t>(p + 1);
        if ( c == 8 )
            return true;
    }
    return false;
}

const char* recordField(int k)
{
    return k == 0 ? VARI : VARI + Partes[k - 1];
}

void recordClose()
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
// the scan
//
// A scan reads the file in large blocks and finds in them the same pieces
// that successive fgets() calls with VARI's limit would return: a piece ends
// after a newline or after kPieceMax bytes, whichever comes first. With a key,
// only the pieces in which the key occurs at all are split and tested, and
// the rest are stepped over without looking at them line by line.
// ----------------------------------------------------------------------------

namespace
{

// A scan reads small blocks at first, so that a "Siguiente" whose match is
// near reads little, and doubles them up to the largest as it goes on.
constexpr size_t kFirstBlock = size_t(4) * 1024;
constexpr size_t kBlock = size_t(256) * 1024;
constexpr size_t kNone = static_cast<size_t>(-1);

// Whether the piece [s, e) is a record whose town field holds the key. The
// piece ends at its first NUL byte, as the C string in VARI would.
bool pieceMatches(const char* s, const char* e, const char* key, size_t len)
{
    if ( const void* nul = std::memchr(s, '\0', e - s) )
        e = static_cast<const char*>(nul);

    const char* colon[8];
    const char* p = s;
    for ( int i = 0; i < 8; ++i )
    {
        const void* q = std::memchr(p, ':', e - p);
        if ( !q )
            return false;
        colon[i] = static_cast<const char*>(q);
        p = colon[i] + 1;
        // the town field is known after the third colon: reject early
        if ( i == 2 && len > 0 )
        {
            const char* town = colon[1] + 1;
            const size_t townLen = colon[2] - town;
            if ( townLen < len || !memmem(town, townLen, key, len) )
                return false;
        }
    }
    return true;
}

class Scanner
{
public:
    Scanner(FILE* f, const char* key, size_t block)
        : m_file(f), m_key(key), m_len(std::strlen(key)), m_block(block)
    {
        const long at = std::ftell(f);
        m_base = at < 0 ? 0 : at;
    }

    // Finds the next matching piece; on success [m_start, m_end) holds it.
    bool next()
    {
        for ( ;; )
        {
            if ( findInLoaded() )
                return true;
            if ( m_eof )
                return false;
            load();
        }
    }

    // Makes the piece found the current record and moves the file past it.
    void takeCurrent()
    {
        const size_t n = m_end - m_start;
        std::memcpy(VARI, m_buf.data() + m_start, n);
        VARI[n] = '\0';
        recordSplit();
        // a seek to a place already read cannot fail on a file
        (void)std::fseek(m_file, m_base + static_cast<long>(m_end), SEEK_SET);
    }

private:
    // Start of the piece holding byte p, knowing that m_pos starts a piece.
    size_t pieceStart(size_t p) const
    {
        const char* b = m_buf.data();
        const void* nl = memrchr(b + m_pos, '\n', p - m_pos);
        const size_t line = nl ? static_cast<const char*>(nl) - b + 1 : m_pos;
        return line + (p - line) / kPieceMax * kPieceMax;
    }

    // End of the piece starting at s, or kNone when it is not all loaded.
    size_t pieceEnd(size_t s) const
    {
        const size_t limit = std::min(s + kPieceMax, m_have);
        const char* b = m_buf.data();
        if ( const void* nl = std::memchr(b + s, '\n', limit - s) )
            return static_cast<const char*>(nl) - b + 1;
        if ( s + kPieceMax <= m_have || (m_eof && s < m_have) )
            return limit;
        return kNone;
    }

    bool findInLoaded()
    {
        const char* b = m_buf.data();
        while ( m_pos < m_have )
        {
            size_t s = m_pos;
            if ( m_len > 0 )
            {
                const void* hit = memmem(b + m_pos, m_have - m_pos, m_key, m_len);
                if ( !hit )
                {
                    // nothing here can match; keep only an unfinished piece
                    s = m_eof ? m_have : pieceStart(m_have - 1);
                    const size_t e = m_eof ? m_have : pieceEnd(s);
                    m_pos = e == kNone ? s : e;
                    return false;
                }
                s = pieceStart(static_cast<const char*>(hit) - b);
            }
            const size_t e = pieceEnd(s);
            if ( e == kNone )
            {
                m_pos = s;
                return false;
            }
            m_pos = e;
            if ( pieceMatches(b + s, b + e, m_key, m_len) )
            {
                m_start = s;
                m_end = e;
                return true;
            }
        }
        return false;
    }

    // Keeps the unfinished piece at the front and reads the next block.
    void load()
    {
        const size_t keep = m_have - m_pos;
        // an unfinished piece is shorter than kPieceMax
        m_buf.resize(m_block + kPieceMax);
        char* b = m_buf.data();
        std::memmove(b, b + m_pos, keep);
        m_base += static_cast<long>(m_pos);
        m_have = keep;
        m_pos = 0;
        const size_t want = m_buf.size() - keep;
        const size_t got = std::fread(b + keep, 1, want, m_file);
        m_block = std::min(2 * m_block, kBlock);
        m_have += got;
        // a short read is the end of the file or a read error
        m_eof = got < want;
    }

    FILE* const m_file;
    const char* const m_key;
    const size_t m_len;
    size_t m_block;     // size of the next read
    std::vector<char> m_buf;
    long m_base = 0;    // file offset of m_buf[0]
    size_t m_have = 0;  // bytes loaded
    size_t m_pos = 0;   // start of the first piece not yet judged
    size_t m_start = 0, m_end = 0;
    bool m_eof = false;
};

} // anonymous namespace

int32_t scanCount(const char* key)
{
    Scanner scan(fichero, key, kBlock);
    int64_t n = 0;
    while ( scan.next() )
        ++n;
    return static_cast<int32_t>(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
}

bool scanNext(const char* key)
{
    Scanner scan(fichero, key, kFirstBlock);
    if ( !scan.next() )
        return false;
    scan.takeCurrent();
    return true;
}

// ============================================================================
// texts
// ============================================================================

wxString fieldText(const char* bytes)
{
    const wxString strict = wxString::FromUTF8(bytes);
    if ( !strict.empty() || !*bytes )
        return strict;

    // not valid UTF-8 (a Latin-1 file, say): decode what is valid and show
    // each stray byte as the replacement character
    wxString out;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    while ( *p )
    {
        const unsigned c = *p;
        int n = 0;
        uint32_t cp = 0;
        if ( c < 0x80 )
            n = 1, cp = c;
        else if ( c >= 0xC2 && c <= 0xDF )
            n = 2, cp = c & 0x1F;
        else if ( c >= 0xE0 && c <= 0xEF )
            n = 3, cp = c & 0x0F;
        else if ( c >= 0xF0 && c <= 0xF4 )
            n = 4, cp = c & 0x07;

        bool ok = n > 0;
        for ( int i = 1; ok && i < n; ++i )
        {
            // the terminating NUL fails this test, so no read goes past it
            ok = (p[i] & 0xC0) == 0x80;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if ( ok && n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) )
            ok = false;
        if ( ok && n == 4 && (cp < 0x10000 || cp > 0x10FFFF) )
            ok = false;

        if ( ok )
        {
            out += wxUniChar(cp);
            p += n;
        }
        else
        {
            out += wxUniChar(0xFFFD);
            ++p;
        }
    }
    return out;
}

wxString coordText(const wxString& sep)
{
    char* lat = VARI + Partes[2];
    char* lon = VARI + Partes[3];
    for ( char* field : { lat, lon } )
        for ( char* p = field; *p; ++p )
            if ( *p == ',' )
                *p = '.';
    return fieldText(lat) + sep + fieldText(lon);
}

wxString upperKey(const wxString& text)
{
    // The process runs in the C locale, whose towupper() knows only ASCII;
    // a UTF-8 character type table also upper-cases ñ, á, ç ...
    static const locale_t utf8 = []
    {
        locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
        return loc ? loc : newlocale(LC_CTYPE_MASK, "en_US.UTF-8", nullptr);
    }();
    if ( !utf8 )
        return text.Upper();

    wxString out;
    out.reserve(text.length());
    for ( const wxUniChar c : text )
        out += wxUniChar(static_cast<wxUniChar::value_type>(
            towupper_l(static_cast<wint_t>(c.GetValue()), utf8)));
    return out;
}

// ============================================================================
// the main window
// ============================================================================

namespace
{

// Every control that raises no command shares this id.
constexpr int kIdPassive = 1010;
constexpr int kIdBuscar = 1030;
constexpr int kIdSiguiente = 1031;
constexpr int kIdSalir = 1032;

const wxColour kBackground(255, 255, 176);
const wxColour kTitleColour(33, 55, 128);

wxFont tableFont(int points, wxFontWeight weight)
{
    return wxFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, weight,
                  false, "Sans", wxFONTENCODING_DEFAULT);
}

wxStaticText* newLabel(wxWindow* parent, const wxString& text,
                       const wxPoint& pos, const wxSize& size, const char* name)
{
    auto* label = new wxStaticText;
    label->Create(parent, kIdPassive, text, pos, size, 0, name);
    return label;
}

wxTextCtrl* newBox(wxWindow* parent, const wxString& text, const wxPoint& pos,
                   const wxSize& size, long style, const char* name)
{
    auto* box = new wxTextCtrl;
    box->Create(parent, kIdPassive, text, pos, size, style, wxDefaultValidator, name);
    return box;
}

wxButton* newButton(wxWindow* parent, int id, const wxString& text,
                    const wxPoint& pos, const wxSize& size, const char* name)
{
    auto* button = new wxButton;
    button->Create(parent, id, text, pos, size, 0, wxDefaultValidator, name);
    return button;
}

} // anonymous namespace

wxBEGIN_EVENT_TABLE(MiFrame, wxFrame)
    EVT_BUTTON(kIdSalir, MiFrame::OnQuit)
    EVT_MENU(wxID_ABOUT, MiFrame::OnAbout)
    EVT_MENU(wxID_EXIT, MiFrame::OnQuit)
    EVT_BUTTON(kIdBuscar, MiFrame::OnBuscar)
    EVT_BUTTON(kIdSiguiente, MiFrame::OnSiguiente)
wxEND_EVENT_TABLE()

MiFrame::MiFrame(wxWindow* parent, int id)
{
    // Wide literals throughout: the program runs in the C locale, in which a
    // narrow literal with an accent would convert to an empty string.
    Create(parent, id, _(L"Tesvilo"), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_FRAME_STYLE, "id");
    SetBackgroundColour(kBackground);
    SetClientSize(wxSize(350, 434));
    // equal bounds fix the size, though the style keeps the resize border
    SetMinSize(wxSize(350, 434));
    SetMaxSize(wxSize(350, 434));

    const wxString dash = _(L"-");

    ID_BUTTON3 = newButton(this, kIdSalir, _(L"Salir"), wxPoint(100, 360),
                           wxDefaultSize, "ID_BUTTON3");

    {
        // a missing or broken logo leaves an empty picture
        wxImage image(L"./logo.png", wxBITMAP_TYPE_ANY, -1);
        const wxBitmap bitmap = image.IsOk() ? wxBitmap(image, -1) : wxBitmap();
        ID_STATICBITMAP1 = new wxStaticBitmap;
        ID_STATICBITMAP1->Create(this, kIdPassive, bitmap, wxPoint(1, 1),
                                 wxDefaultSize, 0, "ID_STATICBITMAP1");
    }

    ID_STATICTEXT1 = newLabel(this, _(L"TesviloWx"), wxPoint(99, 8), wxSize(129, 19), "ID_STATICTEXT1");
    ID_STATICTEXT1->SetForegroundColour(kTitleColour);
    ID_STATICTEXT1->SetFont(tableFont(13, wxFONTWEIGHT_BOLD));
    ID_STATICTEXT2 = newLabel(this, _(kWebAddress), wxPoint(60, 32), wxDefaultSize, "ID_STATICTEXT2");
    ID_STATICTEXT2->SetFont(tableFont(8, wxFONTWEIGHT_NORMAL));
    ID_STATICTEXT3 = newLabel(this, _(L"Comunidad"), wxPoint(8, 64), wxDefaultSize, "ID_STATICTEXT3");
    ID_STATICTEXT4 = newLabel(this, _(L"Provincia"), wxPoint(8, 88), wxDefaultSize, "ID_STATICTEXT4");
    ID_STATICTEXT5 = newLabel(this, _(L"Población"), wxPoint(8, 112), wxDefaultSize, "ID_STATICTEXT5");
    ID_STATICTEXT6 = newLabel(this, _(L"Latitud"), wxPoint(8, 136), wxDefaultSize, "ID_STATICTEXT6");
    ID_STATICTEXT7 = newLabel(this, _(L"Longitud"), wxPoint(144, 136), wxDefaultSize, "ID_STATICTEXT7");
    ID_STATICTEXT8 = newLabel(this, _(L"GD (grados decimales)"), wxPoint(8, 160), wxDefaultSize, "ID_STATICTEXT8");
    ID_STATICTEXT8->SetFont(tableFont(8, wxFONTWEIGHT_NORMAL));
    ID_STATICTEXT9 = newLabel(this, _(L"Altitud"), wxPoint(8, 184), wxDefaultSize, "ID_STATICTEXT9");
    ID_STATICTEXT10 = newLabel(this, _(L"Habitantes"), wxPoint(8, 208), wxDefaultSize, "ID_STATICTEXT10");
    ID_STATICTEXT11 = newLabel(this, _(L"Hombres"), wxPoint(8, 232), wxDefaultSize, "ID_STATICTEXT11");
    ID_STATICTEXT12 = newLabel(this, _(L"Mujeres"), wxPoint(8, 256), wxDefaultSize, "ID_STATICTEXT12");

    ID_TEXTCTRL1 = newBox(this, dash, wxPoint(136, 152), wxSize(150, 24), wxTE_READONLY, "ID_TEXTCTRL1");
    ID_TEXTCTRL2 = newBox(this, wxString(), wxPoint(8, 292), wxSize(128, 24), 0, "ID_TEXTCTRL2");
    ID_TEXTCTRL2->SetFont(tableFont(13, wxFONTWEIGHT_BOLD));
    ID_BUTTON1 = newButton(this, kIdBuscar, _(L"Buscar"), wxPoint(144, 292), wxSize(91, 24), "ID_BUTTON1");
    ID_STATICTEXT13 = newLabel(this, _(L"Encontrados"), wxPoint(8, 330), wxDefaultSize, "ID_STATICTEXT13");
    ID_BUTTON2 = newButton(this, kIdSiguiente, _(L"Siguiente"), wxPoint(144, 322), wxSize(91, 24), "ID_BUTTON2");
    ID_TEXTCTRL3 = newBox(this, dash, wxPoint(104, 322), wxSize(32, 24), wxTE_READONLY, "ID_TEXTCTRL3");

    ID_STATICTEXT14 = newLabel(this, dash, wxPoint(104, 64), wxSize(128, 14), "ID_STATICTEXT14");
    ID_STATICTEXT14->SetFont(tableFont(11, wxFONTWEIGHT_BOLD));
    ID_STATICTEXT15 = newLabel(this, dash, wxPoint(104, 88), wxDefaultSize, "ID_STATICTEXT15");
    ID_STATICTEXT15->SetFont(tableFont(12, wxFONTWEIGHT_BOLD));
    ID_STATICTEXT16 = newLabel(this, dash, wxPoint(104, 112), wxDefaultSize, "ID_STATICTEXT16");
    ID_STATICTEXT16->SetFont(tableFont(12, wxFONTWEIGHT_BOLD));
    ID_STATICTEXT17 = newLabel(this, dash, wxPoint(64, 136), wxSize(64, 14), "ID_STATICTEXT17");
    ID_STATICTEXT17->SetFont(tableFont(10, wxFONTWEIGHT_BOLD));
    ID_STATICTEXT18 = newLabel(this, dash, wxPoint(208, 136), wxSize(64, 14), "ID_STATICTEXT18");
    ID_STATICTEXT18->SetFont(tableFont(10, wxFONTWEIGHT_BOLD));
    ID_STATICTEXT19 = newLabel(this, dash, wxPoint(96, 184), wxDefaultSize, "ID_STATICTEXT19");
    ID_STATICTEXT19->SetFont(tableFont(10, wxFONTWEIGHT_BOLD));
    ID_STATICTEXT20 = newLabel(this, dash, wxPoint(96, 208), wxDefaultSize, "ID_STATICTEXT20");
    ID_STATICTEXT20->SetFont(tableFont(10, wxFONTWEIGHT_BOLD));
    ID_STATICTEXT21 = newLabel(this, dash, wxPoint(96, 232), wxDefaultSize, "ID_STATICTEXT21");
    ID_STATICTEXT21->SetFont(tableFont(10, wxFONTWEIGHT_BOLD));
    ID_STATICTEXT22 = newLabel(this, dash, wxPoint(96, 256), wxDefaultSize, "ID_STATICTEXT22");
    ID_STATICTEXT22->SetFont(tableFont(10, wxFONTWEIGHT_BOLD));

    auto* bar = new wxMenuBar;
    auto* fileMenu = new wxMenu(wxString());
    fileMenu->Append(new wxMenuItem(fileMenu, wxID_EXIT, _(L"Salir\tAlt-F4"),
                                    _(L"Quit the application"), wxITEM_NORMAL));
    bar->Append(fileMenu, _(L"&Menu"));
    auto* helpMenu = new wxMenu(wxString());
    helpMenu->Append(new wxMenuItem(helpMenu, wxID_ABOUT, _(L"Acerca\tF1"),
                                    _(L"Show info about this application"), wxITEM_NORMAL));
    bar->Append(helpMenu, _(L"Ayuda"));
    SetMenuBar(bar);

    if ( !recordOpen() )
    {
        std::strcpy(VARI, "Error abriendo fichero");
        wxMessageBox(wxString::FromUTF8(VARI), _(L"TALMIR ..Tesvilo"),
                     wxOK | wxCENTRE, nullptr);
    }
}

void MiFrame::OnQuit(wxCommandEvent& WXUNUSED(event))
{
    recordClose();
    Close(false);
}

void MiFrame::OnAbout(wxCommandEvent& WXUNUSED(event))
{
    const wxString text = wxString::Format(L"Programa tesviloWX\n%s\n%s",
                                           kWebAddress, wxVERSION_STRING);
    wxMessageBox(text, L"TALMIR", wxOK | wxICON_INFORMATION, this);
}

// ----------------------------------------------------------------------------
// searching
// ----------------------------------------------------------------------------

void MiFrame::takeKey()
{
    const std::string utf8 = ID_TEXTCTRL2->GetValue().utf8_string();
    // the last byte is never written, so the key stays terminated
    std::strncpy(mypoblacion, utf8.c_str(), sizeof mypoblacion - 1);
}

void MiFrame::cuantos()
{
    recordRewind();
    takeKey();
    encontrados = 0;
    encontrados = scanCount(mypoblacion);
    ID_TEXTCTRL3->SetValue(wxString::Format(L"%ld", static_cast<long>(encontrados)));
    recordRewind();
}

bool MiFrame::siguiente()
{
    takeKey();
    return scanNext(mypoblacion);
}

void MiFrame::mostrar()
{
    wxStaticText* const labels[9] = {
        ID_STATICTEXT14, ID_STATICTEXT15, ID_STATICTEXT16,
        ID_STATICTEXT17, ID_STATICTEXT18, ID_STATICTEXT19,
        ID_STATICTEXT20, ID_STATICTEXT21, ID_STATICTEXT22,
    };
    // SetLabelText, so that an '&' in the data is shown and not taken for
    // a mnemonic
    for ( int k = 0; k < 9; ++k )
        labels[k]->SetLabelText(fieldText(recordField(k)));
    ID_TEXTCTRL1->SetValue(coordText(_(L",")));
}

void MiFrame::OnBuscar(wxCommandEvent& WXUNUSED(event))
{
    // without a record file the search buttons do nothing
    if ( !fichero )
        return;
    wxBusyCursor busy;
    ID_TEXTCTRL2->SetValue(upperKey(ID_TEXTCTRL2->GetValue()));
    cuantos();
    if ( siguiente() )
        mostrar();
}

void MiFrame::OnSiguiente(wxCommandEvent& WXUNUSED(event))
{
    if ( !fichero )
        return;
    wxBusyCursor busy;
    if ( siguiente() )
        mostrar();
}

// ============================================================================
// the application
// ============================================================================

bool MiAplicacion::OnInit()
{
    // The base class is not called: the program takes no command line.
    wxInitAllImageHandlers();
    auto* frame = new MiFrame(nullptr, wxID_ANY);
    frame->Show(true);
    return true;
}

#ifdef TESVILO_NO_ENTRY
// The tests bring their own entry point and share everything above.
wxIMPLEMENT_APP_NO_MAIN(MiAplicacion);
#else
wxIMPLEMENT_APP(MiAplicacion);
#endif
