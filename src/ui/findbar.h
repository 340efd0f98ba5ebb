// The find bar along the bottom edge of the main window: a field whose text is looked for in
// the methods' names, summaries and procedures as it is typed, the count of matches, and a
// button that closes it.
#pragma once

#include <QWidget>

#include "board/find.h"

class QLabel;
class QLineEdit;

namespace virlo {

struct App;
class MainWindow;

class FindBar : public QWidget {
    Q_OBJECT
public:
    FindBar(MainWindow& window, App& app);

    // Shows the bar with the keyboard in its field, the text there selected; the search
    // begins again at the selected cell.
    void open();
    // Gives the keyboard back to the board.
    void closeBar();
    // Go to the next or previous match; with no query, they open the bar instead.
    void next();
    void previous();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void typed(const QString& text);
    void showPlace(FindPlace place);
    // Opens the bar when it is closed; false when there is no query to step with.
    bool readyToStep();

    MainWindow& window_;
    App& app_;
    MethodSearch search_;
    QLineEdit* field_;
    QLabel* count_;
};

// "3 av 17", "Ingen treff" when the query matches nothing, empty with no query.
QString findCountText(FindPlace place, bool hasQuery);

} // namespace virlo
