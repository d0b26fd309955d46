// Two engines, one after the other in one process: the first plays the main
// scene (its own components, delayed calls, the store, input, sound, the ad
// service, the log and a page opener) and ends; the second starts as clean as
// the first did.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/inGameUiManager.h"
#include "platform/Ads.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "scenes/Scenes.h"
#include "tests/TestSupport.h"

namespace {

// A component of the test's own that leaves a delayed and a repeating call
// behind when its engine ends.
class Lingering : public fh::Component {
    FH_COMPONENT(Lingering)
public:
    void describe(fh::Describe& d) override { d.op("Ring", [] { ++rings; }); }
    void start() override {
        invoke("Ring", 3.5f);
        invokeRepeating("Ring", 3.5f, 1);
    }
    static inline int rings = 0;
};

std::vector<float> firstDraws() {
    std::vector<float> out;
    for (int i = 0; i < 8; ++i) out.push_back(fh::Random::value());
    return out;
}

fh::EngineConfig seeded() {
    fh::EngineConfig c;
    c.seed = 9;
    return c;
}

TEST(TwoEngines, TheSecondStartsAsCleanAsTheFirst) {
    registerGameScenes();
    std::optional<test_support::LogTap> tap;  // outlives the first engine; its sink must not
    std::vector<float> drawsOfFirst;
    std::vector<std::string> opened;  // by the first engine's opener
    {
        fh::Engine engine(seeded());
        drawsOfFirst = firstDraws();
        engine.startScene(1);
        tap.emplace();
        engine.world().createObject("Lingering", nullptr).addComponent<Lingering>();
        for (int i = 0; i < 180; ++i) {
            if (i == 60) {
                fh::Input::setAxis("Horizontal", 1);
                fh::Input::setTouches({fh::Touch{3, fh::TouchPhase::Began, {100, 200}, {}}});
            }
            engine.frame();
        }
        fh::Log::info("first engine line");
        fh::Time::setTimeScale(0.25f);
        fh::Time::setTargetFrameRate(30);
        fh::Prefs::setInt("TwoEnginesKey", 5);
        fh::App::setUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
        fh::App::openUrl("https://example.org/rate");
        EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/rate"});
        fh::App::setPlatform(fh::RuntimePlatform::IPhone);
        fh::Screen::setSize(640, 480);
        fh::Vibration::vibrate();
        fh::RenderSettings::setSkyExposure(3);
        fh::RenderSettings::setAmbientIntensity(0.1f);
        fh::AdService::get().setBannerPosition(fh::BannerPosition::TopCenter);

        // What the first engine holds as it ends.
        EXPECT_NE(inGameUiManager::instance.get(), nullptr);
        EXPECT_TRUE(engine.ads().isInitialized());
        EXPECT_FALSE(fh::Audio::history().empty());
        EXPECT_GT(engine.world().pendingInvokeCount(), 0u);
        EXPECT_EQ(fh::Input::touchCount(), 1);
        EXPECT_EQ(tap->count("first engine line"), 1);
        fh::App::quit();
        engine.frame();
        EXPECT_TRUE(engine.quitting());
    }

    fh::Engine engine(seeded());
    EXPECT_EQ(firstDraws(), drawsOfFirst);
    EXPECT_EQ(&fh::AdService::get(), &engine.ads());
    EXPECT_FALSE(engine.ads().isInitialized());
    EXPECT_FALSE(engine.ads().bannerVisible());
    EXPECT_EQ(engine.ads().bannerPosition(), fh::BannerPosition::BottomCenter);
    EXPECT_EQ(engine.ads().showing(), "");
    EXPECT_EQ(inGameUiManager::instance.get(), nullptr);
    EXPECT_TRUE(engine.world().roots().empty());
    EXPECT_EQ(engine.world().pendingInvokeCount(), 0u);
    EXPECT_EQ(engine.world().runningSequenceCount(), 0u);
    EXPECT_FALSE(fh::Prefs::hasKey("TwoEnginesKey"));
    EXPECT_EQ(fh::Input::touchCount(), 0);
    EXPECT_EQ(fh::Input::getAxis("Horizontal"), 0);
    EXPECT_EQ(fh::Time::frameCount(), 0);
    EXPECT_EQ(fh::Time::time(), 0);
    EXPECT_EQ(fh::Time::timeScale(), 1);
    EXPECT_EQ(fh::Time::targetFrameRate(), -1);
    EXPECT_TRUE(fh::Audio::history().empty());
    EXPECT_EQ(fh::Vibration::count(), 0);
    EXPECT_FALSE(fh::App::quitRequested());
    EXPECT_TRUE(fh::App::openedUrls().empty());
    EXPECT_EQ(fh::App::platform(), fh::RuntimePlatform::Desktop);
    EXPECT_EQ(fh::Screen::width(), 1920);
    EXPECT_EQ(fh::Screen::height(), 1080);
    EXPECT_EQ(fh::RenderSettings::skyExposure(), 1);
    EXPECT_EQ(fh::RenderSettings::ambientIntensity(), 1);
    EXPECT_FALSE(engine.quitting());

    // The first engine's sink went with it.
    const size_t heard = tap->lines.size();
    fh::Log::info("second engine line");
    EXPECT_EQ(tap->lines.size(), heard);
    // So did its page opener: the address is only recorded.
    fh::App::openUrl("https://example.org/privacy");
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(fh::App::openedUrls(), std::vector<std::string>{"https://example.org/privacy"});

    // It plays the same scene from the start, and the calls the first left
    // behind never ring.
    const int rings = Lingering::rings;
    engine.startScene(1);
    for (int i = 0; i < 180; ++i) engine.frame();
    EXPECT_NE(inGameUiManager::instance.get(), nullptr);
    EXPECT_EQ(Lingering::rings, rings);
    EXPECT_EQ(fh::Input::touchCount(), 0);
}

}  // namespace
