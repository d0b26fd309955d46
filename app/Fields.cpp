// [SECTION] members by name
// [SECTION] addresses
// [SECTION] reading
// [SECTION] writing
// [SECTION] operations
// [SECTION] plain access for the driver's own steps
#include "app/Fields.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/Formats.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Template.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace driver {

// [SECTION] members by name

namespace {

// A component's fields and operations, as its describe() lists them now.
class Members : public fh::Describe {
public:
    // Runs describe() once, which fills both lists through the two overrides below. Whatever
    // field() and op() hand out points into these lists, so it is valid only while this object
    // lives.
    explicit Members(fh::Component& c) { c.describe(*this); }
    void fieldPtr(const char* name, fh::FieldPtr f) override { fields_.emplace_back(name, std::move(f)); }
    void operation(const char* name, fh::Operation op) override { ops_.emplace_back(name, std::move(op)); }

    // The first entry of that name wins; nullptr tells the caller that describe() listed no such
    // field.
    const fh::FieldPtr* field(std::string_view name) const {
        for (auto& [n, f] : fields_)
            if (n == name) return &f;
        return nullptr;
    }
    const fh::Operation* op(std::string_view name) const {
        for (auto& [n, o] : ops_)
            if (n == name) return &o;
        return nullptr;
    }

private:
    std::vector<std::pair<std::string, fh::FieldPtr>> fields_;
    std::vector<std::pair<std::string, fh::Operation>> ops_;
};

// Merges several lambdas into one callable, so that std::visit picks the lambda by the type the
// variant holds. A variant type that no lambda accepts stops the build, so a new kind of field has
// to be handled in readMember.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
// Clang before 17 does not deduce aggregate templates on its own.
template <class... F>
Overload(F...) -> Overload<F...>;

// An object on its way out counts as gone just like a destroyed one, so reads answer "none" for
// both and lookups skip both.
bool gone(const fh::GameObject& o) { return o.destroyed() || fh::World::removing(o); }

// Stores a result (or a reason) and says whether the step succeeded.
bool put(std::string& out, std::string text) {
    // The result is true in every case, which lets a visitor chain it behind a check, as in
    // needPlain(...) && put(...).
    out = std::move(text);
    return true;
}
// The counterpart of put: false in every case, so a caller can store the reason and leave in one
// return statement.
bool fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

std::string shownOf(const fh::GameObject& o) { return o.activeInHierarchy() ? "shown" : "hidden"; }

std::string formatColor(fh::Color c) {
    using text::formatFloat;
    return formatFloat(c.r) + " " + formatFloat(c.g) + " " + formatFloat(c.b) + " " + formatFloat(c.a);
}

// A widget or object in the driver's format, or one of its sub-members.
bool formatComponent(fh::Component& c, const std::string& sub, std::string& value, std::string& error) {
    // Comes before the sub-members are looked at, so a widget that is gone reads "none" for .shown
    // and .color too, and the read still succeeds.
    if (gone(c.gameObject())) return put(value, "none");
    if (sub == "shown") return put(value, shownOf(c.gameObject()));
    if (sub == "color") {
        // The component's own colour comes first. Only when it is neither text nor image are the
        // other components of its object tried, text before image, so a button with both on its
        // object reports the text's colour.
        if (auto* t = dynamic_cast<fh::Text*>(&c)) return put(value, formatColor(t->color));
        if (auto* i = dynamic_cast<fh::Image*>(&c)) return put(value, formatColor(i->color));
        // A button or slider: the label or image on its object.
        if (auto* t = c.gameObject().getComponent<fh::Text>()) return put(value, formatColor(t->color));
        if (auto* i = c.gameObject().getComponent<fh::Image>()) return put(value, formatColor(i->color));
        error = std::string("a ") + c.className() + " has no colour";
        return false;
    }
    // The widget's kind decides what its value is: a text or entry box gives its text as a JSON
    // string, an image its fill amount, a slider its value, a button whether it can be pressed.
    // Any other component falls through to "shown" or "hidden".
    if (auto* t = dynamic_cast<fh::Text*>(&c)) value = text::jsonString(t->text);
    else if (auto* i = dynamic_cast<fh::Image*>(&c)) value = text::formatFloat(i->fillAmount());
    else if (auto* b = dynamic_cast<fh::Button*>(&c)) value = b->interactable ? "interactable" : "not interactable";
    else if (auto* s = dynamic_cast<fh::Slider*>(&c)) value = text::formatFloat(s->value());
    else if (auto* f = dynamic_cast<fh::InputField*>(&c)) value = text::jsonString(f->text);
    else value = shownOf(c.gameObject());
    return true;
}

// Takes whatever a reference points at. An unset reference is an answer, "none", and not an error;
// a component goes on to formatComponent, and a game object is handled here.
bool formatObject(fh::Object* o, const std::string& sub, std::string& value, std::string& error) {
    if (!o) return put(value, "none");
    if (auto* c = dynamic_cast<fh::Component*>(o)) return formatComponent(*c, sub, value, error);
    auto* g = dynamic_cast<fh::GameObject*>(o);
    if (!g || gone(*g)) return put(value, "none");
    if (sub == "color") {
        if (auto* t = g->getComponent<fh::Text>()) return put(value, formatColor(t->color));
        if (auto* i = g->getComponent<fh::Image>()) return put(value, formatColor(i->color));
        error = "object " + g->name + " has no colour";
        return false;
    }
    // An object has no value of its own, so the bare member and its .shown give the same answer.
    value = shownOf(*g);
    return true;
}

template <class V, class F>
bool formatList(const std::vector<V>& list, const Address& a, std::string& value, F element) {
    // Without an index the answer is the length, and an index past the end is "none" rather than
    // an error. For a list of three, no index gives 3, [2] the last element and [3] "none".
    if (!a.index) return put(value, std::to_string(list.size()));
    if (*a.index >= list.size()) return put(value, "none");
    value = element(list[*a.index]);
    return true;
}

}  // namespace

// [SECTION] addresses

bool parseAddress(std::string_view text, Address& out, std::string& error) {
    // Clears what an earlier parse left, since the optional parts below are set only when the text
    // has them. After a failure the address may be partly filled and must not be used.
    out = Address{};
    // The first dot ends the class, and the last dot of what follows starts the sub-member.
    // "SliderBar#1.Slider.color" gives class SliderBar, instance 1, member Slider and sub-member
    // color.
    size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0) {
        error = "expected Class.member, got '" + std::string(text) + "'";
        return false;
    }
    std::string_view cls = text.substr(0, dot);
    if (size_t hash = cls.find('#'); hash != std::string_view::npos) {
        size_t k = 0;
        if (!text::readNumber(cls.substr(hash + 1), k)) {
            error = "bad instance number in '" + std::string(text) + "'";
            return false;
        }
        out.instance = k;
        cls = cls.substr(0, hash);
    }
    out.className = std::string(cls);
    std::string_view rest = text.substr(dot + 1);
    // The sub-member is cut off before the index is looked for, so in "A.list[2].shown" the
    // bracket ends the remaining text, as the check below demands. A trailing dot leaves an empty
    // sub-member, which is refused.
    if (size_t sub = rest.rfind('.'); sub != std::string_view::npos) {
        out.sub = std::string(rest.substr(sub + 1));
        rest = rest.substr(0, sub);
        if (out.sub != "shown" && out.sub != "color") {
            error = "unknown sub-member ." + out.sub + " (only .shown and .color)";
            return false;
        }
    }
    if (size_t open = rest.find('['); open != std::string_view::npos) {
        size_t n = 0;
        // The bracket test has to come first: for "items[" the length would wrap below zero, but
        // the missing ']' ends the test before it is used. For "items[12]" the length is 9 - 5 - 2
        // = 2, the digits "12".
        if (rest.back() != ']' || !text::readNumber(rest.substr(open + 1, rest.size() - open - 2), n)) {
            error = "bad list index in '" + std::string(text) + "'";
            return false;
        }
        out.index = n;
        rest = rest.substr(0, open);
    }
    // Reached with nothing left by "A.", "A..shown" and "A.[0]", where the steps above have cut
    // everything away.
    if (rest.empty()) {
        error = "no member in '" + std::string(text) + "'";
        return false;
    }
    out.member = std::string(rest);
    return true;
}

// A null result has two meanings, told apart by the error text: with a reason, the address matches
// nothing; with an empty error, the class is one that keeps a live instance but has none at
// present.
fh::Component* resolve(const Address& a, std::string& error) {
    error.clear();
    std::vector<fh::Component*> all;
    // Components that are gone are dropped before counting, so instance numbers run without gaps
    // over the rest. If the first of three is being removed, #0 names the second.
    for (fh::Component* c : fh::Engine::current().world().componentsOfClass(a.className))
        if (!gone(c->gameObject())) all.push_back(c);
    if (a.instance) {
        if (*a.instance < all.size()) return all[*a.instance];
        error = "no " + a.className + "#" + std::to_string(*a.instance) + " in the scene";
        return nullptr;
    }
    bool hasLive = false;
    fh::Component* live = fh::liveInstance(a.className, &hasLive);
    // A class with a live instance never falls back to the first component in the scene: when the
    // live one is missing or gone the result is null, with the error left empty.
    if (hasLive) return live && !gone(live->gameObject()) ? live : nullptr;
    if (!all.empty()) return all.front();
    error = "unknown class " + a.className + " (nothing of it in the scene)";
    return nullptr;
}

// [SECTION] reading

bool readMember(fh::Component& c, const Address& a, std::string& value, std::string& error) {
    // The field found below points into m, so m has to stay in scope until the visit at the end is
    // done.
    Members m(c);
    const fh::FieldPtr* f = m.field(a.member);
    if (!f) {
        error = "unknown member " + a.className + "." + a.member;
        return false;
    }
    const bool plain = a.sub.empty();
    // Guards the kinds of field that have no sub-members. It stands to the left of && in the
    // visitors, so a refused read sets the error and leaves the value as it was.
    auto needPlain = [&](const char* kind) {
        if (plain) return true;
        error = std::string("." + a.sub + " needs a widget or object, ") + a.member + " is " + kind;
        return false;
    };
    // These four kinds are the ones that take an index. Any other is turned away here, before the
    // visit, so the visitors for single values need not look at the index.
    const bool list = std::holds_alternative<fh::RefListField>(*f) || std::holds_alternative<std::vector<int32_t>*>(*f) ||
                      std::holds_alternative<std::vector<float>*>(*f) ||
                      std::holds_alternative<std::vector<std::string>*>(*f);
    if (a.index && !list) {
        error = a.className + "." + a.member + " is not a list: it takes no [index]";
        return false;
    }
    return std::visit(
        Overload{
            [&](bool* v) { return needPlain("a bool") && put(value, *v ? "true" : "false"); },
            [&](const fh::ForwardedFlag& v) { return needPlain("a bool") && put(value, v.get() ? "true" : "false"); },
            [&](int32_t* v) { return needPlain("an integer") && put(value, std::to_string(*v)); },
            [&](float* v) { return needPlain("a float") && put(value, text::formatFloat(*v)); },
            [&](std::string* v) { return needPlain("a string") && put(value, text::jsonString(*v)); },
            [&](fh::Vec3* v) {
                return needPlain("a vector") &&
                       put(value, text::formatFloat(v->x) + " " + text::formatFloat(v->y) + " " +
                                      text::formatFloat(v->z));
            },
            [&](fh::Color* v) { return needPlain("a colour") && put(value, formatColor(*v)); },
            [&](fh::Ref<fh::GameObject>* v) { return formatObject(v->get(), a.sub, value, error); },
            [&](const fh::ComponentRefField& r) { return formatObject(r.get ? r.get() : nullptr, a.sub, value, error); },
            [&](const fh::RefListField& l) {
                const size_t n = l.size();
                // The list as a whole has no sub-member, but its elements may: "list.shown" is
                // refused while "list[0].shown" goes on to formatObject. The bounds check has to
                // precede the call to at().
                if (!a.index) return needPlain("a list") && put(value, std::to_string(n));
                if (*a.index >= n) return put(value, "none");
                return formatObject(l.at(*a.index), a.sub, value, error);
            },
            [&](std::vector<int32_t>* v) {
                // Numbers and strings have no sub-members, so here one is refused even with an
                // index.
                return needPlain("a list") && formatList(*v, a, value, [](int32_t x) { return std::to_string(x); });
            },
            [&](std::vector<float>* v) {
                return needPlain("a list") && formatList(*v, a, value, [](float x) { return text::formatFloat(x); });
            },
            [&](std::vector<std::string>* v) {
                return needPlain("a list") &&
                       formatList(*v, a, value, [](const std::string& x) { return text::jsonString(x); });
            },
            [&](fh::Template* t) {
                // An empty template reads "none" without quotes, which keeps it apart from a
                // template named "none", given as a JSON string.
                return needPlain("a template") && put(value, *t ? text::jsonString(t->name()) : "none");
            },
        },
        *f);
}

// [SECTION] writing

bool writeMember(fh::Component& c, const Address& a, std::string_view text, std::string& error) {
    Members m(c);
    const fh::FieldPtr* f = m.field(a.member);
    if (!f) {
        error = "unknown member " + a.className + "." + a.member;
        return false;
    }
    // Only whole fields can be written, so list elements and sub-members are refused before any
    // parsing. If both are given, the message names the index.
    if (!a.sub.empty() || a.index) {
        error = "set takes a plain field, not " + a.member + (a.index ? "[...]" : "." + a.sub);
        return false;
    }
    // Returns false in every case, so that a visitor can read "parse the number, or else report
    // it" in one expression.
    auto bad = [&](const char* kind) {
        error = "'" + std::string(text) + "' is not " + kind + " for " + a.className + "." + a.member;
        return false;
    };
    // Takes the assignment as a callable, so a plain bool and a forwarded flag with its own setter
    // share one parser. Exactly true, 1, false and 0 are accepted; "True" is an error, and the
    // setter is not called.
    auto flag = [&](const auto& assign) {
        if (text == "true" || text == "1") {
            assign(true);
            return true;
        }
        if (text == "false" || text == "0") {
            assign(false);
            return true;
        }
        return bad("a bool");
    };
    // Vectors and colours are filled through a pointer to their first component, as 3 and 4 floats
    // in a row, so x y z and r g b a must stay adjacent and in that order.
    return std::visit(
        Overload{
            [&](bool* v) { return flag([v](bool b) { *v = b; }); },
            [&](const fh::ForwardedFlag& v) { return flag(v.set); },
            [&](int32_t* v) { return text::readNumber(text, *v) || bad("an integer"); },
            [&](float* v) { return text::readNumber(text, *v) || bad("a number"); },
            [&](std::string* v) {
                // A leading quote selects JSON, so plain text that itself begins with a quote has
                // to be written as a JSON string. Empty text is valid and empties the field.
                if (!text.empty() && text.front() == '"') return text::parseJsonString(text, *v) || bad("a JSON string");
                *v = std::string(text);
                return true;
            },
            [&](fh::Vec3* v) { return text::readNumbers(text, &v->x, 3) || bad("a vector x y z"); },
            [&](fh::Color* v) { return text::readNumbers(text, &v->r, 4) || bad("a colour r g b a"); },
            [&](const auto&) {
                // Takes the kinds without a written form here: references, lists and templates.
                error = a.className + "." + a.member + " is not a bool, int, float, string, vector or colour field";
                return false;
            },
        },
        *f);
}

bool typeInto(fh::Component& c, const Address& a, std::string_view text, std::string& error) {
    Members m(c);
    const fh::FieldPtr* f = m.field(a.member);
    const auto* r = f ? std::get_if<fh::ComponentRefField>(f) : nullptr;
    // An unknown member, another kind of field, a reference without getter, an unset reference and
    // a widget of another type all end as a null box, and so share the one error below.
    auto* box = r && r->get ? dynamic_cast<fh::InputField*>(r->get()) : nullptr;
    if (!box) {
        error = a.className + "." + a.member + " is not a text entry box";
        return false;
    }
    box->setText(text);
    return true;
}

// [SECTION] operations

namespace {

// A string argument: plain text, or a JSON string when it starts with '"'.
bool stringArgument(std::string_view text, std::string& out) {
    if (!text.empty() && text.front() == '"') return text::parseJsonString(text, out);
    out = std::string(text);
    return true;
}

}  // namespace

// The operation's signature decides how the argument text is read. All arguments are parsed before
// the function runs, so a bad one has no effect on the game.
bool callOperation(fh::Component& c, const std::string& op, std::string_view args, std::string& error) {
    Members m(c);
    // Points into m, which therefore has to outlive the call made in the visit.
    const fh::Operation* o = m.op(op);
    if (!o) {
        error = std::string("unknown operation ") + c.className() + "." + op;
        return false;
    }
    const std::string name = std::string(c.className()) + "." + op;
    const bool none = args.empty();
    return std::visit(
        Overload{
            [&](const std::function<void()>& fn) {
                if (!none) return fail(error, name + " takes no argument");
                fn();
                return true;
            },
            [&](const std::function<void(int32_t)>& fn) {
                int32_t v = 0;
                if (none || !text::readNumber(args, v)) return fail(error, name + " needs an integer argument");
                fn(v);
                return true;
            },
            [&](const std::function<void(float)>& fn) {
                float v = 0;
                if (none || !text::readNumber(args, v)) return fail(error, name + " needs a number argument");
                fn(v);
                return true;
            },
            [&](const std::function<void(std::string)>& fn) {
                // Empty text counts as a missing argument, so an empty string has to be passed as
                // a pair of quotes, which stringArgument reads as JSON.
                if (none) return fail(error, name + " needs a string argument");
                std::string s;
                if (!stringArgument(args, s)) return fail(error, name + ": bad JSON string");
                fn(s);
                return true;
            },
            [&](const std::function<void(std::string, std::string)>& fn) {
                std::vector<std::string_view> words;
                if (!text::splitArguments(args, words) || words.size() != 2)
                    return fail(error, name + " needs two string arguments");
                std::string first, second;
                // Each word is read on its own, so one may be plain and the other JSON.
                if (!stringArgument(words[0], first) || !stringArgument(words[1], second))
                    return fail(error, name + ": bad JSON string");
                fn(first, second);
                return true;
            },
        },
        *o);
}

// [SECTION] plain access for the driver's own steps

fh::GameObject* objectField(fh::Component& c, std::string_view member) {
    // An unknown member, a field that is not a direct object reference, an unset reference and an
    // object that is gone all give null, so callers need a single check. Component references are
    // not followed to their object.
    Members m(c);
    const fh::FieldPtr* f = m.field(member);
    auto* r = f ? std::get_if<fh::Ref<fh::GameObject>*>(f) : nullptr;
    fh::GameObject* o = r ? (*r)->get() : nullptr;
    return o && !gone(*o) ? o : nullptr;
}

bool floatField(fh::Component& c, std::string_view member, float& out) {
    Members m(c);
    const fh::FieldPtr* f = m.field(member);
    // Only a float field matches; an integer one is not converted. On false, out keeps the value
    // the caller gave it.
    auto* v = f ? std::get_if<float*>(f) : nullptr;
    if (v) out = **v;
    return v != nullptr;
}

fh::Vec3 middleOf(fh::GameObject& o) {
    // The collider's centre is relative to its object, so it is carried into the world first: an
    // unturned, unscaled object at 10 0 0 with centre 0 1 0 has its middle at 10 1 0. Without a
    // collider the object's position serves.
    if (auto* c = o.getComponent<fh::Collider>()) return o.transform().transformPoint(c->center);
    return o.transform().position();
}

fh::GameObject* activeMuzzle() {
    // The order is the precedence when several are active. A weapon that is hidden or has no
    // usable attackPoint is passed over for the next one, and null means that none of them
    // qualifies.
    for (const char* weapon : {"weaponSystem", "practiseweapon", "weaponSystem1"}) {
        fh::Component* w = fh::liveInstance(weapon);
        if (w && w->gameObject().activeInHierarchy())
            if (fh::GameObject* muzzle = objectField(*w, "attackPoint")) return muzzle;
    }
    return nullptr;
}

}  // namespace driver
