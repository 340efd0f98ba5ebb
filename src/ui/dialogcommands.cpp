#include <QPointer>
#include <QWindow>
#include <memory>

#include "app/app.h"
#include "dialogs/addmethodform.h"
#include "dialogs/programinfoform.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"

namespace virlo {
namespace {

// The dialogs have no Qt parent, so that disabling the main window leaves them usable. The
// window system still sees them as the main window's own, keeping them in front of it, and
// they go with it.
void tieToMainWindow(MainWindow& window, QWidget* dialog) {
    dialog->winId(); // the native window, which can then name its owner
    if (dialog->windowHandle() && window.windowHandle())
        dialog->windowHandle()->setTransientParent(window.windowHandle());
    QObject::connect(&window, &QObject::destroyed, dialog, [dialog] { delete dialog; });
}

} // namespace

void connectDialogCommands(MainWindow& window, App& app) {
    app.windows.openMethodEditor = [&window, &app] {
        auto* form = new AddMethodForm(app);
        tieToMainWindow(window, form);
        form->start();
    };

    // Made on first use and kept, hidden, between openings.
    auto programInfo = std::make_shared<QPointer<ProgramInfoForm>>();
    window.setCommand("editClass", [&window, &app, programInfo] {
        if (!*programInfo) {
            *programInfo = new ProgramInfoForm(app);
            tieToMainWindow(window, *programInfo);
        }
        (*programInfo)->open();
    });
}

} // namespace virlo
