// The scene's sound catalogue: named sounds played and stopped by name, the
// button click and the phone vibration of the menus.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "flow/Sounds.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class AudioManager : public fh::Component {
    FH_COMPONENT(AudioManager)
public:
    static fh::Live<AudioManager> instance;

    fh::Ref<fh::AudioSource> btnclick;
    std::shared_ptr<const fh::AudioClip> clicksound;
    std::vector<Sounds> sounds;

    void describe(fh::Describe& d) override;
    void awake() override;

    void playSound(std::string _name);
    void stopSound(std::string _name);
    void changeMusic(std::string current, std::string next);
    // Control handlers of the menus.
    void vibration();
    void Btnclick();

private:
    Sounds* find(const std::string& name);
};
