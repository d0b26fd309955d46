// [SECTION] members by name
// [SECTION] addresses
// [SECTION] reading
// [SECTION] writing
// [SECTION] operations
// [SECTION] plain access for the driver's own steps
// [SECTION] value formats
#include "app/Fields.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cctype>
#include <cstdio>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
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
    explicit Members(fh::Component& c) { c.describe(*this); }
    void fieldPtr(const char* name, fh::FieldPtr f) override { fields_.emplace_back(name, std::move(f)); }
    void operation(const char* name, fh::Operation op) override { ops_.emplace_back(name, std::move(op)); }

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

template <class... F>
struct Overload : F... {
    using F::operator()...;
};
// Clang before 17 does not deduce aggregate templates on its own.
template <class... F>
Overload(F...) -> Overload<F...>;

bool gone(const fh::GameObject& o) { return o.destroyed() || fh::World::removing(o); }

// Stores a result (or a reason) and says whether the step succeeded.
bool put(std::string& out, std::string text) {
    out = std::move(text);
    return true;
}
bool fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

// A whole or float number filling the text; out is left alone otherwise.
// Floats must be finite: "nan" and "inf" set nothing a scene could use.
template <class T>
bool parseNumber(std::string_view s, T& out) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    T value{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return false;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

bool parseFloats(std::string_view s, float* out, int n) {
    for (int i = 0; i < n; ++i) {
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        size_t end = s.find(' ');
        if (!parseNumber(s.substr(0, end), out[i])) return false;
        s = end == std::string_view::npos ? std::string_view{} : s.substr(end);
    }
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s.empty();
}

std::string shownOf(const fh::GameObject& o) { return o.activeInHierarchy() ? "shown" : "hidden"; }

std::string formatColor(fh::Color c) {
    return formatFloat(c.r) + " " + formatFloat(c.g) + " " + formatFloat(c.b) + " " + formatFloat(c.a);
}

// A widget or object in the driver's format, or one of its sub-members.
bool formatComponent(fh::Component& c, const std::string& sub, std::string& value, std::string& error) {
    if (gone(c.gameObject())) return put(value, "none");
    if (sub == "shown") return put(value, shownOf(c.gameObject()));
    if (sub == "color") {
        if (auto* t = dynamic_cast<fh::Text*>(&c)) return put(value, formatColor(t->color));
        if (auto* i = dynamic_cast<fh::Image*>(&c)) return put(value, formatColor(i->color));
        // A button or slider: the label or image on its object.
        if (auto* t = c.gameObject().getComponent<fh::Text>()) return put(value, formatColor(t->color));
        if (auto* i = c.gameObject().getComponent<fh::Image>()) return put(value, formatColor(i->color));
        error = std::string("a ") + c.className() + " has no colour";
        return false;
    }
    if (auto* t = dynamic_cast<fh::Text*>(&c)) value = jsonString(t->text);
    else if (auto* i = dynamic_cast<fh::Image*>(&c)) value = formatFloat(i->fillAmount());
    else if (auto* b = dynamic_cast<fh::Button*>(&c)) value = b->interactable ? "interactable" : "not interactable";
    else if (auto* s = dynamic_cast<fh::Slider*>(&c)) value = formatFloat(s->value());
    else if (auto* f = dynamic_cast<fh::InputField*>(&c)) value = jsonString(f->text);
    else value = shownOf(c.gameObject());
    return true;
}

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
    value = shownOf(*g);
    return true;
}

template <class V, class F>
bool formatList(const std::vector<V>& list, const Address& a, std::string& value, F element) {
    if (!a.index) return put(value, std::to_string(list.size()));
    if (*a.index >= list.size()) return put(value, "none");
    value = element(list[*a.index]);
    return true;
}

}  // namespace

// [SECTION] addresses

bool parseAddress(std::string_view text, Address& out, std::string& error) {
    out = Address{};
    size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0) {
        error = "expected Class.member, got '" + std::string(text) + "'";
        return false;
    }
    std::string_view cls = text.substr(0, dot);
    if (size_t hash = cls.find('#'); hash != std::string_view::npos) {
        size_t k = 0;
        if (!parseNumber(cls.substr(hash + 1), k)) {
            error = "bad instance number in '" + std::string(text) + "'";
            return false;
        }
        out.instance = k;
        cls = cls.substr(0, hash);
    }
    out.className = std::string(cls);
    std::string_view rest = text.substr(dot + 1);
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
        if (rest.back() != ']' || !parseNumber(rest.substr(open + 1, rest.size() - open - 2), n)) {
            error = "bad list index in '" + std::string(text) + "'";
            return false;
        }
        out.index = n;
        rest = rest.substr(0, open);
    }
    if (rest.empty()) {
        error = "no member in '" + std::string(text) + "'";
        return false;
    }
    out.member = std::string(rest);
    return true;
}

fh::Component* resolve(const Address& a, std::string& error) {
    error.clear();
    std::vector<fh::Component*> all;
    for (fh::Component* c : fh::Engine::current().world().componentsOfClass(a.className))
        if (!gone(c->gameObject())) all.push_back(c);
    if (a.instance) {
        if (*a.instance < all.size()) return all[*a.instance];
        error = "no " + a.className + "#" + std::to_string(*a.instance) + " in the scene";
        return nullptr;
    }
    bool hasLive = false;
    fh::Component* live = fh::liveInstance(a.className, &hasLive);
    if (hasLive) return live && !gone(live->gameObject()) ? live : nullptr;
    if (!all.empty()) return all.front();
    error = "unknown class " + a.className + " (nothing of it in the scene)";
    return nullptr;
}

// [SECTION] reading

bool readMember(fh::Component& c, const Address& a, std::string& value, std::string& error) {
    Members m(c);
    const fh::FieldPtr* f = m.field(a.member);
    if (!f) {
        error = "unknown member " + a.className + "." + a.member;
        return false;
    }
    const bool plain = a.sub.empty();
    auto needPlain = [&](const char* kind) {
        if (plain) return true;
        error = std::string("." + a.sub + " needs a widget or object, ") + a.member + " is " + kind;
        return false;
    };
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
            [&](int32_t* v) { return needPlain("an integer") && put(value, std::to_string(*v)); },
            [&](float* v) { return needPlain("a float") && put(value, formatFloat(*v)); },
            [&](std::string* v) { return needPlain("a string") && put(value, jsonString(*v)); },
            [&](fh::Vec3* v) {
                return needPlain("a vector") &&
                       put(value, formatFloat(v->x) + " " + formatFloat(v->y) + " " + formatFloat(v->z));
            },
            [&](fh::Color* v) { return needPlain("a colour") && put(value, formatColor(*v)); },
            [&](fh::Ref<fh::GameObject>* v) { return formatObject(v->get(), a.sub, value, error); },
            [&](const fh::ComponentRefField& r) { return formatObject(r.get ? r.get() : nullptr, a.sub, value, error); },
            [&](const fh::RefListField& l) {
                const size_t n = l.size();
                if (!a.index) return needPlain("a list") && put(value, std::to_string(n));
                if (*a.index >= n) return put(value, "none");
                return formatObject(l.at(*a.index), a.sub, value, error);
            },
            [&](std::vector<int32_t>* v) {
                return needPlain("a list") && formatList(*v, a, value, [](int32_t x) { return std::to_string(x); });
            },
            [&](std::vector<float>* v) {
                return needPlain("a list") && formatList(*v, a, value, [](float x) { return formatFloat(x); });
            },
            [&](std::vector<std::string>* v) {
                return needPlain("a list") &&
                       formatList(*v, a, value, [](const std::string& x) { return jsonString(x); });
            },
            [&](fh::Template* t) { return needPlain("a template") && put(value, *t ? jsonString(t->name()) : "none"); },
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
    if (!a.sub.empty() || a.index) {
        error = "set takes a plain field, not " + a.member + (a.index ? "[...]" : "." + a.sub);
        return false;
    }
    auto bad = [&](const char* kind) {
        error = "'" + std::string(text) + "' is not " + kind + " for " + a.className + "." + a.member;
        return false;
    };
    return std::visit(
        Overload{
            [&](bool* v) {
                if (text == "true" || text == "1") {
                    *v = true;
                    return true;
                }
                if (text == "false" || text == "0") {
                    *v = false;
                    return true;
                }
                return bad("a bool");
            },
            [&](int32_t* v) { return parseNumber(text, *v) || bad("an integer"); },
            [&](float* v) { return parseNumber(text, *v) || bad("a number"); },
            [&](std::string* v) {
                if (!text.empty() && text.front() == '"') return parseJsonString(text, *v) || bad("a JSON string");
                *v = std::string(text);
                return true;
            },
            [&](fh::Vec3* v) { return parseFloats(text, &v->x, 3) || bad("a vector x y z"); },
            [&](fh::Color* v) { return parseFloats(text, &v->r, 4) || bad("a colour r g b a"); },
            [&](const auto&) {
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
    auto* box = r && r->get ? dynamic_cast<fh::InputField*>(r->get()) : nullptr;
    if (!box) {
        error = a.className + "." + a.member + " is not a text entry box";
        return false;
    }
    box->setText(text);
    return true;
}

// [SECTION] operations

bool callOperation(fh::Component& c, const std::string& op, const std::optional<std::string>& arg, std::string& error) {
    Members m(c);
    const fh::Operation* o = m.op(op);
    if (!o) {
        error = std::string("unknown operation ") + c.className() + "." + op;
        return false;
    }
    const std::string name = std::string(c.className()) + "." + op;
    return std::visit(
        Overload{
            [&](const std::function<void()>& fn) {
                if (arg) return fail(error, name + " takes no argument");
                fn();
                return true;
            },
            [&](const std::function<void(int32_t)>& fn) {
                int32_t v = 0;
                if (!arg || !parseNumber(*arg, v)) return fail(error, name + " needs an integer argument");
                fn(v);
                return true;
            },
            [&](const std::function<void(float)>& fn) {
                float v = 0;
                if (!arg || !parseNumber(*arg, v)) return fail(error, name + " needs a number argument");
                fn(v);
                return true;
            },
            [&](const std::function<void(std::string)>& fn) {
                if (!arg) return fail(error, name + " needs a string argument");
                std::string s = *arg;
                if (!s.empty() && s.front() == '"' && !parseJsonString(*arg, s))
                    return fail(error, name + ": bad JSON string");
                fn(s);
                return true;
            },
        },
        *o);
}

// [SECTION] plain access for the driver's own steps

fh::GameObject* objectField(fh::Component& c, std::string_view member) {
    Members m(c);
    const fh::FieldPtr* f = m.field(member);
    auto* r = f ? std::get_if<fh::Ref<fh::GameObject>*>(f) : nullptr;
    fh::GameObject* o = r ? (*r)->get() : nullptr;
    return o && !gone(*o) ? o : nullptr;
}

bool floatField(fh::Component& c, std::string_view member, float& out) {
    Members m(c);
    const fh::FieldPtr* f = m.field(member);
    auto* v = f ? std::get_if<float*>(f) : nullptr;
    if (v) out = **v;
    return v != nullptr;
}

// [SECTION] value formats

std::string formatFloat(float v) {
    if (v == 0) return "0";  // also -0
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::string("nan");
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `s`, 0 if none.
size_t utf8Length(std::string_view s) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const auto tail = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return tail(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!tail(1) || !tail(2)) return 0;
        if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
        if (c == 0xED && b(1) >= 0xA0) return 0;  // a surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!tail(1) || !tail(2) || !tail(3)) return 0;
        if (c == 0xF0 && b(1) < 0x90) return 0;   // overlong
        if (c == 0xF4 && b(1) >= 0x90) return 0;  // past U+10FFFF
        return 4;
    }
    return 0;
}

void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// Four hex digits at `at`.
bool hex4(std::string_view s, size_t at, uint32_t& code) {
    if (at + 4 > s.size()) return false;
    for (size_t i = at; i < at + 4; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    auto [p, ec] = std::from_chars(s.data() + at, s.data() + at + 4, code, 16);
    return ec == std::errc() && p == s.data() + at + 4;
}

}  // namespace

// Text in UTF-8 passes as it is; bytes that are not UTF-8 print as U+FFFD, so
// every line stays valid JSON.
std::string jsonString(std::string_view s) {
    std::string out = "\"";
    for (size_t i = 0; i < s.size();) {
        const unsigned char ch = static_cast<unsigned char>(s[i]);
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (ch < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                    out += buf;
                } else if (ch >= 0x80) {
                    const size_t n = utf8Length(s.substr(i));
                    if (n == 0) {
                        out += "\\ufffd";
                        ++i;
                        continue;
                    }
                    out.append(s.substr(i, n));
                    i += n;
                    continue;
                } else {
                    out += char(ch);
                }
        }
        ++i;
    }
    return out + "\"";
}

bool parseJsonString(std::string_view text, std::string& out) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
    const std::string_view body = text.substr(1, text.size() - 2);
    std::string result;
    for (size_t i = 0; i < body.size();) {
        const char ch = body[i];
        if (ch == '"') return false;
        if (ch != '\\') {
            // Raw bytes must be UTF-8, as in any JSON text.
            const size_t n = utf8Length(body.substr(i));
            if (n == 0) return false;
            result.append(body.substr(i, n));
            i += n;
            continue;
        }
        if (++i >= body.size()) return false;
        switch (body[i]) {
            case '"': result += '"'; break;
            case '\\': result += '\\'; break;
            case '/': result += '/'; break;
            case 'n': result += '\n'; break;
            case 'r': result += '\r'; break;
            case 't': result += '\t'; break;
            case 'b': result += '\b'; break;
            case 'f': result += '\f'; break;
            case 'u': {
                uint32_t code = 0;
                if (!hex4(body, i + 1, code)) return false;
                i += 4;
                if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a low half alone
                if (code >= 0xD800 && code <= 0xDBFF) {
                    // A high half needs its low half: \uD83D\uDE00 is one character.
                    uint32_t low = 0;
                    if (i + 2 >= body.size() || body[i + 1] != '\\' || body[i + 2] != 'u' || !hex4(body, i + 3, low) ||
                        low < 0xDC00 || low > 0xDFFF)
                        return false;
                    i += 6;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(result, code);
                break;
            }
            default: return false;
        }
        ++i;
    }
    out = std::move(result);
    return true;
}

}  // namespace driver
