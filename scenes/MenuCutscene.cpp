// The cutscene of the first duel in scene 1: a melon on a table off to the side
// of the range, the opening camera, the shooter's view, the flying bullet with
// its camera, the camera on the target, the broken melon and the fade overlay.
// The director component sits on an object that is always shown, so it is
// registered before the duel start asks for it.
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>

#include "flow/CutsceneScript.h"
#include "flow/CutsceneStage.h"
#include "frontend/OneShotMusic.h"
#include "frontend/SceneLook.h"
#include "frontend/Ui.h"
#include "frontend/inGameUiManager.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "scenes/MenuParts.h"
#include "scenes/Meshes.h"

namespace {

// Where the cutscene's melon stands: in the lane, right of the range's own targets.
constexpr fh::Vec3 kMelonAt{5, meshes::kTableHeight, 9};
constexpr fh::Vec3 kShooterAt{5, 1.5f, 1};
constexpr float kFlightTime = 1.7f;  // the cutscene's bullet step
// The veil over a change of light: its colour at the start, and how long it thins.
constexpr fh::Color kDayVeil{0.78f, 0.84f, 0.92f, 0.55f};
constexpr fh::Color kNightVeil{0.06f, 0.08f, 0.16f, 0.5f};
constexpr float kVeilTime = 0.8f;
constexpr fh::Color kMoonlight{1.1f, 1.25f, 1.8f, 1};

fh::Vec3 eulerLooking(fh::Vec3 from, fh::Vec3 target) { return fh::Quat::lookRotation(target - from).eulerAngles(); }

// A camera move: the keys' positions and look-at points, eased between by the
// animator's straight lines (yaws kept within a half turn of each other).
struct Shot {
    float time;
    fh::Vec3 from, target;
};
void addMove(fh::GameObject& cam, const char* name, std::initializer_list<Shot> shots) {
    fh::AnimTrack pos{"", fh::AnimTrack::Property::LocalPosition, {}};
    fh::AnimTrack rot{"", fh::AnimTrack::Property::LocalEuler, {}};
    float lastYaw = 0;
    bool first = true;
    for (const Shot& s : shots) {
        fh::Vec3 e = eulerLooking(s.from, s.target);
        if (e.x > 180) e.x -= 360;
        if (!first) {
            while (e.y - lastYaw > 180) e.y -= 360;
            while (e.y - lastYaw < -180) e.y += 360;
        }
        lastYaw = e.y;
        first = false;
        pos.keys.push_back(fh::AnimKey{s.time, s.from});
        rot.keys.push_back(fh::AnimKey{s.time, e});
    }
    auto& anim = cam.addComponent<fh::Animator>();
    fh::AnimClip clip;
    clip.name = name;
    clip.length = shots.size() ? (shots.end() - 1)->time : 1;
    clip.loop = false;
    clip.tracks = {pos, rot};
    anim.clips.push_back(clip);
    anim.blend = 0;
    anim.rule = [n = std::string(name)](fh::Animator&) { return n; };
}

fh::GameObject& cameraLookingAt(fh::GameObject& parent, const char* name, fh::Vec3 from, fh::Vec3 target, int depth) {
    fh::GameObject& o = fh::createObject(name, &parent);
    o.transform().setPosition(from);
    o.transform().setRotation(fh::Quat::lookRotation(target - from));
    auto& cam = o.addComponent<fh::Camera>();
    cam.depth = depth;
    cam.fieldOfView = 50;
    o.setActive(false);
    return o;
}

}  // namespace

void buildMenuCutscene(MenuParts& m) {
    fh::GameObject& director = m.p.builder.create("CutsceneScript");
    auto& cut = director.addComponent<CutsceneScript>();

    fh::GameObject& root = m.p.builder.create("CutScene");
    m.menus.CutScene = root.ref();

    fh::GameObject& table = meshes::group(root, "Table", {kMelonAt.x, 0, kMelonAt.z});
    meshes::table(table, 1.2f);
    fh::GameObject& melon = meshes::group(root, "Watermelon", kMelonAt);
    meshes::watermelon(melon);  // child 0: the intact model
    cut.Watermelon = melon.ref();
    fh::GameObject& broken = meshes::group(root, "DestroyedWatermelon", kMelonAt);
    for (int i = 0; i < 4; ++i) {
        fh::GameObject& piece = meshes::melonPiece(broken, i);
        piece.transform().setLocalPosition({0.12f * (i % 2 ? 1.f : -1.f), 0.05f, 0.12f * (i < 2 ? 1.f : -1.f)});
    }
    broken.setActive(false);
    cut.DestroyedWatermelon = broken.ref();

    const fh::Vec3 aim = kMelonAt + fh::Vec3{0, meshes::kMelonRadius, 0};
    // The shooter stands a step behind the sight's eye, so the sight never
    // looks through the shooter's own head.
    fh::GameObject& shooter = meshes::group(root, "Shooter", {kShooterAt.x + 0.1f, 0, kShooterAt.z - 0.45f});
    shooter.transform().setRotation(fh::Quat::lookRotation(fh::Vec3{aim.x - kShooterAt.x, 0, aim.z - kShooterAt.z}));
    meshes::person(shooter, meshes::kPlayerLook);
    meshes::heldGun(shooter, meshes::kPlayerLook, {0.2f, 1.36f, 0.2f}, {});
    // The opening: over the shooter's shoulder, closing in on the melon.
    fh::GameObject& opening = cameraLookingAt(root, "Camera", kShooterAt + fh::Vec3{-2.6f, 1.4f, -4.2f}, aim, 20);
    // It ends over the left shoulder, high enough that the head stays whole in the frame.
    addMove(opening, "Opening", {{0, kShooterAt + fh::Vec3{-2.6f, 1.4f, -4.2f}, aim},
                                 {5.5f, kShooterAt + fh::Vec3{-0.6f, 0.55f, -2.35f}, aim}});
    cut.Camera = opening.ref();
    fh::GameObject& fps = cameraLookingAt(root, "fpsPlayer", kShooterAt, aim, 20);
    // The sight settles onto the melon with the shooter's breath: never a still frame.
    addMove(fps, "Settle", {{0, kShooterAt, aim + fh::Vec3{0.32f, 0.22f, 0}},
                            {1.1f, kShooterAt, aim + fh::Vec3{-0.12f, 0.06f, 0}},
                            {2.2f, kShooterAt, aim}});
    fh::GameObject& rifle = meshes::group(fps, "Rifle", {0.13f, -0.15f, 0.35f});
    meshes::arms(meshes::gun(rifle), meshes::kPlayerLook.shirt, {0.06f, -0.2f, -0.42f}, {-0.34f, -0.2f, -0.36f});
    cut.fpsPlayer = fps.ref();
    // The target: the melon bursts, then the camera draws back over the range
    // to where the duel is about to start, as the light comes back.
    fh::GameObject& watch = cameraLookingAt(root, "Camera2", aim + fh::Vec3{1.6f, 0.6f, -1.8f}, aim, 20);
    addMove(watch, "Reveal", {{0, aim + fh::Vec3{1.6f, 0.6f, -1.8f}, aim},
                              {2.5f, aim + fh::Vec3{1.9f, 0.8f, -2.2f}, aim},
                              {6.5f, fh::Vec3{-2.5f, 3.2f, -5.5f}, fh::Vec3{0.5f, 1.0f, 11}},
                              {8.0f, fh::Vec3{-1.8f, 2.8f, -4.8f}, fh::Vec3{0.5f, 1.0f, 11}}});
    cut.Camera2 = watch.ref();
    // The dark part is lit by a lamp over the table and a glow at the shooter.
    for (auto [name, at, colour, range] :
         {std::tuple{"TableLamp", kMelonAt + fh::Vec3{0.6f, 1.3f, -0.9f}, fh::Color{2.0f, 1.7f, 1.3f, 1}, 6.0f},
          std::tuple{"PathLamp", (kMelonAt + kShooterAt) * 0.5f + fh::Vec3{-1.2f, 1.8f, 0}, fh::Color{1.2f, 1.1f, 1.0f, 1}, 7.0f},
          std::tuple{"ShooterLamp", kShooterAt + fh::Vec3{0.8f, 0.6f, -0.8f}, fh::Color{0.8f, 0.8f, 1.0f, 1}, 3.5f}}) {
        fh::GameObject& lamp = meshes::group(root, name, at);
        auto& l = lamp.addComponent<fh::Light>();
        l.type = fh::Light::Type::Point;
        l.color = colour;
        l.range = range;
    }

    // The bullet flies from the muzzle to the melon; its camera rides behind it.
    fh::GameObject& bullet = fh::createObject("Bullet", &root);
    bullet.transform().setPosition(kShooterAt);
    bullet.transform().setRotation(fh::Quat::lookRotation(aim - kShooterAt));
    meshes::bulletBall(bullet);
    auto& flight = bullet.addComponent<fh::Animator>();
    fh::AnimClip fly;
    fly.name = "Fly";
    fly.length = kFlightTime;
    fly.loop = false;
    fly.tracks.push_back(fh::AnimTrack{"", fh::AnimTrack::Property::LocalPosition,
                                       {fh::AnimKey{0, kShooterAt}, fh::AnimKey{kFlightTime, aim}}});
    flight.clips.push_back(fly);
    flight.rule = [](fh::Animator&) { return std::string("Fly"); };
    flight.blend = 0;
    bullet.setActive(false);
    cut.Bullet = bullet.ref();
    // It starts beside the shooter's cheek, clear of the head.
    fh::GameObject& bulletCam = cameraLookingAt(bullet, "CameraBullet", kShooterAt + fh::Vec3{0.22f, 0.1f, -0.35f},
                                                aim, 21);
    cut.CameraBullet = bulletCam.ref();

    // The fade: a black screen over every other canvas.
    fh::GameObject& fadeCanvas = fh::createObject("FadeCanvas", &root);
    ui::canvas(fadeCanvas, 50);
    fh::GameObject& fade = ui::panel(fadeCanvas, "FadeinFadeout", fh::Color::black());
    fade.addComponent<ScreenFade>();
    fade.setActive(false);
    cut.FadeinFadeout = fade.ref();
    // Day goes to night and back through a veil of the light left behind,
    // thinning over a moment, not in a cut.
    fh::Image& veil = ui::image(fadeCanvas, "LightFade", fh::Color::clear(), ui::kCentre, {}, {1920, 1080});
    if (auto* r = veil.gameObject().getComponent<fh::UiRect>()) r->stretchX = r->stretchY = true;
    veil.raycastTarget = false;
    // The moon: a cool light from high over the range, up only while the sun is dimmed.
    fh::GameObject& moonObj = meshes::group(root, "Moon", kMelonAt + fh::Vec3{-7, 13, 6});
    auto& moon = moonObj.addComponent<fh::Light>();
    moon.type = fh::Light::Type::Point;
    moon.color = kMoonlight;
    moon.range = 34;
    moon.intensity = 0;
    if (m.look && m.p.sun) {
        struct Veil {
            float intensity = -1, left = 0;
            fh::Color colour;
        };
        auto state = std::make_shared<Veil>();
        m.look->add(root, [state, sunRef = fh::Ref<fh::Light>(m.p.sun), veilRef = fh::Ref<fh::Image>(&veil),
                           moonRef = fh::Ref<fh::Light>(&moon)] {
            const fh::Light* sun = sunRef.get();
            fh::Image* v = veilRef.get();
            if (!sun || !v) return;
            if (fh::Light* l = moonRef.get()) l->intensity = sun->intensity < 1 ? 1 : 0;
            if (state->intensity >= 0 && sun->intensity != state->intensity) {
                // Dimmer now: the day's pale light thins away; brighter: the night's blue.
                state->colour = sun->intensity < state->intensity ? kDayVeil : kNightVeil;
                state->left = kVeilTime;
            }
            state->intensity = sun->intensity;
            state->left = std::max(0.0f, state->left - fh::Time::deltaTime());
            const float k = state->left / kVeilTime;
            v->color = {state->colour.r, state->colour.g, state->colour.b, state->colour.a * k * k};
        });
    }
    // SKIP: over the fade, clear of the banner; it plays the rest at once.
    fh::Button& skip = ui::button(fadeCanvas, "SkipButton", "SKIP", ui::kBottomRight, {-170, 110}, {240, 96},
                                  fh::Color{0.12f, 0.13f, 0.16f, 0.85f});
    ui::onClick(skip, "CutsceneScript.Skip", [] {
        if (auto* c = fh::liveFor(CutsceneScript::instance, "CutsceneScript.Skip")) c->Skip();
    });
    // The duel's interface stays out of the cutscene's shots.
    if (m.p.canvasObject) root.addComponent<HideWhileShown>().objects.push_back(m.p.canvasObject->ref());

    if (m.p.spawnerObject) cut.targetspawner = m.p.spawnerObject->ref();
    if (m.p.tpsController) cut.pathan = m.p.tpsController->ref();
    cut.music = m.oneShot;
    cut.Directionallight = m.p.sun;
    root.setActive(false);
}
