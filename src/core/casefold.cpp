#include "core/casefold.h"

#include <unicode/ucasemap.h>

#include <algorithm>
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

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

std::string foldedCase(std::string_view utf8) {
    // Most texts of a plan are plain ASCII, where folding is lowering A to Z and nothing more;
    // that path is many times quicker than the library's.
    if (isAscii(utf8)) {
        std::string folded(utf8);
        for (char& c : folded)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return folded;
    }
    UCaseMap* map = caseMap();
    if (!map || utf8.size() > static_cast<size_t>(INT32_MAX / 3))
        return std::string(utf8);
    // Folding seldom grows a text; when it does, the exact length needed comes back.
    std::string folded(utf8.size() + 16, '\0');
    for (;;) {
        UErrorCode error = U_ZERO_ERROR;
        const int32_t length =
            ucasemap_utf8FoldCase(map, folded.data(), static_cast<int32_t>(folded.size()),
                                  utf8.data(), static_cast<int32_t>(utf8.size()), &error);
        if (error == U_BUFFER_OVERFLOW_ERROR && static_cast<size_t>(length) > folded.size()) {
            folded.assign(static_cast<size_t>(length), '\0');
            continue;
        }
        if (U_FAILURE(error))
            return std::string(utf8);
        folded.resize(static_cast<size_t>(length));
        return folded;
    }
}

} // namespace virlo
