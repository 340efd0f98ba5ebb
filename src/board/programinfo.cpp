#include "board/programinfo.h"

#include "app/app.h"

namespace virlo {

ProgramTexts programInfoOpened(App& app) {
    app.toolkit.setMainWindowEnabled(false);
    return {app.store.projectName, app.store.projectDescription};
}

void programInfoClosed(App& app, ProgramTexts texts) {
    app.store.projectName = std::move(texts.name);
    app.store.projectDescription = std::move(texts.description);
    app.toolkit.setMainWindowEnabled(true);
    app.toolkit.focusMainWindow();
    app.state.markModified();
}

} // namespace virlo
