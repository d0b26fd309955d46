// What the engine layer does with no engine running, and whose the log's sink
// is as engines come and go.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {

using namespace fh;

TEST(NoEngine, ServicesWithoutAFallbackSayWhatToDoAndStop) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* advice = "no engine is running. Create an fh::Engine first";
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"Engine::current", [] { Engine::current(); }},
        {"Input::touchCount", [] { Input::touchCount(); }},
        {"App::openUrl", [] { App::openUrl("https://example.org"); }},
        {"Random::value", [] { Random::value(); }},
        {"Screen::width", [] { Screen::width(); }},
        {"Vibration::vibrate", [] { Vibration::vibrate(); }},
        {"createObject", [] { createObject("Stray", nullptr); }},
    };
    for (auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        EXPECT_DEATH(call(), advice);
    }
}

TEST(NoEngine, ServicesWithAFallbackKeepIt) {
    ASSERT_FALSE(Engine::exists());
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::timeScale(), 1);
    Time::setTimeScale(3);  // dropped: nothing runs
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(Prefs::hasKey("Any"));
    EXPECT_EQ(SceneManager::activeIndex(), -1);
    EXPECT_TRUE(Audio::history().empty());
    Audio::clearHistory();
    Log::info("a line with nowhere to go");
}

TEST(LogSink, BelongsToTheEngineItWasSetInOrIsLentToIt) {
    std::vector<std::string> early, during;
    auto into = [](std::vector<std::string>& lines) {
        return [&lines](LogLevel, std::string_view t) { lines.emplace_back(t); };
    };

    // Set before an engine: the engine writes to it, and hands it back.
    Log::setSink(into(early));
    {
        Engine engine;
        Log::info("in the first engine");
    }
    Log::info("between engines");
    EXPECT_EQ(early, (std::vector<std::string>{"in the first engine", "between engines"}));

    // Replaced while an engine runs: the new sink ends with that engine, and
    // the one it replaced is not handed back.
    {
        Engine engine;
        Log::setSink(into(during));
        Log::info("in the second engine");
    }
    Log::info("after the second engine");
    EXPECT_EQ(during, (std::vector<std::string>{"in the second engine"}));
    EXPECT_EQ(early.size(), 2u);

    // Cleared while an engine runs, as a tap set before it ends: nothing is
    // left to hand back.
    Log::setSink(into(early));
    {
        Engine engine;
        Log::setSink({});
    }
    Log::info("after the third engine");
    EXPECT_EQ(early.size(), 2u);
    Log::setSink({});
}

}  // namespace
