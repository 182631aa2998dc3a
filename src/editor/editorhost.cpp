/*
 * Starts the level editor on demand. The host exists only when the settings enable it, and it
 * watches the toggle key every frame. It builds the editor on first use and afterwards passes
 * update and draw through to it while it is active.
 */
#include "editor/editorhost.h"

#include "editor/editor.h"
#include "game/game.h"
#include "input.h"
#include "settings.h"
#include "trace.h"

#include "safeguards.h"

std::unique_ptr<cEditorHost> cEditorHost::createWhenEnabled()
{
    Engine::iSettings* settings = Engine::iSettings::s_instance;
    bool enabled = false;
    // A missing setting, a failed read and a false value all give no host.
    if (settings == nullptr || !settings->getBool(kSettingsSection, kSettingsKey, enabled) || !enabled)
        return nullptr;
    return std::make_unique<cEditorHost>();
}

cEditorHost::cEditorHost() = default;

cEditorHost::~cEditorHost() = default;

bool cEditorHost::isEditing() const { return m_editor != nullptr && m_editor->isActive(); }

void cEditorHost::toggle()
{
    if (m_editor == nullptr) {
        // The editor reads the mission's camera when it is built.
        if (g_game == nullptr || g_game->m_panZoom == nullptr)
            return;
        m_editor = std::make_unique<cEditor>();
        Engine::trace("Level editor opened.");
    }
    m_editor->setActive(!m_editor->isActive());
}

bool cEditorHost::update(float dt)
{
    Engine::iInput* input = Engine::iInput::s_instance;
    const bool down = input != nullptr && input->isKeyDown(kToggleKey);
    // Acting only on the key's change from up to down toggles once per press, however long the key
    // is held.
    if (down && !m_keyDown)
        toggle();
    m_keyDown = down;
    if (!isEditing())
        return false;
    m_editor->update(dt);
    return true;
}

void cEditorHost::draw()
{
    if (isEditing())
        m_editor->draw();
}
