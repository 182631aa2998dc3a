/*
 * Default widget behaviour: update only reports the id, hit testing and button changes report
 * nothing, action listener calls are ignored and getData answers 0.
 */
#include "gui/object.h"

std::int32_t guiObject::update(float dt)
{
    (void)dt;
    return m_id;
}

bool guiObject::hitTest(const Engine::cVector2& point)
{
    (void)point;
    // With false here, guiManager::update never captures, hovers or clicks a widget that does not
    // override hitTest.
    return false;
}

bool guiObject::onMouseButton(bool down)
{
    (void)down;
    return false;
}

void guiObject::addActionListener(const std::string& type, guiActionCallback callback, std::intptr_t data)
{
    (void)type;
    (void)callback;
    (void)data;
}

void guiObject::removeActionListener(const std::string& type, guiActionCallback callback)
{
    (void)type;
    (void)callback;
}

std::intptr_t guiObject::getData(const std::string& type, guiActionCallback callback) const
{
    (void)type;
    (void)callback;
    return 0;
}
