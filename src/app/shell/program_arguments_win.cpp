/*
 * Splits the process's command line with CommandLineToArgvW, skips the program's own name, and
 * returns each argument converted to UTF-8.
 */
#include "shell/program_arguments_win.h"

#include <windows.h>
#include <shellapi.h>

#include "common/wide.h"
#include "common/handles_win.h"

namespace vorsk {

std::vector<std::string> programArguments() {
    int count = 0;
    wchar_t** const argv = CommandLineToArgvW(GetCommandLineW(), &count);
    // Frees the system-allocated array on return. A null argv leaves the loop empty.
    const UniqueLocalMemory owner(argv);
    std::vector<std::string> arguments;
    for (int i = 1; argv && i < count; ++i) arguments.push_back(narrow(argv[i]));
    return arguments;
}

}  // namespace vorsk
