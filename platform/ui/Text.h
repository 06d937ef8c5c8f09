#pragma once
// A text label: the text an interface element shows. The interface layer draws it (font, size, colour,
// alignment, wrapping); the label itself only holds what to show, so game code and tests can set and read
// texts without any renderer.

#include "platform/core/Component.h"

#include <string>
#include <string_view>

namespace engine {

class Text : public Behaviour<Text> {
public:
    // UTF-8.
    const std::string& text() const { return mText; }
    void SetText(std::string_view value) {
        if (mText == value) return;
        mText.assign(value);
        ++mRevision;
    }
    // Grows by one at every change of the text, so a renderer can tell when to lay it out again.
    uint64_t revision() const { return mRevision; }

private:
    std::string mText;
    uint64_t mRevision = 0;
};

}  // namespace engine
