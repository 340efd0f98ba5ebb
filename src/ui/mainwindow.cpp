#include "ui/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "app/app.h"
#include "app/openprogress.h"
#include "board/history.h"
#include "dialogs/aboutform.h"
#include "platform/qtwidgets/boardwidget.h"
#include "platform/qtwidgets/qttoolkit.h"
#include "platform/qtwidgets/secondarywindow.h"
#include "ui/menutree.h"

namespace virlo {

int twipsToPixels(int twips, double dpi) {
    return static_cast<int>(std::lround(twips / 1440.0 * dpi));
}

MainWindow::MainWindow(App& app, QtToolkit& toolkit) : app_(app), toolkit_(toolkit) {
    setObjectName("main");
    setWindowTitle("Virlo");
    auto* central = new QWidget(this);
    central->setObjectName("mainArea");
    column_ = new QVBoxLayout(central);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    client_ = new QWidget(central);
    client_->setObjectName("clientArea");
    client_->setAutoFillBackground(true);
    column_->addWidget(client_, 1);
    setCentralWidget(central);
    statusBar()->setObjectName("statusBar");
    board_ = new BoardWidget(app.canvas, client_);
    board_->move(0, 0);
    setFocusProxy(board_);
    central->setFocusProxy(board_);
    client_->setFocusProxy(board_);
    buildMenus();
    setAcceptDrops(true);
    toolkit_.setMainWindow(this);
    fitToStartClientArea();
}

void MainWindow::fitToStartClientArea() {
    const int w = twipsToPixels(kClientWidthTwips, logicalDpiX());
    const int h = twipsToPixels(kClientHeightTwips, logicalDpiY());
    int below = statusBar()->isHidden() ? 0 : statusBar()->sizeHint().height();
    for (int i = 1; i < column_->count(); ++i)
        if (QWidget* bar = column_->itemAt(i)->widget(); bar && !bar->isHidden())
            below += bar->sizeHint().height();
    resize(w, h + menuBar()->sizeHint().height() + below);
    client_->resize(w, h);
    board_->resize(w, h);
}

void MainWindow::addBottomBar(QWidget* bar) {
    bar->setParent(centralWidget());
    column_->addWidget(bar, 0);
}

QMenu* MainWindow::submenu(const std::string& name) const {
    QAction* action = item(name);
    return action ? action->menu() : nullptr;
}

void MainWindow::buildMenus() {
    auto tree = menuTree();
    std::vector<QMenu*> open; // the menu being filled at each depth
    for (size_t i = 0; i < tree.size(); ++i) {
        const MenuEntry& e = tree[i];
        QString caption = QString::fromUtf8(e.caption);
        open.resize(static_cast<size_t>(e.depth));
        QAction* action = nullptr;
        if (opensSubmenu(i)) {
            QMenu* menu =
                e.depth == 0 ? menuBar()->addMenu(caption) : open.back()->addMenu(caption);
            menu->setObjectName(e.name);
            action = menu->menuAction();
            if (!e.opensSubmenu)
                open.push_back(menu);
        } else {
            if (e.separatorBefore)
                open.back()->addSeparator();
            action = open.back()->addAction(caption);
            if (*e.shortcut) {
                QList<QKeySequence> keys{QKeySequence(QString::fromUtf8(e.shortcut))};
                for (const QString& more : QString::fromUtf8(e.moreShortcuts).split('|'))
                    if (!more.isEmpty())
                        keys.append(QKeySequence(more));
                action->setShortcuts(keys);
            }
            action->setShortcutContext(Qt::WindowShortcut);
            // Commands arrive as their parts of the program are connected; until then the
            // item is greyed.
            action->setEnabled(false);
        }
        action->setObjectName(e.name);
        items_[e.name] = action;
    }
    setCommand("aboutmenu", [this] { aboutmenu_Click(); });
}

QAction* MainWindow::item(const std::string& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

void MainWindow::setCommand(const std::string& name, std::function<void()> command) {
    QAction* action = item(name);
    if (!action)
        return;
    for (const MenuEntry& e : menuTree())
        if (name == e.name && e.neverAvailable)
            return;
    QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
    // Each item chosen is one user action: what it changes is one step of the history.
    connect(action, &QAction::triggered, this, [this, command = std::move(command)] {
        const UserAction action(app_);
        command();
    });
    action->setEnabled(true);
}

void MainWindow::aboutmenu_Click() {
    toolkit_.setMainWindowEnabled(false);
    auto* about = new AboutForm([this] {
        toolkit_.setMainWindowEnabled(true);
        toolkit_.focusMainWindow();
    });
    tieToMainWindow(about, this);
    about->show();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!toolkit_.endRequested()) {
        // Under a secondary window the main window stays: closing it would lose what is typed
        // there, and the unsaved-changes question would be asked over it.
        if (QWidget* secondary = shownSecondaryWindow(this)) {
            event->ignore();
            bringForward(secondary);
            return;
        }
        if (closingQuestion_ && !closingQuestion_()) {
            event->ignore();
            return;
        }
    }
    event->accept();
    // Every other window of the program goes with the main window.
    toolkit_.endProgram();
}

namespace {

// The one project file a drag carries, or empty: several files, or other things, are refused.
QString droppedProject(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().first();
    if (!url.isLocalFile() || !url.toLocalFile().endsWith(".vlp", Qt::CaseInsensitive))
        return {};
    return url.toLocalFile();
}

} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (dropCommand_ && !droppedProject(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString path = droppedProject(event->mimeData());
    if (path.isEmpty() || !dropCommand_)
        return;
    event->acceptProposedAction();
    // The drag ends before the unsaved-changes question is asked, so the program it came from
    // is not kept waiting on the answer.
    QTimer::singleShot(0, this, [this, path] { openDropped(path); });
}

void MainWindow::openDropped(const QString& path) {
    // An open lets pending events run while it reads, and so does a picture being saved; a
    // drop that comes then waits for it.
    if (openInProgress(app_) || app_.writingPicture) {
        constexpr int kRetryMs = 50;
        QTimer::singleShot(kRetryMs, this, [this, path] { openDropped(path); });
        return;
    }
    dropCommand_(path.toStdString());
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // A click on the disabled main window makes it active, but it takes no keys: the
        // secondary window it waits for gets them.
        if (QWidget* secondary = isEnabled() ? nullptr : shownSecondaryWindow(this))
            bringForward(secondary);
        else if (QWidget* field = keptFocus())
            field->setFocus(Qt::ActiveWindowFocusReason); // the find field, say, being typed in
        else
            board_->setFocus(Qt::ActiveWindowFocusReason);
    }
    QMainWindow::changeEvent(event);
}

QWidget* MainWindow::keptFocus() const {
    QWidget* last = focusWidget();
    if (!last || last == board_ || !last->isVisible() || !isAncestorOf(last))
        return nullptr;
    return last;
}

void MainWindow::focusInEvent(QFocusEvent* event) {
    board_->setFocus(Qt::OtherFocusReason);
    QMainWindow::focusInEvent(event);
}

} // namespace virlo
