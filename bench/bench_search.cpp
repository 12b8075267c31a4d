// Times "Buscar" (count, then the first match) and a "Siguiente" walk on the
// real window, and in the same run, on the same file: `grep -c KEY FILE`,
// `rg -c KEY FILE`, one plain read() pass over the file that does no work
// (the copy floor: two of them are as fast as two passes can be), and the
// least look: a read() pass that loads every byte it read once, over the
// whole file and up to the end of the first match. Buscar's least work is
// those two looks: the count must look at every byte, the second pass at
// every byte up to its match.
//
//   bench_search DATA_DIR [--huge] [--target NAME]
//
// Files: the shipped record file; 100,000 and 1,000,000 records made from it
// (10,000,000 more with --huge); 1,000,000 lines whose towns all begin with
// "PUEBLO " (10,000,000 with --huge); and one line of 16 MB without a line
// end. Each file is written, flushed to the disk and read once before it is
// timed, so that the page cache holds it alike for every program. Then each
// round times in turn the least look over the whole file and up to the first
// match, the floor, ours, grep and rg; the table gives the best round of
// each and the spread of the rounds. --target runs the scan's code
// for one instruction set (AVX2, AVX3, SSE4, ...) instead of the best one.
#include "main.h"

#include <hwy/targets.h>
#include <wx/evtloop.h>
#include <wx/imagpng.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

template <class F>
double timeOnce(F&& f)
{
    const auto start = Clock::now();
    f();
    return seconds(Clock::now() - start);
}

template <class F>
double best(int runs, F&& f)
{
    double t = 1e9;
    for ( int i = 0; i < runs; ++i )
        t = std::min(t, timeOnce(f));
    return t;
}

// The best of a series of rounds, and how far the middle half of them lies
// apart, against the best: the spread of a figure taken from them.
struct Series
{
    std::vector<double> values;

    double lowest() const { return *std::min_element(values.begin(), values.end()); }
    double spread() const
    {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        const double q1 = v[v.size() / 4];
        const double q3 = v[(3 * v.size()) / 4];
        return (q3 - q1) / 2 / lowest();
    }
};

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Records made from the shipped towns, each name numbered so that it stays
// unique, with one town in 100,000 named TORREZNAL DE ABAJO for the rare key.
void generate(const std::string& shipped, const std::string& path, long records)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while ( start < shipped.size() )
    {
        const size_t end = shipped.find('\n', start);
        lines.push_back(shipped.substr(start, end - start));
        start = end + 1;
    }
    FILE* out = std::fopen(path.c_str(), "w");
    for ( long i = 0; i < records; ++i )
    {
        std::string line = lines[i % lines.size()];
        // fields 0 and 1, then the town
        const size_t c2 = line.find(':', line.find(':') + 1);
        const size_t c3 = line.find(':', c2 + 1);
        std::string town = i % 100000 == 50000 ? "TORREZNAL DE ABAJO"
                                               : line.substr(c2 + 1, c3 - c2 - 1);
        town += " " + std::to_string(i / lines.size());
        line = line.substr(0, c2 + 1) + town + line.substr(c3);
        std::fputs(line.c_str(), out);
        std::fputc('\n', out);
    }
    std::fclose(out);
}

// Towns that all begin alike, the worst case for a filter on the key's first
// bytes: "PUEBLO 0" to "PUEBLO <records - 1>".
void generatePueblos(const std::string& path, long records)
{
    FILE* out = std::fopen(path.c_str(), "w");
    for ( long i = 0; i < records; ++i )
        std::fprintf(out, "Castilla-La Mancha:Toledo:PUEBLO %ld:39,86:-4,02:529:%ld::\n", i,
                     1000 + i % 5000);
    std::fclose(out);
}

// One line of 16 MB without a line end: 84,000 pieces of 199 bytes.
void generateLongLine(const std::string& path)
{
    const std::string unit = "C:P:LARGA:1:2:3:4:5:6:";
    std::string all;
    while ( all.size() < 16u << 20 )
        all += unit;
    std::ofstream(path, std::ios::binary) << all;
}

void click(wxWindow* frame, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    frame->GetEventHandler()->ProcessEvent(event);
}

wxString labelOf(wxWindow* frame, const char* name)
{
    return wxWindow::FindWindowByName(name, frame)->GetLabel();
}

struct Row
{
    std::string file;
    std::string key;
    double mb = 0;
    wxString count;
    Series buscar, grep, rg, floor, look, lookToMatch;
    double walkStep = 0;
    int walked = 0;
};

// A command run once, its output written to a file: sent to /dev/null, GNU
// grep stops at the first match. posix_spawn spares the copy of this
// process that system() would make.
void run(const std::vector<std::string>& argv, const std::string& out)
{
    std::vector<char*> args;
    for ( const std::string& a : argv )
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    if ( posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0 )
        waitpid(pid, nullptr, 0);
    posix_spawn_file_actions_destroy(&actions);
}

// One read() pass over the file in blocks of the scan's largest size, to the
// start of a page as the scan reads them: the kernel copies to a page's
// start a fifth faster, which a floor read elsewhere would credit the scan.
void copyPass(const std::string& path)
{
    alignas(4096) static char buf[256 * 1024];
    const int fd = open(path.c_str(), O_RDONLY);
    while ( read(fd, buf, sizeof buf) > 0 )
    {
    }
    close(fd);
}

// The 64-byte pieces of [p, p + n) ored together, four at a time so that no
// one chain of ors sets the pace; compiled for the best instruction set the
// processor has.
__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
uint64_t orAll(const char* p, size_t n)
{
    using Piece = uint64_t __attribute__((vector_size(64), may_alias));
    const auto* q = reinterpret_cast<const Piece*>(p);
    Piece a{}, b{}, c{}, d{};
    for ( size_t i = 0; 4 * (i + 1) * sizeof(Piece) <= n; ++i )
    {
        a |= q[4 * i];
        b |= q[4 * i + 1];
        c |= q[4 * i + 2];
        d |= q[4 * i + 3];
    }
    const Piece all = a | b | c | d;
    uint64_t acc = 0;
    for ( int k = 0; k < 8; ++k )
        acc |= all[k];
    return acc;
}

// The least that a look after read() can do: the floor's pass over the
// first `bytes` bytes of the file, then every byte of each block loaded
// once. What it costs over the floor, any scan that reads with read() pays
// as well.
void lookPass(const std::string& path, off_t bytes)
{
    alignas(4096) static char buf[256 * 1024];
    static volatile uint64_t sink;
    const int fd = open(path.c_str(), O_RDONLY);
    ssize_t got = 0;
    for ( off_t left = bytes; left > 0; left -= got )
    {
        got = read(fd, buf, static_cast<size_t>(std::min<off_t>(left, sizeof buf)));
        if ( got <= 0 )
            break;
        sink = sink | orAll(buf, static_cast<size_t>(got));
    }
    close(fd);
}

// Writes a freshly made file to the disk, drops it from the page cache and
// reads it in again once, as a file that was not just written is read: the
// pages that small writes leave in the cache are copied out at a fraction
// of the speed of those that a read brings in. No write-back then runs while
// it is timed, and every program finds it in the cache alike.
void settleFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY);
    if ( fd >= 0 )
    {
        fsync(fd);
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
    }
    copyPass(path);
}

Row measure(const std::string& dir, const std::string& name, const std::string& key)
{
    const std::string path = dir + "/tesvilo0.txt";
    struct stat st{};
    stat(path.c_str(), &st);
    const double mb = st.st_size / 1e6;
    const int rounds = mb > 500 ? 11 : 21;

    if ( chdir(dir.c_str()) != 0 )
        std::perror(dir.c_str());
    std::memset(VARI, 0, sizeof VARI);
    cerrar();
    auto* frame = new MiFrame(nullptr, wxID_ANY);
    auto* box = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("ID_TEXTCTRL2", frame));

    Row row;
    row.file = name;
    row.key = key.empty() ? "(empty)" : key;
    row.mb = mb;
    const std::string out = path + ".count";
    // where the second pass stops: after the first match, or at the end
    box->SetValue(wxString::FromUTF8(key));
    click(frame, idBuscar);
    const off_t toMatch = std::ftell(fichero);
    // the looks and the floor just before ours, so that a round's ratio
    // compares passes that the machine ran alike
    for ( int r = 0; r < rounds; ++r )
    {
        row.look.values.push_back(timeOnce([&] { lookPass(path, st.st_size); }));
        row.lookToMatch.values.push_back(timeOnce([&] { lookPass(path, toMatch); }));
        row.floor.values.push_back(timeOnce([&] { copyPass(path); }));
        row.buscar.values.push_back(timeOnce([&] {
            box->SetValue(wxString::FromUTF8(key));
            click(frame, idBuscar);
        }));
        row.grep.values.push_back(timeOnce([&] { run({ "grep", "-c", "--", key, path }, out); }));
        row.rg.values.push_back(timeOnce([&] { run({ "rg", "-c", "--", key, path }, out); }));
    }
    row.count = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("ID_TEXTCTRL3", frame))
                    ->GetValue();

    // a walk of up to 1000 matches after a "Buscar"
    click(frame, idBuscar);
    const auto start = Clock::now();
    // a step that finds nothing leaves the file at its end
    for ( row.walked = 0; row.walked < 1000; ++row.walked )
    {
        click(frame, idSiguiente);
        if ( std::feof(fichero) )
            break;
    }
    row.walkStep = row.walked ? seconds(Clock::now() - start) / row.walked : 0;
    frame->Destroy();
    wxTheApp->ProcessIdle();
    cerrar();
    return row;
}

// The ratio of ours to another program's best round, and its spread: half
// the middle of the rounds' own ratios (each round times both in turn),
// against the ratio of the bests.
struct Ratio
{
    double value, spread;
};

Ratio ratio(const Series& ours, const Series& other, double times)
{
    Series each;
    for ( size_t i = 0; i < ours.values.size(); ++i )
        each.values.push_back(ours.values[i] / (times * other.values[i]));
    const double value = ours.lowest() / (times * other.lowest());
    return Ratio{ value, each.spread() * each.lowest() };
}

// The first line of a command's output.
std::string firstLine(const std::string& command)
{
    std::string line;
    if ( FILE* p = popen(command.c_str(), "r") )
    {
        char buf[256];
        if ( std::fgets(buf, sizeof buf, p) )
            line = buf;
        pclose(p);
    }
    while ( !line.empty() && (line.back() == '\n' || line.back() == ' ') )
        line.pop_back();
    return line;
}

std::string targetName()
{
    const int64_t chosen = hwy::SupportedTargets() & HWY_TARGETS;
    return hwy::TargetName(chosen & -chosen);
}

void print(const std::vector<Row>& rows, double grepStart, double rgStart)
{
    std::printf("\n%s; %ld cores; scan target %s; %s; %s\n",
                firstLine("grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'").c_str(),
                sysconf(_SC_NPROCESSORS_ONLN), targetName().c_str(),
                firstLine("grep --version").c_str(), firstLine("rg --version").c_str());
    std::printf("start-up on an empty file: grep %.2f ms, rg %.2f ms\n", grepStart * 1e3,
                rgStart * 1e3);
    std::printf("\n%-10s %-14s %6s %8s %9s %5s %8s %8s %8s %5s %6s %6s %7s %5s %7s %5s %8s\n",
                "file", "key", "MB", "matches", "Buscar ms", "+-%", "grep ms", "rg ms", "copy ms",
                "look", "x grep", "x rg", "x 2copy", "+-", "x least", "+-", "Sig. us");
    // a program's start-up that is a tenth of its time or more says
    // nothing of its search
    const auto against = [](const Series& ours, const Series& other, double start) {
        char cell[16] = "     -";
        if ( start < other.lowest() / 10 )
            std::snprintf(cell, sizeof cell, "%6.2f", ratio(ours, other, 1).value);
        return std::string(cell);
    };
    for ( const Row& r : rows )
    {
        const Ratio floor = ratio(r.buscar, r.floor, 2);
        // the least work, round by round: a look at the whole file and one
        // up to the first match
        Series least;
        for ( size_t i = 0; i < r.look.values.size(); ++i )
            least.values.push_back(r.look.values[i] + r.lookToMatch.values[i]);
        const Ratio overLeast = ratio(r.buscar, least, 1);
        std::printf("%-10s %-14s %6.1f %8s %9.2f %5.1f %8.2f %8.2f %8.2f %5.2f %s %s %7.2f %5.2f"
                    " %7.2f %5.2f %8.1f\n",
                    r.file.c_str(), r.key.c_str(), r.mb, r.count.utf8_string().c_str(),
                    r.buscar.lowest() * 1e3, r.buscar.spread() * 100, r.grep.lowest() * 1e3,
                    r.rg.lowest() * 1e3, r.floor.lowest() * 1e3,
                    r.look.lowest() / r.floor.lowest(),
                    against(r.buscar, r.grep, grepStart).c_str(),
                    against(r.buscar, r.rg, rgStart).c_str(), floor.value, floor.spread,
                    overLeast.value, overLeast.spread, r.walkStep * 1e6);
    }
    std::printf(
        "\nEach time is the best of its rounds; +-%%: half the middle half of the rounds, against"
        " the best.\nx grep, x rg: one two-pass Buscar over one pass of grep -c or rg -c on the"
        " same file;\n  - where the program's start-up is a tenth of its time or more.\nx 2copy:"
        " one Buscar over two plain read() passes of the file (copy ms is one);\n  +-: half the"
        " middle half of the rounds' own ratios.\nlook: a read() pass that loads every byte of each"
        " block once, over copy ms:\n  the least that any look after read() adds.\nx least: one Buscar"
        " over its least work, in the same rounds: one look at the whole file\n  and one up to the"
        " end of its first match; +-: half the middle half of the rounds' own ratios.\nSig. us:"
        " the mean step of a walk of up to 1000 matches.\n");
}

} // anonymous namespace

// The application object that the toolkit creates when it starts.
wxIMPLEMENT_APP_NO_MAIN(MiAplicacion);

int main(int argc, char** argv)
{
    if ( argc < 2 || !std::getenv("DISPLAY") )
    {
        std::fprintf(stderr, "usage: bench_search DATA_DIR [--huge] [--target NAME], on a"
                             " display (make bench)\n");
        return 2;
    }
    bool huge = false;
    for ( int i = 2; i < argc; ++i )
    {
        const std::string arg = argv[i];
        if ( arg == "--huge" )
        {
            huge = true;
        }
        else if ( arg == "--target" && i + 1 < argc )
        {
            const std::string wanted = argv[++i];
            int64_t found = 0;
            for ( const int64_t t : hwy::SupportedAndGeneratedTargets() )
                if ( wanted == hwy::TargetName(t) )
                    found = t;
            if ( !found )
            {
                std::fprintf(stderr, "bench_search: this processor runs no target %s\n",
                             wanted.c_str());
                return 2;
            }
            hwy::SetSupportedTargetsForTest(found);
        }
    }
    char real[PATH_MAX];
    const std::string data = realpath(argv[1], real) ? real : argv[1];
    if ( !wxEntryStart(argc, argv) )
        return 2;
    delete wxLog::SetActiveTarget(new wxLogStderr);
    const wxEventLoopGuarantor loop;
    // the image decoders the program registers: PNG's alone
    wxImage::CleanUpHandlers();
    wxImage::AddHandler(new wxPNGHandler);

    char tmpl[] = "/tmp/tesvilo-bench-XXXXXX";
    const std::string work = mkdtemp(tmpl);
    const std::string shipped = readAll(data + "/tesvilo0.txt");

    enum Kind { Shipped, Towns, Pueblos, LongLine };
    struct File
    {
        std::string name;
        Kind kind;
        long records;
        std::vector<std::string> keys;
    };
    // TORREZNAL: no shipped town, one in 100,000 generated ones; ZZZZZ: none
    const std::vector<std::string> townKeys = { "TORREZNAL", "SAN", "ZZZZZ", "" };
    const std::vector<std::string> puebloKeys = { "PUEBLO 999999", "PUEBLO X" };
    std::vector<File> files = {
        { "shipped", Shipped, 0, townKeys },
        { "100k", Towns, 100000, townKeys },
        { "1M", Towns, 1000000, townKeys },
        { "pueblo-1M", Pueblos, 1000000, puebloKeys },
        { "16MB-line", LongLine, 0, { "LARGA", "" } },
    };
    if ( huge )
    {
        files.push_back({ "10M", Towns, 10000000, townKeys });
        files.push_back({ "pueblo-10M", Pueblos, 10000000, puebloKeys });
    }

    // the start-up of grep and rg, on an empty file
    const std::string empty = work + "/empty.txt";
    std::ofstream(empty).close();
    const std::string discard = work + "/empty.count";
    const double grepStart = best(21, [&] { run({ "grep", "-c", "ZZZZZ", empty }, discard); });
    const double rgStart = best(21, [&] { run({ "rg", "-c", "ZZZZZ", empty }, discard); });

    std::vector<Row> rows;
    for ( const File& f : files )
    {
        const std::string dir = work + "/" + f.name;
        mkdir(dir.c_str(), 0755);
        std::ofstream(dir + "/logo.png", std::ios::binary) << readAll(data + "/logo.png");
        const std::string path = dir + "/tesvilo0.txt";
        switch ( f.kind )
        {
            case Shipped:
                std::ofstream(path, std::ios::binary) << shipped;
                break;
            case Towns:
                generate(shipped, path, f.records);
                break;
            case Pueblos:
                generatePueblos(path, f.records);
                break;
            case LongLine:
                generateLongLine(path);
                break;
        }
        settleFile(path);
        for ( const std::string& key : f.keys )
            rows.push_back(measure(dir, f.name, key));
        // the next file's pages need the room
        std::remove(path.c_str());
        std::fprintf(stderr, "measured %s\n", f.name.c_str());
    }
    print(rows, grepStart, rgStart);

    // the time from the "Buscar" event to the labels set, on the shipped file
    const std::string shippedDir = work + "/shipped";
    std::ofstream(shippedDir + "/tesvilo0.txt", std::ios::binary) << shipped;
    if ( chdir(shippedDir.c_str()) == 0 )
    {
        cerrar();
        auto* frame = new MiFrame(nullptr, wxID_ANY);
        auto* box = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("ID_TEXTCTRL2", frame));
        const double t = best(51, [&] {
            box->SetValue("madrid");
            click(frame, idBuscar);
        });
        std::printf("\nshipped file, \"madrid\": Buscar event to labels set: %.2f ms (%s, %s)\n",
                    t * 1e3, labelOf(frame, "ID_STATICTEXT16").utf8_string().c_str(),
                    dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("ID_TEXTCTRL3", frame))
                        ->GetValue().utf8_string().c_str());
        frame->Destroy();
    }
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    if ( ec )
        std::fprintf(stderr, "could not remove %s: %s\n", work.c_str(), ec.message().c_str());
    wxEntryCleanup();
    return 0;
}
