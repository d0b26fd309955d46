// A notice one component raises and others listen to: the raiser names what
// happened and knows nothing of who acts on it.
//
//     fh::Signal<int32_t> hitComment;
//     hitComment.listen(*this, [this](int32_t kind) { VictoryText(kind); });
//     hitComment.raise(2);
//
// Each listener belongs to a component and is dropped once that component is
// gone; listeners run in the order they listened, on the game thread, inside
// raise(). A listener may listen, raise or destroy during a raise: the raise
// walks a copy of the list.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace fh {

template <class... Args>
class Signal {
public:
    void listen(Component& owner, std::function<void(Args...)> fn) {
        std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
        listeners_.push_back({Ref<Component>(&owner), std::move(fn)});
    }

    void raise(Args... args) {
        const std::vector<Listener> now = listeners_;
        for (const Listener& l : now)
            if (l.owner) l.fn(args...);
    }

private:
    struct Listener {
        Ref<Component> owner;
        std::function<void(Args...)> fn;
    };
    std::vector<Listener> listeners_;
};

}  // namespace fh
