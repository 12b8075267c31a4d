// Times a click from outside, as the X server sees it: from the button's
// release, which a toolkit's button acts on, to the last drawing the window
// does for it, on the real window's "Buscar" and "Siguiente" and on a
// trivial window's button that sets a label, each window a process of its
// own, in turn, round after round. The click is sent through XTest as a
// pointer's would be; the drawing's end is the last damage report (XDamage)
// on the window before none comes for a while.
//
//   bench_clic DATA_DIR [--rounds N] [--detail]
//
// The real window is the program as it starts (MiAplicacion::OnInit) in
// DATA_DIR, the shipped record file. Before each Buscar a key is typed into
// its search box, in lower case, "san" and "villa" by turns, as a person
// types one; then Siguiente steps to the key's second town. Both windows
// run with GTK's animations and the text cursor's blinking off (a settings
// file of their own), which would otherwise go on drawing after the click.
// Beside the times: the pixels GTK repainted (the window's update region, as
// each window tells of its own drawing) and the box the X server reports as
// damaged; --detail names the controls that the update region reaches.
#include "main.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Rect
{
    int x = 0, y = 0, w = 0, h = 0;

    bool meets(const Rect& o) const
    {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

// ----------------------------------------------------------------------------
// the windows, each in a child process that tells the bench where its
// controls are and what it repaints
// ----------------------------------------------------------------------------

// After each drawing of the window: the rectangles of its update region, in
// the window's coordinates, on one line.
gboolean tellDrawn(GtkWidget*, cairo_t* cr, gpointer)
{
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    std::printf("drawn");
    for ( int i = 0; i < list->num_rectangles; ++i )
    {
        const cairo_rectangle_t& r = list->rectangles[i];
        std::printf(" %d %d %d %d", int(r.x), int(r.y), int(r.width), int(r.height));
    }
    std::printf("\n");
    std::fflush(stdout);
    cairo_rectangle_list_destroy(list);
    return FALSE;
}

// Tells, once the window has had time to be shown and drawn, its X window
// and its controls by name with their rectangles in the window, then
// "ready"; after that, what each drawing repaints.
void tellLater(wxWindow* frame)
{
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [frame, timer](wxTimerEvent&) {
        GtkWidget* top = GTK_WIDGET(frame->GetHandle());
        std::printf("window %lu\n",
                    static_cast<unsigned long>(gdk_x11_window_get_xid(gtk_widget_get_window(top))));
        const wxPoint origin = frame->GetScreenPosition();
        for ( const wxWindow* w : frame->GetChildren() )
        {
            const wxRect r = w->GetScreenRect();
            std::printf("control %s %d %d %d %d\n", w->GetName().utf8_string().c_str(),
                        r.x - origin.x, r.y - origin.y, r.width, r.height);
        }
        std::printf("ready\n");
        std::fflush(stdout);
        g_signal_connect(top, "draw", G_CALLBACK(tellDrawn), nullptr);
        delete timer;
    });
    timer->StartOnce(300);
}

// The program as it starts.
int runProgram(const char* data)
{
    if ( chdir(data) != 0 )
        return 2;
    int argc = 1;
    char name[] = "tesvilo";
    char* argv[] = { name, nullptr };
    if ( !wxEntryStart(argc, argv) || !wxTheApp->CallOnInit() )
        return 2;
    tellLater(wxTheApp->GetTopWindow());
    wxTheApp->OnRun();
    wxEntryCleanup();
    return 0;
}

// A trivial window: a button that sets a label to the number of clicks.
int runTrivial()
{
    int argc = 1;
    char name[] = "trivial";
    char* argv[] = { name, nullptr };
    if ( !wxEntryStart(argc, argv) )
        return 2;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Trivial", wxPoint(560, 0), wxSize(300, 200));
    auto* button = new wxButton(frame, wxID_ANY, "Pulsar", wxPoint(20, 20), wxDefaultSize, 0,
                                wxDefaultValidator, "button");
    auto* label =
        new wxStaticText(frame, wxID_ANY, "0", wxPoint(20, 70), wxDefaultSize, 0, "label");
    int clicks = 0;
    button->Bind(wxEVT_BUTTON, [label, &clicks](wxCommandEvent&) {
        label->SetLabel(wxString::Format("%d", ++clicks));
    });
    frame->Show();
    tellLater(frame);
    wxTheApp->OnRun();
    wxEntryCleanup();
    return 0;
}

// A window in its child process, as it tells of itself.
class Child
{
public:
    Child(const char* self, const std::vector<std::string>& args)
    {
        int fds[2];
        if ( pipe(fds) != 0 )
            return;
        std::vector<char*> argv{ const_cast<char*>(self) };
        for ( const std::string& a : args )
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if ( posix_spawn(&m_pid, self, &actions, nullptr, argv.data(), environ) != 0 )
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_out = fds[0];
        for ( std::string line; m_pid && readLine(line, -1); )
        {
            std::istringstream in(line);
            std::string what;
            in >> what;
            if ( what == "window" )
                in >> m_xid;
            else if ( what == "control" )
            {
                std::string name;
                Rect r;
                in >> name >> r.x >> r.y >> r.w >> r.h;
                m_controls[name] = r;
            }
            else if ( what == "ready" )
                break;
        }
    }
    ~Child()
    {
        if ( m_pid > 0 )
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        close(m_out);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    Window xid() const { return m_xid; }
    const std::map<std::string, Rect>& controls() const { return m_controls; }
    Rect control(const std::string& name) const { return m_controls.at(name); }

    // The rectangles the window has told it repainted since the last call.
    std::vector<Rect> drawn()
    {
        std::vector<Rect> all;
        for ( std::string line; readLine(line, 0); )
        {
            std::istringstream in(line);
            std::string what;
            in >> what;
            for ( Rect r; in >> r.x >> r.y >> r.w >> r.h; )
                all.push_back(r);
        }
        return all;
    }

private:
    // A line the child wrote, waiting up to timeout ms (-1: for ever).
    bool readLine(std::string& line, int timeout)
    {
        for ( ;; )
        {
            const size_t end = m_buffer.find('\n');
            if ( end != std::string::npos )
            {
                line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return true;
            }
            pollfd f{ m_out, POLLIN, 0 };
            if ( poll(&f, 1, timeout) <= 0 )
                return false;
            char chunk[4096];
            const ssize_t n = read(m_out, chunk, sizeof chunk);
            if ( n <= 0 )
                return false;
            m_buffer.append(chunk, size_t(n));
        }
    }

    pid_t m_pid = 0;
    int m_out = -1;
    std::string m_buffer;
    Window m_xid = 0;
    std::map<std::string, Rect> m_controls;
};

// ----------------------------------------------------------------------------
// the pointer and the keyboard, and what the X server says is drawn
// ----------------------------------------------------------------------------

class Server
{
public:
    explicit Server(Display* d) : m_display(d)
    {
        int error = 0;
        XDamageQueryExtension(d, &m_damageEvent, &error);
    }

    // Reports the damage of w from now on; where w lies on the screen.
    void watch(Window w)
    {
        XWindowAttributes a;
        XGetWindowAttributes(m_display, w, &a);
        Window child = 0;
        Rect place{ 0, 0, a.width, a.height };
        XTranslateCoordinates(m_display, w, DefaultRootWindow(m_display), 0, 0, &place.x, &place.y,
                              &child);
        XDamageCreate(m_display, w, XDamageReportRawRectangles);
        m_places[w] = place;
    }
    const Rect& place(Window w) const { return m_places.at(w); }

    // What the server reported as damaged until no report on any window
    // has come for QUIET ms: when w's last report came, and the box of all of
    // w's reports.
    struct Damaged
    {
        Clock::time_point last;
        Rect box;
        int reports = 0;
    };
    Damaged until(Window w)
    {
        Damaged d{ Clock::now(), {}, 0 };
        Clock::time_point heard = d.last;
        int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
        for ( ;; )
        {
            while ( XPending(m_display) )
            {
                XEvent e;
                XNextEvent(m_display, &e);
                if ( e.type != m_damageEvent + XDamageNotify )
                    continue;
                heard = Clock::now();
                const auto& n = reinterpret_cast<const XDamageNotifyEvent&>(e);
                if ( n.drawable != w )
                    continue;
                d.last = heard;
                ++d.reports;
                x0 = std::min(x0, int(n.area.x));
                y0 = std::min(y0, int(n.area.y));
                x1 = std::max(x1, n.area.x + n.area.width);
                y1 = std::max(y1, n.area.y + n.area.height);
            }
            const double left = QUIET - ms(Clock::now() - heard);
            if ( left <= 0 )
                break;
            pollfd f{ ConnectionNumber(m_display), POLLIN, 0 };
            poll(&f, 1, std::max(1, int(left)));
        }
        if ( d.reports )
            d.box = Rect{ x0, y0, x1 - x0, y1 - y0 };
        return d;
    }
    // Waits until no window draws.
    void settle() { until(None); }

    // The pointer at a point of a window, moved there first.
    void pointAt(Window w, const Rect& r)
    {
        const Rect& p = place(w);
        XTestFakeMotionEvent(m_display, -1, p.x + r.x + r.w / 2, p.y + r.y + r.h / 2, 0);
        XFlush(m_display);
        settle();
    }
    void button(bool press)
    {
        XTestFakeButtonEvent(m_display, 1, press, 0);
        XFlush(m_display);
    }
    void click()
    {
        button(true);
        button(false);
        settle();
    }
    void key(KeySym sym, bool press)
    {
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, sym), press, 0);
    }
    // Ctrl+A, then the text: what the box held is replaced.
    void type(const std::string& text)
    {
        key(XK_Control_L, true);
        key(XK_a, true);
        key(XK_a, false);
        key(XK_Control_L, false);
        for ( const char c : text )
        {
            const KeySym sym = XStringToKeysym(std::string(1, c).c_str());
            key(sym, true);
            key(sym, false);
        }
        XFlush(m_display);
        settle();
    }

    // ms without a damage report on any window: the drawing is done
    static constexpr double QUIET = 40;

private:
    Display* m_display;
    int m_damageEvent = 0;
    std::map<Window, Rect> m_places;
};

// A button's rounds: the time from its release to the last damage report,
// what GTK repainted and what the server reported damaged.
struct Target
{
    std::string name;
    Child* child;
    std::string button;
    std::vector<std::string> keys; // typed into the search box first, by turns
    std::vector<double> times;
    std::vector<long> repainted, damaged;
    std::map<std::string, int> reached; // control -> rounds the update region reached it
};

void clickOnce(Server& s, Target& t, int round)
{
    Child& c = *t.child;
    if ( !t.keys.empty() )
    {
        s.pointAt(c.xid(), c.control("ID_TEXTCTRL2"));
        s.click();
        s.type(t.keys[size_t(round) % t.keys.size()]);
    }
    s.pointAt(c.xid(), c.control(t.button));
    s.button(true);
    s.settle();
    (void)c.drawn();
    const Clock::time_point release = Clock::now();
    s.button(false);
    const Server::Damaged d = s.until(c.xid());
    if ( !d.reports )
        return;
    t.times.push_back(ms(d.last - release));
    t.damaged.push_back(long(d.box.w) * d.box.h);
    long pixels = 0;
    const std::vector<Rect> drawn = c.drawn();
    for ( const Rect& r : drawn )
        pixels += long(r.w) * r.h;
    t.repainted.push_back(pixels);
    for ( const auto& [name, where] : c.controls() )
        if ( std::any_of(drawn.begin(), drawn.end(),
                         [&where](const Rect& r) { return r.meets(where); }) )
            ++t.reached[name];
}

template <class T>
T quantile(std::vector<T> v, double q)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

// GTK's settings for both windows: no animations, no blinking text cursor.
std::string settingsHome()
{
    char tmpl[] = "/tmp/tesvilo-clic-XXXXXX";
    const std::string home = mkdtemp(tmpl);
    std::filesystem::create_directories(home + "/gtk-3.0");
    std::ofstream(home + "/gtk-3.0/settings.ini")
        << "[Settings]\ngtk-enable-animations=false\ngtk-cursor-blink=false\n";
    return home;
}

void print(const std::vector<Target>& targets, const Server& server, int rounds, bool detail)
{
    const Target& base = targets.front();
    const double baseBest = quantile(base.times, 0);
    const double baseMedian = quantile(base.times, 0.5);
    std::printf("\nclick to drawn: a button's release to the last drawing for it, ms (%d rounds"
                " in turn)\n",
                rounds);
    std::printf("%-14s %6s %13s %7s %7s %9s %12s %12s\n", "button", "best", "middle half", "x best",
                "x half", "repainted", "damaged box", "window");
    for ( const Target& t : targets )
    {
        const Rect& p = server.place(t.child->xid());
        std::printf("%-14s %6.2f %6.2f-%-6.2f %7.2f %7.2f %9ld %12ld %5dx%d\n", t.name.c_str(),
                    quantile(t.times, 0), quantile(t.times, 0.25), quantile(t.times, 0.75),
                    quantile(t.times, 0) / baseBest, quantile(t.times, 0.5) / baseMedian,
                    quantile(t.repainted, 0.5), quantile(t.damaged, 0.5), p.w, p.h);
        if ( detail )
        {
            std::printf("    reached:");
            for ( const auto& [name, times] : t.reached )
                std::printf(" %s(%d)", name.c_str(), times);
            std::printf("\n");
        }
    }
    std::printf("x best, x half: over the trivial label's best and median; repainted: GTK's"
                " update region,\ndamaged box: the X server's report, pixels, medians.\n");
}

} // anonymous namespace

// The application object that the program's start creates.
wxIMPLEMENT_APP_NO_MAIN(MiAplicacion);

int main(int argc, char** argv)
{
    if ( argc >= 3 && std::strcmp(argv[1], "--program") == 0 )
        return runProgram(argv[2]);
    if ( argc >= 2 && std::strcmp(argv[1], "--trivial") == 0 )
        return runTrivial();
    if ( argc < 2 || !std::getenv("DISPLAY") )
    {
        std::fprintf(stderr, "usage: bench_clic DATA_DIR [--rounds N] [--detail], on a display"
                             " (make bench)\n");
        return 2;
    }
    int rounds = 101;
    bool detail = false;
    for ( int i = 2; i < argc; ++i )
    {
        if ( std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc )
            rounds = std::max(1, std::atoi(argv[++i]));
        else if ( std::strcmp(argv[i], "--detail") == 0 )
            detail = true;
    }
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if ( n <= 0 )
        return 2;
    self[n] = '\0';
    char real[PATH_MAX];
    const std::string data = realpath(argv[1], real) ? real : argv[1];
    const std::string home = settingsHome();
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);

    Display* display = XOpenDisplay(nullptr);
    if ( !display )
        return 2;
    int status = 0;
    {
        Child trivial(self, { "--trivial" });
        Child program(self, { "--program", data });
        if ( trivial.xid() && program.xid() )
        {
            Server server(display);
            server.watch(trivial.xid());
            server.watch(program.xid());
            std::vector<Target> targets = {
                { "trivial label", &trivial, "button", {}, {}, {}, {}, {} },
                { "Buscar", &program, "ID_BUTTON1", { "san", "villa" }, {}, {}, {}, {} },
                { "Siguiente", &program, "ID_BUTTON2", {}, {}, {}, {}, {} },
            };
            for ( int r = 0; r < rounds; ++r )
                for ( Target& t : targets )
                    clickOnce(server, t, r);
            if ( std::all_of(targets.begin(), targets.end(),
                             [](const Target& t) { return !t.times.empty(); }) )
                print(targets, server, rounds, detail);
            else
            {
                std::fprintf(stderr, "bench_clic: a click drew nothing\n");
                status = 1;
            }
        }
        else
        {
            std::fprintf(stderr, "bench_clic: a window did not start\n");
            status = 1;
        }
    }
    XCloseDisplay(display);
    std::filesystem::remove_all(home);
    return status;
}
