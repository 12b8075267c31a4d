// Times "Buscar" (count, then the first match) and a "Siguiente" walk on the
// real window, and `grep -c KEY FILE` on the same file in the same run.
//
//   bench_search DATA_DIR [--huge]
//
// Files: the shipped record file, and generated files of 100,000 and
// 1,000,000 records (10,000,000 with --huge). Keys: a rare one, a common one
// and the empty key. Every timing is the median of several runs with the
// page cache warm.
#include "main.h"

#include <wx/evtloop.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <spawn.h>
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
    double walkStep;
    int walked;
};

double grepTime(const std::string& key, const std::string& path, int runs)
{
    // grep's output goes to a file, not to /dev/null: there GNU grep stops
    // at the first match. posix_spawn spares the copy of this process that
    // system() would make.
    const std::string out = path + ".count";
    const char* const args[] = { "grep", "-c", "--", key.c_str(), path.c_str(), nullptr };
    return median(runs, [&] {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        if ( posix_spawnp(&pid, "grep", &actions, nullptr, const_cast<char* const*>(args), environ) == 0 )
            waitpid(pid, nullptr, 0);
        posix_spawn_file_actions_destroy(&actions);
    });
}

Row measure(const std::string& dir, const std::string& name, const std::string& key)
{
    struct stat st{};
    stat((dir + "/tesvilo0.txt").c_str(), &st);
    const double mb = st.st_size / 1e6;
    const int runs = mb > 500 ? 3 : mb > 50 ? 7 : 21;

    if ( chdir(dir.c_str()) != 0 )
        std::perror(dir.c_str());
    std::memset(VARI, 0, sizeof VARI);
    recordClose();
    auto* frame = new MiFrame(nullptr, wxID_ANY);
    auto* box = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("ID_TEXTCTRL2", frame));

    Row row{ name, key.empty() ? "(empty)" : key, mb, {}, 0, 0, 0, 0 };
    row.buscar = median(runs, [&] {
        box->SetValue(wxString::FromUTF8(key));
        click(frame, 1030);
    });
    row.count = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("ID_TEXTCTRL3", frame))
                    ->GetValue();

    // a walk of up to 1000 matches after a "Buscar"
    click(frame, 1030);
    const auto start = Clock::now();
    // a step that finds nothing leaves the file at its end
    for ( row.walked = 0; row.walked < 1000; ++row.walked )
    {
        click(frame, 1031);
        if ( std::feof(fichero) )
            break;
    }
    row.walkStep = row.walked ? seconds(Clock::now() - start) / row.walked : 0;

    row.grep = grepTime(key, dir + "/tesvilo0.txt", runs);
    frame->Destroy();
    wxTheApp->ProcessIdle();
    recordClose();
    return row;
}

void print(const std::vector<Row>& rows)
{
    std::printf("\n%-10s %-20s %8s %9s %10s %9s %10s %8s %12s\n", "file", "key", "MB", "matches",
                "Buscar ms", "MB/s", "grep ms", "ratio", "Siguiente us");
    for ( const Row& r : rows )
    {
        // Buscar reads the file twice; MB/s is per byte of the file
        std::printf("%-10s %-20s %8.1f %9s %10.2f %9.0f %10.2f %8.2f %12.1f\n", r.file.c_str(),
                    r.key.c_str(), r.mb, r.count.utf8_string().c_str(), r.buscar * 1e3,
                    r.mb / r.buscar, r.grep * 1e3, r.buscar / r.grep, r.walkStep * 1e6);
    }
    std::printf("\nratio: one two-pass Buscar over one grep -c pass of the same file.\n"
                "Siguiente us: the mean step of a walk of up to 1000 matches.\n");
}

} // anonymous namespace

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
    wxInitAllImageHandlers();

    char tmpl[] = "/tmp/tesvilo-bench-XXXXXX";
    const std::string work = mkdtemp(tmpl);
    const std::string shipped = readAll(data + "/tesvilo0.txt");

    struct File
    {
        std::string name;
        long records;
    };
    std::vector<File> files = { { "shipped", 0 }, { "100k", 100000 }, { "1M", 1000000 } };
    if ( huge )
        files.push_back({ "10M", 10000000 });

    std::vector<Row> rows;
    for ( const File& f : files )
    {
        const std::string dir = work + "/" + f.name;
        mkdir(dir.c_str(), 0755);
        std::ofstream(dir + "/logo.png", std::ios::binary) << readAll(data + "/logo.png");
        if ( f.records )
            generate(shipped, dir + "/tesvilo0.txt", f.records);
        else
            std::ofstream(dir + "/tesvilo0.txt", std::ios::binary) << shipped;
        // warm the page cache for both programs
        readAll(dir + "/tesvilo0.txt");
        // TORREZNAL: no shipped town, one in 100,000 generated ones
        for ( const std::string key : { "TORREZNAL", "SAN", "" } )
            rows.push_back(measure(dir, f.name, key));
        std::fprintf(stderr, "measured %s\n", f.name.c_str());
    }
    print(rows);

    // the time from the "Buscar" event to the labels set, on the shipped file
    if ( chdir((work + "/shipped").c_str()) == 0 )
    {
        recordClose();
        auto* frame = new MiFrame(nullptr, wxID_ANY);
        auto* box = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("ID_TEXTCTRL2", frame));
        const double t = median(51, [&] {
            box->SetValue("madrid");
            click(frame, 1030);
        });
        std::printf("\nshipped file, \"madrid\": Buscar event to labels set: %.2f ms (%s, %s)\n",
                    t * 1e3, labelOf(frame, "ID_STATICTEXT16").utf8_string().c_str(),
                    dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("ID_TEXTCTRL3", frame))
                        ->GetValue().utf8_string().c_str());
        frame->Destroy();
    }
    const std::string clean = "rm -rf '" + work + "'";
    if ( std::system(clean.c_str()) != 0 )
        std::fprintf(stderr, "could not remove %s\n", work.c_str());
    wxEntryCleanup();
    return 0;
}
