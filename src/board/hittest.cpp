#include "board/hittest.h"

#include <vector>

#include "app/app.h"
#include "board/parsedboxes.h"
#include "board/redraw/redraw.h"

namespace virlo {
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

} // namespace

void takeDrawnCellBoxes(const App& app, std::vector<Box> boxes) {
    parsedCellBoxes(app).take(app.store.sizeList, std::move(boxes));
}

Box drawnCellBox(const App& app, int i) {
    const std::vector<Box>& boxes = parsedCellBoxes(app).of(app.store.sizeList);
    return i >= 0 && static_cast<size_t>(i) < boxes.size() ? boxes[static_cast<size_t>(i)] : Box{};
}

int cellAt(const App& app, float x, float y) {
    const std::vector<Box>& boxes = parsedCellBoxes(app).of(app.store.sizeList);
    const int n = static_cast<int>(boxes.size());
    for (int i = 0; i < n; ++i) {
        const Box& b = boxes[static_cast<size_t>(i)];
        // Strict on all four sides; a box with its corners the wrong way round is empty.
        if (b.x1 < x && x < b.x2 && b.y1 < y && y < b.y2)
            return i;
    }
    return -1;
}

std::vector<int> cellsMeeting(const App& app, Box area) {
    const std::vector<Box>& boxes = parsedCellBoxes(app).of(app.store.sizeList);
    std::vector<int> cells;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        if (b.x1 < b.x2 && b.y1 < b.y2 && b.x1 <= area.x2 && area.x1 <= b.x2 && b.y1 <= area.y2 &&
            area.y1 <= b.y2)
            cells.push_back(static_cast<int>(i));
    }
    return cells;
}

int linkAt(const App& app, float x, float y) {
    const std::vector<Box>& boxes = parsedLinkBoxes(app).of(app.store.linkSizeList);
    const int n = static_cast<int>(boxes.size());
    for (int j = 0; j < n; ++j)
        if (linkHit(boxes[static_cast<size_t>(j)], x, y))
            return j;
    return -1;
}

} // namespace virlo
