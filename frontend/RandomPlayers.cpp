/*
 * Runs one timed sequence when the component starts. After the wait it hides the animated
 * pictures, then draws a picture and a name independently of each other. The picture's number also
 * goes to the preferences, and the chosen name is copied to the win and lose labels.
 */
#include "frontend/RandomPlayers.h"

#include "economy/StoredKeys.h"
#include "frontend/OneShotMusic.h"
#include "platform/App.h"
#include "platform/Prefs.h"

void RandomPlayers::describe(fh::Describe& d) {
    d.field("name", name);
    d.field("NameText", NameText);
    d.field("LoseNameText", LoseNameText);
    d.field("WinNameText", WinNameText);
    d.field("CoinContainer1", CoinContainer1);
    d.field("CoinContainer2", CoinContainer2);
    d.field("aiImage", aiImage);
    d.field("MatchImages", MatchImages);
    d.field("ImagesAnim", ImagesAnim);
    d.field("music", music);
}

void RandomPlayers::start() { run(DoThings()); }

fh::Sequence RandomPlayers::DoThings() {
    co_await fh::wait(4.0f);
    if (auto* a = ImagesAnim.get()) {
        a->gameObject().setActive(false);
        a->enabled = false;
    }
    const int a = fh::Random::range(0, 2);
    if (auto* img = aiImage.get()) {
        // A short picture list keeps the image as the scene set it.
        if (static_cast<size_t>(a) < MatchImages.size()) img->sprite = MatchImages[a];
    }
    // Stored even when the picture list was too short or there is no image to set.
    fh::Prefs::setInt(keys::AiAvatar, a);
    if (auto* img = aiImage.get()) img->gameObject().setActive(true);
    show(CoinContainer1, true);
    show(CoinContainer2, true);
    if (auto* m = music.get()) m->Coins();
    const int b = fh::Random::range(0, 2);
    auto* label = NameText.get();
    if (label && static_cast<size_t>(b) < name.size()) label->text = name[b];
    // Read back from the label, so the win and lose texts match what it shows even if the name was
    // not replaced; without a label both become empty.
    const std::string shown = label ? label->text : std::string();
    if (auto* t = LoseNameText.get()) t->text = shown;
    if (auto* t = WinNameText.get()) t->text = shown;
}
