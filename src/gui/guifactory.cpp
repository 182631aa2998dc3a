/*
 * Maps an element's type name to a new widget built from its XML node. The name is compared with
 * each name in the guiTypeName table in turn, and null is returned when none matches. The union
 * factory's create only forwards to this function. Union kinds are built and then filled by load
 * before the caller gets the raw pointer.
 */
#include "gui/guifactory.h"

#include <memory>

#include "gui/button.h"
#include "gui/buttonex.h"
#include "gui/configurableunion.h"
#include "gui/image.h"
#include "gui/list.h"
#include "gui/text.h"
#include "gui/tiledimage.h"
#include "gui/union.h"
#include "gui/commandhandler.h"
#include "gui/particleeffect.h"

#include "safeguards.h"

guiObject* createStandardWidget(std::int32_t id, const Engine::iXML* node, const std::string& typeName)
{
    using namespace guiTypeName;
    if (node == nullptr || typeName.empty())
        return nullptr;
    if (typeName == kImage)
        return new guiImage(id, *node);
    if (typeName == kImageBackground)
        return new guiImageBackground(id, *node);
    if (typeName == kTiledImage)
        return new guiTiledImage(id, *node);
    // Unlike the other kinds, the button constructor takes the node by pointer.
    if (typeName == kButton)
        return new guiButton(id, node);
    if (typeName == kButtonEx)
        return new guiButtonEx(id, *node);
    if (typeName == kText)
        return new guiText(id, *node);
    // Both union kinds are held by a unique_ptr while load fills them, so the widget is deleted if
    // load throws, and ownership passes to the caller only at release.
    if (typeName == kUnion) {
        auto made = std::make_unique<guiUnion>(id);
        made->load(node);
        return made.release();
    }
    if (typeName == kConfigurableUnion) {
        auto made = std::make_unique<cConfigurableGuiUnion>(id, nullptr, nullptr);
        made->load(node);
        return made.release();
    }
    if (typeName == kList)
        return new guiList(id, *node);
    if (typeName == kTextUrgent)
        return new guiTextUrgent(id, *node);
    if (typeName == kParticleEffect) {
        // The effect is built with both origin coordinates at zero.
        const float origin[2] = {0.0f, 0.0f};
        return new cParticleEffect(id, *node, origin, false);
    }
    return nullptr;
}

guiObject* cGuiFactoryForUnion::create(std::int32_t id, const Engine::iXML* node, const std::string& typeName)
{
    return createStandardWidget(id, node, typeName);
}
