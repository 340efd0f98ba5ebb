#include "board/programinfo.h"

#include "app/app.h"
#include "core/filetags.h"

namespace virlo {

ProgramTexts programInfoOpened(App& app) {
    app.toolkit.setMainWindowEnabled(false);
    return {app.store.projectName, app.store.projectDescription};
}

std::optional<std::string> programInfoClosed(App& app, ProgramTexts texts) {
    // The two texts open the file, so a tag its reader looks for would move the settings or
    // start an element early. Record tags mean nothing outside a record.
    for (const std::string* text : {&texts.name, &texts.description})
        if (auto tag = fileTagIn(*text, kElementMark | kHeaderTag)) {
            app.toolkit.beep();
            return "Feil: Navn og beskrivelse kan ikke inneholde '" + *tag + "'!";
        }
    app.store.projectName = std::move(texts.name);
    app.store.projectDescription = std::move(texts.description);
    app.toolkit.setMainWindowEnabled(true);
    app.toolkit.focusMainWindow();
    app.state.markModified();
    return std::nullopt;
}

} // namespace virlo
