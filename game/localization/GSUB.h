// One substitution rule of the Hindi correction: every `source` sequence becomes `dest`.
#pragma once

#include <string>

namespace qv {

struct GSUB {
    std::string source;  // UTF-8
    std::string dest;    // UTF-8
};

}  // namespace qv
