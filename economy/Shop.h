// The shop panel: gems exchanged for coins at three fixed rates.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"

class totalCoins;

class Shop : public fh::Component {
    FH_COMPONENT(Shop)
public:
    fh::Ref<totalCoins> coins;

    void describe(fh::Describe& d) override;

    // Control handlers: 10, 20 and 30 gems.
    void buycoin1();
    void buycoin2();
    void buycoin3();
    void BuyCoins(int32_t Gems);
};
