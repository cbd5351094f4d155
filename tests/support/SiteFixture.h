// A small content folder for the publishing and serving tests: two languages, a one-level preset
// catalogue, three daily levels over two days (one with a new theme), the remote configuration and
// a games catalogue. Tests change single files to make faults.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TestTempDir.h"

namespace qv::test {

// Writes a complete, consistent content tree into its own temporary folder at construction, and
// the folder goes with the object. The files refer to one another by id and relative path: the
// schedule names daily levels and episodes, and the levels name themes and pictures. Changing or
// removing one file therefore breaks a chosen link and leaves the rest valid.
class SiteFixture {
public:
    SiteFixture() {
        Write("strings/strings.json", R"({"languages":["en","ru"]})");
        Write("levels/catalogue.json", R"({"episodes":["easy.json","hard.json"]})");
        Write("levels/easy.json", R"({"id":"easy","levels":[{"id":"1"}]})");
        Write("levels/hard.json", R"({"id":"hard","levels":[{"id":"h1"}]})");
        Write("levels/themes.json", R"({"themes":[{"id":"food","c":"AA0000"}]})");
        // The theme "cards" is defined here, while "food" comes from levels/themes.json; d3 has no
        // theme at all.
        Write("daily/levels.json", R"({"ths":[{"id":"cards","t":{"en":"Cards","ru":"Карты"},"c":"3366AA"}],
"lvs":[{"id":"d1","th":"cards","p":"b1","t":{"en":"One","ru":"Один"}},
       {"id":"d2","th":"food","p":"b2","t":{"en":"Two","ru":"Два"}},
       {"id":"d3","p":"b3","t":{"en":"Three","ru":"Три"}}]})");
        // The three levels differ in their entries: d1 has five pictures, d2 five colours, and d3
        // six entries with a colour in second place.
        Write("daily/levels/d1.json", R"({"ims":[{"p":"s1"},{"p":"s2"},{"p":"s3"},{"p":"s4"},{"p":"s5","c":"FF0000"}]})");
        Write("daily/levels/d2.json", Colours());
        Write("daily/levels/d3.json", R"({"ims":[{"p":"s1"},{"k":"c","c":"00FF00"},{"p":"s2"},{"p":"s3"},{"p":"s4"},{"p":"s5"}]})");
        // The radius follows the number, so the five pictures differ in content: s3.svg has r="3".
        for (int i = 1; i <= 5; ++i)
            Write("daily/images/s" + std::to_string(i) + ".svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><circle cx="5" cy="5" r=")" +
                      std::to_string(i) + R"(" fill="#fff"/></svg>)");
        // d1 and d2 share a day under different episodes; d3 has the next day alone.
        Write("daily/schedule.json", R"({"levels":[{"id":"d1","episode":"easy","date":"2026-12-01"},
{"id":"d2","episode":"hard","date":"2026-12-01"},{"id":"d3","episode":"easy","date":"2026-12-02"}]})");
        Write("site/config/android.json",
              R"({"interstitialFirstInterval":180,"interstitialStartInterval":60,"interstitialRegularInterval":120})");
        // The English link is a path within the site and the Russian one a full address, so both
        // forms occur.
        Write("site/orbelgames/orbelgamesandroid.json", R"({"revision":3,"games":[{"id":"quorvel",
"image":{"url":{"en":"icon.png"},"width":8,"height":8},"icon":{"url":{"en":"icon.png"},"width":8,"height":8},
"promo":{"url":{"en":"icon.png"},"width":8,"height":8},"title":{"en":"Quorvel"},
"link":{"en":"pages/quorvel/en.html","ru":"https://store.test/quorvel"},"crossPromo":""}]})");
        // Plain text under a picture's name: it can be copied and served, but not decoded.
        Write("site/orbelgames/pictures/icon.png", "not really a png");
        Write("site/orbelgames/pages/quorvel/en.html", "<!doctype html><title>Quorvel</title>");
    }

    static std::string Colours() {
        return R"({"ims":[{"k":"c","c":"111111"},{"k":"c","c":"444444"},{"k":"c","c":"777777"},{"k":"c","c":"AAAAAA"},{"k":"c","c":"DDDDDD"}]})";
    }

    // Makes missing folders and replaces an existing file whole; the temporary stream closes at
    // the end of its statement, so the text is on disk on return.
    void Write(const std::string& relative, const std::string& text) const {
        const auto file = root() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    void Remove(const std::string& relative) const { std::filesystem::remove(root() / relative); }
    // One level below the temporary folder, so that files put in scratch() stay outside the
    // content.
    std::filesystem::path root() const { return dir_.path() / "content"; }
    std::filesystem::path scratch() const { return dir_.path(); }

private:
    TempDir dir_;
};

}  // namespace qv::test
