// A packed resource that is missing or malformed: a packaging fault that stops the start-up.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace qv {

class ResourceError : public std::runtime_error {
public:
    // `member` is the path of the offending value inside the resource ("eps[0].lvs[3].id"),
    // empty when the whole resource is at fault.
    ResourceError(std::string_view resource, std::string_view member, std::string_view problem)
        : std::runtime_error(Compose(resource, member, problem)), resource_(resource), member_(member) {}

    const std::string& resource() const { return resource_; }
    const std::string& member() const { return member_; }

private:
    static std::string Compose(std::string_view resource, std::string_view member, std::string_view problem) {
        std::string text = "resource \"" + std::string(resource) + "\"";
        if (!member.empty()) text += ", member " + std::string(member);
        return text + ": " + std::string(problem);
    }
    std::string resource_;
    std::string member_;
};

}  // namespace qv
