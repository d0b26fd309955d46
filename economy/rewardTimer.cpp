#include "economy/rewardTimer.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "economy/Wallet.h"
#include "platform/Time.h"

void rewardTimer::describe(fh::Describe& d) {
    d.field("startTime", startTime);
    d.field("timerText1", timerText1);
    d.field("timerText2", timerText2);
    d.field("timer1", timer1);
    d.field("Claimreward", Claimreward);
    d.field("Reward", Reward);
    d.field("TimerPannel", TimerPannel);
    d.field("once", once);
    d.op("Claimedreward", [this] { Claimedreward(); });
    d.op("Timer1", [this] { countdown_ = run(Timer1()); });
    d.op("FormatText1", [this] { FormatText1(); });
}

void rewardTimer::start() { countdown_ = run(Timer1()); }

fh::Sequence rewardTimer::Timer1() {
    timer1 = startTime;
    do {
        timer1 -= fh::Time::deltaTime();
        FormatText1();
        co_await fh::nextFrame();
    } while (timer1 > 0);
}

// Runs every frame of the countdown: the text is made in place and written
// only where it differs.
void rewardTimer::FormatText1() {
    const int hours = static_cast<int>(timer1 / 3600) % 24;
    const int minutes = static_cast<int>(timer1 / 60) % 60;
    const int seconds = static_cast<int>(std::fmod(timer1, 60.0f));
    // No lead text ahead of the parts: a run-out countdown shows an empty label
    // while the claim button lights up.
    char text[48];
    char* end = text;
    auto part = [&](int value, char unit) {
        if (value <= 0) return;
        end = std::to_chars(end, text + sizeof text - 2, value).ptr;
        *end++ = unit;
        *end++ = ' ';
    };
    part(hours, 'h');
    part(minutes, 'm');
    part(seconds, 's');
    const std::string_view now(text, size_t(end - text));
    for (auto* ref : {&timerText1, &timerText2})
        if (auto* t = ref->get(); t && t->text != now) t->text.assign(now);
}

void rewardTimer::update() {
    if (auto* b = Claimreward.get()) b->interactable = !(timer1 > 0);
    if (timer1 < 0 && once) {
        once = false;
        show(TimerPannel, true);
    }
}

void rewardTimer::Claimedreward() {
    // A claim pays only once the countdown has run out, and restarts it at
    // once: a second tap in the same frame finds it running.
    if (timer1 > 0) return;
    const int32_t balance = Wallet::claimDailyReward();
    if (auto* t = Reward.get()) t->text = std::to_string(balance);
    // The countdown starts again from the top, one at a time.
    stop(countdown_);
    countdown_ = run(Timer1());
    if (auto* b = Claimreward.get()) b->interactable = !(timer1 > 0);
}
