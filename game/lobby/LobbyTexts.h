// Text helpers of the lobby screens: composite formats with one argument, progress counts and
// upper case for titles.
#pragma once

#include <string>
#include <string_view>

namespace qv::LobbyTexts {

// `format` with every "{0}" replaced by `argument` ("{{" and "}}" stand for single braces).
std::string Format(std::string_view format, std::string_view argument);
std::string Format(std::string_view format, int argument);
// "3/120".
std::string Progress(int completed, int total);
// Upper case of Latin, Latin-1, Latin Extended-A and Cyrillic letters; other text unchanged.
std::string ToUpper(std::string_view text);

}  // namespace qv::LobbyTexts
