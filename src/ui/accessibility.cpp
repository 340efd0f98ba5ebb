#include <QAccessible>

#include "app/app.h"
#include "platform/qtwidgets/boardwidget.h"
#include "ui/boardaccessible.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"

namespace virlo {
namespace {

QAccessibleInterface* makeBoardAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String(BoardWidget::staticMetaObject.className()))
        return nullptr;
    auto* board = static_cast<BoardWidget*>(object);
    BoardAccessContext* context = BoardAccessContext::of(board);
    return context ? new BoardAccessible(board, *context) : nullptr;
}

} // namespace

void connectAccessibility(MainWindow& window, App& app) {
    BoardWidget* board = window.board();
    new BoardAccessContext(app, board);
    QAccessible::installFactory(makeBoardAccessible);
    // Assistive technology already listening may have had an interface made for the board
    // before the program was known: a board without cells. The next question makes the one
    // that reads them.
    if (QAccessible::isActive())
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(board);
            made && !dynamic_cast<BoardAccessible*>(made))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace virlo
