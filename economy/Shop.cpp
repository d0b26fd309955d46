/*
 * Trades gems for coins through a small rate table: the three button handlers pass a gem amount to
 * BuyCoins(), which looks up the matching row. Both balances live in the preference store, and the
 * displays behind `coins` are redrawn after both have been written.
 */
#include "economy/Shop.h"

#include "economy/totalCoins.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace {

struct Exchange {
    int32_t gems;
    int32_t coins;
    const char* logLine;
};

constexpr Exchange kExchanges[] = {
    {30, 5000, "minus 30 gems"},
    {20, 1500, "minus 20 gems"},
    {10, 500, "minus 10 gems"},
};

}  // namespace

void Shop::describe(fh::Describe& d) {
    d.field("coins", coins);
    d.op("buycoin1", [this] { buycoin1(); });
    d.op("buycoin2", [this] { buycoin2(); });
    d.op("buycoin3", [this] { buycoin3(); });
    d.opInt("BuyCoins", [this](int32_t g) { BuyCoins(g); });
}

void Shop::buycoin1() { BuyCoins(10); }
void Shop::buycoin2() { BuyCoins(20); }
void Shop::buycoin3() { BuyCoins(30); }

void Shop::BuyCoins(int32_t Gems) {
    // An amount without a row, say 15, runs off the end of the loop and changes nothing.
    for (const auto& row : kExchanges) {
        if (row.gems != Gems) continue;
        // Tested before either write, so a refused exchange leaves both balances alone. With 25
        // gems, the 20 row pays 1500 coins and leaves 5 gems.
        if (fh::Prefs::getInt("Diamond") < row.gems) return;
        fh::Log::info(row.logLine);
        // Balances saturate instead of wrapping round.
        fh::Prefs::addInt("PlayerPoints", row.coins);
        fh::Prefs::addInt("Diamond", -static_cast<int64_t>(row.gems));
        if (auto* c = coins.get()) {
            c->ShowCoins();
            c->ShowGems();
        }
        return;
    }
}
