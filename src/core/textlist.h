// An ordered list of text lines, indexed from 0, as the document store keeps its records.
// Reading outside the list gives the empty text. Every change bumps a version number, and the
// last few changes are remembered, so copies derived from the list can re-read
// only the lines that changed instead of rescanning it; every line carries a stamp of its text.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace virlo {

class TextList {
public:
    // Told of each change just before it is made, so that the text a change replaces or removes
    // can still be read from the list. A list has one observer at most.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void replacing(const TextList& list, int i, const std::string& text) = 0;
        virtual void inserting(const TextList& list, int i, const std::string& text) = 0;
        virtual void removing(const TextList& list, int i) = 0;
        // Told only when at least one line goes.
        virtual void removingMarked(const TextList& list, const std::vector<bool>& remove) = 0;
        virtual void clearing(const TextList& list) = 0;
    };
    void setObserver(Observer* observer) { observer_ = observer; }
    const Observer* observer() const { return observer_; }

    int count() const { return static_cast<int>(lines_.size()); }
    const std::string& line(int i) const;
    void replace(int i, std::string text);
    void append(std::string text);
    // Appends every text in one change, as an open fills an emptied list: the observer is told
    // of each line, and whoever follows the list by its changes reads it anew. The list grows
    // as it does by append, so many calls with a few texts each cost no more.
    void appendAll(std::vector<std::string> texts);
    // Line i becomes text and the lines from i on move down; i = count appends.
    void insert(int i, std::string text);
    // Puts each texts[k] in at indices[k], ascending and counted in the list as it is after
    // all of them are in: what removeMarked took out goes back with the indices it had.
    void insertAt(const std::vector<int>& indices, std::vector<std::string> texts);
    void remove(int i);
    // Removes in one pass every line i with remove[i] set; lines past its end stay. The lines
    // kept keep their stamps.
    void removeMarked(const std::vector<bool>& remove);
    void clear();
    const std::vector<std::string>& lines() const { return lines_; }
    std::uint64_t version() const { return version_; }
    // A number given to line i when its text was last set, never given to any other text of
    // any list in this run: the same stamp means the same text, unchanged since, without
    // keeping a copy to compare. 0 outside the list.
    std::uint64_t stamp(int i) const {
        return i >= 0 && i < count() ? stamps_[static_cast<size_t>(i)] : 0;
    }
    // The newest stamp given so far: every line set later has a greater one.
    static std::uint64_t lastStampGiven();

    // The changes made since the list was at version `since`, oldest first: a line set
    // (replaced or appended) at an index, a line put in at an index before others, which move
    // down, or the line at an index removed, the later lines moving up. False when that is not
    // known: the list was cleared or lines were removed or put in together since, or too many
    // changes were made to remember.
    struct Change {
        enum class Kind : std::uint8_t { Set, Inserted, Removed, Unknown };
        int index;
        Kind kind;
    };
    bool changesSince(std::uint64_t since, std::vector<Change>& changes) const;

private:
    // Enough for a move of a thousand cells, or its undo, to be followed line by line.
    static constexpr size_t kLogSize = 4096;
    void logChange(Change change);

    static std::uint64_t newStamp();

    std::vector<std::string> lines_;
    std::vector<std::uint64_t> stamps_; // parallel to lines_
    std::uint64_t version_ = 0;
    // One entry per change, the newest last: the entry for the change that made version v is
    // log_[log_.size() - (version_ - v) - 1].
    std::deque<Change> log_;
    Observer* observer_ = nullptr;
};

} // namespace virlo
