#include "export/pictureframe.h"

#include "app/app.h"

namespace virlo {

PictureFrame pictureFrameOf(const App&, double pixelsPerMm, const PictureSizing& sizing) {
    PictureFrame frame;
    frame.pixelsPerMm = pixelsPerMm;
    frame.background = sizing.background;
    return frame;
}

std::function<std::string(std::uint64_t layer)> cellTitles(const App&) {
    return {};
}

} // namespace virlo
