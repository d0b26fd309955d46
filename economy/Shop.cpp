/*
 * Turns each shop button into a gem price, lets Wallet decide on the exchange, and redraws both
 * balances after a success.
 */
#include "economy/Shop.h"

#include "economy/Prices.h"
#include "economy/Wallet.h"
#include "economy/totalCoins.h"

void Shop::describe(fh::Describe& d) {
    d.field("coins", coins);
    d.op("buycoin1", [this] { buycoin1(); });
    d.op("buycoin2", [this] { buycoin2(); });
    d.op("buycoin3", [this] { buycoin3(); });
    d.opInt("BuyCoins", [this](int32_t g) { BuyCoins(g); });
}

void Shop::buycoin1() { BuyCoins(prices::kExchanges[0].gems); }
// The gem price doubles as the row's key: 20 here makes Wallet find the row paying 1500 coins.
void Shop::buycoin2() { BuyCoins(prices::kExchanges[1].gems); }
void Shop::buycoin3() { BuyCoins(prices::kExchanges[2].gems); }

void Shop::BuyCoins(int32_t Gems) {
    if (!Wallet::exchange(Gems)) return;
    if (auto* c = coins.get()) {
        c->ShowCoins();
        c->ShowGems();
    }
}
