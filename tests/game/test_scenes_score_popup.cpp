// The points popup of a broken target on the real main scene: it shows what
// the hit added to the score (the turn controller's points for the kind, set
// to anything, and the strike bonus), not the kind's usual points.
#include <string>
#include <vector>

#include "duel/LevelManager.h"
#include "duel/MoveBullet.h"
#include "duel/UiManager_GamePlay.h"
#include "platform/Physics.h"
#include "platform/Template.h"
#include "test_front_support.h"

namespace front_test {
namespace {

class ScorePopupTest : public SceneFixture {
protected:
    void SetUp() override {
        start(1);
        fh::Prefs::setInt("FirstGame", 1);  // no cutscene
        fh::Prefs::setInt("OnlyFirstTime", 1);  // no aim tutorial
        toBetPanel();
        click("Betscenario.firstBet");
        click("Betscenario.Betplay");
        seconds(14.1);
        click("inGameUiManager.Easy");
        frames(2);
        lm = LevelManager::Instance.get();
        ASSERT_NE(lm, nullptr);
    }
    // A bullet dropped onto the first target tagged `tag` from just above it.
    void breakOne(const std::string& tag) {
        const auto targets = fh::findAllWithTag(tag);
        ASSERT_FALSE(targets.empty()) << tag;
        fh::GameObject& target = *targets.front();
        const auto* box = target.getComponent<fh::Collider>();
        const fh::Vec3 middle = target.transform().transformPoint(box ? box->center : fh::Vec3{});
        fh::GameObject* b = fh::spawn(UiManager_GamePlay::instance->bullet_Template, middle + fh::Vec3{0, 0.8f, 0},
                                      fh::Quat::identity());
        ASSERT_NE(b, nullptr);
        b->getComponent<MoveBullet>()->hitPoint = middle;
        frames(20);
    }
    std::vector<std::string> popups() const {
        std::vector<std::string> out;
        for (fh::Text* t : findAll<fh::Text>())
            if (!t->text.empty() && t->text[0] == '+' && t->gameObject().activeInHierarchy()) out.push_back(t->text);
        return out;
    }
    LevelManager* lm = nullptr;
};

TEST_F(ScorePopupTest, ShowsThePointsTheHitAdded) {
    struct Case {
        const char* tag;
        int32_t LevelManager::*points;
        int32_t value;
        int32_t strikeBefore;  // the 13th hit in a row adds 100
        const char* shows;
    };
    const Case cases[] = {
        {"FireStick", &LevelManager::FireStickScore, 1700, 0, "+1700"},
        {"Chalk", &LevelManager::ChalkScore, 650, 0, "+650"},
        {"Watermelon", &LevelManager::WatermelonScore, 100, 12, "+200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        lm->*(c.points) = c.value;
        lm->strikeRate = c.strikeBefore;
        const int32_t before = lm->Points_Player;
        breakOne(c.tag);
        const int32_t added = lm->Points_Player - before;
        EXPECT_EQ("+" + std::to_string(added), c.shows);
        // The popup's label (and its shadow) say it.
        const std::vector<std::string> shown = popups();
        EXPECT_FALSE(shown.empty());
        for (const std::string& p : shown) EXPECT_EQ(p, c.shows);
        seconds(1.5);  // the popup has faded and gone
    }
}

}  // namespace
}  // namespace front_test
