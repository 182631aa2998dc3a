#pragma once

#include <functional>

#include "timer.h"
#include "ui/scavenger.h"
#include "ui/view.h"

namespace uitest {

// A clock whose step the test sets.
class cFakeTime final : public Engine::iTime {
public:
    float step = 0.1f;

    void update() override {}
    void resetFrameTime() override {}
    float getDeltaTime() const override { return step; }
    float getRealDeltaTime() const override { return step; }
    float getSpeed() const override { return 1.0f; }
    void setSpeed(float) override {}
    float getMinFps() const override { return 15.0f; }
    void setMinFps(float) override {}
    float getScaledDeltaTime() const override { return step; }
    float getFps() const override { return 0.0f; }
    float getTime() const override { return 0.0f; }
    bool takeRenderFlag() override { return true; }
    bool setRenderFlag(bool) override { return true; }
};

inline int g_deleted = 0;

// A view that counts its per-frame calls and its deletion.
class cProbeView : public Engine::cView {
public:
    using Engine::cView::cView;
    ~cProbeView() override { ++g_deleted; }

    void update() override
    {
        ++updates;
        if (onUpdate)
            onUpdate();
    }
    void updateAbsolute() override { ++absoluteUpdates; }

    int updates = 0;
    int absoluteUpdates = 0;
    std::function<void()> onUpdate;
};

// Frees what a test left behind, so that nothing leaks between tests.
inline void freeAll(std::initializer_list<Engine::cView*> roots)
{
    for (Engine::cView* root : roots)
        Engine::cScavenger::discard(root);
    Engine::cScavenger::free();
}

} // namespace uitest
