// The layout of each cell as last measured, kept under what decides it, so a redraw of a cell
// that did not change measures nothing. A new context (another zoom or font) makes every layout
// stale without letting go of its texts: a board drawn at the new zoom measures the same texts
// again and puts each layout back where the stale one was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "board/celllayout.h"

namespace virlo {

class CellLayouts {
public:
    // The layout kept for these texts in this context, or null. A new context makes them all
    // stale.
    const CellLayout* find(const LayoutContext& context, std::string_view name,
                           std::string_view description);
    // Makes every layout stale when the context is another.
    void useContext(const LayoutContext& context);
    // The layout kept for these texts in the context in use, or null: for several threads at
    // once while nothing is kept or dropped.
    const CellLayout* lookUp(std::string_view name, std::string_view description) const;
    // Keeping one layout leaves the others where they are.
    const CellLayout& keep(std::string_view name, std::string_view description, CellLayout layout);
    // Lets go of the stale layouts, keeping their texts for the layouts to come: on one thread
    // while others look layouts up and nothing is kept.
    void dropStaleLayouts();
    // Layouts of texts no cell shows any more pile up as cells are edited; past twice the
    // number of cells, those not used since the last pruning go.
    void prune(size_t cells);
    // The layouts kept in the context in use.
    size_t size() const { return current_; }
    void clear();

private:
    // A big plan keeps a layout for every cell: its texts lie side by side in big blocks, and
    // an open table of entry numbers finds them.
    struct Entry {
        CellLayout layout;
        const char* texts = nullptr; // the name, then the description, in texts_
        std::uint32_t nameLength = 0, descriptionLength = 0;
        std::uint64_t context = 0; // the context it was measured in, as counted below
        std::uint32_t hash = 0;    // the low bits of the texts' hash
        bool used = true;          // noted by lookUps on several threads, through atomic_ref
        std::string_view name() const { return {texts, nameLength}; }
        std::string_view description() const { return {texts + nameLength, descriptionLength}; }
    };
    class TextBlocks {
    public:
        // A lasting copy of a then b, side by side.
        const char* copy(std::string_view a, std::string_view b);

    private:
        std::vector<std::unique_ptr<char[]>> blocks_;
        char* next_ = nullptr; // the unused end of the block being filled
        size_t left_ = 0;
    };
    static size_t hashOf(std::string_view name, std::string_view description);
    // The entry of these texts, or null.
    const Entry* entryOf(std::string_view name, std::string_view description, size_t hash) const;
    // Files entry k under its hash, the table grown first when it would be over half full.
    void file(std::uint32_t k);
    void fileAll();
    bool current(const Entry& entry) const { return entry.context == contexts_; }

    LayoutContext context_;
    // Counts the contexts used so far: a layout is of the context in use when it has this count.
    std::uint64_t contexts_ = 1;
    size_t current_ = 0;
    std::deque<Entry> entries_;
    // Entry numbers plus one, 0 for a free slot; a power of two long.
    std::vector<std::uint32_t> slots_;
    TextBlocks texts_;
};

} // namespace virlo
