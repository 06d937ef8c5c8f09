#pragma once
// Keeps the text label of its object showing one key of the string table in the current language, and
// shows it again at every change of the language.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/Text.h"

namespace brittle {

class LocalizedText : public engine::Behaviour<LocalizedText> {
public:
    LocalizedText() = default;
    // A copy shows the same key but holds no subscription of its own until its Start.
    LocalizedText(const LocalizedText& other)
        : Behaviour(other), key(other.key), textField(other.textField) {}

    std::string key;                          // set by the layout
    engine::Ref<engine::ui::Text> textField;  // the label on the same object; taken at Start

    // The label's text becomes the key's string in the current language; nothing happens for an empty key.
    void Show();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::EventToken mLanguageToken = 0;
};

}  // namespace brittle
