// Times what a person waits for when starting the program: from exec to the
// window drawn, beside a trivial toolkit window with 29 static texts (its
// least), and the resident memory of both once drawn.
//
//   bench_arranque DATA_DIR ROUNDS NAME=PROGRAM... (on an X server of its own)
//
// Each program is started in DATA_DIR, in turn, round after round (the order
// swapped every round), on the cores the bench has. "Drawn" is the first
// damage the X server reports on the program's top-level window after it is
// mapped: the program's first paint. On the first round, the window's picture
// then is compared with its picture half a second later, which tells whether
// that first paint was the whole window. The resident memory is read once
// the window has settled, a fifth of a second after that paint, so that work
// left for after the first paint counts too. The table gives each program's
// best round, its middle half, and its ratio to the first program named, the
// trivial window: best over best, and the median and middle half of the
// ratios of the rounds, each round's pair started one right after the other.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

// One program's rounds.
struct Program
{
    std::string name, path;
    std::vector<double> ms, mb;
    long changed = -1; // pixels that changed after the first paint; -1: not looked
};

// The value at a fraction of the sorted values.
double at(std::vector<double> v, double fraction)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(fraction * double(v.size())))];
}

// The resident memory of a process, in MB.
double residentMb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while ( std::getline(status, line) )
        if ( line.rfind("VmRSS:", 0) == 0 )
            return std::atof(line.c_str() + 6) / 1024;
    return 0;
}

// A window destroyed before its damage object is made, and the like: the
// program's own business.
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

class Starter
{
public:
    explicit Starter(Display* d) : m_display(d), m_root(DefaultRootWindow(d))
    {
        int error = 0;
        if ( !XDamageQueryExtension(d, &m_damageEvent, &error) )
        {
            std::fprintf(stderr, "bench_arranque: the X server has no DAMAGE extension\n");
            std::exit(2);
        }
        XSetErrorHandler(ignoreErrors);
        XSelectInput(d, m_root, SubstructureNotifyMask);
        XSync(d, False);
    }

    // Starts a program, waits for its window's first paint and returns the
    // time to it and the memory then; looks at what changes after it when
    // asked. False when no window was drawn within ten seconds.
    bool round(const std::string& path, const std::string& folder, double* ms, double* mb,
               long* changed)
    {
        drain();
        const auto start = Clock::now();
        const pid_t pid = fork();
        if ( pid == 0 )
        {
            if ( chdir(folder.c_str()) != 0 )
                _exit(127);
            execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        std::map<Window, Damage> damages;
        Window mapped = 0;
        bool drawn = false;
        while ( !drawn )
        {
            if ( !XPending(m_display) )
            {
                pollfd p{ ConnectionNumber(m_display), POLLIN, 0 };
                if ( poll(&p, 1, 10000) <= 0 )
                    break;
            }
            XEvent e;
            XNextEvent(m_display, &e);
            if ( e.type == CreateNotify && e.xcreatewindow.parent == m_root )
                damages[e.xcreatewindow.window] =
                    XDamageCreate(m_display, e.xcreatewindow.window, XDamageReportNonEmpty);
            else if ( e.type == MapNotify && !e.xmap.override_redirect
                      && damages.count(e.xmap.window) && !mapped )
                mapped = e.xmap.window;
            else if ( e.type == m_damageEvent + XDamageNotify )
            {
                const auto* de = reinterpret_cast<XDamageNotifyEvent*>(&e);
                if ( mapped && de->drawable == mapped )
                    drawn = true;
                else
                    XDamageSubtract(m_display, de->damage, None, None);
            }
        }
        const auto end = Clock::now();
        *ms = std::chrono::duration<double, std::milli>(end - start).count();
        if ( drawn && changed )
            *changed = changedAfter(mapped);
        else
            usleep(200000);
        *mb = residentMb(pid);
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        XSync(m_display, False);
        return drawn;
    }

private:
    void drain()
    {
        XSync(m_display, False);
        while ( XPending(m_display) )
        {
            XEvent e;
            XNextEvent(m_display, &e);
        }
    }

    // The pixels of a window that differ half a second after now.
    long changedAfter(Window w)
    {
        XWindowAttributes a;
        XGetWindowAttributes(m_display, w, &a);
        XImage* first = XGetImage(m_display, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        usleep(500000);
        XImage* later = XGetImage(m_display, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        long n = 0;
        for ( int y = 0; first && later && y < a.height; ++y )
            for ( int x = 0; x < a.width; ++x )
                n += XGetPixel(first, x, y) != XGetPixel(later, x, y);
        if ( first )
            XDestroyImage(first);
        if ( later )
            XDestroyImage(later);
        return first && later ? n : -1;
    }

    Display* m_display;
    Window m_root;
    int m_damageEvent = 0;
};

} // anonymous namespace

int main(int argc, char** argv)
{
    if ( argc < 5 || !std::getenv("DISPLAY") )
    {
        std::fprintf(stderr, "usage: bench_arranque DATA_DIR ROUNDS NAME=PROGRAM NAME=PROGRAM...,"
                             " on an X server of its own (make bench)\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int rounds = std::max(4, std::atoi(argv[2]));
    std::vector<Program> programs;
    for ( int i = 3; i < argc; ++i )
    {
        const char* eq = std::strchr(argv[i], '=');
        if ( !eq )
            return 2;
        programs.push_back(Program{ std::string(argv[i], size_t(eq - argv[i])), eq + 1, {}, {} });
    }
    Display* d = XOpenDisplay(nullptr);
    if ( !d )
        return 2;
    Starter starter(d);
    // a round of each first, unmeasured, so that every file they read is in
    // the page cache
    for ( Program& p : programs )
    {
        double ms = 0, mb = 0;
        if ( !starter.round(p.path, folder, &ms, &mb, &p.changed) )
        {
            std::fprintf(stderr, "bench_arranque: %s drew no window\n", p.name.c_str());
            return 1;
        }
    }
    for ( int r = 0; r < rounds; ++r )
    {
        for ( size_t k = 0; k < programs.size(); ++k )
        {
            Program& p = programs[r % 2 ? programs.size() - 1 - k : k];
            double ms = 0, mb = 0;
            if ( !starter.round(p.path, folder, &ms, &mb, nullptr) )
            {
                std::fprintf(stderr, "bench_arranque: %s drew no window\n", p.name.c_str());
                return 1;
            }
            p.ms.push_back(ms);
            p.mb.push_back(mb);
        }
    }
    XCloseDisplay(d);

    const Program& least = programs.front();
    std::printf("\nstart-up, exec to the window drawn (%d rounds in turn), and resident memory"
                " once drawn\n",
                rounds);
    std::printf("%-22s %8s %15s %10s %8s %13s %9s %9s\n", "", "best ms", "middle half ms",
                "x trivial", "median", "middle half", "RSS MB", "+MB");
    for ( const Program& p : programs )
    {
        std::vector<double> ratios;
        for ( size_t i = 0; i < p.ms.size(); ++i )
            ratios.push_back(p.ms[i] / least.ms[i]);
        const double best = at(p.ms, 0);
        std::printf("%-22s %8.1f %7.1f-%-7.1f %10.2f %8.2f %6.2f-%-6.2f %9.1f %9.1f\n",
                    p.name.c_str(), best, at(p.ms, 0.25), at(p.ms, 0.75), best / at(least.ms, 0),
                    at(ratios, 0.5), at(ratios, 0.25), at(ratios, 0.75), at(p.mb, 0.5),
                    at(p.mb, 0.5) - at(least.mb, 0.5));
    }
    std::printf("\nx trivial: the best round over the trivial window's best; median and middle half:"
                " those of the rounds' own ratios.\nRSS MB: the median of the rounds, once settled."
                " Drawn: the first damage on the mapped window; pixels that still changed half a"
                " second later:");
    for ( const Program& p : programs )
        std::printf(" %s %ld", p.name.c_str(), p.changed);
    std::printf(".\n");
    return 0;
}
