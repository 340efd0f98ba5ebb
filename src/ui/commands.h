// Connects the main window's menu items and the board's events to the program's commands.
#pragma once

namespace virlo {

struct App;
class MainWindow;

void connectCommands(MainWindow& window, App& app);

} // namespace virlo
