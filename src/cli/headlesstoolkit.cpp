#include "cli/headlesstoolkit.h"

#include <QCoreApplication>
#include <iostream>

#include "app/windowsize.h"
#include "platform/qt/surfacebitmap.h"
#include "platform/qt/surfacepainter.h"
#include "platform/qt/surfacepicture.h"

namespace virlo {

void printError(const std::string& text) {
    // The tool's name as Qt took it from its command line: virlo-export or virlo-import.
    std::cerr << QCoreApplication::applicationName().toStdString() << ": " << text << '\n';
}

Answer HeadlessToolkit::messageBox(const std::string& text, const std::string&, MessageIcon,
                                   MessageButtons buttons) {
    printError(text);
    ++messagesShown_;
    // Nobody is there to answer: a question gets the answer that changes nothing.
    switch (buttons) {
    case MessageButtons::Ok:
        return Answer::Ok;
    case MessageButtons::YesNo:
        return Answer::No;
    case MessageButtons::YesNoCancel:
        return Answer::Cancel;
    }
    return Answer::Ok;
}

ClientArea HeadlessToolkit::mainClientArea() const {
    return startClientArea();
}

std::int32_t HeadlessToolkit::windowColor() const {
    return kLightWindowColor;
}

std::int32_t HeadlessToolkit::windowTextColor() const {
    return kLightWindowTextColor;
}

PixelSize HeadlessToolkit::surfacePixelSize(const Surface& surface) const {
    return virlo::surfacePixelSize(surface, kExportPixelsPerMm);
}

bool HeadlessToolkit::saveSurfaceBitmap(const Surface& surface, const std::string& path,
                                        std::string* reason) {
    return writeSurfaceBitmap(surface, kExportPixelsPerMm, path, reason);
}

bool HeadlessToolkit::saveSurfacePicture(const Surface& surface, const PictureRequest& request,
                                         const std::string& path, std::string* reason) {
    // Nobody is there to watch it or to cancel it.
    PictureRequest unwatched = request;
    unwatched.progress = nullptr;
    return writeSurfacePicture(surface, unwatched, path, reason);
}

} // namespace virlo
