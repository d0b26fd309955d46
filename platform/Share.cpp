/*
 * One sender and one answer slot serve the whole process; a new offer clears the slot, a later
 * answer overwrites an untaken one.
 */
#include "platform/Share.h"

#include <utility>

namespace fh {

namespace {

Share::Sender sender;
Share::Answer pending = Share::Answer::None;

}  // namespace

void Share::offer(Sender s) {
    sender = std::move(s);
    pending = Answer::None;
}

bool Share::offered() { return static_cast<bool>(sender); }

void Share::request() {
    if (sender) sender();
}

void Share::answer(Answer a) { pending = a; }

Share::Answer Share::take() { return std::exchange(pending, Answer::None); }

}  // namespace fh
