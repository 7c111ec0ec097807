// The program's arguments as the system hands them over.
#pragma once

#include <string>
#include <vector>

namespace vorsk {

// The command line split by the system's rules (CommandLineToArgvW), without the program's own
// name, each argument in UTF-8; none when the system cannot split it.
std::vector<std::string> programArguments();

}  // namespace vorsk
