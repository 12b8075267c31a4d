// The program's upper-casing of a key, for the data checks: each line of
// standard input (UTF-8) is written back as "Buscar" would upper-case it.
#include "textos.h"

#include <iostream>
#include <string>

int main()
{
    std::string line;
    while ( std::getline(std::cin, line) )
        std::cout << tesvilo::mayusculas(wxString::FromUTF8(line)).utf8_string() << '\n';
    return 0;
}
