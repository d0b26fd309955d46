// The notice that saving has stopped: every scene shows it while the store
// cannot save (here: its write-ahead log's name is taken by a folder, which
// stops even a privileged user), and hides it once saving works again.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "frontend/SaveNotice.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "scenes/Scenes.h"

namespace fs = std::filesystem;

namespace {

class SaveNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameScenes();
        std::string tmpl = (fs::path(::testing::TempDir()) / "fh-notice-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = (dir / "prefs.sqlite3").string();
        fh::PrefsStore s(path);
        s.setInt("PlayerPoints", 7000);
        s.setInt("BC", 1);  // the first-run grant was made
        s.commit();
    }
    void TearDown() override {
        engine.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void start(int scene) {
        engine.reset();
        fh::EngineConfig config;
        config.prefsPath = path;
        engine = std::make_unique<fh::Engine>(config);
        engine->startScene(scene);
        engine->frame();
    }
    void cannotSave() {
        std::error_code ec;
        ASSERT_TRUE(fs::create_directory(path + "-wal", ec)) << ec.message();
    }
    // Whether the scene shows the banner now; exactly one notice per scene.
    bool shown() const {
        auto notices = engine->world().componentsOfClass(SaveNotice::kClassName);
        EXPECT_EQ(notices.size(), 1u);
        if (notices.empty()) return false;
        auto* banner = static_cast<SaveNotice*>(notices.front())->banner.get();
        return banner && banner->activeInHierarchy();
    }

    fs::path dir;
    std::string path;
    std::unique_ptr<fh::Engine> engine;
};

TEST_F(SaveNoticeTest, EveryScenesShowsItOnlyWhileTheStoreCannotSave) {
    for (int scene = 0; scene < 4; ++scene) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        start(scene);
        EXPECT_FALSE(shown());
    }
    engine.reset();
    cannotSave();
    for (int scene = 0; scene < 4; ++scene) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        start(scene);
        EXPECT_EQ(fh::Prefs::getInt("PlayerPoints"), 7000);  // what it holds is still there
        EXPECT_TRUE(shown());
    }
}

TEST_F(SaveNoticeTest, GoesOnceSavingWorksAgain) {
    cannotSave();
    start(1);
    EXPECT_TRUE(shown());
    fh::Prefs::addInt("PlayerPoints", 500);
    for (int i = 0; i < 40; ++i) engine->frame();
    EXPECT_TRUE(shown());
    std::error_code ec;
    fs::remove(path + "-wal", ec);
    for (int i = 0; i < 40 && shown(); ++i) engine->frame();
    EXPECT_FALSE(shown());
    engine.reset();
    fh::PrefsStore reopened(path);
    EXPECT_EQ(reopened.getInt("PlayerPoints"), 7500);
}

}  // namespace
