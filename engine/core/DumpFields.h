// Collects the fields a component shows in the automation dump, as JSON members.
#pragma once

#include <string>
#include <string_view>

namespace qv {

class DumpFields {
public:
    void Add(std::string_view name, std::string_view value);
    void Add(std::string_view name, const char* value) { Add(name, std::string_view(value)); }
    void Add(std::string_view name, const std::string& value) { Add(name, std::string_view(value)); }
    void Add(std::string_view name, long long value);
    void Add(std::string_view name, int value) { Add(name, static_cast<long long>(value)); }
    void Add(std::string_view name, double value);
    void Add(std::string_view name, float value) { Add(name, static_cast<double>(value)); }
    void Add(std::string_view name, bool value);
    // A member whose value is already JSON text.
    void AddRaw(std::string_view name, std::string_view json);

    // The members written so far, comma separated, without braces.
    const std::string& members() const { return members_; }

    static std::string Quote(std::string_view text);
    static std::string Number(double value);

private:
    void Key(std::string_view name);
    std::string members_;
};

}  // namespace qv
