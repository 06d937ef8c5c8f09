#pragma once
// CoinsIndicator: the coins counter of the level screen. When it starts it takes the profile's coins and
// shows them in the current language's "N0" form (again at every change of the language). It does not
// follow the profile afterwards: it changes only through SetCoins, which the win panel's coin show calls
// chunk by chunk, so after a win it counts up from the total it read at its start. It must therefore be
// active during play, before the level credits the coins.

#include <cstdint>

#include "platform/engine/Engine.h"

namespace engine::ui {
class Text;
}

namespace brittle {

class CoinsIndicator : public engine::Behaviour<CoinsIndicator> {
public:
    engine::Ref<engine::ui::Text> label;

    int32_t coins() const { return mCoins; }
    // A different value is stored and shown; the same value does nothing.
    void SetCoins(int32_t value);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Render();

    int32_t mCoins = 0;
    engine::EventToken mLanguageToken = 0;
};

}  // namespace brittle
