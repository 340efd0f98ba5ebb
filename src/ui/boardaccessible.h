// The board as assistive technology reads it: the board widget is a list, "Metodebrett", whose
// children are its cells in plan order. A cell's interface is made when it is first asked for
// and kept until its cell goes, and the changes of the plan and of the selection are told as
// the program is about to wait for input.
#pragma once

#include <QAccessibleWidget>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace virlo {

struct App;
class BoardWidget;
class CellAccessible;
class LinkedNames;

// What the board's interface reads, and who hears its news; put on the board as a child by
// connectAccessibility, as Qt makes an interface from the widget alone.
class BoardAccessContext : public QObject {
    Q_OBJECT
public:
    BoardAccessContext(App& app, BoardWidget* board);
    static BoardAccessContext* of(const BoardWidget* board);

    App& app;
    // Hears the news in place of assistive technology, which Qt reaches only through an
    // active platform bridge; a test listens here.
    std::function<void(QAccessibleEvent*)> listener;
    bool listening() const;
    void tell(QAccessibleEvent* event) const;
};

class BoardAccessible : public QAccessibleWidget {
public:
    BoardAccessible(BoardWidget* board, BoardAccessContext& context);
    ~BoardAccessible() override;

    QAccessible::Role role() const override { return QAccessible::List; }
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    // Cell index's interface, made on the first question.
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    // The selected cell.
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // What the cells read.
    const App& app() const { return app_; }
    const BoardWidget* board() const;
    // The plan's links by method name, grouped again only after linkList changed.
    const LinkedNames& links() const;
    // Cell i's name, and its summary, look and links as its description says them.
    QString nameOf(int i) const;
    QString descriptionOf(int i) const;
    // Whether what was last told of the cell is what it would say now.
    bool toldIsCurrent(const CellAccessible& cell) const;

private:
    struct Made {
        CellAccessible* cell;
        QAccessible::Id id;
    };

    // Looked at whenever the program is about to wait: cheap while nothing changed, and quiet
    // while no assistive technology listens.
    void followChanges();
    void catchUp() const;
    bool listening() const;
    void followCells(bool tell);
    void startAfresh(bool tell);
    // The interfaces of cells from `from` on, and the selected cell, move by `by` lines.
    void shiftCells(int from, int by, std::vector<int>& fresh);
    void announce(QAccessibleInterface* iface, QAccessible::Event event) const;
    void tellTexts();
    void tellTextsOf(CellAccessible& cell);
    void tellSelection();
    // Reads the cell's texts as they are now, and what they are read from.
    void readTexts(CellAccessible& cell) const;

    App& app_;
    QPointer<const BoardAccessContext> context_; // goes before the board's interface does
    mutable std::map<int, Made> made_;           // by cell index, the interfaces made so far
    mutable std::unique_ptr<LinkedNames> links_;
    mutable std::uint64_t linksVersion_ = 0;

    // The plan and the selection as last told.
    std::uint64_t itemsVersion_;
    int knownCells_;
    struct TextsKey {
        std::uint64_t items, links, names;
        bool operator==(const TextsKey&) const = default;
    } textsKey_;
    int toldCurrent_;
    std::vector<int> toldAlso_;
    QMetaObject::Connection waiting_;
};

} // namespace virlo
