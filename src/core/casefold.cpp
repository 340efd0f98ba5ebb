#include "core/casefold.h"

#include <unicode/ucasemap.h>

#include <cstdint>
#include <memory>

namespace virlo {
namespace {

struct CaseMapCloser {
    void operator()(UCaseMap* map) const { ucasemap_close(map); }
};

// One case map per thread: folding needs no locale, and the map is not shared while in use.
UCaseMap* caseMap() {
    thread_local std::unique_ptr<UCaseMap, CaseMapCloser> map = [] {
        UErrorCode error = U_ZERO_ERROR;
        UCaseMap* made = ucasemap_open("", U_FOLD_CASE_DEFAULT, &error);
        return std::unique_ptr<UCaseMap, CaseMapCloser>(U_SUCCESS(error) ? made : nullptr);
    }();
    return map.get();
}

// The text with A to Z lowered, written at out; false when the text is not all ASCII, whose
// folding is then the library's. One pass without branches, which the compiler vectorises.
bool foldedAscii(std::string_view text, char* out) {
    const char* in = text.data();
    unsigned char seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(in[i]);
        seen |= c;
        const bool upper = static_cast<unsigned char>(c - 'A') < 26;
        out[i] = static_cast<char>(c + (upper ? 'a' - 'A' : 0));
    }
    return seen < 0x80;
}

// The library's folding of a text that is not all ASCII, put at the end of out from start on;
// the text as it is when the library fails.
void foldedByLibrary(std::string_view utf8, std::string& out, size_t start) {
    UCaseMap* map = caseMap();
    constexpr size_t kRoom = 16; // folding seldom grows a text; the length needed comes back
    if (!map || utf8.size() > static_cast<size_t>(INT32_MAX) - kRoom) {
        out.replace(start, std::string::npos, utf8);
        return;
    }
    size_t room = utf8.size() + kRoom;
    for (;;) {
        out.resize(start + room);
        UErrorCode error = U_ZERO_ERROR;
        const int32_t length =
            ucasemap_utf8FoldCase(map, out.data() + start, static_cast<int32_t>(room), utf8.data(),
                                  static_cast<int32_t>(utf8.size()), &error);
        if (error == U_BUFFER_OVERFLOW_ERROR && static_cast<size_t>(length) > room) {
            room = static_cast<size_t>(length);
            continue;
        }
        if (U_FAILURE(error))
            out.replace(start, std::string::npos, utf8);
        else
            out.resize(start + static_cast<size_t>(length));
        return;
    }
}

} // namespace

void appendFoldedCase(std::string_view utf8, std::string& out) {
    const size_t start = out.size();
    out.resize(start + utf8.size());
    // Most texts of a plan are plain ASCII, where folding is lowering A to Z and nothing more;
    // that path is many times quicker than the library's.
    if (!foldedAscii(utf8, out.data() + start))
        foldedByLibrary(utf8, out, start);
}

std::string foldedCase(std::string_view utf8) {
    std::string folded;
    appendFoldedCase(utf8, folded);
    return folded;
}

} // namespace virlo
