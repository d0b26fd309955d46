// Reading, writing and calling the members of a live component by name, in the
// driver's value formats (app/Formats.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Describe.h"

namespace fh {
class Component;
class GameObject;
}

namespace driver {

// `Class.member`, `Class#K.member`, with an optional `[N]` and `.shown` / `.color`.
struct Address {
    std::string className;
    std::optional<size_t> instance;  // K of Class#K
    std::string member;
    std::optional<size_t> index;  // N of member[N]
    std::string sub;              // "", "shown" or "color"
};

// Parses an address; false with a reason when it is malformed.
bool parseAddress(std::string_view text, Address& out, std::string& error);

// The instance an address names. Returns nullptr with `error` empty when the
// class has a single-live-instance field that reads empty (the value is none),
// and nullptr with `error` set when there is nothing of that class at all.
fh::Component* resolve(const Address& a, std::string& error);

// The member's value in the driver's format; false with `error` when the
// member does not exist.
bool readMember(fh::Component& c, const Address& a, std::string& value, std::string& error);
// Sets a bool, int, float, string, vector or colour field from text.
bool writeMember(fh::Component& c, const Address& a, std::string_view text, std::string& error);
// Calls an operation with its arguments as text: none; one integer, number or
// string (the whole text); or two strings (two words, each plain or a JSON string).
bool callOperation(fh::Component& c, const std::string& op, std::string_view args, std::string& error);
// The component's text-entry field `member` (for `type`).
bool typeInto(fh::Component& c, const Address& a, std::string_view text, std::string& error);

// A scene-object field of a component (nullptr when absent or empty), and a
// float field (false when absent).
fh::GameObject* objectField(fh::Component& c, std::string_view member);
bool floatField(fh::Component& c, std::string_view member, float& out);
// The middle of an object's collider, or its position: what `aim` steers to.
fh::Vec3 middleOf(fh::GameObject& o);
// The muzzle of the weapon in use: the shown one of the duel weapon, the
// practice weapon and the second weapon variant (nullptr when none is shown).
// Shots fly along its forward axis.
fh::GameObject* activeMuzzle();

}  // namespace driver
