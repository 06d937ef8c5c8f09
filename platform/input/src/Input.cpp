/*
 * Answers input queries from one snapshot per frame, the state that the current InputManager
 * rebuilds at the start of each frame. Button and key queries go through a range check before they
 * index the flags, so odd arguments give false. Queries by name first turn the name into a Key
 * through a table indexed by the key's number, then take the same path. With no current manager, a
 * default state that never changes is read instead.
 */
#include "platform/input/Input.h"

#include <array>
#include <set>
#include <string>

#include "platform/core/Log.h"
#include "platform/input/InputManager.h"

namespace engine {
namespace {

// clang-format off
constexpr std::array<const char*, kKeyCount> kKeyNames = {
    "", "Escape", "Space", "Return", "Tab", "Backspace", "Delete",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// clang-format on

static_assert(std::string_view(kKeyNames[kKeyCount - 1]) == "F12", "one name per key, in the order of Key");

// Folds only ASCII letters, so the result does not depend on the locale: "leftshift" matches
// "LeftShift", and other bytes must be equal.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

const InputState& State() {
    static const InputState kNothing;
    InputManager* manager = InputManager::Current();
    return manager ? manager->state() : kNothing;
}

// The range is checked before the cast, since -1 as a size_t would index far outside the flags.
template <class Flags>
bool Button(const Flags& flags, int button) {
    return button >= 0 && button < kMouseButtonCount && flags[size_t(button)];
}

template <class Flags>
bool KeyFlag(const Flags& flags, Key key) {
    return key != Key::None && int(key) < kKeyCount && flags[size_t(key)];
}

// Warns once per spelling, as queries tend to run each frame; "foo" and "FOO" count as two. The
// None it returns makes the key query answer false.
Key NamedKey(std::string_view name) {
    if (std::optional<Key> key = KeyFromName(name)) return *key;
    static std::set<std::string, std::less<>> warned;
    if (warned.insert(std::string(name)).second) Log::Warning("Input: there is no key named \"{}\"", name);
    return Key::None;
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    if (SameName(name, "Back")) return Key::Escape;
    if (SameName(name, "Enter")) return Key::Return;
    // Starts at 1 because entry 0 is the empty name of Key::None; from 0, an empty name would
    // count as a key.
    for (int k = 1; k < kKeyCount; ++k)
        if (SameName(name, kKeyNames[size_t(k)])) return Key(k);
    return std::nullopt;
}

const char* KeyName(Key key) {
    return int(key) < kKeyCount ? kKeyNames[size_t(key)] : "";
}

int Input::touchCount() {
    return int(State().touches.size());
}

// The index is a place in this frame's list, not a fingerId, and the same finger can move to
// another index when an earlier touch ends.
Touch Input::GetTouch(int index) {
    const auto& touches = State().touches;
    if (index < 0 || index >= int(touches.size())) return Touch{};
    return touches[size_t(index)];
}

const std::vector<Touch>& Input::touches() {
    return State().touches;
}

Vector3 Input::mousePosition() {
    return Vector3(State().mousePosition, 0.0f);
}

Vector2 Input::mouseScrollDelta() {
    return State().scroll;
}

bool Input::GetMouseButtonDown(int button) {
    return Button(State().buttonDown, button);
}
bool Input::GetMouseButton(int button) {
    return Button(State().buttonHeld, button);
}
bool Input::GetMouseButtonUp(int button) {
    return Button(State().buttonUp, button);
}

bool Input::GetKeyDown(Key key) {
    return KeyFlag(State().keyDown, key);
}
bool Input::GetKey(Key key) {
    return KeyFlag(State().keyHeld, key);
}
bool Input::GetKeyUp(Key key) {
    return KeyFlag(State().keyUp, key);
}
bool Input::GetKeyDown(std::string_view name) {
    return GetKeyDown(NamedKey(name));
}
bool Input::GetKey(std::string_view name) {
    return GetKey(NamedKey(name));
}
bool Input::GetKeyUp(std::string_view name) {
    return GetKeyUp(NamedKey(name));
}

// Mouse buttons count too, and so does a touch that presses button 0.
bool Input::anyKeyDown() {
    const InputState& s = State();
    for (bool b : s.keyDown)
        if (b) return true;
    for (bool b : s.buttonDown)
        if (b) return true;
    return false;
}

}  // namespace engine
