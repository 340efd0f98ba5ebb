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
    // Brings the folded copies up to the plan as it stands; each query does so first.
    void follow(const App& app);

private:
    // The folded copies of one list's lines, each with the stamp of the line it was made from.
    // A line's copy is two texts searched apart (a name and a summary); a procedure is all in
    // the first. The copies lie one after another in one buffer, which a search reads in one
    // sweep.
    class FoldedLines {
    public:
        // Puts the folded copy of the line at the end of out; returns where its second text
        // begins.
        using Fold = size_t (*)(const std::string& line, std::string& out);
        explicit FoldedLines(Fold fold) : fold_(fold) {}
        void follow(const TextList& list);
        bool holds(size_t i, std::string_view foldedQuery) const;

    private:
        // Where a line's copy lies in the buffer: [begin, split) and [split, end).
        struct Span {
            size_t begin = 0, split = 0, end = 0;
            size_t size() const { return end - begin; }
        };
        // Applies what the list's change log tells; false when it cannot tell enough.
        bool followChanges(const TextList& list);
        // Finds each line's copy by its stamp, wherever the lines went.
        void matchUp(const TextList& list);
        void insertUnfolded(size_t i);
        void drop(const Span& span) { unused_ += span.size(); }
        // Folds those lines of the list again, on several threads when they are many.
        void foldAgain(const TextList& list, const std::vector<size_t>& lines);
        // The copies written afresh in line order once most of the buffer is unused.
        void compact();

        Fold fold_;
        std::uint64_t version_ = ~std::uint64_t{0};
        std::string buffer_;
        size_t unused_ = 0; // bytes of the buffer no span covers
        std::vector<Span> spans_;
        std::vector<std::uint64_t> stamps_; // 0: to be folded
        std::vector<TextList::Change> changes_;
    };

    static size_t foldItem(const std::string& line, std::string& out);
    static size_t foldProcedure(const std::string& line, std::string& out);

    FoldedLines items_{foldItem};
    FoldedLines procedures_{foldProcedure};
};

} // namespace virlo
