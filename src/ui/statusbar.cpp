#include <QAbstractEventDispatcher>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>

#include "app/app.h"
#include "board/selection.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"

namespace virlo {
namespace {

QLabel* addStateLabel(QStatusBar* bar, const char* name) {
    auto* label = new QLabel(bar);
    label->setObjectName(name);
    bar->addPermanentWidget(label);
    return label;
}

// Texts are set only when they change: an unchanged label then costs no layout or repaint
// each time the program waits for input.
void showText(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

QString savedText(const State& s) {
    return s.isSaved ? "Lagret" : "Endret";
}

// Numbers as Norwegian writes them: a decimal comma, thousands parted by a space.
const QLocale& norwegian() {
    static const QLocale locale(QLocale::NorwegianBokmal, QLocale::Norway);
    return locale;
}

QString zoomText(float zoom) {
    return "Zoom " + norwegian().toString(zoom, 'f', 1);
}

QString counted(int count, const char* one, const char* many) {
    return norwegian().toString(count) + ' ' + (count == 1 ? one : many);
}

QString countsText(const Store& store) {
    return counted(store.itemList.count(), "metode", "metoder") + ", " +
           counted(store.linkList.count(), "kobling", "koblinger");
}

QString selectionText(int selected) {
    return selected == 0 ? QString("Ingen valgt") : norwegian().toString(selected) + " valgt";
}

struct StateLabels {
    QLabel* saved;
    QLabel* zoom;
    QLabel* counts;
    QLabel* selection;

    void update(const App& app) const {
        showText(saved, savedText(app.state));
        showText(zoom, zoomText(app.state.zoomFactor));
        showText(counts, countsText(app.store));
        showText(selection, selectionText(selectedCellCount(app.state)));
    }
};

} // namespace

void connectStatusBar(MainWindow& window, App& app) {
    QStatusBar* bar = window.statusBar();
    const StateLabels labels{addStateLabel(bar, "savedState"), addStateLabel(bar, "zoomState"),
                             addStateLabel(bar, "countState"),
                             addStateLabel(bar, "selectionState")};
    // Filled now, so the bar has its height when the window is sized around the client area.
    labels.update(app);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     bar, [labels, &app] { labels.update(app); });
}

} // namespace virlo
