/*
 * Binds the export and copy items to their commands, and fills the two app.windows hooks through
 * which the information window is shown.
 */
#include <memory>

#include "app/app.h"
#include "export/htmlexport.h"
#include "export/picturecommands.h"
#include "export/qt/methodinfoform.h"
#include "export/textsummary.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"

namespace virlo {

void connectExportCommands(MainWindow& window, App& app) {
    window.setCommand("saveAsPictureMenu", [&app] { savePicture(app); });
    window.setCommand("saveAsTextMenu", [&app] { saveText(app); });
    window.setCommand("saveAsHTMLMenu", [&app] { saveHtml(app); });
    window.setCommand("copyscheme", [&app] { copySchemeText(app); });
    window.setCommand("copypicture", [&app] { copyPictureToClipboard(app); });

    // The information window belongs to the App: the action key reaches it through the hook.
    auto info = std::make_shared<MethodInfoWindow>(app, &window);
    // Both hooks share ownership of info, which keeps it alive after this function returns.
    app.windows.showMethodInfo = [info] { info->showMethodInfo(); };
    app.windows.showComparison = [info](const std::string& html, const std::vector<int>& cells) {
        info->showComparison(html, cells);
    };
    // The hook is looked up at each click, so the item follows whatever showMethodInfo holds then.
    window.setCommand("cellInfoMenu", [&app] { app.windows.showMethodInfo(); });
}

} // namespace virlo
