// A control tree described in XML, drawn by the engine's own frame (no render
// handler) on a real GL context, checked by reading the frame back.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/imagefixtures.h"
#include "engine/xml/memfiles.h"
#include "graphics/cgraphics.h"
#include "gl_host.h"
#include "graphics_fakes.h"
#include "logic/framedriver.h"
#include "platform/gpu.h"
#include "resource/resourcemanager.h"
#include "ui/control.h"
#include "ui/fakes.h"
#include "ui/scavenger.h"
#include "xml.h"

namespace {

namespace gpu = Platform::gpu;
using Engine::cControl;

constexpr int kW = 160, kH = 120;
constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF,
                   kYellow = 0xFFFFFF00;

std::string png(uint32_t width, uint32_t height, const fixtures::Bytes& rgba)
{
    const fixtures::Bytes bytes = fixtures::makePng(width, height, fixtures::kRgba, rgba);
    return std::string(bytes.begin(), bytes.end());
}

// Children are laid out by element name, which is the order the XML tree hands them out.
const char* const kScreen = R"(
<screen Visible="1" Enable="1" deep="1" position="60,40" size="80,40" Picture="pic.png">
  <a_above Visible="1" deep="2" position="40,40" size="16,16" color="FF00FF00"/>
  <b_below Visible="1" deep="0" position="100,40" size="40,20" color="FFFFFF"/>
  <c_hidden Visible="0" deep="5" position="130,90" size="20,20"/>
  <d_atlas Visible="1" deep="3" position="30,90" size="20,20" Picture="ui/yellow.png"/>
  <e_frames Visible="1" deep="3" position="80,90" size="40,20" Picture="pic.png" anim_columns="2" frames_count="2"/>
</screen>)";

class ControlRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_settings.values["graphics/width"] = std::to_string(kW);
        m_settings.values["graphics/height"] = std::to_string(kH);
        m_graphics = std::make_unique<Engine::cGraphics>(std::make_unique<cGlHost>(kW, kH));
        // pic.png: red | blue; the atlas row: green, yellow, white, with "ui/yellow.png" its second texel.
        m_files.add("pic.png", png(2, 1, {255, 0, 0, 255, 0, 0, 255, 255}));
        m_files.add("atlas/ui.png", png(3, 1, {0, 255, 0, 255, 255, 255, 0, 255, 255, 255, 255, 255}));
        m_files.add("atlases.xml", R"(<atlases><a Path="atlas/ui.png" Map="atlas/ui.xml"/></atlases>)");
        m_files.add("atlas/ui.xml", R"(<map><t Name="ui/yellow.png" Pos="1,0" Size="1,1"/></map>)");
        m_files.add("ui/screen.xml", kScreen);
        m_manager = std::make_unique<Engine::cResourceManager>();
    }
    void TearDown() override
    {
        if (m_root != nullptr)
            Engine::cScavenger::discard(m_root);
        Engine::cScavenger::free();
        m_manager.reset();
        m_graphics.reset();
    }

    cControl* build(const Engine::iXML& node, Engine::cView* parent, const std::string& name)
    {
        auto* control = new cControl(parent);
        control->load(&node);
        m_controls[name] = control;
        for (size_t i = 0; i < node.getChildCount(); ++i) {
            Engine::iXML* child = nullptr;
            std::string childName;
            if (node.getChildAt(i, child, &childName) && child != nullptr)
                build(*child, control, childName);
        }
        return control;
    }

    std::vector<uint32_t> frame()
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(kW) * kH);
        EXPECT_EQ(m_graphics->m_device->readBackBuffer(pixels.data(), kW, kH), gpu::Result::Ok);
        return pixels;
    }
    static uint32_t at(const std::vector<uint32_t>& f, int x, int y) { return f[static_cast<size_t>(y) * kW + x] | 0xFF000000; }

    uitest::cFakeTime m_time;
    graphicstest::cFakeSettings m_settings;
    test::cMemFileManager m_files;
    std::unique_ptr<Engine::cGraphics> m_graphics;
    std::unique_ptr<Engine::cResourceManager> m_manager;
    std::map<std::string, cControl*> m_controls;
    cControl* m_root = nullptr;
};

TEST_F(ControlRender, TreeFromXmlIsDrawnInDepthOrderWhereItsControlsStand)
{
    const Engine::iXML* screen = m_manager->getXML("ui/screen.xml");
    ASSERT_NE(screen, nullptr);
    m_root = build(*screen, nullptr, "screen");
    ASSERT_EQ(m_controls.size(), 6u);
    m_controls["e_frames"]->setFrame(1);

    Engine::cLogic logic;
    logic.update();
    auto f = frame();
    EXPECT_EQ(at(f, 30, 40), kRed);    // the textured root's left half
    EXPECT_EQ(at(f, 70, 30), kBlue);   // and its right half
    EXPECT_EQ(at(f, 40, 40), kGreen);  // a deeper child covers its parent
    EXPECT_EQ(at(f, 90, 40), kBlue);   // a shallower child lies under its parent
    EXPECT_EQ(at(f, 110, 40), kWhite); // and shows where the parent is not
    EXPECT_EQ(at(f, 30, 90), kYellow); // the atlas sub-texture alone
    EXPECT_EQ(at(f, 70, 90), kBlue);   // the second grid frame stretched over the control
    EXPECT_EQ(at(f, 90, 90), kBlue);
    EXPECT_EQ(at(f, 130, 90), kBlack); // hidden
    EXPECT_EQ(at(f, 5, 5), kBlack);
    // Edges: the root spans x 20..100 and y 20..60.
    EXPECT_EQ(at(f, 19, 40), kBlack);
    EXPECT_EQ(at(f, 20, 40), kRed);
    EXPECT_EQ(at(f, 30, 19), kBlack);
    EXPECT_EQ(at(f, 30, 59), kRed);
    EXPECT_EQ(at(f, 30, 60), kBlack);

    // Under the root now, and the whole tree moved down by 10.
    m_controls["a_above"]->setDeep(0.5f);
    m_root->setPosition(Engine::cVector2(60, 50));
    logic.update();
    f = frame();
    EXPECT_EQ(at(f, 40, 50), kRed);
    EXPECT_EQ(at(f, 30, 25), kBlack);
    EXPECT_EQ(at(f, 110, 50), kWhite);
    EXPECT_EQ(at(f, 30, 100), kYellow);
    EXPECT_EQ(at(f, 30, 85), kBlack);
}

} // namespace
