#include "code/layerfolding.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "code/loosecells.h"

namespace virlo {
namespace {

double centreY(const BoxCorner& corner, const BoxSize& box) {
    return corner.top + static_cast<double>(box.height) / 2;
}

// The boxes in their layers, top first, each layer left to right. Boxes of one layer have
// their centres within a fraction of a unit, boxes of two layers at least a layer gap apart.
std::vector<std::vector<size_t>> layersOf(const std::vector<BoxCorner>& corners,
                                          const std::vector<BoxSize>& boxes) {
    std::vector<size_t> order(corners.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return centreY(corners[a], boxes[a]) < centreY(corners[b], boxes[b]);
    });
    std::vector<std::vector<size_t>> layers;
    for (size_t k = 0; k < order.size(); ++k) {
        if (k == 0 || centreY(corners[order[k]], boxes[order[k]]) -
                              centreY(corners[order[k - 1]], boxes[order[k - 1]]) >
                          kLayerGap / 2)
            layers.emplace_back();
        layers.back().push_back(order[k]);
    }
    for (std::vector<size_t>& layer : layers)
        std::sort(layer.begin(), layer.end(),
                  [&](size_t a, size_t b) { return corners[a].left < corners[b].left; });
    return layers;
}

} // namespace

double foldedLayerWidth(const std::vector<BoxSize>& boxes) {
    double widest = 0;
    for (const BoxSize& box : boxes)
        widest = std::max(widest, static_cast<double>(box.width));
    // squareRowWidth is the side of a square holding them, laid out more loosely by dot.
    return std::max(widest, 2 * std::sqrt(2.0) * squareRowWidth(boxes));
}

std::vector<BoxCorner> foldedLayers(const std::vector<BoxCorner>& corners,
                                    const std::vector<BoxSize>& boxes, double width) {
    double blockWidth = 0;
    for (size_t k = 0; k < corners.size(); ++k)
        blockWidth = std::max(blockWidth, corners[k].left + boxes[k].width);
    if (blockWidth <= width)
        return corners;
    const double across = width / blockWidth;

    std::vector<BoxCorner> folded(corners.size());
    double top = 0; // where the next row begins
    for (const std::vector<size_t>& layer : layersOf(corners, boxes)) {
        // Rows of the layer, each as many boxes from k on as fit in width.
        size_t k = 0;
        while (k < layer.size()) {
            const double rowStart = corners[layer[k]].left;
            size_t rowEnd = k;
            double rowWidth = 0;
            double rowHeight = 0;
            while (rowEnd < layer.size()) {
                const size_t b = layer[rowEnd];
                const double right = corners[b].left - rowStart + boxes[b].width;
                if (rowEnd > k && right > width)
                    break;
                rowWidth = right;
                rowHeight = std::max(rowHeight, static_cast<double>(boxes[b].height));
                ++rowEnd;
            }
            const double shift = std::clamp(rowStart * across, 0.0, width - rowWidth) - rowStart;
            for (; k < rowEnd; ++k) {
                const size_t b = layer[k];
                folded[b] = {corners[b].left + shift, top + (rowHeight - boxes[b].height) / 2};
            }
            top += rowHeight + (k < layer.size() ? kBoxGap : kLayerGap);
        }
    }
    return folded;
}

} // namespace virlo
