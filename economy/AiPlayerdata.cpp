/*
 * Fills one row's labels by walking a random number of rows and letting each overwrite the one
 * before, so the final row read supplies the name and score.
 */
#include "economy/AiPlayerdata.h"

#include <string>

#include "economy/PlayerData.h"
#include "platform/App.h"

void AiPlayerdata::describe(fh::Describe& d) {
    d.field("rankNum", rankNum);
    d.field("playerName", playerName);
    d.field("score", score);
    d.field("playerData", playerData);
}

void AiPlayerdata::start() {
    // Gives 0 to 9: a 4 ends on row 3, and a 0 leaves the labels as they were.
    const int k = fh::Random::range(0, 10);
    auto* data = playerData.get();
    if (!data) return;
    // A list shorter than the draw stops at its last row.
    for (size_t i = 0; i < static_cast<size_t>(k) && i < data->mydata.size(); ++i) {
        const auto& row = data->mydata[i];
        if (row.num == static_cast<int32_t>(i))
            if (auto* t = rankNum.get()) t->text = std::to_string(row.num);
        if (auto* t = score.get()) t->text = std::to_string(row.score);
        if (auto* t = playerName.get()) t->text = row.Name;
    }
}
