// The cutscene of the first duel in scene 1: a melon on a table off to the side
// of the range, the opening camera, the shooter's view, the flying bullet with
// its camera, the camera on the target, the broken melon and the fade overlay.
// The director component sits on an object that is always shown, so it is
// registered before the duel start asks for it.
#include "flow/CutsceneScript.h"
#include "flow/OneShotMusic.h"
#include "frontend/inGameUiManager.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "scenes/MenuParts.h"
#include "scenes/Meshes.h"
#include "scenes/Ui.h"

namespace {

// Where the cutscene's melon stands, clear of the range's own targets.
constexpr fh::Vec3 kMelonAt{-9, meshes::kTableHeight, 14};
constexpr fh::Vec3 kShooterAt{-9, 1.5f, 4};
constexpr float kFlightTime = 1.7f;  // the cutscene's bullet step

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
    cut.Camera = cameraLookingAt(root, "Camera", kShooterAt + fh::Vec3{3, 1.2f, -4}, aim, 20).ref();
    fh::GameObject& fps = cameraLookingAt(root, "fpsPlayer", kShooterAt, aim, 20);
    fh::GameObject& rifle = meshes::group(fps, "Rifle", {0.13f, -0.15f, 0.35f});
    meshes::gun(rifle);
    cut.fpsPlayer = fps.ref();
    cut.Camera2 = cameraLookingAt(root, "Camera2", aim + fh::Vec3{1.6f, 0.6f, -1.8f}, aim, 20).ref();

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
    fh::GameObject& bulletCam = cameraLookingAt(bullet, "CameraBullet", kShooterAt + fh::Vec3{0.15f, 0.1f, -0.5f},
                                                aim, 21);
    cut.CameraBullet = bulletCam.ref();

    // The fade: a black screen over every other canvas.
    fh::GameObject& fadeCanvas = fh::createObject("FadeCanvas", &root);
    ui::canvas(fadeCanvas, 50);
    fh::GameObject& fade = ui::panel(fadeCanvas, "FadeinFadeout", fh::Color::black());
    fade.setActive(false);
    cut.FadeinFadeout = fade.ref();

    if (m.p.spawnerObject) cut.targetspawner = m.p.spawnerObject->ref();
    if (m.p.tpsController) cut.pathan = m.p.tpsController->ref();
    cut.music = m.oneShot;
    cut.Directionallight = m.p.sun;
    root.setActive(false);
}
