/*
 * Caches which entries are due for the current tree version. With the tree unchanged, an update
 * runs just that cached list; otherwise it rebuilds the list and works in passes, because an entry
 * may itself show or hide objects.
 */
#include "frontend/SceneLook.h"

#include "platform/World.h"

void SceneLook::add(fh::GameObject& shownWith, std::function<void()> look) {
    entries_.push_back({When::Shown, shownWith.ref(), std::move(look)});
    // Forces a rebuild at the next update, so the new entry is taken in even if the tree stays the
    // same.
    tree_ = ~uint64_t(0);
}

void SceneLook::always(std::function<void()> look) {
    entries_.push_back({When::Always, nullptr, std::move(look)});
    tree_ = ~uint64_t(0);
}

void SceneLook::onTreeChange(std::function<void()> look) {
    entries_.push_back({When::TreeChange, nullptr, std::move(look)});
    tree_ = ~uint64_t(0);
}

bool SceneLook::lookAgain() {
    const uint64_t tree = gameObject().world().treeVersion();
    if (tree == tree_) return false;
    tree_ = tree;
    due_.clear();
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        bool due = e.when == When::Always;
        if (e.when == When::Shown)
            if (const fh::GameObject* o = e.shownWith.get()) due = o->activeInHierarchy();
        if (due) due_.push_back(i);
    }
    return true;
}

void SceneLook::update() {
    if (!lookAgain()) {
        for (uint32_t i : due_) entries_[i].run();
        return;
    }
    // The tree changed: the entries due and those that follow the tree, in
    // their order; then, a few times over, those that what ran has just shown.
    ran_.assign(entries_.size(), false);
    int pass = 0;
    // After the fifth pass lookAgain is not called, so a change made in that pass still counts as
    // new at the next update.
    do {
        auto next = due_.begin();
        for (uint32_t i = 0; i < entries_.size(); ++i) {
            const bool due = next != due_.end() && *next == i;
            if (due) ++next;
            // If due_ is {1, 3} and 1 ran in an earlier pass, 3 runs now and 1 does not;
            // TreeChange entries run again in each pass.
            if ((due && !ran_[i]) || entries_[i].when == When::TreeChange) {
                entries_[i].run();
                ran_[i] = true;
            }
        }
    } while (++pass < 5 && lookAgain());
}
