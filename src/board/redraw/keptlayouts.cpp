#include "board/redraw/keptlayouts.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <utility>

namespace virlo {
namespace {

// Texts are copied into blocks of this size; a pair longer than a quarter of one gets a block
// of its own, so that little of a block is left unused.
constexpr size_t kTextBlock = size_t{1} << 16;

} // namespace

const char* CellLayouts::TextBlocks::copy(std::string_view a, std::string_view b) {
    const size_t size = a.size() + b.size();
    char* out = next_;
    if (size > left_) {
        const bool own = size > kTextBlock / 4;
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(own ? size : kTextBlock));
        out = blocks_.back().get();
        if (!own) {
            next_ = out;
            left_ = kTextBlock;
        }
    }
    if (out == next_) {
        next_ += size;
        left_ -= size;
    }
    if (!a.empty())
        std::memcpy(out, a.data(), a.size());
    if (!b.empty())
        std::memcpy(out + a.size(), b.data(), b.size());
    return out;
}

size_t CellLayouts::hashOf(std::string_view name, std::string_view description) {
    const size_t a = std::hash<std::string_view>{}(name);
    const size_t b = std::hash<std::string_view>{}(description);
    return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
}

const CellLayouts::Entry* CellLayouts::entryOf(std::string_view name, std::string_view description,
                                               size_t hash) const {
    if (slots_.empty())
        return nullptr;
    const size_t mask = slots_.size() - 1;
    const auto low = static_cast<std::uint32_t>(hash);
    for (size_t slot = low & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t k = slots_[slot];
        if (k == 0)
            return nullptr;
        const Entry& entry = entries_[k - 1];
        if (entry.hash == low && entry.name() == name && entry.description() == description)
            return &entry;
    }
}

void CellLayouts::file(std::uint32_t k) {
    if (2 * entries_.size() > slots_.size()) {
        fileAll();
        return;
    }
    const size_t mask = slots_.size() - 1;
    // The slot is told by the low bits of the hash, which the entry keeps.
    size_t slot = entries_[k].hash & mask;
    while (slots_[slot] != 0)
        slot = (slot + 1) & mask;
    slots_[slot] = k + 1;
}

void CellLayouts::fileAll() {
    size_t size = 1024;
    while (size < 2 * entries_.size())
        size *= 2;
    slots_.assign(size, 0);
    for (size_t k = 0; k < entries_.size(); ++k)
        file(static_cast<std::uint32_t>(k));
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
    const Entry* entry = entryOf(name, description, hashOf(name, description));
    if (!entry || !current(*entry))
        return nullptr;
    // Entries are only read while several threads look up; this flag is the one thing written.
    std::atomic_ref<bool>(const_cast<bool&>(entry->used)).store(true, std::memory_order_relaxed);
    return &entry->layout;
}

const CellLayout& CellLayouts::keep(std::string_view name, std::string_view description,
                                    CellLayout layout) {
    // Looked up by the texts first: after a new context every text is there already, stale.
    const size_t hash = hashOf(name, description);
    Entry* entry = const_cast<Entry*>(entryOf(name, description, hash));
    if (!entry) {
        Entry& added = entries_.emplace_back();
        added.texts = texts_.copy(name, description);
        added.nameLength = static_cast<std::uint32_t>(name.size());
        added.descriptionLength = static_cast<std::uint32_t>(description.size());
        added.hash = static_cast<std::uint32_t>(hash);
        added.context = 0;
        file(static_cast<std::uint32_t>(entries_.size() - 1));
        entry = &added;
    }
    if (!current(*entry)) {
        entry->context = contexts_;
        ++current_;
    }
    entry->layout = std::move(layout);
    entry->used = true;
    return entry->layout;
}

void CellLayouts::dropStaleLayouts() {
    for (Entry& entry : entries_)
        if (!current(entry))
            entry.layout = CellLayout();
}

void CellLayouts::clear() {
    entries_.clear();
    slots_.clear();
    texts_ = TextBlocks();
    context_ = LayoutContext();
    ++contexts_;
    current_ = 0;
}

void CellLayouts::prune(size_t cells) {
    if (entries_.size() <= 2 * cells + 1024)
        return;
    // The layouts that stay move to new blocks of texts, which leave out those that go.
    std::deque<Entry> kept;
    TextBlocks texts;
    current_ = 0;
    for (Entry& entry : entries_) {
        if (!entry.used)
            continue;
        entry.texts = texts.copy(entry.name(), entry.description());
        entry.used = false;
        if (current(entry))
            ++current_;
        kept.push_back(std::move(entry));
    }
    entries_ = std::move(kept);
    texts_ = std::move(texts);
    fileAll();
}

} // namespace virlo
