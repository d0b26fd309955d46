// The coin and gem displays of the menu and the shop; grants the starting
// balances (2000 coins, 15 gems) on the very first run. The displays follow
// the stored balances every frame, so a claim, a stake, a payout or a
// purchase shows at once wherever coins are shown.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"

class totalCoins : public fh::Component {
    FH_COMPONENT(totalCoins)
public:
    fh::Ref<fh::Text> CoinCounter;
    fh::Ref<fh::Text> ShopCoinCounter;
    fh::Ref<fh::Text> gemsCounter;
    fh::Ref<fh::Text> ShopgemsCounter;

    void describe(fh::Describe& d) override;
    void start() override;
    void update() override;

    void ShowCoins();
    void ShowGems();

private:
    // The balances' digits as last read, and Prefs::changes() then.
    uint64_t prefsSeen_ = ~uint64_t(0);
    std::string coins_, gems_;
};
