#include "board/redraw/keptlayouts.h"

#include <functional>

namespace virlo {

size_t CellLayouts::Hash::operator()(const KeyView& k) const {
    const size_t a = std::hash<std::string_view>{}(k.name);
    const size_t b = std::hash<std::string_view>{}(k.description);
    return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
}

const CellLayout* CellLayouts::find(const LayoutContext& context, std::string_view name,
                                    std::string_view description) {
    useContext(context);
    return lookUp(name, description);
}

void CellLayouts::useContext(const LayoutContext& context) {
    if (!(context == context_)) {
        layouts_.clear();
        context_ = context;
    }
}

const CellLayout* CellLayouts::lookUp(std::string_view name, std::string_view description) const {
    auto it = layouts_.find(KeyView{name, description});
    if (it == layouts_.end())
        return nullptr;
    it->second.used.store(true, std::memory_order_relaxed);
    return &it->second.layout;
}

const CellLayout& CellLayouts::keep(std::string_view name, std::string_view description,
                                    CellLayout layout) {
    auto [it, added] = layouts_.try_emplace(Key{std::string(name), std::string(description)});
    it->second.layout = std::move(layout);
    it->second.used = true;
    return it->second.layout;
}

void CellLayouts::clear() {
    layouts_.clear();
    context_ = LayoutContext();
}

void CellLayouts::prune(size_t cells) {
    if (layouts_.size() <= 2 * cells + 1024)
        return;
    std::erase_if(layouts_, [](const auto& entry) { return !entry.second.used.load(); });
    for (auto& entry : layouts_)
        entry.second.used.store(false);
}

} // namespace virlo
