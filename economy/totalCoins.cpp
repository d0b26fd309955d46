#include "economy/totalCoins.h"

#include <charconv>
#include <string>
#include <string_view>

#include "economy/Wallet.h"
#include "platform/Prefs.h"

void totalCoins::describe(fh::Describe& d) {
    d.field("CoinCounter", CoinCounter);
    d.field("ShopCoinCounter", ShopCoinCounter);
    d.field("gemsCounter", gemsCounter);
    d.field("ShopgemsCounter", ShopgemsCounter);
    d.op("ShowCoins", [this] { ShowCoins(); });
    d.op("ShowGems", [this] { ShowGems(); });
}

void totalCoins::start() {
    Wallet::grantStart();
    ShowCoins();
    ShowGems();
}

// Refreshing only at creation and after an exchange left the menu showing a
// balance from before the last daily claim, stake or win.
void totalCoins::update() {
    // The balances' digits are made when the store changes; each frame only
    // compares the counters with them.
    if (const uint64_t changes = fh::Prefs::changes(); changes != prefsSeen_) {
        prefsSeen_ = changes;
        auto digits = [](std::string& out, int32_t value) {
            char d[16];
            out.assign(d, std::to_chars(d, d + sizeof d, value).ptr);
        };
        digits(coins_, Wallet::coins());
        digits(gems_, Wallet::gems());
    }
    auto stale = [](const fh::Ref<fh::Text>& t, const std::string& digits) {
        const fh::Text* text = t.get();
        return text && text->text != digits;
    };
    if (stale(CoinCounter, coins_) || stale(ShopCoinCounter, coins_)) ShowCoins();
    if (stale(gemsCounter, gems_) || stale(ShopgemsCounter, gems_)) ShowGems();
}

void totalCoins::ShowCoins() {
    const std::string coins = std::to_string(Wallet::coins());
    if (auto* t = CoinCounter.get()) t->text = coins;
    if (auto* t = ShopCoinCounter.get()) t->text = coins;
}

void totalCoins::ShowGems() {
    const std::string gems = std::to_string(Wallet::gems());
    if (auto* t = gemsCounter.get()) t->text = gems;
    if (auto* t = ShopgemsCounter.get()) t->text = gems;
}
