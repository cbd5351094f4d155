// Replacing every occurrence of a text in linear time, for text that comes from outside.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// Every occurrence of `from` in `text`, left to right and not overlapping, becomes `to`. One pass
// that builds a new string, so the time grows with the text's length whatever it holds (replacing
// in place moves the rest of the text at each occurrence). An empty `from` changes nothing.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);

// A JSON object served as a string literal becomes the object's text: "\n" pairs are deleted,
// \" becomes ", "{ becomes { and }" becomes }, in that order.
std::string UnwrapEscapedJson(std::string text);

}  // namespace qv
