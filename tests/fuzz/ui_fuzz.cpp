// Views, controls and their states from outside XML. The input holds a
// screen description whose elements become a tree of controls, then, after a
// line "#--", the frame list "anim.xml" that an AnimXML attribute may name.
// Loading, copying and animating the controls never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/xml/memfiles.h"
#include "parts.h"
#include "resource/animation.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "ui/control.h"
#include "ui/fakes.h"
#include "ui/scavenger.h"
#include "xmldocument.h"

namespace {

constexpr int kMaxDepth = 16;

void build(const Engine::iXML& node, Engine::cView* parent, int depth, std::vector<Engine::cControl*>& made)
{
    Engine::XmlChildren::const_iterator child;
    node.getNamedBegin(child);
    for (size_t i = 0, n = node.getNamedCount(); i < n; ++i, ++child) {
        auto* control = new Engine::cControl(parent);
        control->load(child->second);
        made.push_back(control);
        if (depth < kMaxDepth)
            build(*child->second, control, depth + 1, made);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto parts = fuzzparts::split(data, size, 2);
    test::cMemFileManager files;
    files.add("anim.xml", parts[1]);
    uitest::cFakeTime time;
    Engine::cResourceManager resources;
    resources.registerKind(Engine::kResourceAnimation, std::make_unique<Engine::tResourceKind<Engine::cAnimation>>());

    const Engine::cXML screen(parts[0].data(), parts[0].size());
    auto* root = new Engine::cView(nullptr);
    // A resource that a description names but that cannot be read ends the
    // game with its failure text, thrown: a clean refusal here too.
    try {
        root->load(&screen);
        std::vector<Engine::cControl*> controls;
        build(screen, root, 0, controls);

        for (Engine::cControl* control : controls) {
            for (float t : {0.0f, 0.5f, 1e9f}) {
                control->setAnimTime(t);
                (void)control->getFrame();
            }
            control->update();
            // A copy joins the same parent, which frees it with the tree.
            const auto* copy = new Engine::cControl(*control);
            if (static_cast<const Engine::cState&>(*copy) != *control)
                std::abort();
        }
    } catch (const char*) {
    } catch (const Engine::cString<std::string>&) {
    } catch (const Engine::cString<std::wstring>&) {
    }
    root->fadeOut();
    root->updateTransparency();
    Engine::cScavenger::discard(root);
    Engine::cScavenger::free();
    return 0;
}
