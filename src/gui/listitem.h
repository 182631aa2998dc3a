#pragma once

#include <cstdint>
#include <memory>

#include "gui/object.h"
#include "vector2.h"

/**
 * Any widget as a list item with a fixed hit rectangle: the item's size from
 * its offset plus position. It has the content's id, passes drawing, update,
 * show and hide, reset, hover, hold, colour, offset and position on to it,
 * and reports every pointer change over it as a click.
 */
class guiListItem final : public guiObject {
public:
    /** Takes ownership of the content, which must not be null. */
    guiListItem(std::unique_ptr<guiObject> content, const Engine::cVector2& size);
    ~guiListItem() override;

    void render() override { m_content->render(); }
    std::int32_t update(float dt) override { return m_content->update(dt); }
    void onShow() override { m_content->onShow(); }
    void onHide() override { m_content->onHide(); }
    void reset() override { m_content->reset(); }
    bool isAnimationDone() override { return m_content->isAnimationDone(); }
    /** The rectangle of the size from trunc(offset + position) (right and bottom edges outside). */
    bool hitTest(const Engine::cVector2& point) override;
    /** Always a click. */
    bool onMouseButton(bool down) override;
    void setHover(bool hover) override { m_content->setHover(hover); }
    void onMouseHold(const Engine::cVector2& point) override { m_content->onMouseHold(point); }
    void setColor(std::uint32_t color) override;
    void setOffset(float x, float y) override;
    const Engine::cVector2& getPosition() const override { return m_position; }
    void setPosition(float x, float y) override;
    void reload() override { m_content->reload(); }

    guiObject& getContent() const { return *m_content; }
    const Engine::cVector2& getSize() const { return m_size; }

private:
    std::unique_ptr<guiObject> m_content;
    Engine::cVector2 m_size;
    Engine::cVector2 m_position;
};
