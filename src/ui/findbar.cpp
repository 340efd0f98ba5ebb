/*
 * Ties a MethodSearch to a row of widgets: opening, typing and stepping each get a place from
 * search_, which showPlace turns into the count text. Stepping needs a query and otherwise just
 * opens the bar. Enter is caught in the field by an event filter, Escape by the bar's own key
 * handler.
 */
#include "ui/findbar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

#include "app/app.h"
#include "board/history.h"
#include "platform/qtwidgets/boardwidget.h"
#include "ui/mainwindow.h"

namespace virlo {

QString findCountText(FindPlace place, bool hasQuery) {
    // Tested before the count, so an empty field shows nothing rather than "Ingen treff".
    if (!hasQuery)
        return {};
    if (place.count == 0)
        return "Ingen treff";
    return QString::number(place.current) + " av " + QString::number(place.count);
}

FindBar::FindBar(MainWindow& window, App& app) : window_(window), app_(app) {
    setObjectName("findBar");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    auto* caption = new QLabel("Finn metode:", this);
    field_ = new QLineEdit(this);
    field_->setObjectName("findField");
    field_->setAccessibleName("Finn metode");
    field_->setClearButtonEnabled(true);
    caption->setBuddy(field_);
    count_ = new QLabel(this);
    count_->setObjectName("findCount");
    // Room for "Ingen treff" and for counts of large plans, so the field does not jump.
    count_->setMinimumWidth(count_->fontMetrics().horizontalAdvance("88888 av 88888"));
    auto* closeButton = new QToolButton(this);
    closeButton->setObjectName("findClose");
    closeButton->setAccessibleName("Lukk");
    closeButton->setToolTip("Lukk");
    closeButton->setAutoRaise(true);
    const QIcon icon = style()->standardIcon(QStyle::SP_TitleBarCloseButton);
    if (icon.isNull())
        closeButton->setText("×");
    else
        closeButton->setIcon(icon);
    row->addWidget(caption);
    row->addWidget(field_, 1);
    row->addWidget(count_);
    row->addWidget(closeButton);

    // textEdited follows the user's edits and is not sent when code calls setText, so only typing
    // starts a search.
    connect(field_, &QLineEdit::textEdited, this, &FindBar::typed);
    connect(closeButton, &QToolButton::clicked, this, &FindBar::closeBar);
    field_->installEventFilter(this);
    window.addBottomBar(this);
    // Hidden explicitly, or showing the main window would show the bar along with its other
    // children.
    hide();
}

void FindBar::open() {
    // Read before setVisible, which changes the answer; a bar already open has its room and needs
    // no new layout.
    const bool opening = isHidden();
    setVisible(true);
    // The client area gives the bar its room now, so a match is centred in what is left.
    if (opening && parentWidget() && parentWidget()->layout())
        parentWidget()->layout()->activate();
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
    search_.beginAtSelection(app_);
    showPlace(search_.placeNow(app_));
}

void FindBar::closeBar() {
    setVisible(false);
    window_.board()->setFocus(Qt::OtherFocusReason);
}

bool FindBar::readyToStep() {
    // Without a query the step is dropped. With one, a closed bar is opened and the step still
    // taken; as open() begins the search again at the selected cell, it counts from there.
    if (!search_.hasQuery()) {
        open();
        return false;
    }
    if (isHidden())
        open();
    return true;
}

void FindBar::next() {
    if (readyToStep())
        showPlace(search_.next(app_));
}

void FindBar::previous() {
    if (readyToStep())
        showPlace(search_.previous(app_));
}

void FindBar::typed(const QString& text) {
    // What typing moves is one user action, as a click on the board is.
    const UserAction action(app_);
    showPlace(search_.type(app_, text.toStdString()));
}

void FindBar::showPlace(FindPlace place) {
    count_->setText(findCountText(place, search_.hasQuery()));
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the keypad carries KeypadModifier; masking it off lets both Enter keys pass the
        // test below.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
            // The menu items get their user action from setCommand; this path goes round it and
            // needs its own.
            const UserAction action(app_);
            modifiers == Qt::ShiftModifier ? previous() : next();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A key press comes here only when the child with the focus has not accepted it.
void FindBar::keyPressEvent(QKeyEvent* event) {
    // Whatever in the bar has the keyboard, the field or the close button, Escape closes it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        closeBar();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace virlo
