#include "platform/Ads.h"

#include "platform/Engine.h"

namespace fh {

const char* adErrorName(AdError e) {
    switch (e) {
        case AdError::NotInitialized: return "NotInitialized";
        case AdError::InternalError: return "InternalError";
        case AdError::InvalidArgument: return "InvalidArgument";
        case AdError::NoFill: return "NoFill";
        case AdError::Timeout: return "Timeout";
        case AdError::AlreadyShowing: return "AlreadyShowing";
        case AdError::Unknown: return "Unknown";
    }
    return "Unknown";
}

AdService& AdService::get() { return Engine::current().ads(); }

struct LocalAdService::Impl {
    Mode mode = Mode::Ok;
    std::string showing, bannerUnit;
    BannerPosition bannerPosition = BannerPosition::BottomCenter;
    bool bannerVisible = false;
};

LocalAdService::LocalAdService(Mode mode) : impl_(std::make_unique<Impl>()) { impl_->mode = mode; }
LocalAdService::~LocalAdService() = default;
void LocalAdService::initialize(std::string, bool, AdInitListener) {}
bool LocalAdService::isInitialized() const { return false; }
void LocalAdService::load(std::string, AdLoadListener) {}
void LocalAdService::show(std::string, AdShowListener) {}
void LocalAdService::setBannerPosition(BannerPosition p) { impl_->bannerPosition = p; }
void LocalAdService::loadBanner(std::string, BannerLoadListener) {}
void LocalAdService::showBanner(std::string, BannerShowListener) {}
void LocalAdService::hideBanner(bool) {}
LocalAdService::Mode LocalAdService::mode() const { return impl_->mode; }
void LocalAdService::setMode(Mode m) { impl_->mode = m; }
void LocalAdService::tick(float) {}
const std::string& LocalAdService::showing() const { return impl_->showing; }
void LocalAdService::finishShowing(bool) {}
bool LocalAdService::bannerVisible() const { return impl_->bannerVisible; }
BannerPosition LocalAdService::bannerPosition() const { return impl_->bannerPosition; }
const std::string& LocalAdService::bannerUnit() const { return impl_->bannerUnit; }
int LocalAdService::initRequests() const { return 0; }
int LocalAdService::loadRequests(std::string_view) const { return 0; }
int LocalAdService::showRequests(std::string_view) const { return 0; }

bool parseAdMode(std::string_view s, LocalAdService::Mode& out) {
    if (s == "ok") out = LocalAdService::Mode::Ok;
    else if (s == "slow") out = LocalAdService::Mode::Slow;
    else if (s == "failing") out = LocalAdService::Mode::Failing;
    else if (s == "offline") out = LocalAdService::Mode::Offline;
    else return false;
    return true;
}

}  // namespace fh
