// A process-wide table of builders by name, shared by scenes and prefabs.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

template <typename Builder>
class NamedRegistry {
public:
    void Register(std::string name, Builder builder) { entries_[std::move(name)] = std::move(builder); }
    // Null when the name is unknown.
    const Builder* Find(std::string_view name) const {
        auto it = entries_.find(name);
        return it == entries_.end() ? nullptr : &it->second;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        names.reserve(entries_.size());
        for (const auto& entry : entries_) names.push_back(entry.first);
        return names;
    }

private:
    std::map<std::string, Builder, std::less<>> entries_;
};

}  // namespace qv
