// One cell of the board as assistive technology reads it: a list item named by its method,
// described by its summary, look and links, placed where the board drew it, and related to
// the cells it uses and the cells that use it.
#pragma once

#include <QAccessibleInterface>
#include <QString>
#include <cstdint>

namespace virlo {

class BoardAccessible;

class CellAccessible : public QAccessibleInterface {
public:
    CellAccessible(BoardAccessible& board, int cell) : board_(board), cell_(cell) {}

    // The line of itemList it reads; the board moves it as lines before it come and go.
    int cell() const { return cell_; }
    void moveTo(int cell) { cell_ = cell; }
    // Its cell has gone: until it is let go it says what was last told of the cell.
    void leave() { gone_ = true; }

    // What was last told of the cell, and what its texts were read from, so that only a
    // change is announced and only a cell whose record or links changed is read again.
    struct Told {
        QString name;
        QString description;
        bool selected = false;
        std::uint64_t itemStamp = 0;
        std::uint64_t linksVersion = 0;
        bool linked = false; // the last cell of its name, the one its name's links go to
    };
    Told told;

    bool isValid() const override;
    // Cells are no objects of their own; events name them by their interface.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    // A cell it uses is Controlled (called by it), a cell that uses it is its Controller.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    // The texts are the plan's; they are edited in the method editor, not here.
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

private:
    BoardAccessible& board_;
    int cell_;
    bool gone_ = false;
};

} // namespace virlo
