// The main window "main": the board in its client area and the menu tree. Items whose command
// is connected are available; the others are shown greyed.
#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <string>

#include "app/windowsize.h"

class QAction;
class QMenu;
class QVBoxLayout;

namespace virlo {

struct App;
class BoardWidget;
class QtToolkit;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(App& app, QtToolkit& toolkit);

    BoardWidget* board() const { return board_; }
    // The client area the board lies in; the bars along the bottom edge stand below it.
    QWidget* clientArea() const { return client_; }
    QAction* item(const std::string& name) const;
    // The submenu of that item, or null.
    QMenu* submenu(const std::string& name) const;
    // Puts a bar along the bottom edge of the window, between the client area and the status
    // bar; it takes its room from the client area while it is shown.
    void addBottomBar(QWidget* bar);
    // Sizes the window so that its client area is the one the program starts with, whatever
    // the menu bar, the status bar and the bottom bars shown take.
    void fitToStartClientArea();
    // Connects a menu item to its command and makes it available.
    void setCommand(const std::string& name, std::function<void()> command);
    // Asked before the window closes; false keeps it open.
    void setClosingQuestion(std::function<bool()> question) {
        closingQuestion_ = std::move(question);
    }
    // Opens a project file dropped on the window.
    void setDropCommand(std::function<void(const std::string& path)> command) {
        dropCommand_ = std::move(command);
    }

    void aboutmenu_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenus();
    void openDropped(const QString& path);
    // The widget of the window other than the board that had the keyboard last, while shown.
    QWidget* keptFocus() const;

    App& app_;
    QtToolkit& toolkit_;
    BoardWidget* board_ = nullptr;
    QWidget* client_ = nullptr;
    QVBoxLayout* column_ = nullptr; // the client area above the bottom bars
    std::map<std::string, QAction*> items_;
    std::function<bool()> closingQuestion_;
    std::function<void(const std::string& path)> dropCommand_;
};

int twipsToPixels(int twips, double dpi);

} // namespace virlo
