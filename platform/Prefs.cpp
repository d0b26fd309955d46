#include "platform/Prefs.h"

#include <map>
#include <variant>

#include "platform/Engine.h"

namespace fh {

struct PrefsStore::Impl {
    std::string path;
    std::map<std::string, std::variant<int32_t, std::string>, std::less<>> values;
    bool dirty = false;
};

PrefsStore::PrefsStore(std::string path) : impl_(std::make_unique<Impl>()) { impl_->path = std::move(path); }
PrefsStore::~PrefsStore() = default;
int32_t PrefsStore::getInt(std::string_view key) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return 0;
    if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
    return 0;
}
void PrefsStore::setInt(std::string_view key, int32_t value) { impl_->values[std::string(key)] = value; impl_->dirty = true; }
std::string PrefsStore::getString(std::string_view key) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return {};
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return {};
}
void PrefsStore::setString(std::string_view key, std::string_view value) {
    impl_->values[std::string(key)] = std::string(value);
    impl_->dirty = true;
}
bool PrefsStore::hasKey(std::string_view key) const { return impl_->values.find(key) != impl_->values.end(); }
bool PrefsStore::isString(std::string_view key) const {
    auto it = impl_->values.find(key);
    return it != impl_->values.end() && std::holds_alternative<std::string>(it->second);
}
void PrefsStore::deleteAll() { impl_->values.clear(); impl_->dirty = true; }
void PrefsStore::commit() { impl_->dirty = false; }
bool PrefsStore::dirty() const { return impl_->dirty; }
const std::string& PrefsStore::path() const { return impl_->path; }
std::string PrefsStore::defaultPath() { return ":memory:"; }

int32_t Prefs::getInt(std::string_view key) { return Engine::current().prefs().getInt(key); }
void Prefs::setInt(std::string_view key, int32_t value) { Engine::current().prefs().setInt(key, value); }
std::string Prefs::getString(std::string_view key) { return Engine::current().prefs().getString(key); }
void Prefs::setString(std::string_view key, std::string_view value) { Engine::current().prefs().setString(key, value); }
bool Prefs::hasKey(std::string_view key) { return Engine::current().prefs().hasKey(key); }
int32_t Prefs::addInt(std::string_view key, int64_t delta) {
    auto& store = Engine::current().prefs();
    int64_t sum = int64_t(store.getInt(key)) + delta;
    if (sum > INT32_MAX) sum = INT32_MAX;
    if (sum < INT32_MIN) sum = INT32_MIN;
    store.setInt(key, int32_t(sum));
    return int32_t(sum);
}
void Prefs::flush() { Engine::current().prefs().commit(); }
void Prefs::deleteAll() { Engine::current().prefs().deleteAll(); }

}  // namespace fh
