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
// The code menu: skeleton, import, comparison and arranging the board.
void connectCodeCommands(MainWindow& window, App& app);
// The find bar and the find items of the view menu.
void connectFindCommands(MainWindow& window, App& app);
// The overview of the whole board and its item in the view menu.
void connectOverview(MainWindow& window, App& app);
// The menu of the selected cell, opened from the keyboard.
void connectCellMenu(MainWindow& window, App& app);
// The plans opened or saved last, in the file menu.
void connectRecentPlans(MainWindow& window, App& app);
// The status bar below the board.
void connectStatusBar(MainWindow& window, App& app);
// The board's cells as assistive technology sees them.
void connectAccessibility(MainWindow& window, App& app);

} // namespace virlo
