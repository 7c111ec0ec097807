// The console of the program that started Vorsk, when there is one. Vorsk.exe is a GUI program, so
// it has no console of its own; started from a command prompt it attaches to the prompt's, and a
// command-line run tells there what it did. Started otherwise (Explorer, the Task Scheduler) there
// is none and the exit code alone says it.
#pragma once

#include <string_view>

namespace vorsk {

class ParentConsole {
public:
    ParentConsole();
    ~ParentConsole();
    ParentConsole(const ParentConsole&) = delete;
    ParentConsole& operator=(const ParentConsole&) = delete;

    // Writes `utf8` followed by a line end; nothing when there is no console.
    void writeLine(std::string_view utf8) const;

private:
    bool attached_;
};

}  // namespace vorsk
