// Times "Buscar" (count, then the first match) and a "Siguiente" walk on the
// real window, and in the same run, on the same file: `grep -c KEY FILE`,
// `rg -c KEY FILE`, and one plain read() pass over the file that does no work
// (the copy floor: two of them are as fast as two passes can be).
//
//   bench_search DATA_DIR [--huge]
//
// Files: the shipped record file; 100,000 and 1,000,000 records made from it
// (10,000,000 more with --huge); 1,000,000 lines whose towns all begin with
// "PUEBLO " (10,000,000 with --huge); and one line of 16 MB without a line
// end. Every timing is the median of several runs with the page cache warm.
#include "main.h"

#include <wx/evtloop.h>
#include <wx/imagpng.h>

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
double median(int runs, F&& f)
{
    std::vector<double> t;
    for ( int i = 0; i < runs; ++i )
    {
        const auto start = Clock::now();
        f();
        t.push_back(seconds(Clock::now() - start));
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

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
    double mb;
    wxString count;
    double buscar;
    double grep;
    double rg;
    double floor;
    double walkStep;
    int walked;
};

// A command's time with its output written to a file: sent to /dev/null,
// GNU grep stops at the first match. posix_spawn spares the copy of this
// process that system() would make.
double commandTime(const std::vector<std::string>& argv, const std::string& out, int runs)
{
    std::vector<char*> args;
    for ( const std::string& a : argv )
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    return median(runs, [&] {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        if ( posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0 )
            waitpid(pid, nullptr, 0);
        posix_spawn_file_actions_destroy(&actions);
    });
}

// One read() pass over the file in blocks of the scan's largest size.
double copyFloor(const std::string& path, int runs)
{
    std::vector<char> buf(256 * 1024);
    return median(runs, [&] {
        const int fd = open(path.c_str(), O_RDONLY);
        while ( read(fd, buf.data(), buf.size()) > 0 )
        {
        }
        close(fd);
    });
}

Row measure(const std::string& dir, const std::string& name, const std::string& key)
{
    const std::string path = dir + "/tesvilo0.txt";
    struct stat st{};
    stat(path.c_str(), &st);
    const double mb = st.st_size / 1e6;
    const int runs = mb > 500 ? 3 : mb > 50 ? 7 : 21;

    if ( chdir(dir.c_str()) != 0 )
        std::perror(dir.c_str());
    std::memset(VARI, 0, sizeof VARI);
    cerrar();
    auto* frame = new MiFrame(nullptr, wxID_ANY);
    auto* box = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("ID_TEXTCTRL2", frame));

    Row row{ name, key.empty() ? "(empty)" : key, mb, {}, 0, 0, 0, 0, 0, 0 };
    row.buscar = median(runs, [&] {
        box->SetValue(wxString::FromUTF8(key));
        click(frame, idBuscar);
    });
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

    const std::string out = path + ".count";
    row.grep = commandTime({ "grep", "-c", "--", key, path }, out, runs);
    row.rg = commandTime({ "rg", "-c", "--", key, path }, out, runs);
    row.floor = copyFloor(path, runs);
    frame->Destroy();
    wxTheApp->ProcessIdle();
    cerrar();
    return row;
}

void print(const std::vector<Row>& rows)
{
    std::printf("\n%-10s %-15s %7s %9s %9s %8s %8s %8s %7s %7s %8s %10s\n", "file", "key", "MB",
                "matches", "Buscar ms", "grep ms", "rg ms", "copy ms", "x grep", "x rg",
                "x 2copy", "Sig. us");
    for ( const Row& r : rows )
    {
        std::printf("%-10s %-15s %7.1f %9s %9.2f %8.2f %8.2f %8.2f %7.2f %7.2f %8.2f %10.1f\n",
                    r.file.c_str(), r.key.c_str(), r.mb, r.count.utf8_string().c_str(),
                    r.buscar * 1e3, r.grep * 1e3, r.rg * 1e3, r.floor * 1e3, r.buscar / r.grep,
                    r.buscar / r.rg, r.buscar / (2 * r.floor), r.walkStep * 1e6);
    }
    std::printf("\nx grep, x rg: one two-pass Buscar over one pass of grep -c or rg -c on the same"
                " file.\nx 2copy: one Buscar over two plain read() passes of the file (copy ms is"
                " one).\nSig. us: the mean step of a walk of up to 1000 matches.\n");
}

} // anonymous namespace

// The application object that the toolkit creates when it starts.
wxIMPLEMENT_APP_NO_MAIN(MiAplicacion);

int main(int argc, char** argv)
{
    if ( argc < 2 || !std::getenv("DISPLAY") )
    {
        std::fprintf(stderr, "usage: bench_search DATA_DIR [--huge], on a display (make bench)\n");
        return 2;
    }
    const bool huge = argc > 2 && std::string(argv[2]) == "--huge";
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
        // warm the page cache for every program
        readAll(path);
        for ( const std::string& key : f.keys )
            rows.push_back(measure(dir, f.name, key));
        std::fprintf(stderr, "measured %s\n", f.name.c_str());
    }
    print(rows);

    // the time from the "Buscar" event to the labels set, on the shipped file
    if ( chdir((work + "/shipped").c_str()) == 0 )
    {
        cerrar();
        auto* frame = new MiFrame(nullptr, wxID_ANY);
        auto* box = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("ID_TEXTCTRL2", frame));
        const double t = median(51, [&] {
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
