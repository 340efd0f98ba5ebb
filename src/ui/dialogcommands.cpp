#include <QPointer>
#include <memory>

#include "app/app.h"
#include "dialogs/addmethodform.h"
#include "dialogs/programinfoform.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"

namespace virlo {
namespace {

// The dialogs have no Qt parent, so that disabling the main window leaves them usable; they go
// with the main window all the same.
void endWithWindow(MainWindow& window, QWidget* dialog) {
    QObject::connect(&window, &QObject::destroyed, dialog, [dialog] { delete dialog; });
}

} // namespace

void connectDialogCommands(MainWindow& window, App& app) {
    app.windows.openMethodEditor = [&window, &app] {
        auto* form = new AddMethodForm(app);
        endWithWindow(window, form);
        form->start();
    };

    // Made on first use and kept, hidden, between openings.
    auto programInfo = std::make_shared<QPointer<ProgramInfoForm>>();
    window.setCommand("editClass", [&window, &app, programInfo] {
        if (!*programInfo) {
            *programInfo = new ProgramInfoForm(app);
            endWithWindow(window, *programInfo);
        }
        (*programInfo)->open();
    });
}

} // namespace virlo
