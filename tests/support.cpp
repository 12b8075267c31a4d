// The helpers of tests/support.h.
#include "support.h"

#include "reference.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

// GoogleTest picks this up when an assertion on a wxString fails, so that the message shows the
// text itself in quotes.
void PrintTo(const wxString& s, std::ostream* os)
{
    *os << '"' << s.utf8_string() << '"';
}

ScratchDir::ScratchDir()
{
    // mkdtemp() writes the chosen name over the X's, so this must be a writable array. The working
    // directory changed below belongs to the whole process: nested instances must end in reverse
    // order to restore the right one.
    char tmpl[] = "/tmp/tesvilo-test-XXXXXX";
    m_path = mkdtemp(tmpl);
    m_previous = std::filesystem::current_path().string();
    std::filesystem::current_path(m_path);
}

ScratchDir::~ScratchDir()
{
    // Step out of the folder before removing it. The error_code form keeps remove_all() from
    // throwing out of a destructor, and a failed removal is reported as a test failure instead.
    std::filesystem::current_path(m_previous);
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
    EXPECT_FALSE(ec) << ec.message();
}

void ScratchDir::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream out(m_path + "/" + name, std::ios::binary);
    out << bytes;
}

int64_t compareTargets(const std::string& path, const std::string& key)
{
    SCOPED_TRACE("key \"" + key + "\"");
    FILE* ref = std::fopen(path.c_str(), "r");
    // ASSERT_NE returns without a value and so cannot stand in a function returning int64_t, hence
    // the check and the separate return. In the lambda below it can, where it ends the check of
    // that one target and lets the others run.
    EXPECT_NE(ref, nullptr);
    if ( !ref )
        return 0;
    const reference::Walk expected = reference::walk(ref, key.c_str());
    std::fclose(ref);
    reference::forEachTarget([&](const char* target) {
        SCOPED_TRACE(target);
        FILE* f = std::fopen(path.c_str(), "r");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(reference::firstDifference(f, expected, key.c_str()), "");
        std::fclose(f);
    });
    return expected.count;
}

void ScratchDir::copyLogo() const
{
    // The constructor has already moved the process into the scratch folder, so a relative
    // TESVILO_LOGO would be looked up there.
    write("logo.png", readFile(TESVILO_LOGO));
}

std::string readFile(const std::string& path)
{
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string recordWith(int k, const std::wstring& value)
{
    std::vector<std::wstring> fields = {
        L"C", L"P", L"T", L"40,1", L"-3,1", L"1", L"2", L"3", L"4"
    };
    // k is a field index from 0 to 8 and is not checked. recordWith(2, L"MADRID") gives
    // "C:P:MADRID:40,1:-3,1:1:2:3:4" and a newline.
    fields[k] = value;
    std::wstring line;
    for ( const std::wstring& f : fields )
        line += (line.empty() ? L"" : L":") + f;
    return utf8(line) + "\n";
}

// The thread starts within the initializer list and reads m_path and m_stop right away, so the
// class must declare both before m_thread.
PipeWriter::PipeWriter(std::string path) : m_path(std::move(path)), m_thread([this] { run(); }) {}

PipeWriter::~PipeWriter()
{
    // Ends run() when no reader ever came, after at most about one 10 ms pause. The join is
    // required: destroying a std::thread that is still joinable terminates the program.
    m_stop = true;
    m_thread.join();
}

void PipeWriter::run()
{
    while ( !m_stop )
    {
        // fails at once with ENXIO while nobody reads
        const int fd = open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if ( fd >= 0 )
        {
            // A successful open means that a reader is there. Closing without writing gives that
            // reader an end of file with no data, and the thread's work is done.
            close(fd);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void resetRecordState()
{
    // These are globals of the program that outlive a frame, so without this a test would start
    // with the record and count of the one before. The sizeof calls clear the whole of each only
    // while they are arrays, not pointers.
    cerrar();
    std::memset(VARI, 0, sizeof VARI);
    std::memset(Partes, 0, sizeof Partes);
    std::memset(mypoblacion, 0, sizeof mypoblacion);
    encontrados = 0;
}

MiFrame* buildFrame()
{
    // The state is cleared before the constructor can see it. The frame is to be ended with
    // destroyFrame(), not with delete.
    resetRecordState();
    return new MiFrame(nullptr, wxID_ANY);
}

void settle()
{
    // Handling one event can queue others, so a single pass may not be enough. Five is a fixed
    // number of passes, not a wait until nothing is left.
    for ( int i = 0; i < 5; ++i )
    {
        wxYield();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle(); // deletes the windows closed
    }
}

void settleFrames(int ms)
{
    // ms is a lower bound, since the time settle() takes is not counted: 25 gives three rounds of
    // settling and sleeping, then the final settle().
    for ( int t = 0; t < ms; t += 10 )
    {
        settle();
        wxMilliSleep(10);
    }
    settle();
}

void destroyFrame(MiFrame* frame)
{
    // Destroy() on a top-level window only schedules the deletion, which happens in settle()'s
    // idle step. The globals are therefore reset after it, when the frame is gone. The
    // IsBeingDeleted() test allows for a frame already closed by the test but not yet deleted; one
    // already deleted must not be passed.
    if ( frame && !frame->IsBeingDeleted() )
        frame->Destroy();
    settle();
    resetRecordState();
}

void command(wxWindow* frame, wxEventType type, int id)
{
    // The event is handled before this returns. It goes straight to the frame with the frame as
    // its source, so whether the button or menu item of that id is enabled plays no part, and an
    // event without a handler passes silently.
    wxCommandEvent event(type, id);
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
}

std::string utf8(const wxString& s)
{
    return s.utf8_string();
}

std::string accessibleName(wxWindow* w)
{
    const char* name = atk_object_get_name(gtk_widget_get_accessible(GTK_WIDGET(w->GetHandle())));
    return name ? name : "";
}

Desktop::Desktop(int points, double scale)
{
    // Saves the process-wide GTK font and resolution for the destructor to put back. Instances
    // that overlap must end in reverse order.
    GtkSettings* settings = gtk_settings_get_default();
    gchar* font = nullptr;
    g_object_get(settings, "gtk-font-name", &font, "gtk-xft-dpi", &m_dpi, nullptr);
    m_font = font;
    g_free(font);
    PangoFontDescription* d = pango_font_description_from_string(m_font.c_str());
    // Only the size is replaced; family and style stay the desktop's. Pango counts sizes in units
    // of PANGO_SCALE per point.
    pango_font_description_set_size(d, points * PANGO_SCALE);
    gchar* larger = pango_font_description_to_string(d);
    // GTK's own 96 dpi when the desktop sets none
    const int dpi = m_dpi > 0 ? m_dpi : 96 * 1024;
    // gtk-xft-dpi is in 1024ths of a dot per inch: with none set and a scale of 1.5, 98304 becomes
    // 147456. m_dpi keeps the value as read, even when it is not positive, so that the old state
    // comes back exactly.
    g_object_set(settings, "gtk-font-name", larger, "gtk-xft-dpi", int(std::lround(dpi * scale)),
                 nullptr);
    g_free(larger);
    pango_font_description_free(d);
}

Desktop::~Desktop()
{
    g_object_set(gtk_settings_get_default(), "gtk-font-name", m_font.c_str(), "gtk-xft-dpi", m_dpi,
                 nullptr);
}

wxImage screenshot(wxWindow* frame)
{
    // drawn afresh into an image of its own, as GTK draws it on the screen:
    // the screen itself shows whatever window of another test is on top
    const wxSize size = frame->GetClientSize();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.x, size.y);
    cairo_t* cr = cairo_create(surface);
    gtk_widget_draw(frame->m_wxwindow, cr);
    cairo_destroy(cr);
    // Pending drawing must reach the memory before the pixels are read directly. They belong to
    // the surface, which is therefore destroyed after the loop.
    cairo_surface_flush(surface);
    wxImage image(size.x, size.y);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    for ( int y = 0; y < size.y; ++y )
        for ( int x = 0; x < size.x; ++x )
        {
            // An RGB24 pixel is a 32-bit word in the machine's own byte order with its top byte
            // unused, so it is read whole and shifted: 0x00FF8000 gives 255, 128, 0. Rows are
            // stride bytes apart, which may be more than four times the width.
            uint32_t p = 0;
            std::memcpy(&p, pixels + y * stride + x * 4, 4);
            image.SetRGB(x, y, (p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
        }
    cairo_surface_destroy(surface);
    return image;
}

SearchWindow::SearchWindow(const std::string& records)
{
    // The m_dir member has already made the scratch folder the working directory. Both files are
    // written before the frame exists, so they are there from its first look.
    m_dir.write("tesvilo0.txt", records);
    m_dir.copyLogo();
    m_frame = buildFrame();
}

SearchWindow::~SearchWindow()
{
    // The frame goes here, before the m_dir member is destroyed and removes the folder with the
    // files.
    destroyFrame(m_frame);
}

void SearchWindow::type(const wxString& key)
{
    // SetValue() replaces the whole text and sends a text event, as typing would; ChangeValue()
    // would send none.
    control<wxTextCtrl>(m_frame, "ID_TEXTCTRL2")->SetValue(key);
}

wxString SearchWindow::box() const
{
    return control<wxTextCtrl>(m_frame, "ID_TEXTCTRL2")->GetValue();
}

wxString SearchWindow::count() const
{
    return control<wxTextCtrl>(m_frame, "ID_TEXTCTRL3")->GetValue();
}

wxString SearchWindow::coords() const
{
    return control<wxTextCtrl>(m_frame, "ID_TEXTCTRL1")->GetValue();
}

wxString SearchWindow::value(int k) const
{
    return valueLabel(m_frame, k)->GetLabelText();
}

// The names tell the rows apart: the 1010 in the third column is shared by all but the three
// buttons. The bound is fixed at 29, so a row taken out without lowering it leaves a zeroed one,
// with a null name, at the end.
const ControlRow kControls[29] = {
    { "ID_BUTTON3", "wxButton", 1032, L"Salir", 100, 360, 85, 34, 0, false },
    // the shipped logo's size
    { "ID_STATICBITMAP1", "wxStaticBitmap", 1010, nullptr, 1, 1, 96, 60, 0, false },
    { "ID_STATICTEXT1", "wxStaticText", 1010, L"TesviloWx", 99, 8, 129, 19, 13, true },
    { "ID_STATICTEXT2", "wxStaticText", 1010, nullptr, 60, 32, -1, -1, 8, false },
    { "ID_STATICTEXT3", "wxStaticText", 1010, L"Comunidad", 8, 64, -1, -1, 0, false },
    { "ID_STATICTEXT4", "wxStaticText", 1010, L"Provincia", 8, 88, -1, -1, 0, false },
    { "ID_STATICTEXT5", "wxStaticText", 1010, L"Población", 8, 112, -1, -1, 0, false },
    { "ID_STATICTEXT6", "wxStaticText", 1010, L"Latitud", 8, 136, -1, -1, 0, false },
    { "ID_STATICTEXT7", "wxStaticText", 1010, L"Longitud", 144, 136, -1, -1, 0, false },
    { "ID_STATICTEXT8", "wxStaticText", 1010, L"GD (grados decimales)", 8, 160, -1, -1, 8, false },
    { "ID_STATICTEXT9", "wxStaticText", 1010, L"Altitud", 8, 184, -1, -1, 0, false },
    { "ID_STATICTEXT10", "wxStaticText", 1010, L"Habitantes", 8, 208, -1, -1, 0, false },
    { "ID_STATICTEXT11", "wxStaticText", 1010, L"Hombres", 8, 232, -1, -1, 0, false },
    { "ID_STATICTEXT12", "wxStaticText", 1010, L"Mujeres", 8, 256, -1, -1, 0, false },
    { "ID_TEXTCTRL1", "wxTextCtrl", 1010, L"-", 136, 152, 150, 24, 0, false },
    { "ID_TEXTCTRL2", "wxTextCtrl", 1010, L"", 8, 292, 128, 24, 13, true },
    { "ID_BUTTON1", "wxButton", 1030, L"Buscar", 144, 292, 91, 24, 0, false },
    { "ID_STATICTEXT13", "wxStaticText", 1010, L"Encontrados", 8, 330, -1, -1, 0, false },
    { "ID_BUTTON2", "wxButton", 1031, L"Siguiente", 144, 322, 91, 24, 0, false },
    { "ID_TEXTCTRL3", "wxTextCtrl", 1010, L"-", 92, 322, 46, 24, 0, false },
    { "ID_STATICTEXT14", "wxStaticText", 1010, L"-", 104, 64, 128, 14, 11, true },
    { "ID_STATICTEXT15", "wxStaticText", 1010, L"-", 104, 88, -1, -1, 12, true },
    { "ID_STATICTEXT16", "wxStaticText", 1010, L"-", 104, 112, -1, -1, 12, true },
    { "ID_STATICTEXT17", "wxStaticText", 1010, L"-", 64, 136, 64, 14, 10, true },
    { "ID_STATICTEXT18", "wxStaticText", 1010, L"-", 208, 136, 64, 14, 10, true },
    { "ID_STATICTEXT19", "wxStaticText", 1010, L"-", 96, 184, -1, -1, 10, true },
    { "ID_STATICTEXT20", "wxStaticText", 1010, L"-", 96, 208, -1, -1, 10, true },
    { "ID_STATICTEXT21", "wxStaticText", 1010, L"-", 96, 232, -1, -1, 10, true },
    { "ID_STATICTEXT22", "wxStaticText", 1010, L"-", 96, 256, -1, -1, 10, true },
};

wxStaticText* valueLabel(wxWindow* frame, int k)
{
    // the captions of fields 0 to 8, as the window shows them
    static const wchar_t* const captions[9] = { L"Comunidad",  L"Provincia", L"Población",
                                                L"Latitud",    L"Longitud",  L"Altitud",
                                                L"Habitantes", L"Hombres",   L"Mujeres" };
    // Caption and value are paired by text and place on the window, not by control name, so a
    // value put on the wrong row is noticed. Only direct children of the frame are considered.
    std::vector<wxStaticText*> labels;
    for ( wxWindow* child : frame->GetChildren() )
        if ( auto* label = dynamic_cast<wxStaticText*>(child) )
            labels.push_back(label);
    const auto caption = std::find_if(labels.begin(), labels.end(), [k](wxStaticText* l) {
        return l->GetLabelText() == captions[k];
    });
    if ( caption == labels.end() )
    {
        ADD_FAILURE() << "no caption " << utf8(captions[k]);
        return nullptr;
    }
    // the nearest label to the caption's right whose height spans the
    // caption's middle: the one on its row
    const wxRect at = (*caption)->GetRect();
    const int middle = at.y + at.height / 2;
    wxStaticText* value = nullptr;
    for ( wxStaticText* l : labels )
    {
        const wxRect r = l->GetRect();
        // The caption drops out because it starts left of its own right edge. With labels at x 64,
        // 144 and 208 to the right on one row, the one at 64 is taken, so a second caption further
        // along does not get in the way.
        if ( r.x >= at.GetRight() && r.y <= middle && middle < r.y + r.height
             && (!value || r.x < value->GetPosition().x) )
            value = l;
    }
    if ( !value )
        ADD_FAILURE() << "no value beside " << utf8(captions[k]);
    return value;
}

namespace
{

wxRect pixels(const PangoRectangle& r, int x, int y)
{
    // Pango measures from the layout's origin, and (x, y) moves the result into the frame's client
    // area. r.x and r.y can be negative where ink reaches out before the origin.
    return wxRect(x + r.x, y + r.y, r.width, r.height);
}

// What a GTK label draws, its layout put at (x, y) of the frame's client area.
DrawnText laidOut(PangoLayout* layout, int x, int y, const wxRect& inside)
{
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // The values are matched to the members by order. Three rectangles of one type follow each
    // other, logical, ink and inside, so swapping them would still compile.
    return { pango_layout_get_text(layout),
             pixels(logical, x, y),
             pixels(ink, x, y),
             inside,
             wxPoint(x, y),
             pango_layout_get_line_count(layout),
             pango_layout_is_ellipsized(layout) != 0 };
}

} // anonymous namespace

std::optional<DrawnText> drawnText(wxWindow* control)
{
    GtkWidget* w = GTK_WIDGET(control->GetHandle());
    const wxRect rect = control->GetRect();
    if ( GTK_IS_ENTRY(w) )
    {
        // the entry's offsets are in its own coordinates, a label's in those
        // of the window it draws on, as its allocation is
        int x = 0, y = 0;
        gtk_entry_get_layout_offsets(GTK_ENTRY(w), &x, &y);
        GtkStyleContext* style = gtk_widget_get_style_context(w);
        GtkBorder border{};
        gtk_style_context_get_border(style, gtk_style_context_get_state(style), &border);
        // The room for the text is the entry without its border: 128 by 24 with one pixel on each
        // side leaves 126 by 22.
        const wxRect inside(rect.x + border.left, rect.y + border.top,
                            rect.width - border.left - border.right,
                            rect.height - border.top - border.bottom);
        return laidOut(gtk_entry_get_layout(GTK_ENTRY(w)), rect.x + x, rect.y + y, inside);
    }
    // A button's text is drawn by its child label. A control with neither an entry nor a label,
    // such as a bitmap, gives nullopt.
    GtkWidget* label = GTK_IS_BUTTON(w) ? gtk_bin_get_child(GTK_BIN(w)) : w;
    if ( !label || !GTK_IS_LABEL(label) )
        return std::nullopt;
    int x = 0, y = 0;
    gtk_label_get_layout_offsets(GTK_LABEL(label), &x, &y);
    GtkAllocation a;
    gtk_widget_get_allocation(w, &a);
    // Taking off the control's allocation makes the offset relative to the control, and rect puts
    // it in the frame: with rect.x 144, a.x 150 and x 176 the text starts at 170. For a button, a
    // is the button's allocation, not its label's.
    return laidOut(gtk_label_get_layout(GTK_LABEL(label)), rect.x + x - a.x, rect.y + y - a.y,
                   rect);
}

std::vector<std::pair<wxWindow*, DrawnText>> drawnTexts(wxWindow* frame)
{
    std::vector<std::pair<wxWindow*, DrawnText>> out;
    // Visibility is not tested, so hidden controls are listed as well, in the order of the frame's
    // children.
    for ( wxWindow* child : frame->GetChildren() )
        if ( const auto d = drawnText(child) )
            out.emplace_back(child, *d);
    return out;
}

namespace
{

std::vector<std::pair<std::string, void*>>& heardSoFar()
{
    // The ATK listener is given no pointer of the caller's, so what it hears is kept in one list
    // for the process. Two Heard objects alive together would share it and empty it for each
    // other.
    static std::vector<std::pair<std::string, void*>> all;
    return all;
}

gboolean keepNotification(GSignalInvocationHint*, guint, const GValue* values, gpointer)
{
    // The signal carries the object, the name of the state and whether that state was set or
    // cleared. Only a notification starting to show is kept; its going away arrives with false.
    AtkObject* o = ATK_OBJECT(g_value_get_object(&values[0]));
    const std::string state = g_value_get_string(&values[1]);
    if ( atk_object_get_role(o) == ATK_ROLE_NOTIFICATION && state == "showing"
         && g_value_get_boolean(&values[2]) )
    {
        const char* name = atk_object_get_name(o);
        // The name is copied now, as the object may not live long. The parent is kept without a
        // reference, so it serves for comparing, not for use as an object.
        heardSoFar().emplace_back(name ? name : "", atk_object_get_parent(o));
    }
    // TRUE keeps the emission hook installed; FALSE would remove it after the first signal.
    return TRUE;
}

} // anonymous namespace

Heard::Heard()
    : m_hook(atk_add_global_event_listener(keepNotification, "Atk:AtkObject:state-change"))
{
    // Drops what an earlier listener heard and nobody took.
    heardSoFar().clear();
}

Heard::~Heard()
{
    atk_remove_global_event_listener(m_hook);
}

std::vector<std::pair<std::string, void*>> Heard::take()
{
    std::vector<std::pair<std::string, void*>> out;
    // The swap also empties the list, so the next call returns what came after this one. No events
    // are run here: notifications still waiting on the event loop need a settle() first.
    out.swap(heardSoFar());
    return out;
}
