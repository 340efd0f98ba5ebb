/*
 * Builds an HTML page about the selected method or the whole project, keeps it in a file while it
 * is needed, and computes the layout around it. writeMethodInfoPage gets the text from
 * methodInfoPage, writes it under a fixed name in the working directory and returns the path,
 * which is what removeMethodInfoPage takes. Each new page replaces the one before it in the same
 * folder.
 */
#include "export/methodinfo.h"

#include <algorithm>
#include <unistd.h>

#include "app/app.h"
#include "core/cp1252.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/textfile.h"
#include "export/htmlpages.h"

namespace virlo {

std::string methodInfoPage(const App& app) {
    const int cell = app.state.selectedCell;
    // A selection outside the list, such as a negative one, falls through to the page of the whole
    // project.
    if (cell >= 0 && cell < app.store.itemList.count())
        return "<html><body>" + std::string(kCrlfTab) + buildMethodHtml(app, cell) +
               "</body></html>";
    return "<html><body><h1>" + htmlText(app.store.projectName) + "</h1><big><pre>" +
           htmlText(app.store.projectDescription) + "</pre></big><hr />" + allMethodsHtml(app, "") +
           "</body></html>";
}

std::optional<std::string> writeMethodInfoPage(App& app) {
    std::string folder = app.toolkit.workingDirectory();
    if (folder.empty()) {
        app.toolkit.messageBox("Siden kan ikke vises: arbeidsmappen kan ikke leses.", "",
                               MessageIcon::Critical, MessageButtons::Ok);
        return std::nullopt;
    }
    if (folder.back() != kFolderSeparator)
        folder += kFolderSeparator;
    const std::string path = folder + kTempPageName;
    std::string reason;
    // The temporary file is made beside the page and renamed over it, so nothing at that name
    // is ever written through.
    if (!writeFileSafely(path, encodeCp1252(methodInfoPage(app) + "\r\n"), &reason,
                         Links::Replace)) {
        app.toolkit.messageBox("Siden kan ikke vises: filen '" + path + "' kunne ikke skrives.\n" +
                                   reason,
                               "", MessageIcon::Critical, MessageButtons::Ok);
        return std::nullopt;
    }
    // Set only after a successful write, so a failure leaves the earlier folder in place.
    app.state.tempFolder = folder;
    return path;
}

// The result of unlink is ignored: a page that is already gone raises no message.
void removeMethodInfoPage(const std::string& path) {
    ::unlink(path.c_str());
}

// Centres the button and leaves one button height free below it. The view's size stops at zero, so
// a very small window never gives a negative width or height.
MethodInfoLayout methodInfoLayout(float outerWidth, float outerHeight) {
    MethodInfoLayout l;
    l.buttonLeft = outerWidth / 2 - kInfoButtonWidth / 2;
    l.buttonTop = outerHeight - 2 * kInfoButtonHeight;
    l.viewWidth = std::max(0.0f, outerWidth - 4 * kInfoViewMargin);
    l.viewHeight = std::max(0.0f, outerHeight - 4 * kInfoViewMargin - 2 * kInfoButtonHeight);
    return l;
}

} // namespace virlo
