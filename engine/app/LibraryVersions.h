// Versions of the libraries the engine runs on, for --version and bug reports.
#pragma once

#include <string>
#include <vector>

namespace qv {

struct LibraryVersion {
    std::string name;
    std::string version;
};

class LibraryVersions {
public:
    // The versions loaded at run time (what the shared libraries report, which may be newer than
    // the headers the program was built with): SDL2 and its image, font and mixer libraries,
    // SQLite, curl and libzip, in that order.
    static std::vector<LibraryVersion> Loaded();
};

}  // namespace qv
