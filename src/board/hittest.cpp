#include "board/hittest.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "core/codec.h"
#include "core/numbers.h"

namespace virlo {
namespace {

float boxValue(std::string_view record, std::string_view tag) {
    return numberFloat(getTagValue(record, tag));
}

} // namespace

Box readBox(std::string_view record) {
    return {boxValue(record, "X1"), boxValue(record, "Y1"), boxValue(record, "X2"),
            boxValue(record, "Y2")};
}

namespace {

bool strictlyBetween(float v, float a, float b) {
    return (a < v && v < b) || (b < v && v < a);
}

// Every step is stored in a float so the arithmetic stays in single precision throughout.
bool linkHit(Box b, float x, float y) {
    const bool reversed = b.x1 > b.x2 || b.y1 > b.y2;
    const bool upward = b.y1 > b.y2;

    // A line along one axis has no inside; widen it by one unit on each side. A rule that has
    // widened an axis leaves a difference of 2 there, so the later rule for it does not apply.
    auto zero = [](float a, float c) {
        float d = a - c;
        return d == 0.0f;
    };
    if (zero(b.x1, b.x2) && !reversed) {
        b.x2 = b.x2 + 1.0f;
        b.x1 = b.x1 - 1.0f;
    }
    if (zero(b.y1, b.y2) && !upward) {
        b.y2 = b.y2 + 1.0f;
        b.y1 = b.y1 - 1.0f;
    }
    if (zero(b.x1, b.x2) && reversed) {
        b.x1 = b.x1 + 1.0f;
        b.x2 = b.x2 - 1.0f;
    }
    if (zero(b.y1, b.y2) && upward) {
        b.y1 = b.y1 + 1.0f;
        b.y2 = b.y2 - 1.0f;
    }

    if (!strictlyBetween(x, b.x1, b.x2) || !strictlyBetween(y, b.y1, b.y2))
        return false;

    // The axis is chosen on the signed extents, so a line running towards smaller values may be
    // followed along its steep axis and get a thin band.
    const float dx = b.x2 - b.x1;
    const float dy = b.y2 - b.y1;
    float px = 0;
    float py = 0;
    if (dy < dx) {
        const float k = dy / dx;
        const float offset = x - b.x1;
        const float rise = k * offset;
        px = x;
        py = rise + b.y1;
    } else {
        const float m = dx / dy;
        const float offset = y - b.y1;
        const float run = m * offset;
        py = y;
        px = run + b.x1;
    }
    const float right = x + 2.0f, left = x - 2.0f;
    const float below = y + 2.0f, above = y - 2.0f;
    return right > px && left < px && below > py && above < py;
}

// Parsed copies of one box list, each with the stamp of the line it was read from, so only
// lines with new text are read again. A removal the list tells of takes its copy along; after
// anything else the stamps are matched up anew. Either way the answers are those of reading
// the list itself.
class ParsedBoxes {
public:
    const std::vector<Box>& of(const TextList& list) {
        if (version_ == list.version())
            return boxes_;
        if (list.changesSince(version_, changes_))
            follow(list);
        else
            matchUp(list);
        version_ = list.version();
        return boxes_;
    }

    // The boxes of every line as the list stands, read elsewhere.
    void take(const TextList& list, std::vector<Box> boxes) {
        boxes_ = std::move(boxes);
        boxes_.resize(static_cast<size_t>(list.count()));
        stamps_.resize(boxes_.size());
        for (size_t i = 0; i < stamps_.size(); ++i)
            stamps_[i] = list.stamp(static_cast<int>(i));
        version_ = list.version();
    }

private:
    // Removed lines take their copies with them; then every line whose stamp differs from its
    // copy's is read again.
    void follow(const TextList& list) {
        for (const TextList::Change& change : changes_) {
            if (change.removed && static_cast<size_t>(change.index) < boxes_.size()) {
                boxes_.erase(boxes_.begin() + change.index);
                stamps_.erase(stamps_.begin() + change.index);
            }
        }
        // New slots hold a zero box, which is what the empty text reads as.
        boxes_.resize(static_cast<size_t>(list.count()));
        stamps_.resize(static_cast<size_t>(list.count()));
        for (size_t i = 0; i < boxes_.size(); ++i)
            if (stamps_[i] != list.stamp(static_cast<int>(i)))
                read(list, i);
    }

    // Lines removed together shift the rest: a line's copy is looked for a little ahead of
    // where the last one was found.
    void matchUp(const TextList& list) {
        std::vector<Box> oldBoxes = std::move(boxes_);
        std::vector<std::uint64_t> oldStamps = std::move(stamps_);
        const auto n = static_cast<size_t>(list.count());
        boxes_.assign(n, Box{});
        stamps_.assign(n, 0);
        size_t next = 0;
        for (size_t i = 0; i < n; ++i) {
            const std::uint64_t stamp = list.stamp(static_cast<int>(i));
            const size_t last = std::min(oldStamps.size(), next + 4);
            size_t k = next;
            while (k < last && oldStamps[k] != stamp)
                ++k;
            if (k < last) {
                boxes_[i] = oldBoxes[k];
                stamps_[i] = stamp;
                next = k + 1;
            } else {
                read(list, i);
                next = std::min(next + 1, oldStamps.size());
            }
        }
    }

    void read(const TextList& list, size_t i) {
        const int line = static_cast<int>(i);
        boxes_[i] = readBox(list.line(line));
        stamps_[i] = list.stamp(line);
    }

    std::uint64_t version_ = ~std::uint64_t{0};
    std::vector<Box> boxes_;
    std::vector<std::uint64_t> stamps_;
    std::vector<TextList::Change> changes_;
};

} // namespace

struct BoxCache {
    ParsedBoxes cells;
    ParsedBoxes links;
};

namespace {
BoxCache& boxCache(const App& app) {
    if (!app.boxCache)
        app.boxCache = std::make_shared<BoxCache>();
    return *app.boxCache;
}
} // namespace

void takeDrawnCellBoxes(const App& app, std::vector<Box> boxes) {
    boxCache(app).cells.take(app.store.sizeList, std::move(boxes));
}

Box drawnCellBox(const App& app, int i) {
    const std::vector<Box>& boxes = boxCache(app).cells.of(app.store.sizeList);
    return i >= 0 && static_cast<size_t>(i) < boxes.size() ? boxes[static_cast<size_t>(i)] : Box{};
}

int cellAt(const App& app, float x, float y) {
    const std::vector<Box>& boxes = boxCache(app).cells.of(app.store.sizeList);
    const int n = static_cast<int>(boxes.size());
    for (int i = 0; i < n; ++i) {
        const Box& b = boxes[static_cast<size_t>(i)];
        // Strict on all four sides; a box with its corners the wrong way round is empty.
        if (b.x1 < x && x < b.x2 && b.y1 < y && y < b.y2)
            return i;
    }
    return -1;
}

int linkAt(const App& app, float x, float y) {
    const std::vector<Box>& boxes = boxCache(app).links.of(app.store.linkSizeList);
    const int n = static_cast<int>(boxes.size());
    for (int j = 0; j < n; ++j)
        if (linkHit(boxes[static_cast<size_t>(j)], x, y))
            return j;
    return -1;
}

} // namespace virlo
