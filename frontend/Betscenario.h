// The bet panel: three doors of 500, 1000 and 5000 coins. A door opens only
// when the balance covers it; confirming takes the stake and starts matching.
// Confirming also tells the match end the stake, which a win pays back twice.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"

class OneShotMusic;

class Betscenario : public fh::Component {
    FH_COMPONENT(Betscenario)
public:
    static fh::Live<Betscenario> bs;

    fh::Ref<fh::Text> CoinsBet;
    fh::Ref<fh::Text> winlosecoins;
    fh::Ref<fh::Text> losecoins;
    fh::Ref<fh::GameObject> lessCoins;
    int32_t Bet = 0;
    fh::Ref<fh::Animator> anim;
    fh::Ref<fh::Animator> anim2;
    fh::Ref<fh::Animator> anim3;
    std::vector<fh::Ref<fh::GameObject>> doorsRemianing;
    std::vector<fh::Ref<fh::GameObject>> particles;
    fh::Ref<fh::Button> LOOBY;
    fh::Ref<fh::Canvas> canvas;
    fh::Ref<OneShotMusic> oneshot;

    void describe(fh::Describe& d) override;
    void start() override;

    // Control handlers of the bet panel.
    void firstBet();
    void SecondBet();
    void ThirdBet();
    void onclick();
    void Betplay();
};
