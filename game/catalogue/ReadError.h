// Why a catalogue record could not be read: the member at fault and the problem.
#pragma once

#include <string>

namespace qv {

struct ReadError {
    std::string member;   // path inside the record ("ims[2].s"), empty for the record itself
    std::string problem;

    // The same error seen from the enclosing value: `prefix` names the record in it ("lvs[3]").
    ReadError Within(const std::string& prefix) const {
        return {member.empty() ? prefix : prefix + "." + member, problem};
    }
    std::string ToString() const { return member.empty() ? problem : member + ": " + problem; }
};

}  // namespace qv
