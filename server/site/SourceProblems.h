// The faults found in content sources, each reported as "file: key: problem".
#pragma once

#include <string>
#include <vector>

namespace qv::site {

struct SourceProblem {
    std::string file;  // relative to the content folder ("daily/levels.json")
    std::string key;   // member path inside the file ("lvs[3].t"), empty for the file itself
    std::string problem;

    std::string ToString() const { return file + ": " + (key.empty() ? "" : key + ": ") + problem; }
};

class SourceProblems {
public:
    void Add(std::string file, std::string key, std::string problem) {
        list_.push_back({std::move(file), std::move(key), std::move(problem)});
    }
    bool empty() const { return list_.empty(); }
    std::size_t size() const { return list_.size(); }
    const std::vector<SourceProblem>& list() const { return list_; }
    // One problem a line.
    std::string Format() const {
        std::string out;
        for (const SourceProblem& p : list_) out += p.ToString() + "\n";
        return out;
    }

private:
    std::vector<SourceProblem> list_;
};

}  // namespace qv::site
