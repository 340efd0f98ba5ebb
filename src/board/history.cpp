#include "board/history.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "app/app.h"

namespace virlo {

// Lines taken out together, with the indices they had.
struct Marked {
    std::vector<int> indices;
    std::vector<std::string> texts;
};

// One change of one list. A replacement keeps only the middle part in which the old and new
// texts differ: a moved cell's record costs the few characters of its position.
struct EditHistory::Edit {
    // Unchanged: a line replaced and set back within the step, dropped when the step ends.
    enum class Kind : std::uint8_t { Replace, Insert, Remove, RemoveMarked, Unchanged };
    Kind kind = Kind::Replace;
    std::uint8_t list = 0;
    int index = 0;
    std::uint32_t prefix = 0; // Replace: characters the two texts share at their start
    std::uint32_t suffix = 0; // and at their end
    std::string before;       // Replace: the old middle; Remove: the line
    std::string after;        // Replace: the new middle; Insert: the line
    std::unique_ptr<Marked> marked;

    size_t bytes() const {
        size_t n = sizeof(Edit) + before.capacity() + after.capacity();
        if (marked) {
            n += sizeof(Marked) + marked->indices.capacity() * sizeof(int) +
                 marked->texts.capacity() * sizeof(std::string);
            for (const std::string& text : marked->texts)
                n += text.capacity();
        }
        return n;
    }
};

struct EditHistory::Step {
    std::vector<Edit> edits;
    std::optional<std::pair<std::string, std::string>> projectName; // before, after
    std::optional<std::pair<std::string, std::string>> projectDescription;
    std::optional<std::pair<Place, Place>> place;
    size_t bytes = 0;
    // While the step is under way: where the replacement of each line is among the edits,
    // by list and index, as long as no line of any list has come or gone since.
    std::unordered_map<std::uint64_t, size_t> replacementOf;

    void add(Edit edit) {
        bytes += edit.bytes();
        edits.push_back(std::move(edit));
        noteReplacement(edits.size() - 1);
    }
    void noteReplacement(size_t k) {
        const Edit& edit = edits[k];
        if (edit.kind == Edit::Kind::Replace)
            replacementOf[lineKey(edit.list, edit.index)] = k;
        else
            replacementOf.clear();
    }
    // A kept step taken up again finds its replacements again, so that lines set once more
    // merge into them.
    void reopen() {
        for (size_t k = 0; k < edits.size(); ++k)
            noteReplacement(k);
    }
    static std::uint64_t lineKey(int list, int index) {
        return static_cast<std::uint64_t>(list) << 32 | static_cast<std::uint32_t>(index);
    }
    // The replacements that came back to the text they began with go; true when nothing is
    // left to undo.
    bool settle() {
        replacementOf = {}; // its room too: a kept step needs none of it
        std::erase_if(edits, [](const Edit& edit) { return edit.kind == Edit::Kind::Unchanged; });
        return edits.empty() && !projectName && !projectDescription;
    }
};

namespace {

// The lists whose lines are the document, then the box lists, which every redraw writes anew:
// only their lines put in and taken out are kept, so that they stay parallel to the others.
enum ListId : int { kItems, kBoxes, kLinks, kLinkBoxes, kLongDescriptions, kListCount };

bool onlyShapeKept(int id) {
    return id == kBoxes || id == kLinkBoxes;
}

// The texts around a replaced middle part.
std::string rebuilt(const std::string& current, std::uint32_t prefix, std::uint32_t suffix,
                    const std::string& middle) {
    std::string text;
    text.reserve(prefix + middle.size() + suffix);
    text.append(current, 0, prefix);
    text += middle;
    text.append(current, current.size() - suffix, suffix);
    return text;
}

EditHistory::Edit replacement(int list, int index, const std::string& before,
                              const std::string& after) {
    const size_t shorter = std::min(before.size(), after.size());
    size_t prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    size_t suffix = 0;
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    EditHistory::Edit edit;
    edit.kind = EditHistory::Edit::Kind::Replace;
    edit.list = static_cast<std::uint8_t>(list);
    edit.index = index;
    edit.prefix = static_cast<std::uint32_t>(prefix);
    edit.suffix = static_cast<std::uint32_t>(suffix);
    edit.before = before.substr(prefix, before.size() - prefix - suffix);
    edit.after = after.substr(prefix, after.size() - prefix - suffix);
    return edit;
}

} // namespace

EditHistory::EditHistory(App& app) : app_(app), pending_(std::make_unique<Step>()) {
    for (int id = 0; id < kListCount; ++id)
        list(id).setObserver(this);
    startAfresh();
}

EditHistory::~EditHistory() {
    for (int id = 0; id < kListCount; ++id)
        if (list(id).observer() == this)
            list(id).setObserver(nullptr);
}

TextList& EditHistory::list(int id) const {
    Store& store = app_.store;
    switch (id) {
    case kItems:
        return store.itemList;
    case kBoxes:
        return store.sizeList;
    case kLinks:
        return store.linkList;
    case kLinkBoxes:
        return store.linkSizeList;
    default:
        return store.longDescriptionList();
    }
}

int EditHistory::listId(const TextList& changed) const {
    for (int id = 0; id < kListCount; ++id)
        if (&list(id) == &changed)
            return id;
    return -1;
}

void EditHistory::add(Edit edit) {
    pending_->add(std::move(edit));
}

void EditHistory::replacing(const TextList& changed, int i, const std::string& text) {
    if (replaying_ || cleared_)
        return;
    const int id = listId(changed);
    if (id < 0 || onlyShapeKept(id))
        return;
    const std::string& old = changed.line(i);
    if (old == text)
        return;
    // The same line set again in one step (a cell's x, then its y; a group dropped, then
    // shifted with the board) is one replacement, from the text the step found.
    const auto earlier = pending_->replacementOf.find(Step::lineKey(id, i));
    if (earlier != pending_->replacementOf.end()) {
        Edit& edit = pending_->edits[earlier->second];
        const std::string original = rebuilt(old, edit.prefix, edit.suffix, edit.before);
        pending_->bytes -= edit.bytes();
        edit = replacement(id, i, original, text);
        if (original == text)
            edit.kind = Edit::Kind::Unchanged;
        pending_->bytes += edit.bytes();
        return;
    }
    add(replacement(id, i, old, text));
}

std::optional<EditHistory::Edit> EditHistory::startEdit(const TextList& changed, int kind,
                                                        int index) const {
    const int id = listId(changed);
    if (replaying_ || cleared_ || id < 0)
        return std::nullopt;
    Edit edit;
    edit.kind = static_cast<Edit::Kind>(kind);
    edit.list = static_cast<std::uint8_t>(id);
    edit.index = index;
    return edit;
}

void EditHistory::inserting(const TextList& changed, int i, const std::string& text) {
    if (auto edit = startEdit(changed, static_cast<int>(Edit::Kind::Insert), i)) {
        edit->after = text;
        add(std::move(*edit));
    }
}

void EditHistory::removing(const TextList& changed, int i) {
    if (auto edit = startEdit(changed, static_cast<int>(Edit::Kind::Remove), i)) {
        edit->before = changed.line(i);
        add(std::move(*edit));
    }
}

void EditHistory::removingMarked(const TextList& changed, const std::vector<bool>& remove) {
    auto edit = startEdit(changed, static_cast<int>(Edit::Kind::RemoveMarked), 0);
    if (!edit)
        return;
    edit->marked = std::make_unique<Marked>();
    const int n = std::min(changed.count(), static_cast<int>(remove.size()));
    for (int i = 0; i < n; ++i) {
        if (remove[static_cast<size_t>(i)]) {
            edit->marked->indices.push_back(i);
            edit->marked->texts.push_back(changed.line(i));
        }
    }
    add(std::move(*edit));
}

void EditHistory::clearing(const TextList& changed) {
    if (replaying_ || listId(changed) < 0)
        return;
    // A new project or an open: its lines are no step, and the history begins again after it.
    cleared_ = true;
    pending_ = std::make_unique<Step>();
}

EditHistory::Place EditHistory::placeNow() const {
    const Surface& canvas = app_.canvas;
    return {canvas.left(), canvas.top(), canvas.width(), canvas.height(), app_.state.zoomFactor};
}

void EditHistory::startAfresh() {
    steps_.clear();
    done_ = 0;
    bytes_ = 0;
    pending_ = std::make_unique<Step>();
    cleared_ = false;
    clean_.reset();
    if (app_.state.isSaved)
        clean_ = 0;
    projectName_ = app_.store.projectName;
    projectDescription_ = app_.store.projectDescription;
    changeCount_ = app_.state.changeCount;
    place_ = placeNow();
    joinableAction_ = 0;
    joinAsked_ = false;
    onlyLooks_ = false;
}

void EditHistory::actionBegins() {
    ++actionCount_;
    // A project begun or opened outside any action (at start-up) has its history from here.
    if (cleared_)
        startAfresh();
    // The board may have moved since the last action without being one (the window resized):
    // a step takes along only the moves of its own action.
    place_ = placeNow();
}

void EditHistory::closeStep() {
    if (cleared_) {
        startAfresh();
        return;
    }
    Step& step = *pending_;
    Store& store = app_.store;
    // The project's texts change only in commands that mark the project modified.
    if (app_.state.changeCount != changeCount_) {
        if (store.projectName != projectName_) {
            step.projectName = {projectName_, store.projectName};
            step.bytes += projectName_.size() + store.projectName.size();
            projectName_ = store.projectName;
        }
        if (store.projectDescription != projectDescription_) {
            step.projectDescription = {projectDescription_, store.projectDescription};
            step.bytes += projectDescription_.size() + store.projectDescription.size();
            projectDescription_ = store.projectDescription;
        }
        changeCount_ = app_.state.changeCount;
    }
    const Place now = placeNow();
    const bool kept = !step.settle();
    if (kept) {
        if (now != place_)
            step.place = {place_, now};
        push(std::move(pending_));
        pending_ = std::make_unique<Step>();
    }
    place_ = now;
    const bool runGoesOn =
        kept ? joinAsked_
             : onlyLooks_ && joinableAction_ != 0 && joinableAction_ + 1 == actionCount_;
    joinableAction_ = runGoesOn ? actionCount_ : 0;
    joinAsked_ = false;
    onlyLooks_ = false;
    if (app_.state.isSaved)
        clean_ = done_;
}

void EditHistory::joinPreviousStep() {
    joinAsked_ = true;
    // A save the last boundary has not seen yet counts as well: the joined step would take the
    // saved document with it.
    if (joinableAction_ == 0 || joinableAction_ + 1 != actionCount_ || done_ == 0 ||
        done_ != steps_.size() || atCleanStep() || app_.state.isSaved || !pending_->edits.empty() ||
        cleared_)
        return;
    // The texts a step holds are compared at its end with what the last boundary saw; a step
    // with them stays whole rather than lose where they began.
    if (steps_.back()->projectName || steps_.back()->projectDescription)
        return;
    std::unique_ptr<Step> step = std::move(steps_.back());
    steps_.pop_back();
    --done_;
    bytes_ -= step->bytes;
    // The joined step moves the board from where the first of them found it.
    if (step->place)
        place_ = step->place->first;
    step->place.reset();
    step->reopen();
    pending_ = std::move(step);
}

void EditHistory::push(std::unique_ptr<Step> step) {
    while (steps_.size() > done_) {
        bytes_ -= steps_.back()->bytes;
        steps_.pop_back();
    }
    if (clean_ && *clean_ > done_)
        clean_.reset();
    bytes_ += step->bytes;
    steps_.push_back(std::move(step));
    ++done_;
    while (steps_.size() > kMaxSteps || (bytes_ > kMaxBytes && steps_.size() > 1))
        dropOldest();
}

void EditHistory::dropOldest() {
    bytes_ -= steps_.front()->bytes;
    steps_.pop_front();
    --done_;
    if (clean_) {
        if (*clean_ == 0)
            clean_.reset();
        else
            --*clean_;
    }
}

void EditHistory::applyPlace(const Place& from, const Place& to) {
    Surface& canvas = app_.canvas;
    // The board moves by what the step moved it, wherever it has been panned to since; its
    // size is the one it had, at the zoom of now.
    canvas.move(canvas.left() + (to.left - from.left), canvas.top() + (to.top - from.top));
    if (to.zoom > 0) {
        const float scale = app_.state.zoomFactor / to.zoom;
        canvas.setWidth(to.width * scale);
        canvas.setHeight(to.height * scale);
    }
}

void EditHistory::replayEdit(Edit& edit, bool forward) {
    TextList& lines = list(edit.list);
    switch (edit.kind) {
    case Edit::Kind::Replace:
        lines.replace(edit.index, rebuilt(lines.line(edit.index), edit.prefix, edit.suffix,
                                          forward ? edit.after : edit.before));
        break;
    case Edit::Kind::Insert:
        forward ? lines.insert(edit.index, edit.after) : lines.remove(edit.index);
        break;
    case Edit::Kind::Remove:
        forward ? lines.remove(edit.index) : lines.insert(edit.index, edit.before);
        break;
    case Edit::Kind::RemoveMarked: {
        const std::vector<int>& indices = edit.marked->indices;
        if (!forward) {
            lines.insertAt(indices, edit.marked->texts);
            break;
        }
        std::vector<bool> remove(indices.empty() ? 0 : static_cast<size_t>(indices.back()) + 1,
                                 false);
        for (int i : indices)
            remove[static_cast<size_t>(i)] = true;
        lines.removeMarked(remove);
        break;
    }
    case Edit::Kind::Unchanged:
        break;
    }
}

bool EditHistory::replay(bool forward) {
    closeStep();
    if (forward ? !canRedo() : !canUndo())
        return false;
    Step& step = *steps_[forward ? done_ : done_ - 1];
    replaying_ = true;
    if (forward)
        for (Edit& edit : step.edits)
            replayEdit(edit, true);
    else
        for (auto edit = step.edits.rbegin(); edit != step.edits.rend(); ++edit)
            replayEdit(*edit, false);
    const auto side = [forward](const auto& values) -> const auto& {
        return forward ? values.second : values.first;
    };
    if (step.projectName)
        app_.store.projectName = projectName_ = side(*step.projectName);
    if (step.projectDescription)
        app_.store.projectDescription = projectDescription_ = side(*step.projectDescription);
    if (step.place)
        forward ? applyPlace(step.place->first, step.place->second)
                : applyPlace(step.place->second, step.place->first);
    replaying_ = false;
    forward ? ++done_ : --done_;
    place_ = placeNow();
    return true;
}

EditHistory* editHistory(const App& app) {
    return app.history.get();
}

void keepEditHistory(App& app) {
    app.history.reset(); // a history kept before lets the lists go first
    app.history = std::make_shared<EditHistory>(app);
}

UserAction::UserAction(App& app) : app_(app) {
    if (app_.actionDepth++ == 0)
        if (EditHistory* history = editHistory(app_))
            history->actionBegins();
}

UserAction::~UserAction() {
    if (--app_.actionDepth == 0)
        if (EditHistory* history = editHistory(app_))
            history->closeStep();
}

} // namespace virlo
