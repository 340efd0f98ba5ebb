#include "board/hittest.h"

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

Box readBox(std::string_view record) {
    return {boxValue(record, "X1"), boxValue(record, "Y1"), boxValue(record, "X2"),
            boxValue(record, "Y2")};
}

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

// Parsed copies of one box list. After a few replacements (a cell drawn in place) only the
// lines the list says it changed are read again; after anything else every line is compared
// with the copy it was parsed from, so a full redraw that writes the same boxes costs a text
// comparison per line. Either way the answers are those of reading the list itself.
class ParsedBoxes {
public:
    const std::vector<Box>& of(const TextList& list) {
        if (version_ == list.version())
            return boxes_;
        const auto& lines = list.lines();
        // New slots hold the empty text and a zero box, which is what the empty text reads as.
        texts_.resize(lines.size());
        boxes_.resize(lines.size());
        if (list.changedSince(version_, changed_)) {
            for (int i : changed_)
                reread(lines, static_cast<size_t>(i));
        } else {
            for (size_t i = 0; i < lines.size(); ++i)
                reread(lines, i);
        }
        version_ = list.version();
        return boxes_;
    }

private:
    void reread(const std::vector<std::string>& lines, size_t i) {
        if (texts_[i] != lines[i]) {
            texts_[i] = lines[i];
            boxes_[i] = readBox(lines[i]);
        }
    }

    std::uint64_t version_ = ~std::uint64_t{0};
    std::vector<std::string> texts_;
    std::vector<Box> boxes_;
    std::vector<int> changed_;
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
