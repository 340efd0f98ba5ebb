#include "board/hittest.h"

#include <string_view>

#include "app/app.h"
#include "core/codec.h"
#include "core/numbers.h"

namespace virlo {
namespace {

// The four corners of a box record; a missing tag or a text that is no number reads as 0.
struct Box {
    float x1, y1, x2, y2;
};

float boxValue(std::string_view record, std::string_view tag) {
    return static_cast<float>(numberValue(getTagValue(record, tag)));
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

} // namespace

int cellAt(const App &app, float x, float y) {
    const TextList &boxes = app.store.sizeList;
    const int n = boxes.count();
    for (int i = 0; i < n; ++i) {
        Box b = readBox(boxes.line(i));
        // Strict on all four sides; a box with its corners the wrong way round is empty.
        if (b.x1 < x && x < b.x2 && b.y1 < y && y < b.y2)
            return i;
    }
    return -1;
}

int linkAt(const App &app, float x, float y) {
    const TextList &boxes = app.store.linkSizeList;
    const int n = boxes.count();
    for (int j = 0; j < n; ++j)
        if (linkHit(readBox(boxes.line(j)), x, y))
            return j;
    return -1;
}

} // namespace virlo
