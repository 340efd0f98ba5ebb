/*
 * Binds the code menu's items to their commands by name; setCommand ignores a name the menu lacks,
 * so a misspelt one here leaves its item greyed without any error.
 */
#include "app/app.h"
#include "code/arrangecommand.h"
#include "code/comparecommand.h"
#include "code/importcommand.h"
#include "code/skeletoncommand.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"

namespace virlo {

void connectCodeCommands(MainWindow& window, App& app) {
    window.setCommand("skeletonMenu", [&app] { saveCodeSkeleton(app); });
    window.setCommand("importCodeMenu", [&app] { importPlanFromCode(app); });
    window.setCommand("compareCodeMenu", [&app] { comparePlanWithCode(app); });
    window.setCommand("arrangeBoardMenu", [&app] { arrangeBoard(app); });
}

} // namespace virlo
