// What a component shows of itself by name: its fields and its operations.
//
// Every game component lists its public fields and operations in describe().
// The engine uses it to call operations by name (delayed and repeating calls),
// the script driver to read and set fields and to call handlers.
//
//     void LevelManager::describe(Describe& d) {
//         d.field("Points_Player", Points_Player);
//         d.op("switchTurns", [this] { switchTurns(); });
//         d.opInt("scoreDecider", [this](int32_t s) { scoreDecider(s); });
//     }
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ref.h"

namespace fh {

class Component;
class GameObject;
class Template;

// A type-erased reference field to a component of any class.
struct ComponentRefField {
    std::function<Component*()> get;
};
// A flag kept by another component, shown under this one's name: read and
// written through the owner while there is one (reads false, writes nothing
// without it).
struct ForwardedFlag {
    std::function<bool()> get;
    std::function<void(bool)> set;
};
// A type-erased list of references.
struct RefListField {
    std::function<size_t()> size;
    std::function<Object*(size_t)> at;  // nullptr for an empty entry
    // For entries that are not objects (templates, data rows): whether entry i
    // is set. Without it an entry is set when at() finds its object.
    std::function<bool(size_t)> set;
};

using FieldPtr = std::variant<bool*, int32_t*, float*, std::string*, Vec3*, Color*, Ref<GameObject>*,
                              ComponentRefField, RefListField, std::vector<int32_t>*, std::vector<float>*,
                              std::vector<std::string>*, Template*, ForwardedFlag>;

using Operation = std::variant<std::function<void()>, std::function<void(int32_t)>, std::function<void(float)>,
                               std::function<void(std::string)>, std::function<void(std::string, std::string)>>;

class Describe {
public:
    virtual ~Describe() = default;
    virtual void fieldPtr(const char* name, FieldPtr f) = 0;
    virtual void operation(const char* name, Operation op) = 0;

    void field(const char* n, bool& v) { fieldPtr(n, &v); }
    void field(const char* n, int32_t& v) { fieldPtr(n, &v); }
    void field(const char* n, float& v) { fieldPtr(n, &v); }
    void field(const char* n, std::string& v) { fieldPtr(n, &v); }
    void field(const char* n, Vec3& v) { fieldPtr(n, &v); }
    void field(const char* n, Color& v) { fieldPtr(n, &v); }
    void field(const char* n, Ref<GameObject>& v) { fieldPtr(n, &v); }
    void field(const char* n, Template& v) { fieldPtr(n, &v); }
    void field(const char* n, ForwardedFlag v) { fieldPtr(n, std::move(v)); }
    void field(const char* n, std::vector<int32_t>& v) { fieldPtr(n, &v); }
    void field(const char* n, std::vector<float>& v) { fieldPtr(n, &v); }
    void field(const char* n, std::vector<std::string>& v) { fieldPtr(n, &v); }
    template <class T>
    void field(const char* n, Ref<T>& v) {
        fieldPtr(n, ComponentRefField{[&v]() -> Component* { return v.get(); }});
    }
    template <class T>
    void field(const char* n, std::vector<Ref<T>>& v) {
        fieldPtr(n, RefListField{[&v] { return v.size(); }, [&v](size_t i) -> Object* { return v[i].get(); }, {}});
    }
    template <class T>
    void field(const char* n, std::vector<T>& v)
        requires std::is_same_v<T, Template>
    {
        fieldPtr(n, RefListField{[&v] { return v.size(); }, [](size_t) -> Object* { return nullptr; },
                                 [&v](size_t i) { return static_cast<bool>(v[i]); }});
    }

    // Distinct names, so a lambda taking an int is never mistaken for one taking a float.
    void op(const char* n, std::function<void()> f) { operation(n, std::move(f)); }
    void opInt(const char* n, std::function<void(int32_t)> f) { operation(n, std::move(f)); }
    void opFloat(const char* n, std::function<void(float)> f) { operation(n, std::move(f)); }
    void opString(const char* n, std::function<void(std::string)> f) { operation(n, std::move(f)); }
    void opStrings(const char* n, std::function<void(std::string, std::string)> f) { operation(n, std::move(f)); }
};

}  // namespace fh
