#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/button.h"

/**
 * A button whose state images carry extra layers: every "out", "pressed" and
 * "disabled" element of a group may hold child sprites, drawn in order over
 * the main image of that state, relative to its anchored position. States
 * the button has no group for are ignored.
 */
class guiButtonEx : public guiButton {
public:
    /** The layers of one state group; the group owns them. */
    struct cLayerGroup {
        std::vector<std::shared_ptr<gfxSprite>> out;
        std::vector<std::shared_ptr<gfxSprite>> pressed;
        std::vector<std::shared_ptr<gfxSprite>> disabled;
    };

    guiButtonEx(std::int32_t id, const Engine::iXML& node);
    /** The parent's child of that name, read as a plain button and then again as an extended one. */
    guiButtonEx(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~guiButtonEx() override;

    void render() override;
    void reset() override;
    void reload() override;
    /** Nothing at all (not even the state changes) for a state without a group. */
    void setState(std::int32_t state) override;
    /** The main image, then the layers that go with it. */
    void updateImage() override;
    void load(const Engine::iXML& node) override;
    void loadStates(const Engine::iXML& node) override;

    const std::vector<gfxSprite*>& getLayers() const { return m_layers; }

protected:
    std::vector<gfxSprite*> m_layers;
    std::map<std::uint32_t, cLayerGroup> m_layerGroups;

private:
    /** One sprite per child of the node's element of that name, or of the fallback's children shifted by the pressed offset. */
    std::vector<std::shared_ptr<gfxSprite>> loadLayers(const Engine::iXML& node, const char* name, const char* fallback) const;
};

/**
 * A check box: an extended button that toggles between its groups 0
 * (unchecked) and 1 (checked) on every click, after the click's listeners
 * have run. A box without group 1 never changes.
 */
class guiCheckBox : public guiButtonEx {
public:
    guiCheckBox(std::int32_t id, const Engine::iXML& node);
    guiCheckBox(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~guiCheckBox() override;

    bool onMouseButton(bool down) override;
    /** The state is not 0. */
    virtual bool isChecked() const { return m_state != 0; }
};
