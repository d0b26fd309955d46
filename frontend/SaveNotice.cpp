/*
 * Builds a banner on a canvas of its own and ties its visibility to the preferences store. The
 * component polls the store's saving state each update and shows the banner while that is false.
 * No other state is kept, so the banner goes away by itself once saving works again.
 */
#include "frontend/SaveNotice.h"

#include "frontend/Ui.h"
#include "platform/Describe.h"
#include "platform/Prefs.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"

namespace {

constexpr int kSortOrder = 1000;
constexpr fh::Vec2 kSize{980, 96};
// Just below the menus' top bar and the duel's score board.
constexpr float kTop = ui::kTopBarHeight + 20 + kSize.y / 2;
constexpr fh::Color kFill{0.36f, 0.08f, 0.08f, 0.95f};
constexpr fh::Color kEdge{0.93f, 0.40f, 0.30f, 1};
constexpr fh::Color kNote{0.98f, 0.86f, 0.80f, 1};

void passThrough(fh::GameObject& o) {
    for (auto* img : o.getComponentsInChildren<fh::Image>(true)) img->raycastTarget = false;
}

}  // namespace

// The banner is a field so that a driven page can tell where it is drawn.
void SaveNotice::describe(fh::Describe& d) { d.field("banner", banner); }

// Sets the banner at once instead of leaving it as built until the first update.
void SaveNotice::start() { update(); }

void SaveNotice::update() { show(banner, !fh::Prefs::saving()); }

void addSaveNotice(fh::SceneBuilder& b) {
    fh::GameObject& root = b.create("SaveNoticeCanvas");
    ui::canvas(root, kSortOrder);
    // The offset is to the banner's middle: half its height, 48, is part of kTop, which leaves a
    // gap of 20 under the top bar.
    fh::GameObject& banner = ui::card(root, "SaveNoticeBanner", ui::kTop, {0, -kTop}, kSize, kFill);
    banner.getComponent<fh::Image>()->color = kEdge;
    fh::Image& badge = ui::image(banner, "Badge", ui::kGold, ui::kLeft, {58, 0}, {60, 60});
    badge.shape = fh::Image::Shape::Ellipse;
    ui::label(badge.gameObject(), "Mark", "!", ui::kCentre, {0, 2}, {60, 60}, 44, fh::Color{0.25f, 0.06f, 0.05f, 1});
    fh::Text& title = ui::label(banner, "Title", "Progress is not being saved", ui::kLeft, {490, 16}, {760, 48}, 38);
    title.align = fh::Text::Align::Left;
    fh::Text& note = ui::label(banner, "Note", "The game plays on and keeps trying to save.", ui::kLeft, {490, -22},
                               {760, 32}, 25, kNote);
    note.align = fh::Text::Align::Left;
    // Must come after the badge and labels are built, since it only reaches images that already
    // exist under the banner.
    passThrough(banner);
    // Sits on the root, not the banner, so it keeps updating while the banner is inactive and can
    // show it again.
    auto& notice = root.addComponent<SaveNotice>();
    notice.banner = banner.ref();
    banner.setActive(false);
}
