#include "board/redraw/keptlayouts.h"

#include <functional>

namespace virlo {

size_t CellLayouts::Hash::operator()(const KeyView& k) const {
    const size_t a = std::hash<std::string_view>{}(k.name);
    const size_t b = std::hash<std::string_view>{}(k.description);
    return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
}

size_t CellLayouts::Hash::operator()(const Key& k) const {
    return (*this)(Equal::view(k));
}

CellLayouts::KeyView CellLayouts::Equal::view(const Key& k) {
    const std::string_view texts = k.texts;
    return {texts.substr(0, k.nameLength), texts.substr(k.nameLength)};
}

const CellLayout* CellLayouts::find(const LayoutContext& context, std::string_view name,
                                    std::string_view description) {
    useContext(context);
    return lookUp(name, description);
}

void CellLayouts::useContext(const LayoutContext& context) {
    if (!(context == context_)) {
        context_ = context;
        ++contexts_;
        current_ = 0;
    }
}

const CellLayout* CellLayouts::lookUp(std::string_view name, std::string_view description) const {
    auto it = layouts_.find(KeyView{name, description});
    if (it == layouts_.end() || !current(it->second))
        return nullptr;
    it->second.used.store(true, std::memory_order_relaxed);
    return &it->second.layout;
}

const CellLayout& CellLayouts::keep(std::string_view name, std::string_view description,
                                    CellLayout layout) {
    // Looked up by the texts first: after a new context every text is there already, stale.
    auto it = layouts_.find(KeyView{name, description});
    if (it == layouts_.end()) {
        std::string texts;
        texts.reserve(name.size() + description.size());
        texts.append(name).append(description);
        it = layouts_.try_emplace(Key{std::move(texts), name.size()}).first;
        it->second.context = 0;
    }
    Entry& entry = it->second;
    if (!current(entry)) {
        entry.context = contexts_;
        ++current_;
    }
    entry.layout = std::move(layout);
    entry.used = true;
    return entry.layout;
}

void CellLayouts::dropStaleLayouts() {
    for (auto& [key, entry] : layouts_)
        if (!current(entry))
            entry.layout = CellLayout();
}

void CellLayouts::clear() {
    layouts_.clear();
    context_ = LayoutContext();
    ++contexts_;
    current_ = 0;
}

void CellLayouts::prune(size_t cells) {
    if (layouts_.size() <= 2 * cells + 1024)
        return;
    std::erase_if(layouts_, [this](const auto& entry) {
        const bool goes = !entry.second.used.load();
        if (goes && current(entry.second))
            --current_;
        return goes;
    });
    for (auto& entry : layouts_)
        entry.second.used.store(false);
}

} // namespace virlo
