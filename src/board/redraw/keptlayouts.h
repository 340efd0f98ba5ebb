// The layout of each cell as last measured, kept under what decides it, so a redraw of a cell
// that did not change measures nothing.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "board/celllayout.h"

namespace virlo {

class CellLayouts {
public:
    // The layout kept for these texts in this context, or null. A new context drops them all.
    const CellLayout* find(const LayoutContext& context, std::string_view name,
                           std::string_view description);
    // Drops every layout when the context is another.
    void useContext(const LayoutContext& context);
    // The layout kept for these texts in the context in use, or null: for several threads at
    // once while nothing is kept or dropped.
    const CellLayout* lookUp(std::string_view name, std::string_view description) const;
    const CellLayout& keep(std::string_view name, std::string_view description, CellLayout layout);
    // Layouts of texts no cell shows any more pile up as cells are edited; past twice the
    // number of cells, those not used since the last pruning go.
    void prune(size_t cells);
    size_t size() const { return layouts_.size(); }
    void clear();

private:
    struct Key {
        std::string name, description;
    };
    struct KeyView {
        std::string_view name, description;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const;
        size_t operator()(const Key& k) const { return (*this)(KeyView{k.name, k.description}); }
    };
    struct Equal {
        using is_transparent = void;
        static KeyView view(const Key& k) { return {k.name, k.description}; }
        static KeyView view(const KeyView& k) { return k; }
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            return view(a).name == view(b).name && view(a).description == view(b).description;
        }
    };
    struct Entry {
        CellLayout layout;
        mutable std::atomic<bool> used{true}; // noted by lookUps on several threads
    };
    LayoutContext context_;
    std::unordered_map<Key, Entry, Hash, Equal> layouts_;
};

} // namespace virlo
