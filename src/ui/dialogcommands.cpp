/*
 * Provides the hook that opens the method editor, with a new form each time, and the menu command
 * for the project information dialog, which reuses one form.
 */
#include <QPointer>
#include <memory>

#include "app/app.h"
#include "dialogs/addmethodform.h"
#include "dialogs/programinfoform.h"
#include "platform/qtwidgets/secondarywindow.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"

namespace virlo {

void connectDialogCommands(MainWindow& window, App& app) {
    app.windows.openMethodEditor = [&window, &app] {
        auto* form = new AddMethodForm(app);
        tieToMainWindow(form, &window);
        form->start();
    };

    // Made on first use and kept, hidden, between openings.
    auto programInfo = std::make_shared<QPointer<ProgramInfoForm>>();
    window.setCommand("editClass", [&window, &app, programInfo] {
        // The QPointer turns null if the form is destroyed, so the next opening makes another.
        if (!*programInfo) {
            *programInfo = new ProgramInfoForm(app);
            tieToMainWindow(*programInfo, &window);
        }
        (*programInfo)->open();
    });
}

} // namespace virlo
