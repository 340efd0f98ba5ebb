// Connects the main window's menu items and the board's events to the program's commands.
#pragma once

namespace virlo {

struct App;
class MainWindow;

void connectCommands(MainWindow& window, App& app);

// The file menu, the closing question and the recovery copy.
void connectFileCommands(MainWindow& window, App& app);
// Zoom, compress and reset view.
void connectViewCommands(MainWindow& window, App& app);
// The exports, the picture commands and the method information window.
void connectExportCommands(MainWindow& window, App& app);
// The board's pointer and key events, and the colour and fill menus.
void connectBoardEvents(MainWindow& window, App& app);
// The method editor the board opens, and the project information dialog.
void connectDialogCommands(MainWindow& window, App& app);
// Undo and redo, which keeps the history from here on, cut, copy, paste, duplicate and select
// all, each greyed while it cannot act.
void connectEditCommands(MainWindow& window, App& app);

} // namespace virlo
