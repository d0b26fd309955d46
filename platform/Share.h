// Sharing the run's replay, where the build can: the web page copies a link
// that plays it. The app that can share offers it before the game's scenes
// are built, and the game shows SHARE only where it is offered.
//
// A share is handed to the app's sender, which answers later (the page's
// clipboard answers in its own time); the game takes the answer once to say
// what came of it.
#pragma once

#include <functional>

namespace fh {

class Share {
public:
    enum class Answer { None, Copied, Shown, TooLong };
    using Sender = std::function<void()>;

    // An empty sender withdraws the offer.
    static void offer(Sender sender);
    static bool offered();
    // The player asked for the link; nothing happens where sharing is not offered.
    static void request();
    // The app's answer to the last request.
    static void answer(Answer a);
    // The answer not yet taken (None when there is none), once.
    static Answer take();
};

}  // namespace fh
