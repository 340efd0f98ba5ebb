// The history of changes for undo and redo. The store's lists tell it of every change; what
// they tell between two step boundaries is one step, kept as the lines set, put in and taken
// out, with the project's texts and the board's place when those moved too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/textlist.h"

namespace virlo {

struct App;

class EditHistory final : public TextList::Observer {
public:
    // The history keeps at most this much memory, dropping its oldest steps, and at most
    // kMaxSteps steps; the newest step stays even when it is bigger on its own.
    static constexpr size_t kMaxBytes = size_t{64} * 1024 * 1024;
    static constexpr size_t kMaxSteps = 10000;

    // Starts listening to the store's lists; from the next boundary on, changes are steps.
    explicit EditHistory(App& app);
    ~EditHistory() override;
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    // A step boundary: what the lists told since the last one becomes a step if it changed
    // the document. A cleared list (a new project or an open) starts the history afresh here.
    // When the project counts as saved, the document as it stands is the clean one.
    void closeStep();
    // An outermost user action begins.
    void actionBegins();
    // Asked inside an action before it changes anything: what it changes joins the newest
    // step, when the action just before made that step and asked this too, nothing has been
    // undone since and it is not the saved document. A run of nudges is so undone at once.
    void joinPreviousStep();
    // Said inside an action that only looks, such as the pointer moved over the board with no
    // button held: when it changes nothing, a run of joined steps goes on past it.
    void actionOnlyLooks() { onlyLooks_ = true; }

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    // Replays the last step backwards, or the next one forwards, on the store and the board's
    // place; false when there is none. Nothing of it is recorded.
    bool undo() { return replay(false); }
    bool redo() { return replay(true); }
    // Whether the document is the one saved or opened last.
    bool atCleanStep() const { return clean_ && *clean_ == done_; }

    size_t stepCount() const { return steps_.size(); }
    size_t memoryBytes() const { return bytes_; }

    // TextList::Observer
    void replacing(const TextList& list, int i, const std::string& text) override;
    void inserting(const TextList& list, int i, const std::string& text) override;
    void removing(const TextList& list, int i) override;
    void removingMarked(const TextList& list, const std::vector<bool>& remove) override;
    void clearing(const TextList& list) override;

    // The board's place and size, as a step that moves them keeps them.
    struct Place {
        float left = 0;
        float top = 0;
        float width = 0;
        float height = 0;
        float zoom = 0;
        bool operator==(const Place&) const = default;
    };

    struct Edit;
    struct Step;

private:
    int listId(const TextList& list) const;
    // A new edit of the list of that kind (an Edit::Kind), or none while nothing is recorded.
    std::optional<Edit> startEdit(const TextList& changed, int kind, int index) const;
    TextList& list(int id) const;
    void add(Edit edit);
    void push(std::unique_ptr<Step> step);
    void startAfresh();
    void dropOldest();
    Place placeNow() const;
    void applyPlace(const Place& from, const Place& to);
    bool replay(bool forward);
    void replayEdit(Edit& edit, bool forward);

    App& app_;
    std::deque<std::unique_ptr<Step>> steps_;
    size_t done_ = 0;                 // steps_[0, done_) are undoable, the rest redoable
    std::optional<size_t> clean_ = 0; // done_ at the clean document; none when out of reach
    size_t bytes_ = 0;
    std::unique_ptr<Step> pending_; // what the lists told since the last boundary
    bool replaying_ = false;
    bool cleared_ = false; // a list was cleared: nothing is recorded until the boundary
    // What the project's texts and the board's place were at the last boundary.
    std::string projectName_;
    std::string projectDescription_;
    std::uint64_t changeCount_ = 0;
    Place place_;
    // Outermost actions begun so far; the one whose step a next action may join (0: none);
    // whether the action under way asked to join.
    std::uint64_t actionCount_ = 0;
    std::uint64_t joinableAction_ = 0;
    bool joinAsked_ = false;
    bool onlyLooks_ = false;
};

// The history of app, or null when none is kept (tests and the exporter keep none).
EditHistory* editHistory(const App& app);
// Gives app a history, from now on.
void keepEditHistory(App& app);

// One user action, from a menu item, a board event or a dialog: what the lists tell until the
// outermost action ends is one step.
class UserAction {
public:
    explicit UserAction(App& app);
    ~UserAction();
    UserAction(const UserAction&) = delete;
    UserAction& operator=(const UserAction&) = delete;

private:
    App& app_;
};

} // namespace virlo
