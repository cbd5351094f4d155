// Reading the start-up's content on a thread: both readers touch no state of the run, and their
// results (or their errors) are handed over when the start-up asks for them.
#include "game/app/StartupContent.h"

#include <system_error>
#include <utility>

namespace qv {
namespace {

template <class T, class Read>
void Fulfil(std::promise<T>& promise, Read read) {
    try {
        promise.set_value(read());
    } catch (...) {
        promise.set_exception(std::current_exception());
    }
}

}  // namespace

void StartupContent::Begin() {
    State& s = state();
    if (s.strings.valid() || s.catalogue.valid()) return;
    std::promise<Strings::Table> strings;
    std::promise<Info::Catalogue> catalogue;
    std::future<Strings::Table> stringsRead = strings.get_future();
    std::future<Info::Catalogue> catalogueRead = catalogue.get_future();
    try {
        s.reading = std::async(std::launch::async, [strings = std::move(strings), catalogue = std::move(catalogue)]() mutable {
            Fulfil(strings, [] { return Strings::Read(); });
            Fulfil(catalogue, [] { return Info::Read(); });
        });
    } catch (const std::system_error&) {
        return;  // no thread: both are read when taken
    }
    s.strings = std::move(stringsRead);
    s.catalogue = std::move(catalogueRead);
}

Strings::Table StartupContent::TakeStrings() {
    std::future<Strings::Table> read = std::move(state().strings);
    return read.valid() ? read.get() : Strings::Read();
}

Info::Catalogue StartupContent::TakeCatalogue() {
    std::future<Info::Catalogue> read = std::move(state().catalogue);
    return read.valid() ? read.get() : Info::Read();
}

}  // namespace qv
