// Copying JSON values member by member.
#include "server/site/JsonCopy.h"

#include <cmath>
#include <string>

namespace qv::site {

// Walks a parsed value depth first and repeats it on the writer, calling itself for object members
// and array elements. The source order is kept. A value of no other kind is written as null.
void CopyJson(JsonWriter& out, const JsonValue& value) {
    if (value.IsObject()) {
        out.BeginObject();
        for (const JsonMember& member : value.Members()) {
            out.Key(member.key);
            CopyJson(out, member.value);
        }
        out.EndObject();
    } else if (value.IsArray()) {
        out.BeginArray();
        for (const JsonValue& element : value.Elements()) CopyJson(out, element);
        out.EndArray();
    } else if (value.IsString()) {
        out.String(value.AsString());
    } else if (value.IsBool()) {
        out.Bool(value.AsBool());
    } else if (value.IsNumber()) {
        // Thus 3.0 goes out as 3 and 2.5 as a double. The bound lies just under 2^53, up to which
        // a double holds whole numbers exactly.
        const double number = value.AsDouble();
        if (std::floor(number) == number && std::fabs(number) < 9e15)
            out.Int(static_cast<std::int64_t>(number));
        else
            out.Double(number);
    } else {
        out.Null();
    }
}

}  // namespace qv::site
