// The texts find searches, folded to one case: each cell's name, summary and procedure. They
// follow the store's lists line by line, so a query after an edit folds only what it changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/textlist.h"

namespace virlo {

struct App;

class FindIndex {
public:
    // Every cell whose name, summary or procedure holds the folded query, ascending; none for
    // an empty query. A query never matches across the end of one text and the start of the
    // next.
    std::vector<int> cellsHolding(const App& app, std::string_view foldedQuery);

private:
    // The folded copies of one list's lines, each with the stamp of the line it was made from.
    // A line's copy is two texts searched apart (a name and a summary); a procedure is all in
    // the first.
    class FoldedLines {
    public:
        using Fold = void (*)(const std::string& line, std::string& folded, size_t& split);
        explicit FoldedLines(Fold fold) : fold_(fold) {}
        void follow(const TextList& list);
        bool holds(size_t i, std::string_view foldedQuery) const;

    private:
        // Applies what the list's change log tells; false when it cannot tell enough.
        bool followChanges(const TextList& list);
        // Finds each line's copy by its stamp, wherever the lines went.
        void matchUp(const TextList& list);
        void insertUnfolded(size_t i);

        Fold fold_;
        std::uint64_t version_ = ~std::uint64_t{0};
        std::vector<std::string> folded_;
        std::vector<size_t> splits_;        // where the second text of each copy begins
        std::vector<std::uint64_t> stamps_; // 0: to be folded
        std::vector<TextList::Change> changes_;
    };

    FoldedLines items_{foldItem};
    FoldedLines procedures_{foldProcedure};

    static void foldItem(const std::string& line, std::string& folded, size_t& split);
    static void foldProcedure(const std::string& line, std::string& folded, size_t& split);
};

} // namespace virlo
