// The layout of each cell as last measured, kept under what decides it, so a redraw of a cell
// that did not change measures nothing. A new context (another zoom or font) makes every layout
// stale without letting go of its texts: a board drawn at the new zoom measures the same texts
// again and puts each layout back where the stale one was.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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
    // Both texts in one string, so each layout costs one allocation for its key.
    struct Key {
        std::string texts;
        size_t nameLength = 0;
    };
    struct KeyView {
        std::string_view name, description;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const;
        size_t operator()(const Key& k) const;
    };
    struct Equal {
        using is_transparent = void;
        static KeyView view(const Key& k);
        static KeyView view(const KeyView& k) { return k; }
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            return view(a).name == view(b).name && view(a).description == view(b).description;
        }
    };
    struct Entry {
        CellLayout layout;
        std::uint64_t context = 0;            // the context it was measured in, as counted below
        mutable std::atomic<bool> used{true}; // noted by lookUps on several threads
    };
    bool current(const Entry& entry) const { return entry.context == contexts_; }

    LayoutContext context_;
    // Counts the contexts used so far: a layout is of the context in use when it has this count.
    std::uint64_t contexts_ = 1;
    size_t current_ = 0;
    std::unordered_map<Key, Entry, Hash, Equal> layouts_;
};

} // namespace virlo
